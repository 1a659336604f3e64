#pragma once
// The language the module speaks: its own texts (dialog layouts, dialog code,
// the string table) and Qt's (the wizard's and message boxes' buttons) are
// translated for a locale when translations for it exist. English, the
// language the texts are written in, needs none. What is written into the
// spooler configuration file never changes with the language.

#include <QLocale>
#include <QString>
#include <string>

#include "text/shown_text.h"

namespace outrig::ui {

// Makes `locale`'s language the module's for the running application,
// replacing the one chosen before. The entry points call it with the user's
// locale (QLocale::system(), from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
void UseLanguage(const QLocale& locale);
// Takes the module's lookup of the core's texts out of liboutrig-platform
// again (when it is still the one installed): the module is being unloaded.
void ForgetShownLookup();

// A text of the core in the user's language: the pattern looked up in the
// core's context, filled with its (Windows-1252) values; `english` when the
// text has no pattern.
QString InLanguage(const text::Phrase& phrase, const std::string& english);
QString InLanguage(const text::Phrase& phrase);
QString InLanguage(const char* coreText);

}  // namespace outrig::ui
