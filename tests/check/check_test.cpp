// The troubleshooter over damaged spooler files: one case per check, each
// with the file as damaged, the finding it must give, its repair and the
// file after the repair. Every repair is also held to the rule that it
// changes no section its finding does not name.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "check/check.h"
#include "manager/repairs.h"
#include "net/net_api.h"
#include "config/ini/ini_document.h"
#include "platform/processes/command_runner.h"
#include "registry/names.h"
#include "tests/support/fake_runner.h"
#include "tests/support/installed.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

using check::ApplyResult;
using check::Finding;
using check::Severity;

// A whole local device of this computer (TESTPC), the default and the last
// used queue naming it. @Q@ is the sandbox's queue root.
constexpr char kGeneral[] = "[General]\r\nLastComputerQueue=\\\\TESTPC\\Cutter\r\n";
// The value Local marks a computer of this machine; other cases list one with an empty value, as
// in "PC9=", for a computer reached over the network.
constexpr char kComputers[] = "[Computers]\r\nTESTPC=Local\r\n";
constexpr char kDefault[] = "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n";
constexpr char kTestpc[] = "[\\\\TESTPC]\r\nCutter=Plot\r\n";
// A serial device, so the port settings belong to a whole one: the cases that take out Line or
// Baud expect device-incomplete. Cases rename the device by replacing its header text, so the
// header's spelling must stay as they search for it.
constexpr char kCutter[] =
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=@Q@/Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=COM2:\r\nCDriver=Gerber\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=FALSE\r\n";
// A whole Print device under the separate RIP queue layout.
constexpr char kLaser[] =
    "[\\\\TESTPC\\Laser]\r\nType=Print\r\nDBFolder=@Q@/Laser\r\nDriverName=LAN Printer\r\n"
    "MachineModel=LAN Printer\r\nServer=Brisk.exe\r\nModelPath=\r\nRipQueue=Laser_Rip\r\nLine=\r\n"
    "CDriver=Office\r\n";

// The order of the parts matters, since the file after a repair is compared with this text byte
// for byte.
std::string Base() { return std::string(kGeneral) + kComputers + kDefault + kTestpc + kCutter; }

// The search goes on behind the inserted text, so a replacement may contain what it replaces:
// "PC9=" with its line end becomes the same line followed by "PC4=" without matching itself again.
// The text searched for must not be empty, or the loop would not end. When nothing matches, the
// text comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Surrounds the texts above with the folders and the driver file they need, so that Base() gives
// no finding and each test adds one damage of its own. It also puts a fake command runner in place
// of the real one, so the share commands are answered by the test.
class CheckTest : public test::RegistryTest {
 public:
  // The fixture's folders, for the damage and checks of the cases.
  std::string QueueRoot() const { return sandbox_ / "queues"; }
  using RegistryTest::SpoolerFile;

 protected:
  // Both queue folders are made, although Base() uses only Cutter: cases that add Laser, or a
  // second Plot device in Laser's folder, would otherwise also report a missing folder.
  CheckTest() {
    std::filesystem::create_directories(QueueRoot() + "/Cutter");
    std::filesystem::create_directories(QueueRoot() + "/Laser");
    // Owner-only, as the name page makes the folder of a device that is not shared.
    for (const char* q : {"/Cutter", "/Laser"}) chmod((QueueRoot() + q).c_str(), 0700);
    std::filesystem::create_directories(SpoolerFolder() + "/CommDrivers");
    // The file that DriverName=Gerber is checked against. The case that changes the name to Zund,
    // for which there is no such file, expects driver-file-missing.
    test::WriteWholeFile(SpoolerFolder() + "/CommDrivers/Gerber.cnf", "[Gerber\\Comm]\r\nLine=COM1:\r\n");
    // Starts with an empty list of shares; tests about shares put their own list in its place.
    runner_.Shares("");
  }
  // A test may change the folder's permissions. This body runs before the base class's destructor,
  // so they are back to normal by the time the fixture is taken down.
  ~CheckTest() override { chmod(SpoolerFolder().c_str(), 0755); }

  // Texts keep @Q@ until here because the queue root is known only once the fixture exists, while
  // the constants and the case tables are written without it.
  std::string Fill(const std::string& text) const { return Replace(text, "@Q@", QueueRoot()); }

  // The base for the options of every test: checks that look beyond the file and its folders are
  // turned off, so their findings do not depend on the machine. A test turns on the one it is
  // about and gives it a fake answer.
  check::Options Local() const {
    check::Options o;
    o.spoolerFile = SpoolerFile();
    o.shares = false;
    o.remote = false;
    o.bus = false;
    o.ports = false;  // the machine's own ports: port_check_test.cpp gives a tree of its own
    return o;
  }

  test::FakeRunner runner_;
  // Must stay below runner_: members are destroyed in reverse order, so the installed pointer is
  // dealt with while the runner it points to still exists.
  const test::Installed<platform::SetRunner> installedRunner_{&runner_};
};

// Keeps the report's order and its duplicates, so comparing the result with a list also checks how
// many findings there are and in what order.
std::vector<std::string> Ids(const check::Report& report) {
  std::vector<std::string> ids;
  for (const auto& f : report.findings) ids.push_back(f.id);
  return ids;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// The sections whose text differs between two files, by name.
std::vector<std::string> ChangedSections(const std::string& before, const std::string& after) {
  // Both texts are parsed, so the comparison is between sections and keys and not between lines. A
  // section that merely moved to another place in the file does not count as changed.
  const ini::Document a = ini::Document::Parse(before);
  const ini::Document b = ini::Document::Parse(after);
  std::vector<std::string> names;
  // Names are gathered from both files: a deleted section is found only in the first, an added one
  // only in the second.
  for (const auto* doc : {&a, &b}) {
    const std::string list = doc->SectionNames();
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The names come as one string, each ended by a NUL. For "AB\0C\0" the NUL at 2 gives "AB"
      // and moves the start to 3, and the NUL at 4 gives "C".
      if (list[i] != '\0') continue;
      names.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  auto content = [](const ini::Document& d, const std::string& s) {
    std::string keys;
    // A section that cannot be listed gives a text of its own, so it differs from one that is
    // there but has no keys, which gives an empty text. Without this, deleting an empty section
    // would go unnoticed.
    if (!d.KeyNames(s, keys)) return std::string("(none)");
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '\0') continue;
      const std::string k = keys.substr(start, i - start);
      // Find is given a name that KeyNames has just listed, so a value is expected to be there.
      // The keys are joined in file order, so keys that changed places count as a change.
      out += k + "=" + *d.Find(s, k) + "\n";
      start = i + 1;
    }
    return out;
  };
  std::vector<std::string> changed;
  for (const auto& n : names) {
    if (content(a, n) == content(b, n)) continue;
    bool seen = false;
    // A section present in both files is in the list twice, and its name may be spelled in two
    // ways, so it is reported once with case ignored.
    for (const auto& c : changed) seen = seen || EqualsNoCase(c, n);
    if (!seen) changed.push_back(n);
  }
  return changed;
}

