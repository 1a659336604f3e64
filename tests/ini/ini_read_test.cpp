// Reading: parsing rules, defaults, buffer sizes and lists.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "tests/ini/ini_fixture.h"

namespace outrig::test {
namespace {

using namespace std::string_literals;

// One row of the parsing table. `file` is a std::string because some rows hold a NUL byte, which a
// plain C string would end at.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;  // "<default>" when the key must not be found
};

TEST(IniRead, ParsingRules) {
  const std::string kDefault = "<default>";
  // Rows with a NUL pass the length by hand: 17 counts "[S]\r\n" as 5, "k=a" as 3, the NUL and "b"
  // as 2, "\r\n" as 2 and "j=c\r\n" as 5. Where a hex escape is followed by a letter such as "a",
  // the literal is split, since the letter would otherwise be read as one more hex digit.
  const std::vector<ReadCase> cases = {
      {"plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
      {"blanks around name and value", "[S]\r\n \t k \t=\t v w \r\n", "S", "k", "v w"},
      {"blanks inside the header", "[ S ]\r\nk=v\r\n", "S", "k", "v"},
      {"indented header", "  [S]\r\nk=v\r\n", "S", "k", "v"},
      {"text after the header", "[S] junk\r\nk=v\r\n", "S", "k", "v"},
      {"one pair of quotes removed", "[S]\r\nk=\"  v  \"\r\n", "S", "k", "  v  "},
      {"only one pair removed", "[S]\r\nk=\"\"v\"\"\r\n", "S", "k", "\"v\""},
      {"lone quote kept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
      {"quote on one side kept", "[S]\r\nk=\"v\r\n", "S", "k", "\"v"},
      {"single quotes removed as double ones", "[S]\r\nk='v'\r\n", "S", "k", "v"},
      {"empty value", "[S]\r\nk=\r\n", "S", "k", ""},
      {"no equals sign is no key", "[S]\r\nk\r\n", "S", "k", kDefault},
      {"equals in the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
      {"section case", "[Device]\r\nk=v\r\n", "dEVICE", "k", "v"},
      {"key case", "[S]\r\nBaudRate=9600\r\n", "S", "baudrate", "9600"},
      // Windows upper-cases names in Unicode: accented letters fold too.
      {"Windows-1252 letters fold", "[S]\r\n\xC9t\xE9=v\r\n", "S", "\xE9T\xC9", "v"},
      {"high bytes match themselves", "[S]\r\n\xC9t\xE9=v\r\n", "S", "\xC9t\xE9", "v"},
      {"s caron folds to S caron",
       "[\x8A"
       "a]\r\nk=v\r\n",
       "\x9A"
       "A",
       "k", "v"},
      {"y diaeresis folds to its capital", "[S]\r\n\xFF=v\r\n", "S", "\x9F", "v"},
      {"sharp s has no capital here", "[S]\r\n\xDF=v\r\n", "S", "SS", kDefault},
      {"multiplication sign is no letter", "[S]\r\n\xD7=v\r\n", "S", "\xF7", kDefault},
      {"first duplicate key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
      {"first duplicate section wins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n", "S", "k", "1"},
      {"second duplicate section hidden", "[S]\r\nk=1\r\n[s]\r\nj=3\r\n", "S", "j", kDefault},
      {"comment skipped", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k", "2"},
      {"indented comment", "[S]\r\n  ;k=1\r\n", "S", "k", kDefault},
      {"semicolon inside a value", "[S]\r\nk=a ;b\r\n", "S", "k", "a ;b"},
      {"LF endings", "[S]\nk=v\n", "S", "k", "v"},
      {"CR endings", "[S]\rk=v\rj=w\r", "S", "j", "w"},
      {"mixed endings", "[S]\r\na=1\nb=2\rc=3\r\n", "S", "b", "2"},
      {"no final line break", "[S]\r\nk=v", "S", "k", "v"},
      {"UTF-8 BOM before the first header", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"},
      {"Windows-1252 bytes pass", "[S]\r\nk=\x80\xE9\xFF\r\n", "S", "k", "\x80\xE9\xFF"},
      {"invalid UTF-8 is just bytes", "[S]\r\nk=\xC3\x28\xA0\r\n", "S", "k", "\xC3\x28\xA0"},
      {"key before any section", "k=v\r\n[S]\r\n", "S", "k", kDefault},
      {"header without bracket is no section", "[S\r\nk=v\r\n", "S", "k", kDefault},
      {"key in other section", "[A]\r\nk=v\r\n[B]\r\n", "B", "k", kDefault},
      {"empty section name reads as empty", "[]\r\nk=v\r\n", "", "k", ""},
      {"value cut at its NUL", std::string("[S]\r\nk=a\0b\r\nj=c\r\n", 17), "S", "k", "a"},
      {"NUL line leaves the rest", std::string("[S]\r\nk=a\0b\r\nj=c\r\n", 17), "S", "j", "c"},
      {"empty file", "", "S", "k", kDefault},
      {"only line breaks", "\r\n\n\r", "S", "k", kDefault},
  };
  TempFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ReadCase& c = cases[i];
    // Each row gets a file name of its own, so no row depends on the engine noticing that an
    // earlier file was replaced.
    std::string path = WriteFixture(folder, "case" + std::to_string(i) + ".ini", c.file);
    EXPECT_EQ(ReadValue(path, c.section, c.key, kDefault.c_str()), c.expected) << "case " << i << ": " << c.name;
  }
}

TEST(IniRead, MissingThingsGiveTheDefaultAndItsLength) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", "[S]\r\nk=v\r\n");
  struct Case {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
  } cases[] = {
      {"missing file", folder / "none.ini", "S", "k"},
      {"missing folder", folder / "no/such/a.ini", "S", "k"},
      {"missing section", path, "T", "k"},
      {"missing key", path, "S", "j"},
      {"folder as file", folder.path(), "S", "k"},
      {"empty path", "", "S", "k"},
      {"path of 512 characters", "/" + std::string(511, 'a'), "S", "k"},
  };
  // Each row asks twice, first with a default and then with a null one, which must act as an empty
  // string. The buffer is not refilled in between: it still holds "fallback", so the second
  // comparison passes only if the engine writes the closing NUL itself.
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ini::GetString(c.section, c.key, "fallback", buffer, sizeof buffer, c.file), 8u) << c.name;
    EXPECT_STREQ(buffer, "fallback") << c.name;
    EXPECT_EQ(ini::GetString(c.section, c.key, nullptr, buffer, sizeof buffer, c.file), 0u) << c.name;
    EXPECT_STREQ(buffer, "") << c.name;
  }
}

TEST(IniRead, PathAsCharacterArray) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", "[S]\r\nk=v\r\n");
  char buffer[16];
  EXPECT_EQ(ini::GetString("S", "k", "d", buffer, sizeof buffer, path.c_str()), 1u);
  EXPECT_STREQ(buffer, "v");
  // A null path must lead to the default like a missing file. It cannot be passed on as a
  // std::string, because building one from a null pointer is undefined.
  const char* none = nullptr;
  EXPECT_EQ(ini::GetString("S", "k", "dflt", buffer, sizeof buffer, none), 4u);
  EXPECT_STREQ(buffer, "dflt");
}

TEST(IniRead, LongPathJustBelowTheLimitStillWorks) {
  TempFolder folder;
  // Build a real path of exactly 511 characters through nested folders.
  std::string path = folder.path();
  // Adds 101 characters a round and stops at a length of 400 or more, which leaves a last name of
  // 10 to 110 characters, short enough for a file name. From a folder path of 20 the lengths are
  // 121, 222, 323 and 424, and the file name gets 511 - 424 - 1 = 86 letters.
  while (path.size() + 1 + 100 < 511 - 10) {
    path += "/" + std::string(100, 'd');
    mkdir(path.c_str(), 0755);
  }
  path += "/" + std::string(511 - path.size() - 1, 'f');
  ASSERT_EQ(path.size(), 511u);
  WriteWholeFile(path, "[S]\r\nk=v\r\n");
  EXPECT_EQ(ReadValue(path, "S", "k", "d"), "v");
  EXPECT_TRUE(ini::WriteString("S", "j", "w", path));
  EXPECT_EQ(ReadValue(path, "S", "j", "d"), "w");
  // One character more makes 512, the first length that is refused, so the limit is tested from
  // both sides.
  std::string tooLong = path + "x";
  EXPECT_FALSE(ini::WriteString("S", "j", "w", tooLong));
}

// A value and a default cut to buffer size - 1, never writing past `size`.
TEST(IniRead, ValueBufferSizes) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", "[S]\r\nk=abcdef\r\n");
  struct Case {
    std::size_t size;
    std::size_t result;
    const char* text;
  } cases[] = {{0, 0, ""}, {1, 0, ""}, {2, 1, "a"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {100, 6, "abcdef"}};
  // The default is the same text as the stored value, so one table of results covers both a found
  // and a missing key.
  for (const char* key : {"k", "missing"}) {
    for (const Case& c : cases) {
      char buffer[128];
      std::memset(buffer, '#', sizeof buffer);
      std::size_t n = ini::GetString("S", key, "abcdef", buffer, c.size, path);
      EXPECT_EQ(n, c.result) << key << " size " << c.size;
      // With size 0 there is no room even for a NUL, so the buffer stays unterminated and must not
      // be read as a string.
      if (c.size > 0) {
        EXPECT_STREQ(buffer, c.text) << key << " size " << c.size;
      } else {
        EXPECT_EQ(buffer[0], '#') << key << " size 0 wrote";
      }
      // The buffer is larger than any size in the table and filled with '#', so the byte just
      // behind the allowed range shows an overrun.
      EXPECT_EQ(buffer[c.size], '#') << key << " wrote past size " << c.size;
    }
  }
  char one = '#';
  EXPECT_EQ(ini::GetString("S", "k", "", nullptr, 10, path), 0u);
  EXPECT_EQ(ini::GetString("S", "k", "", &one, 0, path), 0u);
  EXPECT_EQ(one, '#');
}

TEST(IniRead, ListsOfSectionsAndKeys) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini",
                                  "; head\r\nloose=1\r\n[One]\r\na=1\r\n;c=2\r\nB=2\r\nb=3\r\n=4\r\n"
                                  "[Two]\r\n[one]\r\nz=9\r\n[]\r\ne=1\r\n[Three]\r\nx\r\n");
  // Every header and key line as it stands, duplicates included; the empty
  // name is left out, where it would end the list.
  EXPECT_EQ(ReadList(path, nullptr), (std::vector<std::string>{"One", "Two", "one", "Three"}));
  // The name matches without regard to case, but only the first such section counts: "z" from the
  // later [one] must not appear, nor the comment line or the key with an empty name.
  EXPECT_EQ(ReadList(path, "ONE"), (std::vector<std::string>{"a", "B", "b"}));
  EXPECT_EQ(ReadList(path, "Two"), std::vector<std::string>{});
  EXPECT_EQ(ReadList(path, "Three"), std::vector<std::string>{}) << "a line without '=' is no key";
  EXPECT_EQ(ReadList(path, "Four"), std::vector<std::string>{});
  EXPECT_EQ(ReadList(folder / "none.ini", nullptr), std::vector<std::string>{});
  EXPECT_EQ(ReadList(folder / "none.ini", "One"), std::vector<std::string>{});

  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // Three names of one letter with a NUL each make 6. The NUL that closes the list is written but
  // not counted, which is why the next line compares 7 bytes. "dflt" must not show up in a list.
  EXPECT_EQ(ini::GetString("One", nullptr, "dflt", buffer, sizeof buffer, path), 6u);
  EXPECT_EQ(std::string(buffer, 7), std::string("a\0B\0b\0\0", 7));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(ini::GetString("Two", nullptr, "dflt", buffer, sizeof buffer, path), 0u);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2)) << "empty list is closed twice";
}

