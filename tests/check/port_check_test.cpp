// The troubleshooter's port findings, each trouble made real: a port tree of
// the test's own whose ports are pseudo-terminals, an adapter unplugged, a
// node of another group opened by another user, a program holding the port;
// only the grabbing service is a process table of the test's own.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

using nlohmann::json;

// Gives each test its own spooler file with one queue, Cutter on COM1:, and environment variables
// that point the program at the test's folders. Members are built in the order declared, so each
// folder exists before the ScopedEnv that takes its path, and they are destroyed in reverse; keep
// each pair in this order.
class PortCheck : public ::testing::Test {
 protected:
  // The modes are set outright because PortFindings(true) runs the program as another user, who
  // must be able to enter these folders and read the file before the port itself can be judged.
  void SetUp() override {
    ::chmod(ports_.root().c_str(), 0755);
    ::chmod(folder_.path().c_str(), 0755);
    std::filesystem::create_directories(folder_ / "q");
    // line_ is copied into the text here, so changing it in a test body no longer reaches the
    // file.
    WriteWholeFile(File(),
                   "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\n[\\\\TESTPC\\Cutter]\r\n"
                   "Type=Plot\r\nDBFolder=" +
                       folder_ / "q" +
                       "\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
                       "Server=KORVAL.EXE\r\nLine=" +
                       line_ +
                       "\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\n"
                       "DataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=FALSE\r\nCtsRts=FALSE\r\nXonXoff=FALSE\r\n");
    ::chmod(File().c_str(), 0644);
  }
  std::string File() const { return folder_ / "Zeq.ini"; }

  // The port findings of `outrig check --local --json`.
  std::vector<json> PortFindings(bool asOtherUser = false) {
    const std::vector<std::string> args = {"check", "--local", "--json", "--config", File()};
    const ProgramResult r = asOtherUser ? RunOutrigAsOtherUser(args) : RunOutrig(args);
    // With exceptions turned off, output that is not JSON gives a discarded value instead of a
    // throw. The EXPECT then records the failure with both output streams, so the empty list
    // returned afterwards cannot pass for a run without findings.
    const json doc = json::parse(r.out, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << r.out << r.err;
    std::vector<json> out;
    if (!doc.is_object()) return out;
    for (const json& f : doc["findings"]) {
      // rfind with position 0 can match only at the start, so this is a prefix test: "port-held"
      // is kept, while an id with "port-" further in is dropped.
      if (f["id"].get<std::string>().rfind("port-", 0) == 0) out.push_back(f);
    }
    return out;
  }

  TempFolder config_;
  ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path()};
  FakePorts ports_;
  ScopedEnv portsRoot_{"OUTRIG_PORTS_ROOT", ports_.root()};
  TempFolder folder_;
  std::string line_ = "COM1:";
};

TEST_F(PortCheck, AWorkingPortGivesNoFindingAndAnUnpluggedAdapterIsNamed) {
  UsbIdentity usb;
  usb.serial = "A5XK3RJP";
  ASSERT_FALSE(ports_.Plug("ttyUSB0", &usb).empty());
  EXPECT_TRUE(PortFindings().empty());

  ports_.Unplug("ttyUSB0");
  const std::vector<json> found = PortFindings();
  // This has to be an ASSERT: found[0] on an empty vector would be undefined behaviour.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["id"], "port-missing");
  EXPECT_EQ(found[0]["severity"], "warning");
  EXPECT_EQ(
      found[0]["message"],
      "COM1: is not on this computer now: it is the USB serial adapter FT232R USB UART, serial A5XK3RJP, which is "
      "not plugged in.");
  EXPECT_NE(found[0]["advice"].get<std::string>().find("Plug that adapter in again"), std::string::npos);
  EXPECT_EQ(found[0]["device"], "\\\\TESTPC\\Cutter");
  EXPECT_EQ(found[0]["key"], "Line");
  EXPECT_TRUE(found[0]["fix"].is_null()) << "nothing --fix could do";

  // The same in words, with what to do.
  const ProgramResult r = RunOutrig({"check", "--local", "--config", File()});
  // A single warning, with no error beside it, is already expected to give exit code 1.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("warning port-missing: COM1: is not on this computer now"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  what to do: Plug that adapter in again"), std::string::npos) << r.out;
}

