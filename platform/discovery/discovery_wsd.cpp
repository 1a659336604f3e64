/*
 * Finds computers by WS-Discovery: a Probe goes out to the local links, and each endpoint that
 * answers is asked over HTTP for the metadata that names it. Run does all of this on the calling
 * thread, in short rounds that wait, read datagrams, repeat Resolves, advance the transfers, take
 * finished ones and start queued ones, so the state in Probing needs no lock. A match with a
 * usable URL goes to queue_, then to fetches_, and its parsed metadata to the sink. A match that
 * gives no URL first causes a Resolve, whose answer comes back through the same OnMatch. Answers
 * from beyond the local links, and URLs that lead there, are dropped.
 */
#include "platform/discovery/discovery_wsd.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/discovery/discovery_local_links.h"
#include "platform/discovery/discovery_wsd_messages.h"
#include "platform/discovery/discovery_xml.h"
#include "platform/files/unique_fd.h"
#include "text/cp1252.h"

namespace outrig::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Responders wait up to half a second before they answer a Probe.
constexpr milliseconds kAnswerWindow{1500};
// The Probe is sent twice, this far apart, since a UDP datagram may be lost.
constexpr milliseconds kRepeatGap{100};
// The longest a round sleeps, and so about how late a stopped search is noticed.
constexpr milliseconds kPollSlice{10};
// Datagrams read in one round, so that a flood cannot starve the fetches.
constexpr int kDatagramsPerRound = 1024;
// Room for a burst of answers while a round of fetches is handled.
constexpr int kReceiveBuffer = 1 << 20;

// libcurl's global state belongs to the whole process, while searches may run on different
// threads, so the first one sets it up and later ones find it done.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What is known of one endpoint. Both flags stay set once raised, so an endpoint gets at most one
// Resolve message (with its repeats) and one place in the fetch queue, however many answers it
// sends.
struct Endpoint {
  bool resolving = false;
  bool fetching = false;
  // Where it answered from (over IPv4 and IPv6 alike), and who it is once
  // its metadata came.
  std::vector<std::string> addresses;
  std::optional<FoundComputer> found;
};

// A Resolve is sent again while it has no answer: a burst of other answers
// may have crowded its answer out of the socket.
constexpr milliseconds kResolveRetries[] = {milliseconds(250), milliseconds(750)};

// The finished message is kept so that a repeat carries the same message id, and an answer to any
// of the copies is found in resolves_. The time in sent is that of the first copy and does not
// move with the repeats.
struct PendingResolve {
  std::string endpoint;
  std::string message;
  Clock::time_point sent;
  std::size_t retries = 0;
};

// One HTTP request under way. curl holds pointers to this object and to the text of request, so it
// must stay at its address, and request unchanged, until the easy handle is cleaned up; that is
// why fetches_ holds it by unique_ptr.
struct Fetch {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string request;
  std::string body;
  std::string messageId;
  std::string endpoint;
  bool tooLarge = false;
};

// Called by curl for each piece of the body. The size is checked before the piece is appended, so
// body never grows past kMaxXmlBytes, even when the server announced no length.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& f = *static_cast<Fetch*>(user);
  const std::size_t n = size * count;
  if (f.body.size() + n > kMaxXmlBytes) {
    f.tooLarge = true;
    return 0;  // ends the transfer
  }
  f.body.append(data, n);
  return n;
}

}  // namespace

