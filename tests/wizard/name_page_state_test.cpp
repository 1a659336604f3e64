/*
 * Drives the naming page's state object without a window: tests write its edit fields, call
 * NameLeft, Finish or PlanRefused, and read back acceptance, focus and buttons. FakeSheet supplies
 * the entry, registry and names in use and keeps the plan that Finish hands over, while FakeShares
 * takes the place of the share system. Page() initialises and activates one page per test on first
 * use, so what the page is to open with must be set on the fakes before that call. An answer is
 * queued on the prompter before the step that will ask.
 */
#include "wizard/name_page_state.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "config/folders.h"
#include "config/profile.h"
#include "config/spooler_file.h"
#include "registry/queue_folder.h"
#include "tests/support/profile_sandbox.h"
#include "tests/wizard/fake_sheet.h"
#include "tests/support/fake_shares.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using test::FakeShares;
using wizard::NamePageState;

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

  // Members are destroyed in reverse order, so page_ goes first, while the sheet, shares and
  // prompter it was given still exist; the sandbox goes last.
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
  // With a name the value is 1 | 4, with an empty one 1 | 8; a Finish refused for a name in use
  // returns the same 1 | 8.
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
    // Page() initialises only once, so each kind needs a page of its own. The kind is matched
    // without regard to case, and Print and Other share the queue label.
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
  // A colon is accepted in the device name but dropped from the proposed share name: A:B gives AB.
  p.nameEdit = "A:B";
  EXPECT_TRUE(p.NameLeft(false).accepted);
  EXPECT_EQ(p.shareEdit, "AB");

  p.nameEdit = "Big=1";
  sheet_.prompter.Then(Answer::Ok);
  const auto refused = p.NameLeft(false);
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.focus, NamePageState::Focus::Name);
  // The selection starts at the offending character: in Big=1 the equals sign is at index 3,
  // counted from zero.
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

// Finish asks for what is to be made and makes nothing itself: the add
// carries the plan out (tests/manager).
TEST_F(NamePageTest, FinishHandsOverThePlanAndMakesNothing) {
  NamePageState& p = Page();
  const std::string root = sandbox_ / "queues";
  // The root is given without and with a closing slash. The plan keeps it as typed in queueRoot,
  // yet folder has a single slash before Cutter 2 both times.
  for (const std::string& folder : {root, root + "/"}) {
    sheet_.ready = false;
    sheet_.plan.reset();
    p.nameEdit = "Cutter 2";
    p.folderEdit = folder;
    const auto out = p.Finish();
    EXPECT_TRUE(out.accepted) << folder;
    EXPECT_TRUE(sheet_.ready) << folder;
    ASSERT_TRUE(sheet_.plan) << folder;
    EXPECT_EQ(sheet_.plan->name, "Cutter 2");
    EXPECT_EQ(sheet_.plan->queueRoot, folder);
    EXPECT_EQ(sheet_.plan->folder, root + "/Cutter 2") << folder;
    EXPECT_FALSE(sheet_.plan->share);
    EXPECT_EQ(sheet_.plan->shares, &shares_);
  }
  EXPECT_FALSE(fs::exists(root)) << "not even the missing queue root";
  EXPECT_EQ(sheet_.entry->Queue, "") << "the add records the device, not the page";
  EXPECT_TRUE(sheet_.made.Empty());
  EXPECT_TRUE(sheet_.prompter.asked().empty()) << "the folder question is the add's";
  EXPECT_TRUE(shares_.lookups.empty() && shares_.added.empty());
}

// The queue folder the page shows and the plan names is the naming rule's:
// another device's folder gets _2, _3 after it.
TEST_F(NamePageTest, ThePlannedFolderAvoidsTheFoldersOfOtherDevices) {
  // Two local devices hold /q/AB and /q/AB_2/, so AB moves on to AB_3; the closing slash does not
  // hide the second folder. A remote device's folder does not count, which leaves /q/Other free.
  DeviceRegistry registry(sandbox_ / "spool", "Plot");
  for (const char* folder : {"/q/AB", "/q/AB_2/"}) {
    DeviceEntry e("Plot");
    e.Queue = folder;
    e.DBFolder = folder;
    registry.Entries.push_back(e);
  }
  DeviceEntry remote("Plot");
  remote.IsRemote = true;
  remote.DBFolder = "/q/Other";
  registry.Entries.push_back(remote);
  sheet_.registry = &registry;
  NamePageState& p = Page();
  struct Case {
    const char* name;
    const char* folder;
  };
  const Case cases[] = {{"A/B", "/q/AB_3"}, {"AB", "/q/AB_3"}, {"Other", "/q/Other"}, {"New", "/q/New"}};
  for (const Case& c : cases) {
    p.nameEdit = c.name;
    p.folderEdit = "/q";
    EXPECT_EQ(p.FolderToBeMade(), c.folder) << c.name;
    // Finish reserves nothing: A/B is planned into /q/AB_3, and AB in the next round gets the same
    // folder because the registry has not changed.
    ASSERT_TRUE(p.Finish().accepted) << c.name;
    EXPECT_EQ(sheet_.plan->folder, c.folder) << c.name;
  }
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

  // Finish checks the name itself, with no NameLeft before it. The folder is filled in again so
  // that the refusal is about the name.
  p.nameEdit = "x=y";
  p.folderEdit = sandbox_.root().path();
  sheet_.prompter.Then(Answer::Ok);
  out = p.Finish();
  EXPECT_FALSE(out.accepted) << "a name the file cannot store";
  EXPECT_EQ(sheet_.prompter.asked().back().text, "Illegal character.");
  EXPECT_FALSE(fs::exists(sandbox_ / "x=y"));
  EXPECT_FALSE(sheet_.ready);
}

