#include "wizard/name_page_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "config/folders.h"
#include "config/profile.h"
#include "config/spooler_file.h"
#include "tests/support/profile_sandbox.h"
#include "tests/wizard/fake_sheet.h"
#include "wizard/share_access.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using wizard::NamePageState;

class FakeShares final : public wizard::ShareAccess {
 public:
  bool Open(platform::Prompter*) override {
    open = canOpen;
    return open;
  }
  bool IsOpen() const override { return open; }
  ShareLookup FindShare(const std::string& folder, std::string& shareName) override {
    lookups.push_back({folder, shareName});
    if (lookup == FolderSharedAs) shareName = existingName;
    return lookup;
  }
  bool AddShare(const std::string& name, const std::string& folder) override {
    added.push_back({name, folder});
    return addWorks;
  }
  std::string MachineName() const override { return "TESTPC"; }
  void Close() override { open = false; }
  int CheckShareUnowned(const std::string& folder) override {
    checked.push_back(folder);
    return spoolerShared;
  }
  bool AddShareUnowned(const std::string& name, const std::string& folder) override {
    added.push_back({name, folder});
    return true;
  }
  bool RemoveShare(const std::string& name) override {
    removed.push_back(name);
    return true;
  }
  bool RemoveShareUnowned(const std::string& name) override {
    removed.push_back(name);
    return true;
  }
  std::vector<std::string> removed;

  bool canOpen = true, open = false, addWorks = true;
  ShareLookup lookup = ShareNameFree;
  std::string existingName;
  int spoolerShared = 0;
  std::vector<std::pair<std::string, std::string>> lookups, added;
  std::vector<std::string> checked;
};

TEST(NamePage, StripsTheCharactersAFolderOrShareCannotHold) {
  EXPECT_EQ(wizard::StripIllegalCharacters("Big:Plot?"), "BigPlot");
  EXPECT_EQ(wizard::StripIllegalCharacters("\\/:*?\"<>|"), "");
  EXPECT_EQ(wizard::StripIllegalCharacters("HP/Plot [2]"), "HPPlot [2]");
}

TEST(NamePage, SpoolerFolderInTheQueueFolderKeepsItsSpelling) {
  EXPECT_EQ(wizard::SpoolerFolderIn("/home/u/Public/Vantrel/Zeq/Queue"), "/home/u/Public/Vantrel/Zeq");
  EXPECT_EQ(wizard::SpoolerFolderIn("/srv/zeq/Queue/"), "/srv/zeq");
  EXPECT_EQ(wizard::SpoolerFolderIn("/home/zequser/ZEQ/Queue"), "/home/zequser/ZEQ");
  EXPECT_EQ(wizard::SpoolerFolderIn("/srv/queues"), "");
}

TEST(NamePage, MakesEveryMissingFolderOutermostFirst) {
  TempFolder dir;
  EXPECT_EQ(wizard::MakeQueueFolder(dir / "q/r/Cutter 2"), 1);
  EXPECT_TRUE(fs::is_directory(dir / "q/r/Cutter 2"));
  EXPECT_EQ(wizard::MakeQueueFolder(dir / "q/r/Cutter 2"), 1) << "an existing folder is made already";
  EXPECT_EQ(wizard::MakeQueueFolder(dir / "q/bad*name/x"), -2);
  EXPECT_FALSE(fs::exists(dir / "q/bad*name"));
  EXPECT_EQ(wizard::MakeQueueFolder("relative"), -1);
  // A file in the way.
  WriteWholeFile(dir / "file", "x");
  EXPECT_EQ(wizard::MakeQueueFolder(dir / "file/sub"), -1);
}

class NamePageTest : public ::testing::Test {
 protected:
  NamePageState& Page() {
    if (!page_) {
      page_ = std::make_unique<NamePageState>(&sheet_, shares_, &sheet_.prompter);
      page_->Initialise();
      page_->Activate();
    }
    return *page_;
  }
  std::string SpoolerFileText() { return ReadWholeFile(LocalSpoolerFilePath()); }

  ProfileSandbox sandbox_;
  FakeSheet sheet_;
  FakeShares shares_;
  std::unique_ptr<NamePageState> page_;
};

TEST_F(NamePageTest, OpensWithTheModelAndTheQueueRoot) {
  sheet_.entry->MachineModel = "Gerber";
  NamePageState& p = Page();
  EXPECT_EQ(p.nameEdit, "Gerber");
  EXPECT_EQ(p.folderEdit, QueueRootFolder());
  EXPECT_EQ(p.namePrompt, "\nPlease assign a name to this plotter:");
  EXPECT_EQ(p.sharedCaption, "&Shared Plotter");
  EXPECT_TRUE(p.ShareOffered());
  EXPECT_FALSE(p.sharedCheck);
  EXPECT_EQ(p.WizardButtons(), 1 | 4);
  p.nameEdit.clear();
  EXPECT_EQ(p.WizardButtons(), 1 | 8);
  // Going back and returning puts the model name in again.
  p.nameEdit = "Typed";
  p.Activate();
  EXPECT_EQ(p.nameEdit, "Gerber");
}

