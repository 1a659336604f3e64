/*
 * Takes a snapshot of this computer's running interfaces with their addresses and prefixes, and
 * judges from it whether an address is near. Current gathers the snapshot from the system's
 * address list; IsLocal and ByIndex then read only that, so a later change of the network is not
 * seen until Current is called again. The free functions at the end turn addresses into text and
 * back without any name lookup.
 */
#include "platform/discovery/discovery_local_links.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstring>

namespace outrig::platform {
namespace {

// Counts the one bits from the front and stops at the first zero, so ff ff ff f0 followed by zeros
// gives 28.
int PrefixOf(const in6_addr& mask) {
  int bits = 0;
  for (const unsigned char byte : mask.s6_addr) {
    for (int b = 7; b >= 0; --b) {
      if (!(byte & (1u << b))) return bits;
      ++bits;
    }
  }
  return bits;
}

// Compares whole bytes while at least 8 bits are left, then the rest under a partial mask. For
// prefix 10 the second byte has 2 bits left, and 0xFF << 6 cut to a byte is 0xC0.
bool SamePrefix(const in6_addr& a, const in6_addr& b, int prefix) {
  for (int i = 0; i < 16 && prefix > 0; ++i, prefix -= 8) {
    const unsigned mask = prefix >= 8 ? 0xFFu : (0xFFu << (8 - prefix)) & 0xFFu;
    if ((a.s6_addr[i] & mask) != (b.s6_addr[i] & mask)) return false;
  }
  return true;
}

// The range is fe80::/10, so the second byte may run from 0x80 to 0xBF.
bool IsLinkLocal(const in6_addr& a) { return a.s6_addr[0] == 0xFE && (a.s6_addr[1] & 0xC0) == 0x80; }

}  // namespace

LocalLinks LocalLinks::Current() {
  std::vector<LocalInterface> out;
  ifaddrs* list = nullptr;
  // On failure the list is empty, and IsLocal then accepts loopback addresses alone.
  if (::getifaddrs(&list) != 0) return LocalLinks(out);
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be ruled out before its
    // family is read.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned index = ::if_nametoindex(i->ifa_name);
    LocalInterface* iface = nullptr;
    // The system gives one entry for each address, so entries with the same index are gathered
    // into one interface.
    for (auto& known : out) {
      if (known.index == index) iface = &known;
    }
    if (!iface) {
      out.push_back({i->ifa_name,
                     index,
                     (i->ifa_flags & IFF_MULTICAST) != 0,
                     (i->ifa_flags & IFF_LOOPBACK) != 0,
                     {},
                     {},
                     {},
                     {}});
      // This pointer holds for the current entry alone: a later push_back may move the vector's
      // elements.
      iface = &out.back();
    }
    if (family == AF_INET) {
      iface->v4.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr);
      in_addr mask{};
      // Without a netmask the zero mask stays, which keeps v4masks in step with v4 and which
      // IsLocal passes over.
      if (i->ifa_netmask) mask = reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr;
      iface->v4masks.push_back(mask);
    } else {
      iface->v6.push_back(reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr);
      // Without a netmask the prefix is 128, which matches the address itself and no neighbour.
      iface->v6prefixes.push_back(
          i->ifa_netmask ? PrefixOf(reinterpret_cast<const sockaddr_in6*>(i->ifa_netmask)->sin6_addr) : 128);
    }
  }
  ::freeifaddrs(list);
  return LocalLinks(out);
}

const LocalInterface* LocalLinks::ByIndex(unsigned index) const {
  for (const auto& i : interfaces_) {
    if (i.index == index) return &i;
  }
  return nullptr;
}

bool LocalLinks::IsLocal(const sockaddr_storage& address) const {
  if (address.ss_family == AF_INET) {
    const in_addr a = reinterpret_cast<const sockaddr_in&>(address).sin_addr;
    if ((ntohl(a.s_addr) >> 24) == 127) return true;
    for (const auto& i : interfaces_) {
      for (std::size_t k = 0; k < i.v4.size(); ++k) {
        const auto mask = i.v4masks[k].s_addr;
        if (mask != 0 && (a.s_addr & mask) == (i.v4[k].s_addr & mask)) return true;
      }
    }
    return false;
  }
  if (address.ss_family == AF_INET6) {
    const auto& s6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_LOOPBACK(&s6.sin6_addr)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&s6.sin6_addr)) return false;
    // The same link-local prefix is in use on every link, so the scope decides here and not the
    // prefix.
    if (IsLinkLocal(s6.sin6_addr)) return s6.sin6_scope_id != 0 && ByIndex(s6.sin6_scope_id) != nullptr;
    for (const auto& i : interfaces_) {
      for (std::size_t k = 0; k < i.v6.size(); ++k) {
        if (!IsLinkLocal(i.v6[k]) && i.v6prefixes[k] > 0 && SamePrefix(s6.sin6_addr, i.v6[k], i.v6prefixes[k]))
          return true;
      }
    }
  }
  return false;
}

// An address of another family gives an empty text.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

// The scope goes into an IPv6 result and is ignored for IPv4. Zones are not read from the text:
// "fe80::1%eth0" is refused, so a caller strips the zone and passes the scope.
std::optional<sockaddr_storage> ParseAddress(const std::string& host, int port, unsigned scope) {
  if (port <= 0 || port > 65535) return std::nullopt;
  sockaddr_storage out{};
  auto& v4 = reinterpret_cast<sockaddr_in&>(out);
  if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<std::uint16_t>(port));
    return out;
  }
  out = {};
  auto& v6 = reinterpret_cast<sockaddr_in6&>(out);
  if (::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<std::uint16_t>(port));
    v6.sin6_scope_id = scope;
    return out;
  }
  return std::nullopt;
}

}  // namespace outrig::platform
