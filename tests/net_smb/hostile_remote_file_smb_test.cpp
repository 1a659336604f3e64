// Another computer's spooler configuration file that is huge, binary or
// crafted, served for real by PC7's smbd: the queue list stays bounded in
// time and memory, lists only what PC7 itself shares, and `outrig connect`
// changes nothing but the target file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/remote_computer.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_file_system.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::Answer;
using test::ScriptedPrompter;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

constexpr char kCutter[] =
    "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Standard\r\nMachineModel=M\r\n";

constexpr char kNotReadable[] = "Failed to access a shared folder ZEQ on computer \\\\PC7";
constexpr char kNothingShared[] = "No shared queue found in computer \\\\PC7";

// `kCutter` followed by padding sections up to about `bytes`.
std::string Padded(std::size_t bytes) {
  std::string text = kCutter;
  for (int i = 0; text.size() < bytes; ++i)
    text += "[Pad" + std::to_string(i) + "]\r\nKey=" + std::string(40, 'x') + "\r\n";
  return text;
}

std::string RandomBytes(std::size_t n) {
  std::mt19937 random(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

class HostileRemoteFileTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    BecomeComputer("TESTPC");
  }
  void TearDown() override {
    if (!IsSkipped()) sandbox().RemoveZeqFile("Zeq.ini");
    test::SmbTest::TearDown();
  }

  std::vector<std::string> List(const std::string& kind, std::vector<std::string>& told, bool& found) {
    ScriptedPrompter owner{Answer::Ok};
    std::vector<QueueItem> items;
    found = ConnectToComputer(kind, "\\\\PC7", &owner, items);
    told.clear();
    // The message's own line; what follows it says what to do.
    for (const auto& q : owner.asked()) told.push_back(q.text.substr(0, q.text.find("\n\n")));
    std::vector<std::string> texts;
    for (const auto& i : items) texts.push_back(i.text);
    return texts;
  }
};

// Up to the limit the file is read and its device listed; beyond it the file
// is refused before it is read, so even 50 MB costs no more than a small one.
TEST_F(HostileRemoteFileTest, AHugeFileIsRefusedUnreadAndALargeOneStillServes) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> items;
    std::vector<std::string> told;
    long long belowMs;
  };
  const std::int64_t limit = platform::SmbFileSystem::kMaxFileSize;
  const std::vector<Case> cases = {
      {"1 MB of devices", Padded(1u << 20), {"Cutter"}, {}, 5000},
      {"just over the limit", Padded(static_cast<std::size_t>(limit) + 100), {}, {kNotReadable}, 1500},
      {"50 MB", Padded(50u << 20), {}, {kNotReadable}, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sandbox().PutZeqFile("Zeq.ini", c.bytes);
    std::vector<std::string> told;
    bool found = false;
    const auto t0 = Clock::now();
    EXPECT_EQ(List("Plot", told, found), c.items);
    const long long ms = MsSince(t0);
    std::printf("%s: %lld ms\n", c.label, ms);
    EXPECT_EQ(found, !c.items.empty());
    EXPECT_EQ(told, c.told);
    EXPECT_LT(ms, c.belowMs);
  }
}

