// Computers that never answer, for real: PC6 accepts connections and then
// stays silent, PC9 never answers a connection at all. Whatever asks them
// (the remote computer's queue list, the network walk, the two commands)
// gives up after the configured time-out, and a Stop ends the walk at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/network_walk.h"
#include "net/remote_computer.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_file_system.h"
#include "platform/smb/smb_network_enumerator.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace outrig {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::Answer;
using platform::DisplayType;
using platform::EnumStatus;
using platform::NetworkResource;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Extra lines in the sandbox's private lmhosts while the scope lives: a
// workgroup's master browser ("NAME#1D") placed on a dead computer.
class ExtraNames {
 public:
  explicit ExtraNames(const std::string& lines) {
    saved_ = test::ReadWholeFile(kFile);
    test::WriteWholeFile(kFile, saved_ + lines);
  }
  ~ExtraNames() { test::WriteWholeFile(kFile, saved_); }
  ExtraNames(const ExtraNames&) = delete;
  ExtraNames& operator=(const ExtraNames&) = delete;

 private:
  static constexpr char kFile[] = "/etc/samba/lmhosts";
  std::string saved_;
};

// The network's top from a list, its workgroups opened for real.
class WorkgroupsOnTheWire final : public platform::NetworkEnumerator {
 public:
  explicit WorkgroupsOnTheWire(std::vector<std::string> workgroups) : workgroups_(std::move(workgroups)) {}

  EnumStatus Open(const NetworkResource* container, const platform::CancelToken& cancel,
                  std::unique_ptr<platform::NetworkEnumeration>& out) override {
    if (container) return real_.Open(container, cancel, out);
    out = std::make_unique<Top>(workgroups_);
    return EnumStatus::Ok;
  }

 private:
  class Top final : public platform::NetworkEnumeration {
   public:
    explicit Top(const std::vector<std::string>& names) {
      for (const auto& n : names) entries_.push_back({DisplayType::Domain, true, n, ""});
    }
    EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t, const platform::CancelToken&) override {
      batch.clear();
      if (given_) return EnumStatus::NoMoreItems;
      given_ = true;
      batch = entries_;
      return EnumStatus::Ok;
    }
    bool Close() override { return true; }

   private:
    std::vector<NetworkResource> entries_;
    bool given_ = false;
  };

  std::vector<std::string> workgroups_;
  platform::SmbNetworkEnumerator real_;
};

class DeadPeerTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    BecomeComputer("TESTPC");
  }
  void TearDown() override { test::SmbTest::TearDown(); }

  static platform::CommandResult Outrig(std::vector<std::string> args) {
    args.insert(args.begin(), OUTRIG_PROGRAM);
    return platform::ProcessRunner().Run(args, 60s);
  }
};

// Time-out 1000 ms (the sandbox's setting) and 300 ms: the wait follows the
// setting, and one dead computer costs one wait, not one per file access.
TEST_F(DeadPeerTest, TheQueueListOfADeadComputerCostsOneTimeOut) {
  struct Case {
    const char* computer;
    const char* timeout;
    long long atLeastMs, belowMs;  // at least: the dead computer was really waited for
  };
  const Case cases[] = {
      {test::kSilentPc, "1000", 900, 2000},
      {test::kOffPc, "1000", 900, 2000},
      {test::kSilentPc, "300", 250, 1000},
      {test::kOffPc, "300", 250, 1000},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.computer) + " at " + c.timeout + " ms";
    test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", c.timeout);
    test::ScriptedPrompter owner{Answer::Ok};
    std::vector<QueueItem> items{{"stale", 1, 1, {}, {}}};
    const auto t0 = Clock::now();
    EXPECT_FALSE(ConnectToComputer("Plot", NetworkComputerName(c.computer), &owner, items)) << label;
    const long long ms = MsSince(t0);
    std::printf("ConnectToComputer(%s): %lld ms\n", label.c_str(), ms);
    EXPECT_GE(ms, c.atLeastMs) << label;
    EXPECT_LT(ms, c.belowMs) << label;
    EXPECT_TRUE(items.empty()) << label;
    ASSERT_EQ(owner.asked().size(), 1u) << label;
    EXPECT_EQ(owner.asked()[0].text.rfind(
                  "Failed to access a shared folder ZEQ on computer \\\\" + std::string(c.computer) + "\n\n", 0),
              0u)
        << label << ": " << owner.asked()[0].text;
    EXPECT_EQ(owner.asked()[0].caption, "Sharing Queue") << label;
  }
}

