/*
 * Checks the state behind the communication page without opening a window. A test builds a page on
 * a FakeSheet, changes its controls, calls the rule that belongs to the change, and then reads the
 * controls, the sheet's device entry and its settings. Initialise() comes first, as it fills the
 * lists and the starting selection. An added device is then stored through Next(), which also
 * names the page to follow, while an existing one goes through Finish(), which tells whether the
 * sheet may close. Messages go to a scripted prompter, so a test queues the answer before the call
 * that asks.
 */
#include "wizard/comm_page_state.h"

#include <gtest/gtest.h>

#include "platform/ports/ports.h"
#include "platform/machine/program_path.h"
#include "tests/wizard/fake_sheet.h"
#include "tests/support/installed.h"

namespace outrig::test {
namespace {

using platform::Answer;
using wizard::CommPageState;
using wizard::PageMode;

// Builds a port list from names alone; the second field of each port stays empty, and ok and error
// keep their defaults.
platform::PortList Ports(std::initializer_list<const char*> names) {
  platform::PortList list;
  for (const char* n : names) list.ports.push_back({n, ""});
  return list;
}

// A page in add mode, already initialised. By default it has two COM ports and one LPT port, and
// two printers given out of alphabetical order so that sorting can be seen.
struct AddPage {
  explicit AddPage(platform::PortList ports = Ports({"COM1:", "COM2:", "LPT1:"}),
                   std::vector<std::string> printers = {"Office", "Atelier"})
      : page(PageMode::Add, &sheet) {
    page.Initialise(ports, printers, &sheet.prompter);
  }
  // Declared before the page, which is handed its address: members are built in this order and
  // destroyed in reverse.
  FakeSheet sheet;
  CommPageState page;
};

TEST(CommPage, AddModeOpensWithTheStandardSetup) {
  AddPage p;
  const auto& c = p.page.controls;
  EXPECT_EQ(c.port.SelectedText(), "COM2:");
  EXPECT_EQ(c.baud.SelectedText(), "9600");
  EXPECT_EQ(c.parity.SelectedText(), "None");
  // dataBits and stopBits are positions in a choice, not bit counts: a later test stores 7 data
  // bits for position 0 and 2 stop bits for position 1.
  EXPECT_EQ(c.dataBits, 1);
  EXPECT_EQ(c.stopBits, 0);
  // These four handshakes are the ones a click on the standard protocol sets, so a new page
  // already agrees with its selected protocol.
  EXPECT_FALSE(c.dtr);
  EXPECT_TRUE(c.ctsRts);
  EXPECT_TRUE(c.xonXoff);
  EXPECT_TRUE(c.rts);
  EXPECT_EQ(c.protocol, wizard::kStandard);
  EXPECT_TRUE(c.serialEnabled);
  EXPECT_TRUE(c.port.enabled);
  EXPECT_FALSE(c.printer.enabled);
  EXPECT_TRUE(c.pageEnabled);
  // Sorted case-insensitively, the first printer selected.
  EXPECT_EQ(c.printer.Items(), (std::vector<std::string>{"Atelier", "Office"}));
  EXPECT_EQ(c.printer.SelectedText(), "Atelier");
  EXPECT_EQ(c.baud.Items(), (std::vector<std::string>{"9600", "14400", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(c.parity.Items(), (std::vector<std::string>{"None", "Odd", "Even"}));
  EXPECT_TRUE(p.sheet.prompter.asked().empty());
}

// A new device starts on COM2: where there is one, else on the machine's
// first port; only a machine without ports starts on none.
TEST(CommPage, AddModeStartsOnCom2ElseOnTheFirstPort) {
  AddPage noCom2(Ports({"COM1:", "LPT1:"}));
  EXPECT_EQ(noCom2.page.controls.port.SelectedText(), "COM1:");
  EXPECT_TRUE(noCom2.page.controls.serialEnabled);
  AddPage lptOnly(Ports({"LPT1:"}));
  EXPECT_EQ(lptOnly.page.controls.port.SelectedText(), "LPT1:");
  // With no ports the list still holds the fixed targets checked below, yet none of them is chosen
  // for the user.
  AddPage none(Ports({}));
  EXPECT_EQ(none.page.controls.port.Selected(), -1);
  // The record's other targets are always offered.
  for (const char* target : {"TCP/IP", "Ethernet to Parallel", "SCSI"}) {
    const auto& items = none.page.controls.port.Items();
    EXPECT_NE(std::find(items.begin(), items.end(), target), items.end()) << target;
  }
}

TEST(CommPage, RefreshKeepsTheChosenPortWhileItExists) {
  AddPage p;
  p.page.controls.port.SelectPrefix("LPT1:");
  p.page.ApplyPortRule();
  // The new list lacks COM2: but still has LPT1:, so the choice survives and the serial controls
  // stay off.
  p.page.RefreshPorts(Ports({"COM1:", "COM3:", "LPT1:"}));
  EXPECT_EQ(p.page.controls.port.SelectedText(), "LPT1:");
  EXPECT_FALSE(p.page.controls.serialEnabled);
  // Once LPT1: is gone the page selects nothing rather than some other port. Having no port counts
  // as serial here, so the serial controls come back on.
  p.page.RefreshPorts(Ports({"COM1:"}));
  EXPECT_EQ(p.page.controls.port.Selected(), -1) << "the adapter was unplugged";
  EXPECT_TRUE(p.page.controls.serialEnabled);
}

TEST(CommPage, FailedPortEnumerationIsShownAndAddsNothing) {
  FakeSheet sheet;
  // Initialise() asks at once when the enumeration failed, so the answer has to be waiting
  // already.
  sheet.prompter.Then(Answer::Ok);
  CommPageState page(PageMode::Add, &sheet);
  platform::PortList failed;
  failed.ok = false;
  failed.error = "/sys/class/tty: Not a directory";
  page.Initialise(failed, {}, &sheet.prompter);
  ASSERT_EQ(sheet.prompter.asked().size(), 1u);
  EXPECT_EQ(sheet.prompter.asked()[0].caption, "GetLastError");
  EXPECT_EQ(sheet.prompter.asked()[0].text, failed.error);
  EXPECT_EQ(page.controls.port.Selected(), -1);
}

// A click on a protocol sets the driver word and the four handshakes together. The columns of the
// table are dtr, ctsRts, xonXoff and rts, after the choice and its driver.
TEST(CommPage, ProtocolClicksSetDriverAndHandshakes) {
  struct Case {
    int choice;
    const char* driver;
    bool dtr, ctsRts, xonXoff, rts;
  };
  const Case cases[] = {
      {wizard::kStandard, "HPGL-LIN", false, true, true, true},
      {wizard::kGerber, "Gerber", false, true, false, true},
      {wizard::kLectra, "Lectra", false, false, true, false},
  };
  for (const Case& c : cases) {
    AddPage p;
    // Start from handshakes that differ from every row.
    p.page.controls.dtr = true;
    p.page.controls.ctsRts = !c.ctsRts;
    p.page.controls.xonXoff = !c.xonXoff;
    p.page.controls.rts = !c.rts;
    p.page.ProtocolClicked(c.choice);
    const auto& k = p.page.controls;
    EXPECT_EQ(p.page.values.driver, c.driver) << c.driver;
    EXPECT_EQ(k.dtr, c.dtr) << c.driver;
    EXPECT_EQ(k.ctsRts, c.ctsRts) << c.driver;
    EXPECT_EQ(k.xonXoff, c.xonXoff) << c.driver;
    EXPECT_EQ(k.rts, c.rts) << c.driver;
    EXPECT_TRUE(k.serialEnabled) << c.driver;
    EXPECT_FALSE(k.printer.enabled) << c.driver;
  }
}

TEST(CommPage, VantJetTakesLpt1OrClearsThePort) {
  AddPage withLpt;
  // VantJet is the protocol that leaves the handshakes alone. The page opens with dtr off, so
  // turning it on first shows that the click did not reset it.
  withLpt.page.controls.dtr = true;
  withLpt.page.ProtocolClicked(wizard::kVantJet);
  EXPECT_EQ(withLpt.page.controls.port.SelectedText(), "LPT1:");
  EXPECT_FALSE(withLpt.page.controls.serialEnabled);
  EXPECT_TRUE(withLpt.page.controls.dtr) << "handshakes stay as they were";
  EXPECT_EQ(withLpt.page.values.driver, "VantJet");

  AddPage noLpt(Ports({"COM1:", "COM2:"}));
  // Switched off beforehand, so that finding it on afterwards shows the click applied the port
  // rule to the cleared selection.
  noLpt.page.controls.serialEnabled = false;
  noLpt.page.ProtocolClicked(wizard::kVantJet);
  EXPECT_EQ(noLpt.page.controls.port.Selected(), -1);
  EXPECT_TRUE(noLpt.page.controls.serialEnabled);
}

// Two rules meet on the same controls. The protocol decides between printer and port, and a
// nesting job switches off protocol, port and serial settings on top of that. Taking the nesting
// tick away must bring back what the protocol allows, not simply switch everything on.
TEST(CommPage, LanPrinterAndNestingRules) {
  AddPage p;
  p.page.ProtocolClicked(wizard::kLanPrinter);
  EXPECT_EQ(p.page.values.driver, "LAN Printer");
  EXPECT_TRUE(p.page.controls.printer.enabled);
  EXPECT_FALSE(p.page.controls.serialEnabled);
  EXPECT_FALSE(p.page.controls.port.enabled);

  p.page.controls.nesting = true;
  p.page.ApplyNestingRule();
  EXPECT_FALSE(p.page.controls.protocolEnabled);
  EXPECT_FALSE(p.page.controls.serialEnabled);
  EXPECT_FALSE(p.page.controls.port.enabled);
  EXPECT_TRUE(p.page.controls.printer.enabled) << "the printer list is not touched";

  // Unticking gives back what the protocol allows: a LAN printer names a
  // printer, so its port and serial settings stay off.
  p.page.controls.nesting = false;
  p.page.ApplyNestingRule();
  EXPECT_TRUE(p.page.controls.protocolEnabled);
  EXPECT_FALSE(p.page.controls.serialEnabled);
  EXPECT_FALSE(p.page.controls.port.enabled);
  // COM2: has been selected since the page opened, so going back to the standard protocol turns
  // the serial settings on without a new choice of port.
  p.page.ProtocolClicked(wizard::kStandard);
  EXPECT_TRUE(p.page.controls.serialEnabled) << "a COM port with the standard protocol";
  EXPECT_TRUE(p.page.controls.port.enabled);
}

// Only a serial line has a baud rate, parity, bits and handshakes.
TEST(CommPage, SerialControlsAreOnOnlyForACommPort) {
  const struct {
    const char* port;
    bool serial;
  } cases[] = {{"COM1:", true},
               {"COM2:", true},
               {"LPT1:", false},
               {"FILE:", false},
               {"TCP/IP", false},
               {"SCSI", false},
               {"Ethernet to Parallel", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    // FILE: has to be passed in as a port, while TCP/IP, SCSI and Ethernet to Parallel are targets
    // the page offers by itself.
    AddPage p(Ports({"COM1:", "COM2:", "LPT1:", "FILE:"}));
    // Asserted because a target that was not found would leave the test judging some other
    // selection.
    ASSERT_TRUE(p.page.controls.port.SelectPrefix(c.port));
    p.page.ApplyPortRule();
    EXPECT_EQ(p.page.controls.serialEnabled, c.serial);
  }
}

// A port is demanded unless the device is a LAN printer or the page describes a nesting job. The
// refusal shows one message, and the allowed cases show none.
TEST(CommPage, NextWithoutAPortIsRefusedWhereTheDeviceNeedsOne) {
  const struct {
    const char* name;
    int protocol;
    bool nesting, port;
    bool refused;
  } cases[] = {
      {"no port, standard protocol", wizard::kStandard, false, false, true},
      {"no port, Gerber", wizard::kGerber, false, false, true},
      {"a port", wizard::kStandard, false, true, false},
      {"no port, a LAN printer", wizard::kLanPrinter, false, false, false},
      {"no port, a nesting job", wizard::kStandard, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddPage p;
    // The protocol is clicked before the port is cleared, so that nothing the click does to the
    // port can undo the case being set up.
    p.page.ProtocolClicked(c.protocol);
    if (!c.port) p.page.controls.port.ClearSelection();
    p.page.controls.nesting = c.nesting;
    if (c.refused) p.sheet.prompter.Then(Answer::Ok);
    EXPECT_EQ(p.page.RefuseNextWithoutPort(&p.sheet.prompter), c.refused);
    // Asserted because the text check below reads the first message, which must exist.
    ASSERT_EQ(p.sheet.prompter.asked().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(p.sheet.prompter.asked()[0].text, "Please choose the port the device is connected to.");
    }
  }
}

TEST(CommPage, SelectingAnLptPortDisablesTheSerialControls) {
  AddPage p;
  p.page.controls.port.SelectPrefix("LPT1:");
  p.page.ApplyPortRule();
  EXPECT_FALSE(p.page.controls.serialEnabled);
  p.page.controls.port.SelectPrefix("COM1:");
  p.page.ApplyPortRule();
  EXPECT_TRUE(p.page.controls.serialEnabled);
}

// Next() turns the protocol into the device's names, type and server flags, and into the driver
// stored in the settings. For a LAN printer the type becomes "Print" and the stored driver is the
// name of the chosen printer.
TEST(CommPage, NextAppliesTheProtocolToTheDevice) {
  struct Case {
    int choice;
    const char* driverName;
    const char* model;
    const char* type;
    int gerber, vantjet, lectra, raw;
    const char* cdriver;
  };
  const Case cases[] = {
      {wizard::kStandard, "Others", "Plotters", "Plot", 0, 0, 0, 0, "HPGL-LIN"},
      {wizard::kGerber, "Gerber", "Gerber", "Plot", 1, 0, 0, 0, "Gerber"},
      {wizard::kLectra, "Lectra", "Lectra", "Plot", 0, 0, 1, 0, "Lectra"},
      {wizard::kVantJet, "VantJet", "VantJet", "Plot", 0, 1, 0, 0, "VantJet"},
      {wizard::kLanPrinter, "LAN Printer", "LAN Printer", "Print", 0, 0, 0, 1, "Office"},
  };
  for (const Case& c : cases) {
    AddPage p;
    // Both flags start at 1, so the rows that expect 0 show that Next() clears flags as well as
    // setting them.
    p.sheet.entry->UseGerberServer = p.sheet.entry->UseLectraServer = 1;  // left from an earlier Next
    p.page.ProtocolClicked(c.choice);
    // Atelier is selected when the page opens, so finding Office in the settings proves that the
    // choice was used.
    p.page.controls.printer.SelectPrefix("Office");
    // The move from COM2: to COM1: shows that the line comes from the page. VantJet is left out
    // because its click has already chosen LPT1:, which the row expects.
    if (c.choice != wizard::kVantJet) p.page.controls.port.SelectPrefix("COM1:");
    EXPECT_EQ(p.page.Next(), CommPageState::NextPage::Name) << c.driverName;
    const DeviceEntry& e = *p.sheet.entry;
    EXPECT_EQ(e.DriverName, c.driverName);
    EXPECT_EQ(e.MachineModel, c.model) << c.driverName;
    EXPECT_EQ(e.Type, c.type) << c.driverName;
    EXPECT_EQ(e.UseGerberServer, c.gerber) << c.driverName;
    EXPECT_EQ(e.UseVantJetServer, c.vantjet) << c.driverName;
    EXPECT_EQ(e.UseLectraServer, c.lectra) << c.driverName;
    EXPECT_EQ(e.UseRawPrintServer, c.raw) << c.driverName;
    EXPECT_EQ(p.sheet.settings->CDriver, c.cdriver) << c.driverName;
    EXPECT_EQ(p.sheet.settings->Line, c.choice == wizard::kVantJet ? "LPT1:" : "COM1:") << c.driverName;
  }
}

TEST(CommPage, NextStoresThePageValuesOverTheModelDefaults) {
  AddPage p;
  // The driver file would set a port, a driver and handshakes of its own.
  p.sheet.onReload = [](CommSettings& r) {
    r.Line = "COM9:";
    r.CDriver = "Other";
    r.Dtr = true;
    r.TCPIPAddress = "10.0.0.7";
  };
  p.page.controls.baud.SelectPrefix("38400");
  p.page.controls.parity.SelectPrefix("Even");
  // Positions again: 0 is stored as 7 data bits, and 1 below as 2 stop bits.
  p.page.controls.dataBits = 0;
  p.page.controls.stopBits = 1;
  p.page.ProtocolClicked(wizard::kLectra);
  p.page.Next();
  const CommSettings& r = *p.sheet.settings;
  EXPECT_EQ(r.Line, "COM2:");
  EXPECT_EQ(r.CDriver, "Lectra");
  EXPECT_EQ(r.Baud, 38400);
  EXPECT_EQ(r.Parity, "Even");
  EXPECT_EQ(r.DataBits, 7);
  EXPECT_EQ(r.StopBits, 2);
  // The defaults turned Dtr on. The Lectra click had set it off on the page, and the page wins.
  EXPECT_FALSE(r.Dtr);
  EXPECT_FALSE(r.CtsRts);
  EXPECT_TRUE(r.XonXoff);
  EXPECT_FALSE(r.Rts);
  EXPECT_EQ(r.TCPIPAddress, "10.0.0.7") << "what the page has no control for comes from the model";
}

TEST(CommPage, NestingJobNextStoresTheComputerAndLeadsToTheNestingPage) {
  // The computer name has 17 letters and the stored line keeps the first 15, up to the letter O.
  FixedMachine machine("ABCDEFGHIJKLMNOPQ", "/opt/suite/lib/liboutrig.so");
  const Installed<platform::SetRunningProgramPath> host("/opt/suite/bin/Host.exe");
  AddPage p;
  // With nesting ticked, Next() stores the computer name as the line instead of a port, and leads
  // to the nesting page instead of the name page.
  p.page.controls.nesting = true;
  p.page.ApplyNestingRule();
  EXPECT_EQ(p.page.Next(), CommPageState::NextPage::Nesting);
  EXPECT_EQ(p.sheet.settings->Line, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(p.sheet.entry->UseCustomServer, 1);
  EXPECT_EQ(p.sheet.entry->CustomServer, "Host.exe") << "the program, not the library";
}

TEST(CommPage, GenericDriverNextLeavesTheRecordButForItsLine) {
  AddPage p;
  // For the generic driver Next() stores the line alone: the chosen 115200 never reaches the
  // settings, whose Baud stays 0.
  p.sheet.generic = true;
  p.page.controls.baud.SelectPrefix("115200");
  p.page.Next();
  EXPECT_EQ(p.sheet.settings->Line, "COM2:");
  EXPECT_EQ(p.sheet.settings->Baud, 0);
}

TEST(CommPage, RemoteDeviceLocksThePageAndWarns) {
  FakeSheet sheet(PageMode::Properties);
  // Set before Initialise(), which reads it to lock the page and give the first warning.
  sheet.entry->IsRemote = true;
  sheet.prompter.Then(Answer::Ok);
  CommPageState page(PageMode::Properties, &sheet);
  page.Initialise(Ports({"COM1:"}), {}, &sheet.prompter);
  EXPECT_FALSE(page.controls.pageEnabled);
  ASSERT_EQ(sheet.prompter.asked().size(), 1u);
  EXPECT_EQ(sheet.prompter.asked()[0].text,
            "This is a remote computer, you can't change communication\n setting on remote computer!");
  EXPECT_EQ(sheet.prompter.asked()[0].caption, "ZEQ tovrin ");
  EXPECT_EQ(sheet.prompter.asked()[0].icon, platform::Icon::Stop);

  // A later call to RemoteWarning() asks again with a different text, so it needs an answer of its
  // own.
  sheet.prompter.Then(Answer::Ok);
  page.RemoteWarning(&sheet.prompter);
  ASSERT_EQ(sheet.prompter.asked().size(), 2u);
  EXPECT_EQ(sheet.prompter.asked()[1].text, "You Can't change the setting, this is a network computer!");

  // A local device gives no warning.
  AddPage local;
  local.page.RemoteWarning(&local.sheet.prompter);
  EXPECT_TRUE(local.sheet.prompter.asked().empty());
}

// A page in properties mode on a copy of the given record. The caller's record stays as it was, so
// a test can compare against it or open several pages from it.
struct PropertiesPage {
  explicit PropertiesPage(const CommSettings& record, platform::PortList ports = Ports({"COM1:", "COM2:", "LPT1:"}),
                          std::vector<std::string> printers = {"Office"})
      : sheet(PageMode::Properties), page(PageMode::Properties, &sheet) {
    *sheet.settings = record;
    // Runs after the record has been copied into the sheet, because the controls are filled from
    // those settings.
    page.Initialise(ports, printers, &sheet.prompter);
  }
  FakeSheet sheet;
  CommPageState page;
};

TEST(CommPage, PropertiesOpenFromTheRecord) {
  // A record without a driver word opens as a LAN printer with no printer selected, so the port is
  // off even though the record names COM1:.
  CommSettings empty;
  empty.Line = "COM1:";
  PropertiesPage lan(empty);
  EXPECT_EQ(lan.page.controls.protocol, wizard::kLanPrinter);
  EXPECT_EQ(lan.page.controls.printer.Selected(), -1);
  EXPECT_TRUE(lan.page.controls.printer.enabled);
  EXPECT_FALSE(lan.page.controls.port.enabled);
  EXPECT_EQ(lan.page.controls.baud.SelectedText(), "9600") << "Baud 0 selects the first rate";
  EXPECT_EQ(lan.page.controls.parity.SelectedText(), "None");

  CommSettings lpt;
  lpt.Line = "LPT1:";
  // Driver words are matched without regard to case, so "hpgl-lin" opens as the standard protocol.
  lpt.CDriver = "hpgl-lin";
  lpt.Baud = 19200;
  lpt.Parity = "Odd";
  PropertiesPage standard(lpt);
  EXPECT_EQ(standard.page.controls.protocol, wizard::kStandard);
  EXPECT_EQ(standard.page.controls.port.SelectedText(), "LPT1:");
  EXPECT_FALSE(standard.page.controls.serialEnabled);
  EXPECT_FALSE(standard.page.controls.printer.enabled);
  EXPECT_EQ(standard.page.controls.baud.SelectedText(), "19200");
  EXPECT_EQ(standard.page.controls.parity.SelectedText(), "Odd");

  CommSettings printer;
  printer.Line = "FILE:";
  // "office" is none of the known driver words, so it is taken as a printer's name and found as
  // "Office", again without regard to case.
  printer.CDriver = "office";
  PropertiesPage named(printer);
  EXPECT_EQ(named.page.controls.printer.SelectedText(), "Office");
}

// The page hands the sheet its edit, or none; the spooler is told by the
// sheet's confirmation in manager/ (the properties tests of the dialog count
// that notice), never by the page.
TEST(CommPage, PropertiesFinishWithoutChangesWritesNothingAndTellsNoOne) {
  CountingNotifier notifier;
  CommSettings r;
  r.Line = "COM1:";
  r.CDriver = "Gerber";
  r.Baud = 9600;
  r.Parity = "None";
  PropertiesPage p(r);
  // Finish() goes through the sheet's confirmation even when nothing changed. The fake counts
  // confirmations and saves apart, which is how one confirmation with no save can be told from a
  // real edit.
  EXPECT_TRUE(p.page.Finish()) << "nothing to save closes the sheet";
  EXPECT_EQ(p.sheet.rewrites, 0);
  EXPECT_TRUE(*p.sheet.settings == r);
  EXPECT_EQ(p.sheet.confirmations, 1) << "OK without a change is still a confirmation";
  EXPECT_EQ(p.sheet.saves, 0);
  EXPECT_TRUE(notifier.posts.empty());
}

// Each block opens a new page from the same record. A changed baud rate is saved without touching
// the device entry; a changed driver also rewrites the entry, because its server flags depend on
// the driver.
TEST(CommPage, PropertiesFinishRewritesTheDeviceOnlyWhenTheDriverChanged) {
  CountingNotifier notifier;
  CommSettings r;
  r.Line = "COM1:";
  r.CDriver = "HPGL-LIN";
  r.Baud = 9600;
  r.Parity = "None";
  {
    PropertiesPage p(r);
    p.page.controls.baud.SelectPrefix("57600");
    EXPECT_TRUE(p.page.Finish());
    EXPECT_EQ(p.sheet.rewrites, 0);
    EXPECT_EQ(p.sheet.settings->Baud, 57600);
    EXPECT_EQ(p.sheet.confirmations, 1);
    EXPECT_EQ(p.sheet.saves, 1);
  }
  {
    PropertiesPage p(r);
    p.page.ProtocolClicked(wizard::kGerber);
    EXPECT_TRUE(p.page.Finish());
    EXPECT_EQ(p.sheet.rewrites, 1);
    EXPECT_EQ(p.sheet.entry->UseGerberServer, 1);
    EXPECT_EQ(p.sheet.settings->CDriver, "Gerber");
  }
  {
    PropertiesPage p(r);
    p.page.ProtocolClicked(wizard::kLanPrinter);
    p.page.controls.printer.SelectPrefix("Office");
    EXPECT_TRUE(p.page.Finish());
    EXPECT_EQ(p.sheet.settings->CDriver, "Office") << "a LAN printer's driver is its printer";
  }
  {
    // A refused edit keeps the sheet open; with nothing edited there is
    // nothing to refuse.
    PropertiesPage p(r);
    // The refusal is in force for both calls. The first has no edit and still returns true; the
    // second brings a new baud rate and returns false. Both count as confirmations, and the stored
    // rate stays at 9600.
    p.sheet.refuseSave = true;
    EXPECT_TRUE(p.page.Finish());
    p.page.controls.baud.SelectPrefix("57600");
    EXPECT_FALSE(p.page.Finish());
    EXPECT_EQ(p.sheet.confirmations, 2);
    EXPECT_EQ(p.sheet.settings->Baud, 9600);
  }
  EXPECT_TRUE(notifier.posts.empty());
}

// A known driver word, in upper or lower case, sets its own flag and clears the other three;
// "hpgl-lin" clears all four. A word that is none of these, such as the printer name "Office",
// leaves the flags at the 1 they started with.
TEST(CommPage, ServerFlagsFollowTheDriverWord) {
  struct Case {
    const char* driver;
    int gerber, vantjet, lectra, raw;
  };
  const Case cases[] = {
      {"hpgl-lin", 0, 0, 0, 0}, {"GERBER", 1, 0, 0, 0}, {"Lectra", 0, 0, 1, 0},
      {"vantjet", 0, 1, 0, 0},  {"Office", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    DeviceEntry e("Plot");
    // All four start at 1, so that both a cleared flag and an untouched one can be recognised.
    e.UseGerberServer = e.UseVantJetServer = e.UseLectraServer = e.UseRawPrintServer = 1;
    wizard::SetServerFlagsFromDriver(e, c.driver);
    EXPECT_EQ(e.UseGerberServer, c.gerber) << c.driver;
    EXPECT_EQ(e.UseVantJetServer, c.vantjet) << c.driver;
    EXPECT_EQ(e.UseLectraServer, c.lectra) << c.driver;
    EXPECT_EQ(e.UseRawPrintServer, c.raw) << c.driver;
  }
}

}  // namespace
}  // namespace outrig::test
