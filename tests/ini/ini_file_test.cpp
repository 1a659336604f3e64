// The file layer under the engine: atomic replacement with permissions,
// owner and links kept, read-only files, odd file kinds, the update lock, and
// the UTF-16LE form of a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "config/ini/ini_engine.h"
#include "config/ini/ini_text.h"
#include "platform/files/local_file_system.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

using platform::FileError;

// Runs the engine and LocalFileSystem on real files and judges them by what is left on the disk as
// well as by what they return. Each test works in a TempFolder of its own. The usual path is a
// fixture file, a write through ini::WriteString, then ReadWholeFile for the raw bytes and
// ReadValue for the engine's view, with LastWriteError giving the reason for the latest refusal.
// Listings of the folder catch temporary files that a write left behind. ModeOf gives the
// permission bits, or 0 when the file cannot be examined.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(IniFile, ReadOnlyFileIsRefusedEvenForRoot) {
  TempFolder folder;
  const std::string original = "[S]\r\nk=v\r\n";
  std::string path = WriteFixture(folder, "Zeq.ini", original);
  // None of these modes has a write bit. Root may write such files regardless, so the refusal has
  // to come from looking at the mode, not from a failed open.
  for (mode_t mode : {0444, 0044, 0555}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    EXPECT_FALSE(ini::WriteString("S", "k", "changed", path)) << std::oct << mode;
    // A null value deletes the key and a null key deletes the section; both count as writes and
    // are refused alike.
    EXPECT_FALSE(ini::WriteString("S", "k", nullptr, path)) << std::oct << mode;
    EXPECT_FALSE(ini::WriteString("S", nullptr, nullptr, path)) << std::oct << mode;
    EXPECT_FALSE(ini::WriteString("T", "k", "v", path)) << std::oct << mode;
    // A write that would change nothing fails too, as on Windows, alone or
    // in a batch.
    EXPECT_FALSE(ini::WriteString("S", "k", "v", path)) << std::oct << mode;
    EXPECT_EQ(ini::LastWriteError(), FileError::AccessDenied) << std::oct << mode;
    EXPECT_FALSE(ini::WriteString("S", "absent", nullptr, path)) << std::oct << mode;
    {
      ini::WriteBatch batch(path);
      // Inside a batch the single write still reports success; the refusal shows only in Commit,
      // so that is the result to check.
      EXPECT_TRUE(ini::WriteString("S", "k", "v", path));
      EXPECT_FALSE(batch.Commit()) << std::oct << mode;
    }
    EXPECT_EQ(ReadWholeFile(path), original) << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(ReadValue(path, "S", "k"), "v");
  }
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The same write that failed above now succeeds, so the mode alone was the cause.
  EXPECT_TRUE(ini::WriteString("S", "k", "changed", path));
  EXPECT_EQ(FolderEntries(folder.path()), std::set<std::string>{"Zeq.ini"});
}

TEST(IniFile, ReplacementKeepsPermissionsAndOwner) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "Zeq.ini", "[S]\r\nk=v\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // Only root can give a file to another owner, so the owner is checked only when the test runs as
  // root.
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(ini::WriteString("S", "k", "w", path));
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced, not rewritten in place";
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
  }
  EXPECT_EQ(ReadWholeFile(path), "[S]\r\nk=w\r\n");
  EXPECT_EQ(FolderEntries(folder.path()), std::set<std::string>{"Zeq.ini"}) << "no temporary or lock file left";
}

