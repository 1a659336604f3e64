// The add carries out the name page's plan: the folder question, the
// making, the shares and the recording in the device, each refusal told as
// the page told it and leaving nothing made; through the wizard's Finish
// the guard comes first and the file, read again under its lock, may hold no
// device with the planned queue folder.

#include "manager/queue_making.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config/folders.h"
#include "manager/device_operations.h"
#include "net/made_for_device.h"
#include "registry/device_registry.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/fake_shares.h"
#include "tests/support/scripted_prompter.h"
#include "wizard/queue_plan.h"
#include "wizard/wizard_session.h"

namespace outrig {
namespace {

namespace fs = std::filesystem;
using manager::FolderMaking;
using manager::Outcome;
using platform::Answer;
using wizard::PlanMend;

TEST(QueueFolderMaking, MakesEveryMissingFolderOutermostFirst) {
  test::TempFolder dir;
  std::vector<std::string> made;
  EXPECT_EQ(manager::MakeQueueFolder(dir / "q/r/Cutter 2", &made), FolderMaking::Made);
  EXPECT_TRUE(fs::is_directory(dir / "q/r/Cutter 2"));
  EXPECT_EQ(made, (std::vector<std::string>{dir / "q", dir / "q/r", dir / "q/r/Cutter 2"}));
  EXPECT_EQ(manager::MakeQueueFolder(dir / "q/r/Cutter 2"), FolderMaking::Made) << "an existing folder is made already";
  EXPECT_EQ(manager::MakeQueueFolder(dir / "q/bad*name/x"), FolderMaking::IllegalName);
  EXPECT_FALSE(fs::exists(dir / "q/bad*name"));
  EXPECT_EQ(manager::MakeQueueFolder("relative"), FolderMaking::Failed);
  // A file in the way.
  test::WriteWholeFile(dir / "file", "x");
  EXPECT_EQ(manager::MakeQueueFolder(dir / "file/sub"), FolderMaking::Failed);
}

class QueueMakingTest : public test::ManagerTest {
 protected:
  wizard::QueuePlan Plan(const std::string& name, const std::string& root, bool share = false) {
    return wizard::PlanQueue(nullptr, shares_, name, root, share);
  }
  manager::Result CarryOut(const wizard::QueuePlan& plan) {
    return manager::CarryOutQueuePlan(plan, entry_, made_, &prompter_);
  }

  test::FakeShares shares_;
  test::ScriptedPrompter prompter_;
  DeviceEntry entry_{"Plot"};
  MadeForDevice made_;
};

TEST_F(QueueMakingTest, MakesTheQueueFolderAndFillsTheEntry) {
  const std::string root = sandbox_ / "queues";
  fs::create_directories(root);
  for (const std::string& folder : {root, root + "/"}) {
    entry_ = DeviceEntry("Plot");
    ASSERT_TRUE(CarryOut(Plan("Cutter 2", folder)).Ok()) << folder;
    EXPECT_EQ(entry_.Queue, "Cutter 2");
    EXPECT_EQ(entry_.DBFolder, root + "/Cutter 2") << folder;
    EXPECT_EQ(entry_.Computer, "TESTPC");
    EXPECT_EQ(entry_.DBFolderRemote, "");
    EXPECT_TRUE(fs::is_directory(root + "/Cutter 2"));
    // Not shared: the jobs are the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat((root + "/Cutter 2").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << folder;
  }
  EXPECT_EQ(made_.folders, std::vector<std::string>{root + "/Cutter 2"}) << "made once, recorded once";
  EXPECT_TRUE(prompter_.asked().empty());
  EXPECT_TRUE(shares_.lookups.empty()) << "not shared: no lookup";
}

// Where the queue folders live, the folders above a missing queue folder
// are made with it, after one question; elsewhere only the folder the user
// named is made, and the refusal comes before the question.
TEST_F(QueueMakingTest, MissingQueueFolderIsMadeAfterOneQuestion) {
  const std::string outside = sandbox_ / "new/deeper";
  const manager::Result refused = CarryOut(Plan("Cutter", outside));
  EXPECT_EQ(refused.outcome, Outcome::QueueFolderRefused);
  EXPECT_EQ(manager::MendOf(refused), PlanMend::QueueFolder) << "the folder text stays, to be mended";
  EXPECT_TRUE(prompter_.asked().empty()) << "no question before the refusal";
  prompter_.Then(Answer::Ok);
  manager::Tell(refused, &prompter_);
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text,
            "the folder '" + (sandbox_ / "new") + "' above '" + outside +
                "' does not exist: outside the spooler folder only the folder you name is made, not the folders "
                "above it; make '" +
                (sandbox_ / "new") + "' yourself or choose a folder that exists");
  EXPECT_EQ(prompter_.asked()[0].caption, "Queue Folder");
  EXPECT_EQ(prompter_.asked()[0].icon, platform::Icon::Error);
  EXPECT_FALSE(fs::exists(sandbox_ / "new"));

