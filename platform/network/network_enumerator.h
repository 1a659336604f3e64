#pragma once
// The network neighbourhood as containers of resources: the whole network
// holds workgroups and domains, a workgroup holds servers, a server holds
// shares. A walk opens a container, reads its entries in batches and closes
// it. Every call that may wait on the network takes a CancelToken and returns
// promptly once the token is cancelled, even while the network has not
// answered, so a Stop button ends a walk at once.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace outrig::platform {

// The display types of a network resource, numbered as Windows peers number them.
enum class DisplayType : int { Generic = 0, Domain = 1, Server = 2, Share = 3 };

struct NetworkResource {
  DisplayType displayType = DisplayType::Generic;
  // The entry can itself be opened and enumerated.
  bool isContainer = false;
  // Domain or workgroup: its name ("ZEQTEST"); server: "\\PC7";
  // share: "\\PC7\ZEQ".
  std::string remoteName;
  std::string comment;
};

// Cancelled once (by the Stop button's thread, typically) and never reset.
class CancelToken {
 public:
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> cancelled_{false};
};

enum class EnumStatus {
  Ok,           // a batch (possibly the last) was returned
  NoMoreItems,  // the container has no further entries
  Cancelled,    // the token was cancelled before the network answered
  TimedOut,     // the network did not answer within the time-out
  AccessDenied,
  NotFound,  // no such workgroup, server or share
  Failed,    // any other failure
};

// One open container. Destroying it releases everything it holds.
class NetworkEnumeration {
 public:
  virtual ~NetworkEnumeration() = default;
  // Replaces `batch` with the next entries (at most `maxEntries`, at least
  // one when the result is Ok).
  virtual EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t maxEntries, const CancelToken& cancel) = 0;
  // True when the enumeration was closed cleanly.
  virtual bool Close() = 0;
};

// An enumeration that serves entries already read, in batches.
std::unique_ptr<NetworkEnumeration> ListedEnumeration(std::vector<NetworkResource> entries);

class NetworkEnumerator {
 public:
  virtual ~NetworkEnumerator() = default;
  // Opens `container`, or the whole network when it is null. On Ok `out`
  // holds the open enumeration; otherwise it is null.
  virtual EnumStatus Open(const NetworkResource* container, const CancelToken& cancel,
                          std::unique_ptr<NetworkEnumeration>& out) = 0;
  // Stops the last search of the whole network and waits until its sources
  // have ended; what it found stays to be read. Called once a walk is over,
  // so that none of its requests is still starting while the process exits.
  virtual void EndSearch() {}
};

// The process's enumerator: the one installed at start (libsmbclient), else
// a network without any resources, whose top cannot be opened.
NetworkEnumerator& Network();
// Installs an enumerator (the program at start, tests a fake); nullptr
// restores the empty network.
void SetNetwork(NetworkEnumerator* enumerator);
// The installed enumerator, or null when none is.
NetworkEnumerator* InstalledNetwork();

}  // namespace outrig::platform
