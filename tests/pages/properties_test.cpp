// Editing an installed device's communication settings in properties mode,
// with a spooler listening on a private session bus, and every field of the
// page going page, record, file, record, page unchanged.

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <filesystem>
#include <optional>

#include "tests/support/qt/pages_fixture.h"
#include "tests/support/device_kinds.h"
#include "tests/support/qt/ui_fixture.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "platform/bus/dbus/spooler_bus.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// Drives the properties page of one installed device through the real wizard and compares three
// views of its settings: the controls, the record and the spooler file. A test writes a known
// file, Properties loads it into a fresh registry, opens the wizard modally and lets a callback
// act on the page before OK or Cancel. Read turns the controls into a Shown value and Show does
// the reverse, so a round trip is Show, OK, reopen, Read, compare. State passes from one opening
// to the next only through the spooler file, which each case therefore rewrites first.
constexpr char kOneDevice[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Cutter on COM1:\r\n"
    "[Foreign]\r\nKept=yes\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=KORVAL.EXE\r\nLine=COM1:\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=10.1.2.3\r\nTCPIPPort=9100\r\n"
    "SCSIAutoScan=TRUE\r\nSCSIAdapterNum=1\r\nSCSIPrinterID=4\r\nTargetDescription=plot.out\r\n"
    "Baud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=TRUE\r\n";

// What the page shows.
struct Shown {
  std::string port, baud, parity, printer;
  // These are positions in the id lists given to Checked, not the values themselves: dataBits 0 is
  // 7 bits and 1 is 8, stopBits 0 is 1 bit and 1 is 2. -1 means no button of the group is checked.
  int dataBits = -1, stopBits = -1, protocol = -1;
  bool dtr = false, rts = false, ctsRts = false, xonXoff = false;
  // The comparison takes in a new field by itself, but Read, Show and the printing operator each
  // list the fields by hand and must be extended with it.
  bool operator==(const Shown&) const = default;
};

// Lets a failed EXPECT_EQ on two Shown values print their fields instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.port << " " << s.baud << " " << s.parity << " printer=" << s.printer << " data=" << s.dataBits
            << " stop=" << s.stopBits << " protocol=" << s.protocol << " dtr=" << s.dtr << " rts=" << s.rts
            << " cts=" << s.ctsRts << " xon=" << s.xonXoff;
}

// Returns the position of the first checked button, so the order of `ids` is the encoding. With
// {1020, 1023} and 1023 checked the result is 1.
int Checked(QWidget* w, std::initializer_list<int> ids) {
  int i = 0;
  for (int id : ids) {
    if (Control<QRadioButton>(w, id)->isChecked()) return i;
    ++i;
  }
  return -1;
}

// Reads disabled controls too. A field that the chosen protocol or port switches off still counts
// in the comparison with whatever it displays.
Shown Read(QWidget* w) {
  Shown s;
  s.port = Control<QComboBox>(w, 1101)->currentText().toStdString();
  s.baud = Control<QComboBox>(w, 1107)->currentText().toStdString();
  s.parity = Control<QComboBox>(w, 1109)->currentText().toStdString();
  s.printer = Control<QComboBox>(w, 1102)->currentText().toStdString();
  s.dataBits = Checked(w, {1020, 1023});
  s.stopBits = Checked(w, {1120, 1016});
  // The order must match kProtocols in Show, or a protocol that was read would be set as another
  // one.
  s.protocol = Checked(w, {1009, 1010, 1013, 1018, 1019});
  s.dtr = Control<QCheckBox>(w, 1105)->isChecked();
  s.rts = Control<QCheckBox>(w, 1111)->isChecked();
  s.ctsRts = Control<QCheckBox>(w, 1121)->isChecked();
  s.xonXoff = Control<QCheckBox>(w, 1123)->isChecked();
  return s;
}

void SetCheck(QWidget* w, int id, bool on) {
  auto* box = Control<QCheckBox>(w, id);
  // A click toggles the box, so it is sent only when the state differs. Unlike setChecked it also
  // emits clicked, and it does nothing on a disabled box.
  if (box->isChecked() != on) box->click();
}

