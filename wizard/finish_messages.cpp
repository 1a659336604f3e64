#include "wizard/finish_messages.h"

#include "registry/device_registry.h"

namespace outrig::wizard {

AddRefusal AddRefusalMessage(int n, const DeviceEntry& entry, const DeviceRegistry& registry) {
  switch (n) {
    case -2:
      return {126, entry.Queue};  // "Device %s already exists."
    case kAddNameRefused:
      return {2001, entry.Queue};
    case kAddWriteFailed:
      return {2002, registry.SpoolerFile};
    default:
      return {127, {}};  // "Failed to connect to remote server."
  }
}

}  // namespace outrig::wizard
