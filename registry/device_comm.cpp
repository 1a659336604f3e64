/*
 * Reads and writes the communication settings of devices. Defaults for a model come from its
 * driver file; a device's own settings come from a spooler file, the local one or that of the
 * remote computer. Both write functions raise the registry's change level, check the names, and
 * write the settings and the queue's line under one ProfileUpdate, whose Commit gives the result.
 */
#include "registry/device_comm.h"

#include <memory>

#include "config/profile.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/spooler_format.h"

namespace outrig {

std::string DriverFilePath(const std::string& kind, const std::string& driverName) {
  return DriverFolderOfKind(kind) + "/" + driverName + ".cnf";
}

// The section is the model's name followed by \Comm, so one driver file can hold settings for
// several models.
bool ReadModelCommSettings(CommSettings& record, const std::string& driverName, const std::string& machineModel,
                           const std::string& kind) {
  return ReadCommSettings(record, machineModel + "\\Comm", DriverFilePath(kind, driverName), CommSource::DriverFile);
}

bool ReadDeviceCommSettings(CommSettings& record, const DeviceEntry& device, const std::string& spoolerFile) {
  // Only the generic driver entry itself, spelled exactly, reads the generic
  // section; a device named alike in another case has its own.
  const std::string section = IsGenericDriverEntry(device) ? std::string(zeq::kGenericDriver)
                                                           : zeq::DeviceSection(device.Computer, device.Queue);
  // A local device uses the section chosen above and the given spooler file. A remote one uses
  // neither: both its file and its section are looked up from the computer's name.
  if (!device.IsRemote) return ReadCommSettings(record, section, spoolerFile);
  // A computer reached by its address names the device under its own name.
  const std::string path = zeq::RemoteSpoolerFile(device.Computer);
  return ReadCommSettings(record, PeerDeviceSection(ProfileFile(path), device.Computer, device.Queue), path);
}

// The returned record belongs to the registry and is reused, so the next call overwrites what an
// earlier pointer shows; copy it to keep two devices' settings. Null means no device or a failed
// read.
CommSettings* GetDeviceCommSettings(DeviceRegistry& registry, const DeviceEntry* device) {
  if (device == nullptr) return nullptr;
  if (!registry.Settings) registry.Settings = std::make_unique<CommSettings>();
  if (!ReadDeviceCommSettings(*registry.Settings, *device, registry.SpoolerFile)) return nullptr;
  return registry.Settings.get();
}

bool WriteDeviceCommSettings(const ProfileFile& file, DeviceRegistry& registry, const CommSettings& record,
                             const std::string& computer, const std::string& queue) {
  // Raised before the names are checked, so a call that returns false for a bad name has raised
  // the level too.
  registry.RaiseChangeLevel(kCommSettingsChanged);
  if (!IsStorableDeviceName(computer) || !IsStorableQueueName(queue)) return false;
  // Must exist before the first Write and be committed after the last one, so that the queue's
  // line and its settings belong to the same update.
  ProfileUpdate update(file);
  const std::string computerSection = zeq::ComputerSection(computer);
  file.Write(computerSection, queue, zeq::QueueListing(queue, record.Line));
  // Only plotters and engravers keep the serial line's keys.
  const bool serialKeys = EqualsNoCase(registry.Kind, zeq::kPlot) || EqualsNoCase(registry.Kind, zeq::kEngrave);
  WriteCommSettings(file, record, computerSection + "\\" + queue, serialKeys);
  return update.Commit();
}

// Takes the settings as they were and as they should be, and leaves the queue's line alone unless
// the settings call reports a change that affects it or relabel is set.
bool WriteChangedDeviceCommSettings(const ProfileFile& file, DeviceRegistry& registry, const CommSettings& before,
                                    const CommSettings& after, const std::string& computer, const std::string& queue,
                                    bool relabel) {
  registry.RaiseChangeLevel(kCommSettingsChanged);
  if (!IsStorableDeviceName(computer) || !IsStorableQueueName(queue)) return false;
  ProfileUpdate update(file);
  const std::string computerSection = zeq::ComputerSection(computer);
  const bool serialKeys = EqualsNoCase(registry.Kind, zeq::kPlot) || EqualsNoCase(registry.Kind, zeq::kEngrave);
  // The queue's line in the computer section names its port: it changes
  // with the port, or when the device's definition was written again.
  if (WriteChangedCommSettings(file, before, after, computerSection + "\\" + queue, serialKeys) || relabel) {
    file.Write(computerSection, queue, zeq::QueueListing(queue, after.Line));
  }
  return update.Commit();
}

// Returns the pointer it was given, null included, whether or not anything was read, so the result
// does not tell if the reload worked. Without a current entry, or with its driver or model name
// empty, the record stays as it was. A null registry stands for an empty kind.
CommSettings* ReloadModelCommSettings(CommSettings* record, const DeviceEntry* current,
                                      const DeviceRegistry* registry) {
  if (record != nullptr && current != nullptr && !current->DriverName.empty() && !current->MachineModel.empty()) {
    ReadModelCommSettings(*record, current->DriverName, current->MachineModel,
                          registry != nullptr ? registry->Kind : std::string());
  }
  return record;
}

}  // namespace outrig
