// The device test's window: opened by the device manager's Test button for
// the selected device, run off the window's thread against a pseudo-terminal
// standing in for the device, stopped by Stop while a silent address keeps it
// waiting, the plot sent only after Yes.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "platform/ports/ports.h"
#include "tests/support/full_listener.h"
#include "tests/support/fake_ports.h"
#include "tests/support/installed.h"
#include "tests/support/qt/modal_driver.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CDeviceTestDlg.h"
#include "ui/CTarnwickDlg.h"
#include "ui/translations.h"

namespace outrig::test {
namespace {

using ui::CDeviceTestDlg;
using ui::CTarnwickDlg;

// The spooler file for the manager test: one Plot device, Cutter, on computer TESTPC, set to COM1:
// at 9600 baud with 8 data bits, no parity and 1 stop bit. With a single device in the file, row 0
// of the manager's list is Cutter.
constexpr char kOnCom1[] =
    "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\n[\\\\TESTPC\\Cutter]\r\nType=Plot\r\n"
    "DBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM1:\r\n"
    "CDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=FALSE\r\n"
    "CtsRts=FALSE\r\nXonXoff=FALSE\r\n";

QString ResultText(QWidget* dialog) { return dialog->findChild<QLabel*>("testResult")->text(); }

class DeviceTestDialogTest : public UiTest {
 protected:
  // ttyS0 stands behind COM1:. A fatal failure in SetUp keeps the test body from running, so no
  // test goes on without its port.
  void SetUp() override { ASSERT_FALSE(ports_.Plug("ttyS0").empty()); }
  FakePorts ports_;
  // Built from ports_.root(), so it has to stay declared after ports_. Members are destroyed in
  // reverse order, so this one goes while the fake ports still exist.
  const Installed<platform::SetPortsRoot> installedPorts_{ports_.root()};
};

TEST_F(DeviceTestDialogTest, TheManagersTestButtonTestsTheSelectedDevice) {
  WriteSpoolerFile(kOnCom1);
  ModalDriver driver;
  driver.On<CTarnwickDlg>(
      "manager",
      [](CTarnwickDlg* d) {
        SelectRow(d, 0);
        auto* test = d->findChild<QPushButton*>("IDC_TEST");
        ASSERT_NE(test, nullptr);
        EXPECT_TRUE(test->isEnabled());
        test->click();
      },
      QStringLiteral("IDD_102"));
  // The job runs off the window's thread, so the step is held back by its last argument until
  // Done() is true; before that there is no outcome or final text to check.
  driver.On<CDeviceTestDlg>(
      "the test's window, once the test ended",
      [this](CDeviceTestDlg* d) {
        EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Sent);
        // The double colon is right: the line's name, COM1:, brings its own and the message adds
        // one. The 3 bytes are the job "IN;", which must also be what the port received.
        EXPECT_TRUE(ResultText(d).startsWith("COM1:: the test job (3 bytes) reached the device in "))
            << ResultText(d).toStdString();
        EXPECT_EQ(ports_.Arrived("ttyS0"), "IN;");
        // Centred on the window that opened it: its parent.
        EXPECT_EQ(d->parentWidget()->window()->objectName(), "IDD_102");
        d->findChild<QPushButton*>("testClose")->click();
      },
      QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return d->Done(); });
  driver.On<CTarnwickDlg>(
      "manager again", [](CTarnwickDlg* d) { Click(d, 1); }, QStringLiteral("IDD_102"));
  CTarnwickDlg dialog;
  driver.Start();
  dialog.RunModal();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

// Runs through both answers in one window: the harmless test ends, the plot is asked for and
// refused, then asked for again and accepted. After the refusal the port must still hold just
// "IN;".
TEST_F(DeviceTestDialogTest, ThePlotIsSentOnlyAfterYes) {
  DeviceEntry device("Plot");
  device.Queue = "Cutter";
  device.Computer = "TESTPC";
  CommSettings settings;
  settings.Line = "COM1:";
  settings.CDriver = "HPGL-LIN";
  settings.Baud = 9600;
  CDeviceTestDlg dialog(device, settings, nullptr);
  ModalDriver driver;
  driver.On<CDeviceTestDlg>(
      "the harmless test ended: the plot", [](CDeviceTestDlg* d) { d->findChild<QPushButton*>("testPlot")->click(); },
      QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return d->Done(); });
  driver.On<QMessageBox>("the question: No", [](QMessageBox* b) {
    EXPECT_TRUE(b->text().startsWith("Send the test plot to Cutter on COM1:?")) << b->text().toStdString();
    PressBox(b, QMessageBox::No);
  });
  // Done() can still be true from the harmless test, whose outcome is Sent. Waiting for Declined
  // as well makes sure the No has been taken in before the button is pressed again.
  driver.On<CDeviceTestDlg>(
      "declined: the plot again",
      [this](CDeviceTestDlg* d) {
        EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Declined);
        EXPECT_EQ(ports_.Arrived("ttyS0"), "IN;") << "only the harmless test's reset";
        d->findChild<QPushButton*>("testPlot")->click();
      },
      QStringLiteral("deviceTest"),
      [](CDeviceTestDlg* d) { return d->Done() && d->Result().outcome == manager::TestOutcome::Declined; });
  driver.On<QMessageBox>("the question: Yes", [](QMessageBox* b) { PressBox(b, QMessageBox::Yes); });
  driver.On<CDeviceTestDlg>(
      "plotted",
      [this](CDeviceTestDlg* d) {
        EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Sent);
        // LB is the HP-GL label instruction and the byte 3 ends its text, so this finds the
        // queue's name drawn as a label. The harmless job "IN;" holds no such text.
        EXPECT_NE(ports_.Arrived("ttyS0").find("LBCutter\x03"), std::string::npos);
        d->accept();
      },
      QStringLiteral("deviceTest"),
      [](CDeviceTestDlg* d) {
        // Sent alone would not tell the two jobs apart, since the harmless test ends with it too.
        // With sent equal to "IN;" the condition stays false; it turns true once a longer job, the
        // plot, has gone out.
        return d->Done() && d->Result().outcome == manager::TestOutcome::Sent && !d->Result().sent.empty() &&
               d->Result().sent != "IN;";
      });
  // The driver has to be started first: exec() blocks until the last step accepts the window.
  driver.Start();
  dialog.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

