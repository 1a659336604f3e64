#include "registry/device_registry.h"

#include "config/folders.h"
#include "config/spooler_file.h"
#include "driver/comm_settings.h"
#include "platform/files/file_system.h"
#include "registry/names.h"

namespace outrig {
namespace {

std::string SpoolerFileIn(const std::string& folder) {
  // A network folder keeps the separator its peers read.
  const char* separator = platform::IsNetworkPath(folder) ? "\\" : "/";
  return folder + separator + kSpoolerFileName;
}

}  // namespace

// The delegated constructor gets an empty folder and so leaves SpoolerFile empty until the body
// here sets it.
DeviceRegistry::DeviceRegistry(const std::string& kind) : DeviceRegistry(std::string(), kind) {
  SpoolerFile = LocalSpoolerFilePath();
}

DeviceRegistry::DeviceRegistry(const std::string& folder, const std::string& kind) : Kind(kind) {
  if (EqualsNoCase(kind, zeq::kPrint)) {
    DriverFolder = zeq::kPrintDriversDir;
    PrintFolder = zeq::kPrintDir;
  } else if (EqualsNoCase(kind, zeq::kPlot)) {
    DriverFolder = CommDriversFolder();
  } else if (EqualsNoCase(kind, zeq::kEngrave)) {
    DriverFolder = EngraveDriversFolder();
  }
  if (!folder.empty()) SpoolerFile = SpoolerFileIn(folder);
  QueueRoot = QueueRootFolder();
  // Nothing on this system tells that the raster printing server serves a
  // single queue, so Print registries keep the separate RIP queue (RipLayout 0);
  // callers that know better set RipLayout themselves.
}

// Defined here, where CommSettings is complete, because the header only declares the type that
// Settings must delete.
DeviceRegistry::~DeviceRegistry() = default;

int DeviceRegistry::DeviceCount() const { return static_cast<int>(Entries.size()); }

int DeviceRegistry::SetCurrentIndex(int index) {
  CurrentIndex = (index >= 0 && index < DeviceCount()) ? index : -1;
  return CurrentIndex;
}

// Names must match exactly, the first match wins, and a miss leaves the earlier selection in
// place.
int DeviceRegistry::FindAndSelect(const std::string& queue, const std::string* computer) {
  for (int i = 0; i < DeviceCount(); ++i) {
    const DeviceEntry& e = Entries[static_cast<std::size_t>(i)];
    if (e.Queue == queue && (computer == nullptr || e.Computer == *computer)) return SetCurrentIndex(i);
  }
  return -1;
}

bool DeviceRegistry::Contains(const DeviceEntry& entry) const {
  for (const auto& e : Entries) {
    if (e == entry) return true;
  }
  return false;
}

// Ignores case, unlike FindAndSelect, so "cutter" finds a local "Cutter".
bool DeviceRegistry::HasLocalQueue(const std::string& name) const {
  for (const auto& e : Entries) {
    if (!e.IsRemote && EqualsNoCase(e.Queue, name)) return true;
  }
  return false;
}

int DeviceRegistry::CopyDevices(std::vector<DeviceEntry>& out) const {
  out.clear();
  out.reserve(Entries.size());
  for (const auto& e : Entries) out.push_back(e);
  return DeviceCount();
}

DeviceEntry* DeviceRegistry::CurrentEntry() {
  // Checked again because Entries is public and may have shrunk since the index was set.
  if (CurrentIndex < 0 || CurrentIndex >= DeviceCount()) return nullptr;
  return &Entries[static_cast<std::size_t>(CurrentIndex)];
}

const DeviceEntry* DeviceRegistry::GetDefaultEntry() const { return DefaultEntry.get(); }

// Keeps its own copy, so later changes to Entries do not reach it.
void DeviceRegistry::SetDefaultEntry(const DeviceEntry& entry) {
  if (!DefaultEntry) {
    DefaultEntry = std::make_unique<DeviceEntry>(entry);
  } else {
    *DefaultEntry = entry;
  }
}

void DeviceRegistry::ClearDefaultEntry() { DefaultEntry.reset(); }

// Within 0 to 4 the level only climbs: after 3, a 1 leaves 3. A value outside that range, such as
// -1, resets it to 0.
void DeviceRegistry::RaiseChangeLevel(int level) {
  if (level >= 0 && level <= 4) {
    if (level > ChangeLevel) ChangeLevel = level;
  } else {
    ChangeLevel = 0;
  }
}

int DeviceRegistry::GetChangeLevel() const { return ChangeLevel; }

}  // namespace outrig
