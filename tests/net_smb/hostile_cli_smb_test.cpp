// Odd words on the command line and odd share names coming back from the
// network, against the made-up computers: each is data, with a clear answer
// within the time-out, and nothing but the intended file changes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/usershare.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_network_enumerator.h"
#include "text/cp1252.h"
#include "tests/support/fake_machine.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the outrig program against a scripted remote computer PC7 and checks that strange words are
// answered as plain text. The fixture gives PC7 a configuration with one queue and gives the local
// side a file of its own; the command-line tests start the program as a child process and compare
// exit code, output, error text and that local file. The last test leaves the program aside: it
// creates shares on PC7 in this process and lists them back through the SMB enumerator. Elapsed
// times come from the steady clock, so a change of the system time cannot disturb a bound.
long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// PC7's side of a connection: one plot queue, Cutter, with its own section. The connect test needs
// this queue to exist, otherwise its closing good case would fail like the odd ones.
constexpr char kPc7File[] =
    "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Standard\r\nMachineModel=M\r\n";
// Holds no remote queue, so anything a connect writes shows up as a difference from this text.
constexpr char kOwnFile[] = "[Computers]\r\nTESTPC=Local\r\n";

// Keeps two files of the same name apart: Zeq.ini in PC7's share, which the program reads over the
// network, and Zeq.ini in the test's home folder, which connect may change.
class HostileCliTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    name_ = std::make_unique<test::ScopedEnv>("OUTRIG_COMPUTER_NAME", "TESTPC");
    sandbox().PutZeqFile("Zeq.ini", kPc7File);
    config_ = home() / "Zeq.ini";
    test::WriteWholeFile(config_, kOwnFile);
  }
  void TearDown() override {
    // A skipped test left SetUp before the file was put there, so there is nothing to remove.
    if (!IsSkipped()) sandbox().RemoveZeqFile("Zeq.ini");
    name_.reset();
    test::SmbTest::TearDown();
  }
  // The 60 s limit is a backstop against a hang; the tests that care about speed set their own,
  // much tighter bound.
  static platform::CommandResult Outrig(std::vector<std::string> args) {
    args.insert(args.begin(), OUTRIG_PROGRAM);
    return platform::ProcessRunner().Run(args, 60s);
  }

  // A pointer, because the setting has to start inside SetUp and last until TearDown, longer than
  // a local scope would.
  std::unique_ptr<test::ScopedEnv> name_;
  std::string config_;
};

