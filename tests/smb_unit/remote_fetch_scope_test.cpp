/*
 * Checks that a RemoteFetchScope fetches the network files it is given up front, and that reads
 * through Files() are then answered from those fetches until the scope ends. A fake network
 * installed as the remote reader counts calls per path, which is how the tests tell a stored
 * answer from a new trip to the network. The fixture installs the fake and a short time-out before
 * each test body runs; the last test does without the fixture and has no reader at all.
 */
#include "platform/files/remote_fetch_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files/file_system.h"
#include "platform/network/network_timeout.h"
#include "tests/support/installed.h"
#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Another computer's files: PC7 answers at once, the computers named DEAD*
// never answer within any time-out, everything else is not there. Counts
// every call per path, from whichever thread it comes.
class FakeNetwork final : public ReadOnlyFileSystem {
 public:
  FileStamp Stat(const std::string& p) override {
    // Counted before the wait, so a call to a dead computer shows up even while it is still
    // sleeping.
    Count(p);
    if (!Wait(p)) return {};
    return IsPc7Ini(p) ? Stamp() : FileStamp{};
  }
  bool Exists(const std::string& p) override { return Stat(p).exists; }
  bool IsFolder(const std::string& p) override { return Stat(p).isFolder; }
  bool CanOpenForReading(const std::string& p) override { return Stat(p).exists; }
  // On failure bytes and stamp are left untouched; stamp may be null when the caller wants just
  // the content.
  FileError ReadFile(const std::string& p, std::string& bytes, FileStamp* stamp) override {
    Count(p);
    if (!Wait(p)) return FileError::TimedOut;
    if (!IsPc7Ini(p)) return FileError::NotFound;
    bytes = "[Computers]\r\nPC7=\r\n";
    if (stamp) *stamp = Stamp();
    return FileError::None;
  }

  // Counts are kept per exact spelling, not per NetworkPathKey, so two spellings of one file have
  // separate counts. A path not called yet gives 0.
  int Calls(const std::string& p) {
    std::lock_guard lock(mutex_);
    return calls_[p];
  }
  int TotalCalls() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : calls_) n += count;
    return n;
  }

 private:
  // Compares the normalized key, so "\\pc7\zeq\zeq.ini" and "\\PC7\ZEQ\Zeq.ini" both match.
  static bool IsPc7Ini(const std::string& p) { return NetworkPathKey(p) == "\\\\PC7\\ZEQ\\ZEQ.INI"; }
  static FileStamp Stamp() {
    FileStamp s;
    s.exists = true;
    s.inode = 77;
    // Matches the text from ReadFile: 11 characters for the section, 4 for the entry and two CRLF
    // pairs make 19.
    s.size = 19;
    s.modifiedNs = 123;
    return s;
  }
  // A dead computer holds the caller far beyond the time-out.
  static bool Wait(const std::string& p) {
    if (p.rfind("\\\\DEAD", 0) != 0) return true;
    std::this_thread::sleep_for(3s);
    return false;
  }
  // The lock covers just the increment. Holding it through Wait would make calls to dead computers
  // queue behind one another and block the counters.
  void Count(const std::string& p) {
    std::lock_guard lock(mutex_);
    ++calls_[p];
  }
  std::mutex mutex_;
  std::map<std::string, int> calls_;
};

class RemoteFetchScopeTest : public ::testing::Test {
 protected:
  // Never destroyed: fetches that the scope abandoned may still sleep in it
  // after the test.
  FakeNetwork* network_ = NewNetwork();
  // Declared after network_ because members are initialized in declaration order and this one
  // needs the pointer.
  test::Installed<SetRemoteFiles> installed_{network_};
  // Far below the 3 s that a dead computer sleeps, so a fetch from one runs into the time-out.
  test::ScopedEnv timeout_{kNetworkTimeoutVariable, "300"};

  static FakeNetwork* NewNetwork() {
    // The vector is allocated on the heap and never deleted, so the fakes also outlive static
    // destruction at program exit.
    static auto* kept = new std::vector<std::unique_ptr<FakeNetwork>>();
    kept->push_back(std::make_unique<FakeNetwork>());
    return kept->back().get();
  }
};

constexpr const char* kPc7 = "\\\\PC7\\ZEQ\\Zeq.ini";

