// Writing: what a write changes, what it keeps byte for byte, what it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

// Lines of another program's that every rewrite must keep: a foreign section,
// comments, blank lines, LF-only lines, odd spacing, text before any section.
const std::string kForeign =
    "; written by another program\n"
    "loose=before any section\r\n"
    "\r\n"
    "[Foreign]\n"
    "  Odd  =  spacing kept \n"
    ";comment=inside\n"
    "\n"
    "[Device]\r\n"
    "Baud=9600\r\n"
    "; about parity\r\n"
    "Parity=N\r\n"
    "\r\n"
    "\r\n"
    "[Tail]\r\n"
    "x=1";  // no final line break

// A write makes what is missing: the file, a new section at the end, a new key after the last key
// of its section. Other thus lands below ZeqIniFile, and [General] follows the whole of [Plotter].
TEST(IniWrite, CreatesFileSectionAndKey) {
  TempFolder folder;
  std::string path = folder / "new.ini";
  ASSERT_TRUE(ini::WriteString("Plotter", "ZeqIniFile", "/x/Zeq.ini", path));
  EXPECT_EQ(ReadWholeFile(path), "[Plotter]\r\nZeqIniFile=/x/Zeq.ini\r\n");
  ASSERT_TRUE(ini::WriteString("Plotter", "Other", "", path));
  ASSERT_TRUE(ini::WriteString("General", "LastComputerQueue", "", path));
  EXPECT_EQ(ReadWholeFile(path), "[Plotter]\r\nZeqIniFile=/x/Zeq.ini\r\nOther=\r\n[General]\r\nLastComputerQueue=\r\n");
  EXPECT_EQ(ReadValue(path, "plotter", "zeqinifile"), "/x/Zeq.ini");
  EXPECT_EQ(ReadValue(path, "General", "LastComputerQueue", "dflt"), "") << "an empty value stays a key";
}

TEST(IniWrite, DeletingFromAMissingFileCreatesNothing) {
  TempFolder folder;
  std::string path = folder / "none.ini";
  // Both deletions, of a key and of a section, find nothing to do and return true. Opening the
  // file for writing first would leave an empty one behind.
  EXPECT_TRUE(ini::WriteString("S", "k", nullptr, path));
  EXPECT_TRUE(ini::WriteString("S", nullptr, nullptr, path));
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

// One edit and the whole file expected after it. A null value deletes the key; a null key deletes
// the section, and the value then does not count, as the row with "ignored" shows.
struct EditCase {
  const char* name;
  const char* section;
  const char* key;
  const char* value;
  std::string expected;
};

// Each edit applied to the foreign fixture: only the addressed line changes.
TEST(IniWrite, EditsKeepEveryOtherLine) {
  // head, the [Device] section and tail together spell kForeign again, so most rows write out only
  // the part their edit may change.
  const std::string head =
      "; written by another program\nloose=before any section\r\n\r\n"
      "[Foreign]\n  Odd  =  spacing kept \n;comment=inside\n\n";
  const std::string tail = "[Tail]\r\nx=1";
  // Added lines end in CRLF because kForeign has nine CRLF breaks against five LF. x=1 has no
  // break, so rows that add behind it expect it to get one first. A section runs from its header
  // to the next one: deleting Device takes its comment and both blank lines along.
  const std::vector<EditCase> cases = {
      {"change a key", "Device", "Baud", "19200",
       head + "[Device]\r\nBaud=19200\r\n; about parity\r\nParity=N\r\n\r\n\r\n" + tail},
      {"change keeps the file's spelling", "DEVICE", "PARITY", "E",
       head + "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=E\r\n\r\n\r\n" + tail},
      {"new key after the last key, before blank lines", "Device", "Stop", "1",
       head + "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=N\r\nStop=1\r\n\r\n\r\n" + tail},
      {"new key in the last section without line break", "Tail", "y", "2",
       head + "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=N\r\n\r\n\r\n[Tail]\r\nx=1\r\ny=2\r\n"},
      {"new section at the end", "New", "k", "v",
       head + "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=N\r\n\r\n\r\n[Tail]\r\nx=1\r\n[New]\r\nk=v\r\n"},
      {"delete a key", "Device", "baud", nullptr, head + "[Device]\r\n; about parity\r\nParity=N\r\n\r\n\r\n" + tail},
      {"delete a section", "device", nullptr, nullptr, head + tail},
      {"delete the last section", "Tail", nullptr, nullptr,
       head + "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=N\r\n\r\n\r\n"},
      {"delete ignores the value", "Foreign", nullptr, "ignored",
       "; written by another program\nloose=before any section\r\n\r\n"
       "[Device]\r\nBaud=9600\r\n; about parity\r\nParity=N\r\n\r\n\r\n" +
           tail},
      {"delete a missing key changes nothing", "Device", "None", nullptr, kForeign},
      {"delete a missing section changes nothing", "None", nullptr, nullptr, kForeign},
      {"the same value rewrites the same bytes", "Device", "Baud", "9600", kForeign},
  };
  TempFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const EditCase& c = cases[i];
    // Each edit starts from a fresh copy, so no row builds on the one before.
    std::string path = WriteFixture(folder, "edit" + std::to_string(i) + ".ini", kForeign);
    EXPECT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << "case " << i << ": " << c.name;
    EXPECT_EQ(ReadWholeFile(path), c.expected) << "case " << i << ": " << c.name;
  }
}