// A writer killed between naming its temporary file and renaming it leaves
// the file behind; the next writer removes it, and only it.
TEST(IniFile, LeftoversOfKilledWritersAreRemoved) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "Zeq.ini", "[S]\r\nk=v\r\n");
  pid_t dead = fork();
  // _exit ends the child without running the exit handlers or flushing the buffered output it
  // copied from the test process.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child still holds its process number; afterwards the number
  // belongs to no process and can stand for a killed writer.
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = ".Zeq.ini." + std::to_string(dead) + ".0.1f.tmp";
  // The same name with the number of this running process: its writer is alive, so the file must
  // stay.
  const std::string live = ".Zeq.ini." + std::to_string(getpid()) + ".0.1f.tmp";
  const std::string otherFile = ".Other.ini." + std::to_string(dead) + ".0.1f.tmp";
  // Has the prefix and the ending but a word where the process number belongs, so it must not be
  // taken for a leftover.
  const std::string notOurs = ".Zeq.ini.backup.tmp";
  for (const std::string& name : {stale, live, otherFile, notOurs}) WriteWholeFile(folder / name, "x");
  ASSERT_TRUE(ini::WriteString("S", "k", "w", path));
  EXPECT_EQ(FolderEntries(folder.path()), (std::set<std::string>{"Zeq.ini", live, otherFile, notOurs}));
}

TEST(IniFile, NewFileFollowsTheUmask) {
  TempFolder folder;
  mode_t old = umask(027);
  bool written = ini::WriteString("S", "k", "v", folder / "new.ini");
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(old);
  ASSERT_TRUE(written);
  // 0666 without the bits of 027 is 0640: the group loses write and others lose everything.
  EXPECT_EQ(ModeOf(folder / "new.ini"), 0640u);
}

TEST(IniFile, SymbolicLinksAreWrittenThrough) {
  TempFolder folder;
  ASSERT_EQ(mkdir((folder / "real").c_str(), 0755), 0);
  std::string target = WriteFixture(folder, "real/Zeq.ini", "[S]\r\nk=v\r\n");
  // The order matters: the link to a link points to abs.ini, which the first case creates.
  // Relative targets count from the folder of the link.
  struct Case {
    const char* name;
    std::string link;
    std::string pointsTo;
    std::string writesTo;
  } cases[] = {
      {"absolute link", folder / "abs.ini", target, target},
      {"relative link", folder / "rel.ini", "real/Zeq.ini", target},
      {"link to a link", folder / "chain.ini", "abs.ini", target},
      {"dangling link", folder / "dangling.ini", "real/New.ini", folder / "real/New.ini"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(symlink(c.pointsTo.c_str(), c.link.c_str()), 0) << c.name;
    // The case name is the key, so each write leaves its own line in the target that three of the
    // cases share.
    ASSERT_TRUE(ini::WriteString("S", c.name, "1", c.link)) << c.name;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a plain file.
    ASSERT_EQ(lstat(c.link.c_str(), &st), 0) << c.name;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.name << ": the link stays a link";
    EXPECT_NE(ReadWholeFile(c.writesTo).find(std::string(c.name) + "=1\r\n"), std::string::npos) << c.name;
    EXPECT_EQ(ReadValue(c.link, "S", c.name), "1") << c.name;
  }
  EXPECT_EQ(FolderEntries(folder / "real"), (std::set<std::string>{"Zeq.ini", "New.ini"}));
  std::string loop = folder / "loop.ini";
  // The link points to itself, so following it never reaches a file; the write must give up and
  // fail.
  ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
  EXPECT_FALSE(ini::WriteString("S", "k", "v", loop));
}

// A local file over the limit is refused, not held in memory: reads give
// the default, writes fail and leave it, and the reason says why.
TEST(IniFile, AFileOverTheSizeLimitIsRefused) {
  TempFolder folder;
  struct Case {
    const char* what;
    off_t size;
    bool refused;
  };
  const Case cases[] = {
      {"exactly the limit is read", platform::kMaxReadableFile, false},
      {"one byte more is refused", platform::kMaxReadableFile + 1, true},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "big.ini";
    WriteWholeFile(path, "[S]\r\nk=v\r\n");
    // Growing a file with truncate fills it with zero bytes. They come after the line break of
    // k=v, so the value still reads as v at exactly the limit.
    ASSERT_EQ(truncate(path.c_str(), c.size), 0) << c.what;
    SetModifiedAgo(path, 60);
    // Both cases use the same path, so the flush makes the read below start without a cached copy.
    ini::WriteString(nullptr, nullptr, nullptr, path);
    EXPECT_EQ(ReadValue(path, "S", "k", "dflt"), c.refused ? "dflt" : "v") << c.what;
    platform::LocalFileSystem files;
    std::string bytes;
    // ReadValue can only show the default; the layer is asked directly for the reason, and
    // ReadFile and CheckReadable must draw the limit at the same byte.
    EXPECT_EQ(files.ReadFile(path, bytes, nullptr), c.refused ? FileError::TooLarge : FileError::None) << c.what;
    EXPECT_EQ(files.CheckReadable(path), c.refused ? FileError::TooLarge : FileError::None) << c.what;
    if (c.refused) {
      EXPECT_FALSE(ini::WriteString("S", "k", "w", path)) << c.what;
      EXPECT_EQ(ini::LastWriteError(), FileError::TooLarge) << c.what;
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_size, c.size) << c.what << ": the file is left as it was";
      EXPECT_NE(std::string(platform::FileErrorText(FileError::TooLarge)).find("too large"), std::string::npos);
    }
    ini::WriteString(nullptr, nullptr, nullptr, path);
  }
}