// Computer names no server has: usage errors for what cannot be a computer
// name, else the message that the computer's ZEQ share cannot be read; each
// within the bound of one time-out (1000 ms here).
TEST_F(HostileCliTest, OddComputerNamesGetAClearAnswerWithinTheBound) {
  struct Case {
    const char* label;
    std::string word;
    int exitCode;
    std::string inErr;
  };
  // Exit code 1 means the name was tried and the share could not be read, 2 that the word was
  // refused as usage. The message shows the name in upper case: "PC7;rm" is expected as PC7;RM,
  // and the UTF-8 bytes C3 A9 as C3 89. The text is searched for as a fragment, so four P's are
  // enough for the name of 160.
  const std::vector<Case> cases = {
      {"spaces", "PC 7", 1, "Failed to access a shared folder ZEQ on computer \\\\PC 7"},
      {"quotes", "PC'7\"", 1, "Failed to access a shared folder ZEQ on computer \\\\PC'7\""},
      {"shell characters", "PC7;rm -rf $HOME`id`|&*?", 1,
       "Failed to access a shared folder ZEQ on computer \\\\PC7;RM"},
      {"a URL inside", "PC7@evil:445", 1, "Failed to access a shared folder ZEQ on computer \\\\PC7@EVIL:445"},
      {"160 characters", std::string(160, 'P'), 1, "Failed to access a shared folder ZEQ on computer \\\\PPPP"},
      {"Windows-1252 letters", "caf\xC3\xA9", 1, "Failed to access a shared folder ZEQ on computer \\\\CAF\xC3\x89"},
      {"a path", "PC7\\ZEQ", 2, "is not a computer name"},
      {"a slash", "PC7/ZEQ", 2, "is not a computer name"},
      {"a leading dash", "-PC7", 2, "outrig remote:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto t0 = Clock::now();
    const auto r = Outrig({"remote", c.word});
    const long long ms = MsSince(t0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    EXPECT_LT(ms, 2500);
  }
}

TEST_F(HostileCliTest, OddQueueNamesConnectNothing) {
  // Near misses of the real queue Cutter: path steps, a leading dash, a trailing space, and a line
  // break that would add a line of its own if it were copied into the ini file unchanged.
  const std::vector<std::string> queues = {"Cutter; rm -rf /", "../Cutter",         "..\\Cutter",          "-Cutter",
                                           "$(Cutter)",        "Cutter\nFake=Plot", std::string(300, 'C'), "cutter "};
  for (const auto& q : queues) {
    SCOPED_TRACE(q);
    const auto r = Outrig({"connect", "PC7", q, "--config", config_});
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Compared after each word, so a failure points at the word that changed the file.
    EXPECT_EQ(test::ReadWholeFile(config_), kOwnFile);
  }
  // The same command with the true name must work; without this, the refusals above could come
  // from a broken setup.
  const auto r = Outrig({"connect", "PC7", "Cutter", "--config", config_});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(test::ReadWholeFile(config_).find("[\\\\PC7\\Cutter]"), std::string::npos);
}

// Share names that came from the network: listed by smbd, decoded to
// Windows-1252, byte for byte, the odd ones included.
TEST_F(HostileCliTest, OddShareNamesComeBackFromTheServerAsTheyAre) {
  test::FakeMachine machine;
  machine.computerName = test::kReachablePc;
  test::FakeMachine::Scope scope(machine);
  const std::string base = sandbox().root() + "/odd-shares";
  std::filesystem::create_directories(base);
  ::chmod(base.c_str(), 0755);
  // Bytes in Windows-1252: E9 is e with acute and 80 the euro sign, each a single byte here but
  // several in UTF-8.
  const std::vector<std::string> names = {"Plot Room", "Bob's", "a$b`c&d", "Caf\xE9 \x80", "-dash", "Hidden$"};
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(nullptr));
  std::vector<std::string> made;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Folders are numbered, so the odd names are tested as share names alone and never as folder
    // names.
    const std::string folder = base + "/" + std::to_string(i);
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    // "-dash" is refused by the service; smbd may still hold such a share of
    // somebody else, made with Samba's own tool.
    if (names[i] == "-dash") {
      EXPECT_FALSE(net.AddShare(names[i], folder));
      // The "--" ends the options, so "-dash" is read as the share name. The access list grants
      // read to S-1-1-0, the well-known Everyone identifier.
      const auto r = platform::ProcessRunner().Run(
          {"net", "usershare", "add", "--", names[i], folder, "", "S-1-1-0:R", "guest_ok=n"}, 10s);
      ASSERT_TRUE(r.Succeeded()) << r.err;
    } else {
      ASSERT_TRUE(net.AddShare(names[i], folder)) << names[i];
    }
    made.push_back(names[i]);
  }

  platform::SmbNetworkEnumerator enumerator;
  platform::CancelToken cancel;
  const platform::NetworkResource server{platform::DisplayType::Server, true, "\\\\PC7", ""};
  std::unique_ptr<platform::NetworkEnumeration> listing;
  ASSERT_EQ(enumerator.Open(&server, cancel, listing), platform::EnumStatus::Ok);
  std::vector<std::string> listed;
  std::vector<platform::NetworkResource> batch;
  // Entries arrive in batches, and any status other than Ok ends the loop. A listing that breaks
  // off early is noticed below, when a share is missing.
  while (listing->Next(batch, 100, cancel) == platform::EnumStatus::Ok) {
    for (const auto& e : batch) listed.push_back(e.remoteName);
  }
  listing->Close();
  for (const auto& n : made) {
    // Looks for each share instead of comparing whole lists, because the server may list other
    // shares as well.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "\\\\PC7\\" + n), listed.end()) << n;
  }
  for (const auto& n : made) {
    // The tool is called directly here, so the name has to be turned from Windows-1252 into UTF-8
    // first. The result is not checked, as this is clean-up.
    platform::ProcessRunner().Run({"net", "usershare", "delete", "--", text::Cp1252ToUtf8(n)}, 10s);
  }
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace outrig
