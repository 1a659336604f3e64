// The cache of parsed files: what it serves from memory, what it notices,
// and the file traffic of reads and writes (counted through the file layer).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "config/ini/ini_engine.h"
#include "platform/files/file_system.h"
#include "platform/files/local_file_system.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

using platform::FileError;
using platform::FileStamp;

class IniCache : public ::testing::Test {
 protected:
  // Rewrites the file in place (same inode, same size when the text has the
  // same length) and gives it the modification time `stamp` had.
  static void ChangeInPlaceKeepingTime(const std::string& path, const std::string& bytes) {
    // A failed ASSERT returns from this helper only; the calling test carries on and is still
    // marked as failed.
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    WriteWholeFile(path, bytes);
    // utimensat takes the access time first and the modification time second. Setting them moves
    // the status change time to now, and that time cannot be set back this way.
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // These two checks guard the premise: with another inode or another length, the cache could
    // notice the change without looking at the status change time.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
  }

  CountingFiles files_;
  TempFolder folder_;
  Installed<platform::SetFiles> installed_{&files_};
};

// Each value is section * 100 + key, so section 7, key 3 holds 703. With at most 100 keys no two
// values are equal, and a read that lands in the wrong section shows up.
std::string ManySections(int sections, int keys) {
  std::string text = "; many devices\r\n";
  for (int s = 0; s < sections; ++s) {
    text += "[\\\\PC\\Queue" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < keys; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(s * 100 + k) + "\r\n";
  }
  return text;
}

TEST_F(IniCache, ReadingEveryKeyReadsTheFileOnce) {
  std::string path = WriteFixture(folder_, "Zeq.ini", ManySections(50, 10));
  for (int s = 0; s < 50; ++s) {
    std::string section = "\\\\PC\\Queue" + std::to_string(s);
    for (int k = 0; k < 10; ++k) {
      std::string key = "Key" + std::to_string(k);
      ASSERT_EQ(ReadValue(path, section.c_str(), key.c_str()), std::to_string(s * 100 + k));
    }
  }
  // 50 sections of 10 keys make 500 lookups, and only the first may go to the file.
  EXPECT_EQ(files_.reads, 1);
}

