#pragma once
// What a port is: the USB adapter behind a serial or printer port, read from
// sysfs (its vendor and product numbers, its serial number where the maker
// gave one, its place on the bus), so that a port can be told apart from
// another and found again after a replug.

#include <string>

namespace outrig::platform {

struct PortAdapter {
  bool usb = false;
  std::string vendorId, productId;  // "0403", "6001"
  std::string serial;               // "" when the adapter has none
  std::string busPath;              // the place on the bus, "1-2.3"
  std::string product;              // the maker's name of it, "FT232R USB UART"
  std::string manufacturer;

  // What identifies this adapter across replugs and reboots: its serial
  // number, else its place on the bus; "" for a port without an adapter.
  std::string Identity() const;
};

// The adapter of the port whose device is `device` ("/dev/ttyUSB0",
// "/dev/usb/lp0") under the sysfs tree of `root` ("" for the machine's).
PortAdapter AdapterOf(const std::string& root, const std::string& device);

}  // namespace outrig::platform