TEST_F(NamePageTest, TextsPerKind) {
  struct Case {
    const char* kind;
    const char* label;
  };
  const Case cases[] = {
      {"plot", "&Plotter Name:"}, {"ENGRAVE", "&Engraver Name:"}, {"Print", "&Queue Name:"}, {"Other", "&Queue Name:"}};
  for (const Case& c : cases) {
    sheet_.kind = c.kind;
    NamePageState p(&sheet_, shares_, &sheet_.prompter);
    p.Initialise();
    EXPECT_EQ(p.nameLabel, c.label) << c.kind;
  }
}

TEST_F(NamePageTest, WithoutSharingTheBoxIsOff) {
  shares_.canOpen = false;
  EXPECT_FALSE(Page().ShareOffered());
  EXPECT_FALSE(Page().sharedCheck);
}

TEST_F(NamePageTest, LeavingTheNameChecksItAndProposesAShareName) {
  NamePageState& p = Page();
  p.nameEdit = "A:B";
  EXPECT_TRUE(p.NameLeft(false).accepted);
  EXPECT_EQ(p.shareEdit, "AB");

  p.nameEdit = "Big=1";
  sheet_.prompter.Then(Answer::Ok);
  const auto refused = p.NameLeft(false);
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.focus, NamePageState::Focus::Name);
  EXPECT_EQ(refused.selectFrom, 3);
  ASSERT_EQ(sheet_.prompter.asked().size(), 1u);
  EXPECT_EQ(sheet_.prompter.asked()[0].text, "Illegal character.");
  EXPECT_EQ(sheet_.prompter.asked()[0].caption, "Error");
  EXPECT_EQ(sheet_.prompter.asked()[0].icon, platform::Icon::Error);
  EXPECT_EQ(p.shareEdit, "AB") << "the share name is not changed";

  // On the way to Cancel nothing is said.
  EXPECT_FALSE(p.NameLeft(true).accepted);
  EXPECT_EQ(sheet_.prompter.asked().size(), 1u);
}

TEST_F(NamePageTest, FinishMakesTheQueueFolderAndFillsTheEntry) {
  NamePageState& p = Page();
  const std::string root = sandbox_ / "queues";
  fs::create_directories(root);
  for (const std::string& folder : {root, root + "/"}) {
    sheet_.ready = false;
    p.nameEdit = "Cutter 2";
    p.folderEdit = folder;
    const auto out = p.Finish();
    EXPECT_TRUE(out.accepted) << folder;
    EXPECT_TRUE(sheet_.ready) << folder;
    EXPECT_EQ(sheet_.entry->Queue, "Cutter 2");
    EXPECT_EQ(sheet_.entry->DBFolder, root + "/Cutter 2") << folder;
    EXPECT_EQ(sheet_.entry->Computer, "TESTPC");
    EXPECT_EQ(sheet_.entry->DBFolderRemote, "");
    EXPECT_TRUE(fs::is_directory(root + "/Cutter 2"));
  }
  EXPECT_TRUE(sheet_.prompter.asked().empty());
  EXPECT_TRUE(shares_.lookups.empty()) << "not shared: no lookup";
}

TEST_F(NamePageTest, FinishRefusals) {
  NamePageState& p = Page();
  sheet_.names = {"cutter"};
  p.nameEdit = "CUTTER";
  sheet_.prompter.Then(Answer::Ok);
  auto out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.buttons, 1 | 8);
  EXPECT_EQ(sheet_.prompter.asked().back().text, "Device named CUTTER already exists. Please type another name.");
  EXPECT_EQ(sheet_.prompter.asked().back().caption, "Queue Name");

  p.nameEdit = "Fresh";
  p.folderEdit = "";
  sheet_.prompter.Then(Answer::Ok);
  out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.focus, NamePageState::Focus::QueueFolder);
  EXPECT_EQ(sheet_.prompter.asked().back().text, "Please define a queue folder.");

  p.nameEdit = "x=y";
  p.folderEdit = sandbox_.root().path();
  sheet_.prompter.Then(Answer::Ok);
  out = p.Finish();
  EXPECT_FALSE(out.accepted) << "a name the file cannot store";
  EXPECT_EQ(sheet_.prompter.asked().back().text, "Illegal character.");
  EXPECT_FALSE(fs::exists(sandbox_ / "x=y"));
  EXPECT_FALSE(sheet_.ready);
}

