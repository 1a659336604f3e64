// Another computer's files read for real through smbd.
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/files/file_system.h"
#include "platform/network/smb_credentials.h"
#include "platform/smb/smb_file_system.h"
#include "tests/support/smb_fixture.h"

namespace outrig::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::FileError;
using platform::FileStamp;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.exists == b.exists && a.isFolder == b.isFolder && a.device == b.device && a.inode == b.inode &&
         a.size == b.size && a.modifiedNs == b.modifiedNs;
}

class RemoteFilesTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    UseSmbFiles();
  }
  void TearDown() override {
    if (SmbSandbox::Get()) SmbSandbox::Get()->RemoveZeqFile("Zeq.ini");
    SmbTest::TearDown();
  }
};

constexpr char kZeqIni[] = "[Computers]\r\nPC7=\r\n[\\\\PC7]\r\nCutter7=Plot\r\n\xE9t\xE9=\x80\r\n";

TEST_F(RemoteFilesTest, ReadsAFileOfAnotherComputerThroughTheFileLayer) {
  sandbox().PutZeqFile("Zeq.ini", kZeqIni);
  platform::FileSystem& files = platform::Files();
  std::string bytes;
  FileStamp readStamp;
  ASSERT_EQ(files.ReadFile("\\\\PC7\\ZEQ\\Zeq.ini", bytes, &readStamp), FileError::None);
  EXPECT_EQ(bytes, kZeqIni);
  EXPECT_TRUE(readStamp.exists);
  EXPECT_FALSE(readStamp.isFolder);
  EXPECT_EQ(readStamp.size, static_cast<std::int64_t>(sizeof kZeqIni - 1));

  // The name as the connection test spells it, and the computer and share in
  // lower case: the server matches names as Windows does.
  for (const char* path : {"\\\\PC7\\ZEQ\\ZEQ.ini", "\\\\pc7\\zeq\\zeq.INI"}) {
    std::string again;
    EXPECT_EQ(files.ReadFile(path, again, nullptr), FileError::None) << path;
    EXPECT_EQ(again, kZeqIni) << path;
    EXPECT_TRUE(files.CanOpenForReading(path)) << path;
    EXPECT_TRUE(files.Exists(path)) << path;
  }
  EXPECT_TRUE(files.IsFolder("\\\\PC7\\ZEQ"));
  EXPECT_FALSE(files.IsFolder("\\\\PC7\\ZEQ\\Zeq.ini"));
  std::string folderBytes;
  EXPECT_EQ(files.ReadFile("\\\\PC7\\ZEQ", folderBytes, nullptr), FileError::IsFolder);
}

// Names travel as UTF-8 in percent-encoded URLs: spaces, accents, the euro
// sign and URL syntax characters reach the right file.
TEST_F(RemoteFilesTest, NamesWithAnyWindows1252CharacterReachTheirFile) {
  struct Case {
    const char* cp1252;  // as the system spells the name
    const char* utf8;    // as the server stores it
  };
  const Case cases[] = {
      {"Plot 1.ini", "Plot 1.ini"},
      {"caf\xE9 \x80.ini", "caf\xC3\xA9 \xE2\x82\xAC.ini"},
      {"a%41b#c;d@e.ini", "a%41b#c;d@e.ini"},
  };
  for (const auto& c : cases) {
    sandbox().PutZeqFile(c.utf8, std::string("content of ") + c.utf8);
    std::string bytes;
    EXPECT_EQ(platform::Files().ReadFile(std::string("\\\\PC7\\ZEQ\\") + c.cp1252, bytes, nullptr), FileError::None)
        << c.utf8;
    EXPECT_EQ(bytes, std::string("content of ") + c.utf8) << c.utf8;
    sandbox().RemoveZeqFile(c.utf8);
  }
  // The percent sign is a name, not an escape: "%41" does not read "A".
  sandbox().PutZeqFile("aAb.ini", "wrong file");
  std::string bytes;
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\ZEQ\\a%41b.ini", bytes, nullptr), FileError::NotFound);
  sandbox().RemoveZeqFile("aAb.ini");
}

// The INI engine keeps a parsed file while its stamp stays the same: the
// stamp must be stable while the file is unchanged, the same from Stat as
// from ReadFile, and differ once the file changed.
TEST_F(RemoteFilesTest, StampsAreStableAndFollowChanges) {
  sandbox().PutZeqFile("Zeq.ini", kZeqIni);
  platform::FileSystem& files = platform::SmbFiles();
  const std::string path = "\\\\PC7\\ZEQ\\Zeq.ini";
  const FileStamp first = files.Stat(path);
  ASSERT_TRUE(first.exists);
  EXPECT_NE(first.inode, 0u);
  EXPECT_NE(first.modifiedNs, 0);
  EXPECT_TRUE(SameStamp(files.Stat(path), first));
  EXPECT_TRUE(SameStamp(files.Stat("\\\\pc7\\zeq\\ZEQ.INI"), first));
  std::string bytes;
  FileStamp readStamp;
  ASSERT_EQ(files.ReadFile(path, bytes, &readStamp), FileError::None);
  EXPECT_TRUE(SameStamp(readStamp, first));

  sandbox().PutZeqFile("Zeq.ini", std::string(kZeqIni) + "[More]\r\nKey=1\r\n");
  const FileStamp changed = files.Stat(path);
  ASSERT_TRUE(changed.exists);
  EXPECT_FALSE(SameStamp(changed, first));
  EXPECT_NE(changed.size, first.size);

  // Another share's file never has the same stamp.
  const FileStamp share = files.Stat("\\\\PC7\\ZEQ");
  EXPECT_TRUE(share.isFolder);
  EXPECT_NE(platform::SmbFiles().Stat("\\\\PC8\\RW").device, first.device);
}

