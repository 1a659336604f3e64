// Where the engine reads and writes exactly as the Windows profile calls do:
// quotes, lines without '=', the default, names asked for, lists, and what a
// write leaves of the file's bytes, line breaks and times.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

// Each row is written to a file of its own, r0.ini, r1.ini and so on, so no read sees the bytes of
// another row.
TEST(IniWindows, ReadsAsTheWindowsCallsDo) {
  struct Case {
    const char* what;  // what Windows does
    const char* file;
    const char* section;
    const char* key;
    // Mostly "d", a text that no row expects from a key it does find. A read that misses its key
    // therefore cannot pass by chance.
    const char* defaultValue;
    const char* expected;
  };
  // The quote rows follow one rule: a single pair comes off when the first and the last character
  // match. ''x'' becomes 'x', with its inner pair kept; 'x" has two different ends and stays
  // whole; a lone ' has no partner and stays. Blanks are trimmed outside the quotes, so ' a '
  // still gives a blank on both sides.
  const Case cases[] = {
      {"single quotes around a value are taken off", "[S]\r\nB='Plotter 1'\r\n", "S", "B", "d", "Plotter 1"},
      {"only one pair of single quotes goes", "[S]\r\nB=''x''\r\n", "S", "B", "d", "'x'"},
      {"quotes of two kinds are no pair", "[S]\r\nB='x\"\r\n", "S", "B", "d", "'x\""},
      {"a lone single quote stays", "[S]\r\nB='\r\n", "S", "B", "d", "'"},
      {"blanks inside single quotes stay", "[S]\r\nB=' a '\r\n", "S", "B", "d", " a "},
      {"a line without '=' is no key", "[S]\r\nB\r\n", "S", "B", "d", "d"},
      {"a line without '=' hides no later key", "[S]\r\nB\r\nB=2\r\n", "S", "B", "d", "2"},
      {"the default loses its trailing blanks", "[S]\r\n", "S", "B", "dflt  \t ", "dflt"},
      {"the default keeps its leading blanks", "[S]\r\n", "S", "B", "  dflt", "  dflt"},
      {"a found value is not the default", "[S]\r\nB=v\r\n", "S", "B", "dflt  ", "v"},
      {"a section name asked for is trimmed", "[Dev]\r\nB=v\r\n", " Dev ", "B", "d", "v"},
      {"it finds a header written with blanks", "[ Dev ]\r\nB=v\r\n", "\tDev ", "B", "d", "v"},
      {"a key name asked for is trimmed", "[S]\r\nBaud=9600\r\n", "S", "  Baud\t", "d", "9600"},
      {"inner blanks of a name still count", "[S]\r\nBa ud=1\r\n", "S", "Baud", "d", "d"},
      {"a read takes the first of duplicates", "[S]\r\nB=1\r\nb=2\r\n[s]\r\nB=3\r\n", "s", "b", "d", "1"},
  };
  TempFolder folder;
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = WriteFixture(folder, "r" + std::to_string(i++) + ".ini", c.file);
    EXPECT_EQ(ReadValue(path, c.section, c.key, c.defaultValue), c.expected) << c.what;
  }
}

// The vectors are compared element by element, so the order in the file counts as much as the
// names. A list that sorted or merged its entries would fail here.
TEST(IniWindows, ListsHoldEveryLineAsItStands) {
  struct Case {
    const char* what;  // what Windows does
    const char* file;
    const char* section;  // nullptr: the list of sections
    std::vector<std::string> expected;
  };
  // The list of sections shows every header, yet a key list stops at the first match: with [S]
  // holding a and [s] holding b, asking for "s" gives a alone.
  const Case cases[] = {
      {"sections differing by case are both listed", "[Dev]\r\n[DEV]\r\n[dev]\r\n", nullptr, {"Dev", "DEV", "dev"}},
      {"an exact duplicate section is listed again", "[A]\r\n[B]\r\n[A]\r\n", nullptr, {"A", "B", "A"}},
      {"headers are listed trimmed", "[ A ]\r\n", nullptr, {"A"}},
      {"keys differing by case are both listed", "[S]\r\nk=1\r\nK=2\r\n", "S", {"k", "K"}},
      {"keys of the first section only", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", "s", {"a"}},
      {"lines without '=' are no keys", "[S]\r\nlonely\r\na=1\r\n", "S", {"a"}},
      {"the section asked for is trimmed", "[S]\r\na=1\r\n", " S ", {"a"}},
  };
  TempFolder folder;
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = WriteFixture(folder, "l" + std::to_string(i++) + ".ini", c.file);
    EXPECT_EQ(ReadList(path, c.section), c.expected) << c.what;
  }
}

