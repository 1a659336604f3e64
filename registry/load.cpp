#include <memory>
#include <string>
#include <vector>

#include "config/folders.h"
#include "config/profile.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

// Kind of the list empty (every kind) or the same word as `type`.
bool KindAccepts(const std::string& kind, const std::string& type) {
  return kind.empty() || EqualsNoCase(kind, type);
}

bool IsThisComputer(const std::string& name, const std::string& computersValue, const std::string& thisName) {
  return computersValue == zeq::kLocal || (!thisName.empty() && EqualsNoCase(thisName, name));
}

// Reads `key` of `section` into `field`; false when the value is empty.
bool ReadRequired(const std::string& section, const char* key, std::string& field) {
  field = ReadProfileText(section, key);
  return !field.empty();
}

// Another computer's file is data: of the values of its device section that
// name a driver, a model or a program here, only bare file names are taken.
bool NamesOnlyFiles(const std::string& section, const DeviceEntry& entry) {
  auto bareOrEmpty = [](const std::string& v) { return v.empty() || IsBareFileName(v); };
  return bareOrEmpty(entry.DriverName) && bareOrEmpty(entry.MachineModel) &&
         bareOrEmpty(ReadProfileText(section, "CDriver")) && IsBareProgramName(ReadProfileText(section, "Server"));
}

// LoadRemoteDevice, telling also whether it left the remote file selected
// and whether the device was refused for what its values name.
bool LoadRemote(const DeviceRegistry& registry, DeviceEntry& entry, bool& remoteSelected, bool& refused) {
  remoteSelected = false;
  refused = false;
  const std::string path = RemoteSpoolerFilePath(entry);
  if (path.empty() || entry.Queue.empty()) return false;
  const std::string section = zeq::DeviceSection(entry.Computer, entry.Queue);
  if (!platform::Files().CanOpenForReading(path)) return false;

  SelectSecondProfile(path);
  remoteSelected = true;
  const std::string type = ReadProfileText(section, "Type");
  if (type.empty() || !KindAccepts(registry.Kind, type)) return false;
  entry.Type = type;
  if (type == zeq::kPrint) {
    if (!ReadRequired(section, "RipQueue", entry.RipQueue)) return false;
    if (!ReadRequired(section, "ModelPath", entry.ModelPath)) return false;
  }
  if (!ReadRequired(section, "DBFolderRemote", entry.DBFolderRemote)) return false;
  if (!ReadRequired(section, "DriverName", entry.DriverName)) return false;
  if (!ReadRequired(section, "MachineModel", entry.MachineModel)) return false;
  if (!NamesOnlyFiles(section, entry)) {
    refused = true;
    return false;
  }
  entry.IsRemote = true;
  return true;
}

struct ComputerListing {
  std::string name;
  std::string value;  // its value in Computers
  std::vector<std::string> queues;
};

