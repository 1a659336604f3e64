/*
 * Passes each kind of notice to NotifySpooler as a change level, either the registry's own or a
 * fixed constant.
 */
#include "manager/spooler_notice.h"

#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"

namespace outrig::manager {

void TellSpoolerChanges(const DeviceRegistry& registry) { platform::NotifySpooler(registry.GetChangeLevel()); }

void TellSpoolerPropertiesConfirmed() { platform::NotifySpooler(kPropertiesNotice); }

void TellSpoolerDevicesChanged() { platform::NotifySpooler(kDevicesChanged); }

}  // namespace outrig::manager
