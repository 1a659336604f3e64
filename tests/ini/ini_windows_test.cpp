// Where the engine reads and writes exactly as the Windows profile calls do:
// quotes, lines without '=', the default, names asked for, lists, odd lines
// (comments, empty names, ']' in a header, NUL and control bytes), and what a
// write leaves of the file's bytes, line breaks and times; and the few places
// where the engine answers otherwise on purpose.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

using namespace std::string_literals;

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

// The rows cover reading alone; nothing here is written by the engine. They fix how names are
// trimmed and matched, how one pair of quotes goes, and when the default answers.
TEST(IniWindows, ReadsAsTheWindowsCallsDo) {
  struct Case {
    const char* what;  // what Windows does
    const char* file;
    const char* section;
    const char* key;
    // Plain "d" in the rows that are not about the default, so an expected "d" means the key was
    // not found, as for Baud where the file has "Ba ud".
    const char* defaultValue;
    const char* expected;
  };
  // Quotes go once and only as a matching pair: ''x'' loses its outer pair and gives 'x', while
  // 'x" and a lone ' come back whole. In the last row s and b match without regard to case, so the
  // first [S] and its first key answer 1; neither b=2 nor the 3 of the later [s] is reached.
  const Case cases[] = {
      {"single quotes around a value are taken off", "[S]\r\nB='Plotter 1'\r\n", "S", "B", "d", "Plotter 1"},
      {"only one pair of single quotes goes", "[S]\r\nB=''x''\r\n", "S", "B", "d", "'x'"},
      {"quotes of two kinds are no pair", "[S]\r\nB='x\"\r\n", "S", "B", "d", "'x\""},
      {"a lone single quote stays", "[S]\r\nB='\r\n", "S", "B", "d", "'"},
      {"blanks inside single quotes stay", "[S]\r\nB=' a '\r\n", "S", "B", "d", " a "},
      {"a line without '=' is no key", "[S]\r\nB\r\n", "S", "B", "d", "d"},
      {"a line without '=' hides no later key", "[S]\r\nB\r\nB=2\r\n", "S", "B", "d", "2"},
      {"the default loses its trailing spaces", "[S]\r\n", "S", "B", "dflt   ", "dflt"},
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

TEST(IniWindows, OddLinesReadAsTheProfileFunctionsAnswer) {
  struct Case {
    const char* what;     // the behaviour, as Windows' profile functions answer
    // A std::string because some rows hold NUL bytes. Those rows need the s suffix: a plain
    // literal would be cut at its first NUL when turned into a std::string, and the row would test
    // a shorter file.
    std::string file;     // empty: no file
    const char* section;  // nullptr: the list of sections
    const char* key;      // nullptr: the list of keys
    // Trailing spaces go first and one pair of quotes after that, so "  " followed by two spaces
    // gives the two spaces inside. A tab behind the quotes or a blank before them keeps the quotes
    // in place.
    const char* defaultValue;
    // In a list each name is followed by one NUL: sections S and T give the four bytes S NUL T
    // NUL. An empty list is an empty string, which differs from the <d> given for a value not
    // found.
    std::string expected;  // a list as the buffer holds it, without its closing NUL
  };
  // The NUL rows show the order of steps. A value is trimmed, then cut: in "j = x NUL y" the blank
  // behind x lies inside the value and stays. A name is cut, then trimmed, so a blank before its
  // NUL goes. Quotes come last: "a NUL b" is cut to "a, whose one quote is no pair. Some literals
  // are split in pieces because a hex escape takes in every hex digit behind it, as the a and b of
  // "ab" would be.
  const Case cases[] = {
      // Comments.
      {"a ';' line is left out of the list of keys", "[S]\r\n;k=1\r\nk2=2\r\n", "S", nullptr, "<d>", "k2\0"s},
      {"a '#' line is an ordinary key", "[S]\r\n#k=1\r\n", "S", "#k", "<d>", "1"},
      {"a ';' inside a value stays", "[S]\r\nk=a ;c\r\n", "S", "k", "<d>", "a ;c"},
      {"a ';' after '[' begins a section name", "[;S]\r\nk=1\r\n", ";S", "k", "<d>", "1"},
      {"a header behind ';' is no section", ";[T]\r\n[S]\r\nk=1\r\n", nullptr, nullptr, "<d>", "S\0"s},
      // Empty names.
      {"an empty key name asked for reads as empty", "[S]\r\n=value\r\n", "S", "", "<d>", ""},
      {"an empty key name of a missing section too", "[S]\r\n", "T", "", "<d>", ""},
      {"a key name of blanks finds the key with an empty name", "[S]\r\n  =value\r\n", "S", " ", "<d>", "value"},
      {"an empty section name asked for reads as empty", "[]\r\nk=1\r\n", "", "k", "<d>", ""},
      {"an empty section name without a key lists the sections", "[S]\r\n[T]\r\nk=1\r\n", "", nullptr, "<d>",
       "S\0T\0"s},
      {"a section \"[]\" is not listed", "[]\r\nk=1\r\n[T]\r\n", nullptr, nullptr, "<d>", "T\0"s},
      // ']' inside a header.
      {"a section name runs to the line's last ']'", "[a]b]\r\nk=1\r\n", "a]b", "k", "<d>", "1"},
      {"the part before an inner ']' is no section", "[a]b]\r\nk=1\r\n", "a", "k", "<d>", "<d>"},
      {"text after the last ']' is no part of the name", "[a]b\r\nk=1\r\n", "a", "k", "<d>", "1"},
      {"the list holds names up to the last ']'", "[a]b]c\r\n[x]]\r\n", nullptr, nullptr, "<d>", "a]b\0x]\0"s},
      {"'[' without ']' is no header", "[a\r\nk=1\r\n", nullptr, nullptr, "<d>", ""},
      {"blanks inside the brackets are trimmed", "[ a ]\r\nk=1\r\n", " a ", "k", "<d>", "1"},
      // NUL bytes.
      {"a value ends at its first NUL", "[S]\r\nk=a\0b\r\nj=2\r\n"s, "S", "k", "<d>", "a"},
      {"a line with a NUL hides no later key", "[S]\r\nk=a\0b\r\nj=2\r\n"s, "S", "j", "<d>", "2"},
      {"a key name ends at its first NUL", "[S]\r\nk\0x=1\r\n"s, "S", "k", "<d>", "1"},
      {"the list holds a key name up to its NUL", "[S]\r\nk\0x=1\r\nj=2\r\n"s, "S", nullptr, "<d>", "k\0j\0"s},
      {"a header ends at its first NUL", "[S\0x]\r\nk=1\r\n"s, "S", "k", "<d>", "1"},
      // A name cut at a NUL loses the blanks before it, so the name listed
      // is the name found.
      {"a header cut at its NUL loses the blanks before it", "[S \t\0x]\r\nk=1\r\n"s, "S", "k", "<d>", "1"},
      {"a key name cut at its NUL loses the blanks before it", "[S]\r\nk \0x=1\r\n"s, "S", "k", "<d>", "1"},
      {"a NUL at a line's start leaves an empty key name", "[S]\r\n\0k=1\r\n"s, "S", "k", "<d>", "<d>"},
      {"a value is trimmed before the cut", "[S]\r\nj = x \0 y\r\n"s, "S", "j", "<d>", "x "},
      {"quotes go only after the cut", "[S]\r\nk=\"a\0b\"\r\n"s, "S", "k", "<d>", "\"a"},
      // Other control bytes.
      {"control bytes inside a value stay",
       "[S]\r\nk=a\x01"
       "b\x1b"
       "c\x7f"
       "d\r\n",
       "S", "k", "<d>",
       "a\x01"
       "b\x1b"
       "c\x7f"
       "d"},
      {"control bytes around a value are not trimmed",
       "[S]\r\nk=\x01"
       "ab\x01\r\n",
       "S", "k", "<d>",
       "\x01"
       "ab\x01"},
      {"key names may hold control bytes", "[S]\r\nk\x01=1\r\n\x1bj=2\r\n", "S", nullptr, "<d>", "k\x01\0\x1bj\0"s},
      {"a section name may hold control bytes", "[S\x01]\r\nk=1\r\n[\x7fT]\r\nj=2\r\n", "\x7fT", "j", "<d>", "2"},
      {"a key name may hold a tab", "[S]\r\nk\tx=1\r\n", "S", "k\tx", "<d>", "1"},
      {"tabs around a key and its value are trimmed", "[S]\r\n\tk\t=\tv\t\r\n", "S", "k", "<d>", "v"},
      {"VT and FF are trimmed as blanks", "[S]\r\n\x0bk\x0c=\x0bv\x0c\r\n", "S", "k", "<d>", "v"},
      {"VT and FF around a section name are trimmed", "[\x0cS\x0c]\r\nk=1\r\n", "S", "k", "<d>", "1"},
      {"a name asked for loses VT and FF around it", "[S]\r\nk=1\r\n", "\x0bS", "\x0ck\x0b", "<d>", "1"},
      {"a name asked for loses a CR or LF after it", "[S]\r\nk=1\r\n", "S", "k\r", "<d>", "1"},
      {"a no-break space is no blank", "[S]\r\n\xA0k\xA0=\xA0v\xA0\r\n", "S", "\xA0k\xA0", "<d>", "\xA0v\xA0"},
      {"so the name without it is another", "[S]\r\n\xA0k\xA0=\xA0v\xA0\r\n", "S", "k", "<d>", "<d>"},
      // The default.
      {"the default loses trailing spaces only", "[S]\r\n", "S", "k", "  d  ", "  d"},
      {"tabs around the default stay", "[S]\r\n", "S", "k", "\td\t", "\td\t"},
      {"spaces before a trailing tab stay", "[S]\r\n", "S", "k", "d \t ", "d \t"},
      {"a default of spaces keeps one", "[S]\r\n", "S", "k", "   ", " "},
      {"one pair of double quotes leaves the default", "[S]\r\n", "S", "k", "\"d\"", "d"},
      {"single quotes leave it too", "[S]\r\n", "S", "k", "'d'", "d"},
      {"blanks inside the default's quotes stay", "[S]\r\n", "S", "k", "\" d \"", " d "},
      {"trailing spaces go before the quotes", "[S]\r\n", "S", "k", "\"  \"  ", "  "},
      {"a tab after the quotes keeps them", "[S]\r\n", "S", "k", "\"d\"\t", "\"d\"\t"},
      {"a blank before the quotes keeps them", "[S]\r\n", "S", "k", " \"d\" ", " \"d\""},
      {"a lone quote of the default stays", "[S]\r\n", "S", "k", "\"d", "\"d"},
      {"empty quotes give an empty default", "[S]\r\n", "S", "k", "''", ""},
      {"a missing section gives the same default", "[S]\r\n", "T", "k", "  \"d\"  ", "  \"d\""},
      {"a missing file gives the same default", "", "S", "k", "\"d\"   ", "d"},
      // Values and names asked for.
      {"blanks outside a value's quotes go first", "[S]\r\nk=  \" a \"  \r\n", "S", "k", "<d>", " a "},
      {"text after a closing quote keeps both quotes", "[S]\r\nj=\"a\" x\r\n", "S", "j", "<d>", "\"a\" x"},
      {"of duplicate keys the first answers", "[S]\r\nk=1\r\nK=2\r\nk=3\r\n", "S", "k", "<d>", "1"},
      {"every duplicate key is listed", "[S]\r\nk=1\r\nK=2\r\nk=3\r\n", "S", nullptr, "<d>", "k\0K\0k\0"s},
      {"a later section of the same name is not searched", "[S]\r\nk=1\r\n[S]\r\nz=5\r\n", "S", "z", "<d>", "<d>"},
      {"trailing blanks of a key asked for go", "[S]\r\nkey=1\r\n", "S", "key  ", "<d>", "1"},
      // Where the engine answers otherwise on purpose.
      {"on purpose: a comment is no key, even when asked for", "[S]\r\n;k=1\r\n", "S", ";k", "<d>", "<d>"},
      {"on purpose: a list is never the default", "[S]\r\n;k=1\r\n", "S", nullptr, "<d>", ""},
      {"on purpose: an empty key name does not end the list", "[S]\r\nk=1\r\n=v\r\nj=2\r\n", "S", nullptr, "<d>",
       "k\0j\0"s},
  };
  TempFolder folder;
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "o" + std::to_string(i++) + ".ini";
    // An empty text means no file at all: the path is formed and nothing is created, so the read
    // meets a missing file and must still strip the default's trailing spaces and quotes.
    const std::string path = c.file.empty() ? folder / name : WriteFixture(folder, name, c.file);
    EXPECT_EQ(ReadValue(path, c.section, c.key, c.defaultValue), c.expected) << c.what;
  }
}

TEST(IniWindows, OddValuesAreWrittenAsTheyReadBack) {
  struct Case {
    const char* what;
    std::string file;
    const char* value;
    std::string expected;  // the file after writing `value` to key k of section S
  };
  // The name in "k NUL =1" ends at its NUL, so that line is key k; the write puts k=2 in its place
  // and the NUL goes with the old line. A value with outer tabs, stored bare, would be trimmed to
  // v on reading, so it is put in double quotes that the reader takes off again.
  const Case cases[] = {
      // As Windows' profile functions write them.
      {"control bytes go as they are", "[S]\r\n", "a\x01\x1b\x7f\tb", "[S]\r\nk=a\x01\x1b\x7f\tb\r\n"},
      {"a line with a NUL gets the new value", "[S]\r\nk\0=1\r\n"s, "2", "[S]\r\nk=2\r\n"},
      {"the first of duplicate keys changes", "[S]\r\nk=1\r\nk=2\r\n", "9", "[S]\r\nk=9\r\nk=2\r\n"},
      // On purpose: outer blanks are quoted so that the value reads back.
      {"on purpose: outer tabs are quoted", "[S]\r\n", "\tv\t", "[S]\r\nk=\"\tv\t\"\r\n"},
      {"on purpose: an outer VT is quoted", "[S]\r\n", "\x0bv", "[S]\r\nk=\"\x0bv\"\r\n"},
  };
  TempFolder folder;
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = WriteFixture(folder, "w" + std::to_string(i++) + ".ini", c.file);
    ASSERT_TRUE(ini::WriteString("S", "k", c.value, path)) << c.what;
    EXPECT_EQ(ReadWholeFile(path), c.expected) << c.what;
    // The byte check alone would accept quotes that the reader does not remove, and the read alone
    // would accept any stored form it happens to undo. Together they hold writer and reader to one
    // rule.
    EXPECT_EQ(ReadValue(path, "S", "k", "<d>"), c.value) << c.what;
  }
}

