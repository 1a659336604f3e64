// The one rule for a new device's name: the name page, `outrig add` and the
// add operation take and refuse the same names, and the page and the
// command line point at the same character.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/comm_settings.h"
#include "manager/device_operations.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/queue_folder.h"
#include "tests/support/run_program.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "wizard/name_page_state.h"

namespace outrig {
namespace {

using manager::Outcome;

constexpr char kBase[] = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";

struct Case {
  const char* what;
  std::string name;
  int at;  // the character refused; -1 when the name is taken
};

const Case kCases[] = {
    {"a plain name", "Cutter 2", -1},
    {"'/' as Windows computers write it", "HP/Plot", -1},
    {"'[' inside", "Bay[2", -1},
    {"';' inside", "a;b", -1},
    {"a character a folder cannot hold", "A:B", -1},
    {"a first '['", "[Big", 0},
    {"']'", "x]", 1},
    {"'='", "a=b", 1},
    {"a backslash", "a\\b", 1},
    {"a line feed", "one\ntwo", 3},
    {"a carriage return", "cr\r", 2},
    {"a tab inside", "tab\there", 3},
    {"DEL", "del\x7f", 3},
    {"a first ';'", ";note", 0},
    {"a leading blank", " lead", 0},
    {"trailing blanks", "trail  ", 5},
    {"'.'", ".", 0},
    {"'..'", "..", 0},
};

class NameRuleTest : public test::ManagerTest {
 protected:
  std::string QueueRoot() const { return sandbox_ / "queues"; }
};

TEST_F(NameRuleTest, ThePageTheCommandLineAndTheAddTakeTheSameNames) {
  std::filesystem::create_directories(QueueRoot());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const bool storable = c.at < 0;

    // The registry's rule.
    EXPECT_EQ(UnstorableQueueNameAt(c.name), c.at) << c.what;
    EXPECT_EQ(IsStorableQueueName(c.name), storable) << c.what;

    // The name page, when the name edit is left and on Finish.
    {
      test::FakeShares shares;
      test::ScriptedPrompter prompter{platform::Answer::Ok, platform::Answer::Ok};
      wizard::NamePageState page(nullptr, shares, &prompter);
      page.Initialise();
      page.nameEdit = c.name;
      page.folderEdit = QueueRoot();
      const auto left = page.NameLeft(false);
      EXPECT_EQ(left.accepted, storable) << c.what;
      EXPECT_EQ(left.selectFrom, c.at) << c.what << ": the page selects another character";
      const auto finished = page.Finish();
      EXPECT_EQ(finished.accepted, storable) << c.what;
      EXPECT_EQ(finished.selectFrom, c.at) << c.what;
      EXPECT_EQ(prompter.asked().size(), storable ? 0u : 2u) << c.what;
      for (const auto& q : prompter.asked()) EXPECT_EQ(q.text, "Illegal character.") << c.what;
      EXPECT_TRUE(std::filesystem::is_empty(QueueRoot())) << c.what << ": the page's Finish makes nothing";
    }

    // The add operation on the file.
    {
      WriteSpoolerFile(kBase);
      DeviceRegistry registry(SpoolerFolder(), "Plot");
      ASSERT_EQ(Load(registry), 0) << c.what;
      DeviceEntry entry = NewLocal(c.name, QueueRoot() + "/x");
      const manager::Result result = manager::AddLocalDevice(registry, entry, CommSettings{}, nullptr);
      EXPECT_EQ(result.outcome, storable ? Outcome::Done : Outcome::NameRefused) << c.what;
      if (!storable) {
        EXPECT_EQ(SpoolerText(), kBase) << c.what;
      }
      DeviceRegistry reread(SpoolerFolder(), "Plot");
      ASSERT_EQ(Load(reread), storable ? 1 : 0) << c.what;
      if (storable) {
        EXPECT_EQ(reread.Entries[0].Queue, c.name) << c.what;
      }
    }

    // The command line.
    {
      WriteSpoolerFile(kBase);
      const auto r = test::RunOutrig({"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", c.name,
                                      "--queue-folder", QueueRoot(), "--config", SpoolerFile()});
      EXPECT_EQ(r.exitCode, storable ? 0 : 1) << c.what << "\n" << r.err;
      if (storable) {
        EXPECT_EQ(test::SectionOf(SpoolerFile(), "\\\\TESTPC")[0].first, c.name) << c.what;
        std::filesystem::remove_all(QueueRoot() + "/" + StripIllegalCharacters(c.name));
      } else {
        EXPECT_NE(r.err.find("(character " + std::to_string(c.at + 1) + ")"), std::string::npos) << c.what << "\n"
                                                                                                 << r.err;
        EXPECT_EQ(SpoolerText(), kBase) << c.what;
      }
    }
  }
}

// A name the file can store but that leaves nothing to name a queue folder
// with is the page's refusal, told as such on the command line.
TEST_F(NameRuleTest, ANameWithoutAFolderCharacterIsRefusedByThePageAlone) {
  std::filesystem::create_directories(QueueRoot());
  WriteSpoolerFile(kBase);
  const auto r = test::RunOutrig({"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "//",
                                  "--queue-folder", QueueRoot(), "--config", SpoolerFile()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("no character a queue folder can be named with"), std::string::npos) << r.err;
  EXPECT_EQ(SpoolerText(), kBase);
}

}  // namespace
}  // namespace outrig
