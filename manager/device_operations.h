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
#include <vector>

#include "driver/comm_settings.h"
#include "registry/device_registry.h"

namespace outrig {
struct CommChoices;
struct MadeForDevice;
struct CommSettings;
namespace platform {
class Prompter;
struct Question;
}  // namespace platform
namespace wizard {
class WizardSession;
}  // namespace wizard
}  // namespace outrig

namespace outrig::manager {

enum class Outcome {
  Done,
  AlreadyExists,     // a device of that name is in the file
  NameRefused,       // a name the file cannot hold faithfully
  RemoteUnreadable,  // the other computer's device could not be read whole
  NotReady,          // not ready to add: the registry has no kind of device, or
                     // the session no registry or no ready device
  NoSuchDevice,      // the device is not (or no longer) in the file
  NotWritable,       // the file is read-only and stays so, or cannot be made
  WriteFailed,       // the file could not be written; nothing changed
  GenericDriver,     // the generic driver entry is neither deleted nor changed
  RemoteDevice,      // another computer's device keeps its own settings
  SettingRefused,    // a changed setting the communication page's rules refuse
  // The name page's plan for a new device, refused part way (nothing of it
  // is left and nothing was written):
  QueueFolderRefused,   // the folder rule refuses the queue folder; `reason` says why
  QueueFolderDeclined,  // the user chose not to make the missing queue folder
  QueueFolderIllegal,   // a missing folder's name holds a character a folder cannot
  QueueFolderNotMade,   // the queue folder could not be made
  QueueFolderInUse,     // a device in the file has the queue folder; `reason` names it
  ShareNameTaken,       // the share name is another folder's
  ShareUnavailable,     // the share service could not be asked; it said why
};

struct [[nodiscard]] Result {
  Outcome outcome = Outcome::Done;
  std::string subject;  // what the outcome is about: a device or a file (Windows-1252)
  std::string reason;   // the file layer's reason ("permission denied") or the refused setting; "" when none

