/*
 * Checks the rule that says whether a queue folder may be made at a given place. Permission comes
 * either from the spooler folder in use or from a folder the user named, and the verdict tells
 * which of the two it was; a refusal carries a reason. A table of paths is put to the rule over a
 * small prepared tree, and afterwards the disk is examined to show that asking the question made
 * no folder.
 */
#include "config/queue_folder_rule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/folders.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

namespace fs = std::filesystem;

// Where a queue folder may be made, for every operation that makes one:
// each case names the folder, the folder the user named, the spooler folder
// in use, and what the rule answers; the rule itself makes nothing.
TEST(QueueFolderRule, MadeWhereQueuesLiveOrWhereTheUserNamedTheFolder) {
  test::ProfileSandbox sandbox;
  const std::string root = sandbox.root().path();
  const std::string home = sandbox.Home();
  const std::string queueRoot = QueueRootFolder();
  const std::string rules = SpoolerFolder();
  // Just these folders exist before the rule is asked. That /q and /x are missing matters to the
  // cases below, which depend on how much of a path is already there.
  fs::create_directories(root + "/other");
  fs::create_directories(root + "/there/Cutter");
  fs::create_directories(home + "/plots");

  struct Case {
    const char* what;
    std::string folder, named, spooler;
    // The second flag is true only when the permission rests on the folder the user named. A place
    // inside the spooler folder is allowed without it, even if the user named that place too.
    bool allowed, onUsersWord;
    std::string reasonHolds;  // a part of the reason; "" when allowed
  };
  // A named folder may itself be new, but its parent must exist: root/q passes, while root/x/y
  // fails because root/x is missing. Below the spooler folder several levels may be missing, as in
  // other/a/b. The home folder and /tmp do not count as spooler places even when a spooler file is
  // kept there.
  const Case cases[] = {
      {"the queue root, made with the spooler folder above it", queueRoot + "/Cutter", queueRoot, rules, true, false,
       ""},
      {"deep in another spooler folder in use", root + "/other/a/b/Cutter", "", root + "/other", true, false, ""},
      {"the named folder and the device's in it", root + "/q/Cutter", root + "/q", rules, true, true, ""},
      {"an existing folder the user named", root + "/there/Cutter", root + "/there", rules, true, true, ""},
      {"a folder in the home folder, named", home + "/plots/Cutter", home + "/plots", rules, true, true, ""},
      {"the folders above the named one", root + "/x/y/Cutter", root + "/x/y", rules, false, false,
       "the folder '" + root + "/x' above '" + root + "/x/y' does not exist"},
      {"outside, named by nobody (a file's value)", root + "/q/Cutter", "", rules, false, false,
       "lies outside the spooler folder"},
      {"outside and there, named by nobody", root + "/there/Cutter", "", rules, false, false,
       "lies outside the spooler folder"},
      {"a named folder elsewhere does not cover this one", root + "/q/Cutter", root + "/there", rules, false, false,
       "lies outside the spooler folder"},
      {"the home folder itself", home, fs::path(home).parent_path().string(), rules, false, false,
       "is a home folder, a folder above one or a system folder"},
      {"a folder above the home folder", root, root, rules, false, false,
       "is a home folder, a folder above one or a system folder"},
      {"a system folder", "/usr", "/usr", rules, false, false,
       "is a home folder, a folder above one or a system folder"},
      {"a path through \"..\"", "/var/tmp/../lib", "/var/tmp/../lib", rules, false, false, "is not a full path"},
      {"the root", "/", "/", rules, false, false, "is not a full path"},
      {"a relative path", "q/Cutter", "q", rules, false, false, "is not a full path"},
      {"a spooler file kept in the home folder makes no place of it", home + "/a/b/Cutter", home + "/a/b", home, false,
       false, "the folder '" + home + "/a' above"},
      {"a spooler file in /tmp makes no place of it", "/tmp/outrig-rule-test/a/Cutter", "", "/tmp", false, false,
       "lies outside the spooler folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QueueFolderVerdict v = MayMakeQueueFolder(c.folder, c.named, c.spooler);
    EXPECT_EQ(v.allowed, c.allowed) << v.reason.Filled();
    EXPECT_EQ(v.onUsersWord, c.onUsersWord);
    if (c.reasonHolds.empty()) {
      EXPECT_TRUE(v.reason.pattern.empty()) << v.reason.Filled();
    } else {
      // Only a part of the reason is compared, so the wording around it can change without
      // breaking the case.
      EXPECT_NE(v.reason.Filled().find(c.reasonHolds), std::string::npos) << v.reason.Filled();
    }
  }
  for (const char* made : {"/q", "/x", "/other/a"}) EXPECT_FALSE(fs::exists(root + made)) << made;
  EXPECT_FALSE(fs::exists(rules));
  EXPECT_FALSE(fs::exists(home + "/a"));
}

}  // namespace
}  // namespace outrig
