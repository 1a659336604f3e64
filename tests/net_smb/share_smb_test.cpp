// Shares made by the share service through "net usershare", then reached the
// way another computer reaches them: through the made-up computer PC7's smbd,
// by libsmbclient, as the test account or as nobody at all.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/remote_computer.h"
#include "net/usershare.h"
#include "platform/processes/command_runner.h"
#include "platform/files/file_system.h"
#include "platform/network/smb_credentials.h"
#include "platform/smb/smb_file_system.h"
#include "platform/smb/smb_session.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using platform::Answer;
using platform::SmbCredentials;
using test::ScriptedPrompter;

// What one client may do on one share, through a context of its own.
class Client {
 public:
  // The credentials are moved into the session, so each Client keeps its own identity; the tests
  // make a new Client for every identity they try.
  explicit Client(std::optional<SmbCredentials> who) : session_(5000ms, std::move(who)) {}

  // 0 or the errno of the failure.
  int Write(const std::string& url, const std::string& bytes) {
    SMBCCTX* ctx = session_.context();
    // No context gives -1, which no errno value equals, so a session that never came up cannot be
    // taken for success (0).
    if (!ctx) return -1;
    // The flags create a missing file and empty an existing one, so this one method serves to test
    // both a new job and the overwriting of somebody else's file.
    SMBCFILE* f = smbc_getFunctionOpen(ctx)(ctx, url.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (!f) return errno;
    const ssize_t n = smbc_getFunctionWrite(ctx)(ctx, f, bytes.data(), bytes.size());
    // errno is taken before the close below, which is a call of its own and may set errno again.
    const int error = n < 0 ? errno : 0;
    smbc_getFunctionClose(ctx)(ctx, f);
    // A short write sets no errno, so it is turned into EIO: if 2 of the 3 bytes of "PU;" are
    // written, error is 0 and the result is EIO, not success.
    return n == static_cast<ssize_t>(bytes.size()) ? 0 : (error ? error : EIO);
  }
  int Read(const std::string& url, std::string& bytes) {
    SMBCCTX* ctx = session_.context();
    if (!ctx) return -1;
    SMBCFILE* f = smbc_getFunctionOpen(ctx)(ctx, url.c_str(), O_RDONLY, 0);
    if (!f) return errno;
    // Cleared only once the open has succeeded: after a refused open the caller's string still
    // holds what it held before. After a failed read it holds the part that had arrived.
    bytes.clear();
    char buffer[4096];
    ssize_t n;
    // The loop ends on 0, the end of the file, as well as on a negative result, so the sign of the
    // last n tells a complete read from a broken one.
    while ((n = smbc_getFunctionRead(ctx)(ctx, f, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    const int error = n < 0 ? errno : 0;
    smbc_getFunctionClose(ctx)(ctx, f);
    return error;
  }
  int Remove(const std::string& url) {
    SMBCCTX* ctx = session_.context();
    if (!ctx) return -1;
    return smbc_getFunctionUnlink(ctx)(ctx, url.c_str()) == 0 ? 0 : errno;
  }
  // Asks to give everybody full control of `url`: a change of permissions.
  int GrantEveryoneFullControl(const std::string& url) {
    SMBCCTX* ctx = session_.context();
    if (!ctx) return -1;
    // S-1-1-0 is the well-known identifier of Everyone. The string is one entry of an access list
    // in libsmbclient's text form, and it is passed below with its closing null counted in the
    // size.
    const std::string value = "ACL:S-1-1-0:ALLOWED/0/FULL";
    const int r =
        smbc_getFunctionSetxattr(ctx)(ctx, url.c_str(), "system.nt_sec_desc.*", value.c_str(), value.size() + 1, 0);
    return r == 0 ? 0 : errno;
  }

 private:
  platform::SmbSession session_;
};

// A share of this computer's Samba configuration (the sandbox's private
// /etc/samba/smb.conf) while the scope lives.
class ConfiguredShare {
 public:
  ConfiguredShare(const std::string& name, const std::string& folder) {
    saved_ = test::ReadWholeFile(kConf);
    // The section goes at the end because every line after a heading belongs to that section; put
    // in the middle, it would take over the settings that follow. The newline in front ends a last
    // line that has none.
    test::WriteWholeFile(kConf, saved_ + "\n[" + name + "]\n  path = " + folder + "\n  read only = yes\n");
  }
  // Writes back the whole text saved at the start, not just the section's removal. Scopes that
  // overlap must therefore end in reverse order: if the outer one ended first, the inner one would
  // then bring the outer one's change back.
  ~ConfiguredShare() { test::WriteWholeFile(kConf, saved_); }
  ConfiguredShare(const ConfiguredShare&) = delete;
  ConfiguredShare& operator=(const ConfiguredShare&) = delete;

 private:
  static constexpr char kConf[] = "/etc/samba/smb.conf";
  std::string saved_;
};

// The sandbox's Samba configuration with one setting changed while the scope lives.
class ChangedSetting {
 public:
  ChangedSetting(const std::string& from, const std::string& to) {
    saved_ = test::ReadWholeFile(kConf);
    std::string changed = saved_;
    // Only the first occurrence is replaced. When the text is absent the file is written back as
    // it was, and found() is false, so a test must check it before relying on the changed setting.
    const std::size_t at = changed.find(from);
    found_ = at != std::string::npos;
    if (found_) changed.replace(at, from.size(), to);
    test::WriteWholeFile(kConf, changed);
  }
  ~ChangedSetting() { test::WriteWholeFile(kConf, saved_); }
  ChangedSetting(const ChangedSetting&) = delete;
  ChangedSetting& operator=(const ChangedSetting&) = delete;
  bool found() const { return found_; }

 private:
  static constexpr char kConf[] = "/etc/samba/smb.conf";
  std::string saved_;
  bool found_ = false;
};

class ShareSmbTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for again
    // here. base_ then stays empty, which TearDown relies on.
    if (IsSkipped()) return;
    BecomeComputer(test::kReachablePc);
    ResetSharingUnavailableNotice();
    // smbd works as the share account, which must reach every folder above a share.
    base_ = sandbox().root() + "/net-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is named after the test, so an interrupted earlier run may have left one of the
    // same name.
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    ::chmod(base_.c_str(), 0755);
    account_ = platform::ParseCredentials(sandbox().CredentialsText());
    // The tests use account_ without checking it. A fatal failure here keeps the test body from
    // running, while TearDown still runs.
    ASSERT_TRUE(account_.has_value());
  }
  void TearDown() override {
    // The names include shares that were refused or that the test has already deleted, so the
    // result of each deletion is ignored. The shares go before the folders they point to.
    for (const auto& name : made_) {
      platform::ProcessRunner().Run(usershare::DeleteCommand(name), 10s);
    }
    if (!base_.empty()) std::filesystem::remove_all(base_);
    test::SmbTest::TearDown();
  }

  // The mode is set by a separate chmod because the umask cuts the mode of a newly created folder;
  // 01777 would otherwise not come out whole.
  std::string Folder(const std::string& name, unsigned mode) {
    const std::string path = base_ + "/" + name;
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    return path;
  }
  // Adds through the service and remembers the share for clean-up.
  bool Add(CAPINetworkInterface& net, const std::string& name, const std::string& folder) {
    // Remembered before the call, so that a share is cleaned up even if AddShare makes it and then
    // reports failure.
    made_.push_back(name);
    return net.AddShare(name, folder);
  }
  // Whether the share account is another user than the one running the test
  // (it is not in an unprivileged user namespace, where both are uid 0).
  bool AccountIsAnotherUser() const {
    // Compares the owner of a folder in PC7's share with the effective user of this process. If
    // the folder cannot be examined the answer is false, and the tests that need two users are
    // skipped.
    struct stat st {};
    const std::string rw = sandbox().root() + "/PC7/share/rw";
    return ::stat(rw.c_str(), &st) == 0 && st.st_uid != ::geteuid();
  }
  // Whether the file carries a POSIX access list beyond its mode bits, which
  // is how Samba stores a granted permission change.
  static bool HasAccessList(const std::string& path) {
    // A null buffer of size 0 asks only for the length of the attribute. A file with nothing
    // beyond its mode bits has no such attribute, and the call gives -1.
    return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
  }
  // Url("OpenQ", "job.plt") ends in /OpenQ/job.plt, and without a file the URL names the share
  // itself. Nothing is escaped, so names must contain no characters special to URLs.
  static std::string Url(const std::string& share, const std::string& file = "") {
    return "smb://" + std::string(test::kReachablePc) + "/" + share + (file.empty() ? "" : "/" + file);
  }

  std::string base_;
  // Every share name a test has tried to make, for TearDown. A test that makes a share without Add
  // must put the name here itself.
  std::vector<std::string> made_;
  std::optional<SmbCredentials> account_;
};

TEST_F(ShareSmbTest, AQueueSharedHereIsReadFromAnotherComputerAndFoundByEveryLookup) {
  const std::string queue = Folder("Cutter", 0755);
  test::WriteWholeFile(queue + "/job.plt", "PU0,0;PD100,100;");
  ::chmod((queue + "/job.plt").c_str(), 0644);

  ScriptedPrompter owner;
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(&owner));
  std::string name = "NetCutter";
  // The name is passed by reference because FindShare may replace it with the name the folder is
  // already shared under; the cases below check what it holds afterwards.
  EXPECT_EQ(net.FindShare(queue, name), ShareNameFree);
  ASSERT_TRUE(Add(net, name, queue));

  // Through smbd, as another computer's user would reach it.
  std::string bytes;
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\NetCutter\\job.plt", bytes, nullptr), platform::FileError::None);
  EXPECT_EQ(bytes, "PU0,0;PD100,100;");

  std::string path;
  // The result is the length of the path plus one, so a path of 20 characters gives 21. The name
  // is asked for in capitals to show that case does not matter.
  EXPECT_EQ(net.GetSharePath("NETCUTTER", path), static_cast<int>(queue.size()) + 1);
  EXPECT_EQ(path, queue);
  CAPINetWIN_NT service;
  EXPECT_EQ(service.CheckShare(queue), 1);
  EXPECT_EQ(service.CheckShare(queue + "/"), 1);
  // The folder above a shared folder does not count as shared itself.
  EXPECT_EQ(service.CheckShare(base_), 0);
  // A share of the Samba configuration is a share of this computer too.
  const std::string archive = Folder("archive", 0755);
  ConfiguredShare configured("Archive", archive);
  EXPECT_EQ(service.CheckShare(archive), 1);

  struct Case {
    const char* name;
    std::string folder;
    std::string shareName;
    ShareLookup expected;
    std::string after;
  };
  // Each case gives the folder, the name asked for, the expected answer and the name afterwards.
  // Only "folder shared as" changes the name: queue is asked for as "Other" and comes back as
  // "NetCutter", its existing share. A name that differs only in case is the same name and keeps
  // the caller's spelling.
  const std::vector<Case> cases = {
      {"same", queue, "netcutter", ShareExists, "netcutter"},
      {"name taken", base_, "NetCutter", ShareNameTaken, "NetCutter"},
      {"configured name taken", base_, "ARCHIVE", ShareNameTaken, "ARCHIVE"},
      {"folder shared as", queue, "Other", FolderSharedAs, "NetCutter"},
      {"free", base_, "Free", ShareNameFree, "Free"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string n = c.shareName;
    EXPECT_EQ(net.FindShare(c.folder, n), c.expected);
    EXPECT_EQ(n, c.after);
  }
  // Lookups report through their results alone; none of them, nor the successful AddShare, may put
  // a question to the user.
  EXPECT_TRUE(owner.asked().empty());
}

TEST_F(ShareSmbTest, AnExistingShareIsNeverReplaced) {
  const std::string first = Folder("First", 0755);
  const std::string second = Folder("Second", 0755);
  ConfiguredShare configured("Archive", Folder("archive", 0755));
  ScriptedPrompter owner{Answer::Ok, Answer::Ok};
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(&owner));
  ASSERT_TRUE(Add(net, "Queue1", first));
  // Both refusals differ from the existing name only in case, one against a user share and one
  // against a share of the configuration. Each one shows a message, hence the two scripted
  // answers.
  EXPECT_FALSE(Add(net, "QUEUE1", second));
  EXPECT_FALSE(Add(net, "archive", second));
  ASSERT_EQ(owner.asked().size(), 2u);
  EXPECT_EQ(owner.asked()[0].text, "The sharename is already in use on this server.");
  EXPECT_EQ(owner.asked()[1].text, "The sharename is already in use on this server.");
  std::string path;
  ASSERT_GT(net.GetSharePath("Queue1", path), 0);
  EXPECT_EQ(path, first);
}

TEST_F(ShareSmbTest, DeletedShareIsGoneAndDeletingItAgainIsRefused) {
  const std::string queue = Folder("Gone", 0755);
  test::WriteWholeFile(queue + "/job.plt", "x");
  ::chmod((queue + "/job.plt").c_str(), 0644);
  ScriptedPrompter owner{Answer::Ok};
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(&owner));
  ASSERT_TRUE(Add(net, "GoneQ", queue));
  std::string bytes;
  // Proves that the share could be reached, so that the failing read after the deletion can be put
  // down to the deletion.
  ASSERT_EQ(platform::Files().ReadFile("\\\\PC7\\GoneQ\\job.plt", bytes, nullptr), platform::FileError::None);

