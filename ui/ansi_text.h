#pragma once
// Text crosses between the files (Windows-1252 bytes) and Qt (Unicode) here
// and nowhere else.

#include <QString>
#include <optional>
#include <string>

#include "text/shown_text.h"

namespace outrig::ui {

QString FromAnsi(const std::string& bytes);
QString FromAnsi(const char* bytes);
// nullopt when the text holds a character that Windows-1252 cannot.
std::optional<std::string> ToAnsi(const QString& text);
// A core text in the user's language: its pattern looked up in the core's
// context and filled with its values (file bytes).
QString FromPhrase(const text::Phrase& phrase);

}  // namespace outrig::ui
