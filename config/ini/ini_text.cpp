/*
 * Converts INI text between UTF-16LE and single-byte Windows-1252, with one table serving both
 * directions for the bytes 0x80..0x9F. Every byte has its own code point, so text widened and
 * narrowed again comes back unchanged; narrowing other UTF-16 puts '?' for what the code page
 * lacks. Neither conversion treats a byte order mark specially: one left in the input narrows to
 * '?'.
 */
#include "config/ini/ini_text.h"

#include <array>
#include <cstdint>

namespace outrig::ini {
namespace {

// Code points of the bytes 0x80..0x9F; the other bytes are their own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

char FromCodePoint(char32_t cp) {
  // Outside 0x80..0x9F byte and code point are equal. Inside it only the table counts: U+20AC
  // gives 0x80, U+0081 gives 0x81, but U+0080 gives '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

bool StartsWithUtf16Bom(std::string_view bytes) { return bytes.substr(0, 2) == kUtf16Bom; }

std::string Utf16ToSingleByte(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size() / 2 + 1);
  auto unit = [&](std::size_t i) -> char16_t {
    return static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                 (static_cast<unsigned char>(utf16[i + 1]) << 8));
  };
  std::size_t i = 0;
  for (; i + 1 < utf16.size(); i += 2) {
    char16_t u = unit(i);
    // The bound keeps the read of the second unit inside the input; a high surrogate in the last
    // whole unit falls through to the lone case.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < utf16.size()) {
      char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;  // a pair: outside the code page in any case
        out.push_back('?');
        continue;
      }
    }
    // A lone surrogate costs one '?' and only its own unit, so the character after it survives.
    if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back('?');
      continue;
    }
    out.push_back(FromCodePoint(u));
  }
  // An odd length leaves half a unit, which still shows as '?'.
  if (i < utf16.size()) out.push_back('?');
  return out;
}

std::string SingleByteToUtf16(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    char16_t cp = ToCodePoint(static_cast<unsigned char>(c));
    // Low byte first: 0x80 becomes AC 20.
    out.push_back(static_cast<char>(cp & 0xFF));
    out.push_back(static_cast<char>(cp >> 8));
  }
  return out;
}

}  // namespace outrig::ini
