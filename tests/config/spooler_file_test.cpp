/*
 * Checks how the spooler's settings file is first created, how it is made writable, and how its
 * location is remembered. Initialization picks a folder from the sibling products' entries in the
 * first profile or from the folder rules, writes the starting settings there and records the path.
 * The check for writability builds on this: it initializes a missing file, asks before changing a
 * read-only one and reports a failure. Scripted answers stand in for the user, so the tests can
 * also prove that no question was asked.
 */
#include "config/spooler_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "config/folders.h"
#include "config/profile.h"
#include "tests/support/fake_machine.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using test::ProfileSandbox;
using test::ScriptedPrompter;

constexpr char kReadOnlyText[] =
    "ZEQ.INI is a read only file. In order to perform the requested operation it must become writable. "
    "Do you wish to continue?";

// The mask keeps the permission, set-id and sticky bits and drops the file type. EXPECT is used
// because ASSERT cannot be used in a function that returns a value.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// goes on.
void WriteExec(const char* key, const std::string& value) {
  ASSERT_TRUE(WriteProfileText("Exec", key, value, kFirstProfile)) << key;
}

TEST(InitializeSpoolerFile, FolderComesFromTheFirstSiblingProductOrTheFolderRules) {
  struct Case {
    const char* name;
    const char* layplan;
    const char* drafter;
    const char* vantLay;
    const char* vantSize;
    const char* folder;  // relative to the sandbox; nullptr: the folder rules' spooler folder
  };
  // The first entry that is not empty decides, even when it yields no folder: a Windows-style path
  // or a bare program name leads to the folder rules, and Drafter9 behind it is not tried.
  const Case cases[] = {
      {"Drafter9 after an empty Layplan9", "", "@/opt/prog/bin/prog", "", "", "opt/prog/bin/Zeq"},
      {"Layplan9 first", "@/a/lay", "@/b/draft", "", "", "a/Zeq"},
      {"VantSize last", "", "", "", "@/d/size", "d/Zeq"},
      {"none set: folder rules", "", "", "", "", nullptr},
      {"Windows-style value names no folder", "C:\\Apps\\Prog\\Prog.exe", "", "", "", nullptr},
      {"bare program name names no folder", "prog", "@/b/draft", "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    // A leading '@' stands for the sandbox root, which is known only at run time; other values are
    // used as they are.
    auto value = [&](const char* v) { return v[0] == '@' ? sandbox.root().path() + (v + 1) : std::string(v); };
    const char* keys[] = {"Layplan9", "Drafter9", "VantLay", "VantSize"};
    const char* values[] = {c.layplan, c.drafter, c.vantLay, c.vantSize};
    for (int i = 0; i < 4; ++i) {
      if (values[i][0]) WriteExec(keys[i], value(values[i]));
    }
    // The program's own name is replaced by Zeq: /opt/prog/bin/prog leads to /opt/prog/bin/Zeq,
    // and the settings file goes inside that folder.
    const std::string folder = c.folder ? sandbox / c.folder : SpoolerFolder();
    const std::string file = folder + "/Zeq.ini";

    ASSERT_EQ(InitializeSpoolerFile(), 1);
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(ReadSpoolerFileLocation(), file);
    SelectSecondProfile(file);
    EXPECT_EQ(ReadProfileText("Management", "CDriverPath"), folder + "/CommDrivers");
  }
}

TEST(InitializeSpoolerFile, WritesTheFirstSettings) {
  ProfileSandbox sandbox;
  ASSERT_EQ(InitializeSpoolerFile(), 1);
  const std::string file = LocalSpoolerFilePath();
  SelectSecondProfile(file);
  EXPECT_EQ(ReadProfileKeys("General"),
            (std::vector<std::string>{"DoneLength", "RefreshPeriod", "LaunchPeriod", "RunMinimized",
                                      "LastComputerQueue", "UnitsType", "ProductName", "LocaleLanguageAbbrev"}));
  struct Value {
    const char* section;
    const char* key;
    const char* value;
  };
  for (const Value& v : {Value{"General", "DoneLength", "10"}, Value{"General", "RefreshPeriod", "5"},
                         Value{"General", "LaunchPeriod", "10"}, Value{"General", "RunMinimized", "0"},
                         Value{"General", "LastComputerQueue", ""}, Value{"General", "UnitsType", "0"},
                         Value{"General", "ProductName", "XJV"}, Value{"General", "LocaleLanguageAbbrev", "ENU"},
                         Value{"Computers", "TESTPC", "Local"}}) {
    // The default is a text no setting has, so LastComputerQueue, which is written empty, can be
    // told from a key that was never written.
    EXPECT_EQ(ReadProfileText(v.section, v.key, "<missing>"), v.value) << v.section << "/" << v.key;
  }
  EXPECT_EQ(ReadProfileKeys("Computers"), (std::vector<std::string>{"TESTPC"}));
  EXPECT_EQ(ReadProfileSections(), (std::vector<std::string>{"General", "Management", "Computers"}));
}

TEST(InitializeSpoolerFile, UnknownComputerNameFallsBack) {
  ProfileSandbox sandbox;
  test::FakeMachine machine;
  // This machine replaces the sandbox's own for the test, so the public folder has to be pointed
  // back into the sandbox.
  machine.folders[platform::KnownFolder::Public] = sandbox.PublicFolder();
  machine.computerName = "";
  test::FakeMachine::Scope scope(machine);
  EXPECT_EQ(InitializeSpoolerFile(), 1);
  SelectSecondProfile(LocalSpoolerFilePath());
  EXPECT_EQ(ReadProfileKeys("Computers"), (std::vector<std::string>{"MyComputer"}));
  EXPECT_EQ(ReadProfileText("Computers", "MyComputer"), "Local");
}

TEST(InitializeSpoolerFile, FailedFirstWriteWritesNothingElse) {
  ProfileSandbox sandbox;
  // The folder to create is below a plain file, so no write can succeed.
  test::WriteWholeFile(sandbox / "blocker", "x");
  WriteExec("Layplan9", sandbox / "blocker/bin/prog");
  EXPECT_EQ(InitializeSpoolerFile(), 0);
  // A failed start records no location and does not fall back to the folder from the folder rules,
  // so later readers are not sent to a file that was never made.
  EXPECT_EQ(ReadSpoolerFileLocation(), "");
  EXPECT_FALSE(fs::exists(SpoolerFolder()));
}

TEST(CheckSpoolerFileWritable, NoOwnerOrNoPathAnswersFalseWithoutAsking) {
  ProfileSandbox sandbox;
  ScriptedPrompter prompter;
  // Without someone to ask, even a missing file is not created, as the last check shows.
  EXPECT_FALSE(CheckSpoolerFileWritable(LocalSpoolerFilePath(), nullptr));
  EXPECT_FALSE(CheckSpoolerFileWritable("", &prompter));
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_FALSE(fs::exists(LocalSpoolerFilePath()));
}

TEST(CheckSpoolerFileWritable, WritableFilePassesWithoutAQuestion) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "Zeq.ini";
  test::WriteWholeFile(file, "[General]\r\n");
  ScriptedPrompter prompter;
  EXPECT_TRUE(CheckSpoolerFileWritable(file, &prompter));
  EXPECT_TRUE(prompter.asked().empty());
}

