#include "driver/comm_rules.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>

#include "driver/comm_settings.h"
#include "driver/value_rules.h"
#include "platform/ports/ports.h"
#include "text/cp1252.h"
#include "text/shown_text.h"
#include "resources/string_table.h"

namespace outrig {

using text::EqualsNoCase;
namespace {

// The page's lists, by their string ids.
constexpr std::array<const char*, 4> kFixedDrivers = {"HPGL-LIN", "Gerber", "Lectra", "VantJet"};

struct DriverHandshakes {
  const char* driver;
  Handshakes handshakes;
};
constexpr DriverHandshakes kDriverHandshakes[] = {
    {"HPGL-LIN", {false, true, true, true}},
    {"Gerber", {false, true, false, true}},
    {"Lectra", {false, false, true, false}},
};

bool ParseNumber(const std::string& text, long max, long& out) {
  if (text.empty() || text.size() > 9) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > max) return false;
  out = value;
  return true;
}

bool ParseSwitch(const std::string& text, bool& out) {
  for (const char* on : {"on", "true", "yes", "1"}) {
    if (EqualsNoCase(text, on)) return out = true;
  }
  for (const char* off : {"off", "false", "no", "0"}) {
    if (EqualsNoCase(text, off)) {
      out = false;
      return true;
    }
  }
  return false;
}

// "COM1:" .. "COM256:", "LPT1:" .. "LPT9:": the names Windows programs give
// serial and parallel ports, whether or not this machine has the port now.
bool IsPortName(const std::string& text) {
  const bool com = text.size() > 4 && EqualsNoCase(text.substr(0, 3), "COM");
  const bool lpt = text.size() > 4 && EqualsNoCase(text.substr(0, 3), "LPT");
  if ((!com && !lpt) || text.back() != ':') return false;
  long n = 0;
  const std::string digits = text.substr(3, text.size() - 4);
  if (digits.empty() || digits[0] == '0' || !ParseNumber(digits, com ? 256 : 9, n)) return false;
  return n >= 1;
}

// A host name by RFC 1123: labels of letters, digits and inner hyphens.
bool IsHostName(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    const std::string label = text.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      if (!ok) return false;
    }
    start = dot + 1;
  }
  // All digits and dots would be a mistyped address, not a name.
  return text.find_first_not_of("0123456789.") != std::string::npos;
}

bool IsAddress(const std::string& text) {
  unsigned char buffer[16];
  return ::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1 ||
         IsHostName(text);
}

// "" when `value` is one of `offered` (without regard to case), which goes
// to `out` in its offered spelling; else "not offered".
std::string Choice(const std::string& value, const std::vector<std::string>& offered, std::string& out) {
  for (const auto& o : offered) {
    if (EqualsNoCase(o, value)) {
      out = o;
      return {};
    }
  }
  return "not offered";
}

// `value` is one of `list` exactly, as the lists hold them; it goes to `out`.
template <std::size_t N>
bool Listed(const std::string& value, const std::array<const char*, N>& list, std::string& out) {
  for (const char* item : list) {
    if (value == item) {
      out = item;
      return true;
    }
  }
  return false;
}

std::string JoinedTexts(const int* ids, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += std::string(i ? ", " : "") + LoadText(ids[i]);
  return out;
}

}  // namespace

CommChoices OfferedChoices(const platform::PortList& ports, const std::vector<std::string>& printers) {
  CommChoices c;
  if (ports.ok) {
    for (const auto& p : ports.ports) c.ports.push_back(p.name);
  }
  c.printers = printers;
  return c;
}

const std::vector<std::string>& SettingKeys() {
  static const std::vector<std::string> keys = {
      "Line",    "CDriver",      "Baud",      "Parity", "DataBits",      "StopBits", "Dtr",  "Rts", "CtsRts",
      "XonXoff", "TCPIPAddress", "TCPIPPort", "OUTPUT", "NESTINGOUTPUT", "TIME",     "ALGO", "EXE"};
  return keys;
}

