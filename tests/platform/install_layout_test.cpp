/*
 * Checks how the program and its module work out, from their own path alone, where the module,
 * plugins, data and drivers lie. Each table pairs a path with the expected folder for an installed
 * tree, a build tree and paths too short to hold a layout. The paths are plain text and need not
 * exist on disk.
 */
#include "platform/machine/install_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "outrig_install_dirs.h"

namespace outrig::platform {
namespace {

using std::string;

// The install folders are the build's (for example lib/x86_64-linux-gnu);
// each case is written with them.
const string kBin = install::kBinDir;
const string kLib = install::kLibDir;
const string kData = install::kDataDir;

TEST(InstallLayout, TheProgramFindsTheModuleOfItsOwnLayout) {
  struct Case {
    string name, program, module;
  };
  // The bin folder must match as a whole path component. If kBin is "bin", /src/xbin/outrig does
  // not count as installed: the build tree rule drops xbin and gives /src/ui/liboutrig.so. With no
  // folder above the program's own, the answer is empty.
  const Case cases[] = {
      {"installed in /usr", "/usr/" + kBin + "/outrig", "/usr/" + kLib + "/" + install::kModuleSoname},
      {"unpacked into a scratch root", "/tmp/root/usr/" + kBin + "/outrig",
       "/tmp/root/usr/" + kLib + "/" + install::kModuleSoname},
      {"build tree", "/src/build/app/outrig", "/src/build/ui/liboutrig.so"},
      {"a folder merely ending in the bin folder's name", "/src/x" + kBin + "/outrig", "/src/ui/liboutrig.so"},
      {"relative", "outrig", ""},
      {"at the root", "/outrig", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ModuleFileForProgram(c.program), c.module) << c.name;
}

TEST(InstallLayout, TheProgramFindsThePluginsOfItsOwnLayout) {
  struct Case {
    string name, program, folder;
  };
  // The same prefix rule as for the module: /src/build/app/outrig loses app/outrig and gains
  // plugins.
  const Case cases[] = {
      {"installed in /usr", "/usr/" + kBin + "/outrig", "/usr/" + kLib + "/outrig"},
      {"unpacked into a scratch root", "/tmp/root/usr/" + kBin + "/outrig", "/tmp/root/usr/" + kLib + "/outrig"},
      {"build tree", "/src/build/app/outrig", "/src/build/plugins"},
      {"relative", "outrig", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PluginFolderForProgram(c.program), c.folder) << c.name;
}

TEST(InstallLayout, DataAndSharedFoldersFollowTheLayout) {
  struct Case {
    string name, file, dirOfFile, data;
  };
  // dirOfFile is the install folder to strip from the end of the file's folder. Where it does not
  // match, one folder is dropped instead, so /src/build/ui gives /src/build. For /ui/liboutrig.so
  // the prefix is the root, and the result must not start with a double slash.
  const Case cases[] = {
      {"installed module", "/opt/o/" + kLib + "/liboutrig.so.0", kLib, "/opt/o/" + kData + "/outrig"},
      {"installed program", "/usr/" + kBin + "/outrig", kBin, "/usr/" + kData + "/outrig"},
      {"build tree module", "/src/build/ui/liboutrig.so", kLib, "/src/build/" + kData + "/outrig"},
      {"build tree program", "/src/build/app/outrig", kBin, "/src/build/" + kData + "/outrig"},
      {"one folder below the root", "/ui/liboutrig.so", kLib, "/" + kData + "/outrig"},
      {"no folder", "liboutrig.so", kLib, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolderOf(c.file, c.dirOfFile), c.data) << c.name;
  // This is the data folder without the final /outrig.
  EXPECT_EQ(ShareFolderOfModule("/usr/" + kLib + "/liboutrig.so.0"), "/usr/" + kData);
  EXPECT_EQ(ShareFolderOfModule("/src/build/ui/liboutrig.so"), "/src/build/" + kData);
  EXPECT_EQ(ShareFolderOfModule(""), "");
}

TEST(InstallLayout, EngraveDriversLieWithTheDataOfAnInstalledModuleOnly) {
  struct Case {
    string module, expected;
  };
  // Only a module in kLib leads to the data folder; elsewhere the drivers sit beside the module.
  // Unlike the lookups above, an empty path gives the relative Engrave/Drivers, not an empty
  // answer.
  const Case cases[] = {
      {"/usr/" + kLib + "/liboutrig.so.0", "/usr/" + kData + "/outrig/Engrave/Drivers"},
      {"/opt/suite/bin/liboutrig.so", "/opt/suite/bin/Engrave/Drivers"},
      {"/src/build/ui/liboutrig.so", "/src/build/ui/Engrave/Drivers"},
      {"/liboutrig.so", "/Engrave/Drivers"},
      {"", "Engrave/Drivers"},
  };
  for (const Case& c : cases) EXPECT_EQ(EngraveDriversFolderOfModule(c.module), c.expected) << c.module;
}

}  // namespace
}  // namespace outrig::platform