// A list that does not fit: result size - 2, only whole names, the rest NULs.
TEST(IniRead, ListBufferSizes) {
  TempFolder folder;
  std::string path = WriteFixture(folder, "a.ini", "[Alpha]\r\nab=1\r\ncd=2\r\n[Beta]\r\n");
  // The lengths include the closing NUL: 5 + 1 + 4 + 1 + 1 = 12 for the sections, and 2 + 1 + 2 +
  // 1 + 1 = 7 for the keys.
  const std::string sections("Alpha\0Beta\0\0", 12);
  const std::string keys("ab\0cd\0\0", 7);
  struct Case {
    const char* section;
    const std::string* full;
    std::size_t size;
  };
  std::vector<Case> cases;
  // Running to 14 covers the exact fit and some spare room for both lists, as well as each size
  // that is too small.
  for (std::size_t size = 0; size <= 14; ++size) {
    cases.push_back({nullptr, &sections, size});
    cases.push_back({"Alpha", &keys, size});
  }
  // The same rule spelled out for a few sizes.
  struct Literal {
    std::size_t size;
    std::size_t result;
    std::string bytes;
  } literals[] = {
      {5, 3, "\0\0\0\0\0"s}, {8, 6, "Alpha\0\0\0"s}, {11, 9, "Alpha\0\0\0\0\0\0"s}, {12, 11, "Alpha\0Beta\0\0"s}};
  for (const Literal& l : literals) {
    char buffer[16];
    EXPECT_EQ(ini::GetString(nullptr, nullptr, "", buffer, l.size, path), l.result) << "size " << l.size;
    EXPECT_EQ(std::string(buffer, l.size), l.bytes) << "size " << l.size;
  }
  for (const Case& c : cases) {
    std::string label = std::string(c.section ? "keys" : "sections") + " size " + std::to_string(c.size);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    std::size_t n = ini::GetString(c.section, nullptr, "dflt", buffer, c.size, path);
    EXPECT_EQ(buffer[c.size], '#') << label << ": wrote past the buffer";
    if (c.size == 0) {
      EXPECT_EQ(n, 0u) << label;
      EXPECT_EQ(buffer[0], '#') << label;
    } else if (c.size == 1) {
      EXPECT_EQ(n, 0u) << label;
      EXPECT_EQ(buffer[0], '\0') << label;
    } else if (c.size >= c.full->size()) {
      EXPECT_EQ(n, c.full->size() - 1) << label;
      EXPECT_EQ(std::string(buffer, c.full->size()), *c.full) << label;
    } else {
      EXPECT_EQ(n, c.size - 2) << label;
      std::string fits = c.full->substr(0, c.size - 2);
      // Cuts back to the last complete name. For the keys at size 6, `fits` is "ab\0c", the last
      // NUL is at 2, and "ab\0" is filled up to 6 bytes while the result is still 4. At size 2
      // nothing fits and two NULs remain.
      std::size_t lastEnd = fits.rfind('\0');
      std::string expected = lastEnd == std::string::npos ? "" : fits.substr(0, lastEnd + 1);
      expected.resize(c.size, '\0');
      EXPECT_EQ(std::string(buffer, c.size), expected) << label;
    }
  }
}

