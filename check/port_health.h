#pragma once
// What stands between this user and a serial or parallel port, seen from
// outside without opening it: the port gone (its adapter unplugged, named
// when the port map knows it), its device node missing, its group's
// permission, other programs that have it open, a service that grabs USB
// serial adapters running. Each trouble is worded once here, with what to do
// about it; the troubleshooter lists them as findings and the device test
// tells them as its outcome.

#include <string>
#include <vector>

#include "check/check.h"
#include "platform/ports/port_adapters.h"
#include "platform/ports/port_health.h"
#include "platform/ports/ports.h"
#include "text/shown_text.h"

namespace outrig::check {

enum class PortTrouble {
  NotListed,         // no device answers to the name now, and the map knows no adapter for it
  AdapterUnplugged,  // the map's adapter of that name is not plugged in
  NodeMissing,       // listed, but its device node is not there
  PermissionDenied,  // the node's group may open it, this user may not
  Held,              // another program has it open
  ServiceRunning,    // a service that grabs USB serial adapters runs (USB ports only)
};

struct PortNote {
  PortTrouble trouble;
  const char* id;  // the finding's stable id: "port-missing", "port-permission", "port-held", "port-service"
  Severity severity;
  text::Phrase message;  // %1 is the port
  text::Phrase advice;   // what to do
};

// The words of `trouble` with its values (%1 the port, then as each trouble
// takes them: the device, the group and the user, the program and its
// process, the service with the adapter's vendor and product numbers).
PortNote DescribePortTrouble(PortTrouble trouble, std::vector<std::string> values);

struct PortState {
  bool listed = false;
  platform::PortInfo port;  // when listed
  std::string node;         // the path opened: the ports root + the device
  platform::PortAdapter adapter;
  platform::PortHealth health;
  std::vector<PortNote> notes;  // every trouble seen, the one that stops the port first
  // Whether a note stops the port before anything is opened.
  bool Blocked() const;
};

// Looks at the port named `line` ("COM3:", "LPT1:") of `ports` under `root`
// (platform::PortsRoot()).
PortState InspectPort(const std::string& line, const platform::PortList& ports, const std::string& root);

}  // namespace outrig::check
