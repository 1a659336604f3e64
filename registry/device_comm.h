#pragma once
// A listed device's communication settings: read from its model's driver
// file or from its device section, written back into the registry's spooler
// configuration file together with the computer's queue line.

#include <string>

#include "driver/comm_settings.h"

namespace outrig {

class DeviceRegistry;
struct DeviceEntry;

// The driver file of `driverName` for devices of `kind`.
std::string DriverFilePath(const std::string& kind, const std::string& driverName);

bool ReadModelCommSettings(CommSettings& record, const std::string& driverName, const std::string& machineModel,
                           const std::string& kind);
bool ReadDeviceCommSettings(CommSettings& record, const DeviceEntry& device, const std::string& spoolerFile);
CommSettings* GetDeviceCommSettings(DeviceRegistry& registry, const DeviceEntry* device);
// All the keys of the device's settings in one replace of `file`, the
// registry's own; false, nothing written, when a name cannot be stored or the
// file cannot be written.
[[nodiscard]] bool WriteDeviceCommSettings(const ProfileFile& file, DeviceRegistry& registry,
                                           const CommSettings& record, const std::string& computer,
                                           const std::string& queue);
// An installed device's settings changed from `before` (what its section
// holds) to `after`: only the changed keys are written, in one replace. The
// queue's line in the computer section is written when the port changed or
// with `relabel` (the device's definition, which writes that line, was
// written again).
[[nodiscard]] bool WriteChangedDeviceCommSettings(const ProfileFile& file, DeviceRegistry& registry,
                                                  const CommSettings& before, const CommSettings& after,
                                                  const std::string& computer, const std::string& queue, bool relabel);
// The wizard's reload step: `record` refreshed from the model of `current`
// (when both exist and it names a driver and a model); returns `record`.
CommSettings* ReloadModelCommSettings(CommSettings* record, const DeviceEntry* current, const DeviceRegistry* registry);

}  // namespace outrig