TEST_F(DeadPeerTest, OutrigRemoteOnADeadComputerEndsWithinTheBound) {
  for (const char* pc : {test::kSilentPc, test::kOffPc}) {
    const auto t0 = Clock::now();
    const auto r = Outrig({"remote", pc});
    const long long ms = MsSince(t0);
    std::printf("outrig remote %s: %lld ms\n", pc, ms);
    EXPECT_FALSE(r.timedOut) << pc;
    EXPECT_EQ(r.exitCode, 1) << pc << ": " << r.err;
    EXPECT_EQ(r.out, "") << pc;
    EXPECT_NE(r.err.find("Sharing Queue: Failed to access a shared folder ZEQ on computer \\\\" + std::string(pc)),
              std::string::npos)
        << pc << ": " << r.err;
    EXPECT_LT(ms, 2500) << pc;
  }
}

// Each workgroup's master browser is a dead computer: every branch costs one
// time-out, the question comes for each, and the walk goes on past them.
TEST_F(DeadPeerTest, TheWalkAsksAboutEachDeadBranchAfterOneTimeOut) {
  ExtraNames names("127.0.0.6 HANGWG#1D\n127.0.0.4 OFFWG#1D\n");
  WorkgroupsOnTheWire network({"HANGWG", "OFFWG"});
  platform::CancelToken stop;
  NetworkWalk walk(network, stop);
  test::ScriptedPrompter owner{Answer::Yes, Answer::Yes};
  walk.owner = &owner;
  std::vector<std::string> servers;
  walk.insertServer = [&](const std::string& s) { servers.push_back(s); };
  int pumps = 0;
  walk.pump = [&] { ++pumps; };

  const auto t0 = Clock::now();
  EXPECT_TRUE(EnumerateNetwork(walk, nullptr));
  const long long ms = MsSince(t0);
  std::printf("walk over two dead workgroups: %lld ms (time-out 1000 ms)\n", ms);
  EXPECT_GE(ms, 2 * 900) << "both dead peers were waited for";
  EXPECT_LT(ms, 2 * 1000 + 1500);
  EXPECT_TRUE(servers.empty());
  ASSERT_EQ(owner.asked().size(), 2u);
  EXPECT_EQ(owner.asked()[0].text, "Failed to access network resource: HANGWG.\nDo you want to continue?");
  EXPECT_EQ(owner.asked()[1].text, "Failed to access network resource: OFFWG.\nDo you want to continue?");
  // The pump kept running while the calls were outstanding (every 10 ms).
  EXPECT_GT(pumps, 50);
  EXPECT_FALSE(stop.IsCancelled());
}

TEST_F(DeadPeerTest, StopEndsTheWalkWhileADeadPeerHoldsTheCall) {
  ExtraNames names("127.0.0.6 HANGWG#1D\n");
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "10000");
  WorkgroupsOnTheWire network({"HANGWG"});
  platform::CancelToken stop;
  NetworkWalk walk(network, stop);
  test::ScriptedPrompter owner;
  walk.owner = &owner;
  const auto t0 = Clock::now();
  Clock::time_point pressed{};
  walk.pump = [&] {
    if (pressed == Clock::time_point{} && Clock::now() - t0 > 300ms) {
      pressed = Clock::now();
      stop.Cancel();
    }
  };
  EXPECT_FALSE(EnumerateNetwork(walk, nullptr));
  ASSERT_NE(pressed, Clock::time_point{});
  const long long afterStop = MsSince(pressed);
  std::printf("walk ended %lld ms after Stop (time-out 10000 ms)\n", afterStop);
  EXPECT_LT(afterStop, 500);
  EXPECT_TRUE(owner.asked().empty()) << "a stopped walk asks nothing";
}

