#include "manager/spooler_notice.h"

#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"

namespace outrig::manager {

void TellChanges(const DeviceRegistry& registry) { platform::NotifySpooler(registry.GetChangeLevel()); }

void TellPropertiesConfirmed() { platform::NotifySpooler(kPropertiesNotice); }

void TellDevicesChanged() { platform::NotifySpooler(kDevicesChanged); }

}  // namespace outrig::manager
