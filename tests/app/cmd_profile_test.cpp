/*
 * Runs the outrig program with argument lists and compares its exit code, stdout, stderr and the
 * bytes left on disk with what the profile, list, show and paths commands promise. The tests work
 * inside a ProfileSandbox, whose ExpectedUserConfigFolder() says where a bare file name should
 * land. Expectations sit in tables that are run from top to bottom against the same files, so a
 * later row may rely on what an earlier one wrote; keep that order when adding rows. Checks on the
 * files follow the loops and judge the sum of the rows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// Puts brackets round each argument so that a failure message shows empty arguments and spaces:
// {"get", "", "a b"} becomes " [get] [] [a b]".
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += " [" + a + "]";
  return s;
}

// Runs the same steps twice, once with a bare file name, which must resolve into the
// user-configuration folder, and once with a full path, which must be used as it stands.
TEST(ProfileCommand, ChangesAndReadsThroughTheProfileRules) {
  ProfileSandbox sandbox;
  const std::string bare = sandbox.ExpectedUserConfigFolder() + "Cli.ini";
  const std::string full = sandbox / "cfg/Full.ini";
  struct Step {
    std::vector<std::string> args;
    std::string out;
  };
  // The first of each pair is what the command line gets, the second is where the test looks for
  // the result. Only the first element spells out its type; the list takes its element type from
  // it.
  for (const auto& [file, onDisk] : {std::pair<std::string, std::string>{"Cli.ini", bare}, {full, full}}) {
    SCOPED_TRACE("FILE " + file);
    // The rows share one file. Lookups ignore case ("general", "NAME", "other"), a key that exists
    // with an empty value beats the default "dflt", and a missing key without a default prints an
    // empty line and still exits 0. Listing the keys of a missing section prints nothing at all.
    // The two deletions leave just Name, whose UTF-8 bytes C3 A4 and E2 82 AC are stored as E4 and
    // 80.
    const Step steps[] = {
        {{"profile", "set", file, "General", "Name", "v\xC3\xA4rde \xE2\x82\xAC"}, ""},
        {{"profile", "set", file, "General", "Empty", ""}, ""},
        {{"profile", "set", file, "Other", "K", "1"}, ""},
        {{"profile", "get", file, "general", "NAME"}, "v\xC3\xA4rde \xE2\x82\xAC\n"},
        {{"profile", "get", file, "General", "Empty", "dflt"}, "\n"},
        {{"profile", "get", file, "General", "Missing", "dflt"}, "dflt\n"},
        {{"profile", "get", file, "Nowhere", "Missing"}, "\n"},
        {{"profile", "keys", file, "General"}, "Name\nEmpty\n"},
        {{"profile", "keys", file, "Nowhere"}, ""},
        {{"profile", "sections", file}, "General\nOther\n"},
        {{"profile", "delete-key", file, "General", "Empty"}, ""},
        {{"profile", "delete-section", file, "other"}, ""},
        {{"profile", "sections", file}, "General\n"},
    };
    for (const Step& step : steps) {
      ProgramResult r = RunOutrig(step.args);
      EXPECT_EQ(r.exitCode, 0) << Joined(step.args) << "\n" << r.err;
      EXPECT_EQ(r.out, step.out) << Joined(step.args);
    }
    // The file holds Windows-1252 bytes.
    EXPECT_EQ(ReadWholeFile(onDisk), "[General]\r\nName=v\xE4rde \x80\r\n");
  }
}

// --raw hands the file's own bytes through both ways; without it the words
// are UTF-8 and the file Windows-1252.
TEST(ProfileCommand, RawTakesAndGivesTheFilesOwnBytes) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "raw.ini";
  std::string every;
  // Gives 253 byte values. Zero is left out because it would end a program argument, and the two
  // line-break bytes because a value must not hold them. The counter is an int, as an unsigned
  // char could not reach 256 and the loop would not end.
  for (int b = 1; b < 256; ++b) {
    if (b != '\n' && b != '\r') every.push_back(static_cast<char>(b));
  }
  struct Step {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // Rows that read depend on the rows that wrote before them. The section written raw as Caf\xE9
  // is found without --raw as caf\xC3\xA9, which checks the code page conversion and the case rule
  // together. The same raw byte without --raw is malformed UTF-8 and must fail with exit code 1,
  // not be taken as Windows-1252.
  const Step steps[] = {
      {"raw before the action writes any byte", {"profile", "--raw", "set", file, "S", "K", every}, 0, ""},
      {"raw after the action reads it back", {"profile", "get", "--raw", file, "S", "K"}, 0, every + "\n"},
      {"raw names: a Windows-1252 section", {"profile", "--raw", "set", file, "Caf\xE9", "\x80", "x"}, 0, ""},
      {"raw lists print the bytes", {"profile", "--raw", "sections", file}, 0, "S\nCaf\xE9\n"},
      {"raw default is bytes too", {"profile", "--raw", "get", file, "S", "none", "\xFF"}, 0, "\xFF\n"},
      {"without raw the names are UTF-8", {"profile", "get", file, "caf\xC3\xA9", "\xE2\x82\xAC"}, 0, "x\n"},
      {"without raw a lone high byte is no UTF-8", {"profile", "get", file, "Caf\xE9", "\x80"}, 1, ""},
      {"--raw after '--' is a value", {"profile", "set", file, "S", "V", "--", "--raw"}, 0, ""},
      {"and reads back as one", {"profile", "get", file, "S", "V"}, 0, "--raw\n"},
  };
  for (const Step& step : steps) {
    ProgramResult r = RunOutrig(step.args);
    EXPECT_EQ(r.exitCode, step.exitCode) << step.what << "\n" << r.err;
    EXPECT_EQ(r.out, step.out) << step.what;
  }
  // V was set after the second section had been made, yet it belongs under [S] behind K: a new key
  // goes to the end of its own section, not to the end of the file.
  EXPECT_EQ(ReadWholeFile(file), "[S]\r\nK=" + every + "\r\nV=--raw\r\n[Caf\xE9]\r\n\x80=x\r\n");
}

TEST(ProfileCommand, RefusedAndFailedChangesSayWhyAndLeaveTheFile) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "f.ini";
  const std::string original = "[S]\r\nK=1\r\n";
  WriteWholeFile(file, original);
  fs::create_directories(sandbox / "ro");
  WriteWholeFile(sandbox / "ro/f.ini", original);
  // An ASSERT, because the read-only rows below would test nothing if the mode had not been
  // changed.
  ASSERT_EQ(chmod((sandbox / "ro/f.ini").c_str(), 0444), 0);
  // A plain file where a folder would be needed, so that creating blocker/x must fail.
  WriteWholeFile(sandbox / "blocker", "x");
  // A file name of 604 characters, more than the 255 bytes that common Linux file systems allow.
  // The expected refusal is "no file is selected".
  const std::string overlong = sandbox / (std::string(600, 'x') + ".ini");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // part of stderr
  };
  // Exit code 1 stands for a change that was understood but refused or failed, 2 for a command
  // line that is wrong in itself. \xD0\x96 is a valid UTF-8 letter that Windows-1252 lacks, while
  // K\xFF is no UTF-8 at all; both get the message about the character.
  const Case cases[] = {
      {{"profile", "set", file, "S", "K", "\xD0\x96"},
       1,
       "the value \"\xD0\x96\" holds a character that the file's code page (CP1252)"},
      {{"profile", "set", file, "S", "K\xFF", "v"}, 1, "the key \"K\xFF\" holds a character"},
      {{"profile", "set", file, "a]b", "K", "v"}, 1, "cannot write " + file + ": a section name must not"},
      {{"profile", "set", file, "S", "a=b", "v"}, 1, "cannot write " + file + ": a key must not"},
      {{"profile", "set", file, "S", "K", "two\nlines"}, 1, "a value must not hold a line break"},
      {{"profile", "set", sandbox / "ro/f.ini", "S", "K", "2"}, 1, "ro/f.ini: the file is read-only"},
      {{"profile", "delete-section", sandbox / "ro/f.ini", "S"}, 1, "the file is read-only"},
      {{"profile", "set", sandbox / "blocker/x/f.ini", "S", "K", "2"}, 1, "does not exist and could not be created"},
      {{"profile", "set", overlong, "S", "K", "2"}, 1, "cannot write " + overlong + ": no file is selected"},
      {{"profile", "get", file, "S"}, 2, "missing KEY"},
      {{"profile", "set", file, "S", "K"}, 2, "missing VALUE"},
      {{"profile", "rename", file}, 2, "unknown action 'rename'"},
      {{"profile"}, 2, "usage: outrig profile"},
      {{"profile", "get", "", "S", "K"}, 2, "FILE is empty"},
  };
  for (const Case& c : cases) {
    ProgramResult r = RunOutrig(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << Joined(c.args);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << Joined(c.args) << "\nstderr: " << r.err;
    EXPECT_EQ(r.out, "") << Joined(c.args);
  }
  // Compared once after all the cases, so a difference here can come from any row above; the check
  // is on exact bytes, line ends included.
  EXPECT_EQ(ReadWholeFile(file), original);
  EXPECT_EQ(ReadWholeFile(sandbox / "ro/f.ini"), original);
  // The refusal names the code page chosen, not always the Western one.
  ScopedEnv codePage("OUTRIG_CODEPAGE", "1250");
  // Code page 1250 has no Cyrillic letters either, so the same value is refused again and only the
  // name in the message changes.
  ProgramResult r = RunOutrig({"profile", "set", file, "S", "K", "\xD0\x96"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("holds a character that the file's code page (CP1250) cannot hold"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(file), original);
}

TEST(Commands, ReadsCreateNothing) {
  ProfileSandbox sandbox;
  // A default copy waits for the bare name; reading must not place it.
  sandbox.WriteDefaultCopy("Cli.ini", "[S]\r\nK=default copy\r\n");
  // Neither new nor new/folder exists, so a read that prepared the folder for its file would leave
  // a trace.
  const std::string deep = sandbox / "new/folder/f.ini";
  for (const std::string& file : {std::string("Cli.ini"), deep}) {
    // A missing file is no error for these reads: they must exit 0 and keep stderr empty, with and
    // without --json.
    const std::vector<std::vector<std::string>> reads = {{"profile", "get", file, "S", "K"},
                                                         {"profile", "get", file, "S", "K", "dflt", "--json"},
                                                         {"profile", "keys", file, "S"},
                                                         {"profile", "sections", file, "--json"}};
    for (const auto& args : reads) {
      ProgramResult r = RunOutrig(args);
      EXPECT_EQ(r.exitCode, 0) << Joined(args) << "\n" << r.err;
      EXPECT_EQ(r.err, "") << Joined(args);
    }
  }
  struct Read {
    std::vector<std::string> args;
    int exitCode;
  };
  // Without a configuration file the list is merely empty and succeeds, whereas show asks for one
  // queue by name and fails with 1.
  const Read devices[] = {{{"list"}, 0},
                          {{"list", "--json", "--kind", "Print"}, 0},
                          {{"show", "Q"}, 1},
                          {{"list", "--config", sandbox / "new/Zeq.ini"}, 0},
                          {{"show", "Q", "--config", sandbox / "new/Zeq.ini"}, 1}};
  for (const Read& read : devices) {
    ProgramResult r = RunOutrig(read.args);
    EXPECT_EQ(r.exitCode, read.exitCode) << Joined(read.args) << "\n" << r.err;
  }
  // These two checks come last so that they cover the profile reads as well as the device
  // commands.
  EXPECT_FALSE(fs::exists(sandbox.ExpectedUserConfigFolder())) << "the user-configuration folder was made";
  EXPECT_FALSE(fs::exists(sandbox / "new")) << "the folder of " << deep << " was made";
}

TEST(PathsCommand, PrintsTheFolderRulesOfThisMachine) {
  for (bool privateUsing : {false, true}) {
    SCOPED_TRACE(privateUsing ? "private" : "public");
    ProfileSandbox sandbox;
    // Set before the program runs, and matched by the flag given to ExpectedUserConfigFolder
    // below, so that both sides speak of the same folder.
    sandbox.SetPrivate(privateUsing ? "1" : "0");
    // The folder ends in a slash, which is why the expected lines append "Zeq" to it directly.
    const std::string base = sandbox.ExpectedUserConfigFolder(privateUsing);
    ProgramResult r = RunOutrig({"paths"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The program of the build tree loads the build tree's module, ui/liboutrig.so.
    const std::string engrave =
        fs::canonical(OUTRIG_PROGRAM).parent_path().parent_path().string() + "/ui/Engrave/Drivers";
    EXPECT_EQ(r.out,
              base + "\n" + base + "Zeq\n" + base + "Zeq/Zeq.ini\n" + base + "Zeq/CommDrivers\n" + engrave + "\n");
  }
  ProfileSandbox sandbox;
  ProgramResult extra = RunOutrig({"paths", "more"});
  EXPECT_EQ(extra.exitCode, 2);
}

TEST(Commands, HelpOnEveryCommand) {
  ProfileSandbox sandbox;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "--help"}, {"profile", "set", "--help"}, {"paths", "--help"}}) {
    ProgramResult r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 0) << Joined(args);
    // rfind with position 0 can match only at the start, so this is a prefix test. For "profile
    // set --help" just "usage: outrig profile" is compared.
    EXPECT_EQ(r.out.rfind("usage: outrig " + args[0], 0), 0u) << Joined(args) << "\n" << r.out;
  }
  EXPECT_FALSE(fs::exists(sandbox.ExpectedUserConfigFolder())) << "help changed nothing";
}

}  // namespace
}  // namespace outrig::test