// Makes the page show `s`, as a user would: protocol first, then the rest.
void Show(QWidget* w, const Shown& s) {
  static constexpr int kProtocols[] = {1009, 1010, 1013, 1018, 1019};
  // Choosing a protocol can change other controls: clicking 1010 alone turns XON/XOFF off. Done
  // last, it could overwrite values already set here. The index must be 0 to 4, so a Shown with
  // protocol -1 cannot be passed.
  Control<QRadioButton>(w, kProtocols[s.protocol])->click();
  if (s.protocol == 4) Pick(Control<QComboBox>(w, 1102), QString::fromStdString(s.printer));
  if (Control<QComboBox>(w, 1101)->isEnabled()) Pick(Control<QComboBox>(w, 1101), QString::fromStdString(s.port));
  // The baud list stands for the whole serial group: while it is disabled, none of the serial
  // values in `s` is applied.
  if (Control<QComboBox>(w, 1107)->isEnabled()) {
    Pick(Control<QComboBox>(w, 1107), QString::fromStdString(s.baud));
    Pick(Control<QComboBox>(w, 1109), QString::fromStdString(s.parity));
    Control<QRadioButton>(w, s.dataBits ? 1023 : 1020)->click();
    Control<QRadioButton>(w, s.stopBits ? 1016 : 1120)->click();
    SetCheck(w, 1105, s.dtr);
    SetCheck(w, 1111, s.rts);
    SetCheck(w, 1121, s.ctsRts);
    SetCheck(w, 1123, s.xonXoff);
  }
}

class PropertiesTest : public PagesTest {
 protected:
  PropertiesTest() {
    std::filesystem::create_directories(SpoolerFolder());
    WriteWholeFile(SpoolerFile(), kOneDevice);
  }
  // Opens the properties of Cutter, runs `act` on the page and presses OK
  // (or Cancel); returns what the page showed when it opened.
  Shown Properties(const std::function<void(CPlotterWizard*)>& act, bool ok = true, const std::string& queue = "Cutter",
                   const std::string& kind = "Plot") {
    DeviceRegistry registry(kind);
    Load(registry);
    const std::string computer = "TESTPC";
    EXPECT_GE(registry.FindAndSelect(queue, &computer), 0) << queue;
    CPlotterWizard wizard(&registry, CPlotterWizard::PropertiesMode{});
    wizard.SetPrompter(&prompter_);
    Shown opened;
    ModalDriver driver;
    driver.On<CPlotterWizard>(
        "properties page",
        [&](CPlotterWizard* w) {
          opened = Read(w);
          act(w);
          if (!ok) {
            w->reject();
            return;
          }
          // A nesting job's OK is on the nesting page, after Next.
          if (CanPress(w, QWizard::NextButton)) {
            w->button(QWizard::NextButton)->click();
            QElapsedTimer clock;
            clock.start();
            while (!(OnPage(w, ui::kPageNesting) && CanPress(w, QWizard::FinishButton)) && clock.elapsed() < 3000)
              QTest::qWait(5);
          }
          EXPECT_EQ(w->button(QWizard::FinishButton)->text(), "OK");
          w->button(QWizard::FinishButton)->click();
        },
        {},
        [](CPlotterWizard* w) {
          return OnPage(w, ui::kPageCommunicate) &&
                 (CanPress(w, QWizard::FinishButton) || CanPress(w, QWizard::NextButton));
        });
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return opened;
  }
};

