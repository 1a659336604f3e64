// `outrig remote` and `outrig connect` run as a user runs them, against the
// made-up computer PC7 whose ZEQ share serves its spooler configuration file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "config/spooler_file.h"
#include "net/net_api.h"
#include "net/usershare.h"
#include "platform/processes/command_runner.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;

// Runs the outrig program as a child process and checks its exit code, its output and the
// configuration file it leaves behind. Two files named Zeq.ini are in play: the one the fixture
// puts on PC7's ZEQ share, which the commands read over the network, and a private one in the
// test's home, which they change through --config. The fixture writes both before a test, so a
// test that needs other contents rewrites them before it runs a command. Failed commands are
// checked by comparing the private file, whole, with its earlier text.
constexpr char kPc7File[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nSecret=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Standard\r\nMachineModel=Cutter 2\r\nBite=12\r\n"
    "[\\\\PC7\\Secret]\r\nType=Plot\r\nDBFolder=/q/Secret\r\nDriverName=Standard\r\nMachineModel=M\r\n"
    "[\\\\PC7\\Laser]\r\nType=Print\r\nDBFolder=/q/Laser\r\nDBFolderRemote=\\\\PC7\\Laser\r\n"
    "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nRipQueue=Laser_Rip\r\nModelPath=/m\r\n"
    "[\\\\PC7\\Laser_Rip]\r\nType=Rip\r\nDBFolder=/q/Laser\r\n";

// Base for the tests below: it makes this machine TESTPC, publishes PC7's file and starts the
// private file with TESTPC as its sole computer.
class NetworkCommandsTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    // A skip raised in the base SetUp doesn't end this function by itself. Without the return, the
    // lines below would use a sandbox that may not be there.
    if (IsSkipped()) return;
    // Must match the computer listed as Local in config_ and the name in the "TESTPC is this
    // computer" case. The setting lasts until TearDown resets the pointer.
    name_ = std::make_unique<test::ScopedEnv>("OUTRIG_COMPUTER_NAME", "TESTPC");
    sandbox().PutZeqFile("Zeq.ini", kPc7File);
    config_ = home() / "Zeq.ini";
    test::WriteWholeFile(config_, "[Computers]\r\nTESTPC=Local\r\n");
  }
  void TearDown() override {
    // googletest calls TearDown even after a skip in SetUp, and then no file was put on the share.
    // The reset below needs no such check, as resetting an empty pointer does nothing.
    if (!IsSkipped()) sandbox().RemoveZeqFile("Zeq.ini");
    name_.reset();
    test::SmbTest::TearDown();
  }

  // Takes the arguments by value, so putting the program's path in front leaves the caller's list
  // unchanged.
  platform::CommandResult Outrig(std::vector<std::string> args) {
    args.insert(args.begin(), OUTRIG_PROGRAM);
    return platform::ProcessRunner().Run(args, 60s);
  }

  std::unique_ptr<test::ScopedEnv> name_;
  std::string config_;
};