// Where the queue folders live, the folders above a missing queue folder
// are made with it; elsewhere only the folder the user named is made, and
// the refusal comes before the question.
TEST_F(NamePageTest, MissingQueueFolderIsMadeAfterOneQuestion) {
  NamePageState& p = Page();
  const std::string outside = sandbox_ / "new/deeper";
  p.nameEdit = "Cutter";
  p.folderEdit = outside;
  sheet_.prompter.Then(Answer::Ok);
  auto refused = p.Finish();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.focus, NamePageState::Focus::QueueFolder);
  EXPECT_EQ(p.folderEdit, outside) << "the folder text stays, to be mended";
  ASSERT_EQ(sheet_.prompter.asked().size(), 1u);
  EXPECT_EQ(sheet_.prompter.asked()[0].text,
            "the folder '" + (sandbox_ / "new") + "' above '" + outside +
                "' does not exist: outside the spooler folder only the folder you name is made, not the folders "
                "above it; make '" +
                (sandbox_ / "new") + "' yourself or choose a folder that exists");
  EXPECT_EQ(sheet_.prompter.asked()[0].icon, platform::Icon::Error);
  EXPECT_FALSE(fs::exists(sandbox_ / "new"));

  const std::string folder = QueueRootFolder() + "/new/deeper";
  p.nameEdit = "Cutter";
  p.folderEdit = folder;
  sheet_.prompter.Then(Answer::No);
  auto out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(p.folderEdit, "") << "No empties the queue folder";
  ASSERT_EQ(sheet_.prompter.asked().size(), 2u);
  EXPECT_EQ(sheet_.prompter.asked()[1].text, folder + "/Cutter \nFolder doesn't exist. Do you want to create it?")
      << "the question names the folder that will be made";
  EXPECT_EQ(sheet_.prompter.asked()[1].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(sheet_.prompter.asked()[1].icon, platform::Icon::Question);
  EXPECT_FALSE(fs::exists(QueueRootFolder() + "/new"));

  p.folderEdit = folder;
  sheet_.prompter.Then(Answer::Yes);
  out = p.Finish();
  EXPECT_TRUE(out.accepted);
  EXPECT_EQ(sheet_.prompter.asked().size(), 3u);
  EXPECT_TRUE(fs::is_directory(folder + "/Cutter"));
}

TEST_F(NamePageTest, FolderCreationFailures) {
  NamePageState& p = Page();
  p.nameEdit = "Cutter";
  p.folderEdit = sandbox_ / "bad?dir";
  sheet_.prompter.Then(Answer::Yes);
  sheet_.prompter.Then(Answer::Ok);
  auto out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(p.folderEdit, sandbox_ / "bad?dir") << "the folder text stays";
  EXPECT_EQ(sheet_.prompter.asked().back().text,
            "A file cannot contain any of the following characters:\n          \\ / : * ? \" < > |");
  EXPECT_EQ(sheet_.prompter.asked().back().icon, platform::Icon::Error);

  WriteWholeFile(sandbox_ / "plain-file", "x");
  p.folderEdit = sandbox_ / "plain-file/sub";
  sheet_.prompter.Then(Answer::Yes);
  sheet_.prompter.Then(Answer::Ok);
  out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(p.folderEdit, "") << "other failures empty the folder text";
  EXPECT_EQ(sheet_.prompter.asked().back().text, "Failed to create folder: " + (sandbox_ / "plain-file/sub/Cutter") +
                                                     ".\nCheck protection and free disk space.");
}

TEST_F(NamePageTest, SharingTheQueueAndTheSpoolerFolder) {
  NamePageState& p = Page();
  p.nameEdit = "A:B";
  p.NameLeft(false);
  p.sharedCheck = true;
  const std::string queueRoot = QueueRootFolder();
  ASSERT_TRUE(MakeDirectoryPath((queueRoot + "/").c_str()));
  const auto out = p.Finish();
  ASSERT_TRUE(out.accepted);
  ASSERT_EQ(shares_.added.size(), 2u);
  EXPECT_EQ(shares_.added[0], std::make_pair(std::string("AB"), queueRoot + "/AB"));
  EXPECT_EQ(shares_.added[1], std::make_pair(std::string("ZEQ"), SpoolerFolder()));
  EXPECT_EQ(shares_.checked, std::vector<std::string>{SpoolerFolder()});
  EXPECT_EQ(sheet_.entry->Queue, "A:B");
  EXPECT_EQ(sheet_.entry->DBFolder, queueRoot + "/AB");
  EXPECT_EQ(sheet_.entry->DBFolderRemote, "\\\\TESTPC\\AB");
  // The share is marked by the add, in the device's own commit; the page
  // records what it made so that a refused device takes it back.
  EXPECT_EQ(sheet_.made.sharedSection, "\\\\TESTPC\\AB");
  EXPECT_EQ(sheet_.made.shares, std::vector<std::string>{"AB"});
  EXPECT_EQ(sheet_.made.unownedShares, std::vector<std::string>{"ZEQ"});
  EXPECT_EQ(sheet_.made.folders, std::vector<std::string>{queueRoot + "/AB"});
}