TEST_F(PortCheck, ANodeOfAnotherGroupIsAnErrorThatNamesTheGroup) {
  const std::string pts = ports_.Plug("ttyS0");
  ASSERT_FALSE(pts.empty());
  const group* dialout = ::getgrnam("dialout");
  // On a system without a dialout group the node gets the bare group id 20, and the message and
  // advice must then show "20" in place of a name.
  const std::string name = dialout != nullptr ? "dialout" : "20";
  ASSERT_EQ(::chown(pts.c_str(), 0, dialout != nullptr ? dialout->gr_gid : 20), 0);
  // Owner root, the chosen group and mode 0660 leave nothing for others, so nobody is refused
  // unless it belongs to that group.
  ASSERT_EQ(::chmod(pts.c_str(), 0660), 0);
  const std::vector<json> found = PortFindings(true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["id"], "port-permission");
  EXPECT_EQ(found[0]["severity"], "error");
  // The doubled colon is intended: the first belongs to the port name COM1:, the second is the
  // message's own.
  EXPECT_EQ(found[0]["message"],
            "COM1:: /dev/ttyS0 may be opened only by the group " + name + ", and the user nobody is not in it.");
  EXPECT_EQ(found[0]["advice"], "Run: sudo usermod -aG " + name +
                                    " nobody - then log out and in again (the group counts from a new login).");
}

TEST_F(PortCheck, AProgramHoldingThePortIsNamed) {
  const std::string pts = ports_.Plug("ttyS0");
  ASSERT_FALSE(pts.empty());
  const pid_t holder = ::fork();
  if (holder == 0) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the child's controlling terminal. Without
    // O_CLOEXEC the descriptor stays open through execl, so sleep itself holds the port.
    const int fd = ::open(pts.c_str(), O_RDWR | O_NOCTTY);
    ::dup2(fd, 0);
    ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The child opens the port before execl, so once comm reads "sleep" the port is held under the
  // name the message must show. Checking earlier could meet a child that has not opened it yet.
  // The wait ends after about 200 x 5 ms, one second, and the assertions then decide.
  for (int i = 0; i < 200; ++i) {
    if (ReadWholeFile("/proc/" + std::to_string(holder) + "/comm") == "sleep\n") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::vector<json> found = PortFindings();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // Asserted only after the holder is killed and reaped, since a failing ASSERT leaves the test at
  // once and would let sleep run on.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["id"], "port-held");
  EXPECT_EQ(found[0]["message"],
            "COM1:: /dev/ttyS0 is held by another program: sleep (process " + std::to_string(holder) + ").");
}

// A modem service cannot be started here; its entry in a process table of
// the test's own stands for it.
TEST_F(PortCheck, AServiceThatGrabsUsbAdaptersIsNamedWithHowToKeepItAway) {
  UsbIdentity usb;
  usb.serial = "A5XK3RJP";
  ASSERT_FALSE(ports_.Plug("ttyUSB0", &usb).empty());
  TempFolder proc;
  // Both fd folders stay empty, so neither process is shown holding the port; the findings must
  // come from the names in comm.
  std::filesystem::create_directories(proc / "4242/fd");
  WriteWholeFile(proc / "4242/comm", "ModemManager\n");
  std::filesystem::create_directories(proc / "4343/fd");
  WriteWholeFile(proc / "4343/comm", "brltty\n");
  ScopedEnv procRoot("OUTRIG_PROC_ROOT", proc.path());
  const std::vector<json> found = PortFindings();
  ASSERT_EQ(found.size(), 2u);
  // The advice is sorted by service, so the order of the findings does not matter. Were both about
  // the same service, one string would stay empty and its check below would fail.
  std::string modem, braille;
  for (const json& f : found) {
    EXPECT_EQ(f["id"], "port-service");
    (f["message"].get<std::string>().find("ModemManager") != std::string::npos ? modem : braille) = f["advice"];
  }
  EXPECT_NE(modem.find("sudo systemctl stop ModemManager"), std::string::npos) << modem;
  // The udev rule has to match this adapter's vendor and product ids, so that ModemManager ignores
  // it alone and not every serial device.
  EXPECT_NE(modem.find("ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""),
            std::string::npos)
      << modem;
  EXPECT_NE(braille.find("sudo apt remove brltty"), std::string::npos) << braille;

  // A legacy serial port is no USB adapter: the services do not take it.
  ports_.Unplug("ttyUSB0");
  // The process table with both services is still in force, and COM1: now leads to ttyS0, so the
  // empty result is due to the kind of port.
  ports_.Plug("ttyS0");
  EXPECT_TRUE(PortFindings().empty());
}

}  // namespace
}  // namespace outrig::test
