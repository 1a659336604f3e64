// What `outrig list` and `outrig show` print for people: columns that line
// up on the terminal, and no empty field that reads like a value.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/console_text.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

// Queue names with letters of one, two and three UTF-8 bytes, stored as
// Windows-1252 in the file.
constexpr char kFile[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\nD\xE9\x63oupe=Plot\r\nPreis\x80=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "[\\\\TESTPC\\D\xE9\x63oupe]\r\nType=Plot\r\nDBFolder=/q/"
    "D\xE9\x63oupe\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "[\\\\TESTPC\\Preis\x80]\r\nType=Plot\r\nDBFolder=/q/P\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n";

// The names make byte counts and columns differ: Découpe takes 8 bytes but 7 columns, and Preis€ 8
// bytes but 6. Padding by bytes would push the computer out of line on those rows.
TEST(ListOutput, ColumnsLineUpByDisplayWidth) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "Zeq.ini";
  WriteWholeFile(file, kFile);
  const ProgramResult r = RunOutrig({"list", "--config", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);  // the heading naming the file
  std::vector<std::string> rows;
  while (std::getline(lines, line) && line.rfind("Default:", 0) != 0) rows.push_back(line);
  // The heading of the columns and three queues; the line that begins with "Default:" ended the
  // loop above.
  ASSERT_EQ(rows.size(), 4u) << r.out;
  // The column of TESTPC (COMPUTER in the header) is the same on every row.
  const std::string header = rows[0];
  // Measures the text before the word rather than taking its byte offset, which would be too large
  // on rows with letters of several bytes.
  const std::size_t computerColumn = app::DisplayWidth(header.substr(0, header.find("COMPUTER")));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // None of the queue names contains TESTPC, so the first match is the computer's column.
    const std::size_t at = rows[i].find("TESTPC");
    ASSERT_NE(at, std::string::npos) << rows[i];
    EXPECT_EQ(app::DisplayWidth(rows[i].substr(0, at)), computerColumn) << "row " << i << ": " << rows[i] << "\n"
                                                                        << r.out;
  }
}

// The literals are split where a letter or digit follows an escape: "c" and "5" are hexadecimal
// digits and would otherwise become part of it. The euro sign and 5 are four bytes and two
// columns.
TEST(ListOutput, DisplayWidthCountsCharactersNotBytes) {
  const struct {
    const char* text;
    std::size_t width;
  } cases[] = {{"", 0},
               {"abc", 3},
               {"D\xC3\xA9"
                "coupe",
                7},
               {"\xE2\x82\xAC"
                "5",
                2},
               {"\xC3\xA4\xC3\xB6\xC3\xBC", 3}};
  for (const auto& c : cases) EXPECT_EQ(app::DisplayWidth(c.text), c.width) << c.text;
}

// The section of Cutter in kFile has no entry for these three fields, so each must be shown as
// missing in words.
TEST(ShowOutput, AnEmptyFieldSaysNone) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "Zeq.ini";
  WriteWholeFile(file, kFile);
  const ProgramResult r = RunOutrig({"show", "Cutter", "--config", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* field : {"Network folder:", "Model path:", "RIP queue:"}) {
    const std::size_t at = r.out.find(field);
    ASSERT_NE(at, std::string::npos) << field << "\n" << r.out;
    // Cuts out the one line, so that "(none)" on a neighbouring line cannot satisfy the check.
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find("(none)"), std::string::npos) << line;
  }
  EXPECT_NE(r.out.find("Driver:                Gerber\n"), std::string::npos) << r.out;
}

// A machine whose Samba allows no user shares: its `net` says so.
TEST(AddOutput, SaysFoldersCannotBeSharedOnlyToThoseWhoAskForAShare) {
  ProfileSandbox sandbox;
  std::filesystem::create_directories(sandbox / "bin");
  std::filesystem::create_directories(sandbox / "sys/class/tty");
  const std::string net = sandbox / "bin/net";
  // Stands in for Samba's `net`: whatever it is asked, it prints the refusal on stderr and fails
  // with 255.
  WriteWholeFile(net, "#!/bin/sh\necho 'net usershare: usershares are currently disabled' >&2\nexit 255\n");
  // The script is found through PATH and must be executable to be run.
  std::filesystem::permissions(net, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  // The folder goes in front so that this `net` is found before an installed one, while other
  // programs are still found behind it. The fallback covers an unset PATH, where getenv gives
  // null.
  ScopedEnv searched("PATH", sandbox / "bin" + ":" + (path ? path : "/usr/bin:/bin"));
  ScopedEnv ports("OUTRIG_PORTS_ROOT", sandbox / "sys");
  // The two runs share the sandbox, so they use different queue names: the second must fail over
  // the share and not over a name already taken.
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    bool told;
  } cases[] = {
      {"no share asked", {"add", "--protocol", "standard", "--port", "FILE:", "--name", "Quiet", "--yes"}, 0, false},
      {"a share asked",
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "Loud", "--share", "--yes"},
       1,
       true},
  };
  for (const auto& c : cases) {
    const ProgramResult r = RunOutrig(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
    // Compares two truths, so the message has to be there for "Loud" and has to be absent for
    // "Quiet".
    EXPECT_EQ(r.err.find("Folders cannot be shared") != std::string::npos, c.told) << c.what << "\n" << r.err;
  }
}

}  // namespace
}  // namespace outrig::test
