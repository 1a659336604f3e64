/*
 * Turns a deleted row's index into the device that inherits its selection, and words the message
 * naming a new default.
 */
#include "manager/default_rule.h"

#include "text/cp1252.h"

namespace outrig::manager {

int RowAfterDelete(int deleted, int left) {
  if (left <= 0) return -1;
  return deleted < left ? deleted : left - 1;
}

const DeviceEntry* DeviceAfterDelete(const DeviceRegistry& registry, int deleted) {
  const int devices = registry.DeviceCount();
  // Both counts must be taken after the delete: with 2 devices and 1 offline row left, deleted row
  // 2 stays row 2, an offline one, so the result is null, not the device above.
  const int row = RowAfterDelete(deleted, devices + static_cast<int>(OfflineDevices(registry).size()));
  if (row < 0 || row >= devices) return nullptr;
  return &registry.Entries[static_cast<std::size_t>(row)];
}

text::Phrase DefaultRuleNews(const DeviceEntry& device, DefaultOccasion occasion) {
  const char* pattern =
      occasion == DefaultOccasion::NoDefaultLeft
          ? SHOWN_TEXT("Core", "%1 is now the default device: the list had no default device.")
          : SHOWN_TEXT("Core", "%1 is now the default device: the first row was selected when the wizard closed.");
  return {pattern, {text::Cp1252ToUtf8(device.DisplayName())}};
}

}  // namespace outrig::manager
