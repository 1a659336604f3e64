// What Outrig shares and what it takes away, seen from the network through
// the made-up computer PC7's smbd (this computer plays PC7) and by another
// local account: `outrig remove` deletes only the device's own share; the
// jobs of a device that is not shared are read by no one else, neither
// through the spooler folder's share ZEQ nor directly; a broken share of
// someone else's stops nothing, and a device's own broken share goes with it.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/usershare.h"
#include "platform/files/file_system.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_file_system.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"
#include "text/cp1252.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Whether the user nobody (uid and gid 65534, no other groups) may open the
// local file `path` for reading.
bool NobodyReads(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(test::kOtherUser) != 0 || ::setuid(test::kOtherUser) != 0) _exit(2);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char c;
    _exit(fd >= 0 && ::read(fd, &c, 1) >= 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes the symbolic link `link` to `target` as the user nobody.
bool NobodyLinks(const std::string& target, const std::string& link) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(test::kOtherUser) != 0 || ::setuid(test::kOtherUser) != 0) _exit(2);
    _exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class OwnSharesSmbTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    BecomeComputer(test::kReachablePc);
    name_ = std::make_unique<test::ScopedEnv>("OUTRIG_COMPUTER_NAME", test::kReachablePc);
    ResetSharingUnavailableNotice();
    // smbd works as the share account, which must reach every folder below.
    base_ = sandbox().root() + "/own-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(base_);
    fs::create_directories(base_ + "/spool");
    ::chmod(base_.c_str(), 0755);
  }
  void TearDown() override {
    for (const auto& name : shares_) platform::ProcessRunner().Run(usershare::DeleteCommand(name), 10s);
    if (!base_.empty()) fs::remove_all(base_);
    name_.reset();
    test::SmbTest::TearDown();
  }

  std::string File() const { return base_ + "/spool/Zeq.ini"; }
  test::ProgramResult Outrig(std::vector<std::string> args, const std::string& file) {
    args.insert(args.end(), {"--config", file});
    return test::RunOutrig(args);
  }
  test::ProgramResult Add(const std::string& name, const std::string& queueFolder, bool share,
                          const std::string& file) {
    shares_.push_back(name);
    std::vector<std::string> args = {
        "add", "--protocol", "standard", "--port", "FILE:", "--name", name, "--queue-folder", queueFolder, "--yes"};
    if (share) args.push_back("--share");
    return Outrig(args, file);
  }
  // A share made by someone else's hand, as `net usershare add` makes it.
  void ShareByHand(const std::string& name, const std::string& folder) {
    shares_.push_back(name);
    const auto r =
        platform::ProcessRunner().Run(usershare::AddCommand(name, folder, usershare::AccessListFor(name)), 10s);
    ASSERT_TRUE(r.Succeeded()) << r.err;
  }
  static bool Listed(const std::string& name) {
    const auto r = platform::ProcessRunner().Run(usershare::ListCommand(), 10s);
    std::size_t at = 0;
    for (std::size_t end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
      if (text::EqualsNoCase(r.out.substr(at, end - at), name)) return true;
    }
    return false;
  }
  // A file read through PC7's smbd as the test account of another computer.
  static platform::FileError NetworkRead(const std::string& share, const std::string& file, std::string& bytes) {
    return platform::Files().ReadFile("\\\\PC7\\" + share + "\\" + file, bytes, nullptr);
  }
  static void PutFile(const std::string& path, const std::string& bytes, unsigned mode) {
    test::WriteWholeFile(path, bytes);
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
  }
  // Whether the share account is another user than the one running the test
  // (it is not in an unprivileged user namespace, where both are uid 0).
  bool AccountIsAnotherUser() const {
    struct stat st {};
    const std::string rw = sandbox().root() + "/PC7/share/rw";
    return ::stat(rw.c_str(), &st) == 0 && st.st_uid != ::geteuid();
  }

  std::unique_ptr<test::ScopedEnv> name_;
  std::string base_;
  std::vector<std::string> shares_;
};

