#pragma once
// The language the module speaks: its own texts (dialog layouts, dialog code,
// the string table) and Qt's (the wizard's and message boxes' buttons) are
// translated for a locale when translations for it exist. English, the
// language the texts are written in, needs none. What is written into the
// spooler configuration file never changes with the language.

#include <QLocale>

namespace outrig::ui {

// Makes `locale`'s language the module's for the running application,
// replacing the one chosen before. The entry points call it with the user's
// locale (QLocale::system(), from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
void UseLanguage(const QLocale& locale);

}  // namespace outrig::ui