TEST(IniWrite, ManyRewritesKeepForeignLines) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", kForeign);
  // Every round adds a key and changes Baud again, so small damage from one rewrite, such as a
  // blank line more or less, would add up.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(ini::WriteString("Device", ("K" + std::to_string(i)).c_str(), std::to_string(i).c_str(), path));
    ASSERT_TRUE(ini::WriteString("Device", "Baud", std::to_string(i).c_str(), path));
  }
  for (int i = 0; i < 20; i += 2)
    ASSERT_TRUE(ini::WriteString("Device", ("K" + std::to_string(i)).c_str(), nullptr, path));
  std::string bytes = ReadWholeFile(path);
  // Everything before Baud= is text that no write here addresses; it must match to the byte,
  // LF-only lines and odd spacing included.
  const std::size_t untouched = kForeign.find("Baud=");
  EXPECT_EQ(bytes.substr(0, untouched), kForeign.substr(0, untouched));
  EXPECT_NE(bytes.find("[Foreign]\n  Odd  =  spacing kept \n;comment=inside\n\n[Device]\r\n"), std::string::npos);
  // Baud holds the last round's 19 in its old place. The added keys follow Parity in the order
  // they were written, less the even ones deleted above.
  EXPECT_NE(bytes.find("Baud=19\r\n; about parity\r\nParity=N\r\nK1=1\r\nK3=3\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("K19=19\r\n\r\n\r\n[Tail]\r\nx=1"), std::string::npos);
  EXPECT_EQ(ReadValue(path, "Foreign", "odd"), "spacing kept");
  EXPECT_EQ(ReadList(path, "Device"), (std::vector<std::string>{"Baud", "Parity", "K1", "K3", "K5", "K7", "K9", "K11",
                                                                "K13", "K15", "K17", "K19"}));
}

TEST(IniWrite, DuplicatesAddressTheFirst) {
  TempFolder folder;
  // The three lines for k answer in turn: the change turns k=1 into 9, deleting that line lets K=2
  // show, and deleting the section takes only the first [S], so that the 3 of [s] is found last.
  std::string path = WriteFixture(folder, "a.ini", "[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n");
  ASSERT_TRUE(ini::WriteString("S", "k", "9", path));
  EXPECT_EQ(ReadWholeFile(path), "[S]\r\nk=9\r\nK=2\r\n[s]\r\nk=3\r\n");
  ASSERT_TRUE(ini::WriteString("S", "k", nullptr, path));
  EXPECT_EQ(ReadValue(path, "S", "k"), "2") << "the next duplicate shows once the first is gone";
  ASSERT_TRUE(ini::WriteString("S", nullptr, nullptr, path));
  EXPECT_EQ(ReadWholeFile(path), "[s]\r\nk=3\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k"), "3");
}

// What the format cannot hold is refused and the file stays as it was.
TEST(IniWrite, RefusesWhatCannotBeStoredFaithfully) {
  // Many of these would read back as something else: a line break splits the line in two, " k" is
  // read as k, and ;k is a comment. A section name with a line break is refused for a deletion
  // too, and a null section is refused with or without a key.
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"LF in value", "S", "k", "a\nb"},
      {"CR in value", "S", "k", "a\rb"},
      {"CR in key", "S", "a\rb", "v"},
      {"LF in section", "S\nT", "k", "v"},
      {"LF in section being deleted", "S\nT", nullptr, nullptr},
      {"equals in key", "S", "a=b", "v"},
      {"bracket in section", "S]x", "k", "v"},
      {"leading blank in section", " S", "k", "v"},
      {"trailing tab in section", "S\t", "k", "v"},
      {"leading blank in key", "S", " k", "v"},
      {"trailing blank in key", "S", "k ", "v"},
      {"empty key", "S", "", "v"},
      {"empty section", "", "k", "v"},
      {"key read as comment", "S", ";k", "v"},
      {"key read as section", "S", "[k", "v"},
      {"no section", nullptr, "k", "v"},
      {"no section, no key", nullptr, nullptr, "v"},
  };
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", kForeign);
  for (const Case& c : cases) {
    EXPECT_FALSE(ini::WriteString(c.section, c.key, c.value, path)) << c.name;
    EXPECT_EQ(ReadWholeFile(path), kForeign) << c.name;
  }
  std::string missing = folder / "missing.ini";
  EXPECT_FALSE(ini::WriteString("S", "k", "a\nb", missing));
  EXPECT_EQ(access(missing.c_str(), F_OK), -1) << "a refused write creates no file";
}