  EXPECT_TRUE(net.DeleteShare("goneq"));
  EXPECT_NE(platform::Files().ReadFile("\\\\PC7\\GoneQ\\job.plt", bytes, nullptr), platform::FileError::None);
  EXPECT_EQ(CAPINetWIN_NT().CheckShare(queue), 0);
  EXPECT_FALSE(net.DeleteShare("GoneQ"));
  ASSERT_EQ(owner.asked().size(), 1u);
  EXPECT_EQ(owner.asked()[0].text, "You don't have access to the requested information.");
}

TEST_F(ShareSmbTest, WithoutUserSharesSharingIsNotOfferedAndTheUserIsToldWhy) {
  ChangedSetting off("usershare max shares = 50", "usershare max shares = 0");
  // Without this check a sandbox with another limit would leave user shares switched on, and the
  // expectations below would fail for a misleading reason.
  ASSERT_TRUE(off.found()) << "the sandbox's configuration has no usershare limit to change";
  ScriptedPrompter owner{Answer::Ok};
  CAPINetworkInterface net;
  EXPECT_FALSE(net.OpenService(&owner));
  ASSERT_EQ(owner.asked().size(), 1u);
  EXPECT_NE(owner.asked()[0].text.find("usershares are currently disabled"), std::string::npos)
      << owner.asked()[0].text;
  EXPECT_NE(owner.asked()[0].text.find("administrator"), std::string::npos) << owner.asked()[0].text;
  std::string name = "Q";
  // After the failed OpenService the lookup must say that it failed, not that the name is free, or
  // a caller would go on to offer sharing.
  EXPECT_EQ(net.FindShare(base_, name), ShareLookupFailed);
}

