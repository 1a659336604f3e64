#pragma once
// The message a finishing wizard shows when AddDevice refuses the device.

#include <string>

namespace outrig {
class DeviceRegistry;
struct DeviceEntry;
}  // namespace outrig

namespace outrig::wizard {

struct AddRefusal {
  int textId;            // a string of the string table, with at most one %s
  std::string argument;  // what fills its %s
};

// For a result n < 1 of AddDevice(registry, entry).
AddRefusal AddRefusalMessage(int n, const DeviceEntry& entry, const DeviceRegistry& registry);

}  // namespace outrig::wizard
