// A file bound to its path: two of them in one process keep apart, and
// neither moves the selection the suite's core library shares; an update of
// one holds that file's lock and keeps the link rule of shared folders.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/profile.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"
#include "vantcore/vant_profile.h"

namespace outrig {
namespace {

using platform::FileError;
using test::ProfileSandbox;
using test::ReadWholeFile;
using test::WriteWholeFile;

constexpr uid_t kOtherUid = 65534;
constexpr gid_t kOtherGid = 65534;

TEST(ProfileFile, TwoFilesInOneProcessKeepApartAndLeaveTheSelectionAlone) {
  ProfileSandbox sandbox;
  const std::string selected = sandbox / "Selected.ini";
  const std::string pathA = sandbox / "A.ini";
  const std::string pathB = sandbox / "B.ini";
  WriteWholeFile(selected, "[S]\r\nk=selected\r\n");
  WriteWholeFile(pathA, "[S]\r\nk=a\r\nonlyA=1\r\n");
  WriteWholeFile(pathB, "[S]\r\nk=b\r\n[OnlyB]\r\nx=1\r\n");
  SelectSecondProfile(selected);

  const ProfileFile a(pathA);
  const ProfileFile b(pathB);
  EXPECT_STREQ(VantProfile::m_nameSecondPath, selected.c_str()) << "opening a file selects nothing";
  EXPECT_EQ(a.Path(), pathA);
  EXPECT_EQ(a.Read("S", "k"), "a");
  EXPECT_EQ(b.Read("S", "k"), "b");
  EXPECT_EQ(ReadProfileText("S", "k"), "selected");
  EXPECT_TRUE(a.Has("S", "onlyA"));
  EXPECT_FALSE(b.Has("S", "onlyA"));
  EXPECT_EQ(a.Sections(), (std::vector<std::string>{"S"}));
  EXPECT_EQ(b.Sections(), (std::vector<std::string>{"S", "OnlyB"}));

  // Writes interleaved with reads of the other file reach their own file only,
  // also inside an update of one of them.
  {
    ProfileUpdate update(a);
    EXPECT_TRUE(a.Write("S", "k", "a2"));
    EXPECT_EQ(b.Read("S", "k"), "b");
    EXPECT_TRUE(b.Write("S", "k", "b2"));
    EXPECT_EQ(a.Read("S", "k"), "a2") << "the update's pending copy";
    EXPECT_EQ(ReadWholeFile(pathA), "[S]\r\nk=a\r\nonlyA=1\r\n") << "not before the commit";
    EXPECT_TRUE(a.DeleteKey("S", "onlyA"));
    EXPECT_TRUE(update.Commit());
  }
  EXPECT_TRUE(b.DeleteSection("OnlyB"));
  EXPECT_EQ(ReadWholeFile(pathA), "[S]\r\nk=a2\r\n");
  EXPECT_EQ(ReadWholeFile(pathB), "[S]\r\nk=b2\r\n");
  EXPECT_EQ(ReadWholeFile(selected), "[S]\r\nk=selected\r\n");
  EXPECT_EQ(ReadProfileText("S", "k"), "selected");
  EXPECT_STREQ(VantProfile::m_nameSecondPath, selected.c_str());
}

// A file is located and seeded as selecting its name locates and seeds it,
// but a missing one only at its first write: opening it makes nothing.
TEST(ProfileFile, OpensANameAsSelectingItWould) {
  struct Case {
    const char* name;
    std::string (*nameIn)(const ProfileSandbox&);
    bool defaultCopy;  // and the file in a missing folder
    const char* expectRead;
  };
  const Case cases[] = {
      {"bare name, in the user-configuration folder", [](const ProfileSandbox&) { return std::string("Bare.ini"); },
       false, "d"},
      {"missing file seeded from its default copy", [](const ProfileSandbox& s) { return s / "New/Zeq.ini"; }, true,
       "seeded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    if (c.defaultCopy) sandbox.WriteDefaultCopy("Zeq.ini", "[S]\r\nk=seeded\r\n");
    const std::string name = c.nameIn(sandbox);
    const ProfileFile file(name);
    const std::string expected = name.find('/') == std::string::npos ? sandbox.ExpectedUserConfigFolder() + name : name;
    EXPECT_EQ(file.Path(), expected);
    EXPECT_EQ(file.Read("S", "k", "d"), c.expectRead);
    EXPECT_FALSE(std::filesystem::exists(expected)) << "opening made the file";
    if (c.defaultCopy) EXPECT_FALSE(std::filesystem::exists(sandbox / "New")) << "opening made its folder";
    EXPECT_STREQ(VantProfile::m_nameSecondPath, "");
    ASSERT_TRUE(file.Write("S", "w", "1"));
    EXPECT_EQ(file.Read("S", "k", "d"), c.expectRead) << "the write went to the seeded copy";
    EXPECT_EQ(ReadWholeFile(expected), c.defaultCopy ? "[S]\r\nk=seeded\r\nw=1\r\n" : "[S]\r\nw=1\r\n");
    test::ResetProfileGlobals();
  }
}

// After ReadProfilesOnly a missing file reads as its default copy and
// nothing is made. In a child process: the setting lasts for the process.
TEST(ProfileFile, AReadOnlyCommandReadsTheDefaultCopyAndMakesNothing) {
  ProfileSandbox sandbox;
  sandbox.WriteDefaultCopy("Zeq.ini", "[S]\r\nk=seeded\r\n");
  const std::string path = sandbox / "New/Zeq.ini";
  const pid_t child = fork();
  if (child == 0) {
    ReadProfilesOnly();
    const ProfileFile file(path);
    _exit(file.Path() == path && file.Read("S", "k", "d") == "seeded" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the default copy was not read";
  EXPECT_FALSE(std::filesystem::exists(sandbox / "New"));
}

TEST(ProfileFile, APathTheEngineCannotHoldIsNoFile) {
  ProfileSandbox sandbox;
  const ProfileFile file("/" + std::string(VantProfile::kPathSize, 'x'));
  EXPECT_EQ(file.Path(), "");
  EXPECT_EQ(file.Read("S", "k", "d"), "d");
  EXPECT_FALSE(file.Write("S", "k", "v"));
  ProfileUpdate update(file);
  EXPECT_FALSE(update.Commit());
  EXPECT_EQ(update.Error(), FileError::NotFound);
}

// The update holds the file's lock from its first read to its replace: a
// writer in another process waits, and neither change is lost.
TEST(ProfileFile, AnUpdateHoldsTheLockAgainstAnotherProcess) {
  ProfileSandbox sandbox;
  const std::string path = sandbox / "Zeq.ini";
  WriteWholeFile(path, "[S]\r\nOld=1\r\n");
  const ProfileFile file(path);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    char c;
    close(go[1]);
    if (read(go[0], &c, 1) != 1) _exit(2);
    _exit(ProfileFile(path).Write("S", "FromChild", "1") ? 0 : 1);
  }
  close(go[0]);
  {
    ProfileUpdate update(file);
    EXPECT_TRUE(file.Write("S", "FromUpdate", "1"));
    ASSERT_EQ(write(go[1], "x", 1), 1);
    // Long enough for the child to reach the lock in all but the slowest
    // runs; the checks below hold however the two are ordered.
    usleep(100 * 1000);
    EXPECT_TRUE(file.Write("S", "AlsoFromUpdate", "1"));
    EXPECT_TRUE(update.Commit());
  }
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const ProfileFile after(path);
  EXPECT_EQ(after.Read("S", "Old"), "1");
  EXPECT_EQ(after.Read("S", "FromChild"), "1");
  EXPECT_EQ(after.Read("S", "FromUpdate"), "1");
  EXPECT_EQ(after.Read("S", "AlsoFromUpdate"), "1");
}

// In a folder everyone may write to, an update of a file that is another
// user's link, or whose lock file another user planted, writes nothing and
// says why.
TEST(ProfileFile, AnUpdateKeepsTheRulesOfSharedFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  struct Case {
    const char* name;
    bool plantLink;
    FileError expected;
  };
  const Case cases[] = {
      {"another user's link as the file", true, FileError::UnsafeLink},
      {"another user's lock file", false, FileError::ForeignLock},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    const std::string pub = sandbox / ("pub" + std::to_string(n++));
    ASSERT_EQ(mkdir(pub.c_str(), 0755), 0);
    const std::string path = pub + "/Zeq.ini";
    const std::string target = sandbox / "target.ini";
    const std::string bytes = "[S]\r\nK=old\r\n";
    WriteWholeFile(target, bytes);
    if (c.plantLink) {
      ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
      ASSERT_EQ(lchown(path.c_str(), kOtherUid, kOtherGid), 0);
    } else {
      WriteWholeFile(path, bytes);
      const std::string lock = pub + "/.Zeq.ini.lock";
      const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
      ASSERT_GE(fd, 0);
      close(fd);
      ASSERT_EQ(chown(lock.c_str(), kOtherUid, kOtherGid), 0);
    }
    ASSERT_EQ(chmod(pub.c_str(), 01777), 0);

    const ProfileFile file(path);
    ProfileUpdate update(file);
    file.Write("S", "K", "new");
    EXPECT_FALSE(update.Commit());
    EXPECT_EQ(update.Error(), c.expected);
    EXPECT_EQ(ReadWholeFile(target), bytes);
    if (!c.plantLink) EXPECT_EQ(ReadWholeFile(path), bytes);
  }
}

}  // namespace
}  // namespace outrig
