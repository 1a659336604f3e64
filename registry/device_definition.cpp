#include "registry/device_definition.h"

#include "config/profile.h"
#include "config/spooler_file.h"
#include "registry/device_registry.h"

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

void WriteDefinition(const DeviceDefinition& definition) {
  SelectSecondProfile(definition.TargetFile);
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    WriteProfileText(definition.Section, kDefinitionKeys[i], definition.Values[i]);
  }
}

void CopyDeviceDefinition(const std::string& queue, const std::string& root) {
  DeviceDefinition definition(queue, root);
  ReadDefinition(definition);
  WriteDefinition(definition);
}

}  // namespace outrig
