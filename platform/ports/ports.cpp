#include "platform/ports/ports.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace outrig::platform {
namespace {

namespace fs = std::filesystem;

struct Found {
  int family;  // order of the names: ttyS, ttyUSB, ttyACM; lp, usb lp
  int number;
  std::string device;
};

int TrailingNumber(const std::string& name) {
  std::size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  if (i == name.size() || name.size() - i > 6) return -1;
  return std::stoi(name.substr(i));
}

std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

bool HasPrefix(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct SerialFamily {
  const char* prefix;
  bool legacy;  // 8250 slots: COMn is ttyS(n-1); the driver registers slots with no UART (type 0)
};
constexpr SerialFamily kSerialFamilies[] = {{"ttyS", true}, {"ttyUSB", false}, {"ttyACM", false}};

// The number after `prefix` in `name`, or -1 when the rest is not a number.
int NumberAfter(const std::string& name, const std::string& prefix) {
  if (!HasPrefix(name, prefix.c_str())) return -1;
  const int n = TrailingNumber(name);
  return n >= 0 && prefix + std::to_string(n) == name ? n : -1;
}

// Legacy slots keep their own number (slot n is port n + 1, whether or not
// the slots before it answer); the others are numbered after the last slot.
void Name(std::vector<Found>& found, int lastSlot, const char* prefix, std::vector<PortInfo>& out) {
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.family != b.family ? a.family < b.family : a.number < b.number;
  });
  int next = lastSlot + 2;
  for (const auto& f : found) {
    const int n = f.family == 0 ? f.number + 1 : next++;
    out.push_back({prefix + std::to_string(n) + ":", f.device});
  }
}

// False only when the class folder exists but cannot be read.
bool ScanSerial(const std::string& root, std::vector<Found>& out, int& lastSlot, std::string& error) {
  std::error_code ec;
  const fs::path cls = root + "/sys/class/tty";
  fs::directory_iterator it(cls, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return true;
    error = cls.string() + ": " + ec.message();
    return false;
  }
  for (const auto& e : it) {
    const std::string name = e.path().filename().string();
    for (std::size_t f = 0; f < std::size(kSerialFamilies); ++f) {
      const SerialFamily& family = kSerialFamilies[f];
      const int number = NumberAfter(name, family.prefix);
      if (number < 0) continue;
      // Looked at only for the names of a serial family: a machine has dozens
      // of consoles, and every command that lists the ports pays for them.
      if (!fs::exists(e.path() / "device", ec)) break;  // consoles and ptys have no device
      if (family.legacy) {
        lastSlot = std::max(lastSlot, number);
        const std::string type = FirstLine(e.path() / "type");
        if (type.empty() || type == "0") break;
      }
      out.push_back({static_cast<int>(f), number, "/dev/" + name});
      break;
    }
  }
  return true;
}

void ScanParallel(const std::string& root, std::vector<Found>& out, int& lastSlot) {
  struct Source {
    const char* classFolder;
    const char* devFolder;
  };
  constexpr Source kSources[] = {{"/sys/class/printer", "/dev/"}, {"/sys/class/usbmisc", "/dev/usb/"}};
  for (std::size_t s = 0; s < std::size(kSources); ++s) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root + kSources[s].classFolder, ec)) {
      const std::string name = e.path().filename().string();
      const int number = NumberAfter(name, "lp");
      if (number < 0) continue;
      if (s == 0) lastSlot = std::max(lastSlot, number);
      out.push_back({static_cast<int>(s), number, kSources[s].devFolder + name});
    }
  }
}

std::string& InstalledRoot() {
  static std::string root;
  return root;
}

}  // namespace

std::string PortsRoot() {
  if (!InstalledRoot().empty()) return InstalledRoot();
  const char* env = std::getenv("OUTRIG_PORTS_ROOT");
  return env != nullptr ? env : "";
}
PortList ListPorts() { return ListPorts(PortsRoot()); }
void SetPortsRoot(const std::string& root) { InstalledRoot() = root; }

PortList ListPorts(const std::string& root) {
  PortList list;
  std::vector<Found> serial, parallel;
  int lastSerialSlot = -1, lastParallelSlot = -1;
  if (!ScanSerial(root, serial, lastSerialSlot, list.error)) {
    list.ok = false;
    return list;
  }
  ScanParallel(root, parallel, lastParallelSlot);
  Name(serial, lastSerialSlot, "COM", list.ports);
  Name(parallel, lastParallelSlot, "LPT", list.ports);
  list.ports.push_back({"FILE:", ""});
  return list;
}

}  // namespace outrig::platform