TEST_F(NetworkCommandsTest, RemoteListsTheSharedQueuesOfTheKind) {
  // The name is typed in lower case, yet the answer must say PC7. With no --kind only Plot queues
  // count: Cutter is listed, while Laser (Print) and Laser_Rip (Rip) are not. Secret is a Plot
  // queue too, but its section has no DBFolderRemote, and it must appear neither in queues nor in
  // notOffered.
  auto r = Outrig({"remote", "pc7", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"computer\": \"PC7\", \"found\": true, \"queues\": [{\"queue\": \"Cutter\", \"image\": 1}], "
            "\"notOffered\": []}\n");

  r = Outrig({"remote", "PC7", "--kind", "print"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Laser\n");

  // A computer without the share is a failure, not an empty list: the exit code is 1, the message
  // goes to the error stream and standard output stays empty.
  r = Outrig({"remote", "PC8"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Sharing Queue: Failed to access a shared folder ZEQ on computer \\\\PC8"), std::string::npos)
      << r.err;
}

TEST_F(NetworkCommandsTest, ConnectAddsTheRemoteDeviceWithItsDefinitionOnce) {
  auto r = Outrig({"connect", "pc7", "Cutter", "--config", config_, "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"computer\": \"PC7\", \"queue\": \"Cutter\""), std::string::npos) << r.out;
  const std::string file = test::ReadWholeFile(config_);
  EXPECT_NE(file.find("PC7=\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[\\\\PC7]\r\nCutter="), std::string::npos) << file;
  const std::size_t section = file.find("[\\\\PC7\\Cutter]\r\n");
  // Has to be fatal: substr with npos as its start would throw.
  ASSERT_NE(section, std::string::npos) << file;
  // Cutting the text at the section header keeps the searches below from matching lines that stand
  // earlier in the file.
  const std::string definition = file.substr(section);
  for (const char* line : {"Type=Plot\r\n", "DriverName=Standard\r\n", "MachineModel=Cutter 2\r\n", "Bite=12\r\n"})
    EXPECT_NE(definition.find(line), std::string::npos) << line << " in\n" << definition;

  // The first connect used pc7 and this one PC7; both must mean the same device, so the second is
  // refused and the file stays byte for byte as it was.
  r = Outrig({"connect", "PC7", "Cutter", "--config", config_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Error: Device Cutter already exists."), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadWholeFile(config_), file);
}

TEST_F(NetworkCommandsTest, ConnectRefusesWhatThePageWouldNotOffer) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  // Secret fails for want of a DBFolderRemote line, and Laser because it is a Print queue while
  // connect looks for a Plot one here. The third case gives this computer's name in lower case,
  // and the message must still say TESTPC.
  const std::vector<Case> cases = {
      {"unshared queue", {"connect", "PC7", "Secret"}, "computer PC7 shares no Plot queue 'Secret'"},
      {"queue of another kind", {"connect", "PC7", "Laser"}, "computer PC7 shares no Plot queue 'Laser'"},
      {"this computer", {"connect", "testpc", "Cutter"}, "TESTPC is this computer"},
      {"no ZEQ share", {"connect", "PC8", "Cutter"}, "Failed to access a shared folder ZEQ on computer \\\\PC8"},
  };
  // One snapshot serves the whole loop, since no refused connect may change the file.
  const std::string before = test::ReadWholeFile(config_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--config", config_});
    const auto r = Outrig(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadWholeFile(config_), before);
  }
}

// A connect that fails writes nothing: not a definition of a device with no
// driver, not a device the file lists already. A definition left without a
// listing blocks nothing: the connect puts the remote device in its place. A
// missing file given by --config is made and the connect goes on; the user's
// own file is never made.
TEST_F(NetworkCommandsTest, AFailedConnectWritesNothingAndAMissingFileIsMade) {
  // PC7 also offers a queue whose device names no driver.
  std::string pc7 = kPc7File;
  // Replacing zero characters is an insertion. The listing must go before Laser=Print, inside
  // [\\PC7]; at the end of the text it would fall into the [\\PC7\Laser_Rip] section.
  pc7.replace(pc7.find("Laser=Print"), 0, "NoDriver=Plot\r\n");
  // DBFolderRemote is present, so the queue counts as shared and the connect gets past the "shares
  // no Plot queue" refusal. The absent DriverName is what has to stop it.
  pc7 += "[\\\\PC7\\NoDriver]\r\nType=Plot\r\nDBFolder=/q/N\r\nDBFolderRemote=\\\\PC7\\NoDriver\r\nMachineModel=M\r\n";
  sandbox().PutZeqFile("Zeq.ini", pc7);
  const std::string base = "[Computers]\r\nTESTPC=Local\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string queue;
    std::string err;
  };
  const Case cases[] = {
      {"the remote device names no driver", base, "NoDriver", "Failed to connect to remote server."},
      {"the device is connected already", base + "PC7=\r\n[\\\\PC7]\r\nCutter=Plot\r\n", "Cutter",
       "Device Cutter already exists."},
  };
  for (const Case& c : cases) {
    // Each case starts from its own text, and that same text is what must be found afterwards.
    test::WriteWholeFile(config_, c.file);
    const auto r = Outrig({"connect", "PC7", c.queue, "--config", config_});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(test::ReadWholeFile(config_), c.file) << c.name;
  }

  // Only the definition section is there, with neither PC7= under [Computers] nor a [\\PC7]
  // listing, so the device doesn't count as connected.
  test::WriteWholeFile(config_, base + "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDriverName=Mine\r\nMachineModel=Own\r\n");
  const auto over = Outrig({"connect", "PC7", "Cutter", "--config", config_});
  EXPECT_EQ(over.exitCode, 0) << "a leftover definition blocked the connect\n" << over.err;
  const std::string replaced = test::ReadWholeFile(config_);
  EXPECT_NE(replaced.find("[\\\\PC7]\r\nCutter=Plot\r\n"), std::string::npos) << replaced;
  // Finding the new listing isn't enough: the old driver line must be gone, which shows that the
  // definition was replaced rather than kept or merged.
  EXPECT_EQ(replaced.find("DriverName=Mine"), std::string::npos) << "the leftover definition stayed: " << replaced;

  std::filesystem::remove(config_);
  const auto r = Outrig({"connect", "PC7", "Cutter", "--config", config_});
  EXPECT_EQ(r.exitCode, 0) << "a fresh machine connects at the first try\n" << r.err;
  const std::string made = test::ReadWholeFile(config_);
  EXPECT_NE(made.find("[\\\\PC7]\r\nCutter=Plot\r\n"), std::string::npos) << made;
  EXPECT_NE(made.find("[\\\\PC7\\Cutter]\r\n"), std::string::npos) << made;
  EXPECT_FALSE(std::filesystem::exists(LocalSpoolerFilePath())) << "the user's own file was made";
}

TEST_F(NetworkCommandsTest, RemoveTakesTheShareOfALocalDeviceAlongAndLeavesOthers) {
  const std::string queue = sandbox().root() + "/net-remove-queue";
  std::filesystem::create_directories(queue);
  ::chmod(queue.c_str(), 0755);
  // Both shares must exist before any remove runs; otherwise a later "not found" would prove
  // nothing.
  ASSERT_TRUE(platform::ProcessRunner()
                  .Run(usershare::AddCommand("RmCutter", queue, usershare::AccessListFor("RmCutter")), 10s)
                  .Succeeded());
  // Shares the parent of the queue folder under the name of PC7's device, so that a remove going
  // by the queue name alone would wrongly take it.
  ASSERT_TRUE(platform::ProcessRunner()
                  .Run(usershare::AddCommand("Cutter", queue + "/..", usershare::AccessListFor("Cutter")), 10s)
                  .Succeeded());
  test::WriteWholeFile(config_,
                       "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
                       "[\\\\TESTPC]\r\nRmCutter=Plot\r\n"
                       "[\\\\TESTPC\\RmCutter]\r\nType=Plot\r\nDBFolder=" +
                           queue +
                           "\r\nDBFolderRemote=\\\\TESTPC\\RmCutter\r\nDriverName=Standard\r\nMachineModel=M\r\n"
                           "[\\\\PC7]\r\nCutter=Plot\r\n"
                           "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDriverName=Standard\r\nMachineModel=M\r\n");
  // Asks for the shares from the test itself, independently of what the program reports. A result
  // above 0 means the share was found, and 0 that it wasn't.
  CAPINetWIN_NT service;
  std::string path;

  // A remote device never touches a share here, even one of the same name.
  auto r = Outrig({"remove", "Cutter", "--computer", "PC7", "--config", config_, "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(service.GetSharePath("Cutter", path), 0);

  // No --computer is given, so the device is the one of this computer, TESTPC.
  r = Outrig({"remove", "RmCutter", "--config", config_, "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(service.GetSharePath("RmCutter", path), 0) << "the share outlived its device";
  EXPECT_GT(service.GetSharePath("Cutter", path), 0);
  // Covers the listing, the section header and the DBFolderRemote line at once. The queue folder's
  // own name doesn't contain RmCutter, so it can't cause a false match.
  EXPECT_EQ(test::ReadWholeFile(config_).find("RmCutter"), std::string::npos) << test::ReadWholeFile(config_);
  EXPECT_TRUE(std::filesystem::exists(queue));  // the folder stays

  // The Cutter share was meant to outlive both removes, so the test deletes it itself.
  platform::ProcessRunner().Run(usershare::DeleteCommand("Cutter"), 10s);
  std::filesystem::remove_all(queue);
}

}  // namespace
}  // namespace outrig
