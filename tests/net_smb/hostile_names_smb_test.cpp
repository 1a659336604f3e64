// Share names and folder paths of every awkward kind through the real
// "net usershare": each is data, never syntax. An accepted one makes exactly
// one share, serving exactly its folder through smbd; a refused one gets its
// message and changes nothing in the usershare folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/usershare.h"
#include "platform/processes/command_runner.h"
#include "platform/files/file_system.h"
#include "platform/smb/smb_file_system.h"
#include "text/cp1252.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using platform::Answer;
using test::ScriptedPrompter;
using Snapshot = std::map<std::string, std::string>;

// Adds, reads back and deletes shares through CAPINetworkInterface and compares the usershare
// folder before and after each step. A snapshot maps file names to contents, and the difference of
// two snapshots tells which records appeared, changed or vanished. The fixture makes the process
// act as PC7, builds a folder tree for each test and registers a share called Bystander, which
// stands for someone else's and must survive. One test covers accepted names and folders, one
// refused ones, and one deletions that must not match anything. Refusals are checked by their
// exact message, collected by a scripted prompter.
constexpr char kInvalidName[] = "The character or file system name is invalid.";
constexpr char kInvalidParameter[] = "The specified parameter is invalid.";
constexpr char kNoFolder[] = "The device or directory does not exist.";

// Asks Samba itself for the configured folder, so the tests follow whatever configuration is
// active. The output ends in a line break, which has to go before the text works as a path. If the
// command prints nothing, the path is empty and the directory check in SetUp stops the test.
std::string UsershareFolder() {
  const auto r = platform::ProcessRunner().Run({"testparm", "-s", "--parameter-name=usershare path"}, 10s);
  std::string path = r.out;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

// Every file of the usershare folder with its bytes.
Snapshot Take(const std::string& folder) {
  Snapshot s;
  // The iterator throws if the folder does not exist, which is why SetUp checks for it before any
  // snapshot is taken.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    s[e.path().filename().string()] = test::ReadWholeFile(e.path().string());
  }
  return s;
}

// The files in `after` that are not in `before` or differ from it.
std::vector<std::string> Changed(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> changed;
  // Contents are compared too, so a record overwritten under its old name counts as a change.
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != bytes) changed.push_back(name);
  }
  // A vanished file is reported with a dash in front: from {a, b} to {a} the result is "-b". A
  // single entry for a new share therefore also proves that no other record was altered or lost.
  for (const auto& [name, bytes] : before) {
    if (!after.count(name)) changed.push_back("-" + name);
  }
  return changed;
}

class HostileNamesTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    BecomeComputer(test::kReachablePc);
    ResetSharingUnavailableNotice();
    // The test's name keeps the folders of different tests apart, and clearing the folder first
    // removes what an aborted run may have left.
    base_ = sandbox().root() + "/names-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    ::chmod(base_.c_str(), 0755);
    usershares_ = UsershareFolder();
    ASSERT_TRUE(std::filesystem::is_directory(usershares_)) << "usershare path '" << usershares_ << "'";
    // A share of somebody else that nothing here may touch.
    const std::string other = Folder("other");
    // Made with the command directly instead of through the class under test, so the bystander
    // does not depend on AddShare working.
    ASSERT_TRUE(platform::ProcessRunner()
                    .Run(usershare::AddCommand("Bystander", other, usershare::AccessListFor("Bystander")), 10s)
                    .Succeeded());
  }
  void TearDown() override {
    // Both strings stay empty when SetUp was skipped; the checks keep clean-up from running a
    // command or removing a folder in that case.
    if (!usershares_.empty()) platform::ProcessRunner().Run(usershare::DeleteCommand("Bystander"), 10s);
    if (!base_.empty()) std::filesystem::remove_all(base_);
    test::SmbTest::TearDown();
  }

  // A folder below the test's base (made, with a job file), or `leaf` as it
  // stands when it is not meant to exist.
  std::string Folder(const std::string& leaf) {
    const std::string path = base_ + "/" + leaf;
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), 0755);
    // The text carries the folder's own name, so reading the file through a share tells which
    // folder is really being served: Folder("x") holds "job of x".
    test::WriteWholeFile(path + "/job.plt", "job of " + leaf);
    ::chmod((path + "/job.plt").c_str(), 0644);
    return path;
  }

  std::string base_;
  std::string usershares_;
};

