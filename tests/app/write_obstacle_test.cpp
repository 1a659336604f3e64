/*
 * Checks the sentence that WriteObstacle gives for a path that cannot be written, and the empty
 * string it gives for one that can. All cases share one temporary tree with an open folder, a
 * plain file, and a closed folder holding a read-only file.
 */
#include "app/write_obstacle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace outrig::app {
namespace {

TEST(WriteObstacle, NamesWhatStandsInTheWay) {
  test::TempFolder root;
  std::filesystem::create_directories(root / "folder");
  test::WriteWholeFile(root / "file", "x");
  std::filesystem::create_directories(root / "closed");
  test::WriteWholeFile(root / "closed/f.ini", "x");
  // The modes are set last and from the inside out: once the folder is 0555, a user other than
  // root can no longer create f.ini in it.
  ASSERT_EQ(chmod((root / "closed/f.ini").c_str(), 0444), 0);
  ASSERT_EQ(chmod((root / "closed").c_str(), 0555), 0);
  struct Case {
    std::string what;
    std::string path;
    std::string says;  // empty: nothing in the way
    // Rows that give only three values leave this false and run for every user.
    bool needsNonRoot = false;
  };
  const Case cases[] = {
      {"a writable file", root / "file", ""},
      {"a new file in a writable folder", root / "folder/new.ini", ""},
      {"a folder", root / "folder", "it is a folder"},
      {"missing folders", root / "a/b/c.ini", "its folder " + root / "a/b" + " does not exist"},
      {"a file in the way", root / "file/c.ini", root / "file" + " is a file, not a folder"},
      {"a read-only file", root / "closed/f.ini", "it is read-only for you (Permission denied)", true},
      {"a closed folder", root / "closed/new.ini", "you may not write in " + root / "closed" + " (Permission denied)",
       true},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && geteuid() == 0) continue;  // root writes anyway
    EXPECT_EQ(WriteObstacle(c.path), c.says) << c.what;
  }
  // Deleting f.ini needs write permission on its folder, so the folder is opened again before the
  // tree goes away.
  chmod((root / "closed").c_str(), 0755);
}

}  // namespace
}  // namespace outrig::app