TEST(IniFile, OddFileKindsNeitherHangNorBreak) {
  TempFolder folder;
  platform::LocalFileSystem files;
  std::string fifo = folder / "pipe.ini";
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Filled beforehand to show that a failed read empties the buffer instead of leaving old bytes
  // in it.
  std::string bytes = "left over";
  EXPECT_EQ(files.ReadFile(fifo, bytes, nullptr), FileError::NotRegular);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadValue(fifo, "S", "k", "d"), "d");
  EXPECT_FALSE(ini::WriteString("S", "k", "v", fifo));

  EXPECT_EQ(files.ReadFile(folder.path(), bytes, nullptr), FileError::IsFolder);
  EXPECT_EQ(files.ReadFile(folder / "none", bytes, nullptr), FileError::NotFound);
  EXPECT_EQ(files.ReadFile("", bytes, nullptr), FileError::NotFound);
  // 300 characters exceed the 255 bytes that common Linux file systems allow for one name.
  EXPECT_EQ(files.ReadFile(folder / std::string(300, 'n'), bytes, nullptr), FileError::NameTooLong);
  EXPECT_EQ(files.ReplaceFile(folder.path(), "x"), FileError::IsFolder);
  EXPECT_EQ(files.ReplaceFile(folder / "no/such", "x"), FileError::NotFound);
  // A device must be refused: renaming a new file over it would put a plain file in its place.
  EXPECT_EQ(files.ReplaceFile("/dev/null", "x"), FileError::NotRegular);
}

TEST(IniFile, StatAndReadDescribeTheSameVersion) {
  TempFolder folder;
  platform::LocalFileSystem files;
  std::string path = WriteFixture(folder, "a.ini", "hello");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  platform::FileStamp stamp = files.Stat(path);
  EXPECT_TRUE(stamp.exists);
  EXPECT_FALSE(stamp.isFolder);
  EXPECT_EQ(stamp.inode, st.st_ino);
  EXPECT_EQ(stamp.device, st.st_dev);
  EXPECT_EQ(stamp.size, 5);
  // Whole seconds are scaled to nanoseconds and the fraction is added, so two changes within one
  // second can still differ.
  EXPECT_EQ(stamp.modifiedNs, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec);
  std::string bytes;
  platform::FileStamp readStamp;
  ASSERT_EQ(files.ReadFile(path, bytes, &readStamp), FileError::None);
  EXPECT_EQ(bytes, "hello");
  // The stamp delivered with the bytes must agree with a separate Stat, or an unchanged file would
  // look changed when the two are compared.
  EXPECT_EQ(readStamp.inode, stamp.inode);
  EXPECT_EQ(readStamp.modifiedNs, stamp.modifiedNs);
  EXPECT_TRUE(files.Stat(folder.path()).isFolder);
  EXPECT_FALSE(files.Stat(folder / "none").exists);
}