// A device whose file names a share that is not its queue folder's (a
// photo share, the spooler's ZEQ) leaves that share served when it is
// removed; a device's own share goes with it.
TEST_F(OwnSharesSmbTest, RemoveDeletesOnlyTheDevicesOwnShare) {
  fs::create_directories(base_ + "/Photos");
  ::chmod((base_ + "/Photos").c_str(), 0755);
  PutFile(base_ + "/Photos/beach.jpg", "JPEG", 0644);
  ShareByHand("Photos", base_ + "/Photos");
  sandbox().PutZeqFile("Zeq.ini", "[Computers]\r\nPC7=Local\r\n");
  std::string bytes;
  ASSERT_EQ(NetworkRead("ZEQ", "Zeq.ini", bytes), platform::FileError::None);

  ASSERT_EQ(Add("Cutter", base_, true, File()).exitCode, 0);
  PutFile(base_ + "/Cutter/job.plt", "PU;", 0644);
  ASSERT_EQ(NetworkRead("Cutter", "job.plt", bytes), platform::FileError::None) << "the device's own share works";
  // Two devices whose records point at shares of other folders.
  for (const char* device : {"Album", "Spool"}) ASSERT_EQ(Add(device, base_, false, File()).exitCode, 0);
  std::string text = test::ReadWholeFile(File());
  for (const auto& [device, share] : {std::pair{"Album", "Photos"}, std::pair{"Spool", "ZEQ"}}) {
    const std::string line = "DBFolder=" + base_ + "/" + device + "\r\n";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + line.size(), std::string("DBFolderRemote=\\\\PC7\\") + share + "\r\n");
  }
  test::WriteWholeFile(File(), text);

  for (const auto& [device, share, file] :
       {std::tuple{"Album", "Photos", "beach.jpg"}, std::tuple{"Spool", "ZEQ", "Zeq.ini"}}) {
    SCOPED_TRACE(device);
    const auto r = Outrig({"remove", device, "--yes"}, File());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(NetworkRead(share, file, bytes), platform::FileError::None) << share << " is still served";
  }
  EXPECT_TRUE(Listed("Photos"));

  const auto r = Outrig({"remove", "Cutter", "--yes"}, File());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Listed("Cutter"));
  EXPECT_NE(NetworkRead("Cutter", "job.plt", bytes), platform::FileError::None);
  sandbox().RemoveZeqFile("Zeq.ini");
}

