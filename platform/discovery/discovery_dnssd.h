#pragma once
// DNS-SD as a source of computers: the _smb._tcp services that the
// desktop's multicast DNS service (avahi-daemon, through its client library
// over the system bus) has heard on the local links, each resolved to its
// host name and address. Where the service is not running, the source says
// so once and finds nothing; the other sources go on.

#include "platform/discovery/discovery_network.h"

namespace outrig::platform {

inline constexpr std::size_t kMaxDnsSdServices = 2048;
inline constexpr std::size_t kMaxDnsSdResolversAtOnce = 64;

class DnsSdFinder final : public ComputerFinder {
 public:
  DiscoverySource Source() const override { return DiscoverySource::DnsSd; }
  void Search(const SearchControl& control, DiscoverySink& sink) override;
};

// The message given when no multicast DNS service answers.
extern const char kNoMulticastDnsService[];

}  // namespace outrig::platform