TEST_F(RemoteFilesTest, NothingIsEverChangedOnTheOtherComputer) {
  sandbox().PutZeqFile("Zeq.ini", kZeqIni);
  platform::FileSystem& files = platform::Files();
  const std::string path = "\\\\PC7\\ZEQ\\Zeq.ini";
  EXPECT_NE(files.ReplaceFile(path, "[Gone]\r\n"), FileError::None);
  EXPECT_FALSE(files.ClearReadOnly(path));
  EXPECT_FALSE(files.MakeFolder("\\\\PC7\\RW\\New"));
  EXPECT_EQ(files.LockForUpdate(path), nullptr);
  EXPECT_EQ(ReadWholeFile(sandbox().ZeqFolder() + "/Zeq.ini"), kZeqIni);
  EXPECT_FALSE(std::filesystem::exists(sandbox().root() + "/PC7/share/rw/New"));
}

// Every way of not getting the file, each ended within a bound: 1 s time-out
// in these tests, so 3 s is a generous bound for one wait.
TEST_F(RemoteFilesTest, FailuresAreReportedAndBounded) {
  struct Case {
    std::string path;
    std::vector<FileError> allowed;
    long long maxMs;
  };
  const Case cases[] = {
      {"\\\\PC7\\ZEQ\\Missing.ini", {FileError::NotFound}, 3000},
      {"\\\\PC7\\NOSUCH\\Zeq.ini", {FileError::NotFound}, 3000},
      {"\\\\PC8\\ZEQ\\Zeq.ini", {FileError::NotFound}, 3000},
      {std::string("\\\\") + kUnknownPc + "\\ZEQ\\Zeq.ini", {FileError::Unreachable, FileError::NotFound}, 3000},
      {std::string("\\\\") + kOffPc + "\\ZEQ\\Zeq.ini", {FileError::TimedOut}, 3000},
      {std::string("\\\\") + kSilentPc + "\\ZEQ\\Zeq.ini", {FileError::TimedOut}, 3000},
  };
  for (const auto& c : cases) {
    std::string bytes = "unchanged";
    const auto t0 = Clock::now();
    const FileError e = platform::Files().ReadFile(c.path, bytes, nullptr);
    const long long ms = MsSince(t0);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), e), c.allowed.end())
        << c.path << ": error " << static_cast<int>(e);
    EXPECT_EQ(bytes, "unchanged") << c.path;
    EXPECT_LT(ms, c.maxMs) << c.path;
    const auto t1 = Clock::now();
    EXPECT_FALSE(platform::Files().CanOpenForReading(c.path)) << c.path;
    EXPECT_FALSE(platform::Files().Exists(c.path)) << c.path;
    EXPECT_LT(MsSince(t1), 2 * c.maxMs) << c.path;
  }
}

TEST_F(RemoteFilesTest, TheTimeOutSettingBoundsTheWait) {
  const std::string path = std::string("\\\\") + kOffPc + "\\ZEQ\\Zeq.ini";
  struct Case {
    const char* setting;
    long long atLeastMs, belowMs;
  };
  const Case cases[] = {{"300", 250, 1500}, {"1500", 1400, 3500}};
  for (const auto& c : cases) {
    ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", c.setting);
    std::string bytes;
    const auto t0 = Clock::now();
    EXPECT_EQ(platform::Files().ReadFile(path, bytes, nullptr), FileError::TimedOut) << c.setting;
    const long long ms = MsSince(t0);
    EXPECT_GE(ms, c.atLeastMs) << c.setting;
    EXPECT_LT(ms, c.belowMs) << c.setting;
  }
}