TEST(CheckSpoolerFileWritable, ReadOnlyFileAsksAndKeepsTheOtherPermissions) {
  struct Case {
    Answer answer;
    mode_t before;
    bool result;
    mode_t after;
  };
  // Yes adds the owner's write bit and nothing else: 0444 becomes 0644, and 02550 becomes 02750
  // with its set-group-id bit kept. No leaves the mode as it was.
  for (const Case& c :
       {Case{Answer::No, 0444, false, 0444}, Case{Answer::Yes, 0444, true, 0644}, Case{Answer::Yes, 0404, true, 0604},
        Case{Answer::Yes, 02550, true, 02750}, Case{Answer::No, 0555, false, 0555}}) {
    // The mode is printed in decimal, so 0444 shows as 292 in a failure message.
    SCOPED_TRACE(std::string(c.answer == Answer::Yes ? "Yes" : "No") + " on mode " + std::to_string(c.before));
    ProfileSandbox sandbox;
    const std::string file = sandbox / "Zeq.ini";
    test::WriteWholeFile(file, "[General]\r\nDoneLength=10\r\n");
    ASSERT_EQ(chmod(file.c_str(), c.before), 0);
    ScriptedPrompter prompter{c.answer};
    EXPECT_EQ(CheckSpoolerFileWritable(file, &prompter), c.result);
    // Stops the test here if the count is wrong, because the next line takes the first question
    // without a further check.
    ASSERT_EQ(prompter.asked().size(), 1u);
    const platform::Question& q = prompter.asked()[0];
    EXPECT_EQ(q.text, kReadOnlyText);
    EXPECT_EQ(q.caption, "Error");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(ModeOf(file), c.after);
    EXPECT_EQ(test::ReadWholeFile(file), "[General]\r\nDoneLength=10\r\n");
  }
}

