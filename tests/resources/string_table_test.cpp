#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/installed.h"

namespace outrig {
namespace {

// Stands in for a language: every text it is asked for comes back marked.
std::string Marked(const char* text) { return std::string("<") + text + ">"; }

TEST(StringTable, ShownTextsFollowTheTranslatorStoredOnesNever) {
  EXPECT_EQ(ShownText(107), "Error") << "no translator: the table's own text";
  const test::Installed<SetTextTranslator> scope(&Marked);
  struct Case {
    int id;
    const char* shown;
  };
  const Case cases[] = {
      {107, "<Error>"},  // a caption
      {94, "<Are you sure you want to delete queue '%s'?>"},
      {102, "<Entire Network>"},
      {106, "Generic Driver"},  // the generic driver's queue name, stored in the file
      {113, "%s on %s"},        // the label written into each computer's section
      {4, "None"},              // parities and baud rates are stored as these words
      {12, "115200"},
      {99999, ""},  // no such string
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownText(c.id), c.shown) << "string " << c.id;
    const std::string own = LoadText(c.id);
    EXPECT_EQ(own.find('<'), std::string::npos) << "string " << c.id << ": LoadText is never translated";
  }
  EXPECT_EQ(FormatText(94, "Q1"), "<Are you sure you want to delete queue 'Q1'?>");
}

}  // namespace
}  // namespace outrig
