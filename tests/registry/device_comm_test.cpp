/*
 * Runs communication settings through a real spooler file in INI form, in both directions: keys
 * into a CommSettings record, and a record back into a device's section. Most tests prepare the
 * file or remove it, make one call, then compare the whole record, the exact file text or the
 * ordered list of keys. The write tests build a DeviceRegistry first, because its kind ("Plot",
 * "Print", "Engrave") and the record's Line together decide which keys are written. Reads have
 * rules of their own: some fields are reset when their key is absent, others keep what the record
 * held before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/folders.h"
#include "config/profile.h"
#include "registry/device_comm.h"
#include "registry/device_registry.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

using test::KeyValues;
using test::SectionOf;
using test::WriteWholeFile;

class CommIoTest : public test::RegistryTest {
 protected:
  // Has to name the same computer and queue as the "TESTPC", "Cutter" pair given to
  // WriteDeviceCommSettings; otherwise Written() would look into a section that no write touches.
  std::string Section() const { return "\\\\TESTPC\\Cutter"; }
  // The communication keys of the device section as the file holds them.
  KeyValues Written() const { return SectionOf(SpoolerFile(), Section()); }
};

// A record with every field away from its default, to see what a read keeps.
CommSettings Filled() {
  CommSettings s;
  s.Line = "COM1:";
  s.CDriver = "Gerber";
  s.Parity = "Odd";
  s.Baud = 19200;
  s.DataBits = 7;
  s.StopBits = 2;
  // The switches start on, so a read that clears one can be told from a read that leaves it alone.
  s.Dtr = s.Rts = s.CtsRts = s.XonXoff = s.SCSIAutoScan = true;
  s.TCPIPPort = 9100;
  s.SCSIAdapterNum = 2;
  s.SCSIPrinterID = 5;
  s.TCPIPAddress = "10.0.0.9";
  s.TargetDescription = "old target";
  return s;
}

// The kind picks the folder and is matched without regard to case, as "print" shows. A kind
// without a folder still gives a path, "/Gerber.cnf", which starts at the slash.
TEST_F(CommIoTest, DriverFilePathByKind) {
  struct Case {
    const char* kind;
    std::string path;
  };
  const Case cases[] = {
      {"Plot", CommDriversFolder() + "/Gerber.cnf"},
      {"Print", CommDriversFolder() + "/Gerber.cnf"},
      {"print", CommDriversFolder() + "/Gerber.cnf"},
      {"Engrave", EngraveDriversFolder() + "/Gerber.cnf"},
      {"Rip", "/Gerber.cnf"},
      {"", "/Gerber.cnf"},
  };
  for (const auto& c : cases) EXPECT_EQ(DriverFilePath(c.kind, "Gerber"), c.path) << c.kind;
}

// The expected record starts as Filled(), and each case changes just the fields the read should
// change, so a field not named in a case is checked to be kept. Line, CDriver, Parity, Dtr, Rts,
// CtsRts and XonXoff are set by every successful read, to empty or false when their key is absent.
// The numbers, SCSIAutoScan, the address and the target text change only when their key has a
// value.
TEST_F(CommIoTest, ReadAppliesEachKeyByItsRule) {
  struct Case {
    const char* name;
    const char* lines;  // of the section
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*expect)(const CommSettings& before, CommSettings& expected);
  };
  const Case cases[] = {
      {"missing section: always-keys cleared, the others kept", "",
       [](const CommSettings&, CommSettings& e) {
         // Baud stays 19200 and SCSIAutoScan stays true here, since neither belongs to the keys
         // that are reset.
         e.Line.clear();
         e.CDriver.clear();
         e.Parity.clear();
         e.Dtr = e.Rts = e.CtsRts = e.XonXoff = false;
       }},
      {"empty Baud keeps the baud rate, empty Parity clears the parity",
       "Line=COM2:\r\nCDriver=HPGL-LIN\r\nBaud=\r\nParity=\r\nDtr=TRUE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=TRUE\r\n",
       [](const CommSettings&, CommSettings& e) {
         // The four switches need no line here: they start true and the file says TRUE. Baud= with
         // nothing after it leaves 19200 in place.
         e.Line = "COM2:";
         e.CDriver = "HPGL-LIN";
         e.Parity.clear();
       }},
      {"switches are TRUE exactly", "Dtr=true\r\nRts=1\r\nCtsRts=TRUE\r\nXonXoff=yes\r\nSCSIAutoScan=True\r\n",
       [](const CommSettings&, CommSettings& e) {
         e.Line.clear();
         e.CDriver.clear();
         e.Parity.clear();
         // "true", "1" and "yes" all read as false. SCSIAutoScan=True also turns the field off,
         // because the key is present with a value other than TRUE; without the key it would have
         // stayed on.
         e.Dtr = false;
         e.Rts = false;
         e.CtsRts = true;
         e.XonXoff = false;
         e.SCSIAutoScan = false;
       }},
      {"numbers read as far as they parse",
       "Baud= "
       "9600baud\r\nDataBits=8.5\r\nStopBits=x\r\nTCPIPPort=-12\r\nSCSIAdapterNum=+3\r\nSCSIPrinterID=99999999999\r\n",
       [](const CommSettings&, CommSettings& e) {
         e.Line.clear();
         e.CDriver.clear();
         e.Parity.clear();
         e.Dtr = e.Rts = e.CtsRts = e.XonXoff = false;
         // A leading blank and trailing text are tolerated: " 9600baud" gives 9600 and "8.5" gives
         // 8. Text with no number, "x", gives 0 instead of keeping the old value, signs are
         // accepted, and 99999999999 is held at 2147483647, the largest 32-bit int.
         e.Baud = 9600;
         e.DataBits = 8;
         e.StopBits = 0;
         e.TCPIPPort = -12;
         e.SCSIAdapterNum = 3;
         e.SCSIPrinterID = 2147483647;
       }},
      {"network, SCSI and file values when set",
       "TCPIPAddress=192.168.1.20\r\nSCSIAutoScan=FALSE\r\nTargetDescription=Plot file\r\n",
       [](const CommSettings&, CommSettings& e) {
         e.Line.clear();
         e.CDriver.clear();
         e.Parity.clear();
         e.Dtr = e.Rts = e.CtsRts = e.XonXoff = false;
         e.TCPIPAddress = "192.168.1.20";
         e.SCSIAutoScan = false;
         e.TargetDescription = "Plot file";
       }},
  };
  for (const auto& c : cases) {
    // The section after it has a Line of its own. A read that ran past the end of the device
    // section would return LPT1: where an empty Line is expected.
    WriteSpoolerFile("[" + Section() + "]\r\n" + c.lines + "[Other]\r\nLine=LPT1:\r\n");
    CommSettings record = Filled();
    CommSettings expected = Filled();
    c.expect(Filled(), expected);
    // True means the file could be read, not that keys were found: the first case has none and
    // still succeeds.
    ASSERT_TRUE(ReadCommSettings(record, Section(), SpoolerFile())) << c.name;
    EXPECT_EQ(record, expected) << c.name;
    // Compared apart from the record, so a wrong rate is reported as two plain numbers.
    EXPECT_EQ(record.Baud, expected.Baud) << c.name;
  }
}

// A failed read must not reset the fields that a successful read of an empty section would clear.
// An absent file and an empty path both count as failures.
TEST_F(CommIoTest, ReadOfAnUnopenableFileLeavesTheRecord) {
  CommSettings record = Filled();
  EXPECT_FALSE(ReadCommSettings(record, Section(), SpoolerFolder() + "/missing.ini"));
  EXPECT_FALSE(ReadCommSettings(record, Section(), ""));
  EXPECT_EQ(record, Filled());
  EXPECT_EQ(record.Line, "COM1:");
}

TEST_F(CommIoTest, LongValuesAreCutAt1023Characters) {
  // 2000 characters go in and the first 1023 come out. The cut is silent, as the read still
  // returns true.
  WriteSpoolerFile("[" + Section() + "]\r\nTargetDescription=" + std::string(2000, 'x') + "\r\n");
  CommSettings record;
  ASSERT_TRUE(ReadCommSettings(record, Section(), SpoolerFile()));
  EXPECT_EQ(record.TargetDescription, std::string(1023, 'x'));
}

// A driver file holds the defaults of a model in the section "<model>\Comm", here Plotters\Comm.
// The kind selects the folder and the driver name selects the .cnf file in it.
TEST_F(CommIoTest, ModelDefaultsComeFromTheDriverFile) {
  std::filesystem::create_directories(CommDriversFolder());
  WriteWholeFile(CommDriversFolder() + "/Others.cnf",
                 "[Plotters]\r\nName=x\r\n[Plotters\\Comm]\r\nLine=COM2:\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\n"
                 "Parity=None\r\nCtsRts=TRUE\r\n");
  CommSettings record;
  ASSERT_TRUE(ReadModelCommSettings(record, "Others", "Plotters", "Plot"));
  EXPECT_EQ(record.Line, "COM2:");
  EXPECT_EQ(record.CDriver, "HPGL-LIN");
  EXPECT_EQ(record.Baud, 9600);
  EXPECT_EQ(record.Parity, "None");
  EXPECT_TRUE(record.CtsRts);
  EXPECT_FALSE(ReadModelCommSettings(record, "Others", "Plotters", "Engrave")) << "engravers have their own folder";
  // Fails because the folder holds Others.cnf and no Gerber.cnf.
  EXPECT_FALSE(ReadModelCommSettings(record, "Gerber", "Plotters", "Plot"));

  // ReloadModelCommSettings takes the kind from the registry and the driver and model from the
  // device. It returns the record pointer it was given whether or not anything was read, so the
  // result does not tell success from failure.
  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry device("Plot");
  device.DriverName = "Others";
  CommSettings reloaded;
  EXPECT_EQ(ReloadModelCommSettings(&reloaded, &device, &r), &reloaded);
  EXPECT_EQ(reloaded, CommSettings()) << "no model named: nothing read";
  device.MachineModel = "Plotters";
  EXPECT_EQ(ReloadModelCommSettings(&reloaded, &device, &r), &reloaded);
  EXPECT_EQ(reloaded.Baud, 9600);
  EXPECT_EQ(ReloadModelCommSettings(nullptr, &device, &r), nullptr);
  CommSettings noRegistry;
  ReloadModelCommSettings(&noRegistry, &device, nullptr);
  EXPECT_EQ(noRegistry, CommSettings()) << "without a registry the kind is empty: no driver folder";
}

TEST_F(CommIoTest, DeviceSettingsComeFromItsSection) {
  // Both spellings of the Generic Driver section exist with different ports, so the Line that
  // comes back shows which one was used.
  WriteSpoolerFile(
      "[Generic Driver]\r\nLine=LPT1:\r\n[\\\\TESTPC\\Generic Driver]\r\nLine=COM9:\r\n"
      "[\\\\TESTPC\\Cutter]\r\nLine=COM2:\r\n");
  // A remote device is read from its own computer's spooler file, not from the local path passed
  // to the call.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", "[\\\\PC7\\Cutter7]\r\nLine=TCP/IP\r\n");
  struct Case {
    DeviceEntry device;
    bool ok;
    const char* line;
  };
  // The computer "Local" leads to the bare section [Generic Driver], while TESTPC leads to the one
  // with the computer in its name. The lower-case queue finds it too, so section names match
  // without regard to case. PC9 has no file and the last row has no computer to ask, so both fail.
  const Case cases[] = {
      {DeviceEntry("TESTPC", "Cutter", false, false, "Plot"), true, "COM2:"},
      {DeviceEntry("Local", "Generic Driver", false, false, "Plot"), true, "LPT1:"},
      {DeviceEntry("TESTPC", "generic driver", false, false, "Plot"), true, "COM9:"},
      {DeviceEntry("PC7", "Cutter7", false, true, "Plot"), true, "TCP/IP"},
      {DeviceEntry("PC9", "Cutter9", false, true, "Plot"), false, "unchanged"},
      {DeviceEntry("", "Cutter9", false, true, "Plot"), false, "unchanged"},
  };
  for (const auto& c : cases) {
    CommSettings record;
    // A marker that neither a read nor a reset would produce: a failed call must leave it, whereas
    // a reset would give an empty Line.
    record.Line = "unchanged";
    EXPECT_EQ(ReadDeviceCommSettings(record, c.device, SpoolerFile()), c.ok) << c.device.DisplayName();
    EXPECT_EQ(record.Line, c.line) << c.device.DisplayName();
  }

  DeviceRegistry r(SpoolerFolder(), "Plot");
  // A null device is turned away before the registry's record is made, which is why Settings is
  // still null afterwards.
  EXPECT_EQ(GetDeviceCommSettings(r, nullptr), nullptr);
  EXPECT_EQ(r.Settings, nullptr);
  const DeviceEntry dead("PC9", "Cutter9", false, true, "Plot");
  // Null reports the failed read, although the registry now owns a record. Later calls fill that
  // same record, so a pointer from an earlier call shows the settings of the device read last.
  EXPECT_EQ(GetDeviceCommSettings(r, &dead), nullptr);
  ASSERT_NE(r.Settings, nullptr) << "the record is made and kept";
  CommSettings* const first = r.Settings.get();
  const DeviceEntry cutter("TESTPC", "Cutter", false, false, "Plot");
  EXPECT_EQ(GetDeviceCommSettings(r, &cutter), first);
  EXPECT_EQ(first->Line, "COM2:");
}

// Every field the page can set, written and read back through the file.
TEST_F(CommIoTest, EveryCommunicationFieldRoundTrips) {
  // Builds one small grid for each group of ports instead of every combination: 28 for rate and
  // parity, 4 for data and stop bits, 16 for the switches, then 1 file, 2 network and 2 SCSI
  // records, 53 in all. Each record sets only fields that its port writes; any other would come
  // back as its default and break the comparison.
  std::vector<CommSettings> records;
  // A rate of 0 and an empty parity are included because both must survive as they are, not turn
  // into a default.
  for (int baud : {0, 9600, 14400, 19200, 38400, 57600, 115200}) {
    for (const char* parity : {"None", "Odd", "Even", ""}) {
      CommSettings s;
      s.Line = "COM2:";
      s.CDriver = "HPGL-LIN";
      s.Baud = baud;
      s.Parity = parity;
      records.push_back(s);
    }
  }
  for (int dataBits : {7, 8}) {
    for (int stopBits : {1, 2}) {
      CommSettings s;
      s.Line = "COM1:";
      s.CDriver = "Gerber";
      s.Baud = 9600;
      s.Parity = "Even";
      s.DataBits = dataBits;
      s.StopBits = stopBits;
      records.push_back(s);
    }
  }
  // Each bit of the mask is one switch, so 0 to 15 covers every combination: 5 is binary 0101 and
  // turns on Dtr and CtsRts. A nonzero result such as 8 becomes true.
  for (int mask = 0; mask < 16; ++mask) {
    CommSettings s;
    s.Line = "LPT1:";
    s.CDriver = "VantJet";
    s.Dtr = mask & 1;
    s.Rts = mask & 2;
    s.CtsRts = mask & 4;
    s.XonXoff = mask & 8;
    records.push_back(s);
  }
  // A Plot device on FILE: writes the serial keys besides the target text, so Baud and XonXoff
  // come back as well.
  CommSettings file;
  file.Line = "FILE:";
  file.CDriver = "Lectra";
  file.TargetDescription = "Cut file";
  file.Baud = 38400;
  file.XonXoff = true;
  records.push_back(file);
  for (const char* line : {"TCP/IP", "Ethernet to Parallel"}) {
    CommSettings s;
    s.Line = line;
    s.CDriver = "HPGL-LIN";
    s.TCPIPAddress = "192.168.0.42";
    s.TCPIPPort = 9100;
    records.push_back(s);
  }
  for (bool scan : {false, true}) {
    CommSettings s;
    s.Line = "SCSI";
    s.CDriver = "Gerber";
    s.SCSIAutoScan = scan;
    s.SCSIAdapterNum = 1;
    s.SCSIPrinterID = 6;
    records.push_back(s);
  }

  for (std::size_t i = 0; i < records.size(); ++i) {
    // Starts each record without a file, so no key of the record before can fill in for one that
    // was not written.
    std::filesystem::remove(SpoolerFile());
    DeviceRegistry r(SpoolerFolder(), "Plot");
    ASSERT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, records[i], "TESTPC", "Cutter")) << i;
    CommSettings back;
    ASSERT_TRUE(ReadCommSettings(back, Section(), SpoolerFile())) << i;
    EXPECT_EQ(back, records[i]) << "record " << i << " on " << records[i].Line;
  }
}

TEST_F(CommIoTest, WrittenTextOfSerialDevice) {
  // Type and Server are not communication keys. The write has to leave them where they are and add
  // its own keys after them.
  WriteSpoolerFile("[\\\\TESTPC]\r\nCutter=Plot\r\n[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nServer=KORVAL.EXE\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  // A write alone takes a fresh registry to level 1. Raising it beforehand shows that the write
  // does not lower a higher level.
  r.RaiseChangeLevel(kDevicesChanged);
  CommSettings s;
  s.Line = "COM2:";
  s.CDriver = "HPGL-LIN";
  s.Baud = 0;
  s.Parity = "None";
  // Zero is not written for these two: DataBits=0 becomes 7 and StopBits=0 becomes 1 in the text
  // below, while Baud=0 is written unchanged.
  s.DataBits = 0;
  s.StopBits = 0;
  s.CtsRts = s.XonXoff = s.Rts = true;
  s.OUTPUT = "/nest/in/";
  s.ALGO = "Tessel2";
  ASSERT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, s, "TESTPC", "Cutter"));
  EXPECT_EQ(r.GetChangeLevel(), 4);
  EXPECT_EQ(SpoolerText(),
            "[\\\\TESTPC]\r\nCutter=Cutter on COM2:\r\n"
            "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\nCDriver=HPGL-LIN\r\n"
            "OUTPUT=/nest/in/\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=Tessel2\r\nTIME=\r\n"
            "Baud=0\r\nParity=None\r\nDataBits=7\r\nStopBits=1\r\n"
            "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=TRUE\r\n");
  // The listing is the device manager's string 113 filled in, a queue name
  // holding a placeholder of its own kept as it is.
  EXPECT_EQ(zeq::QueueListing("Cutter", "COM2:"), FormatPattern(LoadText(text_id::kQueueOnPort), {"Cutter", "COM2:"}));
  EXPECT_EQ(zeq::QueueListing("50%s", "COM2:"), "50%s on COM2:");
}

TEST_F(CommIoTest, WrittenTextOfScsiAndFileTargets) {
  struct Case {
    const char* kind;
    CommSettings record;
    std::string text;
  };
  CommSettings scsi;
  scsi.Line = "SCSI";
  scsi.CDriver = "Gerber";
  scsi.SCSIAutoScan = true;
  scsi.SCSIAdapterNum = 1;
  scsi.SCSIPrinterID = 6;
  scsi.Baud = 9600;  // not a SCSI key: never written
  CommSettings file;
  file.Line = "FILE:";
  file.CDriver = "HP LaserJet";
  file.TargetDescription = "Plot file";
  file.TIME = "20";
  // The whole file is compared, so the order of keys counts, and so does any key too many. The
  // five keys from OUTPUT to TIME are written even when empty. Neither of these rows gets serial
  // keys: the Engrave device is on SCSI, and a Print device on FILE: gets only the target text.
  const Case cases[] = {
      {"Engrave", scsi,
       "[\\\\TESTPC]\r\nCutter=Cutter on SCSI\r\n"
       "[\\\\TESTPC\\Cutter]\r\nLine=SCSI\r\nCDriver=Gerber\r\n"
       "OUTPUT=\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=\r\nTIME=\r\n"
       "SCSIAutoScan=TRUE\r\nSCSIAdapterNum=1\r\nSCSIPrinterID=6\r\n"},
      {"Print", file,
       "[\\\\TESTPC]\r\nCutter=Cutter on FILE:\r\n"
       "[\\\\TESTPC\\Cutter]\r\nLine=FILE:\r\nCDriver=HP LaserJet\r\n"
       "OUTPUT=\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=\r\nTIME=20\r\n"
       "TargetDescription=Plot file\r\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(SpoolerFile());
    DeviceRegistry r(SpoolerFolder(), c.kind);
    EXPECT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, c.record, "TESTPC", "Cutter"))
        << c.kind << " on " << c.record.Line;
    EXPECT_EQ(SpoolerText(), c.text) << c.kind << " on " << c.record.Line;
  }
}

// Writes the same device twice, first on a serial port and then on the network, to show what the
// second write removes, keeps and adds.
TEST_F(CommIoTest, MovingToTcpIpDropsSerialKeysButKeepsXonXoff) {
  DeviceRegistry r(SpoolerFolder(), "Plot");
  CommSettings serial;
  serial.Line = "COM2:";
  serial.CDriver = "HPGL-LIN";
  serial.Baud = 9600;
  serial.Parity = "None";
  serial.XonXoff = true;
  ASSERT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, serial, "TESTPC", "Cutter"));
  EXPECT_EQ(r.GetChangeLevel(), 1);

  // XonXoff is left off in this record, yet the file still says TRUE afterwards: for this port the
  // key is neither deleted nor rewritten.
  CommSettings net;
  net.Line = "TCP/IP";
  net.CDriver = "HPGL-LIN";
  net.TCPIPAddress = "10.1.1.1";
  net.TCPIPPort = 9100;
  ASSERT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, net, "TESTPC", "Cutter"));
  // Kept keys keep their place; CDriver was deleted and comes back last.
  EXPECT_EQ(Written(), (KeyValues{{"Line", "TCP/IP"},
                                  {"OUTPUT", ""},
                                  {"NESTINGOUTPUT", ""},
                                  {"EXE", ""},
                                  {"ALGO", ""},
                                  {"TIME", ""},
                                  {"XonXoff", "TRUE"},
                                  {"CDriver", "HPGL-LIN"},
                                  {"TCPIPAddress", "10.1.1.1"},
                                  {"TCPIPPort", "9100"}}));
  // The listing under the computer is replaced, so the queue still has one entry and it names the
  // new port.
  EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC"), (KeyValues{{"Cutter", "Cutter on TCP/IP"}}));
}

TEST_F(CommIoTest, KeysWrittenByPortAndKind) {
  // Keeps the file's order, so the comparison below checks the sequence of the keys as well as
  // their presence.
  auto keysOf = [](const KeyValues& kv) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : kv) keys.push_back(k);
    return keys;
  };
  const std::vector<std::string> common = {"Line", "CDriver", "OUTPUT", "NESTINGOUTPUT", "EXE", "ALGO", "TIME"};
  const std::vector<std::string> serial = {"Baud", "Parity", "DataBits", "StopBits", "Dtr", "Rts", "CtsRts", "XonXoff"};
  // Takes the first list by value, so appending to it leaves the shared common list unchanged for
  // the next case.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* kind;
    const char* line;
    std::vector<std::string> extra;
  };
  // Lower-case "tcp/ip" with kind "plot" gets the serial keys, not the address and port. A Plot
  // device whose Line is no known port, such as a computer name, gets them too, while a Print
  // device on LPT1: gets nothing beyond the common keys.
  const Case cases[] = {
      {"Plot", "COM2:", serial},
      {"Engrave", "COM2:", serial},
      {"plot", "tcp/ip", serial},
      {"Plot", "TESTPC", serial},  // a nesting job device: its port is the computer
      {"Plot", "FILE:", join({"TargetDescription"}, serial)},
      {"Print", "FILE:", {"TargetDescription"}},
      {"Print", "LPT1:", {}},
      {"Print", "TCP/IP", {"TCPIPAddress", "TCPIPPort"}},
      {"Plot", "Ethernet to Parallel", {"TCPIPAddress", "TCPIPPort"}},
      {"Engrave", "SCSI", {"SCSIAutoScan", "SCSIAdapterNum", "SCSIPrinterID"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(SpoolerFile());
    DeviceRegistry r(SpoolerFolder(), c.kind);
    CommSettings s;
    // Only Line is set. Keys are written for fields left at their defaults too, so the list
    // depends on kind and port alone.
    s.Line = c.line;
    EXPECT_TRUE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, s, "TESTPC", "Cutter"))
        << c.kind << " on " << c.line;
    EXPECT_EQ(keysOf(Written()), join(common, c.extra)) << c.kind << " on " << c.line;
  }
}

}  // namespace
}  // namespace outrig
