#pragma once
// The machine's ports as Windows programs name them, plus FILE:. COMn: is
// /dev/ttyS(n-1) for each UART that answers, LPTn: is /dev/lp(n-1); USB
// serial adapters and USB printer ports take the numbers after the last
// slot of their kind, so the legacy names mean the same device everywhere.
// A USB adapter keeps the name it was first given for as long as the user's
// port map (port_map.h) keeps it.

#include <string>
#include <vector>

#include "platform/ports/port_map.h"
#include "text/shown_text.h"

namespace outrig::platform {

struct PortInfo {
  std::string name;     // "COM1:", "LPT1:", "FILE:"
  std::string device;   // "/dev/ttyS0", "/dev/lp0"; "" for FILE:
  text::Phrase what{};  // what the port is: "USB serial adapter %1, serial %2"
};

struct PortList {
  bool ok = true;
  std::string error;  // the system's text when the port folders cannot be read
  std::vector<PortInfo> ports;
  std::vector<MappedPort> unplugged;  // the map's adapters that are not plugged in now
  std::string mapProblem;             // why a new name could not be kept in the map; "" when none
};

// What a mapped adapter is, for people, when it is not plugged in.
text::Phrase DescribeUnplugged(const MappedPort& port);

// `root` replaces "/" for the sysfs and device trees (tests give a fake one).
PortList ListPorts(const std::string& root);
// The machine's ports under the installed root, else under
// $OUTRIG_PORTS_ROOT (a test's fake tree, inherited by the program it runs).
PortList ListPorts();
// Tests install a fake tree for every caller; "" restores the real one.
void SetPortsRoot(const std::string& root);
// The root ListPorts() reads: "" for the machine's own, else the fake tree.
// A port's node is opened as PortsRoot() + its device.
std::string PortsRoot();

}  // namespace outrig::platform