// Everything Load needs from the registry's own file about its computers.
std::vector<ComputerListing> ReadComputers(const std::string& spoolerFile) {
  std::vector<ComputerListing> computers;
  SelectSecondProfile(spoolerFile);
  for (const auto& name : ReadAllProfileKeys(zeq::kComputers)) {
    ComputerListing c;
    c.name = name;
    c.value = ReadProfileText(zeq::kComputers, name);
    c.queues = ReadAllProfileKeys(zeq::ComputerSection(name));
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

void LoadLocalQueue(DeviceRegistry& registry, const std::string& name, const std::string& queue, bool isDefault) {
  const std::string section = zeq::DeviceSection(name, queue);
  const std::string type = ReadProfileText(section, "Type");
  if (type.empty() || !KindAccepts(registry.Kind, type)) return;
  DeviceEntry entry(queue, ReadProfileText(section, "DBFolder"), ReadProfileText(section, "DBFolderRemote"),
                    ReadProfileText(section, "DriverName"), ReadProfileText(section, "MachineModel"),
                    ReadProfileText(section, "ModelPath"), isDefault, name, false,
                    ReadProfileText(section, "RipQueue"), type);
  // A registry of another computer's folder holds that computer's data.
  if (platform::IsNetworkPath(registry.SpoolerFile) && !NamesOnlyFiles(section, entry)) return;
  if (isDefault) registry.SetDefaultEntry(entry);
  registry.Entries.push_back(entry);
}

void LoadRemoteQueue(DeviceRegistry& registry, const std::string& name, const std::string& queue, bool isDefault) {
  DeviceEntry entry(name, queue, isDefault, true, std::string());
  bool remoteSelected = false;
  bool refused = false;
  if (LoadRemote(registry, entry, remoteSelected, refused)) {
    if (isDefault) registry.SetDefaultEntry(entry);
    registry.Entries.push_back(entry);
    return;
  }
  // The computer answered; the device is left out for what it names.
  if (refused) return;
  // The queue's line is read from whichever file is selected now: the
  // remote file when it opened, else the registry's own.
  if (!remoteSelected) SelectSecondProfile(registry.SpoolerFile);
  const std::string listed = ReadProfileText(zeq::ComputerSection(name), queue);
  if (!listed.empty() && KindAccepts(registry.Kind, listed)) registry.UnreachableComputers.push_back(name);
}

}  // namespace

std::string RemoteSpoolerFilePath(const DeviceEntry& entry) { return zeq::RemoteSpoolerFile(entry.Computer); }

bool LoadRemoteDevice(DeviceRegistry& registry, DeviceEntry& entry, bool* refusedForNames) {
  bool remoteSelected = false;
  bool refused = false;
  const bool loaded = LoadRemote(registry, entry, remoteSelected, refused);
  if (refusedForNames) *refusedForNames = refused;
  return loaded;
}

bool AddGenericDriverEntry(DeviceRegistry& registry) {
  const std::string folder = DriverFolderOfKind(registry.Kind);
  auto& files = platform::Files();
  if (!files.CanOpenForReading(folder + "/hpgl.cnf") || !files.CanOpenForReading(folder + "/hpgl.pst")) {
    return false;
  }
  SelectSecondProfile(registry.SpoolerFile);
  const std::string type = ReadProfileText(zeq::kGenericDriver, "Type");
  if (type.empty() || !KindAccepts(registry.Kind, type)) return false;
  const std::string driverName = ReadProfileText(zeq::kGenericDriver, "DriverName");
  const std::string machineModel = ReadProfileText(zeq::kGenericDriver, "MachineModel");
  if (driverName.empty() || machineModel.empty()) return false;

  std::string queueFolder = QueueRootFolder();
  if (queueFolder.empty()) queueFolder = files.TemporaryFolder();
  if (queueFolder.empty()) queueFolder.push_back('/');
  registry.Entries.emplace_back(LoadText(text_id::kGenericDriver), queueFolder, std::string(), driverName,
                                machineModel, std::string(), false, zeq::kLocal, false, std::string(), type);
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

  SelectSecondProfile(registry.SpoolerFile);
  const std::string defaultSection = zeq::DefaultSectionOf(registry.Kind);
  std::string defaultComputer;
  std::string defaultQueue;
  if (!defaultSection.empty()) {
    defaultComputer = ReadProfileText(defaultSection, "Computer");
    defaultQueue = ReadProfileText(defaultSection, "Queue");
  }

  const std::vector<ComputerListing> computers = ReadComputers(registry.SpoolerFile);
  if (computers.empty()) return registry.DeviceCount();
  const std::string thisName = platform::ThisMachine().ComputerName();

  // Every remote file is fetched once, side by side, before the walk: dead
  // computers cost one time-out together instead of one each.
  const platform::RemoteFetchScope fetched(RemoteFilesToFetch(computers, thisName));

  for (const auto& c : computers) {
    SelectSecondProfile(registry.SpoolerFile);
    const bool local = IsThisComputer(c.name, c.value, thisName);
    for (const auto& queue : c.queues) {
      const bool isDefault = !defaultQueue.empty() && defaultQueue == queue && defaultComputer == c.name;
      if (local) {
        LoadLocalQueue(registry, c.name, queue, isDefault);
      } else {
        LoadRemoteQueue(registry, c.name, queue, isDefault);
      }
    }
  }
  return registry.DeviceCount();
}

}  // namespace outrig
