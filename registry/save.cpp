#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/profile.h"
#include "config/spooler_file.h"
#include "platform/files/file_system.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

constexpr char kRemoveComputerText[] = "Failed to connect to %s server.\nDo you want to remove Computer '%s'?";
constexpr char kRemoveComputerCaption[] = "Confirm Computer Remove";

// The queue servers of the server choice's flags, in the order the choice
// is taken.
struct ServerFlag {
  std::int32_t DeviceEntry::*flag;
  const char* server;
};
constexpr ServerFlag kServerFlags[] = {{&DeviceEntry::UseGerberServer, zeq::kGerberServer},
                                       {&DeviceEntry::UseVantJetServer, zeq::kVantJetServer},
                                       {&DeviceEntry::UseLectraServer, zeq::kLectraServer},
                                       {&DeviceEntry::UseRawPrintServer, zeq::kRawPrintServer}};

// The server program of a device of this computer, by its server choice.
std::string ServerOf(const DeviceEntry& entry) {
  for (const ServerFlag& f : kServerFlags) {
    if (entry.*f.flag) return f.server;
  }
  if (entry.UseCustomServer) return entry.CustomServer;
  return zeq::kStandardServer;
}

// "Zeq.ini" -> "Zeq.bak" beside it; "" when the file name has no extension.
std::string BackupPathOf(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  const std::size_t slash = file.find_last_of("/\\");
  if (dot == std::string::npos || dot == 0) return {};
  if (slash != std::string::npos && dot < slash) return {};
  return file.substr(0, dot) + ".bak";
}

}  // namespace

namespace {

// The keys of one device, into `file`.
void WriteDeviceKeys(const ProfileFile& file, const DeviceRegistry& registry, const DeviceEntry& entry) {
  const std::string& name = entry.Computer;
  const std::string computerSection = zeq::ComputerSection(name);
  file.Write(zeq::kComputers, name, entry.IsRemote ? "" : zeq::kLocal);
  file.Write(computerSection, entry.Queue, entry.Type);
  const bool printList = EqualsNoCase(registry.Kind, zeq::kPrint);
  // A key without a name cannot be stored; an entry without a RIP queue has none.
  if (printList && !entry.RipQueue.empty()) file.Write(computerSection, entry.RipQueue, zeq::kRip);
  if (entry.IsRemote) return;

  const std::string section = zeq::DeviceSection(name, entry.Queue);
  file.Write(section, "Type", entry.Type);
  file.Write(section, "DBFolder", entry.DBFolder);
  if (entry.DBFolderRemote.empty()) {
    file.DeleteKey(section, "DBFolderRemote");
  } else {
    file.Write(section, "DBFolderRemote", entry.DBFolderRemote);
  }
  file.Write(section, "DriverName", entry.DriverName);
  file.Write(section, "MachineModel", entry.MachineModel);
  file.Write(section, "Server", ServerOf(entry));
  if (entry.Type != zeq::kPrint) return;

  file.Write(section, "ModelPath", entry.ModelPath);
  file.Write(section, "RipQueue", entry.RipQueue);
  if (registry.RipLayout == 2) {
    file.Write(section, "Server", zeq::kRipServer);
    return;
  }
  file.Write(section, "Server", zeq::kRawPrintServer);
  const std::string ripSection = section + "_Rip";
  file.Write(ripSection, "Type", zeq::kRip);
  file.Write(ripSection, "Server", zeq::kRipServer);
  file.Write(ripSection, "DBFolder", entry.DBFolder);
}

// Every name of `entry` that becomes a key or a section part.
bool NamesStorable(const DeviceEntry& entry) {
  if (!IsStorableDeviceName(entry.Computer) || !IsStorableQueueName(entry.Queue)) return false;
  return entry.RipQueue.empty() || IsStorableQueueName(entry.RipQueue);
}

}  // namespace

void TakeStoredServer(DeviceEntry& entry, const std::string& server) {
  for (const ServerFlag& f : kServerFlags) entry.*f.flag = EqualsNoCase(server, f.server) ? 1 : 0;
  const bool known = EqualsNoCase(server, zeq::kStandardServer) ||
                     std::any_of(std::begin(kServerFlags), std::end(kServerFlags),
                                 [&](const ServerFlag& f) { return EqualsNoCase(server, f.server); });
  // A server of the flags is written in its own spelling; any other name as stored.
  entry.UseCustomServer = (!known && !server.empty()) ? 1 : 0;
  entry.CustomServer = entry.UseCustomServer ? server : std::string();
}

bool WriteDevice(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& entry) {
  if (!NamesStorable(entry)) return false;
  ProfileUpdate update(file);
  WriteDeviceKeys(file, registry, entry);
  return update.Commit();
}

int AddDevice(DeviceRegistry& registry, DeviceEntry& entry) {
  if (registry.Kind.empty()) return -3;
  entry.Type = registry.Kind;
  if (EqualsNoCase(registry.Kind, zeq::kPrint)) {
    entry.RipQueue = registry.RipLayout == 2 ? entry.Queue : entry.Queue + "_Rip";
  }
  // The names are checked before they name a remote path, and again after
  // the remote file filled in the RIP queue.
  if (!NamesStorable(entry)) return kAddNameRefused;
  if (entry.IsRemote && !LoadRemoteDevice(registry, entry)) return -1;
  if (!NamesStorable(entry)) return kAddNameRefused;
  if (registry.Contains(entry)) return -2;
  if (!WriteDevice(ProfileFile(registry.SpoolerFile), registry, entry)) return kAddWriteFailed;
  registry.Entries.push_back(entry);
  return registry.DeviceCount();
}

