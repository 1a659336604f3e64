#include "platform/discovery/discovery_network.h"

#include <algorithm>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/discovery/discovery_dnssd.h"
#include "platform/discovery/discovery_wsd.h"
#include "platform/network/network_timeout.h"
#include "platform/smb/smb_network_enumerator.h"
#include "text/cp1252.h"

namespace outrig::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting enumeration looks at its cancel token.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
// How long the sources of a search that is over may take to end.
constexpr auto kEndGrace = std::chrono::milliseconds(200);

// Names compare as Windows compares them: both sides upper-cased.
std::string Folded(const std::string& text) { return text::ToUpper(text); }

bool HoldsNoSeparator(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || u < 0x20 || u == 0x7F;
  });
}

// A group name that can be shown and compared: not too long, no path
// separator, no control character.
bool IsGroupName(const std::string& group) { return group.size() <= 255 && HoldsNoSeparator(group); }

// The SMB browse lists as a source: the workgroups of smb://, then the
// servers of each.
class SmbBrowseFinder final : public ComputerFinder {
 public:
  DiscoverySource Source() const override { return DiscoverySource::SmbBrowse; }

  void Search(const SearchControl& control, DiscoverySink& sink) override {
    std::vector<NetworkResource> top;
    if (!ReadAll(nullptr, control, top)) {
      sink.Unreadable(DiscoverySource::SmbBrowse);
      return;
    }
    for (const NetworkResource& entry : top) {
      if (control.Over()) return;
      if (entry.displayType == DisplayType::Server) {
        sink.Found({PlainName(entry.remoteName), "", {}, DiscoverySource::SmbBrowse});
        continue;
      }
      if (entry.displayType != DisplayType::Domain || !entry.isContainer) continue;
      std::vector<NetworkResource> servers;
      if (!ReadAll(&entry, control, servers)) {
        if (!control.Over()) sink.GroupFailed(entry.remoteName);
        continue;
      }
      for (const NetworkResource& s : servers) {
        if (s.displayType == DisplayType::Server)
          sink.Found({PlainName(s.remoteName), entry.remoteName, {}, DiscoverySource::SmbBrowse});
      }
    }
  }

 private:
  static std::string PlainName(const std::string& remoteName) {
    return remoteName.rfind("\\\\", 0) == 0 ? remoteName.substr(2) : remoteName;
  }

  static bool ReadAll(const NetworkResource* container, const SearchControl& control,
                      std::vector<NetworkResource>& out) {
    std::unique_ptr<NetworkEnumeration> e;
    if (SmbNetwork().Open(container, control.Stop(), e) != EnumStatus::Ok || !e) return false;
    std::vector<NetworkResource> batch;
    EnumStatus status = EnumStatus::Ok;
    while ((status = e->Next(batch, 256, control.Stop())) == EnumStatus::Ok) {
      out.insert(out.end(), batch.begin(), batch.end());
    }
    const bool closed = e->Close();
    return status == EnumStatus::NoMoreItems && closed;
  }
};

}  // namespace

std::chrono::milliseconds SearchControl::Remaining() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