// Values that reading would trim or unquote are written quoted.
TEST(IniWrite, ValuesReadBackExactly) {
  // The value of two quote characters would read back as empty if stored bare, since they form a
  // pair. The row of high bytes is not valid UTF-8 and must pass through as it is.
  const std::vector<std::string> values = {"",
                                           " ",
                                           "  lead",
                                           "trail\t",
                                           "\"quoted\"",
                                           "\"",
                                           "\"\"",
                                           "\"half",
                                           "in \"the\" middle",
                                           "a=b",
                                           ";not a comment",
                                           "[not a section]",
                                           "\x80\x81\xE9\xFF",
                                           " \"both\" ",
                                           "'single'"};
  TempFolder folder;
  std::string path = folder / "values.ini";
  // All values are written before the first is read, so a write that disturbs another key's line
  // is seen too.
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string key = "k" + std::to_string(i);
    ASSERT_TRUE(ini::WriteString("S", key.c_str(), values[i].c_str(), path)) << "value " << i;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(ReadValue(path, "S", key.c_str(), "<d>"), values[i]) << "value " << i << " [" << values[i] << "]";
  }
  // k2 has leading blanks and needs quotes; k0 is empty and is stored bare.
  EXPECT_NE(ReadWholeFile(path).find("k2=\"  lead\"\r\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(path).find("k0=\r\n"), std::string::npos);
}

TEST(IniWrite, SectionAndKeyNamesReadBack) {
  TempFolder folder;
  std::string path = folder / "names.ini";
  // These names look like other syntax but cannot be mistaken for it. A header line begins with
  // '[', so ;semi and a=b may stand between the brackets, though neither form is accepted as a key
  // name.
  const std::vector<std::string> sections = {"\\\\PC7\\Cutter", "[nested", ";semi", "a=b", "\xC9t\xE9"};
  const std::vector<std::string> keys = {"#hash", "with space", "x]y", "\xE9", "\"q\""};
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      // The value names its own section and key, so a read that lands on another of the 25 pairs
      // is told apart.
      ASSERT_TRUE(ini::WriteString(s.c_str(), k.c_str(), (s + "|" + k).c_str(), path)) << s << " / " << k;
    }
  }
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      EXPECT_EQ(ReadValue(path, s.c_str(), k.c_str(), "<d>"), s + "|" + k) << s << " / " << k;
    }
    EXPECT_EQ(ReadList(path, s.c_str()), keys) << s;
  }
  EXPECT_EQ(ReadList(path, nullptr), sections);
}

TEST(IniWrite, ByteOrderMarkOfUtf8IsKept) {
  TempFolder folder;
  // The mark stands before '[' and must not keep the first line from being read as a header;
  // otherwise writing j would add a second [S].
  std::string path = WriteFixture(folder, "bom.ini", "\xEF\xBB\xBF[S]\nk=v\n");
  ASSERT_TRUE(ini::WriteString("S", "j", "w", path));
  ASSERT_TRUE(ini::WriteString("s", "K", "x", path));
  EXPECT_EQ(ReadWholeFile(path), "\xEF\xBB\xBF[S]\nk=x\nj=w\n") << "a file written with LF stays LF";
  ASSERT_TRUE(ini::WriteString("S", nullptr, nullptr, path));
  EXPECT_EQ(ReadWholeFile(path), "") << "the mark belongs to the first line, which went with its section";
}

TEST(IniWrite, FolderWhereTheFileShouldBe) {
  TempFolder folder;
  std::string path = folder / "Zeq.ini";
  // A folder in the file's place is an error and not a missing file: even the deletion, which
  // succeeds where there is no file, returns false. A read gives the default.
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_FALSE(ini::WriteString("S", "k", "v", path));
  EXPECT_FALSE(ini::WriteString("S", "k", nullptr, path));
  EXPECT_EQ(ReadValue(path, "S", "k", "d"), "d");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(IniWrite, IntoAMissingFolderFails) {
  TempFolder folder;
  // A write makes a missing file, but it fails when the folder for it is missing.
  EXPECT_FALSE(ini::WriteString("S", "k", "v", folder / "no/such/Zeq.ini"));
}

}  // namespace
}  // namespace outrig::test
