/*
 * Turns what the platform layer reports about one port into worded notes. InspectPort matches the
 * port name, looks at its device node and hands each trouble with its values to
 * DescribePortTrouble, which takes the id, severity and texts from the constant tables. A port
 * that is not listed or has no node ends the look early, with a single note. Otherwise permission,
 * holders and services are noted in that order, which keeps a note that stops the port ahead of
 * those that do not.
 */
#include "check/port_health.h"

#include "text/cp1252.h"

namespace outrig::check {
namespace {

struct TroubleText {
  PortTrouble trouble;
  const char* id;
  Severity severity;
  const char* message;
  const char* advice;
};

// One list of values fills both message and advice, so a number means the same in both texts. With
// COM3:, /dev/ttyUSB0, dialout and operator, the PermissionDenied advice ends in "usermod -aG
// dialout operator". The order of the values in InspectPort must change together with these texts.
constexpr TroubleText kTexts[] = {
    {PortTrouble::NotListed, "port-missing", Severity::Warning, SHOWN_TEXT("Core", "%1 is not on this computer now."),
     SHOWN_TEXT("Core", "Plug its adapter in (or switch the device on), wait a few seconds and test again.")},
    {PortTrouble::AdapterUnplugged, "port-missing", Severity::Warning,
     SHOWN_TEXT("Core", "%1 is not on this computer now: it is the %2, which is not plugged in."),
     SHOWN_TEXT(
         "Core",
         "Plug that adapter in again (any USB socket will do: it keeps its name), wait a few seconds and test again.")},
    {PortTrouble::NodeMissing, "port-missing", Severity::Warning,
     SHOWN_TEXT("Core", "%1 is not on this computer now: its device %2 is missing."),
     SHOWN_TEXT("Core", "Plug its adapter in (or switch the device on), wait a few seconds and test again.")},
    {PortTrouble::PermissionDenied, "port-permission", Severity::Error,
     SHOWN_TEXT("Core", "%1: %2 may be opened only by the group %3, and the user %4 is not in it."),
     SHOWN_TEXT("Core",
                "Run: sudo usermod -aG %3 %4 - then log out and in again (the group counts from a new login).")},
    {PortTrouble::Held, "port-held", Severity::Warning,
     SHOWN_TEXT("Core", "%1: %2 is held by another program: %3 (process %4)."),
     SHOWN_TEXT("Core", "Close that program, or end it: kill %4 - then test again.")},
};

// The services that grab USB serial adapters, and how to keep each away from one.
struct ServiceText {
  const char* service;
  const char* advice;
};
constexpr ServiceText kServices[] = {
    {"ModemManager",
     SHOWN_TEXT("Core",
                "Stop it: sudo systemctl stop ModemManager. To keep it away from this adapter for good, add a udev "
                "rule: ATTRS{idVendor}==\"%3\", ATTRS{idProduct}==\"%4\", ENV{ID_MM_DEVICE_IGNORE}=\"1\".")},
    {"brltty", SHOWN_TEXT("Core",
                          "Without a braille display, remove it: sudo apt remove brltty. Otherwise stop it while the "
                          "adapter is used: sudo systemctl stop brltty-udev.service brltty.service.")},
};
constexpr const char* kServiceMessage =
    SHOWN_TEXT("Core", "%1: the service %2 (process %5) is running; it takes USB serial adapters for itself.");

// Looks at the start of the device path, without the ports root: /dev/ttyUSB0 and /dev/ttyACM1
// match, /dev/ttyS0 does not.
bool IsUsbSerial(const platform::PortInfo& port) {
  return port.device.rfind("/dev/ttyUSB", 0) == 0 || port.device.rfind("/dev/ttyACM", 0) == 0;
}

}  // namespace

PortNote DescribePortTrouble(PortTrouble trouble, std::vector<std::string> values) {
  if (trouble == PortTrouble::ServiceRunning) {
    // %1 the port, %2 the service, %3 %4 the adapter's numbers, %5 the process.
    const char* advice = "";
    // The name must match exactly. A service without a row here still gets its message, with an
    // empty advice.
    for (const auto& s : kServices) {
      if (values.size() > 1 && values[1] == s.service) advice = s.advice;
    }
    return {trouble, "port-service", Severity::Warning, {kServiceMessage, values}, {advice, values}};
  }
  for (const auto& t : kTexts) {
    if (t.trouble == trouble) return {trouble, t.id, t.severity, {t.message, values}, {t.advice, values}};
  }
  // Reached only by a trouble without a row in kTexts; the note then has an id but no words.
  return {trouble, "port-missing", Severity::Warning, {}, {}};
}

// A holder or a grabbing service is only a likely cause of failure, so neither counts here; any
// other trouble does.
bool PortState::Blocked() const {
  for (const auto& n : notes) {
    if (n.trouble != PortTrouble::Held && n.trouble != PortTrouble::ServiceRunning) return true;
  }
  return false;
}

PortState InspectPort(const std::string& line, const platform::PortList& ports, const std::string& root) {
  PortState state;
  for (const auto& p : ports.ports) {
    if (text::EqualsNoCase(p.name, line)) {
      state.listed = true;
      state.port = p;
    }
  }
  // The adapters known from earlier are searched only when no present port has the name, so a port
  // that is there is never reported as unplugged.
  if (!state.listed) {
    for (const auto& kept : ports.unplugged) {
      if (!text::EqualsNoCase(kept.name, line)) continue;
      const text::Phrase what = platform::DescribeUnplugged(kept);
      // The description in the user's language where the program installed one.
      state.notes.push_back(DescribePortTrouble(PortTrouble::AdapterUnplugged, {line, text::ShownInCp1252(what)}));
      return state;
    }
    state.notes.push_back(DescribePortTrouble(PortTrouble::NotListed, {line}));
    return state;
  }
  state.node = root + state.port.device;
  state.adapter = platform::AdapterOf(root, state.port.device);
  state.health = platform::InspectPortNode(state.node);
  const std::string& device = state.port.device;
  // Without a node, permission and holders mean nothing, so this is the last note.
  if (!state.health.present) {
    state.notes.push_back(DescribePortTrouble(PortTrouble::NodeMissing, {line, device}));
    return state;
  }
  // No return here: the user also learns of holders and services in the same look. An unknown user
  // name becomes $USER, which the shell fills in when the advice is run.
  if (!state.health.permitted) {
    state.notes.push_back(DescribePortTrouble(
        PortTrouble::PermissionDenied,
        {line, device, state.health.group, state.health.user.empty() ? "$USER" : state.health.user}));
  }
  for (const auto& holder : state.health.holders) {
    state.notes.push_back(
        DescribePortTrouble(PortTrouble::Held, {line, device, holder.program, std::to_string(holder.pid)}));
  }
  if (IsUsbSerial(state.port)) {
    for (const auto& service : platform::RunningGrabbingServices()) {
      state.notes.push_back(DescribePortTrouble(
          PortTrouble::ServiceRunning,
          {line, service.name, state.adapter.vendorId, state.adapter.productId, std::to_string(service.pid)}));
    }
  }
  return state;
}

}  // namespace outrig::check
