#include "registry/device_definition.h"

#include "config/profile.h"
#include "config/spooler_file.h"
#include "registry/device_registry.h"
#include "registry/names.h"

namespace outrig {
namespace {

// Definition values are read into buffers of 260 characters.
constexpr int kValueBuffer = 260;

}  // namespace

DeviceDefinition::DeviceDefinition(const std::string& queue, const std::string& root)
    : Section(root + "\\" + queue), SourceFile(root + "\\ZEQ\\Zeq.ini"), TargetFile(LocalSpoolerFilePath()) {}

void ReadDefinition(DeviceDefinition& definition) {
  SelectSecondProfile(definition.SourceFile);
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    definition.Values[i] = ReadProfileText(definition.Section, kDefinitionKeys[i], "", kValueBuffer);
  }
}

bool WriteDefinition(const DeviceDefinition& definition) {
  // The section comes from names another computer gave: only a device
  // section of one computer and one queue is written, never another one.
  if (!IsDeviceSectionName(definition.Section)) return false;
  // Nor does a value that would name a driver or a program here reach the
  // file unless it is a bare file name.
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    const std::string key = kDefinitionKeys[i];
    const std::string& value = definition.Values[i];
    if (key == "Server" && !IsBareProgramName(value)) return false;
    if ((key == "CDriver" || key == "DriverName" || key == "MachineModel") && !value.empty() && !IsBareFileName(value))
      return false;
  }
  SelectSecondProfile(definition.TargetFile);
  ProfileUpdate update;
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    WriteProfileText(definition.Section, kDefinitionKeys[i], definition.Values[i]);
  }
  return update.Commit();
}

bool CopyDeviceDefinition(const std::string& queue, const std::string& root) {
  DeviceDefinition definition(queue, root);
  if (!IsDeviceSectionName(definition.Section)) return false;
  ReadDefinition(definition);
  return WriteDefinition(definition);
}

}  // namespace outrig
