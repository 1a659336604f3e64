#pragma once
// WS-Discovery as a source of computers: a Probe for devices, sent to the
// multicast groups on every link (239.255.255.250 and ff02::c, port 3702),
// twice as UDP messages are; each ProbeMatch of a computer is followed by a
// Resolve where it lists no transport address, and by a metadata Get (HTTP
// POST, libcurl) for the computer's name and workgroup or domain.
//
// Only answers from the local links that relate to our own messages are
// taken; metadata is fetched only from addresses on those links, over plain
// HTTP, without proxies or redirects, and no answer may exceed the XML
// reader's size. The numbers of answers, endpoints and fetches are bounded.

#include <sys/socket.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/discovery/discovery_local_links.h"
#include "platform/discovery/discovery_network.h"

namespace outrig::platform {

inline constexpr std::size_t kMaxWsdEndpoints = 2048;
inline constexpr std::size_t kMaxWsdDatagrams = 20000;
inline constexpr std::size_t kMaxWsdFetchesAtOnce = 64;

class WsdFinder final : public ComputerFinder {
 public:
  WsdFinder() = default;
  // Sends the Probe to these addresses instead of the multicast groups (a
  // responder on this computer, which multicast on loopback cannot reach).
  explicit WsdFinder(std::vector<sockaddr_storage> targets) : targets_(std::move(targets)) {}

  DiscoverySource Source() const override { return DiscoverySource::WsDiscovery; }
  void Search(const SearchControl& control, DiscoverySink& sink) override;

 private:
  std::vector<sockaddr_storage> targets_;
};

// The URL a metadata Get goes to for the transport address `xaddr` heard
// from `from`: plain HTTP to an address literal on one of `links` (a
// link-local IPv6 host gets the zone of the link it was heard on); nullopt
// for any other address.
std::optional<std::string> WsdFetchUrl(const std::string& xaddr, const sockaddr_storage& from, const LocalLinks& links);

}  // namespace outrig::platform
