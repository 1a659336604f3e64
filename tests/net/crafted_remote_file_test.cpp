// The queue list of a computer whose spooler configuration file was crafted:
// only devices whose DBFolderRemote names a share of that very computer, and
// whose queue name is a plain name, are offered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/remote_computer.h"
#include "tests/registry/registry_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using platform::Answer;
using test::ScriptedPrompter;

// PC7's file with one Plot device `queue` whose DBFolderRemote is `remote`.
std::string OneDevice(const std::string& queue, const std::string& remote) {
  return "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n" + queue + "=Plot\r\n[\\\\PC7\\" + queue +
         "]\r\nType=Plot\r\nDBFolder=C:\\Q\\x\r\nDBFolderRemote=" + remote + "\r\n";
}

class CraftedRemoteFileTest : public test::RegistryTest {};

TEST_F(CraftedRemoteFileTest, OnlyAShareOfTheComputerItselfIsOffered) {
  struct Case {
    const char* label;
    std::string queue;
    std::string remote;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"its own share", "Cutter", "\\\\PC7\\Cutter", true},
      {"its own share, the computer in lower case", "Cutter", "\\\\pc7\\Cut ter", true},
      {"a share named otherwise than the queue", "Cutter", "\\\\PC7\\Q1", true},
      {"another computer's share", "Cutter", "\\\\PC9\\Cutter", false},
      {"a computer whose name starts like PC7's", "Cutter", "\\\\PC77\\Cutter", false},
      {"the computer without a share", "Cutter", "\\\\PC7\\", false},
      {"the computer alone", "Cutter", "\\\\PC7", false},
      {"parent folder", "Cutter", "\\\\PC7\\..", false},
      {"climbing out of a share", "Cutter", "\\\\PC7\\Q\\..\\..\\etc", false},
      {"a folder below a share", "Cutter", "\\\\PC7\\Q\\sub", false},
      {"a local path", "Cutter", "/etc/passwd", false},
      {"a drive path", "Cutter", "C:\\Windows", false},
      {"a share name with refused characters", "Cutter", "\\\\PC7\\a;b", false},
      {"a queue named like a path", "..\\Other", "\\\\PC7\\Other", false},
      {"a queue with a slash", "sub/q", "\\\\PC7\\q", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", OneDevice(c.queue, c.remote));
    ScriptedPrompter owner{Answer::Ok};
    std::vector<QueueItem> items;
    EXPECT_EQ(ConnectToComputer("Plot", "\\\\PC7", &owner, items), c.offered);
    if (c.offered) {
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].text, c.queue);
      EXPECT_TRUE(owner.asked().empty());
    } else {
      EXPECT_TRUE(items.empty());
      ASSERT_EQ(owner.asked().size(), 1u);
      EXPECT_EQ(owner.asked()[0].text.rfind("No shared queue found in computer \\\\PC7\n\n", 0), 0u) << owner.asked()[0].text;
    }
  }
}

}  // namespace
}  // namespace outrig
