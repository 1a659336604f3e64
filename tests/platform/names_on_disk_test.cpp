// The system's paths are Windows-1252 text, as the files that hold them;
// names on disk are UTF-8. The process's file layer converts where the two
// meet, and the machine's folders come in converted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;

// Asks the kernel with the raw bytes and not through Files(), so the conversion is not checked by
// itself. lstat does not follow links: an entry of whatever kind under that exact name counts.
bool OnDisk(const std::string& utf8Path) {
  struct stat st {};
  return ::lstat(utf8Path.c_str(), &st) == 0;
}

TEST(NamesOnDisk, Windows1252PathsAreUtf8OnDisk) {
  struct Case {
    const char* what;
    std::string cp1252;  // the name as the system holds it
    std::string utf8;    // the name as it is on disk
  };
  // The euro sign and the S with caron lie in 80 to 9F, where Windows-1252 differs from Latin-1; a
  // plain widening of bytes would pass for E9 but fail for these.
  const Case cases[] = {
      {"e acute", "Caf\xE9", "Caf\xC3\xA9"},
      {"euro sign", "\x80uro",
       "\xE2\x82\xAC"
       "uro"},
      {"s caron and y diaeresis", "\x8A\xFF", "\xC5\xA0\xC3\xBF"},
      {"plain ASCII stays", "Plain", "Plain"},
  };
  TempFolder tmp;
  FileSystem& files = Files();
  for (const Case& c : cases) {
    const std::string folder = tmp / c.cp1252;
    ASSERT_TRUE(files.MakeFolder(folder)) << c.what;
    EXPECT_TRUE(OnDisk(tmp / c.utf8)) << c.what << ": the folder is named in UTF-8";
    EXPECT_TRUE(files.IsFolder(folder)) << c.what;
    // The name is used for both the folder and the file in it, so the whole path has to be
    // converted, not just its last part.
    ASSERT_EQ(files.ReplaceFile(folder + "/" + c.cp1252 + ".ini", "[S]\r\n"), FileError::None) << c.what;
    EXPECT_TRUE(OnDisk(tmp / c.utf8 + "/" + c.utf8 + ".ini")) << c.what;
    std::string bytes;
    EXPECT_EQ(files.ReadFile(folder + "/" + c.cp1252 + ".ini", bytes, nullptr), FileError::None) << c.what;
    EXPECT_EQ(bytes, "[S]\r\n") << c.what;
    EXPECT_TRUE(files.Stat(folder).isFolder) << c.what;
  }
  EXPECT_FALSE(OnDisk(tmp / "Caf\xE9")) << "nothing is named in Windows-1252 bytes";
}

TEST(NamesOnDisk, FoldersOfTheMachineComeInAsWindows1252) {
  TempFolder tmp;
  // The literal is split because a hex escape takes in as many hex digits as follow, and the "e"
  // of "es" is one.
  const std::string data = tmp /
                           "Donn\xC3\xA9"
                           "es";
  std::filesystem::create_directories(data);
  ScopedEnv env("XDG_DATA_HOME", data);
  EXPECT_EQ(ThisMachine().Folder(KnownFolder::LocalAppData), tmp.path() +
                                                                 "/Donn\xE9"
                                                                 "es");

  // This character has no byte in Windows-1252. The answer is nullopt and not a path with a
  // substitute in it, which would name a different folder.
  ScopedEnv cjk("XDG_DATA_HOME", tmp / "\xE4\xB8\xAD");
  EXPECT_FALSE(ThisMachine().Folder(KnownFolder::LocalAppData).has_value())
      << "a folder Windows-1252 cannot name is no folder here";

  const std::string here = std::filesystem::current_path().string();
  // The kernel is given the UTF-8 name, while CurrentFolder hands it back in Windows-1252.
  ASSERT_EQ(::chdir(data.c_str()), 0);
  EXPECT_EQ(Files().CurrentFolder(), tmp.path() +
                                         "/Donn\xE9"
                                         "es");
  // Leaves the folder before tmp is destroyed.
  ASSERT_EQ(::chdir(here.c_str()), 0);
}

}  // namespace
}  // namespace outrig::platform
