/*
 * Finds the USB adapter behind a port by resolving its sysfs class entry to the real device folder
 * and climbing to the USB device above it. AdapterOf() fills a PortAdapter from the files there,
 * and Identity() builds its key from those fields. A port with no USB device above it keeps the
 * defaults, so its identity is empty.
 */
#include "platform/ports/port_adapters.h"

#include <filesystem>
#include <fstream>

namespace outrig::platform {
namespace {

namespace fs = std::filesystem;

// A missing file reads as "", so an adapter without a serial file gets its identity from busPath.
std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The sysfs class folder that lists a device of this name.
fs::path ClassEntry(const std::string& root, const std::string& device) {
  const std::string name = fs::path(device).filename().string();
  if (device.rfind("/dev/usb/", 0) == 0) return fs::path(root + "/sys/class/usbmisc") / name;
  if (name.rfind("lp", 0) == 0) return fs::path(root + "/sys/class/printer") / name;
  return fs::path(root + "/sys/class/tty") / name;
}

}  // namespace

std::string PortAdapter::Identity() const {
  if (!usb) return {};
  if (!serial.empty()) return "usb:" + vendorId + ":" + productId + ":serial:" + serial;
  return "usb:" + vendorId + ":" + productId + ":bus:" + busPath;
}

PortAdapter AdapterOf(const std::string& root, const std::string& device) {
  PortAdapter adapter;
  std::error_code ec;
  const fs::path sys = fs::weakly_canonical(root + "/sys", ec);
  // Resolves the links, so that parent_path() climbs the device tree and not the class folder.
  fs::path at = fs::canonical(ClassEntry(root, device) / "device", ec);
  if (ec) return adapter;
  // Up from the interface to the USB device: the first folder with a vendor number.
  for (int depth = 0; depth < 12 && !at.empty() && at != sys && at != at.root_path(); ++depth, at = at.parent_path()) {
    if (!fs::exists(at / "idVendor", ec)) continue;
    adapter.usb = true;
    adapter.vendorId = FirstLine(at / "idVendor");
    adapter.productId = FirstLine(at / "idProduct");
    adapter.serial = FirstLine(at / "serial");
    adapter.product = FirstLine(at / "product");
    adapter.manufacturer = FirstLine(at / "manufacturer");
    // From .../1-2.3/1-2.3:1.0/ttyUSB0 the climb stops at 1-2.3.
    adapter.busPath = at.filename().string();
    break;
  }
  return adapter;
}

}  // namespace outrig::platform
