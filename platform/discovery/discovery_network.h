#pragma once
// The network neighbourhood as the desktops of a shop see it: computers
// found by the SMB browse lists, by WS-Discovery and by DNS-SD (_smb._tcp),
// all searched side by side and merged into one tree behind the one
// NetworkEnumerator interface.
//
// Opening the top of the network starts a search of every source; the
// search ends when every source has finished, at the network time-out at the
// latest, or at once when the walk is stopped. The top lists groups
// (workgroups and domains, and one group without a name, a Generic
// container, for computers that belong to none) as soon as they hold
// computers not yet shown; opening a group hands out those computers. A
// group is listed again when more of its computers arrive, so the walk shows
// computers as they are found. A computer found by several sources appears
// once (names compared without regard to case, shown in capitals), in the
// group it was first seen in; computers without a group wait while
// WS-Discovery searches, since it may still name their workgroup.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/network/network_enumerator.h"

namespace outrig::platform {

enum class DiscoverySource : unsigned { SmbBrowse = 1, WsDiscovery = 2, DnsSd = 4 };
// Inline, so that the program names the sources of a search
// without linking the search itself (plugins.h).
inline const char* DiscoverySourceName(DiscoverySource source) {
  switch (source) {
    case DiscoverySource::SmbBrowse:
      return "smb";
    case DiscoverySource::WsDiscovery:
      return "ws-discovery";
    case DiscoverySource::DnsSd:
      return "dns-sd";
  }
  return "unknown";
}

struct FoundComputer {
  std::string name;   // plain computer name
  std::string group;  // workgroup or domain; empty when none is known
  std::vector<std::string> addresses;
  DiscoverySource source = DiscoverySource::SmbBrowse;
};

// What a search tells its sources: when to give up.
class SearchControl {
 public:
  SearchControl(const CancelToken& stop, std::chrono::steady_clock::time_point deadline)
      : stop_(stop), deadline_(deadline) {}
  bool Over() const { return stop_.IsCancelled() || std::chrono::steady_clock::now() >= deadline_; }
  std::chrono::milliseconds Remaining() const;
  std::chrono::steady_clock::time_point Deadline() const { return deadline_; }
  // Cancelled when the search is stopped or its deadline passes.
  const CancelToken& Stop() const { return stop_; }

 private:
  const CancelToken& stop_;
  std::chrono::steady_clock::time_point deadline_;
};

// Where a source reports; safe to call from the source's own thread.
class DiscoverySink {
 public:
  virtual ~DiscoverySink() = default;
  virtual void Found(FoundComputer computer) = 0;
  // A workgroup or domain whose computers could not be read.
  virtual void GroupFailed(const std::string& group) = 0;
  // A message for the user (a source that cannot work here), given once.
  virtual void Note(const std::string& text) = 0;
  // The source could not search at all (no browse list, no service).
  virtual void Unreadable(DiscoverySource source) = 0;
};

class ComputerFinder {
 public:
  virtual ~ComputerFinder() = default;
  virtual DiscoverySource Source() const = 0;
  // Searches until it has nothing more to find or `control` is over, and
  // returns promptly (within some 20 ms) once it is.
  virtual void Search(const SearchControl& control, DiscoverySink& sink) = 0;
};

// A computer as the merged search knows it.
struct DiscoveredComputer {
  std::string name;
  std::string group;
  unsigned sources = 0;  // DiscoverySource bits
  std::vector<std::string> addresses;
};

// What one search found and said, as DiscoveryNetwork keeps it.
struct DiscoveryResults {
  std::vector<DiscoveredComputer> computers;
  std::vector<std::string> notes;
  unsigned unreadable = 0;
};

// Bounds that keep a flood of answers from growing a search without limit.
inline constexpr std::size_t kMaxDiscoveredComputers = 4096;
inline constexpr std::size_t kMaxAddressesPerComputer = 8;

// Whether a name found by discovery can be a computer's name: 1 to 63
// letters, digits, '-' and '_', not starting with '-'.
bool IsDiscoveredComputerName(const std::string& name);

class DiscoveryNetwork final : public NetworkEnumerator {
 public:
  explicit DiscoveryNetwork(std::vector<std::unique_ptr<ComputerFinder>> finders);
  ~DiscoveryNetwork() override;

  EnumStatus Open(const NetworkResource* container, const CancelToken& cancel,
                  std::unique_ptr<NetworkEnumeration>& out) override;

  // Stops the last search and waits until its sources have ended (at once:
  // each gives up when stopped); what it found stays to be read.
  void EndSearch() override;
  // The computers of the last search, in the order they were found.
  std::vector<DiscoveredComputer> Computers() const;
  // The messages of the last search's sources.
  std::vector<std::string> Notes() const;
  // The DiscoverySource bits of the last search's sources that could not
  // search at all.
  unsigned Unreadable() const;

  class Search;

 private:
  std::vector<std::unique_ptr<ComputerFinder>> finders_;
  mutable std::mutex mutex_;
  std::shared_ptr<Search> search_;
};

// The process's discovery network: SMB browse lists, WS-Discovery, DNS-SD.
DiscoveryNetwork& Discovery();
// Makes Discovery() the process's Network(); called once at start.
void InstallDiscoveryNetwork();

}  // namespace outrig::platform
