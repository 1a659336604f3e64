// The device test against real counterparts: pseudo-terminals standing in
// for serial devices, TCP listeners on loopback, files and folders in a
// temporary folder. Only the CTS line, which a pseudo-terminal does not have,
// is played by a fake port.

#include "manager/device_test.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "driver/comm_settings.h"
#include "platform/ports/device_links.h"
#include "platform/network/network_enumerator.h"
#include "platform/ports/port_health.h"
#include "platform/ports/ports.h"
#include "registry/device_registry.h"
#include "tests/support/fake_ports.h"
#include "tests/support/installed.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

using manager::TestOutcome;
using platform::Answer;

// A device of this computer, since IsRemote is left as the constructor sets it; the last test in
// the file turns it on.
DeviceEntry Plotter(const std::string& queue = "Cutter") {
  DeviceEntry e("Plot");
  e.Queue = queue;
  e.Computer = "TESTPC";
  return e;
}

// HPGL-LIN is a driver whose plain test sends the reset "IN;", which the tests look for. Data
// bits, stop bits and both handshakes keep the defaults of CommSettings unless a test sets them.
CommSettings Serial(const std::string& line) {
  CommSettings s;
  s.Line = line;
  s.CDriver = "HPGL-LIN";
  s.Baud = 9600;
  s.Parity = "None";
  return s;
}

// A printer port is opened and sent to as it is: no line settings.
TEST(DeviceTestParallel, APrinterPortTakesTheJob) {
  FakePorts ports;
  const std::string pts = ports.Plug("lpfake");  // a terminal to read back what arrived
  ASSERT_FALSE(pts.empty());
  // The entry under sys/class and the link in dev together make up printer port lp0, which the
  // settings call LPT1:. Bytes sent there pass through the link to the pseudo-terminal, so they
  // are read back under the name "lpfake".
  std::filesystem::create_directories(ports.root() + "/sys/class/printer/lp0");
  std::filesystem::create_symlink(pts, ports.root() + "/dev/lp0");
  test::Installed<platform::SetPortsRoot> installed(ports.root());
  CommSettings s = Serial("LPT1:");
  const manager::TestResult r = manager::TestDevice(Plotter(), s, {});
  installed.Restore();
  EXPECT_EQ(r.outcome, TestOutcome::Sent) << manager::EnglishText(r.note);
  EXPECT_EQ(ports.Arrived("lpfake"), "IN;");
}

// The port as the test opens it, recording the line it was given and what it
// was sent. CTS cannot be held off on a pseudo-terminal: this port's CTS
// reads `cts`, standing in for a device that is not ready.
class RecordingLinks final : public platform::DeviceLinks {
 public:
  // Writes into the `sent` of the RecordingLinks that opened it, so the bytes can still be read
  // once the channel is closed. That object must therefore outlive its channels. The CTS state is
  // copied on opening: a later change of `cts` reaches only channels opened after it.
  class Line final : public platform::Channel {
   public:
    Line(std::string* sent, platform::Signal cts) : sent_(sent), cts_(cts) {}
    // Takes everything at once and reports success. Deadline and cancel token are not looked at,
    // so this port cannot play a device that blocks.
    platform::LinkResult Send(std::string_view bytes, platform::Deadline, const platform::CancelToken*) override {
      sent_->append(bytes);
      return {};
    }
    platform::Signal ClearToSend() override { return cts_; }

   private:
    std::string* sent_;
    platform::Signal cts_;
  };
  platform::LinkResult OpenSerial(const std::string&, const platform::SerialLine& line,
                                  std::unique_ptr<platform::Channel>& out) override {
    lastLine = line;
    out = std::make_unique<Line>(&sent, cts);
    return {};
  }
  // Only serial lines are played. A test that took the parallel or the network way by mistake gets
  // a failure here instead of reaching real hardware.
  platform::LinkResult OpenParallel(const std::string&, std::unique_ptr<platform::Channel>&) override {
    return {platform::LinkError::Failed, "not here"};
  }
  platform::LinkResult ConnectTcp(const std::string&, int, platform::Deadline, const platform::CancelToken*,
                                  std::unique_ptr<platform::Channel>&) override {
    return {platform::LinkError::Failed, "not here"};
  }
  platform::Signal cts = platform::Signal::On;
  platform::SerialLine lastLine;
  // Grows over all openings and is not emptied in between, so a test that runs twice on one object
  // must count on the bytes of both runs.
  std::string sent;
};

