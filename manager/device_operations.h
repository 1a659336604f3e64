#pragma once
// Every user-level operation on the devices of one spooler configuration
// file, without a toolkit: the device manager, the wizard sheet and the
// command line only ask the user (through the prompter) and show the result.
//
// Each operation is whole or not at all:
// - it checks all it can before it makes anything;
// - it writes the file in one replace (device, settings, default and the
//   last queue together);
// - it reads the file again under the file's lock and checks again there, so
//   that another process's change made meanwhile is seen (a second device of
//   the same name, a device removed meanwhile) and nothing is written then;
// - it takes back the folders and shares made for it when a later step fails.
// The registry given is the file worked on; no operation looks elsewhere.

#include <string>

#include "registry/device_registry.h"

namespace outrig {
struct CommSettings;
namespace platform {
class Prompter;
}
namespace wizard {
struct MadeForDevice;
class WizardSession;
}
}  // namespace outrig

namespace outrig::manager {

enum class Outcome {
  Done,
  AlreadyExists,     // a device of that name is in the file
  NameRefused,       // a name the file cannot hold faithfully
  RemoteUnreadable,  // the other computer's device could not be read whole
  NoKind,            // the registry has no kind of device
  NoSuchDevice,      // the device is not (or no longer) in the file
  NotWritable,       // the file is read-only and stays so, or cannot be made
  WriteFailed,       // the file could not be written; nothing changed
};

struct [[nodiscard]] Result {
  Outcome outcome = Outcome::Done;
  std::string subject;  // what the outcome is about: a device or a file (Windows-1252)
  std::string reason;   // the file layer's reason ("permission denied"); "" when none

  bool Ok() const { return outcome == Outcome::Done; }
};

// The message that tells `result` to the user, in Windows-1252; "" for Done.
std::string MessageOf(const Result& result);

// Adds the device of this computer that the wizard's pages filled in
// (`entry`, its communication `settings`), with what the pages made for it
// (`made`, may be null): folders and shares are kept when the device is in
// the file and taken back otherwise. On success the device is the
// registry's last entry and its current one.
Result AddLocalDevice(DeviceRegistry& registry, DeviceEntry& entry, const CommSettings& settings,
                      wizard::MadeForDevice* made);

// Connects queue `entry.Queue` of computer `entry.Computer` (plain name) as a
// remote device: the other computer's device and its definition are read
// first, and only a device found whole is written, its definition and its
// listing in one replace. An existing device of that name is never touched.
Result ConnectRemoteQueue(DeviceRegistry& registry, DeviceEntry& entry);

// The wizard's Finish over a session whose pages marked the device ready:
// AddLocalDevice or ConnectRemoteQueue of the session's entry on the
// session's registry. NoKind without a registry or a ready device.
Result FinishSession(wizard::WizardSession& session);

// Tells `result` through `prompter` (nothing for Done or a null prompter),
// as an error message box.
void Tell(const Result& result, platform::Prompter* prompter);

}  // namespace outrig::manager
