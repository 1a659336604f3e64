#include "platform/ports/ports.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ports/port_adapters.h"
#include "platform/ports/port_map.h"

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

// What a port is, for people: the kind of port and, for a USB adapter, the
// maker's name and what tells it apart.
text::Phrase Describe(bool serial, bool legacy, const PortAdapter& a) {
  if (legacy) return {serial ? SHOWN_TEXT("Core", "serial port") : SHOWN_TEXT("Core", "parallel port"), {}};
  if (!a.usb) return {serial ? SHOWN_TEXT("Core", "USB serial adapter") : SHOWN_TEXT("Core", "USB printer port"), {}};
  const std::string product = a.product.empty() ? a.vendorId + ":" + a.productId : a.product;
  if (!a.serial.empty()) {
    return {serial ? SHOWN_TEXT("Core", "USB serial adapter %1, serial %2")
                   : SHOWN_TEXT("Core", "USB printer port %1, serial %2"),
            {product, a.serial}};
  }
  return {serial ? SHOWN_TEXT("Core", "USB serial adapter %1 at USB port %2")
                 : SHOWN_TEXT("Core", "USB printer port %1 at USB port %2"),
          {product, a.busPath}};
}

// The number of a name such as "COM3:" with `prefix`, or -1.
int NumberOfName(const std::string& name, const char* prefix) {
  const std::string p(prefix);
  if (name.size() < p.size() + 2 || name.compare(0, p.size(), p) != 0 || name.back() != ':') return -1;
  const std::string digits = name.substr(p.size(), name.size() - p.size() - 1);
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// Legacy slots keep their own number (slot n is port n + 1, whether or not
// the slots before it answer). A USB adapter the map knows keeps its name;
// the others take the first numbers after the last slot that no port has
// now and, for an adapter that can be told apart, that the map does not keep
// for another one; those are added to the map.
void Name(std::vector<Found>& found, int lastSlot, const char* prefix, const std::string& root, PortMap& map,
          bool& mapChanged, std::vector<PortInfo>& out) {
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.family != b.family ? a.family < b.family : a.number < b.number;
  });
  const bool serial = std::string(prefix) == "COM";
  std::vector<int> used;
  std::vector<PortInfo> named(found.size());
  std::vector<PortAdapter> adapters(found.size());
  auto isUsed = [&](int n) { return std::find(used.begin(), used.end(), n) != used.end(); };
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].family != 0) continue;
    used.push_back(found[i].number + 1);
    named[i] = {prefix + std::to_string(found[i].number + 1) + ":", found[i].device, Describe(serial, true, {})};
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].family == 0) continue;
    adapters[i] = AdapterOf(root, found[i].device);
    const MappedPort* kept = map.ByIdentity(adapters[i].Identity());
    const int n = kept != nullptr ? NumberOfName(kept->name, prefix) : -1;
    if (adapters[i].Identity().empty() || n <= lastSlot + 1 || isUsed(n)) continue;
    used.push_back(n);
    named[i] = {kept->name, found[i].device, Describe(serial, false, adapters[i])};
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!named[i].name.empty()) continue;
    const std::string identity = adapters[i].Identity();
    int n = lastSlot + 2;
    auto reserved = [&](int k) { return !identity.empty() && map.ByName(prefix + std::to_string(k) + ":") != nullptr; };
    while (isUsed(n) || reserved(n)) ++n;
    used.push_back(n);
    named[i] = {prefix + std::to_string(n) + ":", found[i].device, Describe(serial, false, adapters[i])};
    if (!identity.empty() && map.ByIdentity(identity) == nullptr) {
      map.Add({named[i].name, identity, adapters[i].product});
      mapChanged = true;
    }
  }
  std::sort(named.begin(), named.end(), [&](const PortInfo& a, const PortInfo& b) {
    return NumberOfName(a.name, prefix) < NumberOfName(b.name, prefix);
  });
  out.insert(out.end(), named.begin(), named.end());
}

// The names in `folder` ("." and ".." left out), read straight from the
// folder: a class folder holds dozens of consoles, and a directory iterator
// builds a path and asks for the type of each. The error of a folder that
// cannot be opened is in `ec`.
std::vector<std::string> NamesIn(const std::string& folder, std::error_code& ec) {
  std::vector<std::string> names;
  ec.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    ec.assign(errno, std::generic_category());
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// False only when the class folder exists but cannot be read.
bool ScanSerial(const std::string& root, std::vector<Found>& out, int& lastSlot, std::string& error) {
  std::error_code ec;
  const fs::path cls = root + "/sys/class/tty";
  const std::vector<std::string> names = NamesIn(cls.string(), ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return true;
    error = cls.string() + ": " + ec.message();
    return false;
  }
  for (const std::string& name : names) {
    const fs::path entry = cls / name;
    for (std::size_t f = 0; f < std::size(kSerialFamilies); ++f) {
      const SerialFamily& family = kSerialFamilies[f];
      const int number = NumberAfter(name, family.prefix);
      if (number < 0) continue;
      // Looked at only for the names of a serial family: a machine has dozens
      // of consoles, and every command that lists the ports pays for them.
      if (!fs::exists(entry / "device", ec)) break;  // consoles and ptys have no device
      if (family.legacy) {
        lastSlot = std::max(lastSlot, number);
        const std::string type = FirstLine(entry / "type");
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
    for (const std::string& name : NamesIn(root + kSources[s].classFolder, ec)) {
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
  const std::string mapFile = PortMapPath();
  PortMap map = mapFile.empty() ? PortMap() : PortMap::Load(mapFile);
  bool mapChanged = false;
  Name(serial, lastSerialSlot, "COM", root, map, mapChanged, list.ports);
  Name(parallel, lastParallelSlot, "LPT", root, map, mapChanged, list.ports);
  list.ports.push_back({"FILE:", "", {SHOWN_TEXT("Core", "a file, named when a job is sent"), {}}});
  if (mapChanged) {
    if (std::string why = map.Save(mapFile); !why.empty()) list.mapProblem = mapFile + ": " + why;
  }
  for (const auto& kept : map.Entries()) {
    const bool present =
        std::any_of(list.ports.begin(), list.ports.end(), [&](const PortInfo& p) { return p.name == kept.name; });
    if (!present) list.unplugged.push_back(kept);
  }
  return list;
}

}  // namespace outrig::platform

namespace outrig::platform {

text::Phrase DescribeUnplugged(const MappedPort& port) {
  const bool serial = port.name.rfind("COM", 0) == 0;
  // usb:VENDOR:PRODUCT:serial:NUMBER or usb:VENDOR:PRODUCT:bus:PLACE
  PortAdapter a;
  a.usb = true;
  a.product = port.product;
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t colon = port.identity.find(':', from);
    if (colon == std::string::npos) break;
    parts.push_back(port.identity.substr(from, colon - from));
    from = colon + 1;
  }
  const std::string rest = port.identity.substr(std::min(from, port.identity.size()));
  if (parts.size() == 4) {
    a.vendorId = parts[1];
    a.productId = parts[2];
    (parts[3] == "serial" ? a.serial : a.busPath) = rest;
  }
  return Describe(serial, false, a);
}

}  // namespace outrig::platform