TEST_F(HostileNamesTest, AwkwardButValidNamesAndFoldersMakeExactlyTheirShare) {
  // Nested folders whose path passes 160 characters: no limit of ours below
  // the system's own.
  std::string deep = "deep";
  while (deep.size() < 200) deep += "/level of a long path";
  struct Case {
    const char* label;
    std::string name;  // Windows-1252
    std::string leaf;  // below the base, as the file system holds it
  };
  // The names go up to 80 characters, the longest accepted; the refusal test starts at 81. The
  // deep path grows from 4 characters in steps of 21, is still short at 193 and stops at 214,
  // while each single folder name stays at 20 or fewer.
  const std::vector<Case> cases = {
      {"spaces", "Plot Room", "plot room"},
      {"single quote", "Bob's Queue", "it's"},
      {"shell characters in the name", "a$b`c&d'e", "x"},
      {"folder with a leading dash", "DashFolder", "-rf"},
      {"folder with double quotes", "Quoted", "say \"hi\""},
      {"folder with shell characters", "Shell", "$(reboot);`id`|cat&*?"},
      {"Windows-1252 letters", "Caf\xE9 \x80 \xC4", "caf\xC3\xA9"},
      {"80 characters", std::string(80, 'N'), "n80"},
      {"a folder path over 200 characters", "DeepQ", deep},
  };
  ScriptedPrompter owner;
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(&owner));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string onDisk = Folder(c.leaf);
    // The system names the folder in Windows-1252, as the spooler file does.
    const std::string folder = text::Utf8ToCp1252(onDisk).value();
    const Snapshot before = Take(usershares_);
    ASSERT_TRUE(net.AddShare(c.name, folder));
    const auto added = Changed(before, Take(usershares_));
    EXPECT_EQ(added.size(), 1u) << "exactly one share record is new";

    std::string path;
    // The expected result is the path's length in Windows-1252 bytes plus one, so a path of 30
    // bytes gives 31.
    EXPECT_EQ(net.GetSharePath(c.name, path), static_cast<int>(folder.size()) + 1);
    EXPECT_EQ(path, folder);
    std::string name = c.name;
    EXPECT_EQ(net.FindShare(folder, name), ShareExists);
    std::string bytes;
    // Reads by network path, not by local folder, so the share has to work and not merely be
    // recorded.
    EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\" + c.name + "\\job.plt", bytes, nullptr),
              platform::FileError::None);
    EXPECT_EQ(bytes, "job of " + c.leaf);

    EXPECT_TRUE(net.DeleteShare(c.name));
    // Compared with the snapshot from before the add: add and delete together must leave no trace,
    // which also gives the next case the same starting point.
    EXPECT_TRUE(Changed(before, Take(usershares_)).empty());
    // Deleting a share must take away the record alone; the folder and its job file stay.
    EXPECT_EQ(test::ReadWholeFile(onDisk + "/job.plt"), "job of " + c.leaf);
  }
  EXPECT_TRUE(owner.asked().empty());
}

TEST_F(HostileNamesTest, RefusedNamesAndFoldersChangeNothing) {
  // A folder that would be accepted, so in the name cases the name alone can cause the refusal.
  // The folder cases turn this round and use a harmless name.
  const std::string good = Folder("good");
  struct Case {
    const char* label;
    std::string name;
    std::string folder;
    const char* message;
  };
  // The message tells which check refused the input: a malformed name, a name already taken
  // (BYSTANDER matches Bystander despite the case), a path that is not absolute or holds a line
  // break, or a well-formed path with no folder behind it.
  const std::vector<Case> cases = {
      {"leading dash", "-x", good, kInvalidName},
      {"an option of net", "--long", good, kInvalidName},
      {"semicolon", "a;b", good, kInvalidName},
      {"pipe", "a|b", good, kInvalidName},
      {"star", "a*", good, kInvalidName},
      {"question mark", "a?", good, kInvalidName},
      {"double quote", "a\"b", good, kInvalidName},
      {"backslash", "..\\Bystander", good, kInvalidName},
      {"slash", "../Bystander", good, kInvalidName},
      {"dot", ".", good, kInvalidName},
      {"two dots", "..", good, kInvalidName},
      {"newline", "a\nb", good, kInvalidName},
      {"81 characters", std::string(81, 'N'), good, kInvalidName},
      {"160 characters", std::string(160, 'N'), good, kInvalidName},
      {"taken by another share in another case", "BYSTANDER", good, "The sharename is already in use on this server."},
      {"relative folder", "RelQ", "good", kInvalidParameter},
      {"folder that is an option", "DashQ", "-rf", kInvalidParameter},
      {"folder with a newline", "NlQ", base_ + "/a\nb", kInvalidParameter},
      {"missing folder", "MissQ", base_ + "/none", kNoFolder},
  };
  CAPINetworkInterface net;
  ScriptedPrompter opener;
  ASSERT_TRUE(net.OpenService(&opener));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Snapshot before = Take(usershares_);
    // A new prompter and interface for each case, so the count below covers this one refusal and
    // not the earlier ones.
    ScriptedPrompter owner{Answer::Ok};
    CAPINetworkInterface told;
    ASSERT_TRUE(told.OpenService(&owner));
    EXPECT_FALSE(told.AddShare(c.name, c.folder));
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(owner.asked().size(), 1u);
    EXPECT_EQ(owner.asked()[0].text, c.message);
    EXPECT_TRUE(Changed(before, Take(usershares_)).empty());
  }
  std::string path;
  ASSERT_GT(net.GetSharePath("Bystander", path), 0);
  // The refused BYSTANDER must not have redirected the existing share to the good folder.
  EXPECT_EQ(path, base_ + "/other");
}

TEST_F(HostileNamesTest, DeletingByAHostileNameRemovesNothing) {
  // Several of these would hit Bystander if they were interpreted: "*" and "Bystand?r" as
  // patterns, "../Bystander" as a path.
  const std::vector<std::string> names = {"-x", "--long",       "*",           "Bystand?r",          "..",
                                          ".",  "../Bystander", "Bystander;x", std::string(160, 'N')};
  // One snapshot serves the whole loop, since no deletion here may change anything.
  const Snapshot before = Take(usershares_);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    ScriptedPrompter owner{Answer::Ok};
    CAPINetworkInterface net;
    ASSERT_TRUE(net.OpenService(&owner));
    EXPECT_FALSE(net.DeleteShare(name));
    ASSERT_EQ(owner.asked().size(), 1u);
    // Deleting reports the parameter message even for names such as "-x", which AddShare refuses
    // with the invalid-name message.
    EXPECT_EQ(owner.asked()[0].text, kInvalidParameter);
  }
  EXPECT_TRUE(Changed(before, Take(usershares_)).empty());
  // Asks by folder as well, so the bystander is confirmed through the program's own lookup and not
  // just by its unchanged record.
  EXPECT_EQ(CAPINetWIN_NT().CheckShare(base_ + "/other"), 1);
}

}  // namespace
}  // namespace outrig