// Files of ten dead computers and a live one, fetched together: one wait.
TEST_F(RemoteFilesTest, AFetchScopeWaitsOnceForManyDeadComputers) {
  sandbox().PutZeqFile("Zeq.ini", kZeqIni);
  std::vector<std::string> paths;
  for (const auto& pc : DeadComputers()) paths.push_back("\\\\" + pc + "\\ZEQ\\Zeq.ini");
  paths.push_back("\\\\PC7\\ZEQ\\Zeq.ini");
  const auto t0 = Clock::now();
  platform::RemoteFetchScope scope(paths);
  const long long ms = MsSince(t0);
  RecordProperty("fetch_ms", std::to_string(ms));
  std::printf("fetching 11 files, 10 of dead computers: %lld ms (time-out 1000 ms)\n", ms);
  EXPECT_LT(ms, 3000);
  std::string bytes;
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\ZEQ\\ZEQ.ini", bytes, nullptr), FileError::None);
  EXPECT_EQ(bytes, kZeqIni);
  for (const auto& pc : DeadComputers()) {
    const auto t1 = Clock::now();
    EXPECT_FALSE(platform::Files().CanOpenForReading("\\\\" + pc + "\\ZEQ\\Zeq.ini")) << pc;
    EXPECT_LT(MsSince(t1), 100) << pc << ": served from the scope, not the network";
  }
}

// The processes other than this one that run this test program (forks of
// it), by their ids.
std::vector<pid_t> OtherCopiesOfThisProgram() {
  std::vector<pid_t> found;
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (!error && exe == self && pid != ::getpid()) found.push_back(pid);
  }
  return found;
}

// A crowd of fetches (enough to be started by groups of children) tells
// each file as a fetch of that file alone tells it, the dead computers'
// files time out, the wait is one time-out, and no fetch is left running.
TEST_F(RemoteFilesTest, AFileFetchedInACrowdIsToldAsWhenFetchedAlone) {
  sandbox().PutZeqFile("Zeq.ini", kZeqIni);
  const std::vector<std::string> told = {
      "\\\\PC7\\ZEQ\\Zeq.ini",  "\\\\PC7\\ZEQ\\Missing.ini", "\\\\PC7\\ZEQ",          "\\\\PC8\\ZEQ\\Zeq.ini",
      "\\\\NOPC\\ZEQ\\Zeq.ini", "\\\\PC7\\NOSHARE\\Zeq.ini", "\\\\PC6\\ZEQ\\Zeq.ini", "\\\\PC9\\ZEQ\\Zeq.ini",
  };
  std::vector<std::string> crowd = told;
  for (int i = 0; i < 40; ++i) {
    const std::string pc = i % 2 ? "PC6" : DeadComputers()[static_cast<std::size_t>(i / 2) % DeadComputers().size()];
    crowd.push_back("\\\\" + pc + "\\ZEQ\\File" + std::to_string(i) + ".ini");
  }
  platform::FileSystem& files = *platform::RemoteFiles();
  const auto t0 = Clock::now();
  const std::vector<platform::FetchedFile> together = files.ReadFilesTogether(crowd);
  const long long ms = MsSince(t0);
  std::printf("fetching %zu files, 42 of dead computers: %lld ms (time-out 1000 ms)\n", crowd.size(), ms);
  ASSERT_EQ(together.size(), crowd.size());
  EXPECT_GE(ms, 1000);
  EXPECT_LT(ms, 3000);
  EXPECT_EQ(OtherCopiesOfThisProgram(), std::vector<pid_t>{}) << "a fetch is left running";
  EXPECT_EQ(together[0].error, FileError::None);
  EXPECT_EQ(together[0].bytes, kZeqIni);
  for (std::size_t i = 6; i < crowd.size(); ++i) EXPECT_EQ(together[i].error, FileError::TimedOut) << crowd[i];
  for (std::size_t i = 0; i < told.size(); ++i) {
    const std::vector<platform::FetchedFile> alone = files.ReadFilesTogether({told[i]});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(together[i].error, alone[0].error) << told[i];
    EXPECT_EQ(together[i].bytes, alone[0].bytes) << told[i];
    EXPECT_TRUE(SameStamp(together[i].stamp, alone[0].stamp)) << told[i];
  }
}

// The last process id given out in this process's pid namespace (the
// sandbox has one of its own).
long LastPid() {
  std::ifstream in("/proc/sys/kernel/ns_last_pid");
  long pid = -1;
  in >> pid;
  return pid;
}

// Fetches started by groups are one process each, besides one per group and
// the group's one library check: the name cache's check of robust mutexes,
// which would fork a copy of every fetch, is made once per group.
TEST_F(RemoteFilesTest, AFetchStartedByAGroupIsOneProcess) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < 40; ++i)
    paths.push_back("\\\\" + DeadComputers()[i % DeadComputers().size()] + "\\ZEQ\\File" + std::to_string(i) + ".ini");
  const long before = LastPid();
  ASSERT_GT(before, 0);
  const std::vector<platform::FetchedFile> fetched = platform::RemoteFiles()->ReadFilesTogether(paths);
  const long made = LastPid() - before;
  ASSERT_EQ(fetched.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(fetched[i].error, FileError::TimedOut) << paths[i];
  // 40 fetches, 7 groups and 7 checks make 54; a check in every fetch 87.
  EXPECT_GE(made, 40);
  EXPECT_LT(made, 70) << made << " processes for 40 fetches";
}

}  // namespace
}  // namespace outrig::test
