/*
 * Tests adding, deleting and looking up shared folders through Samba's net and testparm programs.
 * A FakeRunner gives scripted answers, matched by a command's leading words, and records the
 * calls; a FakeMachine supplies the computer name, and a ScriptedPrompter records the messages.
 * Most tests use CAPINetWIN_NT directly, the others go through CAPINetworkInterface, which must be
 * opened with OpenService before it can share or look up anything. Many checks are about commands
 * that must not run, so tests clear the recorded calls between cases. The notice that sharing is
 * unavailable is remembered across objects and has to be reset between tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>

#include <string>
#include <vector>

#include "net/net_api.h"
#include "net/usershare.h"
#include "tests/support/fake_runner.h"
#include "tests/support/fake_machine.h"
#include "registry/device_registry.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using platform::Answer;
using test::FakeMachine;
using test::FakeRunner;
using test::ScriptedPrompter;
using Argv = std::vector<std::string>;

// Recorded from "net usershare info --long" on a machine with two user shares.
constexpr char kInfoTwoShares[] =
    "[PLOT1]\n"
    "path=/srv/q/plot1\n"
    "comment=\n"
    "usershare_acl=S-1-1-0:F,\n"
    "guest_ok=n\n"
    "\n"
    "[Cutter]\n"
    "path=/srv/q/Cutter\n"
    "comment=Plot queue 1\n"
    "usershare_acl=S-1-1-0:R,\n"
    "guest_ok=n\n"
    "\n";

// Recorded from "testparm -s": a configured share, plus sections that serve
// no folder of their own.
constexpr char kTestparm[] =
    "# Global parameters\n"
    "[global]\n"
    "\tpath = /not/a/share\n"
    "\tusershare path = /var/lib/samba/usershares\n"
    "\n"
    "\n"
    "[homes]\n"
    "\tbrowseable = No\n"
    "\n"
    "\n"
    "[printers]\n"
    "\tpath = /var/tmp\n"
    "\tprintable = Yes\n"
    "\n"
    "\n"
    "[Archive]\n"
    "\tpath = /srv/archive\n"
    "\tread only = Yes\n";

// Gives each test a computer named PC7 with two user shares, PLOT1 and Cutter, and one configured
// share, Archive.
class ShareServiceTest : public ::testing::Test {
 protected:
  ShareServiceTest() : scope_(machine_) {
    machine_.computerName = "PC7";
    // The notice is shown once per process. Without this reset, a notice from an earlier test
    // would keep the message expected here from appearing; the destructor resets it again for the
    // tests that follow.
    ResetSharingUnavailableNotice();
    runner_.Shares(kInfoTwoShares, kTestparm);
  }
  ~ShareServiceTest() override { ResetSharingUnavailableNotice(); }

  // machine_ must stay ahead of scope_: members are built in this order, and scope_ is constructed
  // from machine_ and destroyed before it.
  FakeMachine machine_;
  FakeMachine::Scope scope_;
  FakeRunner runner_;
};

// ---------------------------------------------------------------------------
// Opening the service

TEST_F(ShareServiceTest, OpensWhereUserSharesWork) {
  CAPINetworkInterface net(&runner_);
  ScriptedPrompter owner;
  // Opening succeeds when the computer has a name and Samba can list its user shares; the next two
  // tests take away one of these each.
  EXPECT_TRUE(net.OpenService(&owner));
  EXPECT_TRUE(net.IsOpen());
  EXPECT_EQ(net.PlatformKind, 1u);
  EXPECT_EQ(net.GetMachineName(), "PC7");
  EXPECT_TRUE(owner.asked().empty());
}

TEST_F(ShareServiceTest, UnavailableUserSharesCloseTheServiceAndTellWhyOnce) {
  struct Case {
    const char* name;
    bool notFound;
    std::string err;
    std::string expectedInText;
  };
  const std::vector<Case> cases = {
      {"no net program", true, "", "The Samba program \"net\" was not found."},
      {"max shares 0", false, "net usershare: usershares are currently disabled\n",
       "usershares are currently disabled"},
      {"usershare folder missing", false,
       "net usershare: cannot open usershare directory /var/lib/samba/usershares. Error No such file or "
       "directory\nPlease ask your system administrator to enable user sharing.\n",
       "cannot open usershare directory /var/lib/samba/usershares. Error No such file or directory\nPlease ask "
       "your system administrator to enable user sharing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own first message, so the memory of the previous case's notice is wiped.
    ResetSharingUnavailableNotice();
    FakeRunner runner;
    // For the first case nothing is scripted, and the fake then reports net as a program that was
    // not found. In the others net runs but ends with 255, and Samba's own reason has to reach the
    // message.
    if (!c.notFound) runner.Answer({"net", "usershare", "info"}, 255, "", c.err);
    ScriptedPrompter owner{Answer::Ok};

    CAPINetworkInterface net(&runner);
    EXPECT_FALSE(net.OpenService(&owner));
    EXPECT_FALSE(net.IsOpen());
    ASSERT_EQ(owner.asked().size(), 1u);
    EXPECT_EQ(owner.asked()[0].caption, "Share Folder");
    EXPECT_NE(owner.asked()[0].text.find(c.expectedInText), std::string::npos) << owner.asked()[0].text;
    // Whatever the reason, the message says who can mend it.
    EXPECT_NE(owner.asked()[0].text.find("administrator"), std::string::npos) << owner.asked()[0].text;

    // A second holder in the same process fails the same way without a word.
    CAPINetworkInterface again(&runner);
    // The notice was already given through net, so this failure returns false but leaves the count
    // of messages at one.
    EXPECT_FALSE(again.OpenService(&owner));
    EXPECT_EQ(owner.asked().size(), 1u);

    // Without a service everything fails quietly.
    std::string path = "untouched";
    std::string name = "Q";
    EXPECT_FALSE(net.AddShare("Q", "/srv/q"));
    EXPECT_FALSE(net.DeleteShare("Q"));
    EXPECT_EQ(net.GetSharePath("PLOT1", path), 0);
    EXPECT_EQ(path, "untouched");
    // The answer is ShareLookupFailed rather than ShareNameFree, so a caller cannot mistake a
    // closed service for a name that is free to use.
    EXPECT_EQ(net.FindShare("/srv/q", name), ShareLookupFailed);
    // The computer's name does not depend on Samba and stays available while the service is
    // closed.
    EXPECT_EQ(net.GetMachineName(), "PC7");
  }
}

TEST_F(ShareServiceTest, WithoutAComputerNameThereIsNoServiceAndTheNameFallsBack) {
  machine_.computerName = "";
  CAPINetworkInterface net(&runner_);
  ScriptedPrompter owner;
  EXPECT_FALSE(net.OpenService(&owner));
  EXPECT_FALSE(net.IsOpen());
  // Unlike an unavailable Samba, a missing computer name also costs the name itself, and a fixed
  // text takes its place.
  EXPECT_EQ(net.GetMachineName(), "MyComputer");
  // The name is checked before Samba is asked, so no command has run.
  EXPECT_TRUE(runner_.calls.empty());
}

TEST_F(ShareServiceTest, MachineNameLosesLeadingBlanks) {
  machine_.computerName = "  PC7";
  CAPINetWIN_NT service(nullptr, &runner_);
  EXPECT_EQ(service.GetMachineName(), "PC7");
  // Returns the length of the name after its leading blanks are removed: "  PC7" has five
  // characters, three are counted.
  EXPECT_EQ(service.LoadMachineName(), 3);
  EXPECT_EQ(service.GetPlatformName(), "WINDOWS NT");
  machine_.computerName = "";
  // Zero means that no name could be loaded; the one held from before is not overwritten.
  EXPECT_EQ(service.LoadMachineName(), 0);
  EXPECT_EQ(service.GetMachineName(), "PC7");  // kept as it was
}

// ---------------------------------------------------------------------------
// Adding shares

TEST_F(ShareServiceTest, AddRunsUsershareAddWithSafeAccessAndNoGuests) {
  struct Case {
    std::string name;
    std::string path;
    Argv expected;
  };
  // The arguments of "usershare add" go by position: name, folder, comment, access list, guest
  // setting. The empty comment must therefore stay, or the access list would be taken for the
  // comment. S-1-1-0 is Everyone; F gives full access, R read access. The ZEQ share gets R however
  // its name is written, the queues get F because other computers have to write into them.
  const std::vector<Case> cases = {
      {"Plotter",
       "/srv/q/Plotter",
       {"net", "usershare", "add", "Plotter", "/srv/q/Plotter", "", "S-1-1-0:F", "guest_ok=n"}},
      {"ZEQ", "/home/u/Zeq", {"net", "usershare", "add", "ZEQ", "/home/u/Zeq", "", "S-1-1-0:R", "guest_ok=n"}},
      {"zeq", "/home/u/Zeq", {"net", "usershare", "add", "zeq", "/home/u/Zeq", "", "S-1-1-0:R", "guest_ok=n"}},
      // Windows-1252 "Caf\xE9" reaches Samba as UTF-8.
      {"Caf\xE9",
       "/srv/q/cafe",
       {"net", "usershare", "add", "Caf\xC3\xA9", "/srv/q/cafe", "", "S-1-1-0:F", "guest_ok=n"}},
      {"Big Plot $",
       "/srv/q/big",
       {"net", "usershare", "add", "Big Plot $", "/srv/q/big", "", "S-1-1-0:F", "guest_ok=n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.calls.clear();
    ScriptedPrompter owner;
    CAPINetWIN_NT service(&owner, &runner_);
    EXPECT_TRUE(service.AddShare(c.name, c.path));
    // AddShare also runs commands that list the existing shares, so the add is picked out of the
    // calls and must occur exactly once.
    const auto adds = runner_.CallsOf("add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0], c.expected);
    EXPECT_TRUE(owner.asked().empty());
  }
}

TEST_F(ShareServiceTest, AddFailuresShowTheirMessages) {
  struct Case {
    const char* name;
    std::string shareName;
    std::string path;
    std::string addErr;  // what "usershare add" prints, when it runs
    std::string message;
    bool addRuns;
  };
  // The cases fall into two groups. A name already in use, whether by a user share or a configured
  // one, and a relative or broken path are refused before add runs. In the others add runs and
  // fails, and its text chooses the message: "cannot stat path" and "is not a directory" both mean
  // a missing folder, "restricted to only sharing directories we own" means no access, and a text
  // that is not recognised is shown as Samba wrote it, without the command in front.
  const std::vector<Case> cases = {
      {"name of a user share", "PLOT1", "/srv/q/other", "", "The sharename is already in use on this server.", false},
      {"name of a user share in another case", "plot1", "/srv/q/other", "",
       "The sharename is already in use on this server.", false},
      {"name of a configured share", "ARCHIVE", "/srv/q/other", "", "The sharename is already in use on this server.",
       false},
      {"missing folder", "New", "/srv/q/missing",
       "net usershare add: cannot stat path /srv/q/missing to ensure this is a directory. Error was No such file or "
       "directory\n",
       "The device or directory does not exist.", true},
      {"not a folder", "New", "/srv/q/file", "net usershare add: path /srv/q/file is not a directory.\n",
       "The device or directory does not exist.", true},
      {"folder of somebody else", "New", "/srv/other",
       "net usershare add: cannot share path /srv/other as we are restricted to only sharing directories we own.\n"
       "\tAsk the administrator to add the line \"usershare owner only = false\" \n",
       "You don't have access to the requested information.", true},
      {"limit reached", "New", "/srv/q/new", "net usershare add: maximum number of allowed usershares (10) reached\n",
       "maximum number of allowed usershares (10) reached", true},
      {"relative path", "New", "q/new", "", "The specified parameter is invalid.", false},
      {"line break in the path", "New", "/srv/q/new\nguest_ok=y", "", "The specified parameter is invalid.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.calls.clear();
    // Scripted only for cases in which add is meant to run. In the others add would succeed if it
    // were called, so their failure must come from the checks before it.
    if (c.addRuns) runner_.Answer({"net", "usershare", "add"}, 255, "", c.addErr);
    ScriptedPrompter owner{Answer::Ok};
    CAPINetWIN_NT service(&owner, &runner_);
    EXPECT_FALSE(service.AddShare(c.shareName, c.path));
    ASSERT_EQ(owner.asked().size(), 1u);
    EXPECT_EQ(owner.asked()[0].text, c.message);
    EXPECT_EQ(owner.asked()[0].caption, "Share Folder");
    EXPECT_EQ(owner.asked()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(runner_.CallsOf("add").size(), c.addRuns ? 1u : 0u);
    // Puts add back to success, so that one case's failure does not carry over to the next.
    runner_.Answer({"net", "usershare", "add"}, 0);
  }
}

TEST_F(ShareServiceTest, NamesThatCouldWidenAShareAreRefusedBeforeAnyCommand) {
  // A trailing dollar sign alone is no reason to refuse: "Big Plot $" is accepted in the test
  // above. The names at the end are refused because they belong to Samba's or Windows' own shares,
  // in upper or lower case.
  const std::vector<std::string> names = {
      "Q,S-1-1-0:F",   // a second access list entry
      "Q guest_ok=y",  // harmless as one argument, but '=' is refused anyway
      "--long",        // an option of net
      "-l",            // net's log-folder option
      "Q*",            // a wildcard of "usershare info"
      "Q?",           "A/B",  "A\\B",        "A%B",       "A<B",
      "A>B",          "A|B",  "A+B",         "A;B",       "A:B",
      "A\"B",         "[Q]",  "line\nbreak", "tab\there", std::string(81, 'N'),
      "IPC$",         "ipc$", "ADMIN$",      "print$",    "C$",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    runner_.calls.clear();
    ScriptedPrompter owner{Answer::Ok};
    CAPINetWIN_NT service(&owner, &runner_);
    EXPECT_FALSE(service.AddShare(name, "/srv/q/x"));
    ASSERT_EQ(owner.asked().size(), 1u);
    EXPECT_EQ(owner.asked()[0].text, "The character or file system name is invalid.");
    // Not even the listing of existing shares has run: the name is checked before it is compared
    // with others.
    EXPECT_TRUE(runner_.calls.empty());
  }
  // The limit is 80 characters; the list above holds a name of 81, which is refused.
  EXPECT_TRUE(IsValidShareName(std::string(80, 'N')));
}

TEST_F(ShareServiceTest, AddWithoutAnOwnerShowsNothingAndAddWithoutArgumentsRunsNothing) {
  CAPINetWIN_NT service(nullptr, &runner_);
  EXPECT_FALSE(service.AddShare("PLOT1", "/srv/x"));  // duplicate, nobody to tell
  // The duplicate above was found by listing the shares, so those calls are cleared before
  // checking that empty arguments run nothing.
  runner_.calls.clear();
  EXPECT_FALSE(service.AddShare("", "/srv/x"));
  EXPECT_FALSE(service.AddShare("X", ""));
  EXPECT_TRUE(runner_.calls.empty());
}

TEST_F(ShareServiceTest, AddWhenSharesCannotBeListedNeverRunsAdd) {
  // testparm fails and prints no configuration, so the configured shares are unknown. "New" might
  // be one of them, and AddShare gives up rather than take the name for free.
  runner_.Answer({"testparm"}, 1, "", "Can't load /etc/samba/smb.conf - run testparm to debug it\n");
  ScriptedPrompter owner{Answer::Ok};
  CAPINetWIN_NT service(&owner, &runner_);
  EXPECT_FALSE(service.AddShare("New", "/srv/q/new"));
  EXPECT_TRUE(runner_.CallsOf("add").empty());
  ASSERT_EQ(owner.asked().size(), 1u);
  // This text has no "net usershare" prefix, so it is shown whole, without its final line break.
  EXPECT_EQ(owner.asked()[0].text, "Can't load /etc/samba/smb.conf - run testparm to debug it");
}

// ---------------------------------------------------------------------------
// Deleting shares

TEST_F(ShareServiceTest, DeleteMapsSambaResults) {
  struct Case {
    const char* name;
    std::string shareName;
    int exitCode;
    std::string err;
    bool expected;
    std::string message;  // "" no message
    bool runs;
  };
  // "Unable to remove usershare" gives the same message whether the share is missing or belongs to
  // someone else. Names that AddShare would refuse are refused here too, before a command runs,
  // but with the text about an invalid parameter.
  const std::vector<Case> cases = {
      {"removed", "Cutter", 0, "", true, "", true},
      {"no such share", "Gone", 255,
       "net usershare delete: unable to remove usershare /var/lib/samba/usershares/gone. Error was No such file or "
       "directory\n",
       false, "You don't have access to the requested information.", true},
      {"somebody else's share", "Theirs", 255,
       "net usershare delete: unable to remove usershare /var/lib/samba/usershares/theirs. Error was Operation not "
       "permitted\n",
       false, "You don't have access to the requested information.", true},
      {"unexpected failure", "Odd", 255, "net usershare delete: something unforeseen\n", false, "something unforeseen",
       true},
      {"invalid name", "A:B", 0, "", false, "The specified parameter is invalid.", false},
      {"wildcard", "*", 0, "", false, "The specified parameter is invalid.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_.calls.clear();
    runner_.Answer({"net", "usershare", "delete"}, c.exitCode, "", c.err);
    ScriptedPrompter owner;
    // An answer is scripted only where a message is expected; a successful delete must not ask for
    // one.
    if (!c.message.empty()) owner.Then(Answer::Ok);
    CAPINetWIN_NT service(&owner, &runner_);
    EXPECT_EQ(service.DeleteShare(c.shareName), c.expected);
    const auto deletes = runner_.CallsOf("delete");
    ASSERT_EQ(deletes.size(), c.runs ? 1u : 0u);
    if (c.runs) {
      // The name is a single argument of its own, spelled as the caller gave it.
      EXPECT_EQ(deletes[0], (Argv{"net", "usershare", "delete", c.shareName}));
    }
    if (c.message.empty()) {
      EXPECT_TRUE(owner.asked().empty());
    } else {
      ASSERT_EQ(owner.asked().size(), 1u);
      EXPECT_EQ(owner.asked()[0].text, c.message);
      EXPECT_EQ(owner.asked()[0].caption, "Share Folder");
    }
  }
}

// ---------------------------------------------------------------------------
// Looking shares up

TEST_F(ShareServiceTest, GetSharePathFindsUserAndConfiguredSharesByNameInAnyCase) {
  CAPINetWIN_NT service(nullptr, &runner_);
  std::string path;
  // The result is the length of the path plus one, as for a buffer with its closing zero:
  // "/srv/q/Cutter" has 13 characters and gives 14, "/srv/archive" has 12 and gives 13. Zero means
  // not found, and path then keeps its old value.
  EXPECT_EQ(service.GetSharePath("cutter", path), static_cast<int>(std::string("/srv/q/Cutter").size()) + 1);
  EXPECT_EQ(path, "/srv/q/Cutter");
  EXPECT_EQ(service.GetSharePath("Archive", path), 13);
  EXPECT_EQ(path, "/srv/archive");
  path = "untouched";
  EXPECT_EQ(service.GetSharePath("Nosuch", path), 0);
  // homes is a section of the configuration but no share with a folder, so it is not found
  // although testparm lists it.
  EXPECT_EQ(service.GetSharePath("homes", path), 0);
  EXPECT_EQ(service.GetSharePath("PLOT*", path), 0);  // never a pattern
  EXPECT_EQ(path, "untouched");
}

TEST_F(ShareServiceTest, CheckShareComparesFoldersExactly) {
  struct Case {
    std::string path;
    int expected;
  };
  // The answer has three values: 1 for a shared folder, 0 for one that is not shared, -1 when this
  // cannot be told. A slash at the end makes no difference, but a folder above a shared one does
  // not count as shared.
  const std::vector<Case> cases = {
      {"/srv/q/plot1", 1},
      {"/srv/q/plot1/", 1},
      {"/srv/archive", 1},
      {"/srv/q/Plot1", 0},  // local paths are case-sensitive
      {"/srv/q", 0},
      {"/var/tmp", 0},  // the printers section is no disk share
      {"", -1},
  };
  CAPINetWIN_NT service(nullptr, &runner_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(service.CheckShare(c.path), c.expected);
  }
  FakeRunner broken;
  broken.Answer({"net", "usershare", "info"}, 255, "", "net usershare: usershares are currently disabled\n");
  CAPINetWIN_NT cannotTell(nullptr, &broken);
  EXPECT_EQ(cannotTell.CheckShare("/srv/q/plot1"), -1);
  FakeRunner cutShort;
  cutShort.Shares(kInfoTwoShares);
  // The run itself succeeds with exit code 0, but its output was cut. plot1 is missing from the
  // part that was kept, which proves nothing about the rest, so the answer must be -1 and not 0.
  platform::CommandResult flood;
  flood.started = true;
  flood.exitCode = 0;
  flood.truncated = true;
  flood.out = "[Other]\npath=/srv/other\n";
  // Answers net with the cut output and hands other programs, here testparm, on to the inner
  // runner. It holds a reference, so cutShort has to be declared before it and live longer.
  struct FloodRunner final : platform::CommandRunner {
    FakeRunner& inner;
    platform::CommandResult flood;
    FloodRunner(FakeRunner& i, platform::CommandResult f) : inner(i), flood(std::move(f)) {}
    platform::CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds t) override {
      return argv[0] == "net" ? flood : inner.Run(argv, t);
    }
  } floodRunner(cutShort, flood);
  CAPINetWIN_NT flooded(nullptr, &floodRunner);
  EXPECT_EQ(flooded.CheckShare("/srv/q/plot1"), -1);
  // testparm's complaints about the configuration do not hide its shares.
  FakeRunner warned;
  warned.Answer({"net", "usershare", "info", "--long"}, 0, "");
  // What counts is whether testparm printed a configuration, not its exit code. Here it ends with
  // 1 but lists Archive, and the share is found; with the same code and no output, as in noConfig
  // below, the answer is -1.
  warned.Answer({"testparm"}, 1, kTestparm, "WARNING: some check failed\n");
  EXPECT_EQ(CAPINetWIN_NT(nullptr, &warned).CheckShare("/srv/archive"), 1);
  FakeRunner noConfig;
  noConfig.Answer({"net", "usershare", "info", "--long"}, 0, "");
  noConfig.Answer({"testparm"}, 1, "", "Error loading services.\n");
  EXPECT_EQ(CAPINetWIN_NT(nullptr, &noConfig).CheckShare("/srv/archive"), -1);
  FakeRunner noTestparm;
  noTestparm.Answer({"net", "usershare", "info"}, 0, kInfoTwoShares);
  CAPINetWIN_NT halfBlind(nullptr, &noTestparm);
  // testparm has no scripted answer here. The user shares do contain plot1, but half a listing is
  // treated as none, so the answer is still -1.
  EXPECT_EQ(halfBlind.CheckShare("/srv/q/plot1"), -1);
}

TEST_F(ShareServiceTest, FindShareRanksItsAnswers) {
  struct Case {
    const char* name;
    std::string folder;
    std::string shareName;
    ShareLookup expected;
    std::string nameAfter;
  };
  // The rows fix the order of the answers. Name and folder on the same share come first; then the
  // folder shared under another name, which wins even when the wanted name is taken elsewhere;
  // then the taken name; a free name is the last resort. Names are compared without regard to
  // case, folders exactly.
  const std::vector<Case> cases = {
      {"same name same folder", "/srv/q/plot1", "PLOT1", ShareExists, "PLOT1"},
      {"same name in another case, same folder", "/srv/q/plot1/", "Plot1", ShareExists, "Plot1"},
      {"same name another folder", "/srv/q/new", "plot1", ShareNameTaken, "plot1"},
      {"configured share's name", "/srv/q/new", "archive", ShareNameTaken, "archive"},
      {"folder shared under another name", "/srv/q/Cutter", "Mine", FolderSharedAs, "Cutter"},
      {"folder shared, and the name taken elsewhere", "/srv/q/Cutter", "PLOT1", FolderSharedAs, "Cutter"},
      {"folder in another case is another folder", "/srv/q/cutter", "Mine", ShareNameFree, "Mine"},
      {"nothing shared", "/srv/q/new", "New", ShareNameFree, "New"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAPINetworkInterface net(&runner_);
    ASSERT_TRUE(net.OpenService(nullptr));
    std::string name = c.shareName;
    EXPECT_EQ(net.FindShare(c.folder, name), c.expected);
    // The name goes in and out. It is replaced only for FolderSharedAs, by the name the folder is
    // shared under; otherwise the caller's spelling stays, so "Plot1" is not turned into "PLOT1".
    EXPECT_EQ(name, c.nameAfter);
  }
}

TEST_F(ShareServiceTest, FindShareExaminesEveryShare) {
  std::string info;
  // 3000 shares stand before the one looked for, so a search that stopped early or worked with a
  // fixed number of entries would miss it, by folder as well as by name.
  for (int i = 0; i < 3000; ++i) info += "[Q" + std::to_string(i) + "]\npath=/srv/many/q" + std::to_string(i) + "\n\n";
  info += "[Last]\npath=/srv/last\n\n";
  runner_.Shares(info);
  CAPINetworkInterface net(&runner_);
  ASSERT_TRUE(net.OpenService(nullptr));
  std::string name = "Other";
  EXPECT_EQ(net.FindShare("/srv/last", name), FolderSharedAs);
  EXPECT_EQ(name, "Last");
  name = "last";
  EXPECT_EQ(net.FindShare("/srv/elsewhere", name), ShareNameTaken);
}

TEST_F(ShareServiceTest, FindShareFailsWhenTheSharesCannotBeListed) {
  ScriptedPrompter owner{Answer::Ok};
  CAPINetworkInterface net(&runner_);
  ASSERT_TRUE(net.OpenService(&owner));
  // Scripted after OpenService on purpose: opening lists the shares too and would already have
  // failed.
  runner_.TimeOut({"net", "usershare", "info", "--long"});
  std::string name = "New";
  EXPECT_EQ(net.FindShare("/srv/q/new", name), ShareLookupFailed);
  EXPECT_EQ(name, "New");
  ASSERT_EQ(owner.asked().size(), 1u);
  // A failed listing has a caption of its own, ERROR, where refused adds and deletes use "Share
  // Folder".
  EXPECT_EQ(owner.asked()[0].caption, "ERROR");
  EXPECT_EQ(owner.asked()[0].text, "EnumerateFunc returned FALSE\nThe Samba program \"net\" did not answer in time.");
  EXPECT_TRUE(runner_.CallsOf("add").empty());
}

TEST_F(ShareServiceTest, CloseServiceLeavesNoService) {
  CAPINetworkInterface net(&runner_);
  ASSERT_TRUE(net.OpenService(nullptr));
  net.CloseService();
  EXPECT_FALSE(net.IsOpen());
  // After closing, adding fails like on a service that was never opened, and the computer's name
  // is still there.
  EXPECT_FALSE(net.AddShare("New", "/srv/q/new"));
  EXPECT_EQ(net.GetMachineName(), "PC7");
}

// ---------------------------------------------------------------------------
// Parsing and names

TEST(UsershareParse, InfoAndConfigListings) {
  const auto users = usershare::ParseInfo(kInfoTwoShares);
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].name, "PLOT1");
  EXPECT_EQ(users[0].path, "/srv/q/plot1");
  EXPECT_EQ(users[1].name, "Cutter");
  EXPECT_EQ(users[1].path, "/srv/q/Cutter");
  // An empty listing is a valid answer meaning no shares, not a failure.
  EXPECT_TRUE(usershare::ParseInfo("").empty());

  // One of four sections is left. global is skipped although it has a path line, homes has no
  // folder, and printers serves print jobs; taking their paths for shared folders would make
  // CheckShare report folders that are not shared.
  const auto configured = usershare::ParseConfig(kTestparm);
  ASSERT_EQ(configured.size(), 1u);
  EXPECT_EQ(configured[0].name, "Archive");
  EXPECT_EQ(configured[0].path, "/srv/archive");
}

TEST(UsershareParse, ReasonDropsTheCommandPrefixAndKeepsEveryLine) {
  // The prefix goes up to the first colon and blank, with or without a subcommand such as add. The
  // final line break goes too, while breaks between lines are kept, since the second line tells
  // the user whom to ask.
  EXPECT_EQ(usershare::ReasonOf("net usershare add: maximum number of allowed usershares (10) reached\n"),
            "maximum number of allowed usershares (10) reached");
  EXPECT_EQ(usershare::ReasonOf("net usershare: cannot open usershare directory /x. Error Permission denied\n"
                                "Please ask your system administrator to enable user sharing.\n"),
            "cannot open usershare directory /x. Error Permission denied\n"
            "Please ask your system administrator to enable user sharing.");
  // Samba's UTF-8 becomes the system's Windows-1252.
  EXPECT_EQ(usershare::ReasonOf("net usershare add: path /srv/caf\xC3\xA9 is not a directory.\n"),
            "path /srv/caf\xE9 is not a directory.");
}

TEST(ComputerNames, PlainAndNetworkForms) {
  EXPECT_EQ(PlainComputerName("\\\\PC7"), "PC7");
  EXPECT_EQ(PlainComputerName("PC7"), "PC7");
  // Only two leading backslashes are the network form; a single one is left as part of the name.
  EXPECT_EQ(PlainComputerName("\\PC7"), "\\PC7");
  EXPECT_EQ(NetworkComputerName("PC7"), "\\\\PC7");
  // Case is ignored for Windows-1252 letters as well, not just for A to Z: E9 and C9 are e and E
  // with an acute accent, 9A and 8A are s and S with a caron.
  EXPECT_TRUE(SameShareName("Caf\xE9", "CAF\xC9"));
  EXPECT_TRUE(SameShareName("\x8A", "\x9A"));
  EXPECT_FALSE(SameShareName("Plot1", "Plot2"));
  EXPECT_TRUE(SameFolderPath("/a/b/", "/a/b"));
  EXPECT_FALSE(SameFolderPath("/a/B", "/a/b"));
  // The root consists of nothing but the slash that is dropped elsewhere, and must still equal
  // itself.
  EXPECT_TRUE(SameFolderPath("/", "/"));
}

}  // namespace
}  // namespace outrig

namespace outrig {
namespace {

TEST(DeviceShare, ShareNameIsTheLastPartOfTheNetworkFolder) {
  // The last part is taken only from a name that begins with two backslashes; others come back
  // unchanged, which is why "\Cutter" keeps its backslash. A network folder that ends in a
  // backslash gives an empty share name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\\\PC7\\Cutter", "Cutter"},
      {"\\\\PC7\\Q\\Deep", "Deep"},
      {"Cutter", "Cutter"},
      {"\\Cutter", "\\Cutter"},
      {"\\\\PC7\\", ""},
  };
  for (const auto& [folder, share] : cases) EXPECT_EQ(ShareNameOfRemoteFolder(folder), share) << folder;
}

// A deleted device takes away only its own share: one whose folder is the
// device's queue folder. A share of that name on another folder (someone's
// Photos, the spooler's ZEQ) stays. A broken share of that name goes when
// the queue folder is gone; a broken share of someone else never stops it.
TEST(DeviceShare, OnlyTheOwnShareOfASharedDeviceOfThisComputerIsRemoved) {
  test::FakeMachine machine;
  test::FakeMachine::Scope scope(machine);
  ResetSharingUnavailableNotice();
  test::TempFolder folders;
  const std::string queue = folders / "Cutter";
  std::filesystem::create_directories(queue);
  // This folder is never created, which is what lets the broken share of that name be removed.
  const std::string gone = folders / "Gone";
  // Samba names the broken share only by its file, in lower case, so "cutter" has to be matched
  // with the device's Cutter regardless of case.
  const std::string brokenInfo =
      "info_fn: file /var/lib/samba/usershares/cutter is not a well formed usershare file.\n"
      "info_fn: Error was Path is not a directory.\n";
  struct Case {
    const char* name;
    bool remote;
    std::string dbFolderRemote;
    std::string dbFolder;
    std::string shares;  // "net usershare info" of all shares; "broken": one is broken
    std::vector<std::string> deleted;
  };
  const std::vector<Case> cases = {
      {"local shared", false, "\\\\TESTPC\\Cutter", queue, "[Cutter]\npath=" + queue + "\n", {"Cutter"}},
      {"a share of that name on another folder",
       false,
       "\\\\TESTPC\\Photos",
       queue,
       "[Photos]\npath=/home/u/Photos\n",
       {}},
      {"the spooler's share", false, "\\\\TESTPC\\ZEQ", queue, "[ZEQ]\npath=" + folders.path() + "\n", {}},
      {"no share of that name", false, "\\\\TESTPC\\Cutter", queue, "", {}},
      {"its broken share, the folder gone", false, "\\\\TESTPC\\Cutter", gone, "broken", {"Cutter"}},
      {"a broken share of that name, the folder there", false, "\\\\TESTPC\\Cutter", queue, "broken", {}},
      {"its share beside another user's broken one", false, "\\\\TESTPC\\Plot1", queue, "broken", {"Plot1"}},
      {"remote", true, "\\\\PC7\\Cutter", queue, "[Cutter]\npath=" + queue + "\n", {}},
      {"local unshared", false, "", queue, "[Cutter]\npath=" + queue + "\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeRunner runner;
    if (c.shares == "broken") {
      // "Cutter" cannot be read: Samba lists the others and names its file.
      runner.Shares("");
      // Overrides the listing: it ends with 255, yet the shares that could be read are in the
      // output. That is how Plot1 is still found and deleted beside the broken share.
      runner.Answer({"net", "usershare", "info", "--long"}, 255, "[Plot1]\npath=" + queue + "\n", brokenInfo);
    } else {
      runner.Shares(c.shares);
    }
    DeviceEntry device("TESTPC", "Cutter", false, c.remote, "Plot");
    device.DBFolderRemote = c.dbFolderRemote;
    device.DBFolder = c.dbFolder;
    test::ScriptedPrompter owner;
    RemoveDeviceShare(device, &owner, &runner);
    std::vector<std::string> deleted;
    // The share name is the last argument of "usershare delete".
    for (const auto& call : runner.CallsOf("delete")) deleted.push_back(call.back());
    EXPECT_EQ(deleted, c.deleted);
    EXPECT_TRUE(owner.asked().empty());
  }
}

// One broken share of another user: Samba skips its file and lists the
// others, failing only when that file was the last it read. Sharing stays
// available, the readable shares are listed and the broken one is named with
// Samba's reason. When Samba says something else, each share is read alone.
TEST(ShareService, ABrokenShareOfAnotherUserIsReportedAndStopsNothing) {
  test::FakeMachine machine;
  test::FakeMachine::Scope scope(machine);
  ResetSharingUnavailableNotice();
  const std::string brokenFile =
      "info_fn: file /var/lib/samba/usershares/photos is not a well formed usershare file.\n"
      "info_fn: Error was Path is not a directory.\n";
  struct Case {
    const char* what;
    int status;
    std::string out, err;
    bool oneByOne;
  };
  // The first two rows differ only in the exit code, which depends on the order in which Samba
  // reads its files, so both must give the same result. In the third an unknown line follows the
  // known complaint; the listing can then not be relied on, and the shares are read one by one.
  const Case cases[] = {
      {"the broken file read last", 255, "[Plot1]\npath=/srv/q/plot1\n", brokenFile, false},
      {"the broken file read before another", 0, "[Plot1]\npath=/srv/q/plot1\n", brokenFile, false},
      {"Samba says more than that", 255, "", brokenFile + "net usershare: something else\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeRunner runner;
    runner.Shares("");
    runner.Answer({"net", "usershare", "info", "--long"}, c.status, c.out, c.err);
    // These answers serve the third row: the names come from list, and each share is then asked
    // for by itself. The other rows must not need them, which the check of the list calls below
    // confirms.
    runner.Answer({"net", "usershare", "list", "--long"}, 255, "Plot1\n", brokenFile);
    runner.Answer({"net", "usershare", "info", "--long", "photos"}, 255, "", brokenFile);
    runner.Answer({"net", "usershare", "info", "--long", "Plot1"}, 0, "[Plot1]\npath=/srv/q/plot1\n");
    // An empty reason means that user shares work, even though the listing ended with 255.
    EXPECT_EQ(UserSharesUnavailableReason(runner), "");
    CAPINetWIN_NT service(nullptr, &runner);
    std::vector<ShareRecord> shares;
    ASSERT_TRUE(service.ListShares(shares));
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].name, "Plot1");
    if (!c.oneByOne) {
      ASSERT_EQ(service.BrokenShares().size(), 1u);
      EXPECT_EQ(service.BrokenShares()[0].name, "photos");
      // The name is the last part of the file's path, and the reason is Samba's second line
      // without "info_fn: Error was" and the full stop.
      EXPECT_EQ(service.BrokenShares()[0].reason, "Path is not a directory");
    }
    EXPECT_EQ(runner.CallsOf("list").empty(), !c.oneByOne);
  }
  // The same broken share seen through CAPINetworkInterface: opening gives no notice, and a new
  // share can still be added, because its name and folder can be checked against the readable
  // ones.
  test::FakeRunner runner;
  runner.Shares("");
  runner.Answer({"net", "usershare", "info", "--long"}, 255, "[Plot1]\npath=/srv/q/plot1\n", brokenFile);
  test::ScriptedPrompter owner;
  CAPINetworkInterface net(&runner);
  EXPECT_TRUE(net.OpenService(&owner));
  EXPECT_TRUE(owner.asked().empty());
  EXPECT_TRUE(net.AddShare("Cutter", "/srv/q/Cutter"));
}

// A home folder, a folder above it and the system's folders are never
// shared, whoever asks (an imported DBFolder=$HOME with Shared=TRUE, a
// repair): refused before Samba is asked. A folder inside the home is not.
TEST(ShareService, HomeFoldersTheirParentsAndSystemFoldersAreNeverShared) {
  test::FakeMachine machine;
  test::FakeMachine::Scope scope(machine);
  test::TempFolder home;
  const std::string inside = home / "Public/Vantrel/Zeq/Queue/Cutter";
  std::filesystem::create_directories(inside);
  // HOME points to the temporary folder for this test, so the outcome does not depend on who runs
  // it.
  test::ScopedEnv homeVariable("HOME", home.path());
  // Cuts the path at its last slash: a home of /tmp/h would give /tmp.
  const std::string parent = home.path().substr(0, home.path().rfind('/'));
  struct Case {
    std::string folder;
    bool shared;
  };
  // The home folder stands here twice, since a slash at the end must not get it past the check.
  const Case cases[] = {{home.path(), false}, {home.path() + "/", false},
                        {parent, false},      {"/", false},
                        {"/usr", false},      {"/etc", false},
                        {"/tmp", false},      {inside, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    test::FakeRunner runner;
    runner.Shares("");
    CAPINetWIN_NT service(nullptr, &runner);
    EXPECT_EQ(service.AddShare("Cutter", c.folder), c.shared);
    // The result alone would not show who refused; without a recorded add, Samba was not asked to
    // share the folder.
    EXPECT_EQ(runner.CallsOf("add").size(), c.shared ? 1u : 0u);
  }
}

// A folder shared on purpose is opened to the share's users; the spooler's
// ZEQ share leaves its folder as it is.
TEST(ShareService, AFolderSharedOnPurposeIsOpenedToItsUsers) {
  test::FakeMachine machine;
  test::FakeMachine::Scope scope(machine);
  test::TempFolder folders;
  for (const char* name : {"Cutter", "ZEQ"}) {
    SCOPED_TRACE(name);
    const std::string folder = folders / name;
    std::filesystem::create_directories(folder);
    // Sets the mode explicitly, because the one create_directories leaves depends on the umask of
    // the process.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    test::FakeRunner runner;
    runner.Shares("");
    CAPINetWIN_NT service(nullptr, &runner);
    ASSERT_TRUE(service.AddShare(name, folder));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0700 becomes 0755, so group and
    // others may read and enter the folder but not write; for ZEQ it stays 0700.
    EXPECT_EQ(st.st_mode & 0777, std::string(name) == "ZEQ" ? 0700u : 0755u);
  }
}

TEST(ComputerNames, TypedNamesAreUpperCase) {
  // A typed name may come with or without its two backslashes; both give the same plain name.
  // Upper case follows Windows-1252, so E9 becomes C9 and 9A becomes 8A, while the dash is kept.
  EXPECT_EQ(TypedComputerName("pc7"), "PC7");
  EXPECT_EQ(TypedComputerName("\\\\pc7"), "PC7");
  EXPECT_EQ(TypedComputerName("caf\xE9-\x9a"), "CAF\xC9-\x8A");
}

}  // namespace
}  // namespace outrig
