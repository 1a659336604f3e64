#include "app/console_text.h"

#include "app/console_language.h"
#include "text/cp1252.h"

namespace outrig::app {

std::optional<std::string> FromConsole(const std::string& word) { return text::Utf8ToCp1252(word); }

namespace {

// A byte that would read as a control code: C0 but tab and line feed, DEL,
// and the undefined bytes that convert to C1 controls.
bool IsControl(unsigned char byte) {
  if (byte == '\t' || byte == '\n') return false;
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace

// Control codes are shown as U+FFFD: text of another computer must not move
// the cursor, retitle the window or answer back through the terminal.
std::string ToConsole(const std::string& fileText) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    if (!IsControl(static_cast<unsigned char>(fileText[i]))) continue;
    out += text::Cp1252ToUtf8(std::string_view(fileText).substr(start, i - start));
    out += "\xEF\xBF\xBD";
    start = i + 1;
  }
  if (start == 0) return text::Cp1252ToUtf8(fileText);
  out += text::Cp1252ToUtf8(std::string_view(fileText).substr(start));
  return out;
}

std::size_t DisplayWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (unsigned char c : utf8) width += (c & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string RefusedWordMessage(const std::string& what, const std::string& word) {
  return Tr(CLI_TEXT("%1 \"%2\" holds a character that the file's code page (%3) cannot hold (or is not UTF-8 text); "
                     "the file is left unchanged"),
            {what, word, text::CodePageName(text::FileCodePage())});
}

}  // namespace outrig::app