TEST_F(PropertiesTest, ChangingTheProtocolRewritesTheDeviceAndTellsTheSpooler) {
  if (PrivateSessionBus().empty()) GTEST_SKIP() << "no dbus-daemon";
  ui::DbusSpoolerNotifier notifier;
  std::optional<test::Installed<platform::SetSpoolerNotifier>> installed(&notifier);
  SpoolerCatcher spooler;
  ASSERT_TRUE(spooler.registered());

  const Shown opened = Properties([](CPlotterWizard* w) { Control<QRadioButton>(w, 1010)->click(); });
  EXPECT_EQ(opened.protocol, 0);
  EXPECT_EQ(opened.port, "COM1:");
  const std::string text = SpoolerText();
  EXPECT_NE(text.find("DriverName=Others\r\nMachineModel=Plotters\r\nServer=Ferrow.exe\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Line=COM1:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CDriver=Gerber\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("XonXoff=FALSE\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Foreign]\r\nKept=yes\r\n"), std::string::npos) << text;

  QElapsedTimer clock;
  clock.start();
  while (spooler.notices.empty() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  installed.reset();
  ASSERT_EQ(spooler.notices.size(), 1u);
  EXPECT_EQ(spooler.notices[0].message, 1025);
  EXPECT_EQ(spooler.notices[0].first, 2);
  EXPECT_EQ(spooler.notices[0].second, 0);
}

TEST_F(PropertiesTest, OkWithoutChangesWritesNothingAndCancelStoresNothing) {
  CountingNotifierForPages notifier;
  Properties([](CPlotterWizard*) {});
  EXPECT_EQ(SpoolerText(), kOneDevice);
  // OK posts a notice even when nothing was edited; the count stays at 1 after the cancelled run
  // below.
  EXPECT_EQ(notifier.posts, 1);
  Properties([](CPlotterWizard* w) { Control<QRadioButton>(w, 1013)->click(); }, false);
  EXPECT_EQ(SpoolerText(), kOneDevice);
  EXPECT_EQ(notifier.posts, 1) << "Cancel sends no notice";
}

// A save refused after OK (the device was removed meanwhile) is told, the
// sheet stays open with what was typed, and no notice is sent; Cancel then
// leaves the file as the other process wrote it.
TEST_F(PropertiesTest, ARefusedSaveIsToldAndKeepsTheSheetOpen) {
  CountingNotifierForPages notifier;
  const std::string removed = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n[Foreign]\r\nKept=yes\r\n";
  prompter_.Then(Answer::Ok);
  Properties(
      [&](CPlotterWizard* w) {
        Pick(Control<QComboBox>(w, 1107), "19200");
        WriteWholeFile(SpoolerFile(), removed);
        w->button(QWizard::FinishButton)->click();
        EXPECT_TRUE(w->isVisible()) << "a refused save keeps the sheet open";
        ASSERT_EQ(prompter_.asked().size(), 1u);
        EXPECT_NE(prompter_.asked()[0].text.find("Cutter"), std::string::npos) << prompter_.asked()[0].text;
        EXPECT_EQ(Control<QComboBox>(w, 1107)->currentText(), "19200") << "what was typed is kept";
        EXPECT_EQ(notifier.posts, 0);
      },
      false);
  EXPECT_EQ(SpoolerText(), removed);
  EXPECT_EQ(notifier.posts, 0);
  EXPECT_EQ(prompter_.asked().size(), 1u);
}

TEST_F(PropertiesTest, OkWithoutChangesLeavesEveryKindOfDeviceByteForByte) {
  PrivateCupsd cupsd(false);
  // Evaluated left to right: the daemon is started only if its program can be run, and the queue
  // is added only once it is up. If a step fails, just the printer devices are skipped.
  const bool printers = access("/usr/sbin/cupsd", X_OK) == 0 && cupsd.Start() && cupsd.AddQueue("Office");
  for (const DeviceOfKind& c : DevicesOfEveryKind()) {
    if (c.printer && !printers) continue;
    const std::string file = c.File();
    WriteWholeFile(SpoolerFile(), file);
    // Starts as the opposite of the expected value, so the check fails if the callback never runs.
    bool nestingShown = !c.nesting;
    const Shown opened = Properties([&](CPlotterWizard* w) { nestingShown = Control<QCheckBox>(w, 167)->isChecked(); },
                                    true, "D", c.kind);
    EXPECT_EQ(nestingShown, c.nesting) << c.what;
    EXPECT_EQ(opened.protocol, c.protocol) << c.what;
    // A nesting job's line names its computer; a LAN printer's port is off.
    if (!c.nesting && !c.printer) {
      EXPECT_EQ(opened.port, c.line) << c.what;
    }
    EXPECT_EQ(SpoolerText(), file) << c.what;
  }
}

TEST_F(PropertiesTest, EveryFieldComesBackUnchanged) {
  PrivateCupsd cupsd(false);
  const bool printers = access("/usr/sbin/cupsd", X_OK) == 0 && cupsd.Start() && cupsd.AddQueue("Office");
  const Shown base{"COM1:", "9600", "None", "", 1, 0, 0, false, true, true, true};
  struct Case {
    const char* what;
    std::function<void(Shown&)> change;
  };
  std::vector<Case> cases;
  for (const char* baud : {"9600", "14400", "19200", "38400", "57600", "115200"})
    cases.push_back({baud, [baud](Shown& s) { s.baud = baud; }});
  for (const char* parity : {"None", "Odd", "Even"})
    cases.push_back({parity, [parity](Shown& s) { s.parity = parity; }});
  cases.push_back({"7 data bits", [](Shown& s) { s.dataBits = 0; }});
  cases.push_back({"2 stop bits", [](Shown& s) { s.stopBits = 1; }});
  cases.push_back({"dtr", [](Shown& s) { s.dtr = true; }});
  cases.push_back({"no rts", [](Shown& s) { s.rts = false; }});
  cases.push_back({"no cts/rts", [](Shown& s) { s.ctsRts = false; }});
  cases.push_back({"no xon/xoff", [](Shown& s) { s.xonXoff = false; }});
  cases.push_back({"gerber", [](Shown& s) {
                     s.protocol = 1;
                     s.xonXoff = false;
                   }});
  cases.push_back({"lectra", [](Shown& s) {
                     s.protocol = 2;
                     s.ctsRts = s.rts = false;
                   }});
  cases.push_back({"vantjet", [](Shown& s) {
                     s.protocol = 3;
                     s.port = "LPT1:";
                   }});
  if (printers)
    cases.push_back({"lan printer", [](Shown& s) {
                       s.protocol = 4;
                       s.printer = "Office";
                     }});
  for (const char* port : {"COM2:", "LPT1:", "FILE:", "TCP/IP", "Ethernet to Parallel", "SCSI"})
    cases.push_back({port, [port](Shown& s) {
                       s.port = port;
                       // A network or SCSI target keeps no serial settings; only XON/XOFF is
                       // left in the section, so the page reopens on the defaults.
                       if (s.port == "TCP/IP" || s.port == "Ethernet to Parallel" || s.port == "SCSI")
                         s.dtr = s.rts = s.ctsRts = false;
                     }});

  for (const Case& c : cases) {
    WriteWholeFile(SpoolerFile(), kOneDevice);
    Shown wanted = base;
    c.change(wanted);
    Properties([&](CPlotterWizard* w) {
      Shown typed = base;
      c.change(typed);
      if (typed.port == "TCP/IP" || typed.port == "Ethernet to Parallel" || typed.port == "SCSI") typed.dtr = true;
      Show(w, typed);
    });
    const Shown back = Properties([](CPlotterWizard*) {}, false);
    EXPECT_EQ(back, wanted) << c.what;
    // What the page has no control for survives in the record and the file.
    SelectSecondProfile(SpoolerFile());
    EXPECT_EQ(ReadProfileText("\\\\TESTPC\\Cutter", "TCPIPAddress"), "10.1.2.3") << c.what;
    EXPECT_EQ(ReadProfileText("\\\\TESTPC\\Cutter", "SCSIPrinterID"), "4") << c.what;
    EXPECT_EQ(ReadProfileText("\\\\TESTPC\\Cutter", "TargetDescription"), "plot.out") << c.what;
  }
}

}  // namespace
}  // namespace outrig::test