int RemoveDevice(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& device) {
  // A copy: `device` may be the default entry or one of Entries, both of
  // which this function discards.
  const DeviceEntry entry = device;
  const std::string computerSection = zeq::ComputerSection(entry.Computer);
  const bool isPrint = EqualsNoCase(entry.Type, zeq::kPrint);
  {
    ProfileUpdate update(file);
    file.DeleteKey(computerSection, entry.Queue);
    if (isPrint && !entry.RipQueue.empty()) file.DeleteKey(computerSection, entry.RipQueue);
    // The whole list: a long first queue name must not pass for an empty section.
    if (file.AllKeys(computerSection).empty()) {
      file.DeleteSection(computerSection);
      file.DeleteKey(zeq::kComputers, entry.Computer);
    }
    if (entry.IsDefault) {
      const std::string defaultSection = zeq::DefaultSectionOf(entry.Type);
      if (!defaultSection.empty()) file.DeleteSection(defaultSection);
    }
    if (!entry.IsRemote) {
      file.DeleteSection(zeq::DeviceSection(entry.Computer, entry.Queue));
      if (isPrint && !entry.RipQueue.empty()) file.DeleteSection(zeq::DeviceSection(entry.Computer, entry.RipQueue));
    }
    // The list keeps the device while the file does.
    if (!update.Commit()) return kRemoveFailed;
  }
  if (entry.IsDefault) registry.ClearDefaultEntry();

  for (int i = 0; i < registry.DeviceCount(); ++i) {
    if (!(registry.Entries[static_cast<std::size_t>(i)] == entry)) continue;
    registry.Entries.erase(registry.Entries.begin() + i);
    // Keep the selection on the same device (or on none when it went).
    if (registry.CurrentIndex == i) {
      registry.CurrentIndex = -1;
    } else if (registry.CurrentIndex > i) {
      --registry.CurrentIndex;
    }
    break;
  }
  return registry.DeviceCount();
}

int SetDefault(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& device) {
  const DeviceEntry entry = device;
  // What the list held, to put back when the file refuses the change.
  std::vector<bool> wasDefault;
  for (const auto& e : registry.Entries) wasDefault.push_back(e.IsDefault);
  std::unique_ptr<DeviceEntry> oldDefault =
      registry.DefaultEntry ? std::make_unique<DeviceEntry>(*registry.DefaultEntry) : nullptr;

  ProfileUpdate update(file);
  int previous = -1;
  bool found = false;
  for (int i = 0; i < registry.DeviceCount(); ++i) {
    DeviceEntry& e = registry.Entries[static_cast<std::size_t>(i)];
    if (!(e == entry)) {
      if (!e.IsDefault) continue;
      e.IsDefault = false;
      previous = i;
      if (found) break;
      continue;
    }
    if (e.IsDefault) return i;
    e.IsDefault = true;
    registry.SetDefaultEntry(e);
    const std::string section = zeq::DefaultSectionOf(e.Type);
    if (!section.empty()) {
      file.Write(section, "Computer", e.Computer);
      file.Write(section, "Queue", e.Queue);
    }
    if (previous > -1) break;
    found = true;
  }
  if (update.Commit()) return previous;
  for (std::size_t i = 0; i < wasDefault.size() && i < registry.Entries.size(); ++i) {
    registry.Entries[i].IsDefault = wasDefault[i];
  }
  registry.DefaultEntry = std::move(oldDefault);
  return kSetDefaultFailed;
}

int OfferComputerRemoval(DeviceRegistry& registry, platform::Prompter* owner, std::vector<std::string>* removed) {
  if (registry.UnreachableComputers.empty()) return 0;
  if (owner == nullptr) return 1;

  const std::string backup = BackupPathOf(registry.SpoolerFile);
  if (!backup.empty()) platform::Files().CopyFile(registry.SpoolerFile, backup, true);

  const ProfileFile file(registry.SpoolerFile);
  std::vector<std::string> asked;
  int result = 1;
  for (const auto& name : registry.UnreachableComputers) {
    // A computer is listed once per queue it failed to give; ask about it once.
    bool seen = false;
    for (const auto& a : asked) seen = seen || EqualsNoCase(a, name);
    if (seen) continue;
    asked.push_back(name);

    platform::Question q;
    q.text = FormatPattern(kRemoveComputerText, {name, name});
    q.caption = kRemoveComputerCaption;
    q.buttons = platform::Buttons::YesNo;
    q.icon = platform::Icon::Question;
    q.defaultAnswer = platform::Answer::No;
    if (owner->Ask(q) != platform::Answer::Yes) continue;
    // One computer at a time: its Computers entry and its section go together.
    ProfileUpdate update(file);
    file.DeleteKey(zeq::kComputers, name);
    file.DeleteSection(zeq::ComputerSection(name));
    if (!update.Commit()) {
      result = kRemovalFailed;
    } else if (removed != nullptr) {
      removed->push_back(name);
    }
  }
  return result;
}

bool MarkShared(DeviceRegistry& registry, const std::string& section) {
  const ProfileFile file(registry.SpoolerFile);
  return file.Write(section, "Shared", zeq::kTrue);
}

bool CheckSpoolerFileWritable(const DeviceRegistry& registry, platform::Prompter* owner) {
  return CheckSpoolerFileWritable(registry.SpoolerFile, owner);
}

}  // namespace outrig
