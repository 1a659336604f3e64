#include "app/console_text.h"

#include "platform/smb_path.h"

namespace outrig::app {

std::optional<std::string> FromConsole(const std::string& word) { return platform::Utf8ToCp1252(word); }

std::string ToConsole(const std::string& fileText) { return platform::Cp1252ToUtf8(fileText); }

std::string RefusedWordMessage(const std::string& what, const std::string& word) {
  return "the " + what + " \"" + word +
         "\" holds a character that Windows-1252 cannot hold (or is not UTF-8 text); the file is left unchanged";
}

}  // namespace outrig::app
