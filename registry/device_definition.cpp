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
    : Section(root + "\\" + queue),
      SourceSection(Section),
      SourceFile(root + "\\ZEQ\\Zeq.ini"),
      TargetFile(LocalSpoolerFilePath()),
      computer_(root.size() > 2 ? root.substr(2) : std::string()),
      queue_(queue) {}

void ReadDefinition(DeviceDefinition& definition) {
  const ProfileFile file(definition.SourceFile);
  definition.SourceSection = PeerDeviceSection(file, definition.computer_, definition.queue_);
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    definition.Values[i] = file.Read(definition.SourceSection, kDefinitionKeys[i], "", kValueBuffer);
  }
}

bool WriteDefinition(const DeviceDefinition& definition) {
  // The section comes from names another computer gave: only a device
  // section of one computer and one queue is written, never another one.
  if (!IsDeviceSectionName(definition.Section)) return false;
  // Nor does a value that would name a file or a program here reach the
  // file unless it has the form IsSafeValue allows.
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    if (!IsSafeValue(kDefinitionKeys[i], definition.Values[i])) return false;
  }
  const ProfileFile file(definition.TargetFile);
  ProfileUpdate update(file);
  for (std::size_t i = 0; i < kDefinitionKeys.size(); ++i) {
    file.Write(definition.Section, kDefinitionKeys[i], definition.Values[i]);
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