  bool Ok() const { return outcome == Outcome::Done; }
};

// The message that tells `result` to the user, in Windows-1252; "" for Done
// and for the refusals the user chose or was told of already. Every
// outcome is worded from one table (manager/refusals.cpp).
std::string MessageOf(const Result& result);

// Adds the device of this computer that the wizard's pages filled in
// (`entry`, its communication `settings`), with what the pages made for it
// (`made`, may be null): folders and shares are kept when the device is in
// the file and taken back otherwise. On success the device is the
// registry's last entry and its current one.
Result AddLocalDevice(DeviceRegistry& registry, DeviceEntry& entry, const CommSettings& settings, MadeForDevice* made);

// One device of a batch of adds.
struct NewLocalDevice {
  DeviceEntry entry;
  CommSettings settings;
};
// Adds `devices` of this computer, each as AddLocalDevice adds it, in one
// replace of the file: all of them, or, at the first refusal, none (file and
// list as they were) with that device's refusal. The list is looked at once
// for the whole batch and the file by lookups, so that the time grows with
// the number of devices, not with its square.
Result AddLocalDevices(DeviceRegistry& registry, std::vector<NewLocalDevice>& devices);

// Connects queue `entry.Queue` of computer `entry.Computer` (plain name) as a
// remote device: the other computer's device and its definition are read
// first, and only a device found whole is written, its definition and its
// listing in one replace. An existing device of that name is never touched.
Result ConnectRemoteQueue(DeviceRegistry& registry, DeviceEntry& entry);

// The wizard's Finish over a session whose pages marked the device ready:
// AddLocalDevice or ConnectRemoteQueue of the session's entry on the
// session's registry. NotReady without a registry or a ready device.
// A device of this computer whose name page left a plan is added by it:
// the guard first, then the plan carried out (CarryOutQueuePlan) and the
// add, which checks again under the file's lock that no device of the file
// has the planned queue folder. `prompter` asks the guard's and the plan's
// questions and is told what the service could not do.
Result FinishSession(wizard::WizardSession& session, platform::Prompter* prompter);

// The writability guard of the registry's file, run before a changing
// operation: a read-only file is made writable when the user agrees; a
// missing one is created with the spooler's first settings and the
// operation goes on. NotWritable otherwise.
Result CheckSpoolerFileWritable(const DeviceRegistry& registry, platform::Prompter* prompter);

// What a delete took from the file and the shares, so that it can be put
// back as it was (the queue folder itself stays on disk).
struct DeletedDevice {
  DeviceEntry device;
  struct Value {
    std::string section, key, value;
  };
  std::vector<Value> values;              // every key that went, in its section's order
  std::vector<std::string> listingOrder;  // the computer section's keys before the delete
  bool shared = false;                    // its share was this computer's and went with it
};

// Deletes `device` from the file (its listing, its sections, the default
// entry when it was the default), then its share when it is this computer's
// and shared (`owner` is told why a share could not be removed). Nothing is
// written when the device is no longer in the file.
// `taken` (may be null) is filled with what went, for UndoDelete.
Result DeleteDevice(DeviceRegistry& registry, const DeviceEntry& device, platform::Prompter* owner,
                    DeletedDevice* taken = nullptr);
// Puts a deleted device back: every key the delete took, in one replace,
// and its share when it had one here. AlreadyExists (nothing written) when
// a device of that name is in the file again; the caller reads the list again.
Result UndoDelete(DeviceRegistry& registry, const DeletedDevice& taken, platform::Prompter* owner);
// The refusals DeleteDevice starts with (GenericDriver, NoSuchDevice), for a
// caller that asks its question only about a device that can be deleted.
Result CheckDeletable(const DeviceRegistry& registry, const DeviceEntry& device);
// The confirmation asked before DeleteDevice; No is its default answer.
platform::Question DeleteQuestion(const DeviceEntry& device);

// Makes `device` the default of its kind; with `recordLastQueue` the file's
// LastComputerQueue names it too, in the same replace. The generic driver
// entry is there while the file holds its section.
Result SetDefaultDevice(DeviceRegistry& registry, const DeviceEntry& device, bool recordLastQueue);

// Why the device manager makes a device the default without being asked.
enum class DefaultOccasion {
  WizardClosed,   // the wizard closed (finished or not) with the first row selected
  NoDefaultLeft,  // a delete, done or declined, left the list without a default
};

// The device manager's own default rule, which the window runs after Add and
// Delete: `selected` (the device of the selected row; null for none) becomes
// the default on WizardClosed when it is the first row (`firstRow`), on
// NoDefaultLeft when the registry has no default. `changed` tells whether a
// device that was not the default is now, so that the window can say so;
// the generic driver entry may be made the default like any device.
Result ApplyDefaultRule(DeviceRegistry& registry, DefaultOccasion occasion, const DeviceEntry* selected, bool firstRow,
                        bool& changed);

// Saves the communication settings `edited` of `device` (a device of this
// computer), and the device's server when the driver changed, in one
// replace; nothing when `edited` is the same as `current` in every field (the
// nesting job's included), and only the changed keys otherwise. Each changed value is
// checked first by the communication page's rules against `offered` (the
// ports and printers the page or the command offered; the printers are
// needed only when ChangeNeedsPrinters): SettingRefused writes
// nothing. On success `current` becomes `edited`.
Result SaveDeviceSettings(DeviceRegistry& registry, DeviceEntry& device, CommSettings& current,
                          const CommSettings& edited, const CommChoices& offered);
// The refusals SaveDeviceSettings starts with (RemoteDevice, GenericDriver).
Result CheckSettingsChangeable(const DeviceEntry& device);

// Offers the removal of each computer that did not answer (see
// OfferComputerRemoval); WriteFailed when a chosen removal was not written.
// `removed`, when given, gets the computers whose removal was written.
Result OfferUnreachableRemoval(DeviceRegistry& registry, platform::Prompter* prompter,
                               std::vector<std::string>* removed = nullptr);

// A device of another computer that is listed in the file but could not be
// read now (its computer did not answer, or was not asked yet).
struct OfflineDevice {
  std::string computer, queue;
};
// The devices of the registry's unreachable computers, in file order.
std::vector<OfflineDevice> OfflineDevices(const DeviceRegistry& registry);
// The spooler files of the registry's unreachable computers, each once.
std::vector<std::string> UnreachableFiles(const DeviceRegistry& registry);

// Reads the registry again from its file, without asking the network: the
// other computers' devices are read from `fetched` (the fetch of `files`,
// made earlier, perhaps on another thread) and, with `fetched` null, count
// as unreachable for now.
void ReloadDevices(DeviceRegistry& registry, const std::vector<std::string>& files,
                   std::vector<platform::FetchedFile>* fetched);

// The device manager closes: the spooler is told how much changed.
void CloseManager(const DeviceRegistry& registry);

// Tells `result` through `prompter` (nothing for Done or a null prompter),
// as an error message box.
void Tell(const Result& result, platform::Prompter* prompter);

}  // namespace outrig::manager