TEST_F(ShareSmbTest, MissingFolderIsReported) {
  ScriptedPrompter owner{Answer::Ok};
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(&owner));
  EXPECT_FALSE(Add(net, "Missing", base_ + "/no-such-folder"));
  ASSERT_EQ(owner.asked().size(), 1u);
  EXPECT_EQ(owner.asked()[0].text, "The device or directory does not exist.");
}

TEST_F(ShareSmbTest, NobodyGetsInWithoutAnAccount) {
  // The folder and its file are open to every Unix user, so the refusals below must come from the
  // share and the login, not from file permissions.
  const std::string queue = Folder("Guarded", 01777);
  test::WriteWholeFile(queue + "/job.plt", "secret");
  ::chmod((queue + "/job.plt").c_str(), 0666);
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(nullptr));
  ASSERT_TRUE(Add(net, "Guarded", queue));

  struct Case {
    const char* name;
    SmbCredentials who;
  };
  const std::vector<Case> cases = {
      {"anonymous", {"", "", ""}},
      {"guest", {"guest", "", ""}},
      {"the account with a wrong password", {account_->username, "wrong", account_->domain}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Client client(c.who);
    std::string bytes;
    EXPECT_NE(client.Read(Url("Guarded", "job.plt"), bytes), 0);
    EXPECT_NE(client.Write(Url("Guarded", "new.plt"), "x"), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(queue + "/new.plt"));
  // The share records say so too.
  const auto info = platform::ProcessRunner().Run({"net", "usershare", "info", "Guarded"}, 10s);
  EXPECT_NE(info.out.find("guest_ok=n"), std::string::npos) << info.out;
}

TEST_F(ShareSmbTest, AnotherUserWritesJobsButCannotChangePermissionsOrOthersFiles) {
  if (!AccountIsAnotherUser()) GTEST_SKIP() << "the share account is the test's own user here";
  // A queue folder that its Unix permissions open to everybody's jobs.
  const std::string queue = Folder("Open", 01777);
  test::WriteWholeFile(queue + "/owners.plt", "owner's job");
  ::chmod((queue + "/owners.plt").c_str(), 0644);
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(nullptr));
  ASSERT_TRUE(Add(net, "OpenQ", queue));

  Client user(account_);
  EXPECT_EQ(user.Write(Url("OpenQ", "job.plt"), "PU;"), 0);
  EXPECT_EQ(test::ReadWholeFile(queue + "/job.plt"), "PU;");
  std::string bytes;
  EXPECT_EQ(user.Read(Url("OpenQ", "owners.plt"), bytes), 0);
  EXPECT_EQ(bytes, "owner's job");
  // Two different rules refuse here: the file's mode 0644 stops the overwriting, and the folder's
  // sticky bit stops the removal.
  EXPECT_NE(user.Write(Url("OpenQ", "owners.plt"), "overwritten"), 0);
  EXPECT_NE(user.Remove(Url("OpenQ", "owners.plt")), 0);
  // Samba may answer such a request without an error; what counts is that
  // the folder and the owner's file keep their permissions, while the same
  // request on the user's own job does change them.
  user.GrantEveryoneFullControl(Url("OpenQ"));
  user.GrantEveryoneFullControl(Url("OpenQ", "owners.plt"));
  EXPECT_EQ(user.GrantEveryoneFullControl(Url("OpenQ", "job.plt")), 0);
  EXPECT_FALSE(HasAccessList(queue));
  EXPECT_FALSE(HasAccessList(queue + "/owners.plt"));
  EXPECT_TRUE(HasAccessList(queue + "/job.plt"));

  struct stat st {};
  ASSERT_EQ(::stat(queue.c_str(), &st), 0);
  // The mask keeps the sticky bit along with the nine permission bits; with 0777 its loss would go
  // unnoticed.
  EXPECT_EQ(st.st_mode & 07777, 01777u);
  ASSERT_EQ(::stat((queue + "/owners.plt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(test::ReadWholeFile(queue + "/owners.plt"), "owner's job");
}

TEST_F(ShareSmbTest, QueueFolderClosedByItsPermissionsStaysClosed) {
  if (!AccountIsAnotherUser()) GTEST_SKIP() << "the share account is the test's own user here";
  // With 0755 only the owner may create files. The share is made just as in the test before, so
  // the folder's mode alone makes the difference.
  const std::string queue = Folder("Closed", 0755);
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(nullptr));
  ASSERT_TRUE(Add(net, "ClosedQ", queue));
  Client user(account_);
  EXPECT_NE(user.Write(Url("ClosedQ", "job.plt"), "PU;"), 0);
  EXPECT_FALSE(std::filesystem::exists(queue + "/job.plt"));
}

TEST_F(ShareSmbTest, TheSpoolerSharesAccessIsReadOnlyForEverybody) {
  // PC7's server already has a share named ZEQ, which would hide a user share
  // of that name, so the spooler share's access list is put on a share of
  // another name here. Even a folder the
  // account may write to locally is read-only through it.
  const std::string spooler = Folder("Zeq", 0777);
  test::WriteWholeFile(spooler + "/Zeq.ini", "[Computers]\r\n");
  ::chmod((spooler + "/Zeq.ini").c_str(), 0666);
  // This share is made by running the command directly, not through Add, so its name is noted by
  // hand for TearDown.
  made_.push_back("SpoolRO");
  const auto r = platform::ProcessRunner().Run(
      usershare::AddCommand("SpoolRO", spooler, usershare::AccessListFor(kSpoolerShareName)), 10s);
  ASSERT_TRUE(r.Succeeded()) << r.err;

  Client user(account_);
  std::string bytes;
  // The read has to succeed first: it shows that the account gets into the share, so the refusals
  // after it concern writing only.
  EXPECT_EQ(user.Read(Url("SpoolRO", "Zeq.ini"), bytes), 0);
  EXPECT_EQ(bytes, "[Computers]\r\n");
  EXPECT_NE(user.Write(Url("SpoolRO", "Zeq.ini"), "[Computers]\r\nEVIL=\r\n"), 0);
  EXPECT_NE(user.Write(Url("SpoolRO", "new.ini"), "x"), 0);
  EXPECT_NE(user.Remove(Url("SpoolRO", "Zeq.ini")), 0);
  EXPECT_EQ(test::ReadWholeFile(spooler + "/Zeq.ini"), "[Computers]\r\n");
  EXPECT_FALSE(std::filesystem::exists(spooler + "/new.ini"));
}

TEST_F(ShareSmbTest, SharedQueuesOfAnotherComputerAreListed) {
  // Cutter and Secret differ in that only Cutter has a DBFolderRemote. Secret is left out of the
  // list, which is why exactly one item is expected.
  sandbox().PutZeqFile("Zeq.ini",
                       "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\nSecret=Plot\r\n"
                       "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
                       "DriverName=Standard\r\nMachineModel=M\r\n"
                       "[\\\\PC7\\Secret]\r\nType=Plot\r\nDBFolder=/q/Secret\r\nDriverName=Standard\r\n"
                       "MachineModel=M\r\n");
  machine().computerName = "TESTPC";
  std::vector<QueueItem> items;
  ScriptedPrompter owner{Answer::Ok};
  EXPECT_TRUE(ConnectToComputer("Plot", "\\\\PC7", &owner, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Cutter");
  EXPECT_TRUE(owner.asked().empty());

  for (const char* other : {test::kNoZeqSharePc, test::kOffPc, test::kUnknownPc}) {
    SCOPED_TRACE(other);
    ScriptedPrompter told{Answer::Ok};
    EXPECT_FALSE(ConnectToComputer("Plot", NetworkComputerName(other), &told, items));
    // items still holds Cutter from the successful call when the loop starts, so this also checks
    // that a failed connection empties the list.
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(told.asked().size(), 1u);
    // rfind with position 0 matches only at the very start, so this compares the beginning of the
    // message and leaves the rest, the reason, open.
    EXPECT_EQ(told.asked()[0].text.rfind(
                  "Failed to access a shared folder ZEQ on computer \\\\" + std::string(other) + "\n\n", 0),
              0u)
        << told.asked()[0].text;
  }
  sandbox().RemoveZeqFile("Zeq.ini");
}

}  // namespace
}  // namespace outrig