namespace outrig::test {
namespace {

// A device "D" of TESTPC whose section holds `section` after its definition.
std::string OddFile(const std::string& line, const std::string& server, const std::string& section) {
  return "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nD=D on " + line + "\r\n[Foreign]\r\nKept=yes\r\n" +
         "[\\\\TESTPC\\D]\r\nType=Plot\r\nDBFolder=/q/D\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=" +
         server + "\r\nLine=" + line + "\r\n" + section;
}

// Values as real files hold them that the page's lists do not offer now (a
// port unplugged, a baud rate outside the list, a nesting job made under an
// older computer name, a printer that is gone) or spell otherwise: OK with
// no change shows them as they are and leaves the file byte for byte, asks
// nothing, and a change of one value writes that value alone.
TEST_F(PropertiesTest, StoredOdditiesStayAsTheyAreThroughTheSheet) {
  const std::string serial =
      "Baud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=TRUE\r\n"
      "CtsRts=TRUE\r\nXonXoff=TRUE\r\n";
  const std::string nesting =
      "OUTPUT=/jobs/in/\r\nNESTINGOUTPUT=/jobs/out/\r\nEXE=*.mrk\r\nALGO=TesselPro\r\nTIME=7\r\n";
  struct Case {
    const char* what;
    std::string file;
    Shown shown;  // the fields of the page that tell the case (port, baud, parity, printer)
    bool nesting;
  };
  const Case cases[] = {
      {"port not present now",
       OddFile("COM7:", "KORVAL.EXE", "CDriver=HPGL-LIN\r\n" + serial),
       {"COM7: (not present now)", "9600", "None", ""},
       false},
      {"baud rate outside the list",
       OddFile("COM1:", "KORVAL.EXE", "CDriver=HPGL-LIN\r\n" + std::string("Baud=4800\r\nParity=Odd\r\n")),
       {"COM1:", "4800 (not present now)", "Odd", ""},
       false},
      {"odd spellings",
       OddFile("COM1", "KORVAL.EXE",
               "CDriver=hpgl-lin\r\nBaud=9600\r\nParity=none\r\nDataBits=0\r\n"
               "StopBits=3\r\nDtr=true\r\n"),
       {"COM1:", "9600", "None", ""},
       false},
      {"parity no list offers",
       OddFile("COM2:", "KORVAL.EXE", "CDriver=HPGL-LIN\r\nBaud=9600\r\nParity=Mark\r\n"),
       {"COM2:", "9600", "Mark (not present now)", ""},
       false},
      {"nesting job of an older computer name",
       OddFile("OLDPC", "outrig", "CDriver=HPGL-LIN\r\n" + nesting + serial),
       {"OLDPC (the nesting job's computer)", "9600", "None", ""},
       true},
      {"LAN printer whose printer is gone",
       OddFile("COM1:", "Brisk.exe", "CDriver=Gone Laser\r\n"),
       {"COM1:", "", "", "Gone Laser (not present now)"},
       false},
  };
  for (const Case& c : cases) {
    WriteWholeFile(SpoolerFile(), c.file);
    bool nestingShown = false;
    const Shown opened =
        Properties([&](CPlotterWizard* w) { nestingShown = Control<QCheckBox>(w, 167)->isChecked(); }, true, "D");
    EXPECT_EQ(nestingShown, c.nesting) << c.what;
    EXPECT_EQ(opened.port, c.shown.port) << c.what;
    if (!c.shown.baud.empty()) {
      EXPECT_EQ(opened.baud, c.shown.baud) << c.what;
    }
    if (!c.shown.parity.empty()) {
      EXPECT_EQ(opened.parity, c.shown.parity) << c.what;
    }
    EXPECT_EQ(opened.printer, c.shown.printer) << c.what;
    EXPECT_EQ(SpoolerText(), c.file) << c.what;
    EXPECT_TRUE(prompter_.asked().empty()) << c.what << ": " << prompter_.asked().front().text;
  }

  // One value changed: that value alone is written, the unplugged port and
  // the odd spellings beside it stay.
  const std::string odd = OddFile("COM7:", "KORVAL.EXE",
                                  "CDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\n"
                                  "DataBits=0\r\nDtr=true\r\n");
  WriteWholeFile(SpoolerFile(), odd);
  Properties([](CPlotterWizard* w) { Pick(Control<QComboBox>(w, 1107), "19200"); }, true, "D");
  std::string wanted = odd;
  wanted.replace(wanted.find("Baud=9600"), 9, "Baud=19200");
  EXPECT_EQ(SpoolerText(), wanted);
}

// A nesting job's own values are edited on the nesting page of its
// properties: a changed value is checked and written alone; the job's Line
// (the computer that made it) and every other value stay.
TEST_F(PropertiesTest, ANestingJobsOwnValuesAreEditedInItsProperties) {
  const std::string file = OddFile("OLDPC", "outrig",
                                   "CDriver=HPGL-LIN\r\nOUTPUT=/jobs/in/\r\nNESTINGOUTPUT=/jobs/out/\r\n"
                                   "EXE=*.dsp\r\nALGO=Tessel3\r\nTIME=7\r\n");
  WriteWholeFile(SpoolerFile(), file);
  auto edit = [](CPlotterWizard* w, const QString& input, const QString& time) {
    w->button(QWizard::NextButton)->click();
    QElapsedTimer clock;
    clock.start();
    while (!OnPage(w, ui::kPageNesting) && clock.elapsed() < 3000) QTest::qWait(5);
    ASSERT_TRUE(OnPage(w, ui::kPageNesting));
    EXPECT_EQ(w->findChild<QLineEdit*>("IDC_169")->text(), "/jobs/in/");
    EXPECT_EQ(w->findChild<QComboBox*>("IDC_175")->currentText(), "Tessel3 (not present now)");
    EXPECT_EQ(w->findChild<QComboBox*>("IDC_177")->currentText(), "*.dsp");
    w->findChild<QLineEdit*>("IDC_169")->setText(input);
    w->findChild<QLineEdit*>("IDC_173")->setText(time);
  };
  // A refused time: the sheet stays, nothing is written; then a good one.
  prompter_.Then(Answer::Ok);
  Properties(
      [&](CPlotterWizard* w) {
        edit(w, "/jobs/other", "abc");
        while (!CanPress(w, QWizard::FinishButton)) QTest::qWait(5);
        w->button(QWizard::FinishButton)->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(prompter_.asked().size(), 1u);
        EXPECT_EQ(prompter_.asked()[0].text, "The nesting time must be a whole number from 1 to 9999.");
        EXPECT_EQ(SpoolerText(), file);
        w->findChild<QLineEdit*>("IDC_173")->setText("12");
      },
      true, "D");
  std::string wanted = file;
  wanted.replace(wanted.find("OUTPUT=/jobs/in/"), 16, "OUTPUT=/jobs/other/");
  wanted.replace(wanted.find("TIME=7"), 6, "TIME=12");
  EXPECT_EQ(SpoolerText(), wanted);
}

// A network device's address and port are edited on the page and checked
// by the command line's rules; what the device stores and the user left
// alone is kept, even a value the rules would not take now.
TEST_F(PropertiesTest, ANetworkTargetsAddressAndPortAreEditedAndChecked) {
  std::string file = kOneDevice;
  const auto replace = [&file](const std::string& from, const std::string& to) {
    file.replace(file.find(from), from.size(), to);
  };
  replace("Line=COM1:", "Line=TCP/IP");
  replace("Cutter on COM1:", "Cutter on TCP/IP");
  replace("TCPIPAddress=10.1.2.3\r\nTCPIPPort=9100", "TCPIPAddress=plot_room\r\nTCPIPPort=0");
  WriteWholeFile(SpoolerFile(), file);

  Properties([](CPlotterWizard* w) {
    EXPECT_EQ(w->findChild<QLineEdit*>("tcpipAddress")->text(), "plot_room");
    EXPECT_EQ(w->findChild<QLineEdit*>("tcpipPort")->text(), "") << "no port stored, none shown";
    EXPECT_TRUE(w->findChild<QLineEdit*>("tcpipPort")->isEnabled());
  });
  EXPECT_EQ(SpoolerText(), file) << "OK without a change keeps every byte";
  EXPECT_TRUE(prompter_.asked().empty());

  prompter_.Then(Answer::Ok);
  Properties([this](CPlotterWizard* w) {
    auto* port = w->findChild<QLineEdit*>("tcpipPort");
    port->setText("70000");
    w->button(QWizard::FinishButton)->click();
    EXPECT_TRUE(w->isVisible()) << "a refused port keeps the sheet open";
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text,
              "The TCP/IP port '70000' is not accepted: it must be a port number from 1 to 65535.");
    EXPECT_TRUE(port->hasFocus() || !QApplication::focusWidget()) << "the refused field gets the focus";
    EXPECT_EQ(SpoolerText(), ReadWholeFile(SpoolerFile()));
    port->setText("9100");
  });
  const auto stored = [this](const char* key) {
    SelectSecondProfile(SpoolerFile());
    return ReadProfileText("\\\\TESTPC\\Cutter", key);
  };
  EXPECT_EQ(stored("TCPIPPort"), "9100");
  EXPECT_EQ(stored("TCPIPAddress"), "plot_room") << "the untouched address stays";
  EXPECT_EQ(stored("Line"), "TCP/IP");