std::string ApplySetting(CommSettings& record, const std::string& key, const std::string& value,
                         const CommChoices& choices) {
  CommSettings s = record;
  std::string accepted;
  bool ok = false;
  if (EqualsNoCase(key, "Line")) {
    std::vector<std::string> offered = choices.ports;
    for (const char* target : {kTcpIpPort, kEthernetToParallelPort, kScsiPort, kFilePort}) offered.push_back(target);
    // Names are kept in the page's spelling ("COM2:", "TCP/IP").
    std::string chosen;
    if (Choice(value, offered, chosen).empty()) {
      ok = true;
    } else if (IsPortName(value)) {
      chosen = text::ToUpper(value);
      ok = true;
    }
    if (ok) s.Line = chosen;
    accepted =
        SHOWN_TEXT("Core", "one of this machine's ports, COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI or FILE:");
  } else if (EqualsNoCase(key, "CDriver")) {
    std::vector<std::string> offered(kFixedDrivers.begin(), kFixedDrivers.end());
    offered.insert(offered.end(), choices.printers.begin(), choices.printers.end());
    std::string chosen;
    ok = Choice(value, offered, chosen).empty();
    if (ok) s.CDriver = chosen;
    accepted = SHOWN_TEXT("Core", "HPGL-LIN, Gerber, Lectra, VantJet or one of the printers 'outrig printers' lists");
  } else if (EqualsNoCase(key, "Baud")) {
    for (int id : text_id::kBaudTexts) {
      if (value == LoadText(id)) {
        s.Baud = static_cast<std::int32_t>(std::stol(value));
        ok = true;
      }
    }
    accepted = JoinedTexts(text_id::kBaudTexts.data(), text_id::kBaudTexts.size());
  } else if (EqualsNoCase(key, "Parity")) {
    for (int id : text_id::kParityTexts) {
      if (EqualsNoCase(value, LoadText(id))) {
        s.Parity = LoadText(id);
        ok = true;
      }
    }
    accepted = JoinedTexts(text_id::kParityTexts.data(), text_id::kParityTexts.size());
  } else if (EqualsNoCase(key, "DataBits")) {
    ok = value == "7" || value == "8";
    if (ok) s.SetDataBitsChoice(value == "7" ? 0 : 1);
    accepted = SHOWN_TEXT("Core", "7 or 8");
  } else if (EqualsNoCase(key, "StopBits")) {
    ok = value == "1" || value == "2";
    if (ok) s.SetStopBitsChoice(value == "1" ? 0 : 1);
    accepted = SHOWN_TEXT("Core", "1 or 2");
  } else if (EqualsNoCase(key, "Dtr")) {
    ok = ParseSwitch(value, s.Dtr);
    accepted = SHOWN_TEXT("Core", "on or off");
  } else if (EqualsNoCase(key, "Rts")) {
    ok = ParseSwitch(value, s.Rts);
    accepted = SHOWN_TEXT("Core", "on or off");
  } else if (EqualsNoCase(key, "CtsRts")) {
    ok = ParseSwitch(value, s.CtsRts);
    accepted = SHOWN_TEXT("Core", "on or off");
  } else if (EqualsNoCase(key, "XonXoff")) {
    ok = ParseSwitch(value, s.XonXoff);
    accepted = SHOWN_TEXT("Core", "on or off");
  } else if (EqualsNoCase(key, "TCPIPAddress")) {
    ok = IsAddress(value);
    if (ok) s.TCPIPAddress = value;
    accepted = SHOWN_TEXT("Core", "an IPv4 or IPv6 address or a host name");
  } else if (EqualsNoCase(key, "TCPIPPort")) {
    long port = 0;
    ok = ParseNumber(value, 65535, port) && port >= 1;
    if (ok) s.TCPIPPort = static_cast<std::int32_t>(port);
    accepted = SHOWN_TEXT("Core", "a port number from 1 to 65535");
  } else if (EqualsNoCase(key, "OUTPUT") || EqualsNoCase(key, "NESTINGOUTPUT")) {
    ok = IsNestingFolder(value) && !HasControlCharacter(value);
    if (ok) (EqualsNoCase(key, "OUTPUT") ? s.OUTPUT : s.NESTINGOUTPUT) = WithClosingSeparator(value);
    accepted = SHOWN_TEXT("Core", "a folder other than the root folder");
  } else if (EqualsNoCase(key, "TIME")) {
    ok = IsNestingTime(value);
    if (ok) s.TIME = value;
    accepted = SHOWN_TEXT("Core", "a whole number from 1 to 9999");
  } else if (EqualsNoCase(key, "ALGO")) {
    ok = Listed(value, kNestingAlgorithms, s.ALGO);
    accepted = "Tessel2, TesselPro";
  } else if (EqualsNoCase(key, "EXE")) {
    ok = Listed(value, kMarkerFileTypes, s.EXE);
    accepted = "*.mrk, *.dsp";
  } else {
    std::string keys;
    for (const auto& k : SettingKeys()) keys += (keys.empty() ? "" : ", ") + k;
    return "one of the keys " + keys;
  }
  if (!ok) return accepted;
  record = s;
  return {};
}