// Reading takes off one outer pair, so 'Plotter 1' stored bare would come back as Plotter 1. The
// write has to store such values in a form that still yields the quotes after that step.
TEST(IniWindows, ValuesWithQuotesAreWrittenToReadBack) {
  const char* values[] = {"'Plotter 1'", "''x''", "'", "'a\"", "\"b'", " 'c' "};
  TempFolder folder;
  const std::string path = folder / "q.ini";
  // The values go one after another into the same key of the same file; the first write creates
  // the file and the later ones replace a line that already holds quotes.
  for (const char* v : values) {
    ASSERT_TRUE(ini::WriteString("S", "k", v, path)) << v;
    EXPECT_EQ(ReadValue(path, "S", "k", "<d>"), v) << v;
  }
}

// A new line takes the break that most lines of the file use. In the "mostly LF" row one CRLF
// stands against two LF, so b=2 ends in LF. Without a break to go by, CRLF is used. A changed line
// is not put to that vote: a=9 keeps its CRLF among three LF lines.
TEST(IniWindows, NewLinesFollowTheFilesOwnLineBreaks) {
  struct Case {
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"LF file, new key", "[S]\na=1\n", "S", "b", "2", "[S]\na=1\nb=2\n"},
      {"LF file, new section", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n[T]\nb=2\n"},
      {"LF file, changed key keeps LF", "[S]\na=1\n", "S", "a", "9", "[S]\na=9\n"},
      {"CRLF file, new key", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
      {"CR file, new key", "[S]\ra=1\r", "S", "b", "2", "[S]\ra=1\rb=2\r"},
      {"LF file without a last break", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
      {"mostly LF: LF", "[S]\r\na=1\nc=3\n", "S", "b", "2", "[S]\r\na=1\nc=3\nb=2\n"},
      {"a changed line keeps its own ending", "[S]\na=1\r\nc=3\nd=4\n", "S", "a", "9", "[S]\na=9\r\nc=3\nd=4\n"},
      {"a file without a break: CRLF", "[S]", "S", "b", "2", "[S]\r\nb=2\r\n"},
      {"a new file: CRLF", nullptr, "S", "b", "2", "[S]\r\nb=2\r\n"},
  };
  TempFolder folder;
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = folder / ("e" + std::to_string(i++) + ".ini");
    // WriteFixture wants the bare name, while path holds the folder too, hence the cut after the
    // last slash. For a null file nothing is written here, and WriteString has to create it.
    if (c.file) WriteFixture(folder, path.substr(path.rfind('/') + 1), c.file);
    ASSERT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what;
    EXPECT_EQ(ReadWholeFile(path), c.expected) << c.what;
  }
}

TEST(IniWindows, AWriteThatChangesNothingLeavesTheFileAlone) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;    // nullptr: delete the section
    const char* value;  // nullptr: delete the key
  };
  const Case cases[] = {
      {"the value the key has", "S", "a", "1"},
      {"the value, the names in another case", "s", "A", "1"},
      {"the value of a padded line", "S", "b", "two words"},
      {"the value of a quoted line", "S", "q", " x "},
      {"deleting a missing key", "S", "none", nullptr},
      {"deleting a key of a missing section", "T", "a", nullptr},
      {"deleting a missing section", "T", nullptr, nullptr},
  };
  // Three spellings a careless rewrite would normalise: a padded line, a quoted value and mixed
  // line breaks. The comparison has to use the value as read, so "two words" equals the padded b
  // line.
  const std::string original = "; spooler\r\n[S]\na=1\r\nb =  two words \r\nq=\" x \"\r\n";
  TempFolder folder;
  const std::string path = WriteFixture(folder, "same.ini", original);
  struct stat before;
  // Taken once, before the loop, so a change made by an early row also shows in the rows after it.
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  for (const Case& c : cases) {
    EXPECT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what;
    {
      // The same edit again inside a batch. The inner block ends the batch before the second stat,
      // so whatever its destructor does is covered too.
      ini::WriteBatch batch(path);
      EXPECT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what << " in a batch";
      EXPECT_TRUE(batch.Commit()) << c.what << " in a batch";
    }
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadWholeFile(path), original) << c.what;
    // A write that renames a new file over the old one gives the path another inode, even when the
    // bytes are equal.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": the file was replaced";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << c.what;
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.what;
    // The change time also moves when mode, owner or links change, and it cannot be set back the
    // way the modification time can.
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << c.what;
  }
  // Counter-check: a WriteString that did nothing at all would satisfy the whole loop above.
  ASSERT_TRUE(ini::WriteString("S", "a", "2", path));
  EXPECT_NE(ReadWholeFile(path), original) << "a real change still reaches the file";
}

}  // namespace
}  // namespace outrig::test
