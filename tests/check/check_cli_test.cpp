// `outrig check` run as a user runs it: exit codes, the JSON report, and
// --fix with its dated backup.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

using test::ReadWholeFile;
using test::RunOutrig;
using test::WriteWholeFile;

// @Q@ is not valid content: Write puts the queue folder there, so a test that compares the file on
// disk must fill its expected text in the same way.
constexpr char kClean[] =
    "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=@Q@\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=TCP/IP\r\nCDriver=Gerber\r\nTCPIPAddress=10.0.0.9\r\nTCPIPPort=9100\r\n";
// The clean file with a queue whose section is missing and an orphan section.
constexpr char kDamaged[] =
    "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\nGhost=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=@Q@\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=TCP/IP\r\nCDriver=Gerber\r\nTCPIPAddress=10.0.0.9\r\nTCPIPPort=9100\r\n"
    "[\\\\TESTPC\\Old]\r\nType=Plot\r\n";

// The constructor makes what the clean text refers to, the driver file and an owner-only queue
// folder, so that a finding in a test comes from the text the test wrote and not from the
// surroundings.
class CheckCliTest : public ::testing::Test {
 protected:
  CheckCliTest() {
    std::filesystem::create_directories(sandbox_ / "spool/CommDrivers");
    std::filesystem::create_directories(Queue());
    // Owner-only, as the name page makes the folder of a device that is not shared.
    std::filesystem::permissions(Queue(), std::filesystem::perms::owner_all);
    WriteWholeFile(sandbox_ / "spool/CommDrivers/Gerber.cnf", "[Gerber\\Comm]\r\n");
  }
  std::string File() const { return sandbox_ / "spool/Zeq.ini"; }
  std::string Queue() const { return sandbox_ / "queue/Cutter"; }
  void Write(const std::string& text) {
    std::string t = text;
    // The search starts again from the front after each replacement. It ends because the folder's
    // path holds no @Q@ itself.
    for (std::size_t at; (at = t.find("@Q@")) != std::string::npos;) t.replace(at, 3, Queue());
    WriteWholeFile(File(), t);
  }
  // Both the prefix and the extension must match, so Zeq.ini itself is left out. The directory
  // gives its entries in no fixed order, so callers may rely on the count, or on the element when
  // there is just one.
  std::vector<std::string> Backups() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(sandbox_ / "spool")) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Zeq-", 0) == 0 && e.path().extension() == ".bak") out.push_back(e.path().string());
    }
    return out;
  }
  // The same name that the file texts list as Local, which makes their devices this computer's
  // own.
  test::ProfileSandbox sandbox_{"TESTPC"};
};

