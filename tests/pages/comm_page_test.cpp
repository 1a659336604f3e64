// The communication page's controls beyond the rules' own tests: the port
// list refresh and the remote lock's messages.

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "tests/support/qt/pages_fixture.h"
#include "tests/support/installed.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// Most of these tests drive a wizard as far as the communication page and leave it with reject(),
// so no device is added. The checks sit inside the steps, because the controls can be examined
// only while exec() is running. Ports and adapters are plain files and links below sandbox_, which
// lets a test plug in a device by creating them.
class CommPageTest : public PagesTest {};

TEST_F(CommPageTest, RefreshShowsAPortPluggedInMeanwhile) {
  DeviceRegistry registry("Plot");
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  PassLocationPage(driver);
  driver.On<CPlotterWizard>(
      "communication",
      [this](CPlotterWizard* w) {
        auto* port = Control<QComboBox>(w, 1101);
        // COM2: is what the page shows for a new device; both port tests use it as the choice that
        // must survive when the list is rebuilt.
        EXPECT_EQ(port->currentText(), "COM2:");
        EXPECT_EQ(port->findText("COM3:"), -1);
        namespace fs = std::filesystem;
        // These folders and the link imitate the entry Linux keeps for a USB serial port. The test
        // machine has two serial ports, so ttyUSB0 becomes COM3:.
        fs::create_directories(sandbox_ / "sys/devices/ttyUSB0");
        fs::create_directories(sandbox_ / "sys/class/tty/ttyUSB0");
        fs::create_directory_symlink(sandbox_ / "sys/devices/ttyUSB0", sandbox_ / "sys/class/tty/ttyUSB0/device");
        w->findChild<QPushButton*>("refreshPorts")->click();
        // click() runs the connected handlers before it returns, so the new list can be checked
        // without waiting.
        EXPECT_GE(port->findText("COM3:"), 0);
        EXPECT_EQ(port->currentText(), "COM2:") << "the chosen port stays chosen";
        // Leaving the wizard ends exec(); the remaining lines of the test run only after that.
        w->reject();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

// Adapters plugged and unplugged while the page is open: the list follows
// without a press of Refresh, and the page says what each port is.
TEST_F(CommPageTest, TheListFollowsAdaptersAndSaysWhatEachPortIs) {
  namespace fs = std::filesystem;
  // The folder is there before the page opens, so the adapter's node can later appear in it and
  // vanish again.
  fs::create_directories(sandbox_ / "dev");
  DeviceRegistry registry("Plot");
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  PassLocationPage(driver);
  driver.On<CPlotterWizard>(
      "communication",
      [this](CPlotterWizard* w) {
        auto* port = Control<QComboBox>(w, 1101);
        auto* what = w->findChild<QLabel*>("portWhat");
        ASSERT_NE(what, nullptr);
        EXPECT_EQ(port->currentText(), "COM2:");
        EXPECT_EQ(what->text(), "serial port");
        // Plugged in: the adapter's folders, then its device node.
        const std::string usb = sandbox_ / "sys/devices/pci0000:00/usb1/1-2";
        fs::create_directories(usb + "/1-2:1.0/ttyUSB0");
        // The descriptions belong to the USB device, two levels above the ttyUSB0 folder the link
        // leads to, so they are found only by climbing from the port. Each file ends in a line
        // feed, as in the real system, which the expected tooltip doesn't contain.
        WriteWholeFile(usb + "/idVendor", "0403\n");
        WriteWholeFile(usb + "/idProduct", "6001\n");
        WriteWholeFile(usb + "/serial", "A5XK3RJP\n");
        WriteWholeFile(usb + "/product", "FT232R USB UART\n");
        fs::create_directories(sandbox_ / "sys/class/tty/ttyUSB0");
        fs::create_directory_symlink(usb + "/1-2:1.0/ttyUSB0", sandbox_ / "sys/class/tty/ttyUSB0/device");
        // The node comes last, so a list rebuilt when it appears finds the adapter's description
        // complete.
        WriteWholeFile(sandbox_ / "dev/ttyUSB0", "");
        // qWaitFor keeps the event loop running and returns as soon as the port is listed, 5
        // seconds at the latest. Refresh is not pressed, so the page has to notice the adapter by
        // itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return port->findText("COM3:") >= 0; }, 5000))
            << "the plugged adapter is not listed";
        EXPECT_EQ(port->currentText(), "COM2:") << "the chosen port stays chosen";
        EXPECT_EQ(port->itemData(port->findText("COM3:"), Qt::ToolTipRole).toString(),
                  "USB serial adapter FT232R USB UART, serial A5XK3RJP");
        // Unplugged: it goes again, and the choice stays.
        fs::remove(sandbox_ / "dev/ttyUSB0");
        fs::remove_all(sandbox_ / "sys/class/tty/ttyUSB0");
        EXPECT_TRUE(QTest::qWaitFor([&] { return port->findText("COM3:") < 0; }, 5000))
            << "the unplugged adapter stays listed";
        EXPECT_EQ(port->currentText(), "COM2:");
        // The label describes the chosen port, so it still speaks of COM2: after the adapter has
        // come and gone.
        EXPECT_EQ(what->text(), "serial port");
        w->reject();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

TEST_F(CommPageTest, BackShowsWhatNextStored) {
  DeviceRegistry registry("Plot");
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  PassLocationPage(driver);
  driver.On<CPlotterWizard>(
      "communication: Lectra, then handshakes changed by hand",
      [](CPlotterWizard* w) {
        // The protocol is clicked first because it sets the handshakes; the next line then changes
        // one of them by hand.
        Control<QRadioButton>(w, 1013)->click();
        Control<QCheckBox>(w, 1121)->click();  // CTS/RTS back on
        Pick(Control<QComboBox>(w, 1107), "57600");
        w->next();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  // The step waits for Back to be enabled, since the name page has to be showing before the wizard
  // can return from it.
  driver.On<CPlotterWizard>(
      "name page: back", [](CPlotterWizard* w) { w->back(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && w->button(QWizard::BackButton)->isEnabled(); });
  driver.On<CPlotterWizard>(
      "communication again",
      [](CPlotterWizard* w) {
        // Next applied the Lectra handshakes to the device's values.
        EXPECT_FALSE(Control<QCheckBox>(w, 1121)->isChecked());
        // The handshakes are the protocol's again, so the click on 1121 was overruled by Next,
        // while the baud rate picked by hand, 57600, was kept.
        EXPECT_TRUE(Control<QCheckBox>(w, 1123)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(w, 1013)->isChecked());
        EXPECT_EQ(Control<QComboBox>(w, 1107)->currentText(), "57600");
        w->reject();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
}

TEST_F(CommPageTest, ARemoteDeviceLocksThePageAndWarnsOnEveryClick) {
  std::filesystem::create_directories(SpoolerFolder());
  // The local file knows the device only in part: it has no Line, CDriver or DBFolderRemote. Those
  // stand in the other computer's own file, given below.
  WriteWholeFile(
      SpoolerFile(),
      "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n[\\\\PC7]\r\nCutter=Plot\r\n"
      "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n");
  // The other computer's share is played from memory, so the test needs no network.
  MemoryRemoteFiles remote;
  remote.Put("\\\\PC7\\ZEQ\\Zeq.ini",
             "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\n"
             "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
             "DriverName=Gerber\r\nMachineModel=Gerber\r\nLine=COM1:\r\nCDriver=Gerber\r\n");
  // Declared after remote, so it is destroyed first and the replacement is withdrawn while the
  // object it points to still exists. It must also be in place before the registry is loaded.
  const test::Installed<platform::SetRemoteFiles> installed(&remote);
  DeviceRegistry registry("Plot");
  Load(registry);
  const std::string pc7 = "PC7";
  ASSERT_GE(registry.FindAndSelect("Cutter", &pc7), 0);
  ASSERT_TRUE(registry.CurrentEntry()->IsRemote);
  // Two answers for two messages: opening the page and the single click in it account for both.
  prompter_.Then(Answer::Ok);
  prompter_.Then(Answer::Ok);
  {
    // In properties mode the wizard opens an existing device, so the first step waits for the
    // communication page at once, with no location page to pass.
    CPlotterWizard wizard(&registry, CPlotterWizard::PropertiesMode{});
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    driver.On<CPlotterWizard>(
        "locked page",
        [](CPlotterWizard* w) {
          EXPECT_FALSE(Control<QComboBox>(w, 1101)->isEnabled());
          EXPECT_FALSE(Control<QRadioButton>(w, 1010)->isEnabled());
          EXPECT_FALSE(Control<QCheckBox>(w, 167)->isEnabled());
          // The click lands near the corner of the page itself, not on a control, as the controls
          // checked above are disabled.
          QTest::mouseClick(w->currentPage(), Qt::LeftButton, {}, QPoint(2, 2));
          w->reject();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate); });
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  }
  // The exact count means that neither the opening nor the click warned twice. It is asserted
  // because both messages are indexed below.
  ASSERT_EQ(prompter_.asked().size(), 2u);
  // The texts are compared whole, including the line break with the space after it and, in the
  // caption, the space at the end; tidying them in the program breaks this test.
  EXPECT_EQ(prompter_.asked()[0].text,
            "This is a remote computer, you can't change communication\n setting on remote computer!");
  EXPECT_EQ(prompter_.asked()[1].text, "You Can't change the setting, this is a network computer!");
  EXPECT_EQ(prompter_.asked()[1].caption, "ZEQ tovrin ");
}

}  // namespace
}  // namespace outrig::test
