#include "platform/processes/child_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

#include "platform/network/network_timeout.h"
#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(NetworkTimeout, SettingTexts) {
  struct Case {
    const char* text;
    long ms;  // 0: not valid
  };
  const Case cases[] = {
      {"3000", 3000},
      {"100", 100},
      {"60000", 60000},
      {"99", 0},
      {"60001", 0},
      {"", 0},
      {"2s", 0},
      {"-500", 0},
      {" 500", 0},
      {"1e3", 0},
      {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    const auto got = ParseNetworkTimeout(c.text);
    if (c.ms == 0) {
      EXPECT_FALSE(got.has_value()) << "text '" << c.text << "'";
    } else {
      ASSERT_TRUE(got.has_value()) << "text '" << c.text << "'";
      EXPECT_EQ(got->count(), c.ms) << "text '" << c.text << "'";
    }
  }
}

TEST(NetworkTimeout, FromTheEnvironmentWithTheDefaultForBadValues) {
  struct Case {
    std::optional<std::string> value;
    std::chrono::milliseconds expected;
  };
  // "0" is a number but lies below the valid range, so it gives the default of 3000 ms and not a
  // wait of no length.
  const Case cases[] = {{std::nullopt, 3000ms}, {"1500", 1500ms}, {"soon", 3000ms}, {"0", 3000ms}};
  for (const auto& c : cases) {
    test::ScopedEnv env(kNetworkTimeoutVariable, c.value);
    EXPECT_EQ(NetworkTimeout(), c.expected) << c.value.value_or("(unset)");
  }
}

TEST(ChildCall, TheAnswerComesBackWhole) {
  // Larger than a pipe holds at once, with every byte value.
  std::string big(300000, '\0');
  // 7 and 256 have no common factor, so each run of 256 bytes holds every value once: 0, 7, 14 and
  // so on, with index 37 giving 259, stored as 3. A lost or shifted block would therefore show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  // The child blocks once the pipe is full, so the parent has to read while the child still runs.
  // Waiting for its exit first would end in a time-out.
  const ChildResult r = RunInChild([&big] { return big; }, 5000ms);
  ASSERT_EQ(r.end, ChildEnd::Finished);
  EXPECT_EQ(r.answer, big);

  // An empty answer is still a success. Callers must look at the end state, not at the answer, to
  // tell it from a failure.
  const ChildResult empty = RunInChild([] { return std::string(); }, 5000ms);
  EXPECT_EQ(empty.end, ChildEnd::Finished);
  EXPECT_EQ(empty.answer, "");
}

TEST(ChildCall, ACallThatHangsIsKilledAtTheLimit) {
  test::TempFolder folder;
  // A file is the witness here, because a variable set in the child would not change in the
  // parent.
  const std::string marker = folder / "finished";
  const auto t0 = Clock::now();
  const ChildResult r = RunInChild(
      [&marker] {
        std::this_thread::sleep_for(1500ms);
        test::WriteWholeFile(marker, "the call ran to its end");
        return std::string("late");
      },
      150ms);
  const auto waited = Clock::now() - t0;
  EXPECT_EQ(r.end, ChildEnd::TimedOut);
  EXPECT_EQ(r.answer, "");
  EXPECT_GE(waited, 150ms);
  // 1000 ms is less than the child's sleep of 1500 ms, so the wait was ended by the limit and not
  // by the child.
  EXPECT_LT(waited, 1000ms);
  // Killed, not left running: it never gets to its end.
  std::this_thread::sleep_for(1700ms);
  // At least 150 + 1700 = 1850 ms have passed since the start, later than the 1500 ms at which a
  // surviving child would have written the marker.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ChildCall, CancellingEndsTheWaitAtOnce) {
  CancelToken cancel;
  // RunInChild blocks its caller, so the cancel has to come from a second thread.
  std::thread stopper([&cancel] {
    std::this_thread::sleep_for(100ms);
    cancel.Cancel();
  });
  const auto t0 = Clock::now();
  const ChildResult r = RunInChild(
      [] {
        std::this_thread::sleep_for(5000ms);
        return std::string("late");
      },
      10000ms, &cancel);
  const auto waited = Clock::now() - t0;
  stopper.join();
  EXPECT_EQ(r.end, ChildEnd::Cancelled);
  EXPECT_LT(waited, 1000ms);

  // A token stays cancelled. A call that starts with it ends as Cancelled, even though this child
  // would answer at once.
  const ChildResult again = RunInChild([] { return std::string("x"); }, 10000ms, &cancel);
  EXPECT_EQ(again.end, ChildEnd::Cancelled);
}

TEST(ChildCall, AChildThatDiesOrThrowsIsAFailure) {
  // The return type is spelled out because neither lambda has a return statement and would
  // otherwise be deduced as void. The second throws an int, which a handler for std::exception
  // alone would miss.
  EXPECT_EQ(RunInChild([]() -> std::string { _exit(7); }, 5000ms).end, ChildEnd::Failed);
  EXPECT_EQ(RunInChild([]() -> std::string { throw 1; }, 5000ms).end, ChildEnd::Failed);
}