// Lists keep the file's order and its repeats, though a read by name stops at the first match. A
// caller who walks A, B, A and asks for the keys of each name gets the first A's keys twice.
TEST(IniWindows, ListsHoldEveryLineAsItStands) {
  struct Case {
    const char* what;  // what Windows does
    const char* file;
    const char* section;  // nullptr: the list of sections
    std::vector<std::string> expected;
  };
  // Case counts differently in the two lists: [Dev], [DEV] and [dev] are three entries among the
  // sections, while asking for the keys of s finds [S] first and gives a, without b from the later
  // [s].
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

// Reading takes off one pair of quotes, so a value that has a matching pair of its own must be
// stored with another around it. Stored bare, 'Plotter 1' would come back as Plotter 1.
TEST(IniWindows, ValuesWithQuotesAreWrittenToReadBack) {
  const char* values[] = {"'Plotter 1'", "''x''", "'", "'a\"", "\"b'", " 'c' "};
  TempFolder folder;
  const std::string path = folder / "q.ini";
  for (const char* v : values) {
    ASSERT_TRUE(ini::WriteString("S", "k", v, path)) << v;
    EXPECT_EQ(ReadValue(path, "S", "k", "<d>"), v) << v;
  }
}

TEST(IniWindows, NewLinesFollowTheFilesOwnLineBreaks) {
  struct Case {
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  };
  // An added line takes the break the file uses most: one CRLF against two LF gives LF. A changed
  // line keeps its own, so a=9 stays the one CRLF line of its file. A last line without a break
  // gets one first, or a=1 and b=2 would run together. With no break to go by, CRLF is used.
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
    // WriteFixture takes a bare name, so it is cut out of the full path again. The path itself is
    // needed in the new-file row too, where nothing is written beforehand.
    if (c.file) WriteFixture(folder, path.substr(path.rfind('/') + 1), c.file);
    ASSERT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what;
    EXPECT_EQ(ReadWholeFile(path), c.expected) << c.what;
  }
}