bool IsDiscoveredComputerName(const std::string& name) {
  if (name.empty() || name.size() > 63 || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// One search: its sources' threads, the merged computers, and the groups
// whose computers wait to be shown.
class DiscoveryNetwork::Search final : public DiscoverySink {
 public:
  Search(const std::vector<std::unique_ptr<ComputerFinder>>& finders, std::chrono::milliseconds timeout)
      : deadline_(Clock::now() + timeout), control_(stop_, deadline_) {
    std::lock_guard lock(m_);
    for (const auto& f : finders) {
      ComputerFinder* finder = f.get();
      try {
        const auto source = static_cast<unsigned>(finder->Source());
        threads_.emplace_back([this, finder, source] {
          finder->Search(control_, *this);
          std::lock_guard done(m_);
          --running_;
          if (--runningOf_[source] == 0) runningSources_ &= ~source;
          changed_.notify_all();
        });
        ++running_;
        ++runningOf_[source];
        runningSources_ |= source;
      } catch (const std::system_error&) {
        // No thread to be had: this source is left out, the others go on.
      }
    }
    try {
      clock_ = std::thread([this] { WatchDeadline(); });
    } catch (const std::system_error&) {
      // The waits of the enumerations still end the search at the deadline.
    }
  }

  ~Search() override { End(); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  void Stop() {
    stop_.Cancel();
    std::lock_guard lock(m_);
    changed_.notify_all();
  }

  // Stops the search and waits for its sources, which give up at once: a
  // request still under way is ended, not left to a process that exits.
  void End() {
    Stop();
    std::lock_guard ending(ending_);
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
    if (clock_.joinable()) clock_.join();
  }

  // The groups that hold computers not yet handed out (and failed groups
  // not yet reported); waits for some, for the end of the search, or for
  // `cancel`.
  EnumStatus NextGroups(std::vector<NetworkResource>& batch, std::size_t maxEntries, const CancelToken& cancel) {
    batch.clear();
    Clock::time_point graceEnd{};
    std::unique_lock lock(m_);
    for (;;) {
      if (cancel.IsCancelled()) {
        lock.unlock();
        Stop();
        return EnumStatus::Cancelled;
      }
      // Computers without a group wait while WS-Discovery, which names a
      // computer's workgroup with the computer, may still find them.
      const bool holdUngrouped = (runningSources_ & static_cast<unsigned>(DiscoverySource::WsDiscovery)) != 0 &&
                                 !stop_.IsCancelled() && Clock::now() < deadline_;
      for (Group& g : groups_) {
        if (batch.size() >= std::max<std::size_t>(maxEntries, 1)) break;
        if (g.listed || (g.name.empty() && holdUngrouped)) continue;
        const bool reportFailure = g.failed && !g.failureReported && g.pending.empty();
        if (g.pending.empty() && !reportFailure) continue;
        g.listed = true;
        if (reportFailure) {
          g.failureReported = true;
          g.failurePending = true;
        }
        batch.push_back(ResourceOf(g));
      }
      if (!batch.empty()) return EnumStatus::Ok;
      if (running_ == 0) return EnumStatus::NoMoreItems;
      if (stop_.IsCancelled() || Clock::now() >= deadline_) {
        // Over: the sources give up at once; what they had found by then
        // (and whether they could search at all) is still taken.
        if (graceEnd == Clock::time_point{}) {
          stop_.Cancel();
          graceEnd = Clock::now() + kEndGrace;
        } else if (Clock::now() >= graceEnd) {
          return EnumStatus::NoMoreItems;
        }
      }
      changed_.wait_for(lock, kWaitSlice);
    }
  }

  // The computers of `group` not yet handed out; Failed for a group whose
  // computers could not be read and that holds none from another source.
  EnumStatus TakeGroup(const NetworkResource& group, std::vector<NetworkResource>& servers) {
    std::lock_guard lock(m_);
    const auto it = groupIndex_.find(KeyOf(group));
    if (it == groupIndex_.end()) return EnumStatus::NotFound;
    Group& g = groups_[it->second];
    g.listed = false;
    if (g.pending.empty() && g.failurePending) {
      g.failurePending = false;
      return EnumStatus::Failed;
    }
    g.failurePending = false;
    for (const std::size_t i : g.pending) {
      servers.push_back({DisplayType::Server, true, "\\\\" + computers_[i].name, ""});
    }
    g.pending.clear();
    return EnumStatus::Ok;
  }

  std::vector<DiscoveredComputer> Computers() const {
    std::lock_guard lock(m_);
    return computers_;
  }
  std::vector<std::string> Notes() const {
    std::lock_guard lock(m_);
    return notes_;
  }
  unsigned Unreadable() const {
    std::lock_guard lock(m_);
    return unreadable_;
  }

  void Found(FoundComputer c) override {
    if (c.source == DiscoverySource::SmbBrowse ? (c.name.empty() || !HoldsNoSeparator(c.name))
                                               : !IsDiscoveredComputerName(c.name))
      return;
    if (!IsGroupName(c.group)) c.group.clear();
    // Computer names are shown in capitals, as Windows shows them and as the
    // page records a typed name, whichever source spoke first.
    c.name = Folded(c.name);
    std::lock_guard lock(m_);
    if (stop_.IsCancelled()) return;
    const std::string& key = c.name;
    auto it = byName_.find(key);
    if (it == byName_.end()) {
      if (computers_.size() >= kMaxDiscoveredComputers) return;
      it = byName_.emplace(key, computers_.size()).first;
      computers_.push_back({c.name, c.group, 0, {}});
      GroupFor(c.group).pending.push_back(it->second);
      changed_.notify_all();
    }
    DiscoveredComputer& known = computers_[it->second];
    known.sources |= static_cast<unsigned>(c.source);
    if (known.group.empty() && !c.group.empty()) {
      known.group = c.group;
      // Not shown yet: it moves to the group it now has.
      auto& waiting = GroupFor("").pending;
      const auto at = std::find(waiting.begin(), waiting.end(), it->second);
      if (at != waiting.end()) {
        waiting.erase(at);
        GroupFor(c.group).pending.push_back(it->second);
        changed_.notify_all();
      }
    }
    for (auto& a : c.addresses) {
      if (known.addresses.size() >= kMaxAddressesPerComputer) break;
      if (std::find(known.addresses.begin(), known.addresses.end(), a) == known.addresses.end())
        known.addresses.push_back(std::move(a));
    }
  }

  void GroupFailed(const std::string& group) override {
    if (group.empty() || !IsGroupName(group)) return;
    std::lock_guard lock(m_);
    if (groups_.size() >= kMaxDiscoveredComputers) return;
    GroupFor(group).failed = true;
    changed_.notify_all();
  }

  void Unreadable(DiscoverySource source) override {
    std::lock_guard lock(m_);
    unreadable_ |= static_cast<unsigned>(source);
  }

  void Note(const std::string& text) override {
    std::lock_guard lock(m_);
    if (notes_.size() < 8 && std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
  }

 private:
  struct Group {
    std::string name;  // empty: the computers without a group
    std::vector<std::size_t> pending;
    bool listed = false;  // handed to the walk, not yet opened
    bool failed = false;
    bool failureReported = false;
    bool failurePending = false;
  };

  static std::string KeyOf(const std::string& group) { return group.empty() ? std::string() : "G" + Folded(group); }
  static std::string KeyOf(const NetworkResource& r) {
    return r.displayType == DisplayType::Generic ? std::string() : KeyOf(r.remoteName);
  }

  static NetworkResource ResourceOf(const Group& g) {
    if (g.name.empty()) return {DisplayType::Generic, true, "", ""};
    return {DisplayType::Domain, true, g.name, ""};
  }

  Group& GroupFor(const std::string& name) {
    const auto [it, added] = groupIndex_.emplace(KeyOf(name), groups_.size());
    if (added) groups_.push_back({name, {}, false, false, false, false});
    return groups_[it->second];
  }

  void WatchDeadline() {
    std::unique_lock lock(m_);
    while (running_ > 0 && !stop_.IsCancelled() && Clock::now() < deadline_) changed_.wait_until(lock, deadline_);
    lock.unlock();
    // The deadline (or the end) makes every source give up: an SMB listing
    // still under way is killed with its child.
    stop_.Cancel();
  }

  CancelToken stop_;
  const Clock::time_point deadline_;
  const SearchControl control_;
  mutable std::mutex m_;
  std::condition_variable changed_;
  int running_ = 0;
  unsigned runningSources_ = 0;  // DiscoverySource bits of the sources still searching
  std::unordered_map<unsigned, int> runningOf_;
  std::mutex ending_;  // one End() joins the threads
  std::vector<std::thread> threads_;
  std::thread clock_;
  std::vector<DiscoveredComputer> computers_;
  std::unordered_map<std::string, std::size_t> byName_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> groupIndex_;
  std::vector<std::string> notes_;
  unsigned unreadable_ = 0;
};

namespace {

class TopEnumeration final : public NetworkEnumeration {
 public:
  explicit TopEnumeration(std::shared_ptr<DiscoveryNetwork::Search> search) : search_(std::move(search)) {}
  ~TopEnumeration() override { search_->Stop(); }
  EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t maxEntries, const CancelToken& cancel) override {
    return search_->NextGroups(batch, maxEntries, cancel);
  }
  bool Close() override {
    search_->Stop();
    return std::exchange(open_, false);
  }

 private:
  std::shared_ptr<DiscoveryNetwork::Search> search_;
  bool open_ = true;
};

}  // namespace

DiscoveryNetwork::DiscoveryNetwork(std::vector<std::unique_ptr<ComputerFinder>> finders)
    : finders_(std::move(finders)) {}

DiscoveryNetwork::~DiscoveryNetwork() {
  std::shared_ptr<Search> last;
  {
    std::lock_guard lock(mutex_);
    last = std::move(search_);
  }
  if (last) last->Stop();
}

EnumStatus DiscoveryNetwork::Open(const NetworkResource* container, const CancelToken& cancel,
                                  std::unique_ptr<NetworkEnumeration>& out) {
  out.reset();
  if (cancel.IsCancelled()) return EnumStatus::Cancelled;
  if (!container) {
    std::shared_ptr<Search> old;
    {
      std::lock_guard lock(mutex_);
      old = std::move(search_);
    }
    if (old) old->Stop();
    old.reset();  // joins the last search's threads, which end at once
    auto search = std::make_shared<Search>(finders_, NetworkTimeout());
    {
      std::lock_guard lock(mutex_);
      search_ = search;
    }
    out = std::make_unique<TopEnumeration>(std::move(search));
    return EnumStatus::Ok;
  }
  if (container->displayType == DisplayType::Server || container->displayType == DisplayType::Share)
    return SmbNetwork().Open(container, cancel, out);
  std::shared_ptr<Search> search;
  {
    std::lock_guard lock(mutex_);
    search = search_;
  }
  if (!search) return EnumStatus::NotFound;
  std::vector<NetworkResource> servers;
  const EnumStatus status = search->TakeGroup(*container, servers);
  if (status != EnumStatus::Ok) return status;
  out = ListedEnumeration(std::move(servers));
  return EnumStatus::Ok;
}

void DiscoveryNetwork::EndSearch() {
  std::shared_ptr<Search> search;
  {
    std::lock_guard lock(mutex_);
    search = search_;
  }
  if (search) search->End();
}

std::vector<DiscoveredComputer> DiscoveryNetwork::Computers() const {
  std::lock_guard lock(mutex_);
  return search_ ? search_->Computers() : std::vector<DiscoveredComputer>{};
}

std::vector<std::string> DiscoveryNetwork::Notes() const {
  std::lock_guard lock(mutex_);
  return search_ ? search_->Notes() : std::vector<std::string>{};
}

unsigned DiscoveryNetwork::Unreadable() const {
  std::lock_guard lock(mutex_);
  return search_ ? search_->Unreadable() : 0;
}

DiscoveryNetwork& Discovery() {
  static DiscoveryNetwork network([] {
    std::vector<std::unique_ptr<ComputerFinder>> finders;
    finders.push_back(std::make_unique<SmbBrowseFinder>());
    finders.push_back(std::make_unique<WsdFinder>());
    finders.push_back(std::make_unique<DnsSdFinder>());
    return finders;
  }());
  return network;
}

void InstallDiscoveryNetwork() { SetNetwork(&Discovery()); }

}  // namespace outrig::platform