TEST(CheckSpoolerFileWritable, MissingFileIsInitializedAndTheCommandGoesOn) {
  ProfileSandbox sandbox;
  const std::string file = LocalSpoolerFilePath();
  ScriptedPrompter prompter;
  EXPECT_TRUE(CheckSpoolerFileWritable(file, &prompter));
  EXPECT_TRUE(prompter.asked().empty());
  ASSERT_TRUE(fs::exists(file));
  // The second call finds the file made by the first and takes the ordinary path for a writable
  // file.
  EXPECT_TRUE(CheckSpoolerFileWritable(file, &prompter));
  EXPECT_TRUE(prompter.asked().empty());
  SelectSecondProfile(file);
  EXPECT_EQ(ReadProfileText("General", "LastComputerQueue", "<missing>"), "");
}

// A file named by the caller (--config) is the one created, not the
// user's own; where the sibling products' folder differs from the folder
// rules, the user's own file is made in both.
TEST(CheckSpoolerFileWritable, TheFileGivenIsTheOneCreated) {
  ProfileSandbox sandbox;
  ScriptedPrompter prompter;
  fs::create_directories(sandbox / "other");
  const std::string other = sandbox / "other/Spool.ini";
  EXPECT_TRUE(CheckSpoolerFileWritable(other, &prompter));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_FALSE(fs::exists(LocalSpoolerFilePath())) << "the user's own file is left alone";
  SelectSecondProfile(other);
  // The driver folder follows the file the caller gave and not the user's own spooler folder.
  EXPECT_EQ(ReadProfileText("Management", "CDriverPath"), sandbox / "other/CommDrivers");

  // Drafter9 now points initialization at suite/Zeq, while the path passed below lies in the
  // folder from the folder rules. One call has to leave a settings file in both places.
  fs::create_directories(sandbox / "suite/Zeq");
  WriteExec("Drafter9", sandbox / "suite/prog");
  fs::create_directories(SpoolerFolder());
  EXPECT_TRUE(CheckSpoolerFileWritable(LocalSpoolerFilePath(), &prompter));
  EXPECT_TRUE(fs::exists(LocalSpoolerFilePath()));
  EXPECT_TRUE(fs::exists(sandbox / "suite/Zeq/Zeq.ini"));
  EXPECT_TRUE(prompter.asked().empty());
}

TEST(CheckSpoolerFileWritable, FailedInitializationIsReported) {
  ProfileSandbox sandbox;
  test::WriteWholeFile(sandbox / "blocker", "x");
  // The folder would have to be made below a plain file, so initialization cannot succeed; the
  // user gets a message with a single OK button, and the check answers false.
  WriteExec("Drafter9", sandbox / "blocker/prog");
  ScriptedPrompter prompter{Answer::Ok};
  EXPECT_FALSE(CheckSpoolerFileWritable(LocalSpoolerFilePath(), &prompter));
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, "Failed to open ZEQ.INI file.");
  EXPECT_EQ(prompter.asked()[0].caption, "Error");
  EXPECT_EQ(prompter.asked()[0].buttons, platform::Buttons::Ok);
}

TEST(SpoolerFileLocation, LastComputerQueueGoesToTheNamedFile) {
  ProfileSandbox sandbox;
  ASSERT_EQ(InitializeSpoolerFile(), 1);
  const std::string location = ReadSpoolerFileLocation();
  ASSERT_EQ(location, LocalSpoolerFilePath());
  // Another file is selected on purpose before the write, so the value reaches the right file only
  // if the location passed in is used and not the current selection.
  SelectSecondProfile(sandbox / "elsewhere.ini");
  WriteLastComputerQueue(location, "\\\\TESTPC\\Plotter1");
  SelectSecondProfile(location);
  EXPECT_EQ(ReadProfileText("General", "LastComputerQueue"), "\\\\TESTPC\\Plotter1");
  EXPECT_FALSE(fs::exists(sandbox / "elsewhere.ini"));
}

}  // namespace
}  // namespace outrig
