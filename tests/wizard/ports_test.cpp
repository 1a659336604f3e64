/*
 * Runs ListPorts on a /sys tree built in a temporary folder and passed as the root, so the ports
 * of the machine running the tests play no part. Links, type files and names in the tree decide
 * which ports are listed and which COM or LPT number they get. The last test replaces the path of
 * the running program for a while.
 */
#include "platform/ports/ports.h"
#include "platform/machine/program_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/installed.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// A sysfs and /dev of four 8250 slots (one UART answering), a USB serial
// adapter, a CDC-ACM modem, a console, a parallel and a USB printer port.
class FakeTree {
 public:
  // Of the ttyS slots, those of type 4 are listed; type 0 is left out, and so is ttyS3, for which
  // no type file is written. ttyUSB0 and ttyACM0 are listed without a type, ttyAMA0 is not.
  FakeTree() {
    Tty("ttyS0", "4");
    Tty("ttyS1", "0");
    Tty("ttyS2", "0");
    Tty("ttyS3", "");
    Tty("ttyS10", "4");
    Tty("ttyUSB0", nullptr);
    Tty("ttyACM0", nullptr);
    Tty("ttyAMA0", nullptr);
    fs::create_directories(root_ / "sys/class/tty/tty1");  // a console: no device link
    fs::create_directories(root_ / "sys/class/printer/lp0");
    // Not lp and a number, so this entry is passed over, like hiddev0 below.
    fs::create_directories(root_ / "sys/class/printer/lpx");
    fs::create_directories(root_ / "sys/class/usbmisc/lp0");
    fs::create_directories(root_ / "sys/class/usbmisc/hiddev0");
  }
  std::string root() const { return root_.path(); }

 private:
  void Tty(const std::string& name, const char* type) {
    const std::string dev = root_ / ("sys/devices/" + name);
    fs::create_directories(dev);
    fs::create_directories(root_ / ("sys/class/tty/" + name));
    fs::create_directory_symlink(dev, root_ / ("sys/class/tty/" + name + "/device"));
    if (type != nullptr && *type) WriteWholeFile(root_ / ("sys/class/tty/" + name + "/type"), std::string(type) + "\n");
  }
  TempFolder root_;
};

TEST(Ports, NamesRealPortsAsWindowsProgramsSeeThem) {
  FakeTree tree;
  const platform::PortList list = platform::ListPorts(tree.root());
  ASSERT_TRUE(list.ok) << list.error;
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& p : list.ports) got.emplace_back(p.name, p.device);
  // A slot's COM number is its own number plus one, so gaps stay: ttyS10 is COM11. The USB adapter
  // and then the modem count on from there, and the USB printer follows the parallel port.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"COM1:", "/dev/ttyS0"},
      {"COM11:", "/dev/ttyS10"},
      {"COM12:", "/dev/ttyUSB0"},
      {"COM13:", "/dev/ttyACM0"},
      {"LPT1:", "/dev/lp0"},
      {"LPT2:", "/dev/usb/lp0"},
      {"FILE:", ""},
  };
  EXPECT_EQ(got, want);
}

TEST(Ports, UsbPortsFollowTheLastSlot) {
  TempFolder root;
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB1", "ttyUSB0"}) {
    fs::create_directories(root / (std::string("sys/devices/") + name));
    fs::create_directories(root / (std::string("sys/class/tty/") + name));
    fs::create_directory_symlink(root / (std::string("sys/devices/") + name),
                                 root / (std::string("sys/class/tty/") + name + "/device"));
  }
  // Only ttyS1 gets a type, yet it is COM2, not COM1. The USB adapters then take COM3 and COM4 in
  // the order of their numbers, not of their creation.
  WriteWholeFile(root / "sys/class/tty/ttyS1/type", "4\n");
  fs::create_directories(root / "sys/class/usbmisc/lp0");
  std::vector<std::string> names;
  for (const auto& p : platform::ListPorts(root.path()).ports) names.push_back(p.name + p.device);
  EXPECT_EQ(names, (std::vector<std::string>{"COM2:/dev/ttyS1", "COM3:/dev/ttyUSB0", "COM4:/dev/ttyUSB1",
                                             "LPT1:/dev/usb/lp0", "FILE:"}));
}

TEST(Ports, AnEmptyMachineHasFileOnly) {
  TempFolder empty;
  const platform::PortList list = platform::ListPorts(empty.path());
  ASSERT_TRUE(list.ok);
  ASSERT_EQ(list.ports.size(), 1u);
  EXPECT_EQ(list.ports[0].name, "FILE:");
}

TEST(Ports, AnUnreadableTtyClassIsAFailure) {
  TempFolder root;
  fs::create_directories(root / "sys/class");
  // A plain file in place of the folder cannot be listed. Unlike a missing folder, this is a
  // failure: the error names the path and no port is offered, not even FILE:.
  WriteWholeFile(root / "sys/class/tty", "not a folder");
  const platform::PortList list = platform::ListPorts(root.path());
  EXPECT_FALSE(list.ok);
  EXPECT_NE(list.error.find("sys/class/tty"), std::string::npos) << list.error;
  EXPECT_TRUE(list.ports.empty());
}

}  // namespace
}  // namespace outrig::test

namespace outrig::test {
namespace {

TEST(RunningProgram, IsThisTestProgramUnlessReplaced) {
  // This is the name of the test binary, so renaming the binary breaks the test; its folder is
  // left out of the comparison.
  EXPECT_EQ(std::filesystem::path(platform::RunningProgramPath()).filename(), "wizard_tests");
  Installed<platform::SetRunningProgramPath> host("/opt/host/Host.exe");
  EXPECT_EQ(platform::RunningProgramPath(), "/opt/host/Host.exe");
  host.Restore();
  EXPECT_EQ(std::filesystem::path(platform::RunningProgramPath()).filename(), "wizard_tests");
}

}  // namespace
}  // namespace outrig::test
