// `outrig printers` against a print server of the test's own, and without
// one: an empty or shortened list says why on stderr.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/private_cupsd.h"

namespace outrig::test {
namespace {

// Port 1 on the loopback address stands for a server that does not answer, so the outcome does not
// hang on a print server the machine may run.
TEST(PrintersOutput, NoPrintServerIsAFailureThatSaysSo) {
  TempFolder home;
  ScopedEnv homeEnv("HOME", home.path());
  ScopedEnv server("CUPS_SERVER", std::string("127.0.0.1:1"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"printers"}, {"printers", "--json"}}) {
    const ProgramResult r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 1) << args.size();
    // With --json too, a failure prints nothing: "[]" with exit code 0 is the answer of a server
    // that has no queues.
    EXPECT_EQ(r.out, "") << args.size();
    EXPECT_NE(r.err.find("the print system (CUPS) at 127.0.0.1:1 did not answer"), std::string::npos) << r.err;
  }
}

// The steps share one server and build on each other: Atelier, added in the third, is still listed
// in the fourth and fifth, so their order matters.
TEST(PrintersOutput, ListsWhatTheFilesCanHoldAndNamesWhatIsLeftOut) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Start());
  struct Step {
    const char* what;
    std::vector<std::string> add;  // queues added before the step
    std::vector<std::string> args;
    std::string out;
    std::string err;  // part of stderr; empty: stderr is empty
  };
  // The bytes C4 80 are UTF-8 for U+0100, a letter that CP1252 lacks, so that queue is left out of
  // stdout and named on stderr.
  const Step steps[] = {
      {"no printer yet", {}, {"printers"}, "", "the print system knows no printer"},
      {"no printer yet, JSON", {}, {"printers", "--json"}, "[]\n", "the print system knows no printer"},
      {"one printer", {"Atelier"}, {"printers"}, "Atelier\n", ""},
      {"a name the file's code page cannot hold",
       {"Drucker_\xC4\x80"},
       {"printers"},
       "Atelier\n",
       "left out 1 printer whose name the file's code page (CP1252) cannot hold: Drucker_\xC4\x80\n"},
      {"the same, JSON", {}, {"printers", "--json"}, "[\"Atelier\"]\n", "left out 1 printer"},
  };
  for (const Step& s : steps) {
    // A refused queue ends the test, since later steps expect it to exist.
    for (const auto& q : s.add) ASSERT_TRUE(cupsd.AddQueue(q)) << s.what << ": lpadmin refused " << q;
    const ProgramResult r = RunOutrig(s.args);
    // An empty or shortened list still counts as success; only stderr tells why.
    EXPECT_EQ(r.exitCode, 0) << s.what << "\n" << r.err;
    EXPECT_EQ(r.out, s.out) << s.what;
    // find("") matches at position 0 of any text, so an expected silence needs an exact
    // comparison.
    if (s.err.empty()) {
      EXPECT_EQ(r.err, "") << s.what;
    } else {
      EXPECT_NE(r.err.find(s.err), std::string::npos) << s.what << "\n" << r.err;
    }
  }
}

// A LAN printer device has no port: it is added on its printer, and no
// empty "on" is printed.
TEST(PrintersOutput, ALanPrinterIsAddedOnItsPrinter) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
  ProfileSandbox sandbox;
  ScopedEnv ports("OUTRIG_PORTS_ROOT", sandbox / "sys");
  std::filesystem::create_directories(sandbox / "sys/class/tty");
  PrivateCupsd cupsd(false);
  ASSERT_TRUE(cupsd.Start());
  ASSERT_TRUE(cupsd.AddQueue("Atelier"));
  const ProgramResult r =
      RunOutrig({"add", "--protocol", "lan-printer", "--printer", "Atelier", "--name", "Office", "--yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The escaped literal reads \\TESTPC\Office, and FILE: is expected although no --port is given.
  // The match stops before the folder's path, which lies outside the expected text.
  EXPECT_NE(
      r.out.find("Added \\\\TESTPC\\Office (Print, LAN Printer) on the printer Atelier (port FILE:); queue folder "),
      std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find(" on ;"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace outrig::test