// In German the window speaks German, the unplugged adapter's description too.
TEST_F(DeviceTestDialogTest, AMissingAdapterIsNamedInTheUsersLanguage) {
  // The language holds for the whole process, so a destructor puts English back even when a failed
  // ASSERT leaves the test early. Declared before the dialog, it runs after the dialog is gone.
  struct EnglishAgain {
    ~EnglishAgain() { ui::UseLanguage(QLocale(QLocale::English)); }
  } english;
  UsbIdentity usb;
  usb.serial = "A5XK3RJP";
  ASSERT_FALSE(ports_.Plug("ttyUSB0", &usb).empty());
  // The adapter is listed while it is plugged in, second after ttyS0, hence index 1 and the name
  // COM2:. After the unplugging the window must still connect that name with the adapter's
  // description and serial number.
  ASSERT_EQ(platform::ListPorts().ports.at(1).name, "COM2:");
  ports_.Unplug("ttyUSB0");
  ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
  DeviceEntry device("Plot");
  device.Queue = "Cutter";
  CommSettings settings;
  settings.Line = "COM2:";
  settings.CDriver = "HPGL-LIN";
  settings.Baud = 9600;
  CDeviceTestDlg dialog(device, settings, nullptr);
  ModalDriver driver;
  driver.On<CDeviceTestDlg>(
      "the outcome",
      [](CDeviceTestDlg* d) {
        // A line whose adapter is known but absent has an outcome of its own, and the text names
        // the adapter to look for.
        EXPECT_EQ(d->Result().outcome, manager::TestOutcome::AdapterUnplugged);
        EXPECT_TRUE(
            ResultText(d).startsWith("COM2: ist jetzt nicht an diesem Computer: es ist der USB-Seriell-Adapter "
                                     "FT232R USB UART, Seriennummer A5XK3RJP, der nicht eingesteckt ist."))
            << ResultText(d).toStdString();
        EXPECT_EQ(d->windowTitle(), "Cutter testen");
        d->accept();
      },
      QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return d->Done(); });
  driver.Start();
  dialog.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

// A listener whose queue is full answers no new connection: the test waits
// for it, and Stop ends the wait at once.
TEST_F(DeviceTestDialogTest, StopEndsAWaitForASilentAddress) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = LoopbackAddress();
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // These connections occupy the listener's queue and must stay open until the dialog has
  // finished. Closing them earlier could let the dialog's own connection be answered, and there
  // would be no wait to stop.
  std::vector<int> queued = FillTheQueue(s, a);
  DeviceEntry device("Plot");
  device.Queue = "Net";
  CommSettings settings;
  settings.Line = "TCP/IP";
  settings.CDriver = "HPGL-LIN";
  settings.TCPIPAddress = "127.0.0.1";
  // The socket address holds the port in network byte order, while the setting wants the plain
  // number.
  settings.TCPIPPort = ntohs(a.sin_port);
  CDeviceTestDlg dialog(device, settings, nullptr);
  QElapsedTimer clock;
  ModalDriver driver;
  // The condition is the reverse of the other steps: this one must act while the test is still
  // running, and the label still reading "Testing" shows that no outcome has come yet.
  driver.On<CDeviceTestDlg>(
      "waiting: Stop",
      [&](CDeviceTestDlg* d) {
        EXPECT_TRUE(ResultText(d).startsWith("Testing Net on TCP/IP...")) << ResultText(d).toStdString();
        // Started right before the click, so the clock leaves out the time spent opening the
        // window and waiting for the address.
        clock.start();
        d->findChild<QPushButton*>("testStop")->click();
      },
      QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return !d->Done(); });
  driver.On<CDeviceTestDlg>(
      "stopped",
      [&](CDeviceTestDlg* d) {
        EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Stopped);
        // The 2000 ms cover the stop itself and the driver's delay in noticing that the window is
        // done.
        EXPECT_LT(clock.elapsed(), 2000);
        d->accept();
      },
      QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return d->Done(); });
  driver.Start();
  dialog.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  for (int c : queued) ::close(c);
  ::close(s);
}

}  // namespace
}  // namespace outrig::test
