#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/folders.h"
#include "config/profile.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "registry/device_registry.h"
#include "registry/names.h"

namespace outrig {
namespace {

// Kind of the list empty (every kind) or the same word as `type`.
bool KindAccepts(const std::string& kind, const std::string& type) { return kind.empty() || EqualsNoCase(kind, type); }

bool IsThisComputer(const std::string& name, const std::string& computersValue, const std::string& thisName) {
  return computersValue == zeq::kLocal || (!thisName.empty() && EqualsNoCase(thisName, name));
}

// Reads `key` of `section` into `field`; false when the value is empty.
bool ReadRequired(const ProfileFile& file, const std::string& section, const char* key, std::string& field) {
  field = file.Read(section, key);
  return !field.empty();
}

// Another computer's file is data: a value of its device section that would
// name a file or a program here is taken only in the form IsSafeValue allows;
// any other value is carried as it is. The reason of the first that is not.
std::optional<text::Phrase> UnsafeValueOf(const ProfileFile& file, const std::string& section) {
  for (const std::string& key : KeysNamingFiles()) {
    const std::string value = file.Read(section, key);
    if (IsSafeValue(key, value)) continue;
    return UseOfValue(key) == ValueUse::Program
               ? text::Phrase{SHOWN_TEXT("Core", "its %1 '%2' is not a bare program name, and a program is run by it"),
                              {key, value}}
               : text::Phrase{SHOWN_TEXT("Core", "its %1 '%2' is not a bare file name, and a file here is named by it"),
                              {key, value}};
  }
  return std::nullopt;
}

// What reading a device from its own computer's file came to.
struct RemoteRead {
  bool loaded = false;
  std::optional<ProfileFile> remote;  // the remote file, when it could be opened
  bool refused = false;               // a value would be used unsafely
  bool otherKind = false;             // the device is of another kind than the list
  std::optional<text::Phrase> why;    // set when the computer answered and the device did not load
};

RemoteRead ReadRemote(const DeviceRegistry& registry, DeviceEntry& entry) {
  RemoteRead r;
  const std::string path = RemoteSpoolerFilePath(entry);
  if (path.empty() || entry.Queue.empty()) return r;
  if (!platform::Files().CanOpenForReading(path)) return r;

  const ProfileFile& file = r.remote.emplace(path);
  const std::string section = PeerDeviceSection(file, entry.Computer, entry.Queue);
  const std::string type = file.Read(section, "Type");
  if (type.empty()) {
    r.why = text::Phrase{SHOWN_TEXT("Core", "the file of computer %1 no longer holds the device section %2"),
                         {entry.Computer, section}};
    return r;
  }
  if (!KindAccepts(registry.Kind, type)) {
    r.otherKind = true;
    return r;
  }
  entry.Type = type;
  std::vector<std::pair<const char*, std::string*>> required;
  if (type == zeq::kPrint) required = {{"RipQueue", &entry.RipQueue}, {"ModelPath", &entry.ModelPath}};
  required.insert(required.end(), {{"DBFolderRemote", &entry.DBFolderRemote},
                                   {"DriverName", &entry.DriverName},
                                   {"MachineModel", &entry.MachineModel}});
  for (const auto& [key, field] : required) {
    if (ReadRequired(file, section, key, *field)) continue;
    r.why = text::Phrase{SHOWN_TEXT("Core", "the file of computer %1 gives it no %2"), {entry.Computer, key}};
    return r;
  }
  if ((r.why = UnsafeValueOf(file, section))) {
    r.refused = true;
    return r;
  }
  entry.IsRemote = true;
  r.loaded = true;
  return r;
}

struct ComputerListing {
  std::string name;
  std::string value;  // its value in Computers
  std::vector<std::string> queues;
};

// Everything Load needs from the registry's own file about its computers.
std::vector<ComputerListing> ReadComputers(const ProfileFile& file) {
  std::vector<ComputerListing> computers;
  for (const auto& name : file.AllKeys(zeq::kComputers)) {
    ComputerListing c;
    c.name = name;
    c.value = file.Read(zeq::kComputers, name);
    c.queues = file.AllKeys(zeq::ComputerSection(name));
    computers.push_back(std::move(c));
  }
  return computers;
}

// The files of the remote computers that list queues, each once.
std::vector<std::string> RemoteFilesToFetch(const std::vector<ComputerListing>& computers,
                                            const std::string& thisName) {
  std::vector<std::string> paths;
  for (const auto& c : computers) {
    if (c.queues.empty() || IsThisComputer(c.name, c.value, thisName)) continue;
    const std::string path = zeq::RemoteSpoolerFile(c.name);
    bool seen = false;
    for (const auto& p : paths) seen = seen || EqualsNoCase(p, path);
    if (!seen) paths.push_back(path);
  }
  return paths;
}

// The keys of a device section that a loaded entry takes, each into its field.
struct KeyField {
  std::string_view key;
  std::string DeviceEntry::*field;
};
constexpr KeyField kLocalDeviceKeys[] = {{"Type", &DeviceEntry::Type},
                                         {"DBFolder", &DeviceEntry::DBFolder},
                                         {"DBFolderRemote", &DeviceEntry::DBFolderRemote},
                                         {"DriverName", &DeviceEntry::DriverName},
                                         {"MachineModel", &DeviceEntry::MachineModel},
                                         {"ModelPath", &DeviceEntry::ModelPath},
                                         {"RipQueue", &DeviceEntry::RipQueue}};

// `section`: room for the device section's name, reused from one device to
// the next.
void LoadLocalQueue(const ProfileFile& file, DeviceRegistry& registry, const std::string& name,
                    const std::string& queue, bool isDefault, std::string& section) {
  zeq::DeviceSectionInto(section, name, queue);
  // Made in its place in the list and filled in one pass over the section's
  // keys: each value is copied once, straight from the file's copy, and a
  // key a load does not keep costs no string. Names match as reads match
  // them, the first of duplicates winning.
  DeviceEntry& entry = registry.Entries.emplace_back();
  unsigned taken = 0;
  file.VisitSection(section, [&](std::string_view key, std::string_view value) {
    for (unsigned i = 0; i < std::size(kLocalDeviceKeys); ++i) {
      if (!EqualsNoCase(key, kLocalDeviceKeys[i].key)) continue;
      if (!(taken & (1U << i))) (entry.*kLocalDeviceKeys[i].field).assign(value);
      taken |= 1U << i;
      return;
    }
  });
  if (entry.Type.empty() || !KindAccepts(registry.Kind, entry.Type)) {
    registry.Entries.pop_back();
    return;
  }
  // A registry of another computer's folder holds that computer's data.
  if (platform::IsNetworkPath(registry.SpoolerFile)) {
    if (std::optional<text::Phrase> why = UnsafeValueOf(file, section)) {
      registry.Entries.pop_back();
      registry.Withheld.push_back({name, queue, std::move(*why)});
      return;
    }
  }
  entry.Queue = queue;
  entry.Computer = name;
  entry.IsDefault = isDefault;
  if (isDefault) registry.SetDefaultEntry(entry);
}

// `own`: the registry's own file.
void LoadRemoteQueue(const ProfileFile& own, DeviceRegistry& registry, const std::string& name,
                     const std::string& queue, bool isDefault) {
  DeviceEntry entry(name, queue, isDefault, true, std::string());
  RemoteRead r = ReadRemote(registry, entry);
  if (r.loaded) {
    if (isDefault) registry.SetDefaultEntry(entry);
    registry.Entries.push_back(entry);
    return;
  }
  if (r.otherKind) return;
  if (r.why) {
    // The computer answered and the device is not offered: it is listed with
    // what keeps it out, unless this list's own file names it as a queue of
    // another kind (the line is a kind word, or "QUEUE on PORT").
    own.Recheck();
    const std::string ownLine = own.Read(zeq::ComputerSection(name), queue);
    const bool kindWord = EqualsNoCase(ownLine, zeq::kPlot) || EqualsNoCase(ownLine, zeq::kPrint) ||
                          EqualsNoCase(ownLine, zeq::kEngrave) || EqualsNoCase(ownLine, zeq::kRip);
    if (r.refused || !kindWord || KindAccepts(registry.Kind, ownLine)) {
      registry.Withheld.push_back({name, queue, std::move(*r.why)});
    }
    if (r.refused) return;
  }
  // The queue's line is read from the remote file when it opened, else from
  // the registry's own.
  if (!r.remote) own.Recheck();
  const std::string listed = (r.remote ? *r.remote : own).Read(zeq::ComputerSection(name), queue);
  if (!listed.empty() && KindAccepts(registry.Kind, listed)) registry.UnreachableComputers.push_back(name);
}

}  // namespace

std::string RemoteSpoolerFilePath(const DeviceEntry& entry) { return zeq::RemoteSpoolerFile(entry.Computer); }

std::string OwnComputerOf(const ProfileFile& file) {
  for (const auto& name : file.AllKeys(zeq::kComputers)) {
    if (file.Read(zeq::kComputers, name) == zeq::kLocal) return name;
  }
  return {};
}

std::string PeerDeviceSection(const ProfileFile& file, const std::string& computer, const std::string& queue) {
  const std::string asReached = zeq::DeviceSection(computer, queue);
  if (!file.Read(asReached, "Type").empty()) return asReached;
  const std::string own = OwnComputerOf(file);
  if (own.empty() || !IsStorableDeviceName(own) || file.Read(zeq::ComputerSection(own), queue).empty()) {
    return asReached;
  }
  return zeq::DeviceSection(own, queue);
}

bool LoadRemoteDevice(DeviceRegistry& registry, DeviceEntry& entry, bool* refusedForNames, text::Phrase* why) {
  RemoteRead r = ReadRemote(registry, entry);
  if (refusedForNames) *refusedForNames = r.refused;
  if (why && r.why) *why = std::move(*r.why);
  return r.loaded;
}

bool AddGenericDriverEntry(DeviceRegistry& registry) {
  const std::string folder = DriverFolderOfKind(registry.Kind);
  auto& files = platform::Files();
  if (!files.CanOpenForReading(folder + "/hpgl.cnf") || !files.CanOpenForReading(folder + "/hpgl.pst")) {
    return false;
  }
  const ProfileFile file(registry.SpoolerFile);
  const std::string type = file.Read(zeq::kGenericDriver, "Type");
  if (type.empty() || !KindAccepts(registry.Kind, type)) return false;
  const std::string driverName = file.Read(zeq::kGenericDriver, "DriverName");
  const std::string machineModel = file.Read(zeq::kGenericDriver, "MachineModel");
  if (driverName.empty() || machineModel.empty()) return false;

  std::string queueFolder = QueueRootFolder();
  if (queueFolder.empty()) queueFolder = files.TemporaryFolder();
  if (queueFolder.empty()) queueFolder.push_back('/');
  registry.Entries.emplace_back(zeq::kGenericDriver, queueFolder, std::string(), driverName, machineModel,
                                std::string(), false, zeq::kLocal, false, std::string(), type);
  return true;
}

int Load(DeviceRegistry& registry) {
  // A file that is there but cannot be read would read as empty; it is a
  // fault of its own instead. (Another computer's file that cannot be read
  // makes that computer unreachable, below.)
  // Only a file that is not there reads as no devices: a link loop or a link
  // refused on the way is not a missing file.
  registry.FileProblem = platform::FileError::None;
  if (!platform::IsNetworkPath(registry.SpoolerFile)) {
    registry.FileProblem = platform::Files().CheckReadable(registry.SpoolerFile);
    if (registry.FileProblem == platform::FileError::NotFound) registry.FileProblem = platform::FileError::None;
    if (registry.FileProblem != platform::FileError::None) return registry.DeviceCount();
  }
  // A registry of another computer's shared folder reads its own file over
  // the network too: fetched once, every read after that is served from memory.
  std::unique_ptr<platform::RemoteFetchScope> ownFile;
  if (platform::IsNetworkPath(registry.SpoolerFile)) {
    ownFile = std::make_unique<platform::RemoteFetchScope>(std::vector<std::string>{registry.SpoolerFile});
  }
  AddGenericDriverEntry(registry);

  const ProfileFile file(registry.SpoolerFile);
  const std::string defaultSection = zeq::DefaultSectionOf(registry.Kind);
  std::string defaultComputer;
  std::string defaultQueue;
  if (!defaultSection.empty()) {
    defaultComputer = file.Read(defaultSection, "Computer");
    defaultQueue = file.Read(defaultSection, "Queue");
  }
  // The generic driver entry can be the default too (it is written as
  // computer Local): the file that names it reads back with it marked.
  if (!registry.Entries.empty() && IsGenericDriverEntry(registry.Entries.front()) &&
      registry.Entries.front().Computer == defaultComputer && registry.Entries.front().Queue == defaultQueue) {
    registry.Entries.front().IsDefault = true;
    registry.SetDefaultEntry(registry.Entries.front());
  }

  const std::vector<ComputerListing> computers = ReadComputers(file);
  if (platform::IsNetworkPath(registry.SpoolerFile)) {
    for (const auto& c : computers) {
      if (c.value == zeq::kLocal && registry.OwnComputer.empty()) registry.OwnComputer = c.name;
    }
  }
  if (computers.empty()) return registry.DeviceCount();
  const std::string thisName = platform::ThisMachine().ComputerName();

  // Every remote file is fetched once, side by side, before the walk: dead
  // computers cost one time-out together instead of one each.
  const platform::RemoteFetchScope fetched(RemoteFilesToFetch(computers, thisName));

  // Room for every listed queue at once: growing the list copies its entries.
  std::size_t listed = registry.Entries.size();
  for (const auto& c : computers) listed += c.queues.size();
  registry.Entries.reserve(listed);
  // The own file is checked again only after another computer's file was:
  // each check of a file written a moment ago reads it again to compare.
  bool ownFileChecked = true;
  std::string section;
  for (const auto& c : computers) {
    if (!ownFileChecked) file.Recheck();
    ownFileChecked = true;
    const bool local = IsThisComputer(c.name, c.value, thisName);
    for (const auto& queue : c.queues) {
      const bool isDefault = !defaultQueue.empty() && defaultQueue == queue && defaultComputer == c.name;
      if (local) {
        LoadLocalQueue(file, registry, c.name, queue, isDefault, section);
      } else {
        LoadRemoteQueue(file, registry, c.name, queue, isDefault);
        ownFileChecked = false;
      }
    }
  }
  return registry.DeviceCount();
}

}  // namespace outrig
