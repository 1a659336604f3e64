#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outrig::text {
namespace {

TEST(ShownText, FillPutsTheValuesWhereThePatternNumbersThem) {
  struct Case {
    const char* name;
    const char* pattern;
    std::vector<std::string> values;
    std::string expected;
  };
  const Case cases[] = {
      {"in order", "no %1 device '%2'", {"Plot", "Q"}, "no Plot device 'Q'"},
      {"reordered", "'%2' (%1)", {"Plot", "Q"}, "'Q' (Plot)"},
      {"used twice", "outrig %1: run 'outrig %1 --help'", {"add"}, "outrig add: run 'outrig add --help'"},
      {"a value holding a placeholder stays as it is", "%1 and %2", {"%2", "b"}, "%2 and b"},
      {"a number beyond the values stays", "%1 %3", {"a", "b"}, "a %3"},
      {"a percent sign not before a number stays", "100% %1%", {"x"}, "100% x%"},
      {"%0 stays", "%0%1", {"x"}, "%0x"},
      {"%10 is %1 then 0", "%10", {"x"}, "x0"},
      {"a percent sign at the end stays", "%1%", {"x"}, "x%"},
      {"no values", "just %1", {}, "just %1"},
  };
  for (const Case& c : cases) {
    std::vector<TextArg> values(c.values.begin(), c.values.end());
    std::string filled;
    switch (values.size()) {
      case 0:
        filled = Fill(c.pattern, {});
        break;
      case 1:
        filled = Fill(c.pattern, {values[0]});
        break;
      default:
        filled = Fill(c.pattern, {values[0], values[1]});
        break;
    }
    EXPECT_EQ(filled, c.expected) << c.name;
  }
  EXPECT_EQ(Fill("%1 of %2", {3, std::size_t{10}}), "3 of 10") << "numbers";
  EXPECT_EQ(Fill("%2-%1", std::vector<std::string>{"a", "b"}), "b-a") << "a list of values";
}

TEST(ShownText, APhraseFillsItsPatternWithItsValues) {
  const Phrase phrase{"queue '%1' of %2", {"Q", "\\\\PC\\Q"}};
  EXPECT_EQ(phrase.Filled(), "queue 'Q' of \\\\PC\\Q");
  EXPECT_EQ(Phrase{}.Filled(), "");
}

TEST(ShownText, SizesAreToldInTheUnitsPeopleUse) {
  const struct {
    std::uint64_t bytes;
    const char* said;
  } cases[] = {
      {0, "0 bytes"},          {1, "1 byte"},        {1023, "1023 bytes"},          {1024, "1 KiB"},
      {1536, "1.5 KiB"},       {8u << 20, "8 MiB"},  {9u << 20, "9 MiB"},           {(8u << 20) + 65536, "8.1 MiB"},
      {9000000, "8.6 MiB"},    {10480000, "10 MiB"}, {(100u << 20) + 1, "100 MiB"}, {3ull << 40, "3 TiB"},
      {~0ull, "16777216 TiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.said) << c.bytes;
}

TEST(ShownText, ALibrarysMessageKeepsOnlyPrintableAscii) {
  EXPECT_EQ(PrintableAscii("last read: '\x1b[31m\xc2\x9b'"),
            "last read: '?[31m?"
            "?'");  // split: "??'" would read as a trigraph
  EXPECT_EQ(PrintableAscii("plain ~ text"), "plain ~ text");
}

}  // namespace
}  // namespace outrig::text
