// Write batches: one operation's writes reach the file in one replace, all
// of them or none.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"

namespace outrig::test {
namespace {

constexpr char kOriginal[] =
    "; kept as it stands\n"
    "[Foreign]\r\n"
    "  odd = spacing  \r\n"
    "\r\n"
    "[S]\r\n"
    "Old=1\r\n";

class IniBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = WriteFixture(folder_, "Zeq.ini", kOriginal); }
  void TearDown() override {
    installed_.Restore();
    ini::WriteString(nullptr, nullptr, nullptr, path_);
  }

  TempFolder folder_;
  std::string path_;
  CountingFiles files_;
  Installed<platform::SetFiles> installed_{&files_};
};

TEST_F(IniBatchTest, WritesReachTheFileTogetherInOneReplace) {
  {
    ini::WriteBatch batch(path_);
    EXPECT_TRUE(ini::WriteString("S", "A", "1", path_));
    EXPECT_TRUE(ini::WriteString("S", "Old", nullptr, path_));
    EXPECT_TRUE(ini::WriteString("New", "B", " padded ", path_));
    // Reads see the batch's own writes; the file does not yet.
    EXPECT_EQ(ReadValue(path_, "S", "A"), "1");
    EXPECT_EQ(ReadValue(path_, "S", "Old", "gone"), "gone");
    EXPECT_EQ(ReadList(path_, nullptr), (std::vector<std::string>{"Foreign", "S", "New"}));
    EXPECT_EQ(ReadWholeFile(path_), kOriginal);
    EXPECT_EQ(files_.replaces, 0);
    EXPECT_TRUE(batch.NothingRefused());
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(files_.replaces, 1);
  EXPECT_EQ(files_.locks, 1);
  EXPECT_EQ(ReadWholeFile(path_),
            std::string(kOriginal).substr(0, std::string(kOriginal).size() - 7) + "A=1\r\n[New]\r\nB=\" padded \"\r\n");
  EXPECT_EQ(ReadValue(path_, "New", "B"), " padded ");
}

TEST_F(IniBatchTest, ARefusedWriteAbandonsTheWholeBatch) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"'=' in a key", "S", "A=B", "1"},
      {"']' in a section", "S]x", "A", "1"},
      {"line break in a value", "S", "A", "1\r\n[Evil]"},
      {"leading blank in a key", "S", " A", "1"},
      {"no section", nullptr, "A", "1"},
  };
  for (const auto& c : cases) {
    ini::WriteBatch batch(path_);
    EXPECT_TRUE(ini::WriteString("S", "Before", "1", path_)) << c.name;
    EXPECT_FALSE(ini::WriteString(c.section, c.key, c.value, path_)) << c.name;
    EXPECT_FALSE(batch.NothingRefused()) << c.name;
    // Once spoiled, nothing more is taken.
    EXPECT_FALSE(ini::WriteString("S", "After", "1", path_)) << c.name;
    EXPECT_FALSE(batch.Commit()) << c.name;
    EXPECT_FALSE(batch.Commit()) << c.name << ": a second commit repeats the first";
    EXPECT_EQ(ReadWholeFile(path_), kOriginal) << c.name;
    EXPECT_EQ(ReadValue(path_, "S", "Before", "none"), "none") << c.name;
  }
  EXPECT_EQ(files_.replaces, 0);
  // The engine is usable again afterwards.
  EXPECT_TRUE(ini::WriteString("S", "Later", "1", path_));
  EXPECT_EQ(ReadValue(path_, "S", "Later"), "1");
}

