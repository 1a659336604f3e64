// `outrig test` as a user runs it, against real counterparts: pseudo-terminals
// in a port tree of the test's own, refusals made real (a node of another
// group, another user's process holding the port), a private network
// namespace, a private print server.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/full_listener.h"
#include "tests/support/run_program.h"
#include "tests/support/fake_ports.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"
#include "tests/support/private_cupsd.h"

namespace outrig::test {
namespace {

using nlohmann::json;

// Serves as user id and as group id below, in both the chown and the setgid of HoldAsNobody.
constexpr uid_t kNobody = kOtherUser;

// A spooler file with one Plot device, readable by everyone, in a folder of
// its own.
std::string SpoolerFile(const TempFolder& folder, const std::string& section) {
  // The section text is appended last, so its lines become further keys of the device Cutter. The
  // returned path is meant for --config, which makes the program read this file in place of the
  // user's own.
  const std::string file = folder / "Zeq.ini";
  WriteWholeFile(file,
                 "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\n[\\\\TESTPC\\Cutter]\r\n"
                 "Type=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
                 "Server=KORVAL.EXE\r\n" +
                     section);
  ::chmod(folder.path().c_str(), 0755);
  ::chmod(file.c_str(), 0644);
  return file;
}

// These values come back in the first test, which reads the speed, the second stop bit and
// XON/XOFF from the terminal after a run.
constexpr char kSerial[] =
    "Line=COM1:\r\nCDriver=HPGL-LIN\r\nBaud=19200\r\nParity=None\r\nDataBits=8\r\nStopBits=2\r\n"
    "Dtr=TRUE\r\nRts=FALSE\r\nCtsRts=FALSE\r\nXonXoff=TRUE\r\n";

// Gives each test a port tree in which ttyS0 is a pseudo-terminal that the program knows as COM1:,
// and a spooler file whose device Cutter prints to it. The program finds the tree through
// OUTRIG_PORTS_ROOT, so no real serial port is touched. Tests then change the terminal's owner,
// let another process hold it or unplug it, and run outrig against the result.
class DeviceTestCli : public ::testing::Test {
 protected:
  // The tree's root is opened to everyone because some tests run the program as another user, who
  // must be able to walk into it.
  void SetUp() override {
    configHome_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config_.path());
    ports_ = std::make_unique<FakePorts>();
    ::chmod(ports_->root().c_str(), 0755);
    env_ = std::make_unique<ScopedEnv>("OUTRIG_PORTS_ROOT", ports_->root());
    // Path of the pseudo-terminal behind ttyS0; owner, mode and exclusive use are set on this
    // path.
    pts_ = ports_->Plug("ttyS0");
    ASSERT_FALSE(pts_.empty());
    file_ = SpoolerFile(folder_, kSerial);
  }
  // The check for a positive id matters: kill with -1 would signal every process the test may
  // signal, and with 0 its own process group. waitpid then collects the child so that no zombie
  // stays behind.
  void TearDown() override {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
  }
  // Another user's program that has the port open for itself.
  void HoldAsNobody() {
    // The holder opens the port as nobody and therefore has to own it. Giving a file to another
    // user takes root's rights on Linux.
    ASSERT_EQ(::chown(pts_.c_str(), kNobody, kNobody), 0);
    // The child writes one byte once it has the port. If it exits earlier, its write end closes
    // and the parent's read returns 0 instead of blocking, which works only because the parent
    // closes its own write end before reading.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    holder_ = ::fork();
    if (holder_ == 0) {
      // Groups first, the user last: after setuid the process no longer has the right to change
      // its groups. Each step that can fail exits with a number of its own.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
      // O_NOCTTY keeps the terminal from becoming the child's controlling terminal.
      const int fd = ::open(pts_.c_str(), O_RDWR | O_NOCTTY);
      // After TIOCEXCL further opens fail with EBUSY, except for a privileged process. The
      // descriptor stays open across execl, so sleep goes on holding the port.
      if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0) ::_exit(125);
      ::dup2(fd, 0);
      // Written only after the exclusive claim, so the parent cannot go on while the port is still
      // free.
      if (::write(ready[1], "x", 1) != 1) ::_exit(124);
      ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the holder could not take the port";
    ::close(ready[0]);
    // Until it has become `sleep`.
    for (int i = 0; i < 200; ++i) {
      // Until execl the process still bears the test program's name, while the test expects the
      // message to say sleep. The wait is at most 200 times 5 ms, about one second.
      if (ReadWholeFile("/proc/" + std::to_string(holder_) + "/comm") == "sleep\n") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  TempFolder config_;
  // Declared after the folder it points to: members are destroyed in reverse order, so the
  // variable is restored before the folder goes.
  std::unique_ptr<ScopedEnv> configHome_;
  std::unique_ptr<FakePorts> ports_;
  std::unique_ptr<ScopedEnv> env_;
  std::string pts_;
  TempFolder folder_;
  std::string file_;
  // -1 means no holder was started, and TearDown then has nothing to end.
  pid_t holder_ = -1;
};

// Runs the reset twice, once for the readable message and once for JSON. The second check of
// Arrived again expects IN; and not IN;IN;, so each call gives only what came since the previous
// one.
TEST_F(DeviceTestCli, TheResetReachesTheLineWithItsStoredSettings) {
  const ProgramResult r = RunOutrig({"test", "Cutter", "--config", file_});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("COM1:: the test job (3 bytes) reached the device in "), std::string::npos) << r.out;
  EXPECT_EQ(ports_->Arrived("ttyS0"), "IN;");
  // The line settings as the terminal has them after the run: Baud=19200 must show as B19200,
  // StopBits=2 as CSTOPB and XonXoff=TRUE as IXON.
  const termios t = ports_->SettingsSeen("ttyS0");
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_NE(t.c_cflag & CSTOPB, 0u);
  EXPECT_NE(t.c_iflag & IXON, 0u);

  // With false as the last argument the parser does not throw on bad text but returns a discarded
  // value, which the is_object check then reports.
  const json doc = json::parse(RunOutrig({"test", "Cutter", "--config", file_, "--json"}).out, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["outcome"], "sent") << doc.dump();
  EXPECT_EQ(doc["sent"], "IN;");
  EXPECT_EQ(doc["ok"], true);
  EXPECT_EQ(ports_->Arrived("ttyS0"), "IN;");
}

// Answering n must leave the port untouched and give status 1; only the run with --yes may send
// the plot.
TEST_F(DeviceTestCli, TheTestPlotWaitsForYes) {
  ProgramResult r = RunOutrig({"test", "Cutter", "--config", file_, "--plot"}, "n\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Send the test plot to Cutter on COM1:?"), std::string::npos) << r.err;
  EXPECT_EQ(ports_->Arrived("ttyS0"), "");
  r = RunOutrig({"test", "Cutter", "--config", file_, "--plot", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string plot = ports_->Arrived("ttyS0");
  // In HP-GL the label instruction LB runs up to the character 0x03, so this finds the device's
  // name as a complete label.
  EXPECT_NE(plot.find("LBCutter\x03"), std::string::npos) << plot;
}

// Each refusal as the system gives it, with the fix named.
TEST_F(DeviceTestCli, APortOfAnotherGroupNamesTheGroupAndTheCommand) {
  const group* dialout = ::getgrnam("dialout");
  // Where the system has no group dialout the number 20 is used, and the message is then expected
  // to show the number as the name.
  const gid_t gid = dialout != nullptr ? dialout->gr_gid : 20;
  const std::string name = dialout != nullptr ? "dialout" : "20";
  ASSERT_EQ(::chown(pts_.c_str(), 0, gid), 0);
  // Owner root, group dialout and no rights for others: the other user fails on permissions alone,
  // before any question of who holds the port.
  ASSERT_EQ(::chmod(pts_.c_str(), 0660), 0);
  // Run as root, the program would pass the permission check and the refusal would not happen.
  const ProgramResult r = RunOutrigAsOtherUser({"test", "Cutter", "--config", file_});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(
      r.err.find("COM1:: /dev/ttyS0 may be opened only by the group " + name + ", and the user nobody is not in it."),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("fix: Run: sudo usermod -aG " + name + " nobody - then log out and in again"), std::string::npos)
      << r.err;
  EXPECT_EQ(ports_->Arrived("ttyS0"), "");
}

TEST_F(DeviceTestCli, APortHeldByAnotherProgramNamesIt) {
  HoldAsNobody();
  // The other user owns the terminal by now, so permissions let the program through and only the
  // exclusive claim refuses it.
  const ProgramResult r = RunOutrigAsOtherUser({"test", "Cutter", "--config", file_, "--json"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  const json doc = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << r.out << r.err;
  EXPECT_EQ(doc["outcome"], "port-held");
  EXPECT_EQ(doc["message"],
            "COM1:: /dev/ttyS0 is held by another program: sleep (process " + std::to_string(holder_) + ").");
  EXPECT_EQ(doc["fix"], "Close that program, or end it: kill " + std::to_string(holder_) + " - then test again.");
}

TEST_F(DeviceTestCli, AnUnpluggedAdapterSaysWhatToDo) {
  ports_->Unplug("ttyS0");
  const ProgramResult r = RunOutrig({"test", "Cutter", "--config", file_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("COM1: is not on this computer now"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("fix: Plug its adapter in"), std::string::npos) << r.err;
}

TEST_F(DeviceTestCli, TheMessagesFollowTheLanguage) {
#ifndef OUTRIG_HAS_TRANSLATIONS
  GTEST_SKIP() << "this build has no message catalogue: it was made without the dialogs (OUTRIG_BUILD_UI=OFF)";
#endif
  ports_->Unplug("ttyS0");
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  // Cleared together with the two below, because each of them would take precedence over LANG.
  ScopedEnv language("LANGUAGE", std::nullopt);
  ScopedEnv all("LC_ALL", std::nullopt);
  ScopedEnv messages("LC_MESSAGES", std::nullopt);
  const ProgramResult r = RunOutrig({"test", "Cutter", "--config", file_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("COM1: ist jetzt nicht an diesem Computer"), std::string::npos) << r.err;
}

// In a network namespace of its own the loopback is down: no route.
TEST(DeviceTestCliNetwork, NoRouteInAPrivateNamespaceIsUnreachable) {
  TempFolder folder;
  const std::string file =
      SpoolerFile(folder, "Line=TCP/IP\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=127.0.0.1\r\nTCPIPPort=9100\r\n");
  // A harmless command through the same wrapper shows whether unshare is permitted here; if not,
  // the test is skipped, not failed.
  const ProgramResult probe = RunOutrigAs({"/usr/bin/unshare", "-n", "--"}, {"--version"});
  if (probe.exitCode != 0) GTEST_SKIP() << "no network namespace can be made here";
  const ProgramResult r = RunOutrigAs({"/usr/bin/unshare", "-n", "--"}, {"test", "Cutter", "--config", file, "--json"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const json doc = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << r.out << r.err;
  EXPECT_EQ(doc["outcome"], "unreachable") << doc.dump();
  EXPECT_EQ(doc["port"], "TCP/IP 127.0.0.1:9100");
}

// A name server that never answers: the lookup ends at the test's time-out,
// not after the resolver's own attempts. A network and mount namespace of the
// test's own, whose resolver configuration names a silent server on its
// loopback.
TEST(DeviceTestCliNetwork, ASilentNameServerIsBoundByTheTimeOut) {
  TempFolder folder;
  const std::string file =
      SpoolerFile(folder, "Line=TCP/IP\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=plotter.example.test\r\nTCPIPPort=9100\r\n");
  // Two attempts of 5 seconds make 10 seconds of the resolver's own waiting, far above the limit
  // of 3 seconds checked at the end.
  WriteWholeFile(folder / "resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n");
  // Status 99 is kept for a failed setup, which the test turns into a skip. The bind mount is seen
  // only in the private mount namespace, so the machine's own resolver file stays as it is. The
  // program's status is saved before the server is killed, because the commands after it would
  // overwrite it.
  const std::string script = "ip link set lo up && mount --bind " + folder / "resolv.conf" +
                             " /etc/resolv.conf || exit 99\n"
                             "python3 -c 'import socket,sys,time; s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM); "
                             "s.bind((\"127.0.0.1\",53)); open(sys.argv[1],\"w\").close(); time.sleep(30)' " +
                             folder / "bound" +
                             " & server=$!\n"
                             // The lookup starts only once the silent server holds the port: before,
                             // the port would refuse, which is another outcome.
                             "while [ ! -e " +
                             folder / "bound" +
                             " ]; do kill -0 $server 2>/dev/null || exit 99; sleep 0.05; done\n"
                             "\"$@\"\nrc=$?\nkill $server\nwait $server\nexit $rc\n";
  const auto start = std::chrono::steady_clock::now();
  // The last sh becomes $0 of the script, and the program with its arguments becomes "$@".
  const ProgramResult r = RunOutrigAs({"/usr/bin/unshare", "-n", "-m", "--", "/bin/sh", "-c", script, "sh"},
                                      {"test", "Cutter", "--config", file, "--timeout-ms", "500", "--json"});
  const auto took = std::chrono::steady_clock::now() - start;
  if (r.exitCode == 99 || r.exitCode == -1) GTEST_SKIP() << "no private network and mount namespace here: " << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const json doc = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << r.out << r.err;
  EXPECT_EQ(doc["outcome"], "silent");
  EXPECT_LT(took, std::chrono::seconds(3)) << "the resolver's own wait is 10 s";
}

// Ctrl-C while the test waits for a silent address: status 130, at once.
TEST(DeviceTestCliNetwork, CtrlCStopsTheTestWithItsStatus) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = LoopbackAddress();
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The returned connections keep the listener's queue full, so they stay open until the program
  // has ended.
  std::vector<int> queued = FillTheQueue(s, a);
  TempFolder folder;
  const std::string file =
      SpoolerFile(folder, "Line=TCP/IP\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=127.0.0.1\r\nTCPIPPort=" +
                              std::to_string(ntohs(a.sin_port)) + "\r\n");
  // The program's own time-out is 30 seconds, so ending within 5 shows that the signal stopped it.
  const auto start = std::chrono::steady_clock::now();
  // SIGINT after half a second, as Ctrl-C sends it; the status is the program's own.
  const ProgramResult r = RunOutrigAs({"/usr/bin/timeout", "--preserve-status", "-s", "INT", "0.5"},
                                      {"test", "Cutter", "--config", file, "--timeout-ms", "30000"});
  const auto took = std::chrono::steady_clock::now() - start;
  for (int c : queued) ::close(c);
  ::close(s);
  // 128 plus 2, the number of SIGINT; without --preserve-status, timeout would report its own 124
  // instead.
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_NE(r.err.find("the test was stopped"), std::string::npos) << r.err;
  EXPECT_LT(took, std::chrono::seconds(5));
}

// The printer tests, skipped where cupsd is not installed: a machine of
// their own whose port tree has no serial port.
class DeviceTestCliPrinter : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the bodies can rely on cupsd being
  // there.
  void SetUp() override {
    if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    sandbox_ = std::make_unique<ProfileSandbox>();
    ports_ = std::make_unique<ScopedEnv>("OUTRIG_PORTS_ROOT", *sandbox_ / "sys");
    // An empty tty folder makes a port tree that exists but holds no serial port.
    std::filesystem::create_directories(*sandbox_ / "sys/class/tty");
  }

  std::unique_ptr<ProfileSandbox> sandbox_;
  std::unique_ptr<ScopedEnv> ports_;
};

// A print server that takes the connection and never answers: the test ends
// at its time-out.
TEST_F(DeviceTestCliPrinter, ASilentPrintServerIsBoundByTheTimeOut) {
  {
    // The device is added while its print server answers.
    PrivateCupsd cupsd(false);
    ASSERT_TRUE(cupsd.Start());
    ASSERT_TRUE(cupsd.AddQueue("Atelier"));
    // The device is stored in the sandbox, so it outlives the print server, which ends with this
    // block.
    ASSERT_EQ(RunOutrig({"add", "--protocol", "lan-printer", "--printer", "Atelier", "--name", "Office", "--kind",
                         "Print", "--yes"})
                  .exitCode,
              0);
  }
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The bind above asked for port 0, so the kernel chose one; getsockname puts it into the address
  // for CUPS_SERVER.
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::listen(s, 8);  // connections complete in the kernel; nothing reads them
  ScopedEnv server("CUPS_SERVER", "127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult r = RunOutrig({"test", "Office", "--kind", "Print", "--timeout-ms", "700", "--json"});
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(s);
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  const json doc = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << r.out << r.err;
  EXPECT_EQ(doc["port"], "Atelier") << r.out;
  EXPECT_EQ(doc["outcome"], "print-system-silent") << r.out;
  // The limit leaves room for starting the program on top of its 700 ms time-out.
  EXPECT_LT(took, std::chrono::seconds(4)) << r.out;
}

// Takes one queue through its states in order: ready, printing the test page, stopped, deleted.
// The device stays in the spooler file throughout, so the last run must report a missing printer
// and not a missing device.
TEST_F(DeviceTestCliPrinter, APrinterIsAskedItsStateAndPrintsTheTestPageOnRequest) {
  PrivateCupsd cupsd(false);
  ASSERT_TRUE(cupsd.Start());
  ASSERT_TRUE(cupsd.AddQueue("Atelier"));
  ASSERT_EQ(RunOutrig({"add", "--protocol", "lan-printer", "--printer", "Atelier", "--name", "Office", "--kind",
                       "Print", "--yes"})
                .exitCode,
            0);
  ProgramResult r = RunOutrig({"test", "Office", "--kind", "Print", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(json::parse(r.out, nullptr, false)["outcome"], "printer-ready") << r.out;

  r = RunOutrig({"test", "Office", "--kind", "Print", "--plot", "--yes", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const json printed = json::parse(r.out, nullptr, false);
  EXPECT_EQ(printed["outcome"], "sent") << r.out;
  EXPECT_NE(printed["sent"].get<std::string>().find("Device: Office"), std::string::npos) << r.out;

  // Stops the queue on the private server, so the same device now gets a refusal that names the
  // commands to start it again.
  ASSERT_EQ(cupsd_detail::Run({"cupsdisable", "-h", cupsd.Address(), "Atelier"}), 0);
  r = RunOutrig({"test", "Office", "--kind", "Print"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("The printer Atelier does not take jobs now"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cupsenable Atelier; cupsaccept Atelier"), std::string::npos) << r.err;

  ASSERT_EQ(cupsd_detail::Run({"lpadmin", "-h", cupsd.Address(), "-x", "Atelier"}), 0);
  r = RunOutrig({"test", "Office", "--kind", "Print", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(json::parse(r.out, nullptr, false)["outcome"], "printer-missing") << r.out << r.err;
}

}  // namespace
}  // namespace outrig::test