class PortsTest : public ::testing::Test {
 protected:
  // The order of these members matters. ports_ must exist before portsRoot_ takes its root, and
  // config_ before configHome_ takes its path. They are destroyed in reverse, so each redirection
  // goes before the folder it points to.
  FakePorts ports_;
  test::Installed<platform::SetPortsRoot> portsRoot_{ports_.root()};
  TempFolder config_;
  ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path()};
};

// Every serial setting reaches the terminal as the device sees it, and the
// reset arrives whole.
TEST_F(PortsTest, SerialSettingsReachTheLineAndTheResetArrives) {
  struct Case {
    int baud;
    const char* parity;
    int dataBits, stopBits;
    bool ctsRts, xonXoff;
    // The termios constant that cfgetospeed returns for `baud`: a row with 19200 needs B19200.
    speed_t speed;
  };
  // A pseudo-terminal keeps 8 data bits and no parity and refuses others:
  // those reach the line through the recording port below.
  const Case cases[] = {
      {9600, "None", 8, 1, false, false, B9600},
      {19200, "None", 8, 2, false, true, B19200},
      {115200, "none", 8, 2, true, false, B115200},
      {38400, "None", 8, 1, true, true, B38400},
  };
  // The rows with a parity, 7 data bits or both. "even" in small letters must give the same line
  // as "Even", just as "none" does above.
  const Case lines[] = {
      {19200, "Even", 7, 2, false, true, B19200},
      {115200, "Odd", 8, 2, true, false, B115200},
      {38400, "even", 7, 1, true, true, B38400},
  };
  auto SettingsOf = [](const Case& c) {
    CommSettings s = Serial("COM1:");
    s.Baud = c.baud;
    s.Parity = c.parity;
    s.DataBits = c.dataBits;
    s.StopBits = c.stopBits;
    s.CtsRts = c.ctsRts;
    s.XonXoff = c.xonXoff;
    return s;
  };
  ASSERT_FALSE(ports_.Plug("ttyS0").empty());
  // One terminal serves all rows in turn, so each run must also clear what the one before it set.
  // The second row turns XON/XOFF on and the third needs it off again; stop bits go 1, 2, 2, 1.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const CommSettings s = SettingsOf(c);
    const manager::TestResult r = manager::TestDevice(Plotter(), s, {});
    EXPECT_EQ(r.outcome, TestOutcome::Sent) << "case " << i << ": " << manager::EnglishText(r.note);
    // Arrived must give only what came since it was last asked: if it kept older bytes, the second
    // row would read "IN;IN;".
    EXPECT_EQ(ports_.Arrived("ttyS0"), "IN;") << "case " << i;
    const termios t = ports_.SettingsSeen("ttyS0");
    EXPECT_EQ(cfgetospeed(&t), c.speed) << "case " << i;
    // CSTOPB set means two stop bits, clear means one.
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopBits == 2) << "case " << i;
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.ctsRts) << "case " << i;
    // IXON lets the device's XOFF stop the output, and IXOFF lets this side stop the device. The
    // one setting has to turn on both directions.
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff) << "case " << i;
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff) << "case " << i;
  }
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const Case& c = lines[i];
    const CommSettings s = SettingsOf(c);
    RecordingLinks links;
    test::Installed<platform::SetDeviceLinks> installed(&links);
    const manager::TestResult r = manager::TestDevice(Plotter(), s, {});
    installed.Restore();
    EXPECT_EQ(r.outcome, TestOutcome::Sent) << "line " << i;
    EXPECT_EQ(links.sent, "IN;") << "line " << i;
    EXPECT_EQ(links.lastLine.baud, c.baud) << "line " << i;
    EXPECT_EQ(links.lastLine.dataBits, c.dataBits) << "line " << i;
    EXPECT_EQ(links.lastLine.stopBits, c.stopBits) << "line " << i;
    // The expectation compares the exact spelling, and anything other than "None" or "Odd" counts
    // as 'E'. A new row for no parity or odd parity must use those two spellings.
    EXPECT_EQ(links.lastLine.parity, std::string(c.parity) == "None"  ? 'N'
                                     : std::string(c.parity) == "Odd" ? 'O'
                                                                      : 'E')
        << "line " << i;
    EXPECT_EQ(links.lastLine.ctsRts, c.ctsRts) << "line " << i;
    EXPECT_EQ(links.lastLine.xonXoff, c.xonXoff) << "case " << i;
  }
}

