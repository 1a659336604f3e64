#include "manager/device_operations.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "config/profile.h"
#include "manager/spooler_notice.h"
#include "registry/device_comm.h"
#include "platform/files/file_system.h"
#include "platform/machine/prompter.h"
#include "manager/queue_making.h"
#include "net/made_for_device.h"
#include "net/net_api.h"
#include "net/share_access.h"
#include "config/spooler_file.h"
#include "wizard/comm_page_state.h"
#include "driver/comm_rules.h"
#include "registry/device_definition.h"
#include "registry/names.h"
#include "registry/queue_folder.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"
#include "text/cp1252.h"
#include "net/made_for_device.h"
#include "wizard/wizard_session.h"

namespace outrig::manager {
namespace {

constexpr int kConfirmDefaultDeleteText = 1242;
constexpr int kConfirmDeleteText = 94;
constexpr int kConfirmDeleteCaption = 95;
constexpr int kQueueFolderCaption = 16;

// What an operation changes of the list, put back when its commit fails.
class ListSnapshot {
 public:
  explicit ListSnapshot(DeviceRegistry& registry)
      : registry_(registry),
        entries_(registry.Entries),
        default_(registry.DefaultEntry ? std::make_unique<DeviceEntry>(*registry.DefaultEntry) : nullptr),
        current_(registry.CurrentIndex) {}
  void Restore() {
    registry_.Entries = entries_;
    registry_.DefaultEntry = std::move(default_);
    registry_.CurrentIndex = current_;
  }