// A write that changes nothing must report success and still leave the file untouched, so that a
// program watching the file's times sees no change.
TEST(IniWindows, AWriteThatChangesNothingLeavesTheFileAlone) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;    // nullptr: delete the section
    const char* value;  // nullptr: delete the key
  };
  // The value is compared as it reads, not as its line is spelled: "b =  two words " already holds
  // two words and keeps its odd blanks. Deleting what is not there counts as done.
  const Case cases[] = {
      {"the value the key has", "S", "a", "1"},
      {"the value, the names in another case", "s", "A", "1"},
      {"the value of a padded line", "S", "b", "two words"},
      {"the value of a quoted line", "S", "q", " x "},
      {"deleting a missing key", "S", "none", nullptr},
      {"deleting a key of a missing section", "T", "a", nullptr},
      {"deleting a missing section", "T", nullptr, nullptr},
  };
  const std::string original = "; spooler\r\n[S]\na=1\r\nb =  two words \r\nq=\" x \"\r\n";
  TempFolder folder;
  const std::string path = WriteFixture(folder, "same.ini", original);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  for (const Case& c : cases) {
    EXPECT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what;
    {
      // The batch must also find that nothing changed. Its block closes before the file is looked
      // at, so whatever happens at the batch's end is covered by the checks below.
      ini::WriteBatch batch(path);
      EXPECT_TRUE(ini::WriteString(c.section, c.key, c.value, path)) << c.what << " in a batch";
      EXPECT_TRUE(batch.Commit()) << c.what << " in a batch";
    }
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadWholeFile(path), original) << c.what;
    // Equal bytes do not prove the file was left alone. A new file moved into its place has
    // another inode number; a rewrite in place keeps the inode but moves the modification time.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": the file was replaced";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << c.what;
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.what;
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << c.what;
  }
  // The counter-check: an engine that dropped every write would pass the loop above.
  ASSERT_TRUE(ini::WriteString("S", "a", "2", path));
  EXPECT_NE(ReadWholeFile(path), original) << "a real change still reaches the file";
}

}  // namespace
}  // namespace outrig::test