  const std::string folder = QueueRootFolder() + "/new/deeper";
  prompter_.Then(Answer::No);
  const manager::Result declined = CarryOut(Plan("Cutter", folder));
  EXPECT_EQ(declined.outcome, Outcome::QueueFolderDeclined);
  EXPECT_EQ(manager::MendOf(declined), PlanMend::NewQueueFolder) << "No empties the queue folder";
  EXPECT_EQ(manager::MessageOf(declined), "") << "the user chose it";
  ASSERT_EQ(prompter_.asked().size(), 2u);
  EXPECT_EQ(prompter_.asked()[1].text, folder + "/Cutter \nFolder doesn't exist. Do you want to create it?")
      << "the question names the folder that will be made";
  EXPECT_EQ(prompter_.asked()[1].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(prompter_.asked()[1].icon, platform::Icon::Question);
  EXPECT_FALSE(fs::exists(QueueRootFolder() + "/new"));
  EXPECT_EQ(entry_.Queue, "") << "a refused plan records nothing";

  prompter_.Then(Answer::Yes);
  EXPECT_TRUE(CarryOut(Plan("Cutter", folder)).Ok());
  EXPECT_EQ(prompter_.asked().size(), 3u);
  EXPECT_TRUE(fs::is_directory(folder + "/Cutter"));
  EXPECT_EQ(made_.folders.back(), folder + "/Cutter");
  EXPECT_EQ(made_.folders[made_.folders.size() - 2], folder);
}

// Each refusal is told with the page's text, caption and icon, and takes
// back what the plan made on the way.
TEST_F(QueueMakingTest, FolderCreationFailures) {
  test::WriteWholeFile(sandbox_ / "plain-file", "x");
  struct Case {
    std::string root;
    Outcome outcome;
    PlanMend mend;
    std::string text;
    platform::Icon icon;
  };
  const Case cases[] = {
      {sandbox_ / "bad?dir", Outcome::QueueFolderIllegal, PlanMend::QueueFolder,
       "A file cannot contain any of the following characters:\n          \\ / : * ? \" < > |", platform::Icon::Error},
      {sandbox_ / "plain-file/sub", Outcome::QueueFolderNotMade, PlanMend::NewQueueFolder,
       "Failed to create folder: " + (sandbox_ / "plain-file/sub/Cutter") + ".\nCheck protection and free disk space.",
       platform::Icon::None},
  };
  for (const Case& c : cases) {
    test::ScriptedPrompter prompter{Answer::Yes, Answer::Ok};
    const manager::Result r = manager::CarryOutQueuePlan(Plan("Cutter", c.root), entry_, made_, &prompter);
    EXPECT_EQ(r.outcome, c.outcome) << c.root;
    EXPECT_EQ(manager::MendOf(r), c.mend) << c.root;
    manager::Tell(r, &prompter);
    ASSERT_EQ(prompter.asked().size(), 2u) << c.root << ": the question, then why";
    EXPECT_EQ(prompter.asked()[1].text, c.text);
    EXPECT_EQ(prompter.asked()[1].caption, "Queue Folder");
    EXPECT_EQ(prompter.asked()[1].icon, c.icon);
    EXPECT_TRUE(made_.Empty()) << c.root;
  }
}

TEST_F(QueueMakingTest, SharingTheQueueAndTheSpoolerFolder) {
  const std::string queueRoot = QueueRootFolder();
  fs::create_directories(queueRoot);
  ASSERT_TRUE(CarryOut(Plan("A:B", queueRoot, true)).Ok());
  ASSERT_EQ(shares_.added.size(), 2u);
  EXPECT_EQ(shares_.added[0], std::make_pair(std::string("AB"), queueRoot + "/AB"));
  EXPECT_EQ(shares_.added[1], std::make_pair(std::string("ZEQ"), outrig::SpoolerFolder()));
  EXPECT_EQ(shares_.checked, std::vector<std::string>{outrig::SpoolerFolder()});
  EXPECT_EQ(entry_.Queue, "A:B");
  EXPECT_EQ(entry_.DBFolder, queueRoot + "/AB");
  EXPECT_EQ(entry_.DBFolderRemote, "\\\\TESTPC\\AB");
  // The share is marked by the add, in the device's own commit; what was
  // made is recorded so that a refused device takes it back.
  EXPECT_EQ(made_.sharedSection, "\\\\TESTPC\\AB");
  EXPECT_EQ(made_.shares, std::vector<std::string>{"AB"});
  EXPECT_EQ(made_.unownedShares, std::vector<std::string>{"ZEQ"});
  EXPECT_EQ(made_.folders, std::vector<std::string>{queueRoot + "/AB"});
  EXPECT_EQ(made_.service, &shares_);
}

TEST_F(QueueMakingTest, ShareLookupOutcomes) {
  struct Case {
    const char* what;
    ShareLookup lookup;
    bool addWorks;
    Outcome outcome;
    const char* message;  // "" none
    const char* remote;   // DBFolderRemote
  };
  const Case cases[] = {
      {"free", ShareNameFree, true, Outcome::Done, "", "\\\\TESTPC\\Cutter"},
      {"free, add fails", ShareNameFree, false, Outcome::Done, "", ""},
      {"folder shared as", FolderSharedAs, true, Outcome::Done, "Device already shared as OLD.", "\\\\TESTPC\\OLD"},
      {"same share", ShareExists, true, Outcome::Done, "", "\\\\TESTPC\\Cutter"},
      {"name taken", ShareNameTaken, true, Outcome::ShareNameTaken,
       "The name Cutter  is already used. Please enter a defferent name", ""},
      {"lookup failed", ShareLookupFailed, true, Outcome::ShareUnavailable, "", ""},
  };
  const std::string root = sandbox_ / "queues";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(root);
    test::FakeShares shares;
    shares.lookup = c.lookup;
    shares.addWorks = c.addWorks;
    shares.existingName = "OLD";
    shares.spoolerShared = 1;  // already shared: never added again
    test::ScriptedPrompter prompter{Answer::Ok};
    DeviceEntry entry("Plot");
    MadeForDevice made;
    const manager::Result r =
        manager::CarryOutQueuePlan(wizard::PlanQueue(nullptr, shares, "Cutter", root, true), entry, made, &prompter);
    EXPECT_EQ(r.outcome, c.outcome);
    manager::Tell(r, &prompter);
    EXPECT_EQ(prompter.asked().size(), *c.message ? 1u : 0u);
    if (*c.message && !prompter.asked().empty()) {
      EXPECT_EQ(prompter.asked()[0].text, c.message);
      EXPECT_EQ(prompter.asked()[0].caption, "Share Folder");
    }
    EXPECT_EQ(entry.DBFolderRemote, c.remote);
    EXPECT_EQ(manager::MendOf(r), c.lookup == ShareNameTaken      ? PlanMend::ShareName
                                  : c.lookup == ShareLookupFailed ? PlanMend::Stay
                                                                  : PlanMend::None);
    // A refused share takes back the folder made for it.
    EXPECT_EQ(fs::exists(root + "/Cutter"), r.Ok());
    EXPECT_TRUE(shares.checked.empty()) << "a queue folder outside ZEQ names no spooler folder";
    fs::remove_all(root);
  }
}

// Through the wizard's Finish: the guard, the plan, the add in one commit.
class PlannedAddTest : public QueueMakingTest {
 protected:
  static constexpr char kBase[] = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";
  void SetUp() override {
    WriteSpoolerFile(kBase);
    ASSERT_EQ(Load(registry_), 0);
    fs::create_directories(QueueRoot());
  }
  std::string QueueRoot() const { return sandbox_ / "queues"; }
  // The session as the pages leave it when the name page's Finish accepted.
  manager::Result Finish(wizard::WizardSession& session, const std::string& name, bool share = false) {
    session.CurrentEntry()->DriverName = "Others";
    session.CurrentEntry()->MachineModel = "Plotters";
    session.MarkDeviceReady();
    session.SetQueuePlan(wizard::PlanQueue(&session, shares_, name, QueueRoot(), share));
    return manager::FinishSession(session, &prompter_);
  }

