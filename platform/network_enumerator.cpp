#include "platform/network_enumerator.h"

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

NetworkEnumerator* g_network = nullptr;

}  // namespace

NetworkEnumerator& Network() {
  static NoNetwork none;
  return g_network ? *g_network : none;
}

void SetNetwork(NetworkEnumerator* enumerator) { g_network = enumerator; }
NetworkEnumerator* InstalledNetwork() { return g_network; }

}  // namespace outrig::platform
