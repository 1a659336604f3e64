#pragma once
// Windows-1252, the single-byte code page of the files that Windows peers
// write: every conversion between it and UTF-8 or UTF-16, and the case rules
// Windows applies to its text, live here and nowhere else.
//
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined in the code page;
// Windows converts them to the C1 controls of the same value, and so do we,
// so every byte 0x01-0xFF survives a round trip through Unicode.
//
// Case: Windows compares names by upper-casing both sides. Within this code
// page the pairs are a-z/A-Z, 0xE0-0xFE/0xC0-0xDE (except 0xF7/0xD7, the
// division and multiplication signs), 0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E and
// 0xFF/0x9F. Letters whose upper case lies outside the code page (0xB5 micro
// sign, 0x83 f-hook, 0xDF sharp s) match only themselves.

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

namespace detail {
extern const std::array<unsigned char, 256> kUpper;
extern const std::array<unsigned char, 256> kLower;
}

inline unsigned char UpperByte(unsigned char byte) { return detail::kUpper[byte]; }
inline char Upper(char c) { return static_cast<char>(detail::kUpper[static_cast<unsigned char>(c)]); }
inline unsigned char LowerByte(unsigned char byte) { return detail::kLower[byte]; }
std::string ToUpper(std::string_view bytes);

// Inline: the INI lookups compare names with it in their inner loop.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}
// <0, 0, >0 as `a` sorts before, with or after `b`, by lower-cased bytes, so
// that '_' and the other signs between the two alphabets sort before letters
// as they do in Windows' sorted lists.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace outrig::text