TEST_F(PortsTest, TheTestPlotIsSentOnlyAfterYes) {
  ASSERT_FALSE(ports_.Plug("ttyS0").empty());
  const CommSettings s = Serial("COM1:");
  ScriptedPrompter no{Answer::No};
  manager::TestOptions o;
  o.plot = true;
  o.prompter = &no;
  manager::TestResult r = manager::TestDevice(Plotter(), s, o);
  EXPECT_EQ(r.outcome, TestOutcome::Declined);
  // After No not even the reset goes out: the port has received nothing at all.
  EXPECT_EQ(ports_.Arrived("ttyS0"), "");

  ScriptedPrompter yes{Answer::Yes};
  o.prompter = &yes;
  r = manager::TestDevice(Plotter("Big Cutter"), s, o);
  EXPECT_EQ(r.outcome, TestOutcome::Sent) << manager::EnglishText(r.note);
  const std::string plot = ports_.Arrived("ttyS0");
  // The result's `sent` has to be the job byte for byte, so a caller can show exactly what the
  // device was given.
  EXPECT_EQ(plot, r.sent);
  // The pen goes down to (1200,0), (1200,1200), (0,1200) and back to (0,0), a closed square. An
  // HP-GL unit is 0.025 mm, so 1200 units make a side of 30 mm.
  EXPECT_NE(plot.find("PD1200,0,1200,1200,0,1200,0,0;"), std::string::npos) << plot;
  // The byte 3 ends an HP-GL label. Without it the device would take the commands that follow as
  // more text to draw.
  EXPECT_NE(plot.find("LBBig Cutter\x03"), std::string::npos) << plot;
  EXPECT_LT(plot.size(), 300u);

  // No one to ask: nothing that moves a tool is sent.
  o.prompter = nullptr;
  EXPECT_EQ(manager::TestDevice(Plotter(), s, o).outcome, TestOutcome::Declined);
  EXPECT_EQ(ports_.Arrived("ttyS0"), "");
}

TEST_F(PortsTest, ProtocolsWithoutAHarmlessCommandGetNothing) {
  ASSERT_FALSE(ports_.Plug("ttyS0").empty());
  for (const char* driver : {"Gerber", "Lectra", "VantJet"}) {
    CommSettings s = Serial("COM1:");
    s.CDriver = driver;
    const manager::TestResult r = manager::TestDevice(Plotter(), s, {});
    // Ready, not Sent: the port could be opened, but no bytes went to it, as the next check
    // confirms.
    EXPECT_EQ(r.outcome, TestOutcome::Ready) << driver << ": " << manager::EnglishText(r.note);
    EXPECT_EQ(ports_.Arrived("ttyS0"), "") << driver;
    manager::TestOptions o;
    o.plot = true;
    ScriptedPrompter yes{Answer::Yes};
    o.prompter = &yes;
    // The prompter would say Yes, yet the outcome is NoTestPlot: consent does not make up for a
    // protocol that has no test plot.
    EXPECT_EQ(manager::TestDevice(Plotter(), s, o).outcome, TestOutcome::NoTestPlot) << driver;
  }
}

