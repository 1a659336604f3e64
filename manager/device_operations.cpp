#include "manager/device_operations.h"

#include "config/profile.h"
#include "driver/comm_settings.h"
#include "platform/file_system.h"
#include "platform/prompter.h"
#include "registry/device_definition.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"
#include "wizard/made_for_device.h"
#include "wizard/wizard_session.h"

namespace outrig::manager {
namespace {

constexpr int kAlreadyExistsText = 126;
constexpr int kRemoteFailedText = 127;
constexpr int kNameRefusedText = 2001;
constexpr int kNotWrittenText = 2002;
constexpr char kNoLongerThereText[] =
    "The device %s is no longer in the spooler configuration file; nothing was changed.";
constexpr char kNotWritableText[] = "The spooler configuration file %s cannot be changed.";

Result Refused(Outcome outcome, const std::string& subject) { return {outcome, subject, {}}; }

// A failed commit of `update` of `file`, with the file layer's reason.
Result NotWritten(const std::string& file, const ProfileUpdate& update) {
  const platform::FileError error = update.Error();
  return {Outcome::WriteFailed, file, error == platform::FileError::None ? "" : platform::FileErrorText(error)};
}

bool NamesStorable(const DeviceEntry& entry) {
  if (!IsStorableDeviceName(entry.Computer) || !IsStorableDeviceName(entry.Queue)) return false;
  return entry.RipQueue.empty() || IsStorableDeviceName(entry.RipQueue);
}

// Whether the file selected now, read under the lock, holds a device
// `queue` of `computer`: listed in the computer's section or with a device
// section of its own. Names match as the file matches them, case ignored.
bool FileHasDevice(const std::string& computer, const std::string& queue) {
  for (const auto& key : ReadAllProfileKeys(zeq::ComputerSection(computer))) {
    if (EqualsNoCase(key, queue)) return true;
  }
  return !ReadProfileKeys(zeq::DeviceSection(computer, queue)).empty();
}

bool IsUnder(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// What an add made, less what a device found in the file under the lock
// uses (the same queue folder or share, made by this process a moment after
// the other process had found them missing): that device keeps them.
void KeepWhatTheFileUses(wizard::MadeForDevice& made, const std::string& computer, const std::string& queue) {
  const std::string section = zeq::DeviceSection(computer, queue);
  const std::string folder = ReadProfileText(section, "DBFolder");
  const std::string remote = ReadProfileText(section, "DBFolderRemote");
  std::erase_if(made.folders, [&](const std::string& f) { return !folder.empty() && IsUnder(folder, f); });
  std::erase_if(made.shares, [&](const std::string& s) {
    return !remote.empty() && EqualsNoCase(remote.substr(remote.find_last_of('\\') + 1), s);
  });
}

}  // namespace

std::string MessageOf(const Result& result) {
  switch (result.outcome) {
    case Outcome::Done: return {};
    case Outcome::AlreadyExists: return FormatText(kAlreadyExistsText, result.subject);
    case Outcome::NameRefused: return FormatText(kNameRefusedText, result.subject);
    case Outcome::RemoteUnreadable:
    case Outcome::NoKind: return LoadText(kRemoteFailedText);
    case Outcome::NoSuchDevice: return FormatPattern(kNoLongerThereText, {result.subject});
    case Outcome::NotWritable: return FormatPattern(kNotWritableText, {result.subject});
    case Outcome::WriteFailed: {
      std::string text = FormatText(kNotWrittenText, result.subject);
      if (result.reason.empty()) return text;
      if (!text.empty() && text.back() == '.') text.pop_back();
      return text + ": " + result.reason + ".";
    }
  }
  return {};
}

Result AddLocalDevice(DeviceRegistry& registry, DeviceEntry& entry, const CommSettings& settings,
                      wizard::MadeForDevice* made) {
  wizard::MadeForDevice none;
  wizard::MadeForDevice& undo = made != nullptr ? *made : none;
  auto fail = [&](Result result) {
    undo.Undo();
    return result;
  };
  if (registry.Kind.empty()) return fail(Refused(Outcome::NoKind, entry.Queue));
  entry.Type = registry.Kind;
  entry.IsRemote = false;
  if (EqualsNoCase(registry.Kind, zeq::kPrint)) {
    entry.RipQueue = registry.RipLayout == 2 ? entry.Queue : entry.Queue + "_Rip";
  }
  if (!NamesStorable(entry)) return fail(Refused(Outcome::NameRefused, entry.Queue));
  if (registry.HasLocalQueue(entry.Queue)) return fail(Refused(Outcome::AlreadyExists, entry.Queue));

  SelectSecondProfile(registry.SpoolerFile);
  ProfileUpdate update;
  if (!update.Sound()) {
    (void)update.Commit();
    return fail(NotWritten(registry.SpoolerFile, update));
  }
  // Another process may have added the device since the list was read.
  if (FileHasDevice(entry.Computer, entry.Queue)) {
    KeepWhatTheFileUses(undo, entry.Computer, entry.Queue);
    update.Abandon();
    return fail(Refused(Outcome::AlreadyExists, entry.Queue));
  }
  if (!WriteDevice(registry, entry) ||
      !WriteDeviceCommSettings(registry, settings, entry.Computer, entry.Queue)) {
    update.Abandon();
    return fail(Refused(Outcome::WriteFailed, registry.SpoolerFile));
  }
  if (!undo.sharedSection.empty()) {
    SelectSecondProfile(registry.SpoolerFile);
    WriteProfileText(undo.sharedSection, "Shared", zeq::kTrue);
  }
  if (!update.Commit()) return fail(NotWritten(registry.SpoolerFile, update));

  undo.Keep();
  registry.Entries.push_back(entry);
  registry.SetCurrentIndex(registry.DeviceCount() - 1);
  registry.RaiseChangeLevel(4);
  return {};
}

Result ConnectRemoteQueue(DeviceRegistry& registry, DeviceEntry& entry) {
  if (registry.Kind.empty()) return Refused(Outcome::NoKind, entry.Queue);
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

  SelectSecondProfile(registry.SpoolerFile);
  ProfileUpdate update;
  if (!update.Sound()) {
    (void)update.Commit();
    return NotWritten(registry.SpoolerFile, update);
  }
  if (FileHasDevice(entry.Computer, entry.Queue)) {
    update.Abandon();
    return Refused(Outcome::AlreadyExists, entry.Queue);
  }
  if (!WriteDefinition(definition) || !WriteDevice(registry, entry)) {
    update.Abandon();
    return Refused(Outcome::WriteFailed, registry.SpoolerFile);
  }
  if (!update.Commit()) return NotWritten(registry.SpoolerFile, update);

  registry.Entries.push_back(entry);
  registry.SetCurrentIndex(registry.DeviceCount() - 1);
  registry.RaiseChangeLevel(4);
  return {};
}

Result FinishSession(wizard::WizardSession& session) {
  DeviceRegistry* registry = session.Registry();
  DeviceEntry* entry = session.CurrentEntry();
  if (registry == nullptr || entry == nullptr || !session.DeviceReady()) return Refused(Outcome::NoKind, {});
  if (entry->IsRemote) return ConnectRemoteQueue(*registry, *entry);
  return AddLocalDevice(*registry, *entry, *session.Settings(), session.Made());
}

void Tell(const Result& result, platform::Prompter* prompter) {
  if (result.Ok() || prompter == nullptr) return;
  prompter->Ask({MessageOf(result), LoadText(text_id::kError), platform::Buttons::Ok, platform::Icon::None,
                 platform::Answer::Ok});
}

}  // namespace outrig::manager
