#pragma once
// The command line's messages in the user's language. The catalogue,
// <prefix>/share/locale/<lang>/LC_MESSAGES/outrig.mo, is made by the build
// from the same translations/outrig_<lang>.ts as the module's translations.
// It is read here without Qt, on the first message asked for and only when
// the locale is not English, so that commands that need no window load no
// toolkit library. The language follows LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG as gettext reads them: a C or POSIX locale is English whatever
// LANGUAGE says.

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a command-line text for lupdate; the text itself is unchanged.
#define CLI_TEXT(text) text

namespace outrig::app {

// `text` (UTF-8) in the user's language, or `text` itself.
const char* Tr(const char* text);
std::string Tr(const std::string& text);

// One value put into a message: a text (UTF-8) or a number.
struct TextArg {
  TextArg(std::string_view value) : text(value) {}
  TextArg(const std::string& value) : text(value) {}
  TextArg(const char* value) : text(value) {}
  template <std::integral N>
  TextArg(N number) : text(std::to_string(number)) {}
  std::string text;
};

// `pattern` with %1 ... %9 replaced by the values in that order, as Qt's
// QString::arg numbers them, so that a translation may put them where its
// language wants them. A value is put in as it is (a "%1" inside it stays);
// a % not followed by the number of a value stays too.
std::string Fill(std::string_view pattern, std::initializer_list<TextArg> values);

// The message `pattern` (marked CLI_TEXT) in the user's language, filled.
std::string Tr(const char* pattern, std::initializer_list<TextArg> values);

// Makes the string table's texts that the commands show (questions, refusals)
// follow the same catalogue.
void UseConsoleLanguage();

// The catalogue's languages to try for the environment, best first ("de_DE",
// "de"); empty for English. Exposed for its tests.
std::vector<std::string> ConsoleLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang);

}  // namespace outrig::app
