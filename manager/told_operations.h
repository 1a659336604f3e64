#pragma once
// The operations that end by telling the output spooler themselves: the
// properties confirmed (OK on the sheet, `outrig settings`), and a device
// added, connected or deleted by a command, which has no device manager to
// close.
// Each tells the spooler once, after its write, and returns the level told,
// so that the dialogs and the commands only show what happened.

#include <string>

#include "manager/device_operations.h"

namespace outrig {
struct CommChoices;
}  // namespace outrig

namespace outrig::manager {

// The communication settings edited for one device: `edited` is to replace
// `current` (the device's record), checked against `offered`.
struct SettingsEdit {
  DeviceRegistry& registry;
  DeviceEntry& device;
  CommSettings& current;
  const CommSettings& edited;
  const CommChoices& offered;
};

struct [[nodiscard]] PropertiesConfirmed {
  // NotWritable: the guard refused the file; SaveDeviceSettings's refusal
  // otherwise. Nothing was written then and the spooler was not told.
  Result result;
  bool changed = false;  // a value of the device differed from its record and was saved
  int notice = 0;        // the level the spooler was told (kPropertiesNotice); 0 when it was not
};

// A device's properties confirmed. With an `edit`, the guard runs first
// (`prompter` is asked about a read-only file), then the edit is saved
// (SaveDeviceSettings). Without one (nothing was edited, or the sheet has
// no device or record to save) nothing is written. The spooler is told
// whether or not anything changed, unless the guard or the save refused.
PropertiesConfirmed ConfirmProperties(const SettingsEdit* edit, platform::Prompter* prompter);

struct [[nodiscard]] Told {
  Result result;
  int notice = 0;  // the level the spooler was told; 0 when it was not
};

// The wizard's Finish of a session run by a command (FinishSession), then
// the spooler told the session registry's change level, as the device
// manager tells it when it closes after its wizard. A refused finish tells
// nothing.
Told FinishAndTell(wizard::WizardSession& session, platform::Prompter* prompter);

struct [[nodiscard]] Connected {
  // NotWritable: the guard refused the file; ConnectRemoteQueue's refusal
  // otherwise. Nothing was written then and the spooler was not told.
  Result result;
  DeviceEntry device;  // the device connected, as written
  int notice = 0;      // the level the spooler was told; 0 when it was not
};

// `outrig connect`: queue `queue` of the other computer `computer` (plain
// name, as the network page lists it) connected as a device of `registry`'s kind, after the
// guard, and the spooler told as after the device manager's wizard.
Connected ConnectQueue(DeviceRegistry& registry, const std::string& computer, const std::string& queue,
                       platform::Prompter* prompter);

struct [[nodiscard]] Deleted {
  // DeleteDevice's refusal: nothing was deleted and the spooler was not
  // told. Or, after the delete, the default rule's refusal: the device is
  // deleted all the same and the spooler was told.
  Result result;
  bool deleted = false;
  bool madeDefault = false;  // the default rule made a device the default
  int notice = 0;            // the level the spooler was told; 0 when it was not
};

// `outrig remove` after its question: DeleteDevice, then the device
// manager's default rule for a list left without a default (the device that
// takes the deleted one's place in the list, DeviceAfterDelete), then the
// spooler told as the device manager tells it when it closes.
Deleted DeleteAndTell(DeviceRegistry& registry, const DeviceEntry& device, platform::Prompter* owner);

}  // namespace outrig::manager
