/*
 * Checks the local file system class against real files in a temporary folder, and the rule that
 * keeps home folders from being used. The fixture gives each test a fresh file, folder and
 * dangling link, so tests do not depend on each other's changes. The modes, working directory and
 * environment are real process or disk state, which is why some steps save and restore them.
 * Failing calls are checked for what they leave behind as well as for their result.
 */
#include "platform/files/local_file_system.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteWholeFile;

// The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits, which the
// 04544 case relies on. If stat fails, the failure is recorded and 0 is returned.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class LocalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(tmp / "file", "contents");
    fs::create_directory(tmp / "folder");
    // The target is never created, so the link itself exists while following it fails.
    fs::create_symlink(tmp / "nowhere", tmp / "dangling");
  }
  TempFolder tmp;
  LocalFileSystem files;
};

TEST_F(LocalFiles, ExistenceFolderAndReadability) {
  struct Case {
    std::string path;
    bool exists, folder, readable;
  };
  // The dangling link counts as missing because links are followed. A path below a plain file is a
  // plain false, and a folder counts as readable.
  const Case cases[] = {
      {tmp / "file", true, false, true},
      {tmp / "folder", true, true, true},
      {tmp / "folder/", true, true, true},
      {tmp / "missing", false, false, false},
      {tmp / "dangling", false, false, false},
      {tmp / "file/below", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(files.Exists(c.path), c.exists);
    EXPECT_EQ(files.IsFolder(c.path), c.folder);
    EXPECT_EQ(files.CanOpenForReading(c.path), c.readable);
  }
}

TEST_F(LocalFiles, ReadOnlyIsTheOwnerWriteBitAndClearingAddsOnlyIt) {
  struct Case {
    mode_t before;
    bool readOnly;
    mode_t after;
  };
  // Clearing adds 0200 and nothing else: 0444 becomes 0644, and 04544 keeps its set-user-ID bit.
  // 0466 is read-only although group and others may write, since only the owner's bit decides.
  for (const Case& c : {Case{0444, true, 0644}, Case{0400, true, 0600}, Case{0555, true, 0755}, Case{0466, true, 0666},
                        Case{04544, true, 04744}, Case{0644, false, 0644}, Case{0200, false, 0200}}) {
    // The mode is printed in decimal, so 0444 appears as 292.
    SCOPED_TRACE("mode " + std::to_string(c.before));
    ASSERT_EQ(chmod((tmp / "file").c_str(), c.before), 0);
    EXPECT_EQ(files.IsReadOnly(tmp / "file"), c.readOnly);
    // Clearing succeeds on a file that is already writable, and leaves its mode alone.
    EXPECT_TRUE(files.ClearReadOnly(tmp / "file"));
    EXPECT_EQ(ModeOf(tmp / "file"), c.after);
    EXPECT_FALSE(files.IsReadOnly(tmp / "file"));
  }
  EXPECT_FALSE(files.IsReadOnly(tmp / "missing"));
  EXPECT_FALSE(files.ClearReadOnly(tmp / "missing"));
  EXPECT_FALSE(files.ClearReadOnly(""));
}

TEST_F(LocalFiles, CopyNeverOverwritesUnlessAsked) {
  // 0640 differs from the usual mode of a new file, so the check below shows that the copy takes
  // over the source's mode.
  ASSERT_EQ(chmod((tmp / "file").c_str(), 0640), 0);
  EXPECT_TRUE(files.CopyFile(tmp / "file", tmp / "folder/copy", false));
  EXPECT_EQ(ReadWholeFile(tmp / "folder/copy"), "contents");
  EXPECT_EQ(ModeOf(tmp / "folder/copy"), 0640u);

  WriteWholeFile(tmp / "folder/kept", "mine");
  EXPECT_FALSE(files.CopyFile(tmp / "file", tmp / "folder/kept", false));
  EXPECT_EQ(ReadWholeFile(tmp / "folder/kept"), "mine");

  EXPECT_TRUE(files.CopyFile(tmp / "file", tmp / "folder/kept", true));
  EXPECT_EQ(ReadWholeFile(tmp / "folder/kept"), "contents");

  // An empty source copies to an empty file.
  WriteWholeFile(tmp / "empty", "");
  EXPECT_TRUE(files.CopyFile(tmp / "empty", tmp / "folder/empty", false));
  EXPECT_TRUE(fs::is_regular_file(tmp / "folder/empty"));
  EXPECT_EQ(fs::file_size(tmp / "folder/empty"), 0u);

  struct Case {
    const char* name;
    std::string from, to;
    bool overwrite;
  };
  // Overwriting permits replacing a file, but neither creates a missing folder nor replaces an
  // existing one.
  const Case failures[] = {
      {"missing source", tmp / "missing", tmp / "folder/x", false},
      {"folder as source", tmp / "folder", tmp / "folder/y", false},
      {"missing target folder", tmp / "file", tmp / "nofolder/z", false},
      {"missing target folder, overwrite", tmp / "file", tmp / "nofolder/z", true},
      {"folder as target, overwrite", tmp / "file", tmp / "folder", true},
  };
  for (const Case& c : failures) {
    EXPECT_FALSE(files.CopyFile(c.from, c.to, c.overwrite)) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(tmp / "folder"));
  // Nothing half-made was left behind.
  std::vector<std::string> names;
  // Directory order is unspecified, hence the sort. The exact list proves that the failed copies
  // left no x, y or temporary file.
  for (const auto& e : fs::directory_iterator(tmp / "folder")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy", "empty", "kept"}));
}

TEST_F(LocalFiles, MakeFolderMakesOneFolderOnly) {
  EXPECT_TRUE(files.MakeFolder(tmp / "new"));
  EXPECT_TRUE(fs::is_directory(tmp / "new"));
  EXPECT_TRUE(files.MakeFolder(tmp / "trail/"));
  EXPECT_TRUE(fs::is_directory(tmp / "trail"));
  EXPECT_FALSE(files.MakeFolder(tmp / "new")) << "already there";
  EXPECT_FALSE(files.MakeFolder(tmp / "a/b")) << "parent missing";
  // The refused call must not have made the missing parent on its way.
  EXPECT_FALSE(fs::exists(tmp / "a"));
  EXPECT_FALSE(files.MakeFolder(tmp / "file"));
  EXPECT_FALSE(files.MakeFolder(""));
}

TEST_F(LocalFiles, CurrentFolder) {
  const std::string before = files.CurrentFolder();
  ASSERT_FALSE(before.empty());
  char real[PATH_MAX];
  // The system reports the working directory with links resolved, so the expected path is resolved
  // too, in case the temporary folder is reached through a link.
  ASSERT_NE(realpath((tmp / "folder").c_str(), real), nullptr);
  EXPECT_TRUE(files.SetCurrentFolder(tmp / "folder"));
  EXPECT_EQ(files.CurrentFolder(), real);
  EXPECT_FALSE(files.SetCurrentFolder(tmp / "missing"));
  EXPECT_FALSE(files.SetCurrentFolder(tmp / "file"));
  EXPECT_EQ(files.CurrentFolder(), real);
  // The working directory belongs to the whole process, and this one is about to be deleted with
  // tmp, so later tests need the old one back.
  EXPECT_TRUE(files.SetCurrentFolder(before));
}

TEST_F(LocalFiles, TemporaryFolder) {
  struct Case {
    std::optional<std::string> tmpdir;
    std::string expected;
  };
  // A relative or unset TMPDIR falls back to /tmp, but an absolute one that is missing gives an
  // empty answer. A trailing slash is removed.
  const Case cases[] = {
      {tmp.path(), tmp.path()},
      {tmp / "folder/", tmp / "folder"},
      {std::string("relative"), "/tmp"},
      {std::nullopt, "/tmp"},
      {tmp / "missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TMPDIR=" + c.tmpdir.value_or("(unset)"));
    ScopedEnv env("TMPDIR", c.tmpdir);
    EXPECT_EQ(files.TemporaryFolder(), c.expected);
  }
}

// Every account's home folder and every folder above one is refused, not
// only the user's own; a folder inside a home is not. The accounts are this
// machine's own. The walk over them is kept for a moment, so the questions
// are asked twice in a row: the second round must answer from a whole list.
TEST(HomeFolders, EveryAccountsHomeAndTheFoldersAboveItAreRefused) {
  TempFolder elsewhere;
  // HOME points away from the user's real home, so a refusal of that home has to come from the
  // account list.
  const ScopedEnv home("HOME", elsewhere.path());
  std::vector<std::string> homes;
  setpwent();
  while (struct passwd* account = getpwent()) {
    // Copied at once, because the next getpwent call may overwrite the record.
    const std::string dir = account->pw_dir ? account->pw_dir : "";
    // Leaves out the root folder, relative entries and paths with a component that starts with a
    // dot.
    if (dir.size() > 1 && dir[0] == '/' && dir.find("/.") == std::string::npos) homes.push_back(dir);
  }
  endpwent();
  ASSERT_FALSE(homes.empty()) << "this machine lists no account with a home folder";
  for (int round = 0; round < 2; ++round) {
    for (const std::string& dir : homes) {
      SCOPED_TRACE("round " + std::to_string(round) + ", home " + dir);
      EXPECT_TRUE(IsHomeOrSystemFolder(dir));
      EXPECT_TRUE(IsHomeOrSystemFolder(dir + "/"));
      // For a home /home/ann this asks about /home, and for /root about the root folder itself.
      EXPECT_TRUE(IsHomeOrSystemFolder(fs::path(dir).parent_path().string()));
      // This folder need not exist; being below a home is enough for it to be allowed.
      const std::string inside = dir + "/no such home/Queue";
      EXPECT_FALSE(IsHomeOrSystemFolder(inside));
    }
    // A folder well below the current HOME is allowed too.
    EXPECT_FALSE(IsHomeOrSystemFolder(elsewhere / "Public/Vantrel/Zeq/Queue/Cutter"));
  }
}

}  // namespace
}  // namespace outrig::platform