// The second step: the add refused the plan part way and said why; the
// page shows what the user mends.
TEST_F(NamePageTest, APlanRefusedPartWayIsMendedOnThePage) {
  using wizard::PlanMend;
  struct Case {
    PlanMend mend;
    bool accepted;
    NamePageState::Focus focus;
    bool folderKept, shareNameKept;
    int buttons;
  };
  // Two rows clear a field: NewQueueFolder empties the folder and ShareName the share name.
  // ShareName puts the focus on the name, not on the share name, and is the one row whose buttons
  // are not -1.
  const Case cases[] = {
      {PlanMend::None, true, NamePageState::Focus::None, true, true, -1},
      {PlanMend::Stay, false, NamePageState::Focus::None, true, true, -1},
      {PlanMend::QueueFolder, false, NamePageState::Focus::QueueFolder, true, true, -1},
      {PlanMend::NewQueueFolder, false, NamePageState::Focus::QueueFolder, false, true, -1},
      {PlanMend::ShareName, false, NamePageState::Focus::Name, true, false, 1 | 8},
  };
  const std::string root = sandbox_ / "queues";
  for (const Case& c : cases) {
    // The loop variable refers into the array, so the pointer difference is the row's index; a
    // copy would break this.
    const auto i = &c - cases;
    NamePageState& p = Page();
    // All rows use the same page, so each refills what an earlier one may have cleared. The share
    // name is not typed: Finish derives it from the name.
    p.nameEdit = "Cutter";
    p.folderEdit = root;
    p.sharedCheck = true;
    ASSERT_TRUE(p.Finish().accepted) << i;
    const auto out = p.PlanRefused(c.mend);
    EXPECT_EQ(out.accepted, c.accepted) << i;
    EXPECT_EQ(out.focus, c.focus) << i;
    EXPECT_EQ(out.buttons, c.buttons) << i;
    EXPECT_EQ(p.folderEdit, c.folderKept ? root : "") << i;
    EXPECT_EQ(p.shareEdit, c.shareNameKept ? "Cutter" : "") << i;
    EXPECT_EQ(p.nameEdit, "Cutter") << i;
  }
  EXPECT_TRUE(sheet_.prompter.asked().empty()) << "the add told why, not the page";
}

TEST_F(NamePageTest, FinishWithoutLeavingTheNameSharesUnderTheNewName) {
  sheet_.entry->MachineModel = "Plotters";
  NamePageState& p = Page();
  EXPECT_EQ(p.shareEdit, "Plotters");
  p.nameEdit = "Big:Plot";  // typed, then Finish straight away
  p.folderEdit = sandbox_.root().path();
  p.sharedCheck = true;
  // The share name still reads Plotters here, so Finish has to derive it anew. Big:Plot loses its
  // colon in both the share name and the folder.
  ASSERT_TRUE(p.Finish().accepted);
  ASSERT_TRUE(sheet_.plan);
  EXPECT_TRUE(sheet_.plan->share);
  EXPECT_EQ(sheet_.plan->shareName, "BigPlot");
  EXPECT_EQ(sheet_.plan->folder, std::string(sandbox_.root().path()) + "/BigPlot");
  EXPECT_TRUE(shares_.added.empty()) << "the add shares it";
}

TEST_F(NamePageTest, ANameOfIllegalCharactersOnlyHasNoShareName) {
  NamePageState& p = Page();
  // Both characters are dropped from the share name, which leaves it empty. NameLeft says nothing
  // about that, as the single question below shows; Finish, with sharing ticked, refuses it.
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