ValueVerdict StoredValueVerdict(const std::string& key, const std::string& value) {
  if (HasControlCharacter(key) || HasControlCharacter(value)) {
    return {SHOWN_TEXT("Core", "text without control characters"), true};
  }
  const auto digits = [](const std::string& v) {
    return !v.empty() && v.size() <= 9 && v.find_first_not_of("0123456789") == std::string::npos;
  };
  if (value.empty()) return {};
  if (EqualsNoCase(key, "Line")) {
    // A port of any machine, a target, or the computer a nesting job names.
    if (IsPortLine(value) || IsComputerNameLine(value)) return {};
    return {SHOWN_TEXT("Core", "COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE: or a computer's name"), true};
  }
  if (EqualsNoCase(key, "Baud")) {
    for (int id : text_id::kBaudTexts) {
      if (value == LoadText(id)) return {};
    }
    // A rate of an older list still runs the line; 0 or no number does not.
    const bool runs = digits(value) && std::stol(value) >= 50 && std::stol(value) <= 4000000;
    return {JoinedTexts(text_id::kBaudTexts.data(), text_id::kBaudTexts.size()), !runs};
  }
  if (EqualsNoCase(key, "Parity")) {
    for (int id : text_id::kParityTexts) {
      if (value == LoadText(id)) return {};
    }
    return {JoinedTexts(text_id::kParityTexts.data(), text_id::kParityTexts.size()), false};
  }
  if (EqualsNoCase(key, "TCPIPAddress")) {
    if (IsAddress(value)) return {};
    return {SHOWN_TEXT("Core", "an IPv4 or IPv6 address or a host name"), true};
  }
  if (EqualsNoCase(key, "TCPIPPort")) {
    if (digits(value) && std::stol(value) >= 1 && std::stol(value) <= 65535) return {};
    return {SHOWN_TEXT("Core", "a port number from 1 to 65535"), true};
  }
  if (EqualsNoCase(key, "OUTPUT") || EqualsNoCase(key, "NESTINGOUTPUT")) {
    if (IsNestingFolder(value)) return {};
    return {SHOWN_TEXT("Core", "a folder other than the root folder"), true};
  }
  if (EqualsNoCase(key, "TIME")) {
    if (IsNestingTime(value)) return {};
    return {SHOWN_TEXT("Core", "a whole number from 1 to 9999"), true};
  }
  if (EqualsNoCase(key, "SCSIAdapterNum") || EqualsNoCase(key, "SCSIPrinterID")) {
    if (digits(value)) return {};
    return {SHOWN_TEXT("Core", "a number"), true};
  }
  // Any other value reads as 7 data bits, 1 stop bit, a switch off.
  if (EqualsNoCase(key, "DataBits") && value != "7" && value != "8") return {SHOWN_TEXT("Core", "7 or 8"), false};
  if (EqualsNoCase(key, "StopBits") && value != "1" && value != "2") return {SHOWN_TEXT("Core", "1 or 2"), false};
  for (const char* sw : {"Dtr", "Rts", "CtsRts", "XonXoff", "SCSIAutoScan"}) {
    if (EqualsNoCase(key, sw) && value != "TRUE" && value != "FALSE") return {"TRUE, FALSE", false};
  }
  std::string chosen;
  if (EqualsNoCase(key, "ALGO") && !Listed(value, kNestingAlgorithms, chosen)) return {"Tessel2, TesselPro", false};
  if (EqualsNoCase(key, "EXE") && !Listed(value, kMarkerFileTypes, chosen)) return {"*.mrk, *.dsp", false};
  return {};
}