  DeviceRegistry registry_{SpoolerFolder(), "Plot"};
};

TEST_F(PlannedAddTest, TheAddRecordsWhatThePlanMade) {
  wizard::WizardSession session(&registry_, &prompter_);
  ASSERT_TRUE(Finish(session, "Cutter", true).Ok());
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Cutter", "DBFolder"), QueueRoot() + "/Cutter");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Cutter", "DBFolderRemote"), "\\\\TESTPC\\Cutter");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Cutter", "Shared"), "TRUE");
  EXPECT_EQ(session.CurrentEntry()->DBFolder, QueueRoot() + "/Cutter");
  EXPECT_TRUE(session.Made()->Empty()) << "the device keeps what was made";
  EXPECT_TRUE(fs::is_directory(QueueRoot() + "/Cutter"));
  EXPECT_TRUE(shares_.removed.empty());
}

// The guard asks before anything is made: declined, the file stays read-only
// and no folder or share is made.
TEST_F(PlannedAddTest, TheGuardComesFirst) {
  ASSERT_EQ(::chmod(SpoolerFile().c_str(), 0444), 0);
  prompter_.Then(Answer::No);
  wizard::WizardSession session(&registry_, &prompter_);
  const manager::Result r = Finish(session, "Cutter", true);
  EXPECT_EQ(r.outcome, Outcome::NotWritable);
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].buttons, platform::Buttons::YesNo);
  EXPECT_FALSE(fs::exists(QueueRoot() + "/Cutter"));
  EXPECT_TRUE(shares_.lookups.empty() && shares_.added.empty());
  EXPECT_EQ(SpoolerText(), kBase);
  ::chmod(SpoolerFile().c_str(), 0644);
}