TEST_F(CheckCliTest, ExitStatusSaysWhetherSomethingWasFound) {
  struct Case {
    const char* name;
    const char* text;
    int code;
    const char* says;
  };
  // The damaged file has two problems, but the row looks for the text of one; the JSON test below
  // holds the full list.
  const Case cases[] = {
      {"clean", kClean, 0, "no problems found"},
      {"damaged", kDamaged, 1, "error queue-without-device: queue 'Ghost'"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    const auto r = RunOutrig({"check", "--local", "--config", File()});
    EXPECT_EQ(r.exitCode, c.code) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << "\n" << r.out;
  }
}

TEST_F(CheckCliTest, JsonNamesEachFindingAndItsRepair) {
  Write(kDamaged);
  const auto r = RunOutrig({"check", "--local", "--json", "--config", File()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // With exceptions turned off, bad JSON gives a discarded value, so the assertion can show the
  // output that failed to parse.
  const auto doc = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << r.out;
  EXPECT_EQ(doc["clean"], false);
  std::vector<std::string> ids;
  for (const auto& f : doc["findings"]) {
    ids.push_back(f["id"]);
    if (f["id"] == "orphan-section") {
      EXPECT_EQ(f["section"], "\\\\TESTPC\\Old");
      EXPECT_EQ(f["fix"]["summary"], "delete the section [\\\\TESTPC\\Old]");
    }
  }
  // The order counts too: the queue without a section comes before the orphan section. The typed
  // replies of the --fix test depend on this order.
  EXPECT_EQ(ids, (std::vector<std::string>{"queue-without-device", "orphan-section"}));
}

TEST_F(CheckCliTest, FixBacksUpBeforeTheFirstRepairAndAppliesWhatTheUserAccepts) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    std::string input;  // typed replies, one per question
    std::string after;
    int code;
    bool backedUp;  // a repair was accepted: the file as checked is kept beside it
  };
  const std::string clean = kClean;
  // Ghost is still listed but the section of Old is gone: the result of refusing the first repair
  // and accepting the second.
  const std::string orphanFixedOnly =
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\nGhost=Plot\r\n"
      "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=@Q@\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
      "Server=Ferrow.exe\r\nLine=TCP/IP\r\nCDriver=Gerber\r\nTCPIPAddress=10.0.0.9\r\nTCPIPPort=9100\r\n";
  // The exit status tells the state after the repairs, not before. With "n\ny\n" the orphan
  // section is deleted but Ghost remains, so the status is 1 although a repair was made and a
  // backup kept.
  const Case cases[] = {
      {"--yes", {"--yes"}, "", clean, 0, true},
      {"--no", {"--no"}, "", kDamaged, 1, false},
      {"no to both", {}, "n\nn\n", kDamaged, 1, false},
      {"no to the first, yes to the second", {}, "n\ny\n", orphanFixedOnly, 1, true},
  };
  for (const auto& c : cases) {
    // A backup left by the row before would be counted in this one.
    for (const auto& b : Backups()) std::filesystem::remove(b);
    Write(kDamaged);
    // Read back after Write, so it holds the real folder and can be compared byte for byte with
    // the backup.
    const std::string before = ReadWholeFile(File());
    std::vector<std::string> args = {"check", "--local", "--fix", "--config", File()};
    args.insert(args.end(), c.answer.begin(), c.answer.end());
    const auto r = RunOutrig(args, c.input);
    EXPECT_EQ(r.exitCode, c.code) << c.name << "\n" << r.out << r.err;
    std::string want = c.after;
    for (std::size_t at; (at = want.find("@Q@")) != std::string::npos;) want.replace(at, 3, Queue());
    EXPECT_EQ(ReadWholeFile(File()), want) << c.name;
    const auto backups = Backups();
    // Must stop the test on a mismatch, since the next line takes the first element.
    ASSERT_EQ(backups.size(), c.backedUp ? 1u : 0u) << c.name << "\n" << r.err;
    if (c.backedUp) EXPECT_EQ(ReadWholeFile(backups[0]), before) << c.name;
    EXPECT_NE(r.out.find("after the repairs:"), std::string::npos) << c.name << "\n" << r.out;
  }
}

// --yes accepts repairs, but with none to accept no backup may appear: it belongs to the first
// repair, not to the --fix option.
TEST_F(CheckCliTest, NothingToRepairMakesNoBackup) {
  Write(kClean);
  const auto r = RunOutrig({"check", "--local", "--fix", "--yes", "--config", File()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Backups().empty());
}

TEST_F(CheckCliTest, ControlCharactersOfTheFileNeverReachTheTerminal) {
  std::string text = kClean;
  // 17 is the length of "DriverName=Gerber". The new value is split into two literals because \x
  // takes as many hex digits as follow, and the b and e of "ber" would join \x07.
  text.replace(text.find("DriverName=Gerber"), 17,
               "DriverName=Ger\x1b]0;owned\x07"
               "ber");
  Write(text);
  const auto r = RunOutrig({"check", "--local", "--config", File()});
  EXPECT_EQ(r.exitCode, 1);
  // The escape and bell characters are each shown as one '?', so the user still sees where the
  // name is damaged.
  EXPECT_NE(r.out.find("unsafe-name: DriverName of \\\\TESTPC\\Cutter is 'Ger?]0;owned?ber'"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find('\x07'), std::string::npos);
}

TEST_F(CheckCliTest, OtherComputersAreAskedUnlessLocalOnly) {
  // Names are resolved from the (empty) lmhosts file only: the computer
  // fails at once and nothing is asked of the real network.
  std::filesystem::create_directories(sandbox_.Home() + "/.smb");
  WriteWholeFile(sandbox_.Home() + "/.smb/smb.conf", "[global]\n\tname resolve order = lmhosts\n");
  // Keeps the wait for the other computer short, should the name lookup not fail at once.
  const test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "200");
  std::string text = kClean;
  // 14 is the length of the replaced line with its CR LF. PC9 gets an empty value instead of
  // Local, which marks it as another computer.
  text.replace(text.find("TESTPC=Local\r\n"), 14, "TESTPC=Local\r\nPC9=\r\n");
  text += "[\\\\PC9]\r\nRemote9=Plot\r\n[\\\\PC9\\Remote9]\r\nType=Plot\r\nDriverName=Gerber\r\n";
  Write(text);
  auto r = RunOutrig({"check", "--config", File()});
  // A warning is enough for status 1; the status does not depend on an error being among the
  // findings.
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("warning computer-unreachable: computer 'PC9'"), std::string::npos) << r.out;
  // The same file with --local gives status 0, so the status above came from asking PC9 and not
  // from the added sections.
  r = RunOutrig({"check", "--local", "--config", File()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST_F(CheckCliTest, BadUsageIsStatusTwo) {
  Write(kClean);
  // In order: an answer without --fix, an unknown option, a stray word, two answers that
  // contradict each other, and --config without its value.
  const std::vector<std::vector<std::string>> cases = {
      {"check", "--yes", "--config", File()}, {"check", "--bogus"},  {"check", "extra"},
      {"check", "--fix", "--yes", "--no"},    {"check", "--config"},
  };
  for (const auto& args : cases) {
    const auto r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 2) << args[1] << "\n" << r.err;
    EXPECT_NE(r.err.find("usage: outrig check"), std::string::npos) << args[1] << "\n" << r.err;
    // The file must be unchanged after bad usage, even where the arguments name it. The expected
    // text is filled in here because Write fills its own copy.
    EXPECT_EQ(ReadWholeFile(File()), [&] {
      std::string t = kClean;
      for (std::size_t at; (at = t.find("@Q@")) != std::string::npos;) t.replace(at, 3, Queue());
      return t;
    }()) << args[1];
  }
}

}  // namespace
}  // namespace outrig
