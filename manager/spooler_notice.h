#pragma once
// What the output spooler is told. Every notice of the module and of the
// program is sent from here, by the operation of manager/ that ends, after
// its write: the dialogs and the commands never tell the spooler themselves
// (a house rule holds every TellSpooler...( call to manager/).

namespace outrig {
class DeviceRegistry;
}

namespace outrig::manager {

// The level of a confirmed properties sheet, whether or not a value changed.
inline constexpr int kPropertiesNotice = 2;

// The highest change made through `registry` (its change level): when the
// device manager closes, and when a command that added a device ends.
void TellSpoolerChanges(const DeviceRegistry& registry);

// A device's properties were confirmed (OK on the sheet, `outrig settings`).
void TellSpoolerPropertiesConfirmed();

// Devices were added to or repaired in the file outside a registry: an
// import, the troubleshooter's repairs.
void TellSpoolerDevicesChanged();

}  // namespace outrig::manager
