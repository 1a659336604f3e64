#include "driver/value_rules.h"

#include "platform/files/file_system.h"

namespace outrig {

bool IsNestingTime(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoi(text) >= 1;
}

bool IsNestingFolder(const std::string& text) {
  // The separator alone is what an empty folder is stored as.
  return text.find_first_not_of(" \t/\\") != std::string::npos;
}

std::string WithClosingSeparator(const std::string& path) {
  const char sep = platform::IsNetworkPath(path) ? '\\' : '/';
  if (!path.empty() && path.back() == sep) return path;
  return path + sep;
}

bool IsComputerNameLine(const std::string& text) {
  if (text.empty() || text.size() > 15 || HasControlCharacter(text)) return false;
  return text.find_first_of(" \\/:*?\"<>|") == std::string::npos;
}

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return true;
  }
  return false;
}

bool IsBuiltInDriver(const std::string& driverName) {
  // The DriverName each protocol of the communication page gives a device.
  for (const char* builtIn : {"Others", "Gerber", "Lectra", "VantJet", "LAN Printer"}) {
    if (driverName == builtIn) return true;
  }
  return false;
}

}  // namespace outrig