 private:
  DeviceRegistry& registry_;
  std::vector<DeviceEntry> entries_;
  std::unique_ptr<DeviceEntry> default_;
  int current_;
};

// The server choice, which copies of an entry leave behind.
void CopyServerChoice(const DeviceEntry& from, DeviceEntry& to) {
  to.CustomServer = from.CustomServer;
  to.UseGerberServer = from.UseGerberServer;
  to.UseVantJetServer = from.UseVantJetServer;
  to.UseLectraServer = from.UseLectraServer;
  to.UseRawPrintServer = from.UseRawPrintServer;
  to.UseCustomServer = from.UseCustomServer;
}

// The registry's own entry of `device`, matched exactly; null when the list
// no longer has it.
bool SameListing(const DeviceEntry& a, const DeviceEntry& b) { return a.Computer == b.Computer && a.Queue == b.Queue; }

DeviceEntry* ListedEntry(DeviceRegistry& registry, const DeviceEntry& device) {
  for (auto& e : registry.Entries) {
    if (SameListing(e, device)) return &e;
  }
  return nullptr;
}

Result Refused(Outcome outcome, const std::string& subject) { return {outcome, subject, {}}; }

// A failed commit of `update` of `file`, with the file layer's reason.
Result NotWritten(const std::string& file, const ProfileUpdate& update) {
  const platform::FileError error = update.Error();
  return {Outcome::WriteFailed, file, error == platform::FileError::None ? "" : platform::FileErrorReason(file, error)};
}

bool NamesStorable(const DeviceEntry& entry) {
  if (!IsStorableDeviceName(entry.Computer) || !IsStorableQueueName(entry.Queue)) return false;
  return entry.RipQueue.empty() || IsStorableQueueName(entry.RipQueue);
}

// Whether `file`, read under the lock, holds a device `queue` of `computer`: listed in the computer's section. A device
// section without a listing is a leftover (of a removal that keeps sections, or of a computer forgotten), not a device:
// it blocks no name. Names match as the file matches them, case ignored. A lookup in the engine's index, so that many
// adds in one batch do not read the computer's whole queue list each.
bool FileHasDevice(const ProfileFile& file, const std::string& computer, const std::string& queue) {
  return file.Has(zeq::ComputerSection(computer), queue);
}

// A new device of a name whose section is left over takes the section's
// place: its keys would otherwise mix with the new device's. Within the
// caller's update.
bool ReplaceLeftover(const ProfileFile& file, const std::string& computer, const std::string& queue) {
  const std::string section = zeq::DeviceSection(computer, queue);
  return file.Keys(section).empty() || file.DeleteSection(section);
}

// The start of an operation's one update of the file: the update began, and
// the file, read again under its lock, holds the device (`present`) or does
// not. Anything else ends the update unwritten and says why.
Result StartUpdate(const DeviceRegistry& registry, const ProfileFile& file, ProfileUpdate& update,
                   const DeviceEntry& entry, bool present) {
  if (!update.NothingRefused()) {
    (void)update.Commit();
    return NotWritten(registry.SpoolerFile, update);
  }
  if (FileHasDevice(file, entry.Computer, entry.Queue) != present) {
    update.Abandon();
    return present ? Refused(Outcome::NoSuchDevice, entry.DisplayName()) : Refused(Outcome::AlreadyExists, entry.Queue);
  }
  return {};
}

// How LastComputerQueue names a device.
std::string LastQueueValue(const DeviceEntry& entry) { return zeq::NetworkName(entry.Computer, entry.Queue); }

bool IsUnder(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// What an add made, less what a device found in the file under the lock
// uses (the same queue folder or share, made by this process a moment after
// the other process had found them missing): that device keeps them.
void KeepWhatTheFileUses(const ProfileFile& file, MadeForDevice& made, const std::string& computer,
                         const std::string& queue) {
  const std::string section = zeq::DeviceSection(computer, queue);
  const std::string folder = file.Read(section, "DBFolder");
  const std::string remote = file.Read(section, "DBFolderRemote");
  std::erase_if(made.folders, [&](const std::string& f) { return !folder.empty() && IsUnder(folder, f); });
  std::erase_if(made.shares, [&](const std::string& s) {
    return !remote.empty() && EqualsNoCase(remote.substr(remote.find_last_of('\\') + 1), s);
  });
}

}  // namespace

namespace {

// The list's local queue names in upper case (the file's case rule): what a
// batch of adds asks the list, indexed once.
using LocalQueueNames = std::unordered_set<std::string>;

// The device of `computer` of kind `kind` listed in `file`
// whose queue folder is `folder`; "" when none. Read under the lock, so that
// a device another process added since the list was read is seen.
std::string FileQueueFolderUser(const ProfileFile& file, const std::string& computer, const std::string& kind,
                                const std::string& folder) {
  const std::string listing = zeq::ComputerSection(computer);
  for (const std::string& queue : file.AllKeys(listing)) {
    // A device's kind is its section's Type; a listing line says it only
    // when it is a kind word, not when it is "QUEUE on PORT" as this
    // program's adds write it.
    const std::string section = zeq::DeviceSection(computer, queue);
    const std::string type = file.Read(section, "Type");
    if (!EqualsNoCase(type.empty() ? file.Read(listing, queue) : type, kind)) continue;
    if (IsSameQueueFolder(file.Read(section, "DBFolder"), folder)) return queue;
  }
  return {};
}

// AddLocalDevice; `listed` null: the list is searched for the queue name.
// `ownFolder`: the entry's queue folder was planned as its own, and no
// device of the file may have it.
Result AddLocal(DeviceRegistry& registry, DeviceEntry& entry, const CommSettings& settings, MadeForDevice* made,
                const LocalQueueNames* listed, bool ownFolder = false) {
  MadeForDevice none;
  MadeForDevice& undo = made != nullptr ? *made : none;
  auto fail = [&](Result result) {
    undo.Undo();
    return result;
  };
  if (registry.Kind.empty()) return fail(Refused(Outcome::NotReady, entry.Queue));
  entry.Type = registry.Kind;
  entry.IsRemote = false;
  if (EqualsNoCase(registry.Kind, zeq::kPrint)) {
    entry.RipQueue = registry.RipLayout == 2 ? entry.Queue : entry.Queue + "_Rip";
  }
  if (!NamesStorable(entry)) return fail(Refused(Outcome::NameRefused, entry.Queue));
  if (listed != nullptr ? listed->contains(text::ToUpper(entry.Queue)) : registry.HasLocalQueue(entry.Queue)) {
    return fail(Refused(Outcome::AlreadyExists, entry.Queue));
  }

  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  if (!update.NothingRefused()) {
    (void)update.Commit();
    return fail(NotWritten(registry.SpoolerFile, update));
  }
  // Another process may have added the device since the list was read.
  if (FileHasDevice(file, entry.Computer, entry.Queue)) {
    KeepWhatTheFileUses(file, undo, entry.Computer, entry.Queue);
    update.Abandon();
    return fail(Refused(Outcome::AlreadyExists, entry.Queue));
  }
  if (ownFolder) {
    if (const std::string user = FileQueueFolderUser(file, entry.Computer, registry.Kind, entry.DBFolder);
        !user.empty()) {
      // The folder is that device's: it stays.
      std::erase_if(undo.folders, [&](const std::string& f) { return IsUnder(entry.DBFolder, f); });
      update.Abandon();
      return fail({Outcome::QueueFolderInUse, entry.DBFolder, user});
    }
  }
  if (!ReplaceLeftover(file, entry.Computer, entry.Queue) || !WriteDevice(file, registry, entry) ||
      !WriteDeviceCommSettings(file, registry, settings, entry.Computer, entry.Queue)) {
    update.Abandon();
    return fail(Refused(Outcome::WriteFailed, registry.SpoolerFile));
  }
  if (!undo.sharedSection.empty()) file.Write(undo.sharedSection, "Shared", zeq::kTrue);
  if (!update.Commit()) return fail(NotWritten(registry.SpoolerFile, update));

  undo.Keep();
  registry.Entries.push_back(entry);
  registry.SetCurrentIndex(registry.DeviceCount() - 1);
  registry.RaiseChangeLevel(kDevicesChanged);
  return {};
}

}  // namespace

Result AddLocalDevice(DeviceRegistry& registry, DeviceEntry& entry, const CommSettings& settings, MadeForDevice* made) {
  return AddLocal(registry, entry, settings, made, nullptr);
}

Result AddLocalDevices(DeviceRegistry& registry, std::vector<NewLocalDevice>& devices) {
  ListSnapshot list(registry);
  const int changeLevel = registry.ChangeLevel;
  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate batch(file);
  LocalQueueNames listed;
  for (const auto& e : registry.Entries) {
    if (!e.IsRemote) listed.insert(text::ToUpper(e.Queue));
  }
  auto undo = [&](Result result) {
    list.Restore();
    registry.ChangeLevel = changeLevel;
    return result;
  };
  for (NewLocalDevice& device : devices) {
    Result added = AddLocal(registry, device.entry, device.settings, nullptr, &listed);
    if (!added.Ok()) {
      batch.Abandon();
      return undo(added);
    }
    listed.insert(text::ToUpper(device.entry.Queue));
  }
  if (!batch.Commit()) return undo(NotWritten(registry.SpoolerFile, batch));
  return {};
}

Result ConnectRemoteQueue(DeviceRegistry& registry, DeviceEntry& entry) {
  if (registry.Kind.empty()) return Refused(Outcome::NotReady, entry.Queue);
  entry.Type = registry.Kind;
  entry.IsRemote = true;
  // The names are checked before they name a remote path, and again after
  // the remote file filled in the RIP queue.
  if (!NamesStorable(entry)) return Refused(Outcome::NameRefused, entry.Queue);
  for (const auto& e : registry.Entries) {
    if (EqualsNoCase(e.Computer, entry.Computer) && EqualsNoCase(e.Queue, entry.Queue)) {
      return Refused(Outcome::AlreadyExists, entry.Queue);
    }
  }
  if (!LoadRemoteDevice(registry, entry)) return Refused(Outcome::RemoteUnreadable, entry.Queue);
  if (!NamesStorable(entry)) return Refused(Outcome::NameRefused, entry.Queue);
  DeviceDefinition definition(entry.Queue, zeq::ComputerSection(entry.Computer));
  if (!IsDeviceSectionName(definition.Section)) return Refused(Outcome::NameRefused, entry.Queue);
  ReadDefinition(definition);
  definition.TargetFile = registry.SpoolerFile;

  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  if (Result started = StartUpdate(registry, file, update, entry, false); !started.Ok()) return started;
  if (!ReplaceLeftover(file, entry.Computer, entry.Queue) || !WriteDefinition(definition) ||
      !WriteDevice(file, registry, entry)) {
    update.Abandon();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) return NotWritten(registry.SpoolerFile, update);

  registry.Entries.push_back(entry);
  registry.SetCurrentIndex(registry.DeviceCount() - 1);
  registry.RaiseChangeLevel(kDevicesChanged);
  return {};
}

Result CheckSpoolerFileWritable(const DeviceRegistry& registry, platform::Prompter* prompter) {
  if (!outrig::CheckSpoolerFileWritable(registry.SpoolerFile, prompter)) {
    return Refused(Outcome::NotWritable, registry.SpoolerFile);
  }
  return {};
}

Result CheckDeletable(const DeviceRegistry& registry, const DeviceEntry& device) {
  if (IsGenericDriverEntry(device)) return Refused(Outcome::GenericDriver, device.Queue);
  const bool listed = std::any_of(registry.Entries.begin(), registry.Entries.end(),
                                  [&](const DeviceEntry& e) { return SameListing(e, device); });
  if (!listed) return Refused(Outcome::NoSuchDevice, device.DisplayName());
  return {};
}

namespace {

// The keys of `file` that a delete of `entry` may take, read now.
std::vector<DeletedDevice::Value> ValuesOfDevice(const ProfileFile& file, const DeviceEntry& entry) {
  std::vector<DeletedDevice::Value> values;
  const auto section = [&file, &values](const std::string& name) {
    for (const std::string& key : file.AllKeys(name)) values.push_back({name, key, file.Read(name, key)});
  };
  const auto key = [&file, &values](const std::string& name, const std::string& k) {
    for (const std::string& present : file.AllKeys(name)) {
      if (present == k) values.push_back({name, k, file.Read(name, k)});
    }
  };
  key(zeq::kComputers, entry.Computer);
  key(zeq::ComputerSection(entry.Computer), entry.Queue);
  if (!entry.RipQueue.empty()) key(zeq::ComputerSection(entry.Computer), entry.RipQueue);
  section(zeq::DeviceSection(entry.Computer, entry.Queue));
  if (!entry.RipQueue.empty()) section(zeq::DeviceSection(entry.Computer, entry.RipQueue));
  const std::string defaultSection = zeq::DefaultSectionOf(entry.Type);
  if (!defaultSection.empty() && EqualsNoCase(file.Read(defaultSection, "Computer"), entry.Computer) &&
      EqualsNoCase(file.Read(defaultSection, "Queue"), entry.Queue)) {
    section(defaultSection);
  }
  key(zeq::kGeneral, "LastComputerQueue");
  return values;
}

}  // namespace

Result UndoDelete(DeviceRegistry& registry, const DeletedDevice& taken, platform::Prompter* owner) {
  const DeviceEntry& entry = taken.device;
  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  if (Result started = StartUpdate(registry, file, update, entry, false); !started.Ok()) return started;
  bool sound = true;
  for (const DeletedDevice::Value& v : taken.values) {
    // A last queue named since then stays; only the one the delete emptied comes back.
    if (v.section == zeq::kGeneral && !file.Read(v.section, v.key).empty()) continue;
    sound = sound && file.Write(v.section, v.key, v.value);
  }
  // The listing goes back to its place among the computer's queues: the
  // section is written again in the order it had, later keys after.
  const std::string listing = zeq::ComputerSection(entry.Computer);
  std::vector<std::pair<std::string, std::string>> now;
  for (const std::string& key : file.AllKeys(listing)) now.emplace_back(key, file.Read(listing, key));
  std::vector<std::pair<std::string, std::string>> ordered;
  for (const std::string& key : taken.listingOrder) {
    for (const auto& kv : now) {
      if (kv.first == key) ordered.push_back(kv);
    }
  }
  for (const auto& kv : now) {
    if (std::find(taken.listingOrder.begin(), taken.listingOrder.end(), kv.first) == taken.listingOrder.end())
      ordered.push_back(kv);
  }
  if (sound && ordered != now) {
    sound = file.DeleteSection(listing);
    for (const auto& [key, value] : ordered) sound = sound && file.Write(listing, key, value);
  }
  if (!sound) {
    update.Abandon();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) return NotWritten(registry.SpoolerFile, update);
  if (taken.shared) {
    CAPINetworkInterface shares;
    if (shares.OpenService(owner)) {
      const std::string name = ShareNameOfRemoteFolder(entry.DBFolderRemote);
      std::string path;
      if (shares.GetSharePath(name, path) <= 0) (void)shares.AddShare(name, entry.DBFolder);
      shares.CloseService();
    }
  }
  registry.RaiseChangeLevel(kDevicesChanged);
  return {};
}

Result DeleteDevice(DeviceRegistry& registry, const DeviceEntry& device, platform::Prompter* owner,
                    DeletedDevice* taken) {
  // A copy: `device` may be one of the entries the removal discards.
  const DeviceEntry entry = device;
  if (Result refused = CheckDeletable(registry, entry); !refused.Ok()) return refused;

  ListSnapshot list(registry);
  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  if (Result started = StartUpdate(registry, file, update, entry, true); !started.Ok()) return started;
  // The file's default may name the device though the list read earlier
  // did not mark it (another process made it the default meanwhile).
  DeviceEntry removed = entry;
  const std::string defaultSection = zeq::DefaultSectionOf(entry.Type);
  if (!defaultSection.empty() && EqualsNoCase(file.Read(defaultSection, "Computer"), entry.Computer) &&
      EqualsNoCase(file.Read(defaultSection, "Queue"), entry.Queue)) {
    removed.IsDefault = true;
  }
  if (taken) {
    taken->device = entry;
    taken->values = ValuesOfDevice(file, entry);
    taken->listingOrder = file.AllKeys(zeq::ComputerSection(entry.Computer));
    taken->shared = !entry.IsRemote && !entry.DBFolderRemote.empty();
  }
  // A remote device's definition was copied in by its connect and goes with it.
  bool sound = !entry.IsRemote || file.DeleteSection(zeq::DeviceSection(entry.Computer, entry.Queue));
  // The last used queue would name nothing once the device is gone (the
  // check's repair empties it in the same way).
  if (sound && file.Read(zeq::kGeneral, "LastComputerQueue") == LastQueueValue(entry)) {
    sound = file.Write(zeq::kGeneral, "LastComputerQueue", "");
  }
  if (!sound || RemoveDevice(file, registry, removed) == kRemoveFailed) {
    update.Abandon();
    list.Restore();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) {
    list.Restore();
    return NotWritten(registry.SpoolerFile, update);
  }
  // The share goes once the file no longer names the device: a share left
  // by a failed removal is told by the share service; a device without its
  // share would be worse.
  RemoveDeviceShare(entry, owner);
  registry.RaiseChangeLevel(kDevicesChanged);
  return {};
}

platform::Question DeleteQuestion(const DeviceEntry& device) {
  platform::Question q;
  if (device.IsDefault) {
    q.text = ShownText(kConfirmDefaultDeleteText);
    q.caption = ShownText(text_id::kZeqCaption);
  } else {
    q.text = FormatText(kConfirmDeleteText, device.Queue);
    q.caption = ShownText(kConfirmDeleteCaption);
  }
  q.buttons = platform::Buttons::YesNo;
  q.icon = platform::Icon::Question;
  // Deleting cannot be undone: Enter alone keeps the device.
  q.defaultAnswer = platform::Answer::No;
  return q;
}

Result SetDefaultDevice(DeviceRegistry& registry, const DeviceEntry& device, bool recordLastQueue) {
  const DeviceEntry entry = device;
  if (ListedEntry(registry, entry) == nullptr) return Refused(Outcome::NoSuchDevice, entry.DisplayName());
  ListSnapshot list(registry);
  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  // A default naming a device removed meanwhile would name nothing. The
  // generic driver is no listed device: its own section makes it present.
  if (IsGenericDriverEntry(entry)) {
    if (!update.NothingRefused()) {
      (void)update.Commit();
      return NotWritten(registry.SpoolerFile, update);
    }
    if (file.Keys(zeq::kGenericDriver).empty()) {
      update.Abandon();
      return Refused(Outcome::NoSuchDevice, entry.DisplayName());
    }
  } else if (Result started = StartUpdate(registry, file, update, entry, true); !started.Ok()) {
    return started;
  }
  bool sound = SetDefault(file, registry, entry) != kSetDefaultFailed;
  if (sound && recordLastQueue) {
    sound = file.Write(zeq::kGeneral, "LastComputerQueue", LastQueueValue(entry));
  }
  if (!sound) {
    update.Abandon();
    list.Restore();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) {
    list.Restore();
    return NotWritten(registry.SpoolerFile, update);
  }
  // The suite's sibling products name their spooler file in the first
  // profile; when that is another file, it learns the last queue too.
  const std::string named = recordLastQueue ? ReadSpoolerFileLocation() : std::string();
  if (!named.empty() && named != registry.SpoolerFile && platform::Files().Exists(named)) {
    const ProfileFile suites(named);
    ProfileUpdate other(suites);
    if (!suites.Write(zeq::kGeneral, "LastComputerQueue", LastQueueValue(entry)) || !other.Commit()) {
      return NotWritten(named, other);
    }
  }
  return {};
}

Result ApplyDefaultRule(DeviceRegistry& registry, DefaultOccasion occasion, const DeviceEntry* selected, bool firstRow,
                        bool& changed) {
  changed = false;
  if (selected == nullptr) return {};
  const bool applies = occasion == DefaultOccasion::WizardClosed ? firstRow : registry.GetDefaultEntry() == nullptr;
  if (!applies) return {};
  const DeviceEntry chosen = *selected;
  const bool wasDefault = chosen.IsDefault;
  Result made = SetDefaultDevice(registry, chosen, false);
  changed = made.Ok() && !wasDefault;
  return made;
}

Result CheckSettingsChangeable(const DeviceEntry& device) {
  if (device.IsRemote) return Refused(Outcome::RemoteDevice, device.DisplayName());
  if (IsGenericDriverEntry(device)) return Refused(Outcome::GenericDriver, device.Queue);
  return {};
}

Result SaveDeviceSettings(DeviceRegistry& registry, DeviceEntry& device, CommSettings& current,
                          const CommSettings& edited, const CommChoices& offered) {
  if (Result refused = CheckSettingsChangeable(device); !refused.Ok()) return refused;
  if (edited.SameAs(current)) return {};
  // The rules `outrig settings` checks its values by: the dialog's save and
  // the command line refuse the same values.
  if (std::string refused = RefusedChange(current, edited, offered); !refused.empty()) {
    return {Outcome::SettingRefused, device.DisplayName(), refused};
  }
  DeviceEntry changed = device;
  CopyServerChoice(device, changed);
  const bool driverChanged = edited.CDriver != current.CDriver;

  const ProfileFile file(registry.SpoolerFile);
  ProfileUpdate update(file);
  // Settings of a device removed meanwhile would bring half of it back.
  if (Result started = StartUpdate(registry, file, update, changed, true); !started.Ok()) return started;
  if (driverChanged) {
    // A loaded device carries no server choice: it starts from the server
    // the file names, which a driver that sets none (a printer) keeps.
    const bool chosen = changed.UseGerberServer || changed.UseVantJetServer || changed.UseLectraServer ||
                        changed.UseRawPrintServer || changed.UseCustomServer;
    if (!chosen) TakeStoredServer(changed, file.Read(zeq::DeviceSection(changed.Computer, changed.Queue), "Server"));
    wizard::SetServerFlagsFromDriver(changed, edited.CDriver);
  }
  // Only what changed is written: every other value stays as stored.
  const bool sound =
      (!driverChanged || WriteDevice(file, registry, changed)) &&
      WriteChangedDeviceCommSettings(file, registry, current, edited, changed.Computer, changed.Queue, driverChanged);
  if (!sound) {
    update.Abandon();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) return NotWritten(registry.SpoolerFile, update);
  for (DeviceEntry* target : {&device, ListedEntry(registry, changed)}) {
    if (target == nullptr) continue;
    *target = changed;
    CopyServerChoice(changed, *target);
  }
  current = edited;
  return {};
}

Result OfferUnreachableRemoval(DeviceRegistry& registry, platform::Prompter* prompter,
                               std::vector<std::string>* removed) {
  if (OfferComputerRemoval(registry, prompter, removed) == kRemovalFailed) {
    return {Outcome::WriteFailed, registry.SpoolerFile, {}};
  }
  return {};
}

std::vector<OfflineDevice> OfflineDevices(const DeviceRegistry& registry) {
  std::vector<OfflineDevice> devices;
  std::vector<std::string> seen;
  const ProfileFile file(registry.SpoolerFile);
  for (const std::string& computer : registry.UnreachableComputers) {
    if (std::find(seen.begin(), seen.end(), computer) != seen.end()) continue;
    seen.push_back(computer);
    const std::string section = zeq::ComputerSection(computer);
    for (const std::string& queue : file.AllKeys(section)) {
      const std::string listed = file.Read(section, queue);
      if (listed.empty() || (!registry.Kind.empty() && !EqualsNoCase(listed, registry.Kind))) continue;
      devices.push_back({computer, queue});
    }
  }
  return devices;
}

std::vector<std::string> UnreachableFiles(const DeviceRegistry& registry) {
  std::vector<std::string> files;
  for (const std::string& computer : registry.UnreachableComputers) {
    const std::string file = zeq::RemoteSpoolerFile(computer);
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

void ReloadDevices(DeviceRegistry& registry, const std::vector<std::string>& files,
                   std::vector<platform::FetchedFile>* fetched) {
  registry.Entries.clear();
  registry.UnreachableComputers.clear();
  registry.Withheld.clear();
  registry.ClearDefaultEntry();
  registry.CurrentIndex = -1;
  std::unique_ptr<platform::RemoteFetchScope> scope =
      fetched ? std::make_unique<platform::RemoteFetchScope>(files, std::move(*fetched))
              : std::make_unique<platform::RemoteFetchScope>(platform::RemoteFetchScope::NothingAsked{});
  Load(registry);
}

void CloseManager(const DeviceRegistry& registry) { TellSpoolerChanges(registry); }

Result FinishSession(wizard::WizardSession& session, platform::Prompter* prompter) {
  DeviceRegistry* registry = session.Registry();
  DeviceEntry* entry = session.CurrentEntry();
  if (registry == nullptr || entry == nullptr || !session.DeviceReady()) return Refused(Outcome::NotReady, {});
  if (entry->IsRemote) return ConnectRemoteQueue(*registry, *entry);
  static const CommSettings kNoSettings;
  const CommSettings& settings = session.Settings() ? *session.Settings() : kNoSettings;
  const wizard::QueuePlan* plan = session.Plan();
  if (plan == nullptr) return AddLocalDevice(*registry, *entry, settings, session.Made());
  // A name the list or the file (a device of another kind) already has is
  // refused before the guard, which may make the file writable; nothing is
  // made before the file may be written.
  const auto inFile = [&] {
    return plan->shares != nullptr && FileHasDevice(ProfileFile(registry->SpoolerFile),
                                                    PlainComputerName(plan->shares->MachineName()), plan->name);
  };
  if (registry->HasLocalQueue(plan->name) || inFile()) {
    if (MadeForDevice* made = session.Made()) made->Undo();
    return Refused(Outcome::AlreadyExists, plan->name);
  }
  if (Result guard = manager::CheckSpoolerFileWritable(*registry, prompter); !guard.Ok()) return guard;
  if (Result made = CarryOutQueuePlan(*plan, *entry, *session.Made(), prompter); !made.Ok()) return made;
  return AddLocal(*registry, *entry, settings, session.Made(), nullptr, true);
}

void Tell(const Result& result, platform::Prompter* prompter) {
  if (result.Ok() || prompter == nullptr) return;
  const std::string message = MessageOf(result);
  if (message.empty()) return;
  // The queue folder's refusals keep the caption and the icon of the page
  // whose plan they refuse.
  struct Box {
    Outcome outcome;
    int caption;
    platform::Icon icon;
  };
  static constexpr Box kBoxes[] = {
      {Outcome::QueueFolderRefused, kQueueFolderCaption, platform::Icon::Error},
      {Outcome::QueueFolderIllegal, kQueueFolderCaption, platform::Icon::Error},
      {Outcome::QueueFolderNotMade, kQueueFolderCaption, platform::Icon::None},
      {Outcome::QueueFolderInUse, kQueueFolderCaption, platform::Icon::Error},
      {Outcome::ShareNameTaken, text_id::kShareFolder, platform::Icon::None},
  };
  Box box{result.outcome, text_id::kError, platform::Icon::None};
  for (const Box& b : kBoxes) {
    if (b.outcome == result.outcome) box = b;
  }
  prompter->Ask({message, ShownText(box.caption), platform::Buttons::Ok, box.icon, platform::Answer::Ok});
}

}  // namespace outrig::manager
