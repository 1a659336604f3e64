/*
 * Checks the communication settings record on its own, without the rules that decide which values
 * a user may give. Stored data and stop bits may hold any number; the normalising calls interpret
 * them on reading, while the choice setters turn a list position into a proper value. Equality
 * works on the stored values, and the kind of port is worked out from the line's text alone. Each
 * test builds its own records, so they do not depend on order.
 */
#include <gtest/gtest.h>

#include "driver/comm_settings.h"

namespace outrig {
namespace {

TEST(CommSettingsTest, DefaultsAndNormalisedBits) {
  const CommSettings fresh;
  EXPECT_EQ(fresh.Baud, 0);
  EXPECT_EQ(fresh.DataBits, 8);
  EXPECT_EQ(fresh.StopBits, 1);
  EXPECT_TRUE(fresh.HasEightDataBits());
  EXPECT_FALSE(fresh.HasTwoStopBits());

  struct Case {
    int stored;
    int dataBits;
    int stopBits;
  };
  // The same number goes into both fields. Only 8 reads as eight data bits and only 2 as two stop
  // bits; the other values fall back to 7 and 1, so 9 gives 7 and 1.
  const Case cases[] = {{7, 7, 1}, {8, 8, 1}, {1, 7, 1}, {2, 7, 2}, {0, 7, 1}, {9, 7, 1}, {-8, 7, 1}};
  for (const auto& c : cases) {
    CommSettings s;
    s.DataBits = c.stored;
    s.StopBits = c.stored;
    EXPECT_EQ(s.NormalisedDataBits(), c.dataBits) << c.stored;
    EXPECT_EQ(s.NormalisedStopBits(), c.stopBits) << c.stored;
    EXPECT_EQ(s.HasEightDataBits(), c.dataBits == 8) << c.stored;
    EXPECT_EQ(s.HasTwoStopBits(), c.stopBits == 2) << c.stored;
  }

  CommSettings s;
  s.SetDataBitsChoice(0);
  s.SetStopBitsChoice(0);
  EXPECT_EQ(s.DataBits, 7);
  EXPECT_EQ(s.StopBits, 1);
  s.SetDataBitsChoice(1);
  // The choice is a position, not a count of bits: 0 picks the first entry, and 5 still picks two
  // stop bits.
  s.SetStopBitsChoice(5);
  EXPECT_EQ(s.DataBits, 8);
  EXPECT_EQ(s.StopBits, 2);
}

TEST(CommSettingsTest, EqualityLeavesOutTheNestingFields) {
  const CommSettings base;
  struct Case {
    const char* name;
    void (*change)(CommSettings&);
    bool equal;
  };
  // A stored StopBits of 0 reads as one stop bit, just like the default of 1, and still makes the
  // records differ.
  const Case cases[] = {
      {"Line", [](CommSettings& s) { s.Line = "COM1:"; }, false},
      {"CDriver", [](CommSettings& s) { s.CDriver = "Gerber"; }, false},
      {"Parity case", [](CommSettings& s) { s.Parity = "none"; }, false},
      {"Baud", [](CommSettings& s) { s.Baud = 9600; }, false},
      {"stored DataBits", [](CommSettings& s) { s.DataBits = 9; }, false},
      {"stored StopBits", [](CommSettings& s) { s.StopBits = 0; }, false},
      {"Dtr", [](CommSettings& s) { s.Dtr = true; }, false},
      {"Rts", [](CommSettings& s) { s.Rts = true; }, false},
      {"CtsRts", [](CommSettings& s) { s.CtsRts = true; }, false},
      {"XonXoff", [](CommSettings& s) { s.XonXoff = true; }, false},
      {"SCSIAutoScan", [](CommSettings& s) { s.SCSIAutoScan = true; }, false},
      {"TCPIPPort", [](CommSettings& s) { s.TCPIPPort = 9100; }, false},
      {"SCSIAdapterNum", [](CommSettings& s) { s.SCSIAdapterNum = 1; }, false},
      {"SCSIPrinterID", [](CommSettings& s) { s.SCSIPrinterID = 4; }, false},
      {"TCPIPAddress", [](CommSettings& s) { s.TCPIPAddress = "10.0.0.5"; }, false},
      {"TargetDescription", [](CommSettings& s) { s.TargetDescription = "x"; }, false},
      {"OUTPUT", [](CommSettings& s) { s.OUTPUT = "/in/"; }, true},
      {"NESTINGOUTPUT", [](CommSettings& s) { s.NESTINGOUTPUT = "/out/"; }, true},
      {"TIME", [](CommSettings& s) { s.TIME = "30"; }, true},
      {"ALGO", [](CommSettings& s) { s.ALGO = "Tessel2"; }, true},
      {"EXE", [](CommSettings& s) { s.EXE = "*.mrk"; }, true},
  };
  for (const auto& c : cases) {
    // Each row starts from a fresh copy, so a difference comes from that row's one change.
    CommSettings changed = base;
    c.change(changed);
    EXPECT_EQ(changed == base, c.equal) << c.name;
  }
}

// Case matters here, so "tcp/ip" is Other. ApplySetting stores the "TCP/IP" spelling, which keeps
// a line entered in lower case recognisable.
TEST(CommSettingsTest, PortKindIsAnExactMatch) {
  struct Case {
    const char* line;
    PortKind kind;
  };
  const Case cases[] = {
      {"TCP/IP", PortKind::TcpIp}, {"Ethernet to Parallel", PortKind::EthernetToParallel},
      {"SCSI", PortKind::Scsi},    {"FILE:", PortKind::File},
      {"tcp/ip", PortKind::Other}, {"file:", PortKind::Other},
      {"Scsi", PortKind::Other},   {"COM2:", PortKind::Other},
      {"TESTPC", PortKind::Other}, {"", PortKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(PortKindOf(c.line), c.kind) << c.line;
}

}  // namespace
}  // namespace outrig