std::optional<std::string> WsdFetchUrl(const std::string& xaddr, const sockaddr_storage& from,
                                       const LocalLinks& links) {
  constexpr std::string_view kScheme = "http://";
  if (xaddr.size() > 512 || xaddr.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  std::string rest = xaddr.substr(kScheme.size());
  const auto slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  // User information before an '@' would make the text up to it look like the host, so such a URL
  // is refused.
  if (authority.find('@') != std::string::npos) return std::nullopt;
  std::string host;
  std::string portText;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      portText = authority.substr(close + 2);
    }
    // A zone in the text is the sender's own name for its interface and means nothing here; the
    // scope the datagram arrived with takes its place.
    const auto zone = host.find('%');
    if (zone != std::string::npos) host.resize(zone);
  } else {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos) portText = authority.substr(colon + 1);
  }
  int port = 80;
  if (!portText.empty()) {
    // Five digits at most keep stoi from overflowing; a value such as 99999 still passes here and
    // is refused by ParseAddress.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    port = std::stoi(portText);
  }
  // Spaces, control characters and bytes outside ASCII are refused, since the path goes into the
  // URL as it is.
  for (const char c : path) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  }
  unsigned scope = 0;
  // An answer that came over IPv4 leaves the scope at 0, and IsLocal then refuses a link-local
  // IPv6 host.
  if (from.ss_family == AF_INET6) scope = reinterpret_cast<const sockaddr_in6&>(from).sin6_scope_id;
  const auto address = ParseAddress(host, port, scope);
  if (!address || !links.IsLocal(*address)) return std::nullopt;
  if (address->ss_family == AF_INET) return "http://" + host + ":" + std::to_string(port) + path;
  std::string literal = host;
  const auto& a6 = reinterpret_cast<const sockaddr_in6&>(*address);
  if (a6.sin6_addr.s6_addr[0] == 0xFE && (a6.sin6_addr.s6_addr[1] & 0xC0) == 0x80) {
    const LocalInterface* iface = links.ByIndex(scope);
    if (!iface) return std::nullopt;
    // The '%' before a zone must itself be escaped in a URL, so fe80::1 on eth0 is written
    // [fe80::1%25eth0].
    literal += "%25" + iface->name;
  }
  return "http://[" + literal + "]:" + std::to_string(port) + path;
}

namespace {

// The state of a single search. It keeps references to the control, the sink and the targets,
// which must outlive it, and its own snapshot of the links.
class Probing {
 public:
  Probing(const SearchControl& control, DiscoverySink& sink, const std::vector<sockaddr_storage>& targets)
      : control_(control), sink_(sink), targets_(targets), links_(LocalLinks::Current()) {}

  // Fetches still under way when the search ends are dropped here. Each easy handle leaves the
  // multi handle before it is cleaned up, and the multi handle goes last; the Fetch objects that
  // curl points into are freed after that, with the map.
  ~Probing() {
    for (auto& [easy, f] : fetches_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      curl_slist_free_all(f->headers);
    }
    if (multi_) curl_multi_cleanup(multi_);
  }
  Probing(const Probing&) = delete;
  Probing& operator=(const Probing&) = delete;

  void Run() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
      sink_.Unreadable(DiscoverySource::WsDiscovery);
      return;
    }
    v4_.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    v6_.Reset(::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Keeps IPv4 traffic off this socket: it would show up under mapped addresses, which IsLocal
    // refuses.
    if (v6_.ok()) {
      const int on = 1;
      ::setsockopt(v6_.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    }
    for (const UniqueFd* fd : {&v4_, &v6_}) {
      if (fd->ok()) ::setsockopt(fd->get(), SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    }
    // One working socket is enough to search with; the source counts as unreadable when neither
    // could be opened.
    if (!v4_.ok() && !v6_.ok()) {
      sink_.Unreadable(DiscoverySource::WsDiscovery);
      return;
    }
    probeId_ = wsd::NewMessageId();
    const std::string probe = wsd::ProbeMessage(probeId_);
    SendEverywhere(probe);
    auto repeatAt = Clock::now() + kRepeatGap;
    bool repeated = false;
    // The window starts after the first Probe and is cut to the deadline. OnMatch moves it on when
    // it sends a Resolve.
    windowEnd_ = std::min(Clock::now() + kAnswerWindow, control_.Deadline());

    while (!control_.Over()) {
      if (!repeated && Clock::now() >= repeatAt) {
        SendEverywhere(probe);
        repeated = true;
      }
      Wait();
      ReadDatagrams();
      RetryResolves();
      int running = 0;
      curl_multi_perform(multi_, &running);
      // Finished runs before StartFetches so that the places it frees are filled in the same
      // round.
      Finished();
      StartFetches();
      // The search ends early when the second Probe is out, the window has passed and no fetch is
      // queued or running. Testing this after StartFetches means that a URL read in this round
      // still counts.
      if (repeated && Clock::now() >= windowEnd_ && fetches_.empty() && queue_.empty()) break;
    }
  }

 private:
  void SendTo(int fd, const sockaddr_storage& to, const std::string& message) {
    const socklen_t len = to.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), len);
  }