TEST_F(NamePageTest, ShareLookupOutcomes) {
  struct Case {
    const char* what;
    ShareLookup lookup;
    bool addWorks;
    bool accepted;
    const char* message;  // "" none
    const char* remote;   // DBFolderRemote
    bool spoolerShared;
  };
  const Case cases[] = {
      {"free", ShareNameFree, true, true, "", "\\\\TESTPC\\Cutter", true},
      {"free, add fails", ShareNameFree, false, true, "", "", false},
      {"folder shared as", FolderSharedAs, true, true, "Device already shared as OLD.", "\\\\TESTPC\\OLD", true},
      {"same share", ShareExists, true, true, "", "\\\\TESTPC\\Cutter", true},
      {"name taken", ShareNameTaken, true, false, "The name Cutter  is already used. Please enter a defferent name", "",
       false},
      {"lookup failed", ShareLookupFailed, true, false, "", "", false},
  };
  for (const Case& c : cases) {
    FakeSheet sheet;
    FakeShares shares;
    shares.lookup = c.lookup;
    shares.addWorks = c.addWorks;
    shares.existingName = "OLD";
    shares.spoolerShared = 1;  // already shared: never added again
    NamePageState p(&sheet, shares, &sheet.prompter);
    p.Initialise();
    p.nameEdit = "Cutter";
    p.NameLeft(false);
    p.folderEdit = sandbox_.root().path();
    p.sharedCheck = true;
    if (*c.message) sheet.prompter.Then(Answer::Ok);
    const auto out = p.Finish();
    EXPECT_EQ(out.accepted, c.accepted) << c.what;
    EXPECT_EQ(sheet.prompter.asked().size(), *c.message ? 1u : 0u) << c.what;
    if (*c.message && !sheet.prompter.asked().empty()) {
      EXPECT_EQ(sheet.prompter.asked()[0].text, c.message) << c.what;
      EXPECT_EQ(sheet.prompter.asked()[0].caption, "Share Folder") << c.what;
    }
    EXPECT_EQ(sheet.entry->DBFolderRemote, c.remote) << c.what;
    EXPECT_EQ(sheet.ready, c.accepted) << c.what;
    if (c.lookup == ShareNameTaken) {
      EXPECT_EQ(p.shareEdit, "") << c.what;
      EXPECT_EQ(out.buttons, 1 | 8) << c.what;
    }
    EXPECT_EQ(!shares.checked.empty(), false) << c.what << ": a queue folder outside ZEQ names no spooler folder";
  }
}

TEST_F(NamePageTest, FinishWithoutLeavingTheNameSharesUnderTheNewName) {
  sheet_.entry->MachineModel = "Plotters";
  NamePageState& p = Page();
  EXPECT_EQ(p.shareEdit, "Plotters");
  p.nameEdit = "Big:Plot";  // typed, then Finish straight away
  p.folderEdit = sandbox_.root().path();
  p.sharedCheck = true;
  ASSERT_TRUE(p.Finish().accepted);
  ASSERT_EQ(shares_.added.size(), 1u) << "no ZEQ folder in this queue folder";
  EXPECT_EQ(shares_.added[0].first, "BigPlot");
  EXPECT_EQ(sheet_.entry->DBFolderRemote, "\\\\TESTPC\\BigPlot");
}

TEST_F(NamePageTest, ANameOfIllegalCharactersOnlyHasNoShareName) {
  NamePageState& p = Page();
  p.nameEdit = "::";
  p.NameLeft(false);
  p.folderEdit = sandbox_.root().path();
  p.sharedCheck = true;
  sheet_.prompter.Then(Answer::Ok);
  const auto out = p.Finish();
  EXPECT_FALSE(out.accepted);
  EXPECT_EQ(out.focus, NamePageState::Focus::ShareName);
  ASSERT_EQ(sheet_.prompter.asked().size(), 1u);
  EXPECT_EQ(sheet_.prompter.asked()[0].text, "Please define a share name.");
}

}  // namespace
}  // namespace outrig::test
