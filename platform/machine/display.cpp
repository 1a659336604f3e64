/*
 * Reduces a display string to the number of a local X server and tries that server's socket,
 * closing it again at once. Nothing is sent, so an answer proves only that something accepts
 * connections there.
 */
#include "platform/machine/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace outrig::platform {
namespace {

// Connects a stream socket to `path`; a leading '@' is the abstract name.
bool Connects(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly shorter, so that the zeroed address still ends a file path with a null.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  // An abstract name is delimited by the length alone, so a closing null must not be counted; for
  // a file path it is.
  if (path[0] == '@') {
    address.sun_path[0] = '\0';
  } else {
    ++length;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

DisplayAnswer AskDisplay(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return DisplayAnswer::Unknown;
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return DisplayAnswer::Unknown;
  std::string number = display.substr(colon + 1);
  // ":1.0" is screen 0 of server 1: only "1" goes into the socket's name.
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return DisplayAnswer::Unknown;
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return Connects("@" + socket) || Connects(socket) ? DisplayAnswer::Answers : DisplayAnswer::Silent;
}

}  // namespace outrig::platform
