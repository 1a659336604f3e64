#pragma once
// The links this computer is on: its interfaces' addresses and prefixes.
// Discovery takes answers only from these links (and from this computer
// itself), so a datagram from beyond a router, or an answer that points at a
// far address, is never followed.

#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <vector>

namespace outrig::platform {

struct LocalInterface {
  std::string name;
  unsigned index = 0;
  bool multicast = false;
  bool loopback = false;
  std::vector<in_addr> v4;       // addresses
  std::vector<in_addr> v4masks;  // their masks, same order
  std::vector<in6_addr> v6;
  std::vector<int> v6prefixes;
};

class LocalLinks {
 public:
  // The machine's interfaces that are up, as they are now.
  static LocalLinks Current();
  explicit LocalLinks(std::vector<LocalInterface> interfaces) : interfaces_(std::move(interfaces)) {}

  const std::vector<LocalInterface>& Interfaces() const { return interfaces_; }
  // Whether `address` is this computer or a neighbour on one of its links.
  // A link-local IPv6 address counts when its scope is one of the links.
  bool IsLocal(const sockaddr_storage& address) const;
  const LocalInterface* ByIndex(unsigned index) const;

 private:
  std::vector<LocalInterface> interfaces_;
};

// The numeric form of an address ("10.1.2.3", "fe80::1"), without its zone.
std::string AddressText(const sockaddr_storage& address);
// An IPv4 or IPv6 literal (no names) with a port; nullopt when it is none.
std::optional<sockaddr_storage> ParseAddress(const std::string& host, int port, unsigned scope = 0);

}  // namespace outrig::platform