TEST(IniFile, UpdateLockExcludesOtherHolders) {
  TempFolder folder;
  // Sets how long a request for a held lock waits before it gives up, here 200 ms.
  ScopedEnv wait("OUTRIG_LOCK_WAIT_MS", "200");
  platform::LocalFileSystem files;
  std::string path = folder / "Zeq.ini";
  {
    // Held until the end of this block. The second request comes from the same process, so the
    // lock has to exclude that too.
    auto lock = files.LockForUpdate(path);
    ASSERT_NE(lock, nullptr);
    FileError why = FileError::None;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(files.TakeUpdateLock(path, why), nullptr) << "a second holder must wait";
    EXPECT_EQ(why, FileError::Locked);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "waited the whole wait";
    EXPECT_FALSE(ini::WriteString("S", "k", "v", path));
    EXPECT_EQ(ini::LastWriteError(), FileError::Locked);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a write that found the file locked wrote nothing";
  }
  // The returned lock is a temporary and is released again at the end of this statement.
  EXPECT_NE(files.LockForUpdate(path), nullptr) << "released with the lock object";
  EXPECT_EQ(files.LockForUpdate(folder / "no/such/Zeq.ini"), nullptr);
  EXPECT_EQ(FolderEntries(folder.path()), std::set<std::string>{}) << "the lock leaves no file";
}

std::string Utf16(const std::u16string& text) {
  std::string out(ini::kUtf16Bom);
  // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF is already two units in the
  // string and is written as two such pairs.
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST(IniFile, Utf16FilesAreReadAndWrittenInUtf16) {
  TempFolder folder;
  const std::u16string head =
      u"; Kommentar \u0100\r\n[Ger\u00E4t]\r\nName=Caf\u00E9 \u20AC\r\nWide=\u0100\u4E2D\U0001F600x\r\n";
  std::string path = WriteFixture(folder, "wide.ini", Utf16(head + u"Last=1"));
  EXPECT_EQ(ReadValue(path, "GER\xE4T", "name"), "Caf\xE9 \x80");
  // Three characters give three question marks: the last of them, U+1F600, is a surrogate pair but
  // counts once.
  EXPECT_EQ(ReadValue(path, "Ger\xE4t", "Wide"), "???x") << "characters outside the code page read as '?'";
  EXPECT_EQ(ReadList(path, nullptr), std::vector<std::string>{"Ger\xE4t"});

  // Byte 80 is the euro sign and becomes U+20AC; 81 has no character in the code page and is kept
  // as U+0081, so it reads back as the same byte below. The file's last line has no break, so one
  // is added before the new key.
  ASSERT_TRUE(ini::WriteString("Ger\xE4t", "Neu", "\x80\x81\xFF", path));
  ASSERT_TRUE(ini::WriteString("Zwei", "k", "v", path));
  // Lines the writes did not touch keep their characters, even those the
  // code page cannot hold.
  EXPECT_EQ(ReadWholeFile(path), Utf16(head + u"Last=1\r\nNeu=\u20AC\u0081\u00FF\r\n[Zwei]\r\nk=v\r\n"));
  EXPECT_EQ(ReadValue(path, "Ger\xE4t", "Neu"), "\x80\x81\xFF");
}

TEST(IniFile, Utf16OddShapes) {
  TempFolder folder;
  // The odd last byte is half a unit and must not disturb the value before it. The surrogate
  // literal is split because a hex escape would otherwise take the b that follows as another
  // digit.
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"BOM only", std::string(ini::kUtf16Bom), "<d>"},
      {"odd last byte", Utf16(u"[S]\nk=v\n") + "A", "v"},
      {"lone surrogate",
       Utf16(u"[S]\rk=a\xD800"
             u"b\r"),
       "a?b"},
      {"no line break", Utf16(u"[S]\r\nk=v"), "v"},
  };
  for (const Case& c : cases) {
    // The cases overwrite one path, so a right answer also needs the engine to notice the new
    // content.
    std::string path = WriteFixture(folder, "odd.ini", c.bytes);
    EXPECT_EQ(ReadValue(path, "S", "k", "<d>"), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace outrig::test
