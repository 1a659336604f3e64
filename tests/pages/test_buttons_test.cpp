// The Test buttons of the sheets: on the add wizard's last page the device
// being added is tested with the values of the earlier pages; on the
// communication page of Properties with the values the page shows, saved or
// not. COM1: is a pseudo-terminal that reports the line it was given.

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "tests/support/qt/pages_fixture.h"
#include "ui/CDeviceTestDlg.h"

namespace outrig::test {
namespace {

using ui::CDeviceTestDlg;
using ui::CPlotterWizard;

// Both tests drive a modal wizard through steps registered on a ModalDriver before exec() runs,
// press its testDevice button and check what reached the serial line. The fixture opens a
// pseudo-terminal and links its slave side as dev/ttyS0 in the sandbox, then reads bytes and speed
// back from the master side. The stored device below is set to 9600 baud, so a test that picks
// 19200 can tell the value on the page from the saved one.
constexpr char kOneDevice[] =
    "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Cutter on COM1:\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=KORVAL.EXE\r\nLine=COM1:\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "Dtr=FALSE\r\nRts=FALSE\r\nCtsRts=FALSE\r\nXonXoff=FALSE\r\n";

class TestButtonsTest : public PagesTest {
 protected:
  TestButtonsTest() {
    char name[128] = {};
    int slave = -1;
    // Only the slave's path is needed, so its descriptor is closed at once. If no pair can be
    // opened, no link is made and each test stops at its first assertion on master_.
    if (::openpty(&master_, &slave, name, nullptr, nullptr) == 0) {
      ::close(slave);
      std::filesystem::create_directories(sandbox_ / "dev");
      std::filesystem::create_symlink(name, sandbox_ / "dev/ttyS0");
    }
  }
  ~TestButtonsTest() override {
    if (master_ >= 0) ::close(master_);
  }
  // On Linux the master side reports the settings of the slave side, so this shows the speed that
  // was set through the linked port.
  speed_t SpeedSeen() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return cfgetospeed(&t);
  }
  // One read of at most 512 bytes, which consumes what it returns. An error gives an empty string,
  // as when the slave side is closed and nothing is left to read.
  std::string Arrived() const {
    char buffer[512];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  // The test's window: once its test ended, `check`, then closed.
  void OnTest(ModalDriver& driver, std::function<void(CDeviceTestDlg*)> check) {
    // Waiting for Done() lets `check` see the final result. An assertion that fails inside `check`
    // leaves only `check`, so the window is still accepted and the wizard can go on.
    driver.On<CDeviceTestDlg>(
        "the test's window",
        [check](CDeviceTestDlg* d) {
          check(d);
          d->accept();
        },
        QStringLiteral("deviceTest"), [](CDeviceTestDlg* d) { return d->Done(); });
  }
  int master_ = -1;
};

TEST_F(TestButtonsTest, PropertiesTestsTheValuesThePageShowsWithoutSavingThem) {
  ASSERT_GE(master_, 0);
  std::filesystem::create_directories(SpoolerFolder());
  // The file has to be there before Load, and the device has to be selected before the wizard
  // opens in properties mode.
  WriteWholeFile(SpoolerFile(), kOneDevice);
  DeviceRegistry registry("Plot");
  Load(registry);
  const std::string computer = "TESTPC";
  ASSERT_GE(registry.FindAndSelect("Cutter", &computer), 0);
  CPlotterWizard wizard(&registry, CPlotterWizard::PropertiesMode{});
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  driver.On<CPlotterWizard>(
      "properties: 19200 baud, then Test",
      [](CPlotterWizard* w) {
        Pick(Control<QComboBox>(w, 1107), "19200");
        w->findChild<QPushButton*>("testDevice")->click();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate); });
  OnTest(driver, [this](CDeviceTestDlg* d) {
    EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Sent) << manager::EnglishText(d->Result().note);
    EXPECT_EQ(Arrived(), "IN;");
    EXPECT_EQ(SpeedSeen(), B19200) << "the baud rate the page shows, not the stored one";
  });
  // Closing the test's window leaves the wizard open on the same page, so this step must reject it
  // or exec() would not return.
  driver.On<CPlotterWizard>(
      "properties again: Cancel", [](CPlotterWizard* w) { w->reject(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // The whole file is compared, so a saved 19200 in place of 9600 would show up here.
  EXPECT_EQ(SpoolerText(), kOneDevice) << "a test writes nothing";
}

TEST_F(TestButtonsTest, TheAddWizardsLastPageTestsTheDeviceBeingAdded) {
  ASSERT_GE(master_, 0);
  DeviceRegistry registry("Plot");
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  PassLocationPage(driver);
  driver.On<CPlotterWizard>(
      "communication: COM1: at 38400",
      [](CPlotterWizard* w) {
        Pick(Control<QComboBox>(w, 1101), "COM1:");
        Pick(Control<QComboBox>(w, 1107), "38400");
        w->next();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  driver.On<CPlotterWizard>(
      "name page: Test", [](CPlotterWizard* w) { w->findChild<QPushButton*>("testDevice")->click(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageName); });
  OnTest(driver, [this](CDeviceTestDlg* d) {
    EXPECT_EQ(d->Result().outcome, manager::TestOutcome::Sent) << manager::EnglishText(d->Result().note);
    EXPECT_EQ(Arrived(), "IN;");
    EXPECT_EQ(SpeedSeen(), B38400);
  });
  driver.On<CPlotterWizard>(
      "name page again: Cancel", [](CPlotterWizard* w) { w->reject(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageName); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // The existence check comes first, so the text is read only when there is a file. A file without
  // a section for the computer passes too.
  EXPECT_FALSE(std::filesystem::exists(SpoolerFile()) && SpoolerText().find("[\\\\TESTPC]") != std::string::npos)
      << "nothing was added";
}

}  // namespace
}  // namespace outrig::test
