#pragma once
// A listener on this computer that answers no new connection: its queue of
// connections has no room and is already full of connections it never takes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace outrig::test {

// The loopback address with no port: bound, the system picks a free one.
inline sockaddr_in LoopbackAddress() {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Makes the bound socket `s` listen with no room in its queue and fills the
// queue with connections that are never taken, so that a further connection
// is never answered; `a` gets the address `s` is bound to. Returns the queued
// connections, for the caller to close.
inline std::vector<int> FillTheQueue(int s, sockaddr_in& a) {
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::listen(s, 0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    (void)::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    queued.push_back(c);
  }
  return queued;
}

}  // namespace outrig::test