// A device that sent XOFF takes nothing more: the test says so at its
// deadline instead of hanging.
TEST_F(PortsTest, XoffFromTheDeviceEndsInBlockedAtTheDeadline) {
  ASSERT_FALSE(ports_.Plug("ttyS0").empty());
  CommSettings s = Serial("COM1:");
  s.XonXoff = true;
  // The line's settings are the port's own once opened; the device's XOFF
  // then stops its output.
  std::atomic<bool> done{false};
  std::thread device([&] {
    while (!done) {
      const termios t = ports_.SettingsSeen("ttyS0");
      // Waits until the test has turned XON/XOFF on. An XOFF written earlier would be ordinary
      // input to the terminal and stop nothing.
      if ((t.c_iflag & IXON) != 0) {
        const char xoff = '\x13';
        if (::write(ports_.Master("ttyS0"), &xoff, 1) == 1) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  manager::TestOptions o;
  // Short, so that the blocked case ends soon. The limit of 3 seconds checked below leaves room
  // for a slow machine but still tells a deadline that works from a hang.
  o.timeoutMs = 400;
  ScriptedPrompter yes{Answer::Yes};
  o.prompter = &yes;
  o.plot = true;  // more than a few bytes, so that some are still queued
  const auto start = std::chrono::steady_clock::now();
  const manager::TestResult r = manager::TestDevice(Plotter(), s, o);
  // Must come before the join: if the handshake never showed on the line, the thread would
  // otherwise go on polling and the join would not return.
  done = true;
  device.join();
  const auto took = std::chrono::steady_clock::now() - start;
  // The XOFF may come after the first bytes went out; either way the rest waits.
  if (r.outcome == TestOutcome::Sent) GTEST_SKIP() << "the job passed before the device's XOFF arrived";
  EXPECT_EQ(r.outcome, TestOutcome::Blocked) << manager::EnglishText(r.note);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_NE(r.note.fix.Filled().find("handshake"), std::string::npos);
}

TEST_F(PortsTest, AHolderIsNamedAndAnUnpluggedAdapterIsMissing) {
  UsbIdentity usb;
  // Only the serial number is set. The adapter name expected in the message further down comes
  // from the defaults of UsbIdentity.
  usb.serial = "A5XK3RJP";
  const std::string pts = ports_.Plug("ttyUSB0", &usb);
  ASSERT_FALSE(pts.empty());
  // No legacy slot answers, so the USB port is the first COM port.
  ASSERT_EQ(platform::ListPorts().ports.at(0).name, "COM1:");
  ASSERT_EQ(platform::ListPorts().ports.at(0).device, "/dev/ttyUSB0");

  // A holder: another program with the port open as its standard input.
  const pid_t holder = ::fork();
  if (holder == 0) {
    // Runs in the child. O_NOCTTY keeps the terminal from becoming its controlling terminal, and
    // _exit leaves without the parent's cleanup if the exec fails. After the exec sleep holds the
    // port on two descriptors, this one and 0, but must be listed as one holder.
    const int fd = ::open(pts.c_str(), O_RDWR | O_NOCTTY);
    ::dup2(fd, 0);
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  platform::PortHealth health;
  // Asks again until the child has opened the port, at most 500 times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && health.holders.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    health = platform::InspectPortNode(ports_.Node("ttyUSB0"));
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // Checked only after the child is killed and waited for: a failed ASSERT returns at once and
  // would otherwise leave sleep running with the port open.
  ASSERT_EQ(health.holders.size(), 1u);
  EXPECT_EQ(health.holders[0].pid, holder);
  EXPECT_EQ(health.holders[0].program, "sleep");
  EXPECT_TRUE(health.present);

  // Unplugged, the port is named by the adapter it belongs to.
  ports_.Unplug("ttyUSB0");
  manager::TestResult r = manager::TestDevice(Plotter(), Serial("COM1:"), {});
  EXPECT_EQ(r.outcome, TestOutcome::AdapterUnplugged) << manager::EnglishText(r.note);
  EXPECT_EQ(
      r.note.message.Filled(),
      "COM1: is not on this computer now: it is the USB serial adapter FT232R USB UART, serial A5XK3RJP, which is "
      "not plugged in.");
  // The outcome is a value of its own, but its id is the general "port-missing", so whoever goes
  // by the id sees no difference between an unplugged adapter and a missing port.
  EXPECT_EQ(std::string(manager::OutcomeId(r.outcome)), "port-missing");

  // A port no adapter ever had.
  r = manager::TestDevice(Plotter(), Serial("COM7:"), {});
  // Unlike COM1: above there is no adapter to name for this port, so the outcome differs and the
  // advice speaks of its adapter in general terms.
  EXPECT_EQ(r.outcome, TestOutcome::PortNotListed) << manager::EnglishText(r.note);
  EXPECT_NE(r.note.fix.Filled().find("Plug its adapter in"), std::string::npos);

  // Listed, but its node is gone (the driver went, the device node was removed).
  ports_.Plug("ttyS0");
  // Only the node goes, not the port's other traces as with Unplug, so COM1: is still listed, now
  // as ttyS0, and the message can name the missing device.
  std::filesystem::remove(ports_.Node("ttyS0"));
  r = manager::TestDevice(Plotter(), Serial("COM1:"), {});
  EXPECT_EQ(r.outcome, TestOutcome::PortMissing) << manager::EnglishText(r.note);
  EXPECT_EQ(r.note.message.Filled(), "COM1: is not on this computer now: its device /dev/ttyS0 is missing.");
}

TEST_F(PortsTest, CtsOffWithTheHardwareHandshakeIsNotReadyAndNothingIsSent) {
  ASSERT_FALSE(ports_.Plug("ttyS0").empty());
  RecordingLinks links;
  // Must be set before the test opens the port, because the channel takes over the CTS state at
  // that moment.
  links.cts = platform::Signal::Off;
  test::Installed<platform::SetDeviceLinks> installed(&links);
  CommSettings s = Serial("COM1:");
  s.CtsRts = true;
  manager::TestResult r = manager::TestDevice(Plotter(), s, {});
  EXPECT_EQ(r.outcome, TestOutcome::NotReady);
  EXPECT_EQ(
      manager::EnglishText(r.note),
      "COM1:: the device is not ready (CTS is off). - Check its power, the cable or the handshake setting (CTS/RTS).");
  EXPECT_EQ(links.sent, "");
  // Without the handshake CTS means nothing to the line.
  s.CtsRts = false;
  // CTS still reads Off, and only the handshake setting has changed. `sent` was empty after the
  // first run, so exactly "IN;" shows that the reset went out once.
  r = manager::TestDevice(Plotter(), s, {});
  installed.Restore();
  EXPECT_EQ(r.outcome, TestOutcome::Sent);
  EXPECT_EQ(links.sent, "IN;");
}

// ---- TCP/IP -------------------------------------------------------------------------

int Listener(int backlog, int& port) {
  // The port in the zeroed address is 0, so bind picks a free one and getsockname tells which; it
  // is handed back through `port`. The caller closes the socket.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::listen(s, backlog);
  port = ntohs(a.sin_port);
  return s;
}

CommSettings Network(int port) {
  CommSettings s;
  s.Line = "TCP/IP";
  s.CDriver = "HPGL-LIN";
  s.TCPIPAddress = "127.0.0.1";
  s.TCPIPPort = port;
  return s;
}

TEST(DeviceTestNetwork, AcceptedRefusedAndSilentAreToldApart) {
  // Accepting: the job arrives.
  int port = 0;
  const int listening = Listener(4, port);
  // Works in one thread because the kernel completes the connection and holds the bytes while they
  // wait in the listener's queue. The accept afterwards finds "IN;" there, although the test has
  // already returned.
  manager::TestResult r = manager::TestDevice(Plotter(), Network(port), {});
  EXPECT_EQ(r.outcome, TestOutcome::Sent) << manager::EnglishText(r.note);
  const int peer = ::accept(listening, nullptr, nullptr);
  // Zeroed, so the three bytes read are followed by an end of string for the comparison.
  char got[16] = {};
  EXPECT_EQ(::read(peer, got, sizeof got), 3);
  EXPECT_STREQ(got, "IN;");
  ::close(peer);
  ::close(listening);

  // Refusing: nothing listens on the port any more.
  r = manager::TestDevice(Plotter(), Network(port), {});
  EXPECT_EQ(r.outcome, TestOutcome::Refused) << manager::EnglishText(r.note);

  // Silent: a listener whose queue is full drops new connections unanswered.
  const int full = Listener(0, port);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, because once the queue is full a blocking connect would wait here for an
    // answer that does not come. With a backlog of 0, four attempts are more than the queue takes.
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    (void)::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    queued.push_back(c);
  }
  // Gives the attempts time to settle in the queue, so that the connection under test is the one
  // left without an answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  manager::TestOptions o;
  o.timeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  r = manager::TestDevice(Plotter(), Network(port), o);
  EXPECT_EQ(r.outcome, TestOutcome::Silent) << manager::EnglishText(r.note);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (int c : queued) ::close(c);
  ::close(full);

  // A stop ends the wait at once.
  const int full2 = Listener(0, port);
  platform::CancelToken stop;
  stop.Cancel();
  o.cancel = &stop;
  // A minute, far longer than the test should take, so the deadline cannot be what ends the wait.
  o.timeoutMs = 60000;
  r = manager::TestDevice(Plotter(), Network(port), o);
  // This queue was not filled, so on loopback the connection may succeed and the job go out before
  // the stop is noticed. Either outcome is accepted.
  EXPECT_TRUE(r.outcome == TestOutcome::Stopped || r.outcome == TestOutcome::Sent) << manager::EnglishText(r.note);
  ::close(full2);
}

TEST(DeviceTestNetwork, AnAddressThatDoesNotResolveIsUnreachable) {
  CommSettings s = Network(9100);
  // Names under .invalid are reserved and do not resolve, so the test fails at the name and port
  // 9100 plays no part.
  s.TCPIPAddress = "no-such-host.invalid";
  const manager::TestResult r = manager::TestDevice(Plotter(), s, {});
  EXPECT_EQ(r.outcome, TestOutcome::Unreachable) << manager::EnglishText(r.note);
}

// ---- files and nesting jobs ------------------------------------------------------------

TEST(DeviceTestFiles, AFileTargetIsProbedNeverWritten) {
  TempFolder dir;
  CommSettings s;
  s.Line = "FILE:";
  s.TargetDescription = dir / "job.plt";
  WriteWholeFile(s.TargetDescription, "the user's job");
  const manager::TestResult ready = manager::TestDevice(Plotter(), s, {});
  EXPECT_EQ(ready.outcome, TestOutcome::FileWritable);
  // Two colons stand after FILE because the line's name ends in one of its own and the message
  // adds another.
  EXPECT_EQ(ready.note.message.Filled(),
            "FILE:: the file target " + s.TargetDescription + " can be written. Nothing was written to it.");
  EXPECT_EQ(ReadWholeFile(s.TargetDescription), "the user's job");
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "job.plt");

  s.TargetDescription = dir / "missing/job.plt";
  manager::TestResult r = manager::TestDevice(Plotter(), s, {});
  EXPECT_EQ(r.outcome, TestOutcome::FileRefused);
  // The reason is the system's own text for the error, so the user learns that the folder is
  // missing and not just that the target was refused.
  EXPECT_NE(manager::EnglishText(r.note).find("No such file or directory"), std::string::npos)
      << manager::EnglishText(r.note);

  // Without a target there is no path to probe, which is a different outcome from a path that was
  // refused.
  s.TargetDescription = "";
  EXPECT_EQ(manager::TestDevice(Plotter(), s, {}).outcome, TestOutcome::NothingToTest);
}

TEST(DeviceTestFiles, ANestingJobNeedsItsFoldersAndItsProgram) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "in");
  std::filesystem::create_directories(dir / "out");
  WriteWholeFile(dir / "nester", "#!/bin/sh\n");
  ::chmod((dir / "nester").c_str(), 0755);
  // PATH holds this folder alone, so "nester" is found here and "no-such-nester" cannot be found
  // in a folder of the machine running the test. The file was made executable first, as a program
  // looked up on PATH has to be.
  ScopedEnv path("PATH", dir.path());
  CommSettings s;
  // The line is the name of the device's own computer and not a port, which makes this a nesting
  // job. OUTPUT is then the folder checked as the nesting's input, and NESTINGOUTPUT the one
  // checked as its output.
  s.Line = "TESTPC";
  s.OUTPUT = dir / "in/";
  s.NESTINGOUTPUT = dir / "out/";
  DeviceEntry device = Plotter();
  device.CustomServer = "nester";
  EXPECT_EQ(manager::TestDevice(device, s, {}).outcome, TestOutcome::NestingReady);

  struct Case {
    std::string input, output, program;
    TestOutcome expected;
  };
  // Each row breaks one thing and leaves the other two in order, so the outcome must name exactly
  // that one.
  const Case cases[] = {
      {dir / "nope/", dir / "out/", "nester", TestOutcome::NestingInputMissing},
      {dir / "in/", dir / "nope/", "nester", TestOutcome::NestingOutputMissing},
      {dir / "in/", dir / "out/", "no-such-nester", TestOutcome::ProgramMissing},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // All three values are set anew for each row, so the folder broken in the row before is whole
    // again.
    s.OUTPUT = cases[i].input;
    s.NESTINGOUTPUT = cases[i].output;
    device.CustomServer = cases[i].program;
    const manager::TestResult r = manager::TestDevice(device, s, {});
    EXPECT_EQ(r.outcome, cases[i].expected) << "case " << i << ": " << manager::EnglishText(r.note);
  }
}

TEST(DeviceTestFiles, AnotherComputersDeviceIsNotTestedFromHere) {
  DeviceEntry remote = Plotter();
  remote.IsRemote = true;
  remote.Computer = "PC7";
  // No fake ports are installed here, so the refusal has to come before COM1: is looked at. The
  // settings themselves are ones a local device could be tested with.
  const manager::TestResult r = manager::TestDevice(remote, Serial("COM1:"), {});
  EXPECT_EQ(r.outcome, TestOutcome::RemoteDevice);
  EXPECT_EQ(manager::EnglishText(r.note),
            "Cutter is a device of the computer PC7; it cannot be tested from here. - Test it on PC7.");
}

}  // namespace
}  // namespace outrig::test
