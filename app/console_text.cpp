#include "app/console_text.h"

#include "text/cp1252.h"

namespace outrig::app {

std::optional<std::string> FromConsole(const std::string& word) { return text::Utf8ToCp1252(word); }

std::string ToConsole(const std::string& fileText) { return text::Cp1252ToUtf8(fileText); }

std::size_t DisplayWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (unsigned char c : utf8) width += (c & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string RefusedWordMessage(const std::string& what, const std::string& word) {
  return "the " + what + " \"" + word +
         "\" holds a character that Windows-1252 cannot hold (or is not UTF-8 text); the file is left unchanged";
}

}  // namespace outrig::app
