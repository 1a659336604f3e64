#pragma once
// The command line's edge: words typed by the user are UTF-8, files hold
// bytes of their code page (text/code_page.h).

#include <optional>
#include <string>

namespace outrig::app {

// Null when `word` is not UTF-8 or holds a character the file's code page cannot hold.
std::optional<std::string> FromConsole(const std::string& word);
// For people to read: control codes (all but tab and line feed) become
// U+FFFD. JSON keeps them, escaped (JsonText).
std::string ToConsole(const std::string& fileText);

// The columns a UTF-8 text takes on a terminal. The tables print texts
// that come from the files, whose single-byte characters are each one
// column wide, so a character is a column.
std::size_t DisplayWidth(const std::string& utf8);

// The message for a word FromConsole refused, naming what the word is
// ("the computer name", in the user's language).
std::string RefusedWordMessage(const std::string& what, const std::string& word);

}  // namespace outrig::app