// The queue folder was free in the list read when the wizard opened; another
// process has since added a device with that folder. The file, read under
// its lock, says so: nothing is written, and that device's folder stays.
TEST_F(PlannedAddTest, AQueueFolderTakenMeanwhileIsRefusedUnderTheLock) {
  const std::string folder = QueueRoot() + "/Cutter";
  const std::string other = std::string(kBase) +
                            "Other=Plot\r\n[\\\\TESTPC\\Other]\r\nType=Plot\r\nDBFolder=" + folder +
                            "\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";
  struct Case {
    const char* what;
    std::string file;
    bool refused;
  };
  const Case cases[] = {
      {"a device of the file has it", other, true},
      // outrig's own adds list a device by its queue and port, not by its kind
      {"listed as its queue on its port",
       std::string(kBase) + "Other=Other on COM1:\r\n[\\\\TESTPC\\Other]\r\nType=Plot\r\nDBFolder=" + folder + "\r\n",
       true},
      {"with a '/' after it",
       other.substr(0, other.find("\r\nDriverName")) + "/" + other.substr(other.find("\r\nDriverName")), true},
      {"a device of another kind",
       std::string(kBase) + "Other=Print\r\n[\\\\TESTPC\\Other]\r\nDBFolder=" + folder + "\r\n", false},
      {"a device of another kind, listed as its queue on its port",
       std::string(kBase) + "Other=Other on LPT1:\r\n[\\\\TESTPC\\Other]\r\nType=Print\r\nDBFolder=" + folder + "\r\n",
       false},
      {"a leftover section without a listing",
       std::string(kBase) + "[\\\\TESTPC\\Other]\r\nDBFolder=" + folder + "\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSpoolerFile(kBase);
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 0);
    fs::create_directory(folder);  // the other process made it
    WriteSpoolerFile(c.file);
    wizard::WizardSession session(&registry, &prompter_);
    session.CurrentEntry()->DriverName = "Others";
    session.MarkDeviceReady();
    session.SetQueuePlan(wizard::PlanQueue(&session, shares_, "Cutter", QueueRoot(), false));
    const manager::Result r = manager::FinishSession(session, &prompter_);
    if (c.refused) {
      EXPECT_EQ(r.outcome, Outcome::QueueFolderInUse);
      EXPECT_EQ(manager::MessageOf(r),
                "The queue folder " + folder + " is already the queue folder of the device Other; nothing was added.");
      EXPECT_EQ(manager::MendOf(r), PlanMend::QueueFolder);
      EXPECT_EQ(SpoolerText(), c.file);
      EXPECT_TRUE(fs::is_directory(folder)) << "the other device's folder stays";
    } else {
      EXPECT_TRUE(r.Ok()) << manager::MessageOf(r);
    }
    fs::remove_all(folder);
  }
}