TEST_F(IniCache, ARewriteThatSetsTheOldTimeBackIsSeen) {
  std::string path = WriteFixture(folder_, "a.ini", "[S]\r\nk=old\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "old");
  // The second read proves that the copy is being served from memory, so the extra file read
  // counted at the end must come from the change.
  EXPECT_EQ(ReadValue(path, "S", "k"), "old");
  EXPECT_EQ(files_.reads, 1) << "an old, unchanged file is read once";
  // Same inode, same size, the old modification time: only the status
  // change time tells.
  ChangeInPlaceKeepingTime(path, "[S]\r\nk=new\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "new");
  EXPECT_EQ(files_.reads, 2);
}

TEST_F(IniCache, YoungTimesAreNotTrusted) {
  std::string path = folder_ / "a.ini";
  WriteWholeFile(path, "[S]\r\nk=old\r\n");
  // Half a second is inside the two seconds named below, so the engine has to read the file again
  // instead of relying on its stamp.
  SetModifiedAgo(path, 0.5);
  EXPECT_EQ(ReadValue(path, "S", "k"), "old");
  ChangeInPlaceKeepingTime(path, "[S]\r\nk=new\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "new") << "a time under two seconds old must not be trusted";
  EXPECT_EQ(files_.reads, 2);
}

TEST_F(IniCache, ChangesByAnotherProgramAreSeen) {
  std::string path = WriteFixture(folder_, "a.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "1");
  // The rows run in order on one file, and each starts from what the row before left. "four" and
  // "five" have the same length, so moving the last row would break its claim of an equal size.
  struct Change {
    const char* name;
    std::string bytes;
    bool replaceFile;  // a new inode rather than the same one rewritten
    // Used only when the file is rewritten in place; a replacing row copies the old file's times
    // instead.
    double ageSeconds;
    const char* expected;
  } changes[] = {
      {"newer time, same size", "[S]\r\nk=2\r\n", false, 30, "2"},
      {"older time, same size", "[S]\r\nk=3\r\n", false, 300, "3"},
      {"other size", "[S]\r\nk=four\r\n", false, 300, "four"},
      {"new inode, same size and time", "[S]\r\nk=five\r\n", true, 300, "five"},
  };
  for (const Change& c : changes) {
    if (c.replaceFile) {
      std::string other = folder_ / "other.ini";
      WriteWholeFile(other, c.bytes);
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      // The new file takes over the old one's times before the rename, so neither size nor
      // modification time gives the replacement away.
      struct timespec times[2] = {st.st_atim, st.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
      ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    } else {
      WriteWholeFile(path, c.bytes);
      SetModifiedAgo(path, c.ageSeconds);
    }
    EXPECT_EQ(ReadValue(path, "S", "k"), c.expected) << c.name;
  }
  std::remove(path.c_str());
  // The cached copy still holds "five"; getting the fallback shows that it is not served once the
  // file is gone.
  EXPECT_EQ(ReadValue(path, "S", "k", "gone"), "gone") << "a removed file";
}

TEST_F(IniCache, AWriteIsOneReplacementAndNeedsNoParsePerKey) {
  std::string path = WriteFixture(folder_, "Zeq.ini", ManySections(100, 20));
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue7", "Key3"), "703");
  // The read above filled the cache; clearing the counter leaves only reads caused by the write.
  files_.reads = 0;
  ASSERT_TRUE(ini::WriteString("\\\\PC\\Queue7", "Key3", "changed", path));
  EXPECT_EQ(files_.replaces, 1);
  EXPECT_EQ(files_.locks, 1);
  EXPECT_EQ(files_.reads, 0) << "a trusted cached copy needs no read before the write";
  // The names are asked for in lower case, so this also shows that lookups after an edit still
  // ignore case.
  EXPECT_EQ(ReadValue(path, "\\\\pc\\queue7", "key3"), "changed");
  // The last key of the last section, 99 * 100 + 19, shows that the edit in the middle left the
  // end of the file intact.
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue99", "Key19"), "9919");
}

TEST_F(IniCache, AWriteMergesWithAChangeMadeUnderneath) {
  std::string path = WriteFixture(folder_, "a.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "1");
  // The cached copy knows nothing of "other". A write built on that copy would drop the line, so
  // the engine has to take up the file's new text before adding its own key.
  WriteWholeFile(path, "[S]\r\nk=1\r\nother=2\r\n");
  SetModifiedAgo(path, 30);
  ASSERT_TRUE(ini::WriteString("S", "mine", "3", path));
  EXPECT_EQ(ReadWholeFile(path), "[S]\r\nk=1\r\nother=2\r\nmine=3\r\n");
}

TEST_F(IniCache, ASelectChecksOnceForTheReadsThatFollow) {
  std::string path = WriteFixture(folder_, "Zeq.ini", ManySections(5, 5));
  std::string other = WriteFixture(folder_, "other.ini", "[S]\r\nk=1\r\n");
  ini::SelectFile(path);
  EXPECT_EQ(files_.reads, 1);
  // The select has already read and checked the file, so the five reads below must leave this
  // count as it is.
  int statsAfterSelect = files_.stats;
  for (int k = 0; k < 5; ++k) {
    std::string key = "Key" + std::to_string(k);
    EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", key.c_str()), std::to_string(300 + k));
  }
  EXPECT_EQ(files_.stats, statsAfterSelect) << "reads after a select use its check";
  EXPECT_EQ(ReadValue(other, "S", "k"), "1");
  EXPECT_GT(files_.stats, statsAfterSelect) << "another file is checked as usual";

  // Reads follow the select's view; the next select sees the change.
  std::string changed = ManySections(5, 5);
  // "Key0=300" occurs only in section 3, as 3 * 100 + 0, and the new text is also 8 characters
  // long, so the size stays the same.
  changed.replace(changed.find("Key0=300"), 8, "Key0=999");
  WriteWholeFile(path, changed);
  SetModifiedAgo(path, 30);
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", "Key0"), "300");
  ini::SelectFile(path);
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", "Key0"), "999");

  // The engine's own write keeps the batch valid and is read back.
  ASSERT_TRUE(ini::WriteString("\\\\PC\\Queue3", "Key1", "written", path));
  // Taken after the write, so that checks made by the write itself are not charged to the two
  // reads.
  int statsAfterWrite = files_.stats;
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", "Key1"), "written");
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", "Key0"), "999");
  EXPECT_EQ(files_.stats, statsAfterWrite);

  // A flush ends the batch: the next read checks the file again.
  ini::WriteString(nullptr, nullptr, nullptr, path);
  // The value is the same with or without a check, so only the stat counter below can show that
  // the batch has ended.
  EXPECT_EQ(ReadValue(path, "\\\\PC\\Queue3", "Key1"), "written");
  EXPECT_GT(files_.stats, statsAfterWrite);
}

// A young copy cannot be trusted by its status: a select of it leaves the
// comparison of the bytes to the first read, which then sees the file as it
// is by then. A write batch begun right after the select compares under its
// lock, so a select and a batch read the file once between them.
TEST_F(IniCache, ASelectOfAYoungCopyComparesAtTheFirstRead) {
  const std::string path = folder_ / "a.ini";
  WriteWholeFile(path, "[S]\r\nk=old\r\n");
  SetModifiedAgo(path, 0.5);
  EXPECT_EQ(ReadValue(path, "S", "k"), "old");
  files_.reads = 0;
  EXPECT_TRUE(ini::SelectFile(path));
  EXPECT_EQ(files_.reads, 0) << "the select reads nothing";
  ChangeInPlaceKeepingTime(path, "[S]\r\nk=new\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "new") << "the first read compares the bytes";
  EXPECT_EQ(ReadValue(path, "S", "k"), "new");
  EXPECT_EQ(files_.reads, 1) << "once for the reads of the selection";

  files_.reads = 0;
  EXPECT_TRUE(ini::SelectFile(path));
  {
    ini::WriteBatch batch(path);
    EXPECT_TRUE(ini::WriteString("S", "k", "mine", path));
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(files_.reads, 1);
  EXPECT_EQ(ReadWholeFile(path), "[S]\r\nk=mine\r\n");

  // A select of a copy that changed underneath reads it at once, as before.
  ChangeInPlaceKeepingTime(path, "[S]\r\nk=gone\r\n");
  files_.reads = 0;
  EXPECT_TRUE(ini::SelectFile(path));
  EXPECT_EQ(files_.reads, 1);
  EXPECT_EQ(ReadValue(path, "S", "k"), "gone");
  EXPECT_EQ(files_.reads, 1);
}

TEST_F(IniCache, ASelectOfAMissingFileReadsDefaults) {
  std::string path = folder_ / "missing.ini";
  ini::SelectFile(path);
  EXPECT_EQ(ReadValue(path, "S", "k", "d"), "d");
  // The file appears after the select. The select must not have stored "missing" as an answer for
  // later reads.
  WriteWholeFile(path, "[S]\r\nk=now\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k", "d"), "now") << "nothing was cached to rely on";
  // A name of 600 characters is longer than the 255 bytes Linux file systems commonly allow. The
  // failed select must not disturb reads of the other path.
  ini::SelectFile(std::string(600, 'x'));
  EXPECT_EQ(ReadValue(path, "S", "k", "d"), "now");
}

// Another computer's file through the remote reader: same rules, same cache.
class MemoryRemote final : public platform::FileSystem {
 public:
  // Tests change this map directly, which replaces a file's text without any call through the
  // layer.
  std::map<std::string, std::string> files;
  int reads = 0;
  bool writable = false;

  // Only size and a fixed time are filled in, so two texts of equal length give equal stamps. The
  // flush test depends on this.
  FileStamp Stat(const std::string& p) override {
    auto it = files.find(p);
    if (it == files.end()) return {};
    FileStamp s;
    s.exists = true;
    s.size = static_cast<std::int64_t>(it->second.size());
    s.modifiedNs = 1'000'000'000;  // long ago, as a server reports it
    return s;
  }
  bool Exists(const std::string& p) override { return files.count(p) > 0; }
  bool IsFolder(const std::string&) override { return false; }
  bool CanOpenForReading(const std::string& p) override { return Exists(p); }
  // A missing file still counts as a read, and leaves both bytes and stamp untouched.
  FileError ReadFile(const std::string& p, std::string& bytes, FileStamp* stamp) override {
    ++reads;
    auto it = files.find(p);
    if (it == files.end()) return FileError::NotFound;
    bytes = it->second;
    if (stamp) *stamp = Stat(p);
    return FileError::None;
  }
  bool IsReadOnly(const std::string&) override { return true; }
  bool ClearReadOnly(const std::string&) override { return false; }
  bool CopyFile(const std::string&, const std::string&, bool) override { return false; }
  bool MakeFolder(const std::string&) override { return false; }
  FileError ReplaceFile(const std::string& p, const std::string& bytes) override {
    if (!writable) return FileError::AccessDenied;
    files[p] = bytes;
    return FileError::None;
  }
  // Null means that no lock was obtained, in step with the AccessDenied that ReplaceFile gives
  // when not writable.
  std::unique_ptr<platform::FileLock> LockForUpdate(const std::string&) override {
    return writable ? std::make_unique<platform::FileLock>() : nullptr;
  }
  std::string CurrentFolder() override { return {}; }
  bool SetCurrentFolder(const std::string&) override { return false; }
  std::string TemporaryFolder() override { return {}; }
};

TEST(IniRemote, NetworkPathsAreReadThroughTheRemoteReader) {
  MemoryRemote remote;
  const std::string path = "\\\\PC7\\ZEQ\\Zeq.ini";
  remote.files[path] = "[\\\\PC7]\r\nQueues=2\r\n[\\\\PC7\\Cutter]\r\nType=Plot\r\n";
  Installed<platform::SetRemoteFiles> installed(&remote);
  EXPECT_EQ(ReadValue(path, "\\\\pc7\\cutter", "type"), "Plot");
  EXPECT_EQ(ReadValue(path, "\\\\PC7", "Queues"), "2");
  EXPECT_EQ(ReadList(path, nullptr), (std::vector<std::string>{"\\\\PC7", "\\\\PC7\\Cutter"}));
  EXPECT_EQ(remote.reads, 1) << "stable stamps let the cache serve a remote file";
  EXPECT_FALSE(ini::WriteString("\\\\PC7", "Queues", "3", path)) << "the remote reader takes no writes";
  EXPECT_EQ(remote.files[path].find("Queues=3"), std::string::npos);
  installed.Restore();
  EXPECT_TRUE(ini::WriteString(nullptr, nullptr, nullptr, path));
  EXPECT_EQ(ReadValue(path, "\\\\PC7", "Queues", "none"), "none") << "no remote reader: unreachable";
}

// Every file access goes through the file layer: with the layer replaced by
// memory, a local path is read and written without touching the disk.
TEST(IniFileLayer, AllFileAccessGoesThroughTheLayer) {
  MemoryRemote memory;
  memory.writable = true;
  const std::string path = "/nonexistent-outrig-folder/Zeq.ini";
  memory.files[path] = "[S]\r\nk=1\r\n";
  Installed<platform::SetFiles> installed(&memory);
  EXPECT_EQ(ReadValue(path, "S", "k"), "1");
  EXPECT_TRUE(ini::WriteString("S", "j", "2", path));
  EXPECT_TRUE(ini::WriteString("T", "x", "3", path));
  EXPECT_EQ(ReadValue(path, "S", "j"), "2");
  installed.Restore();
  EXPECT_EQ(memory.files[path], "[S]\r\nk=1\r\nj=2\r\n[T]\r\nx=3\r\n");
  EXPECT_EQ(access("/nonexistent-outrig-folder", F_OK), -1);
  ini::WriteString(nullptr, nullptr, nullptr, path);
}

// A flush drops the cached copy even where the file's stamp cannot show a
// change (a file layer whose stamps never move).
TEST(IniFlush, DropsTheCachedCopy) {
  MemoryRemote memory;
  const std::string path = "/memory/Zeq.ini";
  memory.files[path] = "[S]\r\nk=old\r\n";
  Installed<platform::SetFiles> installed(&memory);
  EXPECT_EQ(ReadValue(path, "S", "k"), "old");
  memory.files[path] = "[S]\r\nk=new\r\n";
  EXPECT_EQ(ReadValue(path, "S", "k"), "old") << "the stamp did not move, the trusted copy is served";
  EXPECT_TRUE(ini::WriteString(nullptr, nullptr, nullptr, path));
  EXPECT_EQ(ReadValue(path, "S", "k"), "new");
  EXPECT_EQ(memory.reads, 2);
  installed.Restore();
  ini::WriteString(nullptr, nullptr, nullptr, path);
}

}  // namespace
}  // namespace outrig::test
