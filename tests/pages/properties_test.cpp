// Editing an installed device's communication settings in properties mode,
// with a spooler listening on a private session bus, and every field of the
// page going page, record, file, record, page unchanged.

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <filesystem>

#include "tests/pages/pages_fixture.h"
#include "tests/support/device_kinds.h"
#include "tests/ui/ui_fixture.h"
#include "tests/wizard/private_cupsd.h"
#include "platform/bus/dbus/spooler_bus.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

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
  int dataBits = -1, stopBits = -1, protocol = -1;
  bool dtr = false, rts = false, ctsRts = false, xonXoff = false;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.port << " " << s.baud << " " << s.parity << " printer=" << s.printer << " data=" << s.dataBits
            << " stop=" << s.stopBits << " protocol=" << s.protocol << " dtr=" << s.dtr << " rts=" << s.rts
            << " cts=" << s.ctsRts << " xon=" << s.xonXoff;
}

int Checked(QWidget* w, std::initializer_list<int> ids) {
  int i = 0;
  for (int id : ids) {
    if (Control<QRadioButton>(w, id)->isChecked()) return i;
    ++i;
  }
  return -1;
}

Shown Read(QWidget* w) {
  Shown s;
  s.port = Control<QComboBox>(w, 1101)->currentText().toStdString();
  s.baud = Control<QComboBox>(w, 1107)->currentText().toStdString();
  s.parity = Control<QComboBox>(w, 1109)->currentText().toStdString();
  s.printer = Control<QComboBox>(w, 1102)->currentText().toStdString();
  s.dataBits = Checked(w, {1020, 1023});
  s.stopBits = Checked(w, {1120, 1016});
  s.protocol = Checked(w, {1009, 1010, 1013, 1018, 1019});
  s.dtr = Control<QCheckBox>(w, 1105)->isChecked();
  s.rts = Control<QCheckBox>(w, 1111)->isChecked();
  s.ctsRts = Control<QCheckBox>(w, 1121)->isChecked();
  s.xonXoff = Control<QCheckBox>(w, 1123)->isChecked();
  return s;
}

void SetCheck(QWidget* w, int id, bool on) {
  auto* box = Control<QCheckBox>(w, id);
  if (box->isChecked() != on) box->click();
}

// Makes the page show `s`, as a user would: protocol first, then the rest.
void Show(QWidget* w, const Shown& s) {
  static constexpr int kProtocols[] = {1009, 1010, 1013, 1018, 1019};
  Control<QRadioButton>(w, kProtocols[s.protocol])->click();
  if (s.protocol == 4) Pick(Control<QComboBox>(w, 1102), QString::fromStdString(s.printer));
  if (Control<QComboBox>(w, 1101)->isEnabled()) Pick(Control<QComboBox>(w, 1101), QString::fromStdString(s.port));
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
    driver.On<CPlotterWizard>("properties page", [&](CPlotterWizard* w) {
      opened = Read(w);
      EXPECT_EQ(w->button(QWizard::FinishButton)->text(), "OK");
      act(w);
      if (ok) {
        w->button(QWizard::FinishButton)->click();
      } else {
        w->reject();
      }
    }, {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::FinishButton); });
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return opened;
  }
};

TEST_F(PropertiesTest, ChangingTheProtocolRewritesTheDeviceAndTellsTheSpooler) {
  if (PrivateSessionBus().empty()) GTEST_SKIP() << "no dbus-daemon";
  ui::DbusSpoolerNotifier notifier;
  platform::SetSpoolerNotifier(&notifier);
  SpoolerCatcher spooler;
  ASSERT_TRUE(spooler.registered());

  const Shown opened = Properties([](CPlotterWizard* w) { Control<QRadioButton>(w, 1010)->click(); });
  EXPECT_EQ(opened.protocol, 0);
  EXPECT_EQ(opened.port, "COM1:");
  const std::string text = SpoolerText();
  EXPECT_NE(text.find("DriverName=Others\r\nMachineModel=Plotters\r\nServer=Ferrow.exe\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Line=COM1:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CDriver=Gerber\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("XonXoff=FALSE\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Foreign]\r\nKept=yes\r\n"), std::string::npos) << text;

  QElapsedTimer clock;
  clock.start();
  while (spooler.notices.empty() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  platform::SetSpoolerNotifier(nullptr);
  ASSERT_EQ(spooler.notices.size(), 1u);
  EXPECT_EQ(spooler.notices[0].message, 1025);
  EXPECT_EQ(spooler.notices[0].first, 2);
  EXPECT_EQ(spooler.notices[0].second, 0);
}

TEST_F(PropertiesTest, OkWithoutChangesWritesNothingAndCancelStoresNothing) {
  CountingNotifierForPages notifier;
  Properties([](CPlotterWizard*) {});
  EXPECT_EQ(SpoolerText(), kOneDevice);
  EXPECT_EQ(notifier.posts, 1);
  Properties([](CPlotterWizard* w) { Control<QRadioButton>(w, 1013)->click(); }, false);
  EXPECT_EQ(SpoolerText(), kOneDevice);
  EXPECT_EQ(notifier.posts, 1) << "Cancel sends no notice";
}

TEST_F(PropertiesTest, OkWithoutChangesLeavesEveryKindOfDeviceByteForByte) {
  PrivateCupsd cupsd(false);
  const bool printers = access("/usr/sbin/cupsd", X_OK) == 0 && cupsd.Start() && cupsd.AddQueue("Office");
  for (const DeviceOfKind& c : DevicesOfEveryKind()) {
    if (c.printer && !printers) continue;
    const std::string file = c.File();
    WriteWholeFile(SpoolerFile(), file);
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
  cases.push_back({"gerber", [](Shown& s) { s.protocol = 1; s.xonXoff = false; }});
  cases.push_back({"lectra", [](Shown& s) { s.protocol = 2; s.ctsRts = s.rts = false; }});
  cases.push_back({"vantjet", [](Shown& s) { s.protocol = 3; s.port = "LPT1:"; }});
  if (printers) cases.push_back({"lan printer", [](Shown& s) { s.protocol = 4; s.printer = "Office"; }});
  for (const char* port : {"COM2:", "LPT1:", "FILE:", "TCP/IP", "Ethernet to Parallel", "SCSI"})
    cases.push_back({port, [port](Shown& s) {
      s.port = port;
      // A network or SCSI target keeps no serial settings; only XON/XOFF is
      // left in the section, so the page reopens on the defaults.
      if (s.port == "TCP/IP" || s.port == "Ethernet to Parallel" || s.port == "SCSI") s.dtr = s.rts = s.ctsRts = false;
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