TEST_F(CheckTest, AWholeFileGivesNoFinding) {
  WriteSpoolerFile(Fill(std::string(kGeneral) + kComputers + kDefault +
                        "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\n"
                        "Laser_Rip=Rip\r\n" +
                        kCutter + kLaser +
                        "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=@Q@/Laser\r\n"));
  // The file holds a Plot device, and a Print device together with its separate Rip queue, which
  // shares the folder of Laser. It guards against checks that report too much.
  const check::Report report = check::RunChecks(Local());
  EXPECT_TRUE(report.findings.empty()) << Joined(Ids(report));
  EXPECT_TRUE(report.Clean());
}

// A queue name may hold '/' (a computer name may not): such a device is
// whole, and its folder is named without the '/'.
TEST_F(CheckTest, AQueueNameWithASlashIsAWholeDevice) {
  std::filesystem::create_directories(QueueRoot() + "/Bay2");
  chmod((QueueRoot() + "/Bay2").c_str(), 0700);
  // The inner Replace renames the section to Bay/2 and the outer one moves its folder to Bay2, so
  // the copy differs from Cutter in both.
  WriteSpoolerFile(Fill(std::string(kGeneral) + kComputers + kDefault +
                        "[\\\\TESTPC]\r\nCutter=Plot\r\nBay/2=Plot\r\n" + kCutter +
                        Replace(Replace(kCutter, "\\Cutter]", "\\Bay/2]"), "@Q@/Cutter", "@Q@/Bay2")));
  const check::Report report = check::RunChecks(Local());
  EXPECT_TRUE(report.findings.empty()) << Joined(Ids(report));
}

// Each local device whose name an earlier one has, case ignored, is told once,
// with the first device of that name; a third spelling is told too.
TEST_F(CheckTest, NamesDifferingOnlyInCaseAreEachToldWithTheFirst) {
  std::string file = std::string(kGeneral) + "[Computers]\r\nTESTPC=Local\r\nOLDPC=Local\r\nNEWPC=Local\r\n" +
                     kDefault +
                     "[\\\\TESTPC]\r\nCutter=Plot\r\nPlotter=Plot\r\n[\\\\OLDPC]\r\ncutter=Plot\r\n"
                     "[\\\\NEWPC]\r\nCUTTER=Plot\r\n" +
                     kCutter;
  // The closing bracket is part of the searched text, so only the section header changes and the
  // folder stays that of Cutter. Plotter is there to show that a different name is not reported.
  for (const char* device : {"TESTPC\\Plotter]", "OLDPC\\cutter]", "NEWPC\\CUTTER]"}) {
    file += Replace(kCutter, "TESTPC\\Cutter]", device);
  }
  WriteSpoolerFile(Fill(file));
  std::vector<std::string> told;
  // The copies share one queue folder and may give other findings, so only the messages about case
  // are collected.
  for (const Finding& f : check::RunChecks(Local()).findings) {
    if (f.id == "names-differ-by-case") told.push_back(f.device + ": " + f.message);
  }
  // Three spellings give two findings, not three: cutter and CUTTER are each paired with the first
  // device, and not with each other.
  EXPECT_EQ(told,
            (std::vector<std::string>{
                "\\\\OLDPC\\cutter: devices \\\\TESTPC\\Cutter and \\\\OLDPC\\cutter differ only in case: Windows "
                "computers see one queue and one share name",
                "\\\\NEWPC\\CUTTER: devices \\\\TESTPC\\Cutter and \\\\NEWPC\\CUTTER differ only in case: Windows "
                "computers see one queue and one share name"}));
}