TEST_F(RemoteFetchScopeTest, EachFileIsFetchedOnceAndEveryReadIsServedFromThatFetch) {
  {
    RemoteFetchScope scope({kPc7, "\\\\PC7\\ZEQ\\ZEQ.ini", "\\\\PC8\\ZEQ\\Zeq.ini"});
    // One fetch for the two spellings of PC7's file, one for PC8's.
    EXPECT_EQ(network_->TotalCalls(), 2);

    FileSystem& files = Files();
    std::string bytes;
    FileStamp stamp;
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(files.ReadFile(kPc7, bytes, &stamp), FileError::None) << "round " << round;
      EXPECT_EQ(bytes, "[Computers]\r\nPC7=\r\n") << "round " << round;
      EXPECT_EQ(stamp.inode, 77u) << "round " << round;
      // A spelling the scope was not given is still served from the fetch, because it names the
      // same file.
      EXPECT_TRUE(files.Stat("\\\\pc7\\zeq\\zeq.ini").exists) << "round " << round;
      EXPECT_TRUE(files.Exists(kPc7)) << "round " << round;
      EXPECT_FALSE(files.IsFolder(kPc7)) << "round " << round;
      EXPECT_TRUE(files.CanOpenForReading("\\\\PC7\\ZEQ\\ZEQ.ini")) << "round " << round;
      EXPECT_EQ(files.ReadFile("\\\\PC8\\ZEQ\\Zeq.ini", bytes, nullptr), FileError::NotFound) << "round " << round;
      EXPECT_FALSE(files.CanOpenForReading("\\\\PC8\\ZEQ\\Zeq.ini")) << "round " << round;
      EXPECT_FALSE(files.Exists("\\\\PC8\\ZEQ\\Zeq.ini")) << "round " << round;
    }
    // Three rounds of reads added no calls, and the NotFound for PC8 was remembered just like
    // PC7's content.
    EXPECT_EQ(network_->TotalCalls(), 2);
    // Changes never go through the snapshot.
    EXPECT_NE(files.ReplaceFile(kPc7, "x"), FileError::None);

    // A file the scope did not name still goes to the network.
    EXPECT_FALSE(files.Exists("\\\\PC7\\ZEQ\\Other.ini"));
    EXPECT_EQ(network_->Calls("\\\\PC7\\ZEQ\\Other.ini"), 1);
  }
  // After the scope, reads reach the network again.
  EXPECT_TRUE(Files().Exists(kPc7));
  // One call from the scope's fetch and one from the Exists just above.
  EXPECT_EQ(network_->Calls(kPc7), 2);
}

// A computer that does not answer must neither delay the others nor spoil their results, hence the
// live PC7 file at the end of the list.
TEST_F(RemoteFetchScopeTest, TenDeadComputersCostOneTimeOutTogether) {
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) paths.push_back("\\\\DEAD" + std::to_string(i) + "\\ZEQ\\Zeq.ini");
  paths.push_back(kPc7);
  const auto t0 = Clock::now();
  RemoteFetchScope scope(paths);
  const auto waited = Clock::now() - t0;
  // 300 ms time-out (+ the scope's margin of 500 ms): one wait, not ten.
  EXPECT_LT(waited, 3 * 800ms) << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";

  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Files().ReadFile(paths[static_cast<std::size_t>(i)], bytes, nullptr), FileError::TimedOut)
        << paths[static_cast<std::size_t>(i)];
    EXPECT_FALSE(Files().Exists(paths[static_cast<std::size_t>(i)])) << paths[static_cast<std::size_t>(i)];
    // Still 1 after a ReadFile and an Exists: the time-out itself is stored, so later reads do not
    // wait again.
    EXPECT_EQ(network_->Calls(paths[static_cast<std::size_t>(i)]), 1) << paths[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(Files().ReadFile(kPc7, bytes, nullptr), FileError::None);
}

// Local paths in the list cause no network call and are read from disk as usual. An inner scope
// adds its files to those of the outer one, and its end drops just its own.
TEST_F(RemoteFetchScopeTest, LocalPathsAndNestedScopes) {
  test::TempFolder folder;
  test::WriteWholeFile(folder / "Zeq.ini", "local");
  RemoteFetchScope outer({kPc7, folder / "Zeq.ini"});
  EXPECT_EQ(network_->TotalCalls(), 1);
  std::string bytes;
  ASSERT_EQ(Files().ReadFile(folder / "Zeq.ini", bytes, nullptr), FileError::None);
  EXPECT_EQ(bytes, "local");
  {
    RemoteFetchScope inner({"\\\\PC8\\ZEQ\\Zeq.ini"});
    EXPECT_TRUE(Files().Exists(kPc7));  // still the outer scope's
    EXPECT_FALSE(Files().Exists("\\\\PC8\\ZEQ\\Zeq.ini"));
  }
  // One fetch by each scope; the two Exists calls inside were answered without the network.
  EXPECT_EQ(network_->TotalCalls(), 2);
  EXPECT_FALSE(Files().Exists("\\\\PC8\\ZEQ\\Zeq.ini"));
  // With the inner scope gone, the Exists above went to the network: its call plus the inner
  // scope's fetch make 2.
  EXPECT_EQ(network_->Calls("\\\\PC8\\ZEQ\\Zeq.ini"), 2);
}

// With no remote reader the scope can still be built, and a read reports Unreachable, distinct
// from the NotFound and TimedOut that a reader can return.
TEST(RemoteFetchScopeWithoutReader, NetworkFilesAreUnreachable) {
  SetRemoteFiles(nullptr);
  RemoteFetchScope scope({kPc7});
  std::string bytes;
  EXPECT_EQ(Files().ReadFile(kPc7, bytes, nullptr), FileError::Unreachable);
  EXPECT_FALSE(Files().CanOpenForReading(kPc7));
}

}  // namespace
}  // namespace outrig::platform
