#pragma once
// The machine's ports as Windows programs name them: COMn: for the serial
// ports (the 8250 UARTs that answer, then USB serial adapters), LPTn: for
// the parallel and USB printer ports, and FILE:.

#include <string>
#include <vector>

namespace outrig::platform {

struct PortInfo {
  std::string name;    // "COM1:", "LPT1:", "FILE:"
  std::string device;  // "/dev/ttyS0", "/dev/lp0"; "" for FILE:
};

struct PortList {
  bool ok = true;
  std::string error;  // the system's text when the port folders cannot be read
  std::vector<PortInfo> ports;
};

// `root` replaces "/" for the sysfs and device trees (tests give a fake one).
PortList ListPorts(const std::string& root = "");

}  // namespace outrig::platform