TEST(IniRead, BadInputDoesNotBreakTheReader) {
  TempFolder folder;
  std::string huge(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string file;
    const char* key;
    std::string expected;
  } cases[] = {
      {"1 MB value", "[S]\r\nk=" + huge + "\r\nj=after\r\n", "j", "after"},
      {"1 MB line without equals", "[S]\r\n" + huge + "\r\nj=after\r\n", "j", "after"},
      {"1 MB line, no line break", "[S]\r\nj=after\r\n" + huge, "j", "after"},
      {"NUL bytes everywhere", "\0[S\0]\0\r\n[S]\r\nj=after\r\n\0\0"s, "j", "after"},
      {"only NULs", std::string(1000, '\0'), "j", "<d>"},
      {"random high bytes", "\xFF\xFE\xFD\r\n[S]\r\nj=after\r\n", "j", "<d>"},
  };
  for (const auto& c : cases) {
    // All rows reuse one path, so each read must also see the new content instead of the previous
    // row's.
    std::string path = WriteFixture(folder, "bad.ini", c.file);
    EXPECT_EQ(ReadValue(path, "S", c.key, "<d>"), c.expected) << c.name;
  }
  std::string path = WriteFixture(folder, "long.ini", "[S]\r\nk=" + huge + "\r\n");
  // The buffer must exceed the 1,048,576 characters of the value, as ReadValue's default of 1024
  // would cut it to 1023.
  std::string value = ReadValue(path, "S", "k", "", huge.size() + 10);
  EXPECT_EQ(value.size(), huge.size());
}

}  // namespace
}  // namespace outrig::test