// A host may ignore SIGCHLD, so that its children are reaped for it.
TEST(ChildCall, AnswersArriveWhenTheHostIgnoresChildren) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &old), 0);
  const ChildResult r = RunInChild([] { return std::string("answer"); }, 5000ms);
  const ChildResult late = RunInChild(
      [] {
        std::this_thread::sleep_for(2000ms);
        return std::string("late");
      },
      100ms);
  ::sigaction(SIGCHLD, &old, nullptr);
  EXPECT_EQ(r.end, ChildEnd::Finished);
  EXPECT_EQ(r.answer, "answer");
  EXPECT_EQ(late.end, ChildEnd::TimedOut);
}

// A lock the parent holds through a descriptor must end when the parent lets
// go of it, even while a child made meanwhile is still running.
TEST(ChildCall, TheChildKeepsNoCopyOfTheParentsFiles) {
  test::TempFolder folder;
  const std::string path = folder / "locked";
  test::WriteWholeFile(path, "");
  // A flock belongs to the open file description, which a forked child shares through its copy of
  // the descriptor. O_CLOEXEC closes that copy only on exec, not on fork.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const std::string started = folder / "started";
  std::thread child([&started] {
    RunInChild(
        [&started] {
          test::WriteWholeFile(started, "");
          std::this_thread::sleep_for(1500ms);
          return std::string();
        },
        5000ms);
  });
  // Only once the child runs does the test say anything.
  for (int i = 0; i < 500 && !std::filesystem::exists(started); ++i) std::this_thread::sleep_for(10ms);
  // EXPECT rather than ASSERT: returning here would destroy a thread that is still joinable, which
  // ends the whole test program.
  EXPECT_TRUE(std::filesystem::exists(started)) << "the child never started";
  ::close(fd);  // releases the lock unless the child holds a copy
  const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  EXPECT_GE(other, 0);
  // The second open made a description of its own, so its lock conflicts with the first even
  // within one process. LOCK_NB makes a held lock fail at once instead of waiting until the child
  // exits.
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the child still holds the parent's lock";
  ::close(other);
  child.join();
}

// Many calls at once: each answer in its place, those that hang killed at
// the limit, none of the children left, and what they print goes nowhere.
TEST(ChildCalls, ManyAtOnceWithOneLimitAndNothingLeft) {
  std::vector<std::function<std::string()>> calls;
  for (int i = 0; i < 40; ++i) {
    if (i % 2) {
      calls.push_back([] {
        for (;;) pause();
        return std::string();
      });
    } else {
      calls.push_back([i] {
        // Standard output is /dev/null in the child.
        struct stat out {
        }, null{};
        const bool quiet =
            fstat(STDOUT_FILENO, &out) == 0 && stat("/dev/null", &null) == 0 && out.st_rdev == null.st_rdev;
        std::printf("noise from a library\n");
        return std::to_string(i) + (quiet ? " quiet" : " loud");
      });
    }
  }
  // The limit leaves room for forty forks of a sanitizer build on a busy
  // machine; one limit for all (not one per call) still ends well inside 10 s.
  const auto t0 = Clock::now();
  const std::vector<ChildResult> results = RunInChildren(calls, 2s);
  const auto waited = Clock::now() - t0;
  ASSERT_EQ(results.size(), calls.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 2) {
      EXPECT_EQ(results[i].end, ChildEnd::TimedOut);
    } else {
      EXPECT_EQ(results[i].end, ChildEnd::Finished);
      EXPECT_EQ(results[i].answer, std::to_string(i) + " quiet");
    }
  }
  EXPECT_GE(waited, 2s);
  EXPECT_LT(waited, 10s);
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left";
  EXPECT_EQ(errno, ECHILD);
}

// Whether process `pid` still runs (a zombie does not).
bool Runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The process ids that the calls wrote into `folder`, one file each.
std::vector<pid_t> RecordedPids(const std::string& folder) {
  std::vector<pid_t> pids;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    pids.push_back(static_cast<pid_t>(std::stol(test::ReadWholeFile(entry.path().string()))));
  }
  return pids;
}

enum class Does { Answers, Hangs, Dies, Throws, AnswersLate };

// Calls of each kind; each writes its process id into `folder` first.
std::vector<std::function<std::string()>> CallsThat(const std::vector<Does>& what, const std::string& folder) {
  std::vector<std::function<std::string()>> calls;
  for (std::size_t i = 0; i < what.size(); ++i) {
    calls.push_back([i, does = what[i], folder]() -> std::string {
      test::WriteWholeFile(folder + "/" + std::to_string(i), std::to_string(::getpid()));
      switch (does) {
        case Does::Answers:
          return "answer " + std::to_string(i);
        case Does::AnswersLate:
          std::this_thread::sleep_for(600ms);
          return "late answer " + std::to_string(i);
        case Does::Hangs:
          for (;;) pause();
        case Does::Dies:
          _exit(7);
        case Does::Throws:
          throw 1;
      }
      return {};
    });
  }
  return calls;
}

