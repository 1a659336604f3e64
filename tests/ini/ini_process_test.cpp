// Several processes on one file: a writer killed at any moment leaves the
// old file or the new one, and concurrent writers lose no update.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

// Runs `body` in a child process that ends with its result as exit status.
template <typename Body>
pid_t Spawn(Body body) {
  // _exit ends the child without unwinding the stack or flushing stdio buffers copied from the
  // parent, so the test code after Spawn never runs twice. A failed fork returns -1, which callers
  // must check.
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  return pid;
}

// Returns the raw wait status, not the exit code: 0 means the body returned true, and a death by
// signal must be told apart with WIFSIGNALED.
int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

TEST(IniProcesses, KilledWriterLeavesOldOrNewFile) {
  TempFolder folder;
  std::string filler;
  for (int i = 0; i < 1000; ++i) filler += "Filler" + std::to_string(i) + "=some text to make the file larger\r\n";
  const std::string prefix = "; foreign\n[Other]\r\n" + filler + "[S]\r\n";
  const std::string suffix = "After=1\r\n[Tail]\n" + filler;
  std::string path = WriteFixture(folder, "Zeq.ini", prefix + "Counter=0\r\n" + suffix);

  // Kill points spread over a few write times, so that most children are
  // killed in the middle of a write and most have finished some before.
  auto timed = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ini::WriteString("S", "Counter", "0", path));
  auto writeUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed).count() / 3;
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delayUs(0, std::max<long>(2000, 4 * writeUs));
  long last = 0;
  int kills = 0;
  auto start = std::chrono::steady_clock::now();
  // Both conditions must be met to stop, so a slow machine still gets at least ten kills after the
  // 1.5 seconds are over.
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500) || kills < 10) {
    pid_t child = Spawn([&] {
      for (;;) {
        long n = std::stol(ReadValue(path, "S", "Counter", "-1"));
        if (n < 0 || !ini::WriteString("S", "Counter", std::to_string(n + 1).c_str(), path)) return false;
      }
    });
    // This must come before kill: a failed fork gives -1, and kill(-1, SIGKILL) would reach every
    // process the user may signal.
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(delayUs(random)));
    kill(child, SIGKILL);
    int status = WaitFor(child);
    // The child's loop ends by itself only when a read gives a negative number or a write fails,
    // so a normal exit is an error here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;
    ++kills;

    std::string bytes = ReadWholeFile(path);
    // The size is checked first because the subtraction for `middle` is unsigned and would wrap on
    // a shorter file.
    ASSERT_GE(bytes.size(), prefix.size() + suffix.size()) << "kill " << kills;
    ASSERT_EQ(bytes.substr(0, prefix.size()), prefix) << "kill " << kills;
    ASSERT_EQ(bytes.substr(bytes.size() - suffix.size()), suffix) << "kill " << kills;
    std::string middle = bytes.substr(prefix.size(), bytes.size() - prefix.size() - suffix.size());
    ASSERT_EQ(middle.rfind("Counter=", 0), 0u) << "kill " << kills << ": " << middle;
    // "Counter=" takes 8 characters and the line break 2, so "Counter=42\r\n" with its 12
    // characters gives substr(8, 2), "42".
    std::string digits = middle.substr(8, middle.size() - 10);
    ASSERT_EQ(middle.substr(middle.size() - 2), "\r\n") << "kill " << kills;
    ASSERT_FALSE(digits.empty());
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << "kill " << kills << ": " << digits;
    long n = std::stol(digits);
    // Equal is allowed: a child killed before its first write took effect leaves the number as it
    // was.
    ASSERT_GE(n, last) << "kill " << kills << ": the file went back";
    last = n;
  }
  EXPECT_GT(last, 0) << "the writers never got a write done";
  // What a killed writer may have left is gone after the next write.
  ASSERT_TRUE(ini::WriteString("S", "Counter", "0", path));
  EXPECT_EQ(FolderEntries(folder.path()), std::set<std::string>{"Zeq.ini"}) << kills << " kills";
}

TEST(IniProcesses, ConcurrentWritersLoseNothing) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "Zeq.ini", "[Keep]\r\nk=v\r\n");
  constexpr int kKeys = 500;
  auto writer = [&](char name) {
    // `name` is captured by value because the parameter is gone once the outer lambda returns;
    // `path` lives on in the test.
    return [&path, name] {
      for (int i = 0; i < kKeys; ++i) {
        std::string key = name + std::to_string(i);
        if (!ini::WriteString("S", key.c_str(), (key + "v").c_str(), path)) return false;
      }
      return true;
    };
  };
  pid_t a = Spawn(writer('A'));
  pid_t b = Spawn(writer('B'));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(WaitFor(a), 0);
  EXPECT_EQ(WaitFor(b), 0);

  ini::WriteString(nullptr, nullptr, nullptr, path);
  // The 1000 names with their NULs take 4780 bytes, more than the 4096 that ReadList offers by
  // default.
  std::vector<std::string> keys = ReadList(path, "S", 1 << 16);
  EXPECT_EQ(keys.size(), 2u * kKeys);
  int missing = 0;
  for (char name : {'A', 'B'}) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = name + std::to_string(i);
      if (ReadValue(path, "S", key.c_str(), "<lost>") != key + "v") ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
  // The section that was there before both writers started must survive their 1000 writes.
  EXPECT_EQ(ReadValue(path, "Keep", "k"), "v");
}

}  // namespace
}  // namespace outrig::test