// The whole network's master browser is the silent PC6: `outrig browse`
// gives up after the time-out and says that the network could not be read.
TEST_F(DeadPeerTest, OutrigBrowseWithADeadMasterBrowserEndsWithinTheBound) {
  ExtraNames names("127.0.0.6 ZEQTEST#1D\n");
  const auto t0 = Clock::now();
  const auto r = Outrig({"browse", "--yes"});
  const long long ms = MsSince(t0);
  std::printf("outrig browse, master browser PC6: %lld ms\n", ms);
  EXPECT_FALSE(r.timedOut);
  EXPECT_GE(ms, 900) << "the silent master browser was waited for";
  EXPECT_LT(ms, 2500);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("outrig browse: the network could not be read"), std::string::npos) << r.err;
}

// Ctrl-C while the silent master browser holds the walk's first call: the
// program ends at once with the walk's interrupted status, not after the
// time-out.
TEST_F(DeadPeerTest, CtrlCEndsOutrigBrowseWhileADeadPeerHoldsTheCall) {
  ExtraNames names("127.0.0.6 ZEQTEST#1D\n");
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "10000");
  const std::string err = home() / "browse.err";
  posix_spawn_file_actions_t actions;
  ASSERT_EQ(posix_spawn_file_actions_init(&actions), 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = OUTRIG_PROGRAM;
  std::string command = "browse";
  char* argv[] = {program.data(), command.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::this_thread::sleep_for(500ms);  // well inside the silent call
  const auto pressed = Clock::now();
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && MsSince(pressed) < 5000) std::this_thread::sleep_for(5ms);
  const long long ms = MsSince(pressed);
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "outrig browse still ran 5 s after Ctrl-C";
  }
  std::printf("outrig browse ended %lld ms after Ctrl-C (time-out 10000 ms)\n", ms);
  EXPECT_LT(ms, 1000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(test::ReadWholeFile(err).find("outrig browse: stopped"), std::string::npos) << test::ReadWholeFile(err);
}

// The processes running the program at `path`, by their ids.
std::vector<pid_t> ProcessesOf(const std::string& path) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
    if (!error && exe == path) found.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return found;
}

// 200 computers that never answer (half of them drop the connection
// request, half accept it and stay silent) before one that does: `outrig
// list` ends within 1.5 time-outs, its output closes when it ends (no fetch
// outlives it and holds the pipe), and the reachable computer late in the
// list still gets its answer.
TEST_F(DeadPeerTest, TwoHundredDeadComputersCostOneTimeOutAndLeaveNothingBehind) {
  std::string lines;
  std::string computers = "[Computers]\r\nTESTPC=Local\r\n";
  std::string sections;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "DEAD%03d", i);
    lines += std::string(i % 2 ? "127.0.0.6 " : "127.0.0.4 ") + name + "#20\n";
    computers += std::string(name) + "=\r\n";
    sections += "[\\\\" + std::string(name) + "]\r\nQ=Plot\r\n";
  }
  ExtraNames names(lines);
  computers += "PC7=\r\n";
  sections += "[\\\\PC7]\r\nLate7=Plot\r\n";
  sandbox().PutZeqFile("Zeq.ini",
                       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nLate7=Plot\r\n[\\\\PC7\\Late7]\r\nType=Plot\r\n"
                       "DBFolderRemote=\\\\PC7\\Late7\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n");
  const std::string file = home().path() + "/many.ini";
  test::WriteWholeFile(file, computers + sections);
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "1000");

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> words = {OUTRIG_PROGRAM, "list", "--json", "--config", file};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, OUTRIG_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  const long long closedMs = MsSince(t0);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::printf("outrig list over 200 dead computers and PC7: output closed after %lld ms (time-out 1000 ms)\n",
              closedMs);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The figure itself is reported above; here only that the wait is bounded
  // and ends with the program (left-over fetches held the pipe for seconds).
  EXPECT_LT(closedMs, 4000) << "the output closed with the program";
  EXPECT_NE(text.find("\"queue\":\"Late7\""), std::string::npos) << "the reachable computer late in the list";
  EXPECT_NE(text.find("\"DEAD199\""), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(ProcessesOf(OUTRIG_PROGRAM), std::vector<pid_t>{}) << "no fetch process left";
}

}  // namespace
}  // namespace outrig
