// The naming rule of a device's queue folder, which the name page shows and
// the add makes.

#include "registry/queue_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace outrig {
namespace {

TEST(QueueFolder, StripsTheCharactersAFolderOrShareCannotHold) {
  EXPECT_EQ(StripIllegalCharacters("Big:Plot?"), "BigPlot");
  EXPECT_EQ(StripIllegalCharacters("\\/:*?\"<>|"), "");
  EXPECT_EQ(StripIllegalCharacters("HP/Plot [2]"), "HPPlot [2]");
}

TEST(QueueFolder, SpoolerFolderInTheQueueFolderKeepsItsSpelling) {
  EXPECT_EQ(SpoolerFolderIn("/home/u/Public/Vantrel/Zeq/Queue"), "/home/u/Public/Vantrel/Zeq");
  EXPECT_EQ(SpoolerFolderIn("/srv/zeq/Queue/"), "/srv/zeq");
  EXPECT_EQ(SpoolerFolderIn("/home/zequser/ZEQ/Queue"), "/home/zequser/ZEQ");
  EXPECT_EQ(SpoolerFolderIn("/srv/queues"), "");
}

// A stored folder may end in '/'; local paths compare exactly; another
// computer's device has no folder here.
TEST(QueueFolder, TheUserOfAFolderIsALocalDeviceWithExactlyThatFolder) {
  std::vector<DeviceEntry> entries(3, DeviceEntry("Plot"));
  entries[0].Queue = "Slash";
  entries[0].DBFolder = "/q/A//";
  entries[1].Queue = "Remote";
  entries[1].DBFolder = "/q/B";
  entries[1].IsRemote = true;
  entries[2].Queue = "Case";
  entries[2].DBFolder = "/q/c";
  struct Case {
    const char* folder;
    const char* user;  // null: none
  };
  const Case cases[] = {{"/q/A", "Slash"}, {"/q/B", nullptr}, {"/q/C", nullptr}, {"/q/c", "Case"}, {"/q", nullptr}};
  for (const Case& c : cases) {
    const DeviceEntry* user = QueueFolderUser(entries, c.folder);
    EXPECT_EQ(user != nullptr ? user->Queue : "(none)", c.user != nullptr ? c.user : "(none)") << c.folder;
  }
  EXPECT_EQ(FreeQueueFolder(entries, "/q/", "A"), "/q/A_2");
  EXPECT_EQ(FreeQueueFolder(entries, "/q", "B"), "/q/B");
}

}  // namespace
}  // namespace outrig
