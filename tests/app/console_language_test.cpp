#include "app/console_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/app/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

using app::ConsoleLanguages;
using Languages = std::vector<std::string>;

TEST(ConsoleLanguage, TheLocaleChoosesAsGettextDoes) {
  struct Case {
    const char* name;
    const char *language, *lcAll, *lcMessages, *lang;
    Languages expected;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, {}},
      {"LANG", nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
      {"LC_MESSAGES over LANG", nullptr, nullptr, "de_AT.UTF-8", "fr_FR.UTF-8", {"de_AT", "de"}},
      {"LC_ALL over both", nullptr, "de_CH", "fr_FR", "it_IT", {"de_CH", "de"}},
      {"modifier", nullptr, nullptr, nullptr, "de_DE@euro", {"de_DE", "de"}},
      {"LANGUAGE list", "fr:de", nullptr, nullptr, "de_DE.UTF-8", {"fr", "de"}},
      {"LANGUAGE ignored in the C locale", "de", nullptr, nullptr, "C", {}},
      {"LANGUAGE ignored in C.UTF-8", "de", "C.UTF-8", nullptr, nullptr, {}},
      {"LANGUAGE ignored without a locale", "de", nullptr, nullptr, nullptr, {}},
      {"English", nullptr, nullptr, nullptr, "en_GB.UTF-8", {}},
      {"English first ends the list", "en:de", nullptr, nullptr, "de_DE.UTF-8", {}},
      {"POSIX", nullptr, "POSIX", nullptr, "de_DE", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
}

TEST(ConsoleLanguage, FillPutsTheValuesWhereThePatternNumbersThem) {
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
    std::vector<app::TextArg> values(c.values.begin(), c.values.end());
    std::string filled;
    switch (values.size()) {
      case 0: filled = app::Fill(c.pattern, {}); break;
      case 1: filled = app::Fill(c.pattern, {values[0]}); break;
      default: filled = app::Fill(c.pattern, {values[0], values[1]}); break;
    }
    EXPECT_EQ(filled, c.expected) << c.name;
  }
  EXPECT_EQ(app::Fill("%1 of %2", {3, std::size_t{10}}), "3 of 10") << "numbers";
}

struct Session {
  std::optional<std::string> lang, language;
};

// The command line's own texts and the string table's, in German when the
// locale is German; the spooler file the same bytes whatever the language.
TEST(ConsoleLanguage, AGermanCommandLineSpeaksGermanAndWritesTheSameFile) {
  std::string files[2];
  const Session sessions[] = {{"de_DE.UTF-8", std::nullopt}, {"C", std::string("de")}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "German" : "English (LANGUAGE=de in the C locale)");
    ProfileSandbox sandbox;
    ScopedEnv lcAll("LC_ALL", std::nullopt), lcMessages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", sessions[i].lang), language("LANGUAGE", sessions[i].language);
    const bool german = i == 0;

    const ProgramResult help = RunOutrig({"list", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.find("Optionen:\n") != std::string::npos, german) << help.out;
    EXPECT_EQ(help.out.find("die Art der Geräte") != std::string::npos, german) << help.out;
    EXPECT_EQ(help.out.find("usage: outrig list") , 0u) << help.out;

    const ProgramResult added =
        RunOutrig({"add", "--protocol", "gerber", "--port", "FILE:", "--name", "Cutter 2", "--yes"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    // A question of the string table, on the terminal.
    const std::string asked = added.out + added.err;
    EXPECT_EQ(asked.find("Der Ordner ist nicht vorhanden") != std::string::npos, german) << asked;
    EXPECT_EQ(asked.find("Folder doesn't exist") != std::string::npos, !german) << asked;
    const ProgramResult paths = RunOutrig({"paths"});
    const std::string userFolder = paths.out.substr(0, paths.out.find('\n'));
    files[i] = ReadWholeFile(userFolder + "Zeq/Zeq.ini");
    // Each session has a sandbox of its own: its folder is the one difference.
    for (std::size_t at; (at = files[i].find(userFolder)) != std::string::npos;)
      files[i].replace(at, userFolder.size(), "USER-CONFIGURATION/");
    EXPECT_NE(files[i].find("Cutter 2=Cutter 2 on FILE:\r\n"), std::string::npos) << files[i];
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace outrig::test