// Enough calls to be started by groups: each answer in its place, a call
// that hangs killed at the limit, one that dies or throws a failure, and no
// process of any of them left running or unreaped when the call returns.
TEST(ChildCalls, ManyCallsStartedByGroupsKeepEachOutcomeAndLeaveNothing) {
  const Does pattern[] = {Does::Answers, Does::Hangs, Does::Dies, Does::Answers, Does::Throws, Does::Hangs};
  std::vector<Does> what;
  for (int i = 0; i < 61; ++i) what.push_back(pattern[i % 6]);
  test::TempFolder folder;
  const auto t0 = Clock::now();
  const std::vector<ChildResult> results = RunInChildren(CallsThat(what, folder.path()), 2s);
  const auto waited = Clock::now() - t0;
  ASSERT_EQ(results.size(), what.size());
  for (std::size_t i = 0; i < what.size(); ++i) {
    SCOPED_TRACE(i);
    switch (what[i]) {
      case Does::Answers:
        EXPECT_EQ(results[i].end, ChildEnd::Finished);
        EXPECT_EQ(results[i].answer, "answer " + std::to_string(i));
        break;
      case Does::Hangs:
        EXPECT_EQ(results[i].end, ChildEnd::TimedOut);
        EXPECT_EQ(results[i].answer, "");
        break;
      default:
        EXPECT_EQ(results[i].end, ChildEnd::Failed);
        EXPECT_EQ(results[i].answer, "");
    }
  }
  EXPECT_GE(waited, 2s);
  EXPECT_LT(waited, 10s);
  const std::vector<pid_t> pids = RecordedPids(folder.path());
  EXPECT_EQ(pids.size(), what.size()) << "every call ran";
  for (pid_t pid : pids) EXPECT_FALSE(Runs(pid)) << "process " << pid << " of a call still runs";
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left";
  EXPECT_EQ(errno, ECHILD);
}

// Each call has the whole limit from its own start, however many were
// started before it: none of them is cut short. The limit leaves room for
// the starts of a sanitizer build on a busy machine.
TEST(ChildCalls, EveryCallOfAManyGetsItsWholeLimit) {
  test::TempFolder folder;
  const std::vector<Does> what(80, Does::AnswersLate);
  const std::vector<ChildResult> results = RunInChildren(CallsThat(what, folder.path()), 2s);
  ASSERT_EQ(results.size(), what.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].end, ChildEnd::Finished) << i;
    EXPECT_EQ(results[i].answer, "late answer " + std::to_string(i)) << i;
  }
}

// Set in a process by the preparation of its group.
pid_t g_preparedIn = 0;

// The preparation runs once in each process that starts a group of calls,
// before them, so every call of a group finds it done by its parent.
TEST(ChildCalls, APreparationRunsOnceInEachGroupBeforeItsCalls) {
  test::TempFolder folder;
  std::vector<std::function<std::string()>> calls(
      50, [] { return std::string(g_preparedIn != 0 && g_preparedIn == ::getppid() ? "prepared" : "not prepared"); });
  const std::vector<ChildResult> results = RunInChildren(calls, 5s, [&folder] {
    g_preparedIn = ::getpid();
    test::WriteWholeFile(folder / std::to_string(::getpid()), "");
  });
  ASSERT_EQ(results.size(), calls.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].end, ChildEnd::Finished) << i;
    EXPECT_EQ(results[i].answer, "prepared") << i;
  }
  const auto groups =
      std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator{});
  EXPECT_GT(groups, 1) << "started by groups";
  EXPECT_LT(groups, 50) << "once a group, not once a call";
  EXPECT_EQ(g_preparedIn, 0) << "the caller itself was left as it was";
}

// A caller killed while its calls hang takes all of them with it, the
// calls that its groups started included.
TEST(ChildCalls, CallsEndWithACallerThatIsKilled) {
  test::TempFolder folder;
  const std::vector<Does> what(40, Does::Hangs);
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    RunInChildren(CallsThat(what, folder.path()), 60s);
    _exit(0);
  }
  std::size_t started = 0;
  for (int i = 0; i < 1000 && started < what.size(); ++i) {
    std::this_thread::sleep_for(10ms);
    started = static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator{}));
  }
  ASSERT_EQ(started, what.size()) << "the calls did not all start";
  // Only complete files: each call writes its id before it hangs.
  std::this_thread::sleep_for(100ms);
  const std::vector<pid_t> pids = RecordedPids(folder.path());
  ASSERT_EQ(::kill(caller, SIGKILL), 0);
  ASSERT_EQ(::waitpid(caller, nullptr, 0), caller);
  std::vector<pid_t> left = pids;
  for (int i = 0; i < 500 && !left.empty(); ++i) {
    std::erase_if(left, [](pid_t pid) { return !Runs(pid); });
    if (!left.empty()) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(left, std::vector<pid_t>{}) << "calls still run 5 s after their caller was killed";
}

}  // namespace
}  // namespace outrig::platform