// The spooler folder is shared whole as ZEQ, as peers expect to find the
// file there; what keeps the jobs of a device that is not shared to their
// owner is the queue folder's own permissions. A folder made by Outrig is
// owner-only; one made before (open to all) is reported by `check`, which
// closes it on request.
TEST_F(OwnSharesSmbTest, JobsOfAnUnsharedDeviceAreReadByNoOtherAccount) {
  if (!AccountIsAnotherUser()) GTEST_SKIP() << "the share account is the test's own user here";
  const std::string spooler = sandbox().ZeqFolder();
  const std::string file = spooler + "/Zeq.ini";
  sandbox().PutZeqFile("Zeq.ini", "[Computers]\r\nPC7=Local\r\n");
  ASSERT_EQ(Add("Secret", spooler + "/Queue", false, file).exitCode, 0);
  ASSERT_EQ(Add("Old", spooler + "/Queue", false, file).exitCode, 0);
  // A queue folder made before Outrig made them owner-only.
  ::chmod((spooler + "/Queue/Old").c_str(), 0755);
  for (const char* device : {"Secret", "Old"}) {
    PutFile(spooler + "/Queue/" + device + "/job.plt", "PU0,0;", 0644);
  }

  std::string bytes;
  EXPECT_EQ(NetworkRead("ZEQ", "Zeq.ini", bytes), platform::FileError::None) << "the spooler file is shared";
  EXPECT_TRUE(NobodyReads(file)) << "the file is readable here, so the folders above are open to nobody";
  EXPECT_NE(NetworkRead("ZEQ", "Queue\\Secret\\job.plt", bytes), platform::FileError::None);
  EXPECT_FALSE(NobodyReads(spooler + "/Queue/Secret/job.plt"));
  // The old folder gives its jobs away, and check says so.
  EXPECT_EQ(NetworkRead("ZEQ", "Queue\\Old\\job.plt", bytes), platform::FileError::None);
  EXPECT_TRUE(NobodyReads(spooler + "/Queue/Old/job.plt"));
  auto r = test::RunOutrig({"check", "--config", file});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(
      r.out.find("queue folder '" + spooler + "/Queue/Old' of \\\\PC7\\Old is not shared, yet other users may read"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Queue/Secret'"), std::string::npos) << r.out;

  r = test::RunOutrig({"check", "--fix", "--yes", "--config", file});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(NetworkRead("ZEQ", "Queue\\Old\\job.plt", bytes), platform::FileError::None);
  EXPECT_FALSE(NobodyReads(spooler + "/Queue/Old/job.plt"));
  EXPECT_EQ(NetworkRead("ZEQ", "Zeq.ini", bytes), platform::FileError::None) << "the spooler file is still shared";
  fs::remove_all(spooler + "/Queue");
  for (const char* backup : {"Zeq.bak"}) fs::remove(spooler + "/" + backup);
  for (const auto& entry : fs::directory_iterator(spooler)) {
    if (entry.path().filename() != "Zeq.ini") fs::remove_all(entry.path());
  }
  sandbox().RemoveZeqFile("Zeq.ini");
}

// Someone's share whose folder was removed by hand makes Samba's listing of
// all shares fail. Outrig's own sharing goes on, the page is told nothing
// of it, `check` names it, and it is never removed by Outrig. A device's own
// share whose folder was removed by hand goes with the device.
TEST_F(OwnSharesSmbTest, ABrokenShareOfSomeoneElsesStopsNothing) {
  fs::create_directories(base_ + "/Early");
  ShareByHand("Early", base_ + "/Early");
  fs::create_directories(base_ + "/Holiday");
  ShareByHand("Holiday", base_ + "/Holiday");
  fs::remove_all(base_ + "/Holiday");
  const auto all = platform::ProcessRunner().Run(usershare::InfoCommand(), 10s);
  ASSERT_NE(all.err.find("is not a well formed usershare file"), std::string::npos) << all.exitCode << all.err;
  test::ScriptedPrompter page;
  CAPINetworkInterface net;
  EXPECT_TRUE(net.OpenService(&page)) << "sharing is offered";
  std::string name = "Plotter";
  EXPECT_EQ(net.FindShare(base_ + "/Plotter", name), ShareNameFree);
  EXPECT_TRUE(page.asked().empty()) << page.asked().front().text;

  auto r = Add("Plotter", base_, true, File());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("usershare"), std::string::npos) << "no raw Samba text: " << r.err;
  PutFile(base_ + "/Plotter/job.plt", "PU;", 0644);
  std::string bytes;
  EXPECT_EQ(NetworkRead("Plotter", "job.plt", bytes), platform::FileError::None);

  r = test::RunOutrig({"check", "--config", File()});
  EXPECT_NE(r.out.find("the share 'holiday' of this computer cannot be read by Samba (Path is not a directory)"),
            std::string::npos)
      << r.out << r.err;

  // The device's own share, broken by hand, goes with the device; the other
  // broken share stays where it is.
  ASSERT_EQ(Add("Cutter", base_, true, File()).exitCode, 0);
  ASSERT_TRUE(Listed("Cutter"));
  fs::remove_all(base_ + "/Cutter");
  r = Outrig({"remove", "Cutter", "--yes"}, File());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Listed("Cutter"));
  EXPECT_TRUE(Listed("Early"));
  EXPECT_TRUE(Listed("Plotter"));
  EXPECT_TRUE(fs::exists(sandbox().root() + "/PC7/usershares/holiday")) << "someone else's share is left alone";
}