  // The message to the multicast groups on every link that can carry them
  // (or to the configured targets).
  void SendEverywhere(const std::string& message) {
    if (!targets_.empty()) {
      for (const auto& t : targets_) {
        const int fd = t.ss_family == AF_INET ? v4_.get() : v6_.get();
        if (fd >= 0) SendTo(fd, t, message);
      }
      return;
    }
    // The sending interface is a setting of the shared socket, so it is set anew before each send.
    // IPv4 selects it by address and sends once for each address; IPv6 selects it by index and
    // sends once for each interface.
    for (const LocalInterface& i : links_.Interfaces()) {
      if (!i.multicast || i.loopback) continue;
      if (v4_.ok()) {
        for (const in_addr& a : i.v4) {
          ::setsockopt(v4_.get(), IPPROTO_IP, IP_MULTICAST_IF, &a, sizeof a);
          // One hop keeps the message on the link, where the answers are looked for.
          const unsigned char ttl = 1;
          ::setsockopt(v4_.get(), IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
          if (auto to = ParseAddress(wsd::kMulticastV4, wsd::kPort)) SendTo(v4_.get(), *to, message);
        }
      }
      if (v6_.ok() && !i.v6.empty()) {
        const unsigned index = i.index;
        ::setsockopt(v6_.get(), IPPROTO_IPV6, IPV6_MULTICAST_IF, &index, sizeof index);
        const int hops = 1;
        ::setsockopt(v6_.get(), IPPROTO_IPV6, IPV6_MULTICAST_HOPS, &hops, sizeof hops);
        if (auto to = ParseAddress(wsd::kMulticastV6, wsd::kPort, index)) SendTo(v6_.get(), *to, message);
      }
    }
  }

  // Sleeps until a datagram or a transfer needs attention, or the slice is over. The sockets are
  // handed to curl so that a single wait covers both; a socket that could not be opened is left
  // out.
  void Wait() {
    curl_waitfd extra[2];
    unsigned n = 0;
    for (const UniqueFd* fd : {&v4_, &v6_}) {
      if (!fd->ok()) continue;
      extra[n].fd = fd->get();
      extra[n].events = CURL_WAIT_POLLIN;
      extra[n].revents = 0;
      ++n;
    }
    int ready = 0;
    curl_multi_poll(multi_, extra, n, static_cast<int>(kPollSlice.count()), &ready);
  }

  void ReadDatagrams() {
    // One byte of room beyond the limit; the buffer is kept for the thread and used again by later
    // calls.
    static thread_local std::string buffer(kMaxXmlBytes + 1, '\0');
    for (int round = 0; round < kDatagramsPerRound; ++round) {
      bool any = false;
      // Each turn takes at most one datagram from each socket, so a busy one cannot hold up the
      // other.
      for (const UniqueFd* fd : {&v4_, &v6_}) {
        if (!fd->ok()) continue;
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        // With MSG_TRUNC the result is the datagram's full length even when the buffer cut it. It
        // may therefore exceed the buffer, and must be compared with kMaxXmlBytes before a view of
        // that length is made.
        const ssize_t n = ::recvfrom(fd->get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) continue;
        any = true;
        // This count runs over the whole search and includes datagrams that are dropped for their
        // size or sender.
        if (++datagrams_ > kMaxWsdDatagrams) return;
        if (static_cast<std::size_t>(n) > kMaxXmlBytes || !links_.IsLocal(from)) continue;
        OnDatagram(std::string_view(buffer.data(), static_cast<std::size_t>(n)), from);
      }
      if (!any) return;
    }
  }

  // Accepts answers to this search's own messages: ProbeMatches must relate to probeId_, which
  // both Probes share, and other answers to a Resolve recorded in resolves_.
  void OnDatagram(std::string_view text, const sockaddr_storage& from) {
    const auto answer = wsd::ParseAnswer(text);
    if (!answer) return;
    std::string resolved;
    if (answer->kind == wsd::AnswerKind::ProbeMatches) {
      if (answer->relatesTo != probeId_) return;
    } else {
      const auto r = resolves_.find(answer->relatesTo);
      if (r == resolves_.end()) return;
      resolved = r->second;
    }
    for (const wsd::Match& m : answer->matches) {
      if (m.typed && !m.computer) continue;  // a printer or another device
      // A Resolve asked about one endpoint, so matches for others in its answer are ignored.
      if (!resolved.empty() && m.endpoint != resolved) continue;
      OnMatch(m, from);
    }
  }

  // Records where an endpoint answered from, then decides the next step: queue a fetch, send a
  // Resolve, or leave it. It may run many times for one endpoint, as answers come over several
  // links and to both Probes.
  void OnMatch(const wsd::Match& m, const sockaddr_storage& from) {
    auto it = endpoints_.find(m.endpoint);
    if (it == endpoints_.end()) {
      if (endpoints_.size() >= kMaxWsdEndpoints) return;
      it = endpoints_.emplace(m.endpoint, Endpoint{}).first;
    }
    Endpoint& e = it->second;
    const std::string address = AddressText(from);
    if (e.addresses.size() < kMaxAddressesPerComputer &&
        std::find(e.addresses.begin(), e.addresses.end(), address) == e.addresses.end()) {
      e.addresses.push_back(address);
      // The computer was already reported, so the new address is sent after it under the same
      // name; the sink joins the two.
      if (e.found) {
        FoundComputer again = *e.found;
        again.addresses = {address};
        sink_.Found(std::move(again));
      }
    }
    if (e.fetching) return;
    std::optional<std::string> url;
    // The first URL that passes the check is taken and the others are not tried.
    for (const std::string& x : m.xaddrs) {
      if ((url = WsdFetchUrl(x, from, links_))) break;
    }
    if (url) {
      e.fetching = true;
      queue_.push_back({m.endpoint, *url});
      return;
    }
    if (e.resolving || !m.xaddrs.empty()) return;  // nothing on our links to fetch from
    e.resolving = true;
    const std::string id = wsd::NewMessageId();
    resolves_.emplace(id, m.endpoint);
    const std::string resolve = wsd::ResolveMessage(id, m.endpoint);
    SendEverywhere(resolve);
    pendingResolves_.push_back({m.endpoint, resolve, Clock::now(), 0});
    // Gives the Resolve a full window for its answer. Sent 1200 ms into the search, it moves the
    // end from 1500 to about 2700 ms, but not past the deadline.
    windowEnd_ = std::min(std::max(windowEnd_, Clock::now() + kAnswerWindow), control_.Deadline());
  }

  void RetryResolves() {
    const auto now = Clock::now();
    std::erase_if(pendingResolves_, [&](PendingResolve& p) {
      const auto e = endpoints_.find(p.endpoint);
      // Checked before the time: an endpoint whose fetch is queued has its answer, and after two
      // repeats the entry is dropped.
      if (e == endpoints_.end() || e->second.fetching || p.retries >= std::size(kResolveRetries)) return true;
      // Both delays count from the first copy, so the repeats go out about 250 and 750 ms after
      // it, not 250 and then 1000.
      if (now - p.sent < kResolveRetries[p.retries]) return false;
      SendEverywhere(p.message);
      ++p.retries;
      return false;
    });
  }

  struct Queued {
    std::string endpoint;
    std::string url;
  };

  // Moves queued URLs into transfers while fewer than kMaxWsdFetchesAtOnce are running; the rest
  // wait for a later round. An entry whose handle cannot be made or added is dropped.
  void StartFetches() {
    while (!queue_.empty() && fetches_.size() < kMaxWsdFetchesAtOnce) {
      Queued q = std::move(queue_.front());
      queue_.pop_front();
      auto f = std::make_unique<Fetch>();
      f->messageId = wsd::NewMessageId();
      f->request = wsd::GetMessage(f->messageId, q.endpoint);
      f->endpoint = q.endpoint;
      CURL* easy = curl_easy_init();
      if (!easy) continue;
      f->easy = easy;
      f->headers = curl_slist_append(f->headers, "Content-Type: application/soap+xml");
      // An empty Expect header stops curl from asking for a "100 Continue" before it sends the
      // body, which could cost a wait.
      f->headers = curl_slist_append(f->headers, "Expect:");
      // At least 1 ms, because curl takes a time-out of 0 to mean none or its default.
      const long left = std::max<long>(1, static_cast<long>(control_.Remaining().count()));
      curl_easy_setopt(easy, CURLOPT_URL, q.url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
      // A redirect could lead away from the address that WsdFetchUrl checked, so none is followed.
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      // The asterisk turns off every proxy, including one set in the environment: these hosts are
      // on the local links.
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
      // Time-outs must not use signals, since a search may run on a thread of its own.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, left);
      // Refuses a body whose announced length is too large before it is read; OnBody covers those
      // that announce none.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxXmlBytes));
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // curl does not copy these bytes but reads them from the Fetch while it sends.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, f->request.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(f->request.size()));
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, f->headers);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, f.get());
      if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(f->headers);
        continue;
      }
      fetches_.emplace(easy, std::move(f));
    }
  }

  // Takes each ended transfer out of curl and reports the computer if its metadata can be read. A
  // failed transfer, a status other than 200 or a body that does not parse ends quietly, and the
  // endpoint is not fetched again.
  void Finished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      // Copied first, because msg is no longer valid once the handle is removed.
      const CURLcode result = msg->data.result;
      const auto it = fetches_.find(easy);
      curl_multi_remove_handle(multi_, easy);
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_cleanup(easy);
      if (it == fetches_.end()) continue;
      std::unique_ptr<Fetch> f = std::move(it->second);
      fetches_.erase(it);
      curl_slist_free_all(f->headers);
      if (result != CURLE_OK || f->tooLarge || status != 200) continue;
      const auto identity = wsd::ParseMetadata(f->body, f->messageId);
      if (!identity) continue;
      const auto e = endpoints_.find(f->endpoint);
      if (e == endpoints_.end()) continue;
      FoundComputer c;
      c.name = identity->name;
      // A group that cannot be written in code page 1252 is left empty, and the computer is still
      // reported.
      c.group = text::Utf8ToCp1252(identity->group).value_or("");
      c.addresses = e->second.addresses;
      c.source = DiscoverySource::WsDiscovery;
      // Kept so that an address learned later can be reported under the same name.
      e->second.found = c;
      sink_.Found(std::move(c));
    }
  }

  const SearchControl& control_;
  DiscoverySink& sink_;
  const std::vector<sockaddr_storage>& targets_;
  LocalLinks links_;
  CURLM* multi_ = nullptr;
  UniqueFd v4_;
  UniqueFd v6_;
  std::string probeId_;
  Clock::time_point windowEnd_;
  std::size_t datagrams_ = 0;
  std::map<std::string, Endpoint> endpoints_;
  std::map<std::string, std::string> resolves_;  // message id -> endpoint
  std::vector<PendingResolve> pendingResolves_;
  std::deque<Queued> queue_;
  std::map<CURL*, std::unique_ptr<Fetch>> fetches_;
};

}  // namespace

// The Probing lives for this one call, so searches share no endpoints, message ids or transfers,
// and leaving Run early still cleans up.
void WsdFinder::Search(const SearchControl& control, DiscoverySink& sink) { Probing(control, sink, targets_).Run(); }

}  // namespace outrig::platform