// The repair of a missing queue folder asks for that exact folder: outside
// the spooler folder only the user's own yes to it makes it (a blanket --yes
// does not), and never with the folders above it; where the queue folders
// live a plain yes does. A home folder (nobody's /nonexistent) is never made.
TEST_F(CheckTest, AMissingQueueFolderIsMadeOnlyAsTheQueueFolderRuleAllows) {
  // ownAnswer has a meaning only in rows with fixable set; the others leave it false and it is not
  // looked at.
  struct Row {
    const char* what;
    std::string folder;
    bool fixable, ownAnswer;
  };
  const Row rows[] = {
      {"in the spooler folder, with its parents", SpoolerFolder() + "/Queue/a/Cutter", true, false},
      {"outside, in a folder that is there", QueueRoot() + "/Gone", true, true},
      {"outside, below a missing folder", QueueRoot() + "/gone/Cutter", false, false},
      {"at the root, below a missing folder", "/i23junk/a/b", false, false},
      {"an account's home folder", "/nonexistent", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Only the folder of the device differs between the rows, so the different answers come from
    // where that folder lies.
    WriteSpoolerFile(Fill(std::string(kGeneral) + kComputers + kDefault + "[\\\\TESTPC]\r\nCutter=Plot\r\n" +
                          Replace(kCutter, "@Q@/Cutter", r.folder)));
    const check::Report report = check::RunChecks(Local());
    // Points into the report's own list, so the report must live as long as the pointer is used.
    const Finding* missing = nullptr;
    for (const auto& f : report.findings) {
      if (f.id == "queue-folder-missing") missing = &f;
    }
    ASSERT_NE(missing, nullptr) << Joined(Ids(report));
    // An assertion and not an expectation, because the next line reads the repair when the row
    // says there is one.
    ASSERT_EQ(missing->fix.has_value(), r.fixable) << missing->message;
    if (r.fixable) EXPECT_EQ(missing->fix->needsOwnAnswer, r.ownAnswer);
    // Without a repair the finding says why none is offered.
    EXPECT_EQ(missing->advice.pattern.empty(), r.fixable) << missing->advice.Filled();
  }
  // No repair is run in this test, so this also shows that checking alone makes no folder.
  EXPECT_FALSE(std::filesystem::exists("/i23junk"));
}

// One row of the tables that RunCase works through. The members from damage on have defaults, so a
// row about the file's text alone can stop after the text expected. In rows without a repair,
// after is not compared, which is why most of them leave it empty.
struct Case {
  const char* name;
  std::string before;  // @Q@ is the queue root
  // Other findings may stand beside this one; RunCase picks it out of the report by this id.
  const char* id;      // the finding the case is about
  bool fixable;
  std::string after;  // the file after its fix (with a fix)
  // Damage outside the file, and what the fix must have done there.
  std::function<void(CheckTest&)> damage = nullptr;
  std::function<void(CheckTest&, const std::string& name)> verify = nullptr;
  // Whether checking again must not find it: a share the fake runner was
  // asked to add is not listed by it afterwards.
  bool goneAfter = true;
};

// Adds the common path of a case to the fixture: write and damage, check, repair, compare, check
// again. The tests supply tables of rows and the options to check with.
class CheckCases : public CheckTest {
 protected:
  // Its assertions leave only this function, so after a failed row the caller's loop goes on with
  // the next one. All rows of a test share one fixture: folders and permissions are as the row
  // before left them, while the spooler file is written anew.
  void RunCase(const Case& c, const check::Options& options) {
    SCOPED_TRACE(c.name);
    WriteSpoolerFile(Fill(c.before));
    // Comes after the file is written, because a row may take away the right to write that very
    // file.
    if (c.damage) c.damage(*this);
    const check::Report report = check::RunChecks(options);
    const Finding* found = nullptr;
    for (const auto& f : report.findings) {
      // If several findings carry the id, the last one is used.
      if (f.id == c.id) found = &f;
    }
    ASSERT_NE(found, nullptr) << c.name << ": no " << c.id << " among " << Joined(Ids(report));
    EXPECT_FALSE(report.Clean()) << c.name;
    EXPECT_FALSE(found->message.empty()) << c.name;
    // Must stop here on a mismatch, since the expected result of the repair below depends on
    // whether there is one.
    ASSERT_EQ(found->fix.has_value(), c.fixable) << c.name << ": " << found->message;
    const std::string before = SpoolerText();
    // The repair is tried even when the finding offers none: it must then answer NoFix and leave
    // the file as it was, and not rely on the caller to ask first.
    const ApplyResult result = manager::ApplyRepair(options, *found).result;
    if (!c.fixable) {
      EXPECT_EQ(result, ApplyResult::NoFix) << c.name;
      EXPECT_EQ(SpoolerText(), before) << c.name;
      return;
    }
    EXPECT_EQ(result, ApplyResult::Applied) << c.name << ": " << check::ApplyResultText(result);
    const std::string after = SpoolerText();
    // Compared as bytes, so line ends, the order of keys and the untouched sections must come
    // through the repair as they were.
    EXPECT_EQ(after, Fill(c.after)) << c.name;
    // The comparison above holds the result to the expected text; this one holds the finding to
    // its own list of sections. A repair that changes one more section fails here even if the
    // expected text includes that change.
    for (const auto& s : ChangedSections(before, after)) {
      bool named = false;
      for (const auto& n : found->sections) named = named || EqualsNoCase(n, s);
      EXPECT_TRUE(named) << c.name << ": the fix changed [" << s << "], which the finding does not name";
    }
    // Runs before the second check, so it sees the folders just as the repair left them.
    if (c.verify) c.verify(*this, c.name);
    // The same finding is gone once it is fixed.
    if (!c.goneAfter) return;
    // Only the same id at the same section and key must be gone. Other findings may remain or even
    // appear, as when a folder made writable again turns out to be readable by others.
    for (const auto& f : check::RunChecks(options).findings) {
      EXPECT_FALSE(f.id == found->id && f.section == found->section && f.key == found->key) << c.name;
    }
  }
};

TEST_F(CheckCases, EachLocalCheckFindsItsDamageAndRepairsOnlyWhatItNames) {
  // Stops before the list of queues, so that a row can write its own [\\TESTPC] section; rows that
  // keep the usual list start from Base() or add kTestpc.
  const std::string head = std::string(kGeneral) + kComputers + kDefault;
  // Many rows are Base() plus one damage and expect Base() back. For a queue without a section,
  // the line "Ghost=Plot" goes. When Gone was the only queue of OLDPC, the computer's section and
  // its line in [Computers] go with it. For a Rip section of the wrong type, only Type changes,
  // and the folder /elsewhere stays as it was. Rows with false and an empty text are damage for
  // which the finding offers no repair, such as a port or driver that the user has to choose.
  const std::vector<Case> cases = {
      {"computer listed without a section",
       std::string(kGeneral) + kComputers + "PC5=\r\n" + kDefault + kTestpc + kCutter, "computer-without-queues", true,
       Base()},
      {"computer listed with an empty section",
       std::string(kGeneral) + kComputers + "PC5=\r\n" + kDefault + kTestpc + kCutter + "[\\\\PC5]\r\n",
       "computer-without-queues", true, Base()},
      {"computer section not in Computers",
       Base() + "[\\\\OLDPC]\r\nPlotter=Plot\r\n" + Replace(kCutter, "TESTPC\\Cutter]", "OLDPC\\Plotter]"),
       "computer-not-listed", true,
       std::string(kGeneral) + "[Computers]\r\nTESTPC=Local\r\nOLDPC=Local\r\n" + kDefault + kTestpc + kCutter +
           "[\\\\OLDPC]\r\nPlotter=Plot\r\n" + Replace(kCutter, "TESTPC\\Cutter]", "OLDPC\\Plotter]")},
      {"another computer's section not in Computers", Base() + "[\\\\PC9]\r\nRemote9=Plot\r\n", "computer-not-listed",
       true,
       std::string(kGeneral) + "[Computers]\r\nTESTPC=Local\r\nPC9=\r\n" + kDefault + kTestpc + kCutter +
           "[\\\\PC9]\r\nRemote9=Plot\r\n"},
      {"queue without a device section", head + "[\\\\TESTPC]\r\nCutter=Plot\r\nGhost=Plot\r\n" + kCutter,
       "queue-without-device", true, Base()},
      {"queue whose section has no Type",
       head + "[\\\\TESTPC]\r\nCutter=Plot\r\nHalf=Plot\r\n" + kCutter + "[\\\\TESTPC\\Half]\r\nDBFolder=/q/h\r\n",
       "queue-without-device", true, Base()},
      {"last queue of a computer without a device section",
       std::string(kGeneral) + kComputers + "OLDPC=Local\r\n" + kDefault + kTestpc + kCutter +
           "[\\\\OLDPC]\r\nGone=Plot\r\n",
       "queue-without-device", true, Base()},
      {"device section that no queue lists", Base() + "[\\\\TESTPC\\Old]\r\nType=Plot\r\nDBFolder=/q/old\r\n",
       "orphan-section", true, Base()},
      {"device section of a computer nobody lists", Base() + "[\\\\PC3\\Left]\r\nType=Plot\r\n", "orphan-section", true,
       Base()},
      {"device without its port", head + kTestpc + Replace(kCutter, "Line=COM2:\r\n", ""), "device-incomplete", false,
       ""},
      {"serial device without its baud rate", head + kTestpc + Replace(kCutter, "Baud=9600\r\n", ""),
       "device-incomplete", false, ""},
      {"device with an empty driver", head + kTestpc + Replace(kCutter, "DriverName=Gerber", "DriverName="),
       "device-incomplete", false, ""},
      {"Print device without its model path",
       head + "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\n" + kCutter +
           Replace(kLaser, "ModelPath=\r\n", "") +
           "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=@Q@/Laser\r\n",
       "device-incomplete", false, ""},
      {"device of an unknown type", head + kTestpc + Replace(kCutter, "Type=Plot", "Type=Cutter"),
       "device-type-unknown", false, ""},
      {"Print device without its RIP queue", head + "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\n" + kCutter + kLaser,
       "rip-queue-missing", true,
       head + "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\n" + kCutter + kLaser +
           "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=@Q@/Laser\r\n"},
      {"RIP section of another type",
       head + "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\n" + kCutter + kLaser +
           "[\\\\TESTPC\\Laser_Rip]\r\nType=Plot\r\nServer=Pellam.EXE\r\nDBFolder=/elsewhere\r\n",
       "rip-queue-missing", true,
       head + "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\n" + kCutter + kLaser +
           "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=/elsewhere\r\n"},
      {"default spelled in another case",
       std::string(kGeneral) + kComputers + "[Default]\r\nComputer=TESTPC\r\nQueue=CUTTER\r\n" + kTestpc + kCutter,
       "default-dangling", true, Base()},
      {"default naming nothing", Base() + "[Default Printer]\r\nComputer=TESTPC\r\nQueue=Gone\r\n", "default-dangling",
       true, Base()},
      {"default naming a device of another kind", Base() + "[Default Engrave]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n",
       "default-dangling", true, Base()},
      {"last queue naming nothing",
       Replace(Base(), "LastComputerQueue=\\\\TESTPC\\Cutter", "LastComputerQueue=\\\\PC1\\X"), "last-queue-dangling",
       true, Replace(Base(), "LastComputerQueue=\\\\TESTPC\\Cutter", "LastComputerQueue=")},
      {"last queue not the default",
       std::string(kGeneral) + kComputers + "[Default]\r\nComputer=TESTPC\r\nQueue=Second\r\n" +
           "[\\\\TESTPC]\r\nCutter=Plot\r\nSecond=Plot\r\n" + kCutter +
           Replace(Replace(kCutter, "TESTPC\\Cutter]", "TESTPC\\Second]"), "@Q@/Cutter", "@Q@/Laser"),
       "last-queue-not-default", true,
       "[General]\r\nLastComputerQueue=\\\\TESTPC\\Second\r\n" + std::string(kComputers) +
           "[Default]\r\nComputer=TESTPC\r\nQueue=Second\r\n" + "[\\\\TESTPC]\r\nCutter=Plot\r\nSecond=Plot\r\n" +
           kCutter + Replace(Replace(kCutter, "TESTPC\\Cutter]", "TESTPC\\Second]"), "@Q@/Cutter", "@Q@/Laser")},
      {"two local devices differing only in case",
       std::string(kGeneral) + "[Computers]\r\nTESTPC=Local\r\nOLDPC=Local\r\n" + kDefault + kTestpc + kCutter +
           "[\\\\OLDPC]\r\ncutter=Plot\r\n" + Replace(kCutter, "TESTPC\\Cutter]", "OLDPC\\cutter]"),
       "names-differ-by-case", false, ""},
      {"queue folder that is not a local path", head + kTestpc + Replace(kCutter, "@Q@/Cutter", "Queue\\Cutter"),
       "queue-folder-unusable", false, ""},
      {"queue folder that is a file", head + kTestpc + Replace(kCutter, "@Q@/Cutter", "@Q@/plain"),
       "queue-folder-unusable", false, "", [](CheckTest& t) { test::WriteWholeFile(t.QueueRoot() + "/plain", "x"); }},
      {"driver without its driver file", head + kTestpc + Replace(kCutter, "DriverName=Gerber", "DriverName=Zund"),
       "driver-file-missing", false, ""},
      {"server with a folder and arguments",
       head + kTestpc + Replace(kCutter, "Server=Ferrow.exe", "Server=/usr/bin/evil --flag"), "unsafe-name", false, ""},
      {"driver name reaching out of its folder",
       head + kTestpc + Replace(kCutter, "DriverName=Gerber", "DriverName=../../../../etc/passwd"), "unsafe-name",
       false, ""},
      {"queue folder gone", Base(), "queue-folder-missing", true, Base(),
       [](CheckTest& t) { std::filesystem::remove_all(t.QueueRoot() + "/Cutter"); },
       [](CheckTest& t, const std::string& name) {
         EXPECT_TRUE(std::filesystem::is_directory(t.QueueRoot() + "/Cutter")) << name;
         struct stat st {};
         // The status must be read before its mode is tested: st starts as zeros, and a failed
         // call would otherwise look like a folder without permissions.
         ASSERT_EQ(stat((t.QueueRoot() + "/Cutter").c_str(), &st), 0) << name;
         // The mask drops the file type and keeps the permission bits along with the set-id and
         // sticky bits, so an extra bit of those fails too.
         EXPECT_EQ(st.st_mode & 07777, 0700u) << name << ": owner-only, as the device is not shared";
       }},
      {"queue folder read-only", Base(), "queue-folder-read-only", true, Base(),
       [](CheckTest& t) { chmod((t.QueueRoot() + "/Cutter").c_str(), 0555); },
       [](CheckTest& t, const std::string& name) {
         struct stat st {};
         ASSERT_EQ(stat((t.QueueRoot() + "/Cutter").c_str(), &st), 0) << name;
         // 0555 becomes 0755: the owner gets the right to write and the others keep what they had.
         // That others may read the folder is a separate finding, which the next row covers.
         EXPECT_EQ(st.st_mode & 07777, 0755u) << name;
       }},
      {"queue folder of an unshared device others may read", Base(), "queue-folder-readable", true, Base(),
       [](CheckTest& t) { chmod((t.QueueRoot() + "/Cutter").c_str(), 0755); },
       [](CheckTest& t, const std::string& name) {
         struct stat st {};
         ASSERT_EQ(stat((t.QueueRoot() + "/Cutter").c_str(), &st), 0) << name;
         // The counterpart to the row above: here the rights of group and others are taken away,
         // from 0755 to 0700, and the owner's stay.
         EXPECT_EQ(st.st_mode & 07777, 0700u) << name;
       }},
      {"spooler file read-only", Base(), "file-read-only", true, Base(),
       [](CheckTest& t) { chmod(t.SpoolerFile().c_str(), 0444); },
       [](CheckTest& t, const std::string& name) {
         struct stat st {};
         ASSERT_EQ(stat(t.SpoolerFile().c_str(), &st), 0) << name;
         // 0444 becomes 0644, so the repair adds the owner's right to write and nothing for
         // others. The file's text must stay the same, which the row states by using Base() twice.
         EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
       }},
      // Outside the spooler folder a repair makes no tree of folders: only
      // the folder itself, in a parent that is there. (Last: the folders stay gone.)
      {"queue folder and its parent gone, outside the spooler folder", Base(), "queue-folder-missing", false, Base(),
       [](CheckTest& t) { std::filesystem::remove_all(t.QueueRoot()); }, nullptr},
  };
  for (const auto& c : cases) RunCase(c, Local());
}

// "net usershare info --long" of one user share.
std::string Share(const std::string& name, const std::string& path, const std::string& acl = "S-1-1-0:F,",
                  const std::string& guest = "n") {
  // The empty line at the end separates one share from the next, so several results can be joined
  // into one listing. The defaults describe a queue share as it should be: full access for
  // everyone (S-1-1-0:F) and no guests. The spooler's share is passed with R, for reading only.
  return "[" + name + "]\npath=" + path + "\ncomment=\nusershare_acl=" + acl + "\nguest_ok=" + guest + "\n\n";
}

TEST_F(CheckCases, SharedDevicesNeedTheirSharesAndTheSpoolerShareInTheSafeForm) {
  // DBFolderRemote is what makes the device a shared one; without it the checks of the shares
  // would have nothing to ask for.
  const std::string shared =
      Replace(Base(), "Server=Ferrow.exe\r\n", "Server=Ferrow.exe\r\nDBFolderRemote=\\\\TESTPC\\Cutter\r\n");
  const std::string queue = QueueRoot() + "/Cutter";
  const std::string spooler = SpoolerFolder();
  // The spooler file is the same in all rows; only the listing that the fake runner gives back
  // differs.
  struct ShareCase {
    const char* name;
    std::string shares;
    const char* id;
    bool fixable;
    std::vector<std::string> added;  // the share added by the fix: name, folder
  };
  // Each row has one fault, and the other share is in order. In the third row the share is spelled
  // "cutter" and the expected finding is share-elsewhere, not share-missing, so names are matched
  // with case ignored. A share that exists but has the wrong folder or rights is reported without
  // a repair; only a missing one is added.
  const std::vector<ShareCase> cases = {
      {"queue share missing", Share("ZEQ", spooler, "S-1-1-0:R,"), "share-missing", true, {"Cutter", queue}},
      {"spooler share missing", Share("Cutter", queue), "spooler-share-missing", true, {"ZEQ", spooler}},
      {"queue share of another folder",
       Share("cutter", "/srv/other") + Share("ZEQ", spooler, "S-1-1-0:R,"),
       "share-elsewhere",
       false,
       {}},
      {"spooler share of another folder",
       Share("Cutter", queue) + Share("ZEQ", "/srv/zeq", "S-1-1-0:R,"),
       "spooler-share-elsewhere",
       false,
       {}},
      {"queue share open to guests",
       Share("Cutter", queue, "S-1-1-0:F,", "y") + Share("ZEQ", spooler, "S-1-1-0:R,"),
       "share-unsafe",
       false,
       {}},
      {"spooler share writable by others",
       Share("Cutter", queue) + Share("ZEQ", spooler, "S-1-1-0:F,"),
       "share-unsafe",
       false,
       {}},
  };
  check::Options options = Local();
  options.shares = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The runner is shared by all rows, so an add recorded for the row before would be counted
    // here.
    runner_.calls.clear();
    runner_.Shares(c.shares);
    // The text is the same before and after, because adding a share does not touch the spooler
    // file. The last value is false since the fake listing does not change after an add, and the
    // second check would find the share missing again.
    RunCase({c.name, shared, c.id, c.fixable, shared, nullptr, nullptr, false}, options);
    const auto adds = runner_.CallsOf("add");
    if (c.added.empty()) {
      // RunCase has tried the repair in these rows too, so this shows that nothing was asked of
      // Samba on that path.
      EXPECT_TRUE(adds.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(adds.size(), 1u) << c.name;
    // The call reads net, usershare, add, name, folder, so the name is at 3 and the folder at 4.
    EXPECT_EQ(adds[0][3], c.added[0]) << c.name;
    EXPECT_EQ(adds[0][4], c.added[1]) << c.name;
    // Guests are refused in so many words, rather than left to Samba's default.
    EXPECT_EQ(adds[0].back(), "guest_ok=n") << c.name;
  }
  // With both shares in place nothing is said about them.
  runner_.Shares(Share("Cutter", queue) + Share("ZEQ", spooler, "S-1-1-0:R,"));
  WriteSpoolerFile(Fill(shared));
  // Checks that the form the repairs aim for is accepted: full access on the queue's share,
  // reading only on the spooler's.
  EXPECT_TRUE(check::RunChecks(options).findings.empty()) << Joined(Ids(check::RunChecks(options)));
  // The queue folder here lies outside the spooler folder: sharing it waits
  // for the user's own answer (a blanket --yes does not apply); the spooler
  // folder's own share does not.
  for (const auto& [shares, id, ownAnswer] : {std::tuple{Share("ZEQ", spooler, "S-1-1-0:R,"), "share-missing", true},
                                              std::tuple{Share("Cutter", queue), "spooler-share-missing", false}}) {
    runner_.Shares(shares);
    WriteSpoolerFile(Fill(shared));
    const check::Report report = check::RunChecks(options);
    // Needed because the loop skips other ids: without it, a report that lacks the finding would
    // pass.
    bool seen = false;
    for (const auto& f : report.findings) {
      if (f.id != id) continue;
      seen = true;
      ASSERT_TRUE(f.fix.has_value()) << id;
      // The two rows differ in whose folder is shared, the queue's or the spooler's, and that
      // alone decides whether a separate answer is needed.
      EXPECT_EQ(f.fix->needsOwnAnswer, ownAnswer) << id;
    }
    EXPECT_TRUE(seen) << id << " among " << Joined(Ids(report));
  }
  runner_.Shares(Share("Cutter", queue) + Share("ZEQ", spooler, "S-1-1-0:R,"));
  // Someone's broken share: Samba skips its file, lists the others and says
  // so on stderr (failing only when that file came last). Ours are checked
  // and the broken one is named in a note, whatever the exit status.
  for (const int status : {255, 0}) {
    SCOPED_TRACE(status);
    // The two good shares are on the output and the complaint is on the error stream, so both have
    // to be read, and status 255 must not cause the listing to be thrown away.
    runner_.Answer({"net", "usershare", "info", "--long"}, status,
                   Share("Cutter", queue) + Share("ZEQ", spooler, "S-1-1-0:R,"),
                   "info_fn: file /var/lib/samba/usershares/photos is not a well formed usershare file.\n"
                   "info_fn: Error was Path is not a directory.\n");
    const check::Report broken = check::RunChecks(options);
    // Exactly one finding: had the listing been ignored, the two shares of this test would be
    // reported as missing as well.
    EXPECT_EQ(Ids(broken), std::vector<std::string>{"share-broken"});
    EXPECT_TRUE(broken.Clean());
    ASSERT_FALSE(broken.findings.empty());
    // The message is put together from both lines of the complaint: the name is the last part of
    // the path in the first line, the reason is what follows "Error was" in the second, without
    // its full stop.
    EXPECT_NE(broken.findings[0].message.find(
                  "the share 'photos' of this computer cannot be read by Samba (Path is not a directory)"),
              std::string::npos)
        << broken.findings[0].message;
  }
  // Shares that cannot be listed are a note, not a finding against the file.
  runner_.Answer({"net", "usershare", "info", "--long"}, 255, "", "net usershare: usershares are currently disabled\n");
  // Both ways of listing must fail, or the answer of one could still tell which shares there are.
  runner_.Answer({"net", "usershare", "list", "--long"}, 255, "", "net usershare: usershares are currently disabled\n");
  const check::Report unknown = check::RunChecks(options);
  // Neither share may be called missing here, as it is not known whether they exist, and the
  // report still counts as clean.
  EXPECT_EQ(Ids(unknown), std::vector<std::string>{"shares-unknown"});
  EXPECT_TRUE(unknown.Clean());
}

TEST_F(CheckCases, ConnectedQueuesAreAskedOfTheirComputers) {
  // PC9 has an empty value and is therefore another computer, whose queues are checked against its
  // own file.
  const std::string head =
      std::string(kGeneral) + "[Computers]\r\nTESTPC=Local\r\nPC9=\r\n" + kDefault + kTestpc + kCutter;
  // The copy of the device kept on this computer. It has no queue folder, since that lies on PC9.
  const std::string def =
      "[\\\\PC9\\Remote9]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\n";
  // The file as PC9 itself holds it: there PC9 is Local, and DBFolderRemote says that the queue is
  // offered to others. The rows below change one line of this text at a time.
  const std::string offered =
      "[Computers]\r\nPC9=Local\r\n[\\\\PC9]\r\nRemote9=Plot\r\n[\\\\PC9\\Remote9]\r\nType=Plot\r\nDBFolder=/q\r\n"
      "DBFolderRemote=\\\\PC9\\Remote9\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\n";
  check::Options options = Local();
  options.remote = true;

  // Offered as it should be: nothing to say.
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini", offered);
  // The whole setup has to pass first, so that the findings below come from the one line changed
  // and not from the setup.
  WriteSpoolerFile(Fill(head + "[\\\\PC9]\r\nRemote9=Plot\r\n" + def));
  EXPECT_TRUE(check::RunChecks(options).findings.empty()) << Joined(Ids(check::RunChecks(options)));

  // The queue still exists on PC9, but without this line it is no longer offered to other
  // computers.
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini", Replace(offered, "DBFolderRemote=\\\\PC9\\Remote9\r\n", ""));
  // The repair removes the device's section and its queue. As that was the last queue of PC9, the
  // computer's section and its line in [Computers] go too, which leaves head without "PC9=".
  RunCase({"queue no longer shared", head + "[\\\\PC9]\r\nRemote9=Plot\r\n" + def, "remote-queue-gone", true,
           Replace(head, "PC9=\r\n", "")},
          options);
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini", Replace(offered, "Server=Ferrow.exe", "Server=..\\..\\evil.exe"));
  // The value is wrong in the other computer's file, not in this one, so no repair is offered and
  // the local text must stay the same.
  RunCase({"other computer's server not a bare name", head + "[\\\\PC9]\r\nRemote9=Plot\r\n" + def,
           "remote-unsafe-name", false, ""},
          options);
  // PC4 is given no file, so asking it fails. PC9 still has the bad server name from the row
  // above, so that finding is in the report as well; RunCase looks only for the one named here.
  RunCase({"computer that does not answer",
           Replace(head, "PC9=\r\n", "PC9=\r\nPC4=\r\n") + "[\\\\PC9]\r\nRemote9=Plot\r\n" + def +
               "[\\\\PC4]\r\nQ4=Plot\r\n",
           "computer-unreachable", false, ""},
          options);
}

TEST_F(CheckTest, TheSpoolerOnTheBusIsAskedWhenAProbeIsGiven) {
  WriteSpoolerFile(Fill(Base()));
  check::Options options = Local();
  options.bus = true;
  struct BusCase {
    // 1 means that the spooler listens, 0 that it does not, and -1 that the bus could not be
    // asked.
    int answer;
    std::vector<std::string> ids;
    bool clean;
  };
  for (const BusCase& c :
       {BusCase{1, {}, true}, BusCase{0, {"spooler-not-listening"}, false}, BusCase{-1, {"bus-unavailable"}, true}}) {
    // The probe refers to the row of this pass of the loop and is replaced in the next one, so it
    // must not be called after the loop.
    options.probes.spoolerListening = [&] { return c.answer; };
    const check::Report report = check::RunChecks(options);
    EXPECT_EQ(Ids(report), c.ids) << "answer " << c.answer;
    // Not being able to ask is a note and leaves the report clean; a clear "no" is a problem.
    EXPECT_EQ(report.Clean(), c.clean) << "answer " << c.answer;
  }
}

TEST_F(CheckTest, AFileThatCannotBeReadStopsTheChecksAndAMissingOneIsANote) {
  check::Options options = Local();
  // No file at all is a state a new installation may be in, so the report stays clean with a
  // single finding.
  options.spoolerFile = SpoolerFolder() + "/none.ini";
  check::Report report = check::RunChecks(options);
  EXPECT_EQ(Ids(report), std::vector<std::string>{"file-missing"});
  EXPECT_TRUE(report.Clean());

  // A folder in the file's place can be found but not read as a file. The single finding shows
  // that the other checks did not go on with an empty text, which would have reported things that
  // are not so.
  options.spoolerFile = SpoolerFolder();
  report = check::RunChecks(options);
  EXPECT_EQ(Ids(report), std::vector<std::string>{"file-unreadable"});
  EXPECT_FALSE(report.Clean());
}

TEST_F(CheckTest, ARepairOfAFileChangedMeanwhileWritesNothing) {
  WriteSpoolerFile(Fill(Base() + "[\\\\TESTPC\\Old]\r\nType=Plot\r\n"));
  const check::Report report = check::RunChecks(Local());
  // Must hold before the change, as the repair below uses the first finding.
  ASSERT_EQ(Ids(report), std::vector<std::string>{"orphan-section"});
  // Someone else lists the queue again before the repair runs.
  const std::string changed =
      Fill(std::string(kGeneral) + kComputers + kDefault + "[\\\\TESTPC]\r\nCutter=Plot\r\nOld=Plot\r\n" + kCutter +
           "[\\\\TESTPC\\Old]\r\nType=Plot\r\n");
  WriteSpoolerFile(changed);
  // The repair looks at the file again instead of trusting the finding: Old is now listed as a
  // queue, so its section is no longer an orphan and deleting it would lose a device in use.
  EXPECT_EQ(manager::ApplyRepair(Local(), report.findings[0]).result, ApplyResult::NoLongerFound);
  EXPECT_EQ(SpoolerText(), changed);
}

TEST_F(CheckTest, ADatedBackupNeverReplacesAnother) {
  WriteSpoolerFile("[General]\r\n");
  std::string reason;
  const check::Report report = check::RunChecks(Local());
  const std::string first = check::MakeDatedBackup(report, &reason);
  // Made right after the first, so both usually fall in the same second and want the same name.
  // The second has to take another one.
  const std::string second = check::MakeDatedBackup(report, &reason);
  ASSERT_FALSE(first.empty()) << reason;
  ASSERT_FALSE(second.empty()) << reason;
  EXPECT_NE(first, second);
  // The backup lies beside the file it was made from, with its name starting in the same way.
  EXPECT_EQ(first.rfind(SpoolerFolder() + "/Zeq-", 0), 0u) << first;
  // The first is read only after the second was made, so overwriting it would show here.
  EXPECT_EQ(test::ReadWholeFile(first), "[General]\r\n");
  EXPECT_EQ(test::ReadWholeFile(second), "[General]\r\n");
}

// Another user in a spooler folder that others may write: after the check
// read the file they swap it for a link to a file only its owner reads, and
// they plant links at the names the backups of the next seconds take. The
// backup holds the checked bytes, with the checked file's permissions, at a
// name of its own; no link is followed and no planted target is made.
TEST_F(CheckTest, ABackupHoldsTheCheckedBytesAndFollowsNoLinkPlantedInASharedFolder) {
  // Outside the spooler folder, so its text can get into a backup only through the link planted
  // below.
  const std::string secretFile = SpoolerFolder() + "/../secret";
  test::WriteWholeFile(secretFile, "secret\r\n");
  ASSERT_EQ(chmod(secretFile.c_str(), 0600), 0);
  const std::string checkedText = "[General]\r\n";
  WriteSpoolerFile(checkedText);
  // The mode is set before the check, as the backup is held to the permissions the file had when
  // it was read.
  ASSERT_EQ(chmod(SpoolerFile().c_str(), 0640), 0);
  // Writable by all, with the sticky bit, as /tmp is: others may add names here but not remove
  // those of another user.
  ASSERT_EQ(chmod(SpoolerFolder().c_str(), 01777), 0);
  // From here on the report is the only source of the checked text, since the file itself is
  // replaced before the backup is made.
  const check::Report report = check::RunChecks(Local());
  ASSERT_TRUE(report.read);

  // Only root can give a link to another user. In a run without root the links belong to the user
  // running the test, and the rest of the test is the same.
  const uid_t other = geteuid() == 0 ? 65534 : geteuid();
  // The assertions inside end only this lambda, not the test. lchown changes the owner of the link
  // itself, where chown would follow it to the target.
  auto plant = [&](const std::string& link, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    if (geteuid() == 0) {
      ASSERT_EQ(lchown(link.c_str(), other, other), 0);
    }
  };
  // The name has to be free first: symlink fails where something already exists.
  std::filesystem::remove(SpoolerFile());
  plant(SpoolerFile(), secretFile);
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> planted;
  // Covers this second and the next three, so that the backup meets a planted name even if the
  // clock moves on before it is made.
  for (std::time_t t = now; t < now + 4; ++t) {
    std::tm parts{};
    // Local time, because the names being guessed are formed from it; in UTC the links would stand
    // at names the backup does not try.
    localtime_r(&t, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    planted.push_back(SpoolerFolder() + "/Zeq-" + stamp + ".bak");
    // The targets do not exist. Opening such a link for writing would create its target, which is
    // what the last loop looks for.
    plant(planted.back(), SpoolerFolder() + "/../made-" + std::to_string(t));
  }

  std::string reason;
  const std::string backup = check::MakeDatedBackup(report, &reason);
  ASSERT_FALSE(backup.empty()) << reason;
  // The backup must get a name of its own instead of failing because the dated ones are taken.
  EXPECT_EQ(std::find(planted.begin(), planted.end(), backup), planted.end()) << backup;
  struct stat st {};
  // lstat and not stat, so that a link is seen as a link and not as the file it leads to.
  ASSERT_EQ(lstat(backup.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << backup;
  // No right beyond 0640 may be there: 0644 would leave 0004 and fail, while 0600 passes. Fewer
  // rights are accepted, since the umask may take some away.
  EXPECT_EQ(st.st_mode & 07777 & ~0640u, 0u) << std::oct << (st.st_mode & 07777);
  // This is the text from the time of the check; a copy made from the file's name now would hold
  // the other file's text.
  EXPECT_EQ(test::ReadWholeFile(backup), checkedText);
  for (std::time_t t = now; t < now + 4; ++t) {
    EXPECT_FALSE(std::filesystem::exists(SpoolerFolder() + "/../made-" + std::to_string(t)));
  }
}

// A queue folder that another user's link stands for, in a folder others may
// write, is reported (the jobs would go where that user chose) and is not
// shared by a repair or an add.
TEST_F(CheckTest, AQueueFolderThatIsAnotherUsersLinkIsReported) {
  // Without root the link would belong to the user running the test and the finding could not
  // arise, so the test is skipped rather than passed.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const std::string shared = QueueRoot() + "/../open";
  std::filesystem::create_directories(shared);
  // Others must be able to write the folder that holds the link, for that is how the link could
  // have got there.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string elsewhere = QueueRoot() + "/../elsewhere";
  std::filesystem::create_directories(elsewhere);
  const std::string link = shared + "/Cutter";
  ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  // The placeholder is filled first, so that the full path can be replaced by the link. The link
  // leads to a real folder, so the finding is about the link and not about a missing folder.
  WriteSpoolerFile(std::string(kComputers) + kTestpc + Replace(Fill(kCutter), QueueRoot() + "/Cutter", link));
  const check::Report report = check::RunChecks(Local());
  const Finding* found = nullptr;
  for (const auto& f : report.findings) {
    if (f.id == "queue-folder-link") found = &f;
  }
  ASSERT_NE(found, nullptr) << Joined(Ids(report));
  // The finding names the link, which is what the user has to look at, and not the folder behind
  // it.
  EXPECT_EQ(found->path, link);
  EXPECT_FALSE(found->fix.has_value());

  // The share service refuses to share it, before Samba is asked.
  CAPINetWIN_NT service(nullptr, &runner_);
  // A second guard, apart from the check: the service is asked directly here, as an add that runs
  // no check beforehand would do.
  EXPECT_FALSE(service.AddShare("Cutter", link));
  // False alone could also mean that Samba refused; no recorded call shows that it was not asked.
  EXPECT_TRUE(runner_.CallsOf("add").empty());
}

TEST(BareNames, ProgramAndFileNames) {
  struct NameCase {
    const char* name;
    bool program;
    bool file;
  };
  // The two rules differ both ways. An empty name passes as a program but not as a file. An
  // argument after the name, an apostrophe or a double quote is refused in a program and allowed
  // in a file. A space alone is allowed in both, as "LAN Printer" shows, so it is the "--flag"
  // part that counts. Folders, "..", a leading dash and control characters are refused in both.
  const NameCase cases[] = {
      {"KORVAL.EXE", true, true},     {"LAN Printer", true, true},   {"/usr/bin/evil", false, false},
      {"..\\evil.exe", false, false}, {"..", false, false},          {"", true, false},
      {"evil --flag", false, true},   {"-rf", false, false},         {"bell\a", false, false},
      {"Gerber", true, true},         {"Vant Plot.exe", true, true}, {"it's.exe", false, true},
      {"a\"b", false, true},
  };
  for (const auto& c : cases) {
    // Both rules are tried on each name, so loosening one to match the other fails on the rows
    // where they differ.
    EXPECT_EQ(IsBareProgramName(c.name), c.program) << c.name;
    EXPECT_EQ(IsBareFileName(c.name), c.file) << c.name;
  }
}

}  // namespace
}  // namespace outrig