TEST_F(HostileRemoteFileTest, BinaryAndCraftedFilesListOnlyWhatPc7Shares) {
  const std::string longName(5000, 'L');
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> items;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"random bytes", RandomBytes(256u << 10), {}, {kNothingShared}},
      // A line holding a zero byte counts as no line; here it is the one
      // that names PC7 in [Computers], so PC7 has no devices.
      {"zero bytes with a device inside",
       std::string(1000, '\0') + kCutter + std::string(1000, '\0'),
       {},
       {kNothingShared}},
      {"another computer's devices dressed as PC7's",
       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nFar=Plot\r\nMine=Plot\r\n"
       "[\\\\PC7\\Far]\r\nType=Plot\r\nDBFolder=/q/Far\r\nDBFolderRemote=\\\\PC9\\Far\r\n"
       "[\\\\PC7\\Mine]\r\nType=Plot\r\nDBFolder=/q/Mine\r\nDBFolderRemote=\\\\PC7\\Mine\r\n"
       "[\\\\PC9]\r\nOther=Plot\r\n[\\\\PC9\\Other]\r\nType=Plot\r\nDBFolderRemote=\\\\PC9\\Other\r\n",
       {"Mine"},
       {}},
      {"climbing out of the share",
       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nUp=Plot\r\nDeep=Plot\r\nAbs=Plot\r\nSafe=Plot\r\n"
       "[\\\\PC7\\Up]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\..\r\n"
       "[\\\\PC7\\Deep]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Q\\..\\..\\etc\r\n"
       "[\\\\PC7\\Abs]\r\nType=Plot\r\nDBFolderRemote=/etc/passwd\r\n"
       "[\\\\PC7\\Safe]\r\nType=Plot\r\nDBFolderRemote=\\\\pc7\\Safe\r\n",
       {"Safe"},
       {}},
      {"queues named like paths",
       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n..\\Other=Plot\r\nsub/q=Plot\r\n"
       "[\\\\PC7\\..\\Other]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Other\r\n"
       "[\\\\PC7\\sub/q]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\q\r\n",
       {},
       {kNothingShared}},
      {"an absurdly long queue name",
       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n" + longName + "=Plot\r\n[\\\\PC7\\" + longName +
           "]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Long\r\n",
       {std::string(255, 'L')},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sandbox().PutZeqFile("Zeq.ini", c.bytes);
    std::vector<std::string> told;
    bool found = false;
    EXPECT_EQ(List("Plot", told, found), c.items);
    EXPECT_EQ(told, c.told);
  }
}

// `outrig connect` on a crafted file: it changes the target file only, and
// a queue that PC7 does not really share is refused.
TEST_F(HostileRemoteFileTest, ConnectChangesNothingButTheTargetFile) {
  sandbox().PutZeqFile("Zeq.ini",
                       "[Computers]\r\nPC7=Local\r\nEVIL=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\nUp=Plot\r\n"
                       "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
                       "DriverName=Standard\r\nMachineModel=M\r\n"
                       "[\\\\PC7\\Up]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\..\\..\\etc\r\n"
                       "[\\\\TESTPC]\r\nHijack=Plot\r\n[\\\\TESTPC\\Hijack]\r\nType=Plot\r\nDBFolder=/etc\r\n");
  test::ScopedEnv name("OUTRIG_COMPUTER_NAME", "TESTPC");
  const std::string config = home() / "Zeq.ini";
  test::WriteWholeFile(config, "[Computers]\r\nTESTPC=Local\r\n");
  const std::string zeqBefore = test::ReadWholeFile(sandbox().ZeqFolder() + "/Zeq.ini");

  auto run = [&](const std::string& queue) {
    return platform::ProcessRunner().Run({OUTRIG_PROGRAM, "connect", "PC7", queue, "--config", config}, 60s);
  };
  const auto up = run("Up");
  EXPECT_EQ(up.exitCode, 1) << up.err;
  EXPECT_NE(
      up.err.find(
          "\\\\PC7\\Up is not offered: its DBFolderRemote '\\\\PC7\\..\\..\\etc' is not a share of computer \\\\PC7"),
      std::string::npos)
      << up.err;
  EXPECT_EQ(test::ReadWholeFile(config), "[Computers]\r\nTESTPC=Local\r\n");

  const auto cutter = run("Cutter");
  ASSERT_EQ(cutter.exitCode, 0) << cutter.err;
  const std::string after = test::ReadWholeFile(config);
  EXPECT_NE(after.find("[\\\\PC7\\Cutter]"), std::string::npos) << after;
  for (const char* never : {"EVIL", "Hijack", "\\\\PC7\\Up", "..\\"}) {
    EXPECT_EQ(after.find(never), std::string::npos) << never << " in\n" << after;
  }
  EXPECT_EQ(test::ReadWholeFile(sandbox().ZeqFolder() + "/Zeq.ini"), zeqBefore);
  // Only the target file (and the update lock's own files, if any) in the folder.
  for (const auto& e : std::filesystem::directory_iterator(home().path())) {
    const std::string leaf = e.path().filename().string();
    if (e.is_regular_file()) {
      EXPECT_EQ(leaf.rfind("Zeq.ini", 0), 0u) << leaf;
    }
  }
}

}  // namespace
}  // namespace outrig
