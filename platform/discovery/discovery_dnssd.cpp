/*
 * Finds computers that announce file sharing ("_smb._tcp") through avahi-daemon and reports those
 * on local links to the sink. Run drives it all from one thread: polling avahi calls the static
 * callbacks, OnBrowse queues services, StartResolvers turns the queue into a limited number of
 * resolvers, and OnResolve passes each result to OnHost. The callbacks reach the shared Browse
 * object through their user pointer and need no lock.
 */
#include "platform/discovery/discovery_dnssd.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>

#include "platform/discovery/discovery_local_links.h"
#include "text/shown_text.h"

namespace outrig::platform {

const char kNoMulticastDnsService[] = SHOWN_TEXT(
    "Core",
    "the multicast DNS service (avahi-daemon) is not running: computers that announce themselves over DNS-SD "
    "are not listed");

namespace {

// Bounds one wait for events, so that Run looks at the search's end condition about every 10 ms
// even when the network is quiet.
constexpr int kPollSliceMs = 10;

// Holds copies of the strings, because avahi's pointers are good only during the callback, while
// the service may wait in the queue much longer.
struct Service {
  AvahiIfIndex interface;
  AvahiProtocol protocol;
  std::string name;
  std::string type;
  std::string domain;
};

class Browse {
 public:
  Browse(const SearchControl& control, DiscoverySink& sink)
      : control_(control), sink_(sink), links_(LocalLinks::Current()) {}
  ~Browse() {
    // Freeing the client frees its browser and resolvers too.
    if (client_) avahi_client_free(client_);
    // After the client, whose watches and timers are registered with this poll object.
    if (poll_) avahi_simple_poll_free(poll_);
  }
  Browse(const Browse&) = delete;
  Browse& operator=(const Browse&) = delete;

  void Run() {
    poll_ = avahi_simple_poll_new();
    if (!poll_) return;
    int error = 0;
    // Without the no-fail flag, creation fails when the daemon is not running, which is what leads
    // to the note below. OnClient may already run inside this call, before client_ is set.
    client_ = avahi_client_new(avahi_simple_poll_get(poll_), static_cast<AvahiClientFlags>(0), OnClient, this, &error);
    if (!client_) {
      sink_.Note(kNoMulticastDnsService);
      sink_.Unreadable(DiscoverySource::DnsSd);
      return;
    }
    // Any interface and any protocol: one computer may therefore be announced several times, and
    // each announcement counts as a service.
    browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, "_smb._tcp", nullptr,
                                         static_cast<AvahiLookupFlags>(0), OnBrowse, this);
    if (!browser_) {
      sink_.Note(kNoMulticastDnsService);
      sink_.Unreadable(DiscoverySource::DnsSd);
      return;
    }
    while (!control_.Over() && !failed_) {
      if (avahi_simple_poll_iterate(poll_, kPollSliceMs) != 0) break;
      StartResolvers();
      // All three conditions are needed: avahi can report "all for now" while services still wait
      // in the queue or resolvers have yet to answer.
      if (allForNow_ && resolving_ == 0 && queue_.empty()) break;
    }
  }

 private:
  static void OnClient(AvahiClient*, AvahiClientState state, void* user) {
    auto* self = static_cast<Browse*>(user);
    // Just sets the flag; Run sees it after the poll returns, and the destructor does the freeing
    // outside the callback.
    if (state == AVAHI_CLIENT_FAILURE) self->failed_ = true;
  }

  static void OnBrowse(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                       const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* user) {
    auto* self = static_cast<Browse*>(user);
    switch (event) {
      case AVAHI_BROWSER_NEW:
        if (!name || !type || !domain) return;
        // Services past the limit are dropped without being queued, which bounds the work a
        // crowded network can cause.
        if (++self->services_ > kMaxDnsSdServices) return;
        self->queue_.push_back({interface, protocol, name, type, domain});
        return;
      case AVAHI_BROWSER_ALL_FOR_NOW:
        self->allForNow_ = true;
        return;
      case AVAHI_BROWSER_FAILURE:
        self->failed_ = true;
        return;
      default:
        return;
    }
  }

  void StartResolvers() {
    while (!queue_.empty() && resolving_ < kMaxDnsSdResolversAtOnce) {
      const Service s = std::move(queue_.front());
      queue_.pop_front();
      // A resolver that cannot be created is not counted: no callback would come to count it down,
      // and Run would wait for it until the search is over. Its service is skipped.
      if (avahi_service_resolver_new(client_, s.interface, s.protocol, s.name.c_str(), s.type.c_str(), s.domain.c_str(),
                                     AVAHI_PROTO_UNSPEC, static_cast<AvahiLookupFlags>(0), OnResolve, this)) {
        ++resolving_;
      }
    }
  }

  static void OnResolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol, AvahiResolverEvent event,
                        const char*, const char*, const char*, const char* hostName, const AvahiAddress* address,
                        uint16_t, AvahiStringList*, AvahiLookupResultFlags, void* user) {
    auto* self = static_cast<Browse*>(user);
    if (event == AVAHI_RESOLVER_FOUND && hostName && address) self->OnHost(hostName, *address, interface);
    // Done for a failed lookup as well as a found one, since one answer per resolver is enough.
    // This frees a place for the next queued service.
    avahi_service_resolver_free(resolver);
    --self->resolving_;
  }

  // The host's first label is its computer name; the host counts only when
  // its address is on one of our links.
  void OnHost(const std::string& hostName, const AvahiAddress& address, AvahiIfIndex interface) {
    sockaddr_storage where{};
    if (address.proto == AVAHI_PROTO_INET) {
      auto& v4 = reinterpret_cast<sockaddr_in&>(where);
      v4.sin_family = AF_INET;
      std::memcpy(&v4.sin_addr, &address.data.ipv4, sizeof v4.sin_addr);
    } else if (address.proto == AVAHI_PROTO_INET6) {
      auto& v6 = reinterpret_cast<sockaddr_in6&>(where);
      v6.sin6_family = AF_INET6;
      std::memcpy(&v6.sin6_addr, &address.data.ipv6, sizeof v6.sin6_addr);
      // A link-local IPv6 address means something only together with its interface; avahi's
      // "unspecified" is negative and becomes 0, no scope.
      v6.sin6_scope_id = interface > 0 ? static_cast<unsigned>(interface) : 0;
    } else {
      return;
    }
    if (!links_.IsLocal(where)) return;
    FoundComputer c;
    // "nas.local" gives "nas"; a name without a dot is taken whole, as find() then returns npos.
    c.name = hostName.substr(0, hostName.find('.'));
    c.addresses = {AddressText(where)};
    c.source = DiscoverySource::DnsSd;
    sink_.Found(std::move(c));
  }

  const SearchControl& control_;
  DiscoverySink& sink_;
  LocalLinks links_;
  AvahiSimplePoll* poll_ = nullptr;
  AvahiClient* client_ = nullptr;
  AvahiServiceBrowser* browser_ = nullptr;
  std::deque<Service> queue_;
  std::size_t services_ = 0;
  std::size_t resolving_ = 0;
  bool allForNow_ = false;
  bool failed_ = false;
};

}  // namespace

// The temporary lives until Run returns, and its destructor then releases the avahi objects, so
// control and sink need to outlive just this call.
void DnsSdFinder::Search(const SearchControl& control, DiscoverySink& sink) { Browse(control, sink).Run(); }

}  // namespace outrig::platform
