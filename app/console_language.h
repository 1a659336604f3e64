#pragma once
// The command line's messages in the user's language. The catalogue,
// <prefix>/share/locale/<lang>/LC_MESSAGES/outrig.mo, is made by the build
// from the same translations/outrig_<lang>.ts as the module's translations.
// It is read here without Qt, on the first message asked for and only when
// the locale is not English, so that commands that need no window load no
// toolkit library. The language follows LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG as gettext reads them: a C or POSIX locale is English whatever
// LANGUAGE says.

#include <initializer_list>
#include <string>
#include <vector>

#include "text/shown_text.h"

// Marks a command-line text for lupdate; the text itself is unchanged.
#define CLI_TEXT(text) text

namespace outrig::app {

// `text` (UTF-8) in the user's language, or `text` itself.
const char* Tr(const char* text);
std::string Tr(const std::string& text);

// The one filling helper of the system (text/shown_text.h): %1 ... %9.
using text::Fill;
using text::TextArg;

// The message `pattern` (marked CLI_TEXT) in the user's language, its %1 ...
// filled with the values (UTF-8).
std::string Tr(const char* pattern, std::initializer_list<TextArg> values);
// A message of the core kept as its pattern and values (UTF-8), in the user's
// language; `english` when it has no pattern.
std::string Tr(const text::Phrase& phrase, const std::string& english);

// Makes the string table's texts that the commands show (questions, refusals)
// follow the same catalogue.
void UseConsoleLanguage();

// The catalogue's languages to try for the environment, best first ("de_DE",
// "de"); empty for English. Exposed for its tests.
std::vector<std::string> ConsoleLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang);

}  // namespace outrig::app