TEST_F(IniBatchTest, NestedBatchesJoinTheOuterOne) {
  {
    ini::WriteBatch outer(path_);
    ini::WriteString("S", "A", "1", path_);
    {
      ini::WriteBatch inner(path_);
      ini::WriteString("S", "B", "2", path_);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(files_.replaces, 0) << "the inner end writes nothing";
    EXPECT_EQ(ReadValue(path_, "S", "B"), "2");
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(files_.replaces, 1);
  EXPECT_EQ(ReadValue(path_, "S", "A"), "1");

  // A refusal in the inner scope spoils the outer one.
  const std::string before = ReadWholeFile(path_);
  {
    ini::WriteBatch outer(path_);
    ini::WriteString("S", "C", "3", path_);
    {
      ini::WriteBatch inner(path_);
      EXPECT_FALSE(ini::WriteString("S", "bad=key", "x", path_));
      EXPECT_FALSE(inner.Commit());
    }
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(ReadWholeFile(path_), before);
}

// A select of the batched file (the profile layer selects before each group
// of writes) has nothing to check: its reads see the batch's copy, so the
// file is not read again, even while its time is too young to trust. The
// copy the commit keeps is the bytes written, read back as such.
TEST_F(IniBatchTest, SelectsInsideABatchReadNothingAndTheWriteReadsBack) {
  SetModifiedAgo(path_, 0.5);
  const std::string missing = folder_ / "missing.ini";
  {
    ini::WriteBatch batch(path_);
    ini::WriteBatch none(missing);
    const int readsAtStart = files_.reads;
    EXPECT_TRUE(ini::WriteString("S", "A", "1", path_));
    EXPECT_TRUE(ini::SelectFile(path_)) << "the file is there";
    EXPECT_EQ(ReadValue(path_, "S", "A"), "1");
    EXPECT_TRUE(ini::WriteString("S", "Old", "2", path_));
    EXPECT_TRUE(ini::SelectFile(path_));
    EXPECT_EQ(ReadValue(path_, "S", "Old"), "2");
    EXPECT_FALSE(ini::SelectFile(missing)) << "nothing is there";
    EXPECT_EQ(ReadValue(missing, "S", "A", "none"), "none");
    EXPECT_EQ(files_.reads, readsAtStart) << "selects and reads of batched files read no file";
    EXPECT_TRUE(batch.Commit());
  }
  const std::string written = ReadWholeFile(path_);
  EXPECT_EQ(ReadValue(path_, "S", "A"), "1");
  EXPECT_EQ(ReadValue(path_, "S", "Old"), "2");
  EXPECT_EQ(ReadValue(path_, "Foreign", "odd"), "spacing");

  // A rewrite in place of the same length that keeps the young time is told
  // from the written copy by its bytes.
  struct stat before;
  ASSERT_EQ(stat(path_.c_str(), &before), 0);
  std::string changed = written;
  changed.replace(changed.find("Old=2"), 5, "Old=9");
  WriteWholeFile(path_, changed);
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(ReadValue(path_, "S", "Old"), "9");
}

TEST_F(IniBatchTest, OnlyTheBatchedFileWaits) {
  const std::string other = folder_ / "Other.ini";
  ini::WriteBatch batch(path_);
  EXPECT_TRUE(ini::WriteString("X", "K", "v", other));
  EXPECT_EQ(ReadWholeFile(other), "[X]\r\nK=v\r\n");
  EXPECT_EQ(ReadWholeFile(path_), kOriginal);
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(ReadWholeFile(path_), kOriginal) << "a batch without writes leaves the file alone";
  EXPECT_EQ(files_.replaces, 1);
}

TEST_F(IniBatchTest, MissingAndUnreadableFiles) {
  // Deleting from a missing file leaves it missing, as a single delete does.
  const std::string missing = folder_ / "missing.ini";
  {
    ini::WriteBatch batch(missing);
    EXPECT_TRUE(ini::WriteString("S", "K", nullptr, missing));
    EXPECT_TRUE(ini::WriteString("S", nullptr, nullptr, missing));
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  {
    ini::WriteBatch batch(missing);
    EXPECT_TRUE(ini::WriteString("S", "K", "v", missing));
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(ReadWholeFile(missing), "[S]\r\nK=v\r\n");

  // A folder where the file should be: the batch cannot start, nothing is made.
  const std::string folder = folder_ / "a-folder.ini";
  std::filesystem::create_directory(folder);
  ini::WriteBatch batch(folder);
  EXPECT_FALSE(batch.NothingRefused());
  EXPECT_FALSE(ini::WriteString("S", "K", "v", folder));
  EXPECT_FALSE(batch.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The batch holds the file's lock from its read to its replace: a writer in
// another process waits, and its change is neither lost nor half applied.
TEST_F(IniBatchTest, AnotherProcessWaitsForTheBatch) {
  installed_.Restore();
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t child = fork();
  if (child == 0) {
    char c;
    close(go[1]);
    if (read(go[0], &c, 1) != 1) _exit(2);
    _exit(ini::WriteString("S", "FromChild", "1", path_) ? 0 : 1);
  }
  close(go[0]);
  {
    ini::WriteBatch batch(path_);
    ini::WriteString("S", "FromBatch", "1", path_);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    // Long enough for the child to reach the lock in all but the slowest runs;
    // the check below holds however the two are ordered.
    usleep(100 * 1000);
    ini::WriteString("S", "AlsoFromBatch", "1", path_);
    EXPECT_TRUE(batch.Commit());
  }
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ini::WriteString(nullptr, nullptr, nullptr, path_);
  EXPECT_EQ(ReadValue(path_, "S", "FromChild"), "1");
  EXPECT_EQ(ReadValue(path_, "S", "FromBatch"), "1");
  EXPECT_EQ(ReadValue(path_, "S", "AlsoFromBatch"), "1");
}

}  // namespace
}  // namespace outrig::test
