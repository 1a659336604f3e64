#pragma once
// The text of the spooler files in their code page (text/code_page.h: the
// Windows ANSI code page of the user's language, Windows-1252 unless that
// asks for another): every conversion between it and UTF-8 or UTF-16, and the
// case rules Windows applies to its text, live here and nowhere else. The
// names say Cp1252, the code page these functions always had; they follow the
// chosen one.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace outrig::text {

// The Unicode code point of a byte.
char32_t CodePointOf(unsigned char byte);
// The byte of a code point; null when the code page has none.
std::optional<unsigned char> ByteOf(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view bytes);
// Null when `utf8` is not valid UTF-8 (overlong forms, surrogates and cut
// sequences included) or holds a character the code page has no byte for.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// UTF-16LE bytes without a byte order mark. A character the code page cannot
// hold, an unpaired surrogate and a lone odd last byte become '?': no
// look-alike is substituted, so what reads as '?' is plainly a loss.
std::string Utf16LeToCp1252(std::string_view utf16le);
std::string Cp1252ToUtf16Le(std::string_view bytes);

inline unsigned char UpperByte(unsigned char byte) { return detail::Current().upper[byte]; }
inline char Upper(char c) { return static_cast<char>(detail::Current().upper[static_cast<unsigned char>(c)]); }
inline unsigned char LowerByte(unsigned char byte) { return detail::Current().lower[byte]; }
std::string ToUpper(std::string_view bytes);

// Inline: the INI lookups compare names with it in their inner loop.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& upper = detail::Current().upper;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
      return false;
  }
  return true;
}
// <0, 0, >0 as `a` sorts before, with or after `b`, by lower-cased bytes, so
// that '_' and the other signs between the two alphabets sort before letters
// as they do in Windows' sorted lists.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace outrig::text
