/*
 * Checks where the program looks for its folders. Most hang below the user-configuration folder,
 * which the Private setting selects and the sandbox predicts; the engrave drivers follow the
 * module's path instead. A FakeMachine takes the real machine's place while its Scope lives, so
 * lookups must come after the Scope.
 */
#include "config/folders.h"
#include "config/spooler_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/profile.h"
#include "tests/support/fake_machine.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

using platform::KnownFolder;

TEST(Folders, FollowTheUserConfigFolderOfThePrivateSetting) {
  for (bool privateUsing : {false, true}) {
    SCOPED_TRACE(privateUsing ? "Private=1" : "Private=0");
    // A fresh sandbox for each turn, so a folder made for Private=0 cannot satisfy the checks for
    // Private=1.
    test::ProfileSandbox sandbox;
    sandbox.SetPrivate(privateUsing ? "1" : "0");
    const std::string base = sandbox.ExpectedUserConfigFolder(privateUsing);
    EXPECT_EQ(UserConfigFolder(), base);
    EXPECT_EQ(SpoolerFolder(), base + "Zeq");
    EXPECT_EQ(CommDriversFolder(), base + "Zeq/CommDrivers");
    EXPECT_EQ(QueueRootFolder(), base + "Zeq/Queue");
    // Only the user-configuration folder itself is made here.
    EXPECT_TRUE(std::filesystem::is_directory(base));
    EXPECT_FALSE(std::filesystem::exists(base + "Zeq"));
  }
}

TEST(Folders, EngraveDriversLieBesideTheModuleWhateverTheUserFolder) {
  test::ProfileSandbox sandbox;
  test::FakeMachine machine;
  machine.folders[KnownFolder::Public] = sandbox / "pub";
  test::FakeMachine::Scope scope(machine);
  struct Case {
    const char* module;
    const char* expected;
  };
  // The module's file name gives way to Engrave/Drivers: a module directly under the root keeps
  // the leading slash, and an empty path gives a relative folder.
  for (const Case& c : {Case{"/opt/suite/bin/liboutrig.so", "/opt/suite/bin/Engrave/Drivers"},
                        Case{"/liboutrig.so", "/Engrave/Drivers"}, Case{"", "Engrave/Drivers"}}) {
    SCOPED_TRACE(c.module);
    // Set after the Scope was built, so the lookup has to see later changes to this same object.
    machine.modulePath = c.module;
    EXPECT_EQ(EngraveDriversFolder(), c.expected);
  }
}

// Nothing is ever made from the current folder: an unknown user folder
// leaves every folder of the files unknown.
TEST(Folders, UnknownUserFolderGivesNoPaths) {
  test::ProfileSandbox sandbox;
  test::FakeMachine machine;  // no known folder at all
  test::FakeMachine::Scope scope(machine);
  EXPECT_EQ(UserConfigFolder(), "");
  EXPECT_EQ(SpoolerFolder(), "");
  EXPECT_EQ(CommDriversFolder(), "");
  EXPECT_EQ(QueueRootFolder(), "");
  EXPECT_EQ(LocalSpoolerFilePath(), "");
}

}  // namespace
}  // namespace outrig
