#include "registry/names.h"

#include "config/folders.h"
#include "config/ini/ini_document.h"
#include "registry/spooler_format.h"

namespace outrig {

bool IsStorableDeviceName(const std::string& name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == '/' || c == ']') return false;
  }
  return ini::IsStorableKeyName(name);
}

bool IsStorableQueueName(const std::string& name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == ']') return false;
  }
  return ini::IsStorableKeyName(name);
}

bool IsBareFileName(const std::string& value) {
  if (value.empty() || value == "." || value == ".." || value[0] == '-') return false;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool IsBareProgramName(const std::string& value) {
  if (value.empty()) return true;
  for (char c : value) {
    if (c == ' ' || c == '\t' || c == '"' || c == '\'') return false;
  }
  return IsBareFileName(value);
}

bool IsDeviceSectionName(const std::string& section) {
  if (section.size() < 2 || section[0] != '\\' || section[1] != '\\') return false;
  const std::size_t cut = section.find('\\', 2);
  if (cut == std::string::npos) return false;
  return IsStorableDeviceName(section.substr(2, cut - 2)) && IsStorableQueueName(section.substr(cut + 1));
}

std::string DriverFolderOfKind(const std::string& kind) {
  if (EqualsNoCase(kind, zeq::kPlot) || EqualsNoCase(kind, zeq::kPrint)) return CommDriversFolder();
  if (EqualsNoCase(kind, zeq::kEngrave)) return EngraveDriversFolder();
  return {};
}

}  // namespace outrig
