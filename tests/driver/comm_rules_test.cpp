// The communication page's rules as one check: every value a user can give
// a setting is taken only when the page would offer it.

#include "driver/comm_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/comm_settings.h"

namespace outrig {
namespace {

// Keys and listed names are matched without regard to case, and what is stored is the page's own
// spelling: "com2:" becomes "COM2:" and "gerber" becomes "Gerber". An unknown key such as Speed is
// refused like a bad value.
TEST(CommRules, EachSettingTakesOnlyWhatThePageOffers) {
  CommChoices choices;
  // The port list is not the limit for Line: COM9: is taken though it is not listed here, while
  // COM0: and COM2 without its colon are refused. A printer name, by contrast, has to be in the
  // list below to be taken as a driver.
  choices.ports = {"COM1:", "COM2:", "LPT1:"};
  choices.printers = {"Office Laser"};
  struct Case {
    const char* key;
    const char* value;
    bool taken;
    // Reads the changed setting back as text, so that one table can cover strings, numbers and
    // switches. The lambdas below capture nothing, which is what lets them convert to this plain
    // function pointer. Refused rows never call it.
    std::string (*stored)(const CommSettings&);
    const char* expected;  // the stored text when taken
  };
  auto line = [](const CommSettings& s) { return s.Line; };
  auto driver = [](const CommSettings& s) { return s.CDriver; };
  auto baud = [](const CommSettings& s) { return std::to_string(s.Baud); };
  auto parity = [](const CommSettings& s) { return s.Parity; };
  auto address = [](const CommSettings& s) { return s.TCPIPAddress; };
  auto port = [](const CommSettings& s) { return std::to_string(s.TCPIPPort); };
  auto dtr = [](const CommSettings& s) { return std::string(s.Dtr ? "on" : "off"); };
  const Case cases[] = {
      {"Line", "COM2:", true, line, "COM2:"},
      {"line", "com2:", true, line, "COM2:"},
      {"Line", "COM9:", true, line, "COM9:"},
      {"Line", "tcp/ip", true, line, "TCP/IP"},
      {"Line", "Ethernet to Parallel", true, line, "Ethernet to Parallel"},
      {"Line", "FILE:", true, line, "FILE:"},
      {"Line", "../../etc", false, line, ""},
      {"Line", "COM0:", false, line, ""},
      {"Line", "COM2", false, line, ""},
      {"Line", "/dev/ttyS0", false, line, ""},
      {"Line", "", false, line, ""},
      {"CDriver", "gerber", true, driver, "Gerber"},
      {"CDriver", "Office Laser", true, driver, "Office Laser"},
      {"CDriver", "../../etc/passwd", false, driver, ""},
      {"CDriver", "Nowhere Printer", false, driver, ""},
      {"Baud", "19200", true, baud, "19200"},
      {"Baud", "115200", true, baud, "115200"},
      {"Baud", "1", false, baud, ""},
      {"Baud", "12345", false, baud, ""},
      {"Baud", "fast", false, baud, ""},
      {"Parity", "even", true, parity, "Even"},
      {"Parity", "Mark", false, parity, ""},
      {"Dtr", "on", true, dtr, "on"},
      {"Dtr", "maybe", false, dtr, ""},
      {"TCPIPAddress", "192.168.1.20", true, address, "192.168.1.20"},
      {"TCPIPAddress", "fe80::1", true, address, "fe80::1"},
      {"TCPIPAddress", "plotter-3.example", true, address, "plotter-3.example"},
      {"TCPIPAddress", "999.1.1.1", false, address, ""},
      {"TCPIPAddress", "a b", false, address, ""},
      {"TCPIPAddress", "-x", false, address, ""},
      {"TCPIPAddress", "", false, address, ""},
      {"TCPIPPort", "9100", true, port, "9100"},
      {"TCPIPPort", "65535", true, port, "65535"},
      {"TCPIPPort", "0", false, port, ""},
      {"TCPIPPort", "65536", false, port, ""},
      {"TCPIPPort", "-1", false, port, ""},
      {"Speed", "1", false, line, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    CommSettings record;
    // No row sets LPT1:, so a Line that was wrongly overwritten or cleared shows up against this
    // starting value.
    record.Line = "LPT1:";
    const CommSettings before = record;
    // An empty return means the value was taken; a refusal returns some text, which is printed if
    // the expectation fails.
    const std::string accepted = ApplySetting(record, c.key, c.value, choices);
    EXPECT_EQ(accepted.empty(), c.taken) << accepted;
    if (c.taken) {
      EXPECT_EQ(c.stored(record), c.expected);
    } else {
      EXPECT_TRUE(record == before && record.TCPIPPort == before.TCPIPPort) << "a refused value changes nothing";
    }
  }
}

// A protocol's driver brings the handshakes its click on the page sets, on
// a serial line and only when the driver changes; what the same change
// names is the last word.
TEST(CommRules, AProtocolsDriverBringsItsHandshakes) {
  // Every switch starts on, so a false shows that the driver turned it off, while a true may have
  // been set or merely left alone. Gerber, for example, ends with Dtr and XonXoff off and the
  // other two on.
  struct Case {
    const char* what;
    std::string line;
    // The changes are applied as one set. XonXoff is named before the driver in its row and still
    // wins over Gerber's own setting. Where the line moves from FILE: to COM1: in the same set,
    // the new line decides, so the handshakes are brought.
    std::vector<std::pair<std::string, std::string>> changes;
    bool dtr, ctsRts, xonXoff, rts;  // afterwards; the record starts all on
  };
  const Case cases[] = {
      {"Gerber", "COM2:", {{"CDriver", "Gerber"}}, false, true, false, true},
      {"Lectra", "COM2:", {{"CDriver", "lectra"}}, false, false, true, false},
      {"HPGL-LIN", "COM2:", {{"CDriver", "HPGL-LIN"}}, false, true, true, true},
      {"no port yet", "", {{"CDriver", "Gerber"}}, false, true, false, true},
      {"a handshake named too", "COM2:", {{"XonXoff", "on"}, {"CDriver", "Gerber"}}, false, true, true, true},
      {"VantJet sets none", "COM2:", {{"CDriver", "VantJet"}}, true, true, true, true},
      {"a printer sets none", "COM2:", {{"CDriver", "Office"}}, true, true, true, true},
      {"not a serial line", "FILE:", {{"CDriver", "Gerber"}}, true, true, true, true},
      {"the line changes to a serial one",
       "FILE:",
       {{"Line", "COM1:"}, {"CDriver", "Gerber"}},
       false,
       true,
       false,
       true},
      {"the driver it has", "COM2:", {{"CDriver", "Lectra"}, {"Baud", "19200"}}, true, true, true, true},
  };
  const CommChoices choices{{"COM1:", "COM2:"}, {"Office"}};
  for (const Case& c : cases) {
    CommSettings record;
    record.Line = c.line;
    // The row's text also works as a switch here, so renaming that row means changing this
    // comparison too. It starts on Lectra, and naming Lectra again is then no change; otherwise
    // Dtr, CtsRts and Rts would go off. The comparison goes through std::string because two char
    // pointers would compare by address.
    record.CDriver = c.what == std::string("the driver it has") ? "Lectra" : "VantJet";
    record.Dtr = record.CtsRts = record.XonXoff = record.Rts = true;
    ApplySettings(record, c.changes, choices);
    EXPECT_EQ(record.Dtr, c.dtr) << c.what;
    EXPECT_EQ(record.CtsRts, c.ctsRts) << c.what;
    EXPECT_EQ(record.XonXoff, c.xonXoff) << c.what;
    EXPECT_EQ(record.Rts, c.rts) << c.what;
  }
  // A nesting job's line names its computer: its handshakes stay.
  CommSettings nesting;
  nesting.Line = "TESTPC";
  nesting.OUTPUT = "/out/";
  // Dtr is off in a new record, so it has to be turned on first for the check below to show that
  // Gerber left it alone. The driver itself is still stored.
  nesting.Dtr = true;
  ApplySettings(nesting, {{"CDriver", "Gerber"}}, choices);
  EXPECT_TRUE(nesting.Dtr);
  EXPECT_EQ(nesting.CDriver, "Gerber");
}

}  // namespace
}  // namespace outrig