bool ChangeNeedsPrinters(const CommSettings& current, const CommSettings& edited) {
  if (edited.CDriver == current.CDriver) return false;
  for (const char* d : kFixedDrivers) {
    if (EqualsNoCase(edited.CDriver, d)) return false;
  }
  return true;
}

std::string RefusedChange(const CommSettings& current, const CommSettings& edited, const CommChoices& choices) {
  const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  // Each key's value as the command line would give it.
  const auto text = [&](const CommSettings& s, const std::string& key) -> std::string {
    if (key == "Line") return s.Line;
    if (key == "CDriver") return s.CDriver;
    if (key == "Baud") return std::to_string(s.Baud);
    if (key == "Parity") return s.Parity;
    if (key == "DataBits") return std::to_string(s.DataBits);
    if (key == "StopBits") return std::to_string(s.StopBits);
    if (key == "Dtr") return onOff(s.Dtr);
    if (key == "Rts") return onOff(s.Rts);
    if (key == "CtsRts") return onOff(s.CtsRts);
    if (key == "XonXoff") return onOff(s.XonXoff);
    if (key == "TCPIPAddress") return s.TCPIPAddress;
    if (key == "OUTPUT") return s.OUTPUT;
    if (key == "NESTINGOUTPUT") return s.NESTINGOUTPUT;
    if (key == "TIME") return s.TIME;
    if (key == "ALGO") return s.ALGO;
    if (key == "EXE") return s.EXE;
    return std::to_string(s.TCPIPPort);
  };
  for (const auto& key : SettingKeys()) {
    const std::string value = text(edited, key);
    if (value == text(current, key)) continue;
    CommSettings probe;
    if (std::string accepted = ApplySetting(probe, key, value, choices); !accepted.empty()) {
      return key + ": " + accepted + ", not '" + value + "'";
    }
  }
  return {};
}

bool IsSerialOrUnchosen(const std::string& line) { return line.empty() || EqualsNoCase(line.substr(0, 3), "COM"); }

const Handshakes* HandshakesOfDriver(const std::string& driver) {
  for (const DriverHandshakes& row : kDriverHandshakes) {
    if (EqualsNoCase(driver, row.driver)) return &row.handshakes;
  }
  return nullptr;
}

void ApplySettings(CommSettings& record, const std::vector<std::pair<std::string, std::string>>& changes,
                   const CommChoices& choices) {
  const std::string driverBefore = record.CDriver;
  for (const auto& [key, value] : changes) (void)ApplySetting(record, key, value, choices);
  const Handshakes* set = HandshakesOfDriver(record.CDriver);
  if (set == nullptr || EqualsNoCase(record.CDriver, driverBefore) || !IsSerialOrUnchosen(record.Line) ||
      IsNestingJob(record))
    return;
  record.Dtr = set->dtr;
  record.CtsRts = set->ctsRts;
  record.XonXoff = set->xonXoff;
  record.Rts = set->rts;
  // What the user named in the same change is the last word, as a box
  // ticked after the click.
  for (const auto& [key, value] : changes) {
    for (const char* handshake : {"Dtr", "CtsRts", "XonXoff", "Rts"}) {
      if (EqualsNoCase(key, handshake)) (void)ApplySetting(record, key, value, choices);
    }
  }
}

}  // namespace outrig