// Import writes what the document holds (Shared=TRUE among it) and shares
// nothing. A later `check --fix --yes` shares neither the home folder the
// document named (never shared) nor a folder outside the spooler folder
// (that waits for the user's own answer to its question).
TEST_F(OwnSharesSmbTest, AnImportedSharedTrueMakesNoShareWithoutTheUsersWord) {
  const std::string home = this->home().path();
  fs::create_directories(base_ + "/Plots");
  ::chmod((base_ + "/Plots").c_str(), 0755);
  fs::create_directories(base_ + "/src");
  std::string source = "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nHome=Plot\r\nPlots=Plot\r\n";
  for (const auto& [device, folder] : {std::pair{"Home", home}, std::pair{"Plots", base_ + "/Plots"}}) {
    source += std::string("[\\\\PC7\\") + device + "]\r\nType=Plot\r\nDBFolder=" + folder +
              "\r\nDBFolderRemote=\\\\PC7\\" + device +
              "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=FILE:\r\n"
              "CDriver=HPGL-LIN\r\nShared=TRUE\r\n";
  }
  test::WriteWholeFile(base_ + "/src/Zeq.ini", source);
  shares_.insert(shares_.end(), {"Home", "Plots"});
  auto r = test::RunOutrig({"export", "--config", base_ + "/src/Zeq.ini", "--output", base_ + "/doc.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Outrig({"import", base_ + "/doc.json"}, File());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(test::ReadWholeFile(File()).find("DBFolder=" + home + "\r\n"), std::string::npos);
  EXPECT_FALSE(Listed("Home"));
  EXPECT_FALSE(Listed("Plots"));

  r = Outrig({"check", "--fix", "--yes"}, File());
  EXPECT_NE(r.out.find("share-missing: skipped: --yes does not make or share a folder outside the spooler folder"),
            std::string::npos)
      << r.out << r.err;
  EXPECT_EQ(r.out.find("share '" + home + "' as 'Home'"), std::string::npos) << "no repair offered: " << r.out;
  EXPECT_NE(r.out.find("what to do: '" + home + "' is a home folder, a folder above one or a system folder"),
            std::string::npos)
      << "and it says why: " << r.out;
  EXPECT_NE(r.out.find("share '" + base_ + "/Plots' as 'Plots'"), std::string::npos) << r.out;
  EXPECT_FALSE(Listed("Home"));
  EXPECT_FALSE(Listed("Plots"));
  std::string bytes;
  EXPECT_NE(NetworkRead("Home", "Zeq.ini", bytes), platform::FileError::None);
  EXPECT_NE(NetworkRead("Plots", "x", bytes), platform::FileError::None);
}

// Another user's link where a queue folder would be made, in a queue root
// every user may write (1777): the add with --share is refused before
// anything is made or shared, and the link's target is never served.
TEST_F(OwnSharesSmbTest, AnotherUsersLinkInAQueueRootOthersWriteIsNeverShared) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be another user";
  const std::string queueRoot = base_ + "/spool/Queue";
  fs::create_directories(queueRoot);
  ::chmod((base_ + "/spool").c_str(), 0755);
  ::chmod(queueRoot.c_str(), 01777);
  fs::create_directories(base_ + "/victim");
  ::chmod((base_ + "/victim").c_str(), 0755);
  PutFile(base_ + "/victim/private.txt", "private", 0644);
  ASSERT_TRUE(NobodyLinks(base_ + "/victim", queueRoot + "/P9"));
  test::WriteWholeFile(File(), "[Computers]\r\nPC7=Local\r\n");

  const auto r = Add("P9", queueRoot, true, File());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("belongs to another user and sits in a folder that others may write to"), std::string::npos)
      << r.err;
  EXPECT_FALSE(Listed("P9"));
  std::string bytes;
  EXPECT_NE(NetworkRead("P9", "private.txt", bytes), platform::FileError::None);
  EXPECT_EQ(test::ReadWholeFile(File()), "[Computers]\r\nPC7=Local\r\n") << "nothing written";
  EXPECT_TRUE(fs::is_symlink(queueRoot + "/P9"));
  EXPECT_FALSE(fs::exists(base_ + "/victim/P9"));
}

}  // namespace
}  // namespace outrig