  prompter_.Then(Answer::Ok);
  Properties([this](CPlotterWizard* w) {
    auto* address = w->findChild<QLineEdit*>("tcpipAddress");
    address->setText("plot room");
    w->button(QWizard::FinishButton)->click();
    ASSERT_EQ(prompter_.asked().size(), 2u);
    EXPECT_NE(prompter_.asked()[1].text.find("'plot room'"), std::string::npos) << prompter_.asked()[1].text;
    address->setText("plotter4.example.org");
  });
  EXPECT_EQ(stored("TCPIPAddress"), "plotter4.example.org");
  EXPECT_EQ(stored("TCPIPPort"), "9100");
}

// The same change through the properties sheet and through `outrig settings`
// leaves the same file, byte for byte.
TEST_F(PropertiesTest, TheSheetAndOutrigSettingsLeaveTheSameFile) {
  struct Case {
    const char* what;
    std::function<void(CPlotterWizard*)> act;
    std::vector<std::string> changes;
  };
  const Case cases[] = {
      // A protocol's driver brings the handshakes the protocol's click sets,
      // through the page and through the command alike.
      {"another protocol", [](CPlotterWizard* w) { Control<QRadioButton>(w, 1010)->click(); }, {"CDriver=Gerber"}},
      {"Lectra", [](CPlotterWizard* w) { Control<QRadioButton>(w, 1013)->click(); }, {"CDriver=Lectra"}},
      {"another protocol, a handshake ticked after it",
       [](CPlotterWizard* w) {
         Control<QRadioButton>(w, 1010)->click();
         SetCheck(w, 1123, true);
       },
       {"CDriver=Gerber", "XonXoff=on"}},
      {"another baud rate", [](CPlotterWizard* w) { Pick(Control<QComboBox>(w, 1107), "19200"); }, {"Baud=19200"}},
      {"handshakes off",
       [](CPlotterWizard* w) {
         SetCheck(w, 1121, false);
         SetCheck(w, 1123, false);
       },
       {"CtsRts=off", "XonXoff=off"}},
      {"the values it has", [](CPlotterWizard*) {}, {"Baud=9600"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(SpoolerFile(), kOneDevice);
    Properties(c.act);
    const std::string sheet = SpoolerText();
    WriteWholeFile(SpoolerFile(), kOneDevice);
    std::vector<std::string> args = {"settings", "Cutter"};
    args.insert(args.end(), c.changes.begin(), c.changes.end());
    args.insert(args.end(), {"--config", SpoolerFile()});
    const ProgramResult r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SpoolerText(), sheet);
  }
  EXPECT_EQ(SpoolerText(), kOneDevice) << "the values the device has leave the file as it was";
}

}  // namespace
}  // namespace outrig::test