// A name the list or the file already has is refused before the guard asks
// about a read-only file: no yes makes the file writable, and nothing is
// made, for an add that writes nothing.
TEST_F(PlannedAddTest, ANameTakenIsRefusedBeforeTheGuardAsks) {
  struct Case {
    const char* what;
    const char* kind;  // of the list the device is added to
    int listed;        // devices that list holds
  };
  const Case cases[] = {
      {"a device of the list", "Plot", 1},
      {"a device of another kind, in the file only", "Engrave", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSpoolerFile(std::string(kBase) +
                     "Cutter=Cutter on COM1:\r\n[\\\\TESTPC\\Cutter]\r\nType=Plot\r\n"
                     "DBFolder=/q/Cutter\r\n");
    DeviceRegistry registry(SpoolerFolder(), c.kind);
    ASSERT_EQ(Load(registry), c.listed);
    const std::string before = SpoolerText();
    ASSERT_EQ(::chmod(SpoolerFile().c_str(), 0444), 0);
    test::ScriptedPrompter prompter;
    prompter.Then(Answer::Yes);
    wizard::WizardSession session(&registry, &prompter);
    session.CurrentEntry()->DriverName = "Others";
    session.CurrentEntry()->MachineModel = "Plotters";
    session.MarkDeviceReady();
    session.SetQueuePlan(wizard::PlanQueue(&session, shares_, "cutter", QueueRoot(), true));
    const manager::Result r = manager::FinishSession(session, &prompter);
    EXPECT_EQ(r.outcome, Outcome::AlreadyExists);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(fs::status(SpoolerFile()).permissions() & fs::perms::owner_write, fs::perms::none) << "still read-only";
    EXPECT_EQ(SpoolerText(), before);
    EXPECT_FALSE(fs::exists(QueueRoot() + "/cutter"));
    EXPECT_TRUE(shares_.added.empty());
    ::chmod(SpoolerFile().c_str(), 0644);
  }
}

// A folder made for a device the file then refuses goes again.
TEST_F(PlannedAddTest, ARefusedAddTakesBackTheFolderItMade) {
  wizard::WizardSession session(&registry_, &prompter_);
  WriteSpoolerFile(std::string(kBase) + "Cutter=Plot\r\n");  // added meanwhile, by name
  const manager::Result r = Finish(session, "Cutter");
  EXPECT_EQ(r.outcome, Outcome::AlreadyExists);
  EXPECT_EQ(manager::MendOf(r), PlanMend::None) << "not the plan's: the sheet tells it and closes";
  EXPECT_FALSE(fs::exists(QueueRoot() + "/Cutter"));
  EXPECT_TRUE(session.Made()->Empty());
}

}  // namespace
}  // namespace outrig
