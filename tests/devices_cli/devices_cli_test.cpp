#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/profile.h"
#include "outrig_install_dirs.h"
#include "platform/machine/install_layout.h"
#include "tests/support/device_kinds.h"
#include "tests/support/other_user.h"
#include "tests/support/profile_sandbox.h"

// Handed to posix_spawn as it is, so the child sees the environment this process has at the moment
// RunProgram is called.
extern char** environ;

namespace outrig {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

struct Result {
  // Stays -1 when the child could not be started or was ended by a signal, so neither can pass for
  // one of the expected codes 0, 1 and 2.
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the program with `args`, stdin empty, and collects what it printed.
// `prefix` runs it through another program (setpriv).
// `program` is another copy of the program.
Result RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {},
                  const std::string& program = OUTRIG_PROGRAM) {
  // argv points into the strings of this vector, so it has to be complete before the first pointer
  // is taken: growing it later could move the strings. With a prefix, argv[0] is the prefix's
  // program and ours becomes one of its arguments.
  std::vector<std::string> words = prefix;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a Result.
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With stdin on /dev/null a question from the program meets end of file at once and finds no
  // terminal, so a run cannot hang waiting for an answer.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The child has no use for the read ends; the parent alone reads, so they are closed on the
  // child's side.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  Result r;
  // posix_spawn takes argv[0] as a path and does not search PATH, which is why setpriv is given
  // with its full path.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write ends before the loop below: while one is open here, read
  // would never report end of file and poll would wait for good.
  close(out[1]);
  close(err[1]);
  EXPECT_EQ(spawned, 0);
  // Both streams are read side by side. Reading one to its end first could block for ever once the
  // child fills the other pipe and stops to wait for room.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A finished stream has fd -1, which poll passes over. POLLHUP counts as well as POLLIN,
      // since a pipe whose writer has gone and which holds no more data may report the hang-up
      // alone.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // End of file or a read error finishes this stream. The loop runs until both have come
        // here, so output written just before the child exits is still collected.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // Waiting comes after the reading, when the child can no longer be stuck on a full pipe. It also
  // reaps the child, so no zombie is left between runs.
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

// The file has three levels: [Computers] lists the computers, a [\\computer] section lists its
// queues with their types, and [\\computer\queue] holds the settings of one. TESTPC has two Plot
// devices and one Print device; PC9 has a single Plot device and stands for a computer that does
// not answer. Cutter is the default and the one device with serial settings. Tests compare against
// this text byte for byte, so a change here touches many of them.
constexpr char kFile[] =
    "[Computers]\r\nTESTPC=Local\r\nPC9=\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\nPlotter2=Plot\r\nLaser=Print\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=COM2:\r\nCDriver=Gerber\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=FALSE\r\n"
    "[\\\\TESTPC\\Plotter2]\r\nType=Plot\r\nDBFolder=/q/P2\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "[\\\\TESTPC\\Laser]\r\nType=Print\r\nDBFolder=/q/Laser\r\nDriverName=LAN Printer\r\nMachineModel=LAN Printer\r\n"
    "[\\\\PC9]\r\nRemote9=Plot\r\n";

class DevicesCliTest : public ::testing::Test {
 protected:
  DevicesCliTest() : timeout_("OUTRIG_NETWORK_TIMEOUT_MS", "200") {
    std::filesystem::create_directories(sandbox_ / "spool");
    WriteWholeFile(File(), kFile);
    // The program reads other computers' files over SMB: names are resolved
    // from the (empty) lmhosts file only, so the dead computer fails at once
    // and nothing is asked of the real network.
    std::filesystem::create_directories(sandbox_.Home() + "/.smb");
    WriteWholeFile(sandbox_.Home() + "/.smb/smb.conf", "[global]\n\tname resolve order = lmhosts\n");
  }
  std::string File() const { return sandbox_ / "spool/Zeq.ini"; }
  std::string Text() const { return ReadWholeFile(File()); }
  Result RunOn(std::vector<std::string> args) {
    args.push_back("--config");
    args.push_back(File());
    return RunProgram(args);
  }
  // Runs the program as user nobody (a copy that user may reach).
  Result RunAsOther(std::vector<std::string> args) {
    args.push_back("--config");
    args.push_back(File());
    std::vector<std::string> words = test::AsNobody(OUTRIG_PROGRAM);
    const std::string copy = words.back();
    words.pop_back();
    return RunProgram(args, words, copy);
  }
  std::string Value(const std::string& section, const std::string& key) {
    SelectSecondProfile(File());
    return ReadProfileText(section, key, "(missing)");
  }

  // Declared before timeout_, so it is built first and destroyed last; the constructor's body
  // needs it ready.
  test::ProfileSandbox sandbox_{"TESTPC"};
  test::ScopedEnv timeout_;
};

TEST_F(DevicesCliTest, ListShowsTheDevicesOfTheKindAndNamesDeadComputers) {
  Result r = RunOn({"list"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The row is matched with its exact spacing, so a change of column widths fails here. The star
  // marks the default device.
  EXPECT_NE(r.out.find("Cutter    TESTPC    *        Plot  Gerber  Gerber    /q/Cutter"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Plotter2"), std::string::npos);
  EXPECT_EQ(r.out.find("Laser"), std::string::npos) << "a Print device is not in the Plot list";
  EXPECT_NE(r.out.find("Default: \\\\TESTPC\\Cutter"), std::string::npos);
  // A dead computer is reported on stderr while the exit code stays 0: the rest of the list is
  // still good, and stdout stays free for the list itself.
  EXPECT_NE(r.err.find("computer PC9"), std::string::npos) << r.err;

  r = RunOn({"list", "--kind", "print", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"kind\":\"Print\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"queue\":\"Laser\""), std::string::npos) << r.out;
  // The default, Cutter, is a Plot device, so among the Print devices there is none.
  EXPECT_NE(r.out.find("\"default\":null"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"unreachable\":[]"), std::string::npos) << "PC9 lists no Print queue";
  EXPECT_EQ(Text(), kFile) << "listing changes nothing";
}

TEST_F(DevicesCliTest, ShowPrintsTheRecordAndItsSettings) {
  Result r = RunOn({"show", "Cutter", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"queue\":\"Cutter\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"default\":true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Line\":\"COM2:\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Rts\":\"TRUE\""), std::string::npos) << r.out;

  // Queue names compare with regard to case: 'cutter' does not find Cutter. A device that is not
  // there gives 1, like the wrong computer below, while a missing name or an unknown option gives
  // 2.
  r = RunOn({"show", "cutter"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no Plot device 'cutter'"), std::string::npos) << r.err;
  r = RunOn({"show", "Cutter", "--computer", "PC7"});
  EXPECT_EQ(r.code, 1);
  r = RunOn({"show"});
  EXPECT_EQ(r.code, 2);
  r = RunOn({"show", "Cutter", "--bogus"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("unknown option '--bogus'"), std::string::npos) << r.err;
}

TEST_F(DevicesCliTest, DefaultMovesTheDefaultAndRecordsTheLastQueue) {
  // This path is entered in the first profile as the suite's recorded file and is not created
  // here. Its absence at the end therefore shows that the command did not write to it.
  const std::string recorded = sandbox_ / "recorded/Zeq.ini";
  ASSERT_TRUE(WriteProfileText("Plotter", "ZeqIniFile", recorded, kFirstProfile));
  Result r = RunOn({"default", "Plotter2"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("Default", "Queue"), "Plotter2");
  EXPECT_EQ(Value("Default", "Computer"), "TESTPC");
  // The last queue goes with the default into the file worked on, in the
  // same replace; the suite's recorded file is another file, left alone.
  EXPECT_EQ(Value("General", "LastComputerQueue"), "\\\\TESTPC\\Plotter2");
  EXPECT_FALSE(std::filesystem::exists(recorded));

  // Taken after the successful move, so the refused command is measured against the file as it now
  // is, not against kFile.
  const std::string before = Text();
  r = RunOn({"default", "Nothing"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Text(), before);
}

TEST_F(DevicesCliTest, RemoveAsksTheDeviceManagersQuestions) {
  Result r = RunOn({"remove", "Cutter", "--no"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("ZEQ tovrin : You are deleting default computer, are you sure?"), std::string::npos) << r.err;
  EXPECT_EQ(Text(), kFile);

  r = RunOn({"remove", "Plotter2", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Confirm Queue Delete: Are you sure you want to delete queue 'Plotter2'?"), std::string::npos)
      << r.err;
  EXPECT_EQ(Value("\\\\TESTPC", "Plotter2"), "(missing)");
  EXPECT_EQ(Value("\\\\TESTPC\\Plotter2", "Type"), "(missing)");
  EXPECT_EQ(Value("\\\\TESTPC", "Cutter"), "Plot");

  r = RunOn({"remove", "Cutter"});
  EXPECT_EQ(r.code, 1) << "no terminal and no --yes: the answer is No";

  r = RunOn({"remove", "Cutter", "--yes", "--no"});
  EXPECT_EQ(r.code, 2);
}

TEST_F(DevicesCliTest, RemoveOfAReadOnlyFileNeedsConsent) {
  // Mode 0444 takes away the write permission that the program asks about. With --no the file is
  // left alone; with --yes the same removal goes through, so the mode is no bar once it is agreed
  // to.
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  Result r = RunOn({"remove", "Plotter2", "--no"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("ZEQ.INI is a read only file."), std::string::npos) << r.err;
  EXPECT_EQ(Text(), kFile);

  r = RunOn({"remove", "Plotter2", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("\\\\TESTPC", "Plotter2"), "(missing)");
}

// A read-only file that stays so is refused before anything is written, in
// the same words by every command that would change it.
TEST_F(DevicesCliTest, EveryCommandRefusesAReadOnlyFileInTheSameWords) {
  // A document the import takes (a device as an add makes it), so that the
  // file is what it refuses.
  WriteWholeFile(File(), "[Computers]\r\nTESTPC=Local\r\n");
  const std::string empty = Text();
  const Result added = RunOn({"add", "--protocol", "standard", "--port", "COM1:", "--name", "Exported",
                              "--queue-folder", sandbox_ / "exported", "--yes"});
  ASSERT_EQ(added.code, 0) << added.err;
  const Result exported = RunOn({"export", "--output", sandbox_ / "devices.json"});
  ASSERT_EQ(exported.code, 0) << exported.err;
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  struct Case {
    const char* command;
    std::vector<std::string> args;
    const std::string* file;  // the file the command finds
  };
  const std::string full = kFile;
  const std::string folder = sandbox_ / "queues";
  const Case cases[] = {
      {"remove", {"remove", "Plotter2", "--no"}, &full},
      {"settings", {"settings", "Cutter", "Baud=19200", "--no"}, &full},
      {"add",
       {"add", "--protocol", "standard", "--port", "COM1:", "--name", "New", "--queue-folder", folder, "--no"},
       &full},
      {"import", {"import", sandbox_ / "devices.json"}, &empty},
  };
  std::string first;
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(File().c_str(), 0644), 0);
    WriteWholeFile(File(), *c.file);
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    const Result r = RunOn(c.args);
    EXPECT_EQ(r.code, 1) << c.command << ": " << r.err;
    EXPECT_EQ(Text(), *c.file) << c.command;
    const std::string lead = std::string("outrig ") + c.command + ": ";
    const std::size_t at = r.err.rfind(lead);
    ASSERT_NE(at, std::string::npos) << c.command << ": " << r.err;
    const std::string said = r.err.substr(at + lead.size());
    EXPECT_NE(said.find("The spooler configuration file " + File() + " cannot be changed"), std::string::npos)
        << c.command << ": " << said;
    if (first.empty()) first = said;
    EXPECT_EQ(said, first) << c.command;
  }
}

TEST_F(DevicesCliTest, SettingsChangeTheFieldsAsThePropertiesPageDoes) {
  Result r = RunOn({"settings", "Cutter", "Baud=19200", "parity=even", "DataBits=7", "StopBits=2", "Dtr=on",
                    "XonXoff=on", "CDriver=Lectra", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"changed\":true"), std::string::npos) << r.out;
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Baud"), "19200");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Parity"), "Even");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "DataBits"), "7");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "StopBits"), "2");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Dtr"), "TRUE") << "named: the user's word, after Lectra's";
  // Lectra's driver brings the handshakes a click on Lectra sets.
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Rts"), "FALSE");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "CtsRts"), "FALSE");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "XonXoff"), "TRUE");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "CDriver"), "Lectra");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Server"), "Tamsin.exe") << "a new driver rewrites the device";
  EXPECT_EQ(Value("\\\\TESTPC", "Cutter"), "Cutter on COM2:");

  const std::string before = Text();
  r = RunOn({"settings", "Cutter", "Baud=19200"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("No change"), std::string::npos) << r.out;
  EXPECT_EQ(Text(), before);

  struct Case {
    const char* word;
  };
  const Case refused[] = {{"Baud=fast"},
                          {"Parity=Mark"},
                          {"DataBits=9"},
                          {"Dtr=maybe"},
                          {"Speed=1"},
                          {"Baud"},
                          {"Baud=1"},
                          {"Baud=12345"},
                          {"Line=../../etc"},
                          {"CDriver=../../etc/passwd"},
                          {"TCPIPAddress=999.1.1.1"},
                          {"TCPIPPort=70000"}};
  for (const auto& c : refused) {
    r = RunOn({"settings", "Cutter", c.word});
    EXPECT_EQ(r.code, 2) << c.word;
    EXPECT_EQ(Text(), before) << c.word;
  }
}

TEST_F(DevicesCliTest, SettingsWithoutChangeLeaveEveryKindOfDeviceByteForByte) {
  // Each device of the table is called D and gets a fresh file of its own, so a failure in one
  // kind does not spill over into the next.
  for (const test::DeviceOfKind& c : test::DevicesOfEveryKind()) {
    const std::string file = c.File();
    WriteWholeFile(File(), file);
    // The device's own driver given again (a LAN printer, whose printer no
    // print server lists here: its stored DTR): the command changes nothing.
    const std::size_t at = c.section.find("CDriver=");
    ASSERT_NE(at, std::string::npos) << c.what;
    // Cuts the driver's line out of the section to serve as the argument. In
    // "Type=Plot\r\nCDriver=Gerber\r\n", `at` is 11 and the next '\r' is at 25, so the 14
    // characters "CDriver=Gerber" are given back unchanged.
    const std::string same = c.printer ? "Dtr=off" : c.section.substr(at, c.section.find('\r', at) - at);
    const Result r = RunOn({"settings", "D", same, "--kind", c.kind});
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
    EXPECT_NE(r.out.find("No change"), std::string::npos) << c.what << ": " << r.out;
    EXPECT_EQ(Text(), file) << c.what;
  }
}

// Values real files hold that no list offers or that are spelled otherwise:
// `settings` with no change leaves the file byte for byte, and a change of
// one value writes that value alone.
TEST_F(DevicesCliTest, SettingsKeepEveryStoredValueTheyDoNotChange) {
  auto file = [](const std::string& line, const std::string& rest) {
    return "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nD=D on " + line +
           "\r\n[\\\\TESTPC\\D]\r\nType=Plot\r\n"
           "DBFolder=/q/D\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=" +
           line + "\r\n" + rest;
  };
  const std::string cases[] = {
      file("COM7:", "CDriver=HPGL-LIN\r\nBaud=4800\r\nParity=None\r\n"),
      file("COM1", "CDriver=hpgl-lin\r\nBaud=9600\r\nParity=none\r\nDataBits=0\r\nStopBits=3\r\nDtr=true\r\n"),
      file("OLDPC",
           "CDriver=HPGL-LIN\r\nOUTPUT=/in/\r\nNESTINGOUTPUT=/out/\r\nEXE=*.mrk\r\nALGO=Tessel2\r\nTIME=5\r\n"),
  };
  for (const std::string& stored : cases) {
    WriteWholeFile(File(), stored);
    // Rts is stored as off (missing): giving it again changes nothing.
    Result r = RunOn({"settings", "D", "Rts=off"});
    EXPECT_EQ(r.code, 0) << stored << r.err;
    EXPECT_NE(r.out.find("No change"), std::string::npos) << r.out;
    EXPECT_EQ(Text(), stored);
    r = RunOn({"settings", "D", "Rts=on"});
    EXPECT_EQ(r.code, 0) << stored << r.err;
    EXPECT_EQ(Text(), stored + "Rts=TRUE\r\n");
  }
}

// A missing file is seeded from its default copy by the first change:
// reads show what that change will find, and create nothing.
TEST_F(DevicesCliTest, ReadsOfAMissingFileSeeTheDefaultCopy) {
  std::filesystem::remove(File());
  sandbox_.WriteDefaultCopy("Zeq.ini", kFile);
  Result r = RunOn({"list"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Cutter"), std::string::npos) << r.out;
  r = RunOn({"show", "Cutter", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"Baud\":\"9600\""), std::string::npos) << r.out;
  r = RunProgram({"profile", "get", File(), "\\\\TESTPC\\Cutter", "Line"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "COM2:\n");
  EXPECT_FALSE(std::filesystem::exists(File())) << "a read seeds nothing";
}

TEST_F(DevicesCliTest, SettingsOfANestingJobKeepItsNestingValues) {
  for (const test::DeviceOfKind& c : test::DevicesOfEveryKind()) {
    if (!c.nesting) continue;
    WriteWholeFile(File(), c.File());
    const Result r = RunOn({"settings", "D", "Baud=9600"});
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
    EXPECT_EQ(Value("\\\\TESTPC\\D", "Baud"), "9600") << c.what;
    const std::pair<const char*, const char*> kept[] = {{"Line", "TESTPC"},
                                                        {"Server", "outrig"},
                                                        {"OUTPUT", "/jobs/in/"},
                                                        {"NESTINGOUTPUT", "/jobs/out/"},
                                                        {"EXE", "*.mrk"},
                                                        {"ALGO", "TesselPro"},
                                                        {"TIME", "5"}};
    for (const auto& [key, value] : kept) EXPECT_EQ(Value("\\\\TESTPC\\D", key), value) << c.what << " " << key;
    // The job's own values are settings like the others.
    const Result changed = RunOn({"settings", "D", "TIME=12", "OUTPUT=/jobs/other"});
    EXPECT_EQ(changed.code, 0) << c.what << ": " << changed.err;
    EXPECT_EQ(Value("\\\\TESTPC\\D", "TIME"), "12") << c.what;
    EXPECT_EQ(Value("\\\\TESTPC\\D", "OUTPUT"), "/jobs/other/") << c.what;
    EXPECT_EQ(Value("\\\\TESTPC\\D", "Line"), "TESTPC") << c.what;
  }
}

TEST_F(DevicesCliTest, SettingsMoveADeviceToTcpIp) {
  // The line and its two network fields go in one command. The line is matched without regard to
  // case and stored as TCP/IP; leaving the serial line also drops keys such as Baud, rather than
  // keeping them unused.
  Result r = RunOn({"settings", "Cutter", "Line=tcp/ip", "TCPIPAddress=192.168.1.20", "TCPIPPort=9100"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Line"), "TCP/IP");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "TCPIPAddress"), "192.168.1.20");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "TCPIPPort"), "9100");
  EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Baud"), "(missing)") << "a network port has no serial settings";
}

TEST_F(DevicesCliTest, SettingsOfADeviceThatDidNotLoadAreRefused) {
  // PC9 does not answer, so its device is not in the list.
  Result r = RunOn({"settings", "Remote9", "Baud=9600"});
  // The words are well formed, so this is not the 2 of wrong usage: the device is simply not
  // found, as with a name that never existed.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no Plot device 'Remote9'"), std::string::npos) << r.err;
  EXPECT_EQ(Text(), kFile);
}

TEST_F(DevicesCliTest, ForgetUnreachableBacksUpAndRemovesOnYes) {
  // Saying No to the removal is still a success, unlike in `remove`: the command has reported what
  // it could not reach, and "removed" stays empty.
  Result r = RunOn({"forget-unreachable", "--no", "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("{\"unreachable\":[\"PC9\"],\"removed\":[]}"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Confirm Computer Remove: Failed to connect to PC9 server."), std::string::npos) << r.err;
  EXPECT_EQ(Text(), kFile);
  // The backup is there even though nothing was removed, so it is made no later than the question
  // and does not depend on the answer.
  EXPECT_EQ(ReadWholeFile(sandbox_ / "spool/Zeq.bak"), kFile);

  r = RunOn({"forget-unreachable", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("PC9: removed"), std::string::npos) << r.out;
  // Both traces of the computer have to go, its line in [Computers] and its section with the
  // queues; either alone would leave the file naming it.
  EXPECT_EQ(Value("Computers", "PC9"), "(missing)");
  EXPECT_EQ(Value("\\\\PC9", "Remote9"), "(missing)");
}

// Control codes in the file's texts never reach the terminal in human
// output; JSON carries them escaped.
TEST_F(DevicesCliTest, ControlCodesNeverReachTheTerminal) {
  const std::string hostile =
      "Gerb\x1b]0;owned\x07"
      "er\x9d\x1b[2J\x08";
  std::string text = kFile;
  text.replace(text.find("MachineModel=Gerber"), 19, "MachineModel=" + hostile);
  WriteWholeFile(File(), text);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"show", "Cutter"}}) {
    SCOPED_TRACE(args[0]);
    Result r = RunOn(args);
    EXPECT_EQ(r.code, 0) << r.err;
    for (char control : {'\x1b', '\x07', '\x08'}) EXPECT_EQ(r.out.find(control), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xC2\x9D"), std::string::npos) << "no C1 control either";
    EXPECT_NE(r.out.find("Gerb\xEF\xBF\xBD]0;owned\xEF\xBF\xBD"
                         "er\xEF\xBF\xBD"),
              std::string::npos)
        << r.out;
  }
  Result json = RunOn({"show", "Cutter", "--json"});
  EXPECT_NE(json.out.find("\"model\":\"Gerb\\u001b]0;owned\\u0007er\\u009d\\u001b[2J\\u0008\""), std::string::npos)
      << json.out;
}

// A spooler file that is there but cannot be read is an error for every
// command, never an empty list.
TEST_F(DevicesCliTest, UnreadableSpoolerFileIsAnErrorForEveryCommand) {
  struct Case {
    const char* name;
    std::function<void()> make;
    bool asOther;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a folder", [&] { std::filesystem::create_directories(File()); }, false, "it is a folder, not a file"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0644), 0); }, false, "it is not a regular file"},
      {"a file the user may not read",
       [&] {
         WriteWholeFile(File(), kFile);
         ASSERT_EQ(chmod(File().c_str(), 0600), 0);
         ASSERT_EQ(chmod(sandbox_.root().path().c_str(), 0755), 0);
         ASSERT_EQ(chmod((sandbox_ / "spool").c_str(), 0755), 0);
       },
       true, "permission denied"},
  };
  const std::vector<std::vector<std::string>> commands = {{"list"},
                                                          {"list", "--json"},
                                                          {"show", "Cutter"},
                                                          {"default", "Cutter"},
                                                          {"remove", "Cutter", "--yes"},
                                                          {"settings", "Cutter", "Baud=9600"},
                                                          {"forget-unreachable", "--yes"}};
  for (const Case& c : cases) {
    if (c.asOther && geteuid() != 0) continue;  // only root can be another user
    std::filesystem::remove_all(File());
    c.make();
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(c.name) + ": " + command[0]);
      Result r = c.asOther ? RunAsOther(command) : RunOn(command);
      EXPECT_EQ(r.code, 1) << r.out << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find("outrig " + command[0] + ": cannot read " + File() + ": " + c.reason), std::string::npos)
          << r.err;
    }
  }
}

// `add` works on the file of --config, and the device is of the kind of the
// list it is added to: --kind, or without it Print for a LAN printer and
// Plot for the other protocols.
// A name a device of this computer already has is refused before the
// read-only file is asked about, as the wizard's name page refuses it: --yes
// does not make the file writable for an add that writes nothing. Names are
// compared without case across the file, so a device of another kind, which
// the list of the add's kind does not hold, takes the name too.
TEST_F(DevicesCliTest, AddOfANameInUseLeavesAReadOnlyFileAlone) {
  const std::string folder = sandbox_ / "queues";
  struct Case {
    const char* name;
    std::string device;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"a device of the list", "cutter", {"--protocol", "standard", "--share"}},
      {"a device of another kind, in the file only", "plotter2", {"--kind", "Engrave", "--protocol", "gerber"}},
  };
  for (const Case& c : cases) {
    WriteWholeFile(File(), kFile);
    ASSERT_EQ(chmod(File().c_str(), 0444), 0) << c.name;
    std::vector<std::string> args = {"add", "--name", c.device, "--port", "FILE:", "--queue-folder", folder, "--yes"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunOn(args);
    EXPECT_EQ(r.code, 1) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("read only"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << c.name << "\n" << r.err;
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0444u) << c.name;
    EXPECT_EQ(Text(), kFile) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + c.device)) << c.name;
    ASSERT_EQ(chmod(File().c_str(), 0644), 0) << c.name;
  }
}

TEST_F(DevicesCliTest, AddTakesTheKindAndTheFileGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string type;  // of the device added; "" when none is
    std::string err;
  };
  const Case cases[] = {
      {"a Plot device by default", {"--protocol", "standard", "--port", "FILE:", "--name", "P1"}, 0, "Plot", ""},
      {"an Engrave device",
       {"--kind", "Engrave", "--protocol", "gerber", "--port", "FILE:", "--name", "E1"},
       0,
       "Engrave",
       ""},
      // The list's kind, whatever the protocol, as the device manager's
      // wizard adds to the list it was opened on.
      {"a Print device of another protocol",
       {"--kind", "Print", "--protocol", "standard", "--port", "FILE:", "--name", "L2"},
       0,
       "Print",
       ""},
  };
  for (const Case& c : cases) {
    WriteWholeFile(File(), kFile);
    std::vector<std::string> args = {"add", "--yes"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunOn(args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << "\n" << r.err;
    const std::string name = c.args[c.args.size() - 1];
    EXPECT_EQ(Value("\\\\TESTPC\\" + name, "Type"), c.type.empty() ? "(missing)" : c.type) << c.name;
    EXPECT_FALSE(std::filesystem::exists(LocalSpoolerFilePath())) << c.name << ": the user's own file was made";
  }
}

// Every command that changes devices works on the file of --config alone:
// the user's own spooler configuration file is never made, whether the
// command changes the file or is refused.
TEST_F(DevicesCliTest, DeviceCommandsNeverMakeTheUsersOwnFile) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool changes;  // the file given is written
  };
  const Case cases[] = {
      {{"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "N1", "--queue-folder", "@q"}, 0, true},
      {{"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "Cutter", "--queue-folder", "@q"},
       1,
       false},
      {{"default", "Plotter2"}, 0, true},
      {{"default", "Nothing"}, 1, false},
      {{"settings", "Cutter", "Baud=19200"}, 0, true},
      {{"settings", "Nothing", "Baud=19200"}, 1, false},
      {{"remove", "Plotter2", "--yes"}, 0, true},
      {{"remove", "Plotter2", "--no"}, 1, false},
      {{"remove", "Nothing", "--yes"}, 1, false},
      {{"forget-unreachable", "--no"}, 0, false},
      {{"connect", "PC9", "Remote9"}, 1, false},
  };
  for (const Case& c : cases) {
    const std::string name = c.args[0] + " " + c.args[c.args.size() - 1];
    WriteWholeFile(File(), kFile);
    std::vector<std::string> args = c.args;
    for (auto& a : args) {
      if (a == "@q") a = sandbox_ / "queues";
    }
    const Result r = RunOn(args);
    EXPECT_EQ(r.code, c.code) << name << "\n" << r.err;
    EXPECT_EQ(Text() != kFile, c.changes) << name;
    EXPECT_FALSE(std::filesystem::exists(LocalSpoolerFilePath())) << name << ": the user's own file was made";
  }
}

// A file the user may not write: every changing command says which file and
// the system's reason, and leaves the file and the queue folders as they were.
TEST_F(DevicesCliTest, AFileTheUserMayNotWriteIsToldWithTheReason) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can be another user";
  // Root's file, which the other user may read but not write, in root's folder.
  ASSERT_EQ(chmod(sandbox_.root().path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((sandbox_ / "spool").c_str(), 0755), 0);
  ASSERT_EQ(chmod(File().c_str(), 0644), 0);
  const std::string queues = sandbox_ / "queues";
  std::filesystem::create_directories(queues);
  ASSERT_EQ(chmod(queues.c_str(), 0777), 0);
  const std::string reason = "could not be written: permission denied";
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {{"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "N1", "--queue-folder", queues}},
      {{"default", "Plotter2"}},
      {{"settings", "Cutter", "Baud=19200"}},
      {{"remove", "Plotter2", "--yes"}},
  };
  for (const Case& c : cases) {
    const std::string& name = c.args[0];
    const Result r = RunAsOther(c.args);
    EXPECT_EQ(r.code, 1) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(File()), std::string::npos) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << name << "\n" << r.err;
    EXPECT_EQ(Text(), kFile) << name;
    EXPECT_TRUE(std::filesystem::is_empty(queues)) << name << ": the queue folder made for it stays";
  }
}

// Deleting the device that LastComputerQueue names empties it in the same
// write, as the check's repair would; another device's removal leaves it.
TEST_F(DevicesCliTest, RemoveTakesTheLastQueueThatNamedTheDevice) {
  // Makes Plotter2 both the default and the last queue, so Cutter is an ordinary device when it is
  // removed, and the later removal of Plotter2 has both entries to clear.
  ASSERT_EQ(RunOn({"default", "Plotter2"}).code, 0);
  ASSERT_EQ(Value("General", "LastComputerQueue"), "\\\\TESTPC\\Plotter2");
  Result r = RunOn({"remove", "Cutter", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("General", "LastComputerQueue"), "\\\\TESTPC\\Plotter2") << "another device was removed";
  r = RunOn({"remove", "Plotter2", "--yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("General", "LastComputerQueue"), "");
  EXPECT_EQ(Value("Default", "Queue"), "(missing)");
  // The program's own check confirms the result: it has nothing to say about the last queue. Its
  // exit code is left out, since other findings are no matter of this test.
  r = RunOn({"check", "--local"});
  EXPECT_EQ(r.out.find("last-queue"), std::string::npos) << r.out;
}

// A failed add takes back the queue folder the name page made for it: here
// a device section of that name is in the file though no queue lists it.
// A name the file lists (here without a section, so no list shows it) is
// refused under the file's lock, and the folders made for the add go again.
TEST_F(DevicesCliTest, ARefusedAddLeavesNoQueueFolder) {
  std::string file = kFile;
  file.insert(file.find("Laser=Print\r\n") + 13, "Listed=Plot\r\n");
  WriteWholeFile(File(), file);
  const std::string queues = sandbox_ / "queues";
  const Result r = RunOn(
      {"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "Listed", "--queue-folder", queues});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("Device Listed already exists."), std::string::npos) << r.err;
  EXPECT_EQ(Text(), file);
  EXPECT_FALSE(std::filesystem::exists(queues)) << "the folders made for the device stay";
}

// A section left without a listing blocks no name: the add takes its place.
TEST_F(DevicesCliTest, AnAddOfALeftoverSectionsNameReplacesIt) {
  WriteWholeFile(File(), std::string(kFile) + "[\\\\TESTPC\\Orphan]\r\nType=Plot\r\nStale=1\r\n");
  const std::string queues = sandbox_ / "queues";
  const Result r = RunOn(
      {"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "Orphan", "--queue-folder", queues});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Value("\\\\TESTPC", "Orphan"), "Orphan on FILE:");
  EXPECT_EQ(Value("\\\\TESTPC\\Orphan", "Line"), "FILE:");
  EXPECT_EQ(Value("\\\\TESTPC\\Orphan", "Stale"), "(missing)");
}

// A file its user may write keeps being written where its folder is not
// writable (in place, as Windows writes it), and a change keeps the file's
// owner and group where a replace would give it the writer's.
TEST_F(DevicesCliTest, AWritableFileIsChangedInPlaceAndKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can be another user";
  ASSERT_EQ(chmod(sandbox_.root().path().c_str(), 0755), 0);
  struct Case {
    const char* what;
    mode_t folderMode;
  } const cases[] = {{"folder not writable", 0755}, {"folder writable, group not the writer's", 0777}};
  for (const Case& c : cases) {
    WriteWholeFile(File(), kFile);
    ASSERT_EQ(chown(File().c_str(), 65534, 0), 0);
    ASSERT_EQ(chmod(File().c_str(), 0664), 0);
    ASSERT_EQ(chmod((sandbox_ / "spool").c_str(), c.folderMode), 0);
    const Result r = RunAsOther({"settings", "Cutter", "Baud=19200"});
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
    EXPECT_EQ(Value("\\\\TESTPC\\Cutter", "Baud"), "19200") << c.what;
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << c.what;
    EXPECT_EQ(st.st_gid, 0u) << c.what;
    EXPECT_EQ(st.st_mode & 07777, 0664u) << c.what;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(sandbox_ / "spool")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"Zeq.ini"}) << c.what << ": no temporary or lock file stays";
  }
  ASSERT_EQ(chmod((sandbox_ / "spool").c_str(), 0755), 0);
}

// What our own commands make checks clean: devices of every protocol on a
// machine without driver files (a note says what the missing file means),
// and two names that make one folder name ("A/B", "AB") get two folders.
TEST_F(DevicesCliTest, DevicesMadeByTheCommandsCheckClean) {
  std::filesystem::remove(File());
  const std::string queues = sandbox_ / "queues";
  for (const char* protocol : {"standard", "gerber", "lectra", "vantjet"}) {
    const Result r = RunOn({"add", "--yes", "--protocol", protocol, "--port", "FILE:", "--name",
                            std::string("P_") + protocol, "--queue-folder", queues});
    EXPECT_EQ(r.code, 0) << protocol << ": " << r.err;
  }
  for (const char* name : {"A/B", "AB"}) {
    const Result r =
        RunOn({"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", name, "--queue-folder", queues});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
  }
  EXPECT_EQ(Value("\\\\TESTPC\\A/B", "DBFolder"), queues + "/AB");
  EXPECT_EQ(Value("\\\\TESTPC\\AB", "DBFolder"), queues + "/AB_2");
  Result r = RunOn({"check"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("note driver-file-missing: driver 'Gerber' of \\\\TESTPC\\P_gerber has no driver file"),
            std::string::npos)
      << r.out;

  // A clash made elsewhere is reported.
  SelectSecondProfile(File());
  ASSERT_TRUE(WriteProfileText("\\\\TESTPC\\AB", "DBFolder", queues + "/AB/"));
  r = RunOn({"check"});
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("queue-folder-shared: devices \\\\TESTPC\\A/B and \\\\TESTPC\\AB share the queue folder '" +
                       queues + "/AB'"),
            std::string::npos)
      << r.out;
}

// One set of value rules: each value a rule refuses is refused by `add` (the
// option that sets it), by `settings`, by an import, and reported by
// `check` in a file that holds it; nothing is written by a refusal.
TEST_F(DevicesCliTest, EachValueRuleHoldsAtEveryEntry) {
  struct Case {
    const char* key;
    std::string value;
    std::vector<std::string> add;  // the add's options that give it
  };
  const std::vector<std::string> nesting = {"--protocol", "standard", "--nesting"};
  auto with = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
    a.insert(a.end(), more);
    return a;
  };
  const Case cases[] = {
      {"TIME", "abc", with(nesting, {"--input", "/i", "--output", "/o", "--time", "abc"})},
      {"TIME", "0", with(nesting, {"--input", "/i", "--output", "/o", "--time", "0"})},
      {"OUTPUT", "/", with(nesting, {"--input", "/", "--output", "/o"})},
      {"NESTINGOUTPUT", "/", with(nesting, {"--input", "/i"})},
      {"Baud", "0", {"--protocol", "standard", "--port", "COM1:", "--baud", "0"}},
      {"Baud", "999999999", {"--protocol", "standard", "--port", "COM1:", "--baud", "999999999"}},
      {"TCPIPPort",
       "0",
       {"--protocol", "standard", "--port", "TCP/IP", "--tcpip-address", "10.0.0.1", "--tcpip-port", "0"}},
      {"TCPIPAddress",
       "plot room",
       {"--protocol", "standard", "--port", "TCP/IP", "--tcpip-address", "plot room", "--tcpip-port", "9100"}},
      {"Line", "/dev/sda", {"--protocol", "standard", "--port", "/dev/sda"}},
      {"Parity", "Mark", {"--protocol", "standard", "--port", "COM1:", "--parity", "Mark"}},
  };
  const std::string base =
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nD=D on COM1:\r\n[\\\\TESTPC\\D]\r\nType=Plot\r\nDBFolder=" +
      (sandbox_ / "q/D") +
      "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM1:\r\n"
      "CDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\n";
  std::filesystem::create_directories(sandbox_ / "q/D");
  const std::string doc = sandbox_ / "devices.json", target = sandbox_ / "other/Zeq.ini";
  std::filesystem::create_directories(sandbox_ / "other");
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + "=" + c.value;
    WriteWholeFile(File(), base);
    std::vector<std::string> add = {"add", "--yes", "--name", "N", "--queue-folder", sandbox_ / "queues"};
    add.insert(add.end(), c.add.begin(), c.add.end());
    Result r = RunOn(add);
    EXPECT_NE(r.code, 0) << what << ": add took it: " << r.out;
    EXPECT_EQ(Text(), base) << what << ": add";

    r = RunOn({"settings", "D", what});
    EXPECT_EQ(r.code, 2) << what << ": settings took it: " << r.out;
    EXPECT_NE(r.err.find(std::string(c.key) + ": "), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(Text(), base) << what << ": settings";

    // The same value stored: the import refuses it, the check reports it.
    std::string stored = base;
    const std::size_t at = stored.find(std::string("\n") + c.key + "=");
    if (at == std::string::npos) {
      stored += std::string(c.key) + "=" + c.value + "\r\n";
    } else {
      stored.replace(at + 1, stored.find('\r', at) - at - 1, std::string(c.key) + "=" + c.value);
    }
    WriteWholeFile(File(), stored);
    r = RunOn({"export", "--output", doc});
    ASSERT_EQ(r.code, 0) << what << ": " << r.err;
    std::filesystem::remove(target);
    r = RunProgram({"import", doc, "--config", target});
    EXPECT_EQ(r.code, 1) << what << ": import took it: " << r.out;
    EXPECT_NE(r.err.find(std::string(c.key) + " \"" + c.value + "\" is not accepted"), std::string::npos)
        << what << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(target)) << what;
    r = RunOn({"check"});
    EXPECT_NE(r.out.find(std::string(c.key) + " of \\\\TESTPC\\D is '" + c.value + "'"), std::string::npos)
        << what << ": " << r.out;
    EXPECT_EQ(Text(), stored) << what << ": check";
  }

  // A key with a control character: only a file or a document can hold it.
  WriteWholeFile(File(), base + "Bad\x1bKey=1\r\n");
  Result r = RunOn({"export", "--output", doc});
  ASSERT_EQ(r.code, 0) << r.err;
  r = RunProgram({"import", doc, "--config", target});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_FALSE(std::filesystem::exists(target));
  r = RunOn({"check"});
  EXPECT_NE(r.out.find("value-unusable"), std::string::npos) << r.out;

  // One computer marked Local: a second is reported (an import refuses a
  // document that marks two).
  std::string two = base;
  two.insert(two.find("TESTPC=Local\r\n") + 14, "OLDPC=Local\r\n[\\\\OLDPC]\r\nX=Plot\r\n");
  WriteWholeFile(File(), two);
  r = RunOn({"check"});
  EXPECT_NE(r.out.find("second-local-computer: computers 'TESTPC' and 'OLDPC' are both marked Local"),
            std::string::npos)
      << r.out;
}

// A queue folder that cannot be made is named in the message, not emptied.
TEST_F(DevicesCliTest, AQueueFolderThatCannotBeMadeIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can be another user";
  ASSERT_EQ(chmod(sandbox_.root().path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((sandbox_ / "spool").c_str(), 0777), 0);
  ASSERT_EQ(chmod(File().c_str(), 0666), 0);
  const std::string root = sandbox_ / "rootonly";
  std::filesystem::create_directories(root);
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  const Result r = RunAsOther(
      {"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "N1", "--queue-folder", root + "/q"});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("the queue folder " + root + "/q/N1 cannot be made: "), std::string::npos) << r.err;
  EXPECT_EQ(Text(), kFile);
}

// `add --queue-folder` makes only the folder it names (and the device's in
// it) outside the spooler folder; never the folders above it, a home folder
// or a system folder. Each refusal names its reason before anything is made.
TEST_F(DevicesCliTest, AddMakesOnlyTheQueueFolderItNames) {
  const std::string home = sandbox_.Home();
  const std::filesystem::path homePath(home);
  struct Case {
    const char* what;
    std::string queueFolder, name;
    int code;
    std::string said;  // part of the error; "" for a success
    std::string made;  // the device's folder made; "" none
  };
  const Case cases[] = {
      {"a new folder in one that exists", sandbox_ / "queues", "N1", 0, "", sandbox_ / "queues/N1"},
      {"missing folders above the named one", sandbox_ / "a/b/c", "N2", 1,
       "the folder '" + (sandbox_ / "a") + "' above '" + (sandbox_ / "a/b/c") + "' does not exist", ""},
      {"the home folder itself", homePath.parent_path().string(), homePath.filename().string(), 1,
       "'" + home + "' is a home folder, a folder above one or a system folder", ""},
      {"a system folder", "/", "usr", 1, "'/usr' is a home folder, a folder above one or a system folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Text();
    const Result r = RunOn({"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", c.name,
                            "--queue-folder", c.queueFolder});
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code != 0) {
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_EQ(Text(), before) << "nothing written";
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(c.made));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(sandbox_ / "a"));
  // The refusal comes before anything is written: a missing spooler file
  // stays missing, and so does its missing folder; an add that is done
  // makes both.
  struct Refused {
    const char* what;
    std::vector<std::string> options;
    std::string said;
  };
  const Refused refusals[] = {
      {"missing folders above the named one",
       {"--name", "N3", "--queue-folder", sandbox_ / "a/b"},
       "the folder '" + (sandbox_ / "a") + "' above"},
      {"the home folder itself",
       {"--name", homePath.filename().string(), "--queue-folder", homePath.parent_path()},
       "is a home folder"},
      {"a name the file cannot store", {"--name", "N=3"}, "'=' cannot be in a name"},
  };
  for (const Refused& c : refusals) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"add",    "--yes", "--protocol", "standard",
                                     "--port", "FILE:", "--config",   sandbox_ / "new/Zeq.ini"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = RunProgram(args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(sandbox_ / "new")) << "the missing file's folder was made";
  }
  const Result done = RunProgram({"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "N4",
                                  "--config", sandbox_ / "new/Zeq.ini"});
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_NE(test::ReadWholeFile(sandbox_ / "new/Zeq.ini").find("N4="), std::string::npos);
}

// The module keeps its engraver drivers by its own path (see
// EngraveDriversFolderOfModule); the program names the folder of the module it
// loads, not one beside itself: the command line and the dialogs agree.
TEST(EngraveDriverFolder, TheProgramNamesTheFolderOfTheModuleItLoads) {
  test::ProfileSandbox sandbox;
  const std::filesystem::path built = std::filesystem::canonical(OUTRIG_PROGRAM);
  const std::filesystem::path prefix = sandbox / "usr";
  const std::filesystem::path installed = prefix / install::kBinDir / "outrig";
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::copy_file(built, installed);
  const std::filesystem::path root = std::filesystem::canonical(prefix);
  struct Case {
    std::string name;
    std::string program;
    std::optional<std::string> moduleVariable;  // OUTRIG_MODULE
    std::string module;                         // the module that program loads
    std::string folder;
  };
  const std::string buildRoot = built.parent_path().parent_path();
  const Case cases[] = {
      {"build tree", built, std::nullopt, buildRoot + "/ui/liboutrig.so", buildRoot + "/ui/Engrave/Drivers"},
      {"installed", installed, std::nullopt, root.string() + "/" + install::kLibDir + "/" + install::kModuleSoname,
       root.string() + "/" + install::kDataDir + "/outrig/Engrave/Drivers"},
      {"OUTRIG_MODULE names another module", installed, "/opt/suite/liboutrig.so", "/opt/suite/liboutrig.so",
       "/opt/suite/Engrave/Drivers"},
  };
  for (const Case& c : cases) {
    test::ScopedEnv module("OUTRIG_MODULE", c.moduleVariable);
    const Result r = RunProgram({"paths"}, {}, c.program);
    ASSERT_EQ(r.code, 0) << c.name << "\n" << r.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(r.out.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 5u) << c.name << "\n" << r.out;
    EXPECT_EQ(lines[4], c.folder) << c.name;
    EXPECT_EQ(lines[4], platform::EngraveDriversFolderOfModule(c.module)) << c.name << ": the module's own folder";
  }
}

}  // namespace
}  // namespace outrig
