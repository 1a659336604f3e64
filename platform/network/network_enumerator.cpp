/*
 * Holds the process's one network enumerator and a ready-made enumeration over entries already in
 * memory. Network() hands out the installed object or, with none installed, a fallback whose Open
 * fails. The installed pointer is not owned, so the object must outlive its use.
 */
#include "platform/network/network_enumerator.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace outrig::platform {
namespace {

// No network at all: nothing can be opened, so a walk ends at once.
class NoNetwork final : public NetworkEnumerator {
 public:
  EnumStatus Open(const NetworkResource*, const CancelToken&, std::unique_ptr<NetworkEnumeration>& out) override {
    out.reset();
    return EnumStatus::Failed;
  }
};

class ListEnumeration final : public NetworkEnumeration {
 public:
  explicit ListEnumeration(std::vector<NetworkResource> entries) : entries_(std::move(entries)) {}
  EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t maxEntries, const CancelToken& cancel) override {
    batch.clear();
    // Checked before the end of the list, so a cancelled walk reports Cancelled even when nothing
    // is left.
    if (cancel.IsCancelled()) return EnumStatus::Cancelled;
    if (next_ >= entries_.size()) return EnumStatus::NoMoreItems;
    // A maxEntries of 0 counts as 1, so Ok always brings an entry. Five entries read two at a time
    // give batches of 2, 2 and 1, then NoMoreItems.
    const std::size_t count = std::min(std::max<std::size_t>(maxEntries, 1), entries_.size() - next_);
    batch.assign(entries_.begin() + static_cast<std::ptrdiff_t>(next_),
                 entries_.begin() + static_cast<std::ptrdiff_t>(next_ + count));
    next_ += count;
    return EnumStatus::Ok;
  }
  bool Close() override { return std::exchange(open_, false); }

 private:
  std::vector<NetworkResource> entries_;
  std::size_t next_ = 0;
  bool open_ = true;
};

NetworkEnumerator* g_network = nullptr;

}  // namespace

std::unique_ptr<NetworkEnumeration> ListedEnumeration(std::vector<NetworkResource> entries) {
  return std::make_unique<ListEnumeration>(std::move(entries));
}

NetworkEnumerator& Network() {
  static NoNetwork none;
  return g_network ? *g_network : none;
}

void SetNetwork(NetworkEnumerator* enumerator) { g_network = enumerator; }
NetworkEnumerator* InstalledNetwork() { return g_network; }

}  // namespace outrig::platform
