// Writes where other users of the machine can reach: what they can open
// gives them no hold on our writes, links they planted are not followed, and
// what we create is never writable by them, whatever the umask. The other
// user is a real one: a child process that dropped to an unprivileged uid.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "config/ini/ini_engine.h"
#include "platform/files/local_file_system.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

using platform::FileError;

constexpr uid_t kOtherUid = 65534;
constexpr gid_t kOtherGid = 65534;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A process of another user that holds what `hold` took (its descriptors
// stay open) until the object goes.
class OtherUserHolding {
 public:
  explicit OtherUserHolding(const std::function<bool()>& hold) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      bool ok = setgroups(0, nullptr) == 0 && setresgid(kOtherGid, kOtherGid, kOtherGid) == 0 &&
                setresuid(kOtherUid, kOtherUid, kOtherUid) == 0 && geteuid() == kOtherUid && hold();
      char answer = ok ? '1' : '0';
      if (write(fds[1], &answer, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    char answer = '0';
    held_ = pid_ > 0 && read(fds[0], &answer, 1) == 1 && answer == '1';
    close(fds[0]);
  }
  ~OtherUserHolding() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// The write, in a child process so that a write that would wait for ever
// is seen: true when it succeeded within `limit`.
bool WritesWithin(const std::string& path, std::chrono::milliseconds limit) {
  pid_t pid = fork();
  if (pid == 0) _exit(ini::WriteString("S", "K", "written", path) ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // The other user must reach the folders below.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  }
  TempFolder folder;
  ScopedEnv wait{"OUTRIG_LOCK_WAIT_MS", "5000"};
};

// Whatever another user can open of a file that they may only read, they
// cannot hold up a write of it.
TEST_F(SharedFolder, WhatOthersMayOnlyReadGivesThemNoHoldOnOurWrites) {
  const std::string path = WriteFixture(folder, "Zeq.ini", "[S]\r\nK=old\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  const std::string dir = folder.path();
  auto openRead = [](const std::string& p, int flags) { return open(p.c_str(), O_RDONLY | flags); };
  struct Case {
    const char* name;
    std::function<bool()> hold;
  };
  const Case cases[] = {
      {"flock of the folder",
       [&] {
         int fd = openRead(dir, O_DIRECTORY);
         return fd >= 0 && flock(fd, LOCK_EX) == 0;
       }},
      {"flock of the file opened read-only",
       [&] {
         int fd = openRead(path, 0);
         return fd >= 0 && flock(fd, LOCK_EX) == 0;
       }},
      {"read lock (open file description) on the file",
       [&] {
         int fd = openRead(path, 0);
         struct flock l {};
         l.l_type = F_RDLCK;
         return fd >= 0 && fcntl(fd, F_OFD_SETLK, &l) == 0;
       }},
      {"read lock (process) on the file",
       [&] {
         int fd = openRead(path, 0);
         struct flock l {};
         l.l_type = F_RDLCK;
         return fd >= 0 && fcntl(fd, F_SETLK, &l) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OtherUserHolding other(c.hold);
    ASSERT_TRUE(other.held()) << "the other user could not take its hold";
    EXPECT_TRUE(WritesWithin(path, std::chrono::milliseconds(3000))) << "the write waited for the other user";
    EXPECT_EQ(ReadValue(path, "S", "K"), "written");
    ASSERT_TRUE(ini::WriteString("S", "K", "old", path));
  }
  // Nor can they make the lock file in a folder they may not write to.
  OtherUserHolding planter([&] { return open((dir + "/.Zeq.ini.lock").c_str(), O_RDWR | O_CREAT, 0666) >= 0; });
  EXPECT_FALSE(planter.held());
}

// In a folder that everyone may write to, a lock file planted by another user
// (who could hold it for ever) is refused at once, and the file stays.
TEST_F(SharedFolder, LockFilePlantedByAnotherUserIsRefusedAtOnce) {
  const std::string pub = folder / "pub";
  ASSERT_EQ(mkdir(pub.c_str(), 0755), 0);
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
  const std::string path = WriteFixture(folder, "pub/Zeq.ini", "[S]\r\nK=old\r\n");
  OtherUserHolding other([&] {
    int fd = open((pub + "/.Zeq.ini.lock").c_str(), O_RDWR | O_CREAT, 0666);
    struct flock l {};
    l.l_type = F_WRLCK;
    return fd >= 0 && fchmod(fd, 0666) == 0 && fcntl(fd, F_OFD_SETLK, &l) == 0;
  });
  ASSERT_TRUE(other.held());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ini::WriteString("S", "K", "written", path));
  EXPECT_EQ(ini::LastWriteError(), FileError::ForeignLock);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "refused, not waited for";
  EXPECT_EQ(ReadWholeFile(path), "[S]\r\nK=old\r\n");
}

// The link rule: in a folder that users other than its owner may write to, a
// link is followed only when it is ours or the folder owner's.
TEST_F(SharedFolder, LinksOfOtherUsersInFoldersTheyMayWriteAreNotFollowed) {
  const std::string victim = folder / "victim";
  ASSERT_EQ(mkdir(victim.c_str(), 0755), 0);
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool dangling;
    bool followed;
  };
  const uid_t me = geteuid();
  const Case cases[] = {
      {"another user's link to a file, sticky folder for all", 01777, me, kOtherUid, false, false},
      {"another user's dangling link, sticky folder for all", 01777, me, kOtherUid, true, false},
      {"another user's link, folder writable by all", 0777, me, kOtherUid, false, false},
      {"another user's link, folder writable by its group", 0775, me, kOtherUid, false, false},
      {"another user's link, folder only its owner writes", 0755, me, kOtherUid, false, true},
      {"the folder owner's link, sticky folder for all", 01777, kOtherUid, kOtherUid, false, true},
      {"our own dangling link, sticky folder for all", 01777, me, me, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pub = folder / ("pub" + std::to_string(n));
    const std::string target = victim + "/target" + std::to_string(n++) + ".ini";
    const std::string mine = "[Mine]\r\nK=1\r\n";
    if (!c.dangling) WriteWholeFile(target, mine);
    ASSERT_EQ(mkdir(pub.c_str(), 0755), 0);
    const std::string link = pub + "/Zeq.ini";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, kOtherGid), 0);
    ASSERT_EQ(chown(pub.c_str(), c.folderOwner, kOtherGid), 0);
    ASSERT_EQ(chmod(pub.c_str(), c.folderMode), 0);

    const bool wrote = ini::WriteString("Planted", "K", "v", link);
    EXPECT_EQ(wrote, c.followed);
    if (c.followed) {
      EXPECT_EQ(ReadValue(target, "Planted", "K"), "v");
      EXPECT_EQ(ReadValue(link, "Planted", "K", "d"), "v") << "read through the link";
    } else {
      EXPECT_EQ(ini::LastWriteError(), FileError::UnsafeLink);
      if (c.dangling) {
        EXPECT_FALSE(std::filesystem::exists(target)) << "no file created through the link";
      } else {
        EXPECT_EQ(ReadWholeFile(target), mine);
      }
      EXPECT_EQ(ReadValue(link, "Mine", "K", "d"), "d") << "nor read through it";
      platform::LocalFileSystem files;
      std::string bytes;
      EXPECT_EQ(files.ReadFile(link, bytes, nullptr), FileError::UnsafeLink);
    }
  }
}

// A link anywhere on the path counts: another user's link as the spooler
// folder in a folder everyone may write to leads nowhere.
TEST_F(SharedFolder, LinkOnTheWayIsJudgedLikeTheLastOne) {
  const std::string elsewhere = folder / "elsewhere";
  const std::string pub = folder / "pub";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(pub.c_str(), 0755), 0);
  const std::string zeq = pub + "/Zeq";
  ASSERT_EQ(symlink(elsewhere.c_str(), zeq.c_str()), 0);
  ASSERT_EQ(lchown(zeq.c_str(), kOtherUid, kOtherGid), 0);
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);

  platform::LocalFileSystem files;
  EXPECT_FALSE(ini::WriteString("S", "K", "v", zeq + "/Zeq.ini"));
  EXPECT_EQ(ini::LastWriteError(), FileError::UnsafeLink);
  EXPECT_FALSE(files.MakeFolder(zeq + "/Queue"));
  EXPECT_EQ(FolderEntries(elsewhere), std::set<std::string>{});
}

// Files and folders we make are never writable by others, whatever the umask;
// a replaced file keeps the permissions it had.
TEST(OwnFiles, WhatWeCreateIsNeverWritableByOthers) {
  TempFolder folder;
  platform::LocalFileSystem files;
  const std::string source = WriteFixture(folder, "source.ini", "[S]\r\n");
  ASSERT_EQ(chmod(source.c_str(), 0666), 0);
  const std::string kept = WriteFixture(folder, "kept.ini", "[S]\r\n");
  ASSERT_EQ(chmod(kept.c_str(), 0664), 0);
  const mode_t old = umask(0);
  const bool wroteNew = ini::WriteString("S", "K", "v", folder / "new.ini");
  const bool wroteKept = ini::WriteString("S", "K", "v", kept);
  const bool made = files.MakeFolder(folder / "made");
  const bool copied = files.CopyFile(source, folder / "copy.ini", false);
  const bool replaced = files.CopyFile(source, kept + ".copy", true);
  umask(old);
  ASSERT_TRUE(wroteNew && wroteKept && made && copied && replaced);
  struct Expect {
    std::string path;
    mode_t mode;
  };
  for (const Expect& e : {Expect{folder / "new.ini", 0644}, Expect{folder / "made", 0755},
                          Expect{folder / "copy.ini", 0644}, Expect{kept + ".copy", 0644}, Expect{kept, 0664}}) {
    EXPECT_EQ(ModeOf(e.path), e.mode) << e.path;
  }
}

}  // namespace
}  // namespace outrig::test
