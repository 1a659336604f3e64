/*
 * Checks the conversions between the code page's bytes, UTF-8 and UTF-16LE, and the comparison of
 * names without regard to case, against tables of fixed bytes. Conversion into UTF-8 and back must
 * give the same byte; malformed or unmappable UTF-8 is refused, while unmappable UTF-16 becomes a
 * question mark. No test here chooses a code page, so the expected bytes hold only while 1252 is
 * the one in use. The tests share no state and can run in any order.
 */
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace outrig::text {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8AndUtf16) {
  // An int counter, because an unsigned char could not reach 256 and the loop would not end. The
  // NUL byte is left out.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto back = Utf8ToCp1252(Cp1252ToUtf8(byte));
    // Stops the test here, since the next line reads the optional's value.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
    EXPECT_EQ(Utf16LeToCp1252(Cp1252ToUtf16Le(byte)), byte) << "byte " << b;
  }
}

TEST(Cp1252, CodePointsOfTheHighBytes) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
    const char* what;
  };
  const Case cases[] = {
      {0x80, 0x20AC, "euro sign"},
      {0x81, 0x0081, "undefined byte: the C1 control, as Windows converts it"},
      {0x8A, 0x0160, "S caron"},
      {0x9F, 0x0178, "Y diaeresis"},
      {0xA0, 0x00A0, "no-break space, as Latin-1"},
      {0xE9, 0x00E9, "e acute, as Latin-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePointOf(c.byte), c.codePoint) << c.what;
    EXPECT_EQ(ByteOf(c.codePoint), c.byte) << c.what;
  }
  // Little-endian, low byte first: U+20AC becomes AC 20.
  EXPECT_EQ(Cp1252ToUtf16Le("\x80"), std::string("\xAC\x20", 2));
  EXPECT_FALSE(ByteOf(0x0100).has_value()) << "A macron has no byte";
}

TEST(Cp1252, Utf8IntoTheCodePage) {
  struct Case {
    const char* utf8;
    const char* cp1252;  // nullptr: refused
  };
  const Case cases[] = {
      {"PC7", "PC7"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC", "\x80"},
      {"\xE2\x80\x9C"
       "q"
       "\xE2\x80\x9D",
       "\x93q\x94"},
      {"\xE4\xB8\xAD", nullptr},      // a CJK character: no byte for it
      {"\xF0\x9F\x98\x80", nullptr},  // outside the basic plane
      {"\xC3", nullptr},              // cut short
      {"\xC0\xAF", nullptr},          // overlong "/"
      {"\xE0\x80\xAF", nullptr},      // overlong "/"
      {"\xED\xA0\x80", nullptr},      // a surrogate written as UTF-8
      {"\xA9", nullptr},              // a continuation byte alone
  };
  for (const auto& c : cases) {
    const auto got = Utf8ToCp1252(c.utf8);
    // A refusal covers the whole text: no part of it is returned.
    if (!c.cp1252) {
      EXPECT_FALSE(got.has_value()) << "utf8 " << c.utf8;
    } else {
      ASSERT_TRUE(got.has_value()) << "utf8 " << c.utf8;
      EXPECT_EQ(*got, c.cp1252) << "utf8 " << c.utf8;
    }
  }
}

TEST(Cp1252, Utf16LossesReadAsQuestionMarks) {
  struct Case {
    const char* what;
    std::string utf16le;
    std::string expected;
  };
  // Lengths are given because a NUL would end a plain literal. The split literal keeps the letter
  // b, a hex digit, out of the escape \xD8 before it.
  const Case cases[] = {
      {"A macron: no byte", std::string("\x00\x01", 2), "?"},
      {"a pair of surrogates is one loss", std::string("\x3D\xD8\x00\xDE", 4), "?"},
      {"a lone surrogate",
       std::string("a\0\x00\xD8"
                   "b\0",
                   6),
       "a?b"},
      {"an odd last byte", std::string("a\0b", 3), "a?"},
      {"euro sign", std::string("\xAC\x20", 2), "\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16LeToCp1252(c.utf16le), c.expected) << c.what;
}

// Windows compares names by upper-casing them in Unicode; within the code
// page that gives these pairs and no others.
TEST(Cp1252, WindowsCaseRules) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
    const char* what;
  };
  // Distance alone makes no pair: E9 and C9 lie 0x20 apart and are one, but so do F7 and D7, or
  // the backquote and @, which are not.
  const Case cases[] = {
      {"Plot", "pLOT", true, "ASCII letters"},
      {"Caf\xE9", "CAF\xC9", true, "e acute and E acute"},
      {"\xFE", "\xDE", true, "thorn"},
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", true, "s caron, oe, z caron, y diaeresis"},
      {"\xF7", "\xD7", false, "division and multiplication signs are no pair"},
      {"\xDF", "SS", false, "sharp s has no capital in the code page"},
      {"\xB5", "\xCC", false, "micro sign's capital is Greek, outside the code page"},
      {"\x83", "F", false, "f hook is no f"},
      {"@", "`", false, "signs beside the alphabets do not fold"},
      {"ab", "abc", false, "lengths differ"},
  };
  // One table for three functions, so that they cannot disagree about which names are equal.
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(ToUpper(c.a) == ToUpper(c.b), c.equal) << c.what;
    EXPECT_EQ(CompareNoCase(c.a, c.b) == 0, c.equal) << c.what;
  }
  EXPECT_EQ(ToUpper("caf\xE9 pc7"), "CAF\xC9 PC7");
}

TEST(Cp1252, SortOrderWithoutRegardToCase) {
  struct Case {
    const char* first;
    const char* second;
    const char* what;
  };
  // The underscore (5F) lies between A (41) and a (61). Comparing upper-cased bytes would put
  // "Aab" before "A_b", so this row pins an order by lower case.
  const Case cases[] = {
      {"alpha", "Beta", "letters by the alphabet, not by case"},
      {"A_b", "Aab", "underscore before letters"},
      {"Ab", "abc", "a prefix first"},
      {"z", "\xE9", "accented letters after ASCII"},
  };
  // Checked both ways round, as a sort needs the sign to turn when the arguments do.
  for (const Case& c : cases) {
    EXPECT_LT(CompareNoCase(c.first, c.second), 0) << c.what;
    EXPECT_GT(CompareNoCase(c.second, c.first), 0) << c.what;
  }
}

}  // namespace
}  // namespace outrig::text
