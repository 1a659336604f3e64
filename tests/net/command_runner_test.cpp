/*
 * Runs real programs through ProcessRunner and checks the CommandResult that comes back: exit
 * code, both output streams, and the started, timedOut and truncated flags. Each test builds its
 * own runner and needs sh, cat, printf, head and sleep; the test of a left-behind child also reads
 * /proc, so it needs Linux.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/processes/command_runner.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using platform::CommandResult;
using platform::ProcessRunner;

TEST(ProcessRunner, CapturesOutputErrorAndExitStatus) {
  ProcessRunner runner;
  const CommandResult r = runner.Run({"sh", "-c", "echo out; echo err >&2; exit 3"}, 10s);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_FALSE(r.Succeeded());
  EXPECT_TRUE(runner.Run({"true"}, 10s).Succeeded());
}

TEST(ProcessRunner, ArgumentsAreNeverInterpretedByAShell) {
  test::TempFolder dir;
  const std::string marker = dir / "marker";
  ProcessRunner runner;
  const std::vector<std::string> tricky = {
      "$(touch " + marker + ")", "a;touch " + marker, "`id`", "*", "two words", ""};
  // printf repeats its format for each further argument, so the six values come back as six
  // bracketed lines; the empty one gives "[]".
  std::vector<std::string> argv = {"printf", "[%s]\\n"};
  argv.insert(argv.end(), tricky.begin(), tricky.end());
  const CommandResult r = runner.Run(argv, 10s);
  ASSERT_TRUE(r.Succeeded());
  std::string expected;
  for (const auto& t : tricky) expected += "[" + t + "]\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_FALSE(std::ifstream(marker).good());
}

TEST(ProcessRunner, StandardInputIsEmpty) {
  ProcessRunner runner;
  // cat copies its input until the end of file. With an input that stayed open it would run into
  // the 10 s limit instead.
  const CommandResult r = runner.Run({"cat"}, 10s);
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.out, "");
}

TEST(ProcessRunner, MissingProgramIsNotStarted) {
  ProcessRunner runner;
  const CommandResult r = runner.Run({"outrig-no-such-program"}, 10s);
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(runner.Run({}, 10s).started);
}

TEST(ProcessRunner, OverrunningProgramAndWhatItLeftBehindAreKilled) {
  test::TempFolder dir;
  const std::string pidFile = dir / "pid";
  ProcessRunner runner;
  // The program itself exits at once, but a child keeps the output open.
  const CommandResult r = runner.Run({"sh", "-c", "sleep 30 & echo $! > " + pidFile + "; echo started"}, 300ms);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.out, "started\n");
  const std::string pid = test::ReadWholeFile(pidFile);
  ASSERT_FALSE(pid.empty());
  // Killed with its process group; reaped by init, so wait for it to go.
  bool gone = false;
  // Waits at most 500 times 10 ms, about 5 s.
  for (int i = 0; i < 500 && !gone; ++i) {
    // stoi drops the line break that echo wrote after the number. An empty stat means the process
    // is gone; ") Z" is a zombie, dead but not yet reaped.
    const std::string state = test::ReadWholeFile("/proc/" + std::to_string(std::stoi(pid)) + "/stat");
    gone = state.empty() || state.find(") Z") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone) << "the left-behind child still runs";

  const CommandResult hung = runner.Run({"sleep", "30"}, 200ms);
  EXPECT_TRUE(hung.timedOut);
  EXPECT_EQ(hung.exitCode, -1);
}

TEST(ProcessRunner, LargeOutputIsReadWithoutBlocking) {
  ProcessRunner runner;
  // Both streams outgrow a pipe's buffer, so a runner that waited for the exit first, or emptied
  // one stream before the other, would hang.
  const CommandResult r = runner.Run({"sh", "-c", "head -c 3000000 /dev/zero; head -c 200000 /dev/zero >&2"}, 20s);
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.out.size(), 3000000u);
  EXPECT_EQ(r.err.size(), 200000u);
  EXPECT_FALSE(r.truncated);

  // Beyond what is kept the rest is read and dropped, and said so.
  const CommandResult flood = runner.Run({"head", "-c", "17000000", "/dev/zero"}, 20s);
  EXPECT_TRUE(flood.Succeeded());
  EXPECT_TRUE(flood.truncated);
  // 16 << 20 is 16777216 bytes, so the last 222784 of the 17000000 are dropped.
  EXPECT_EQ(flood.out.size(), 16u << 20);
}

}  // namespace
}  // namespace outrig
