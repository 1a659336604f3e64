/*
 * Converts text between the bytes of the chosen code page and UTF-8 or UTF-16LE, and upper-cases
 * and compares it. The conversions go one character at a time through CodePointOf and ByteOf,
 * which read the tables of detail::Current(), so a first call may choose the code page from the
 * environment. Utf8ToCp1252 gives up the whole text at the first fault, whereas Utf16LeToCp1252
 * writes '?' and goes on. Bytes converted before a change of code page are not converted again.
 */
#include "text/cp1252.h"

#include <algorithm>

namespace outrig::text {
namespace {

// Three bytes are the longest form written, so `cp` must lie below 0x10000. U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t CodePointOf(unsigned char byte) { return detail::Current().codePoint[byte]; }

std::optional<unsigned char> ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  const auto& high = detail::Current().high;
  // The binary search needs `high` sorted by code point; it holds the bytes from 0x80, so ASCII
  // was answered before.
  auto it =
      std::lower_bound(high.begin(), high.end(), cp, [](const auto& entry, char32_t c) { return entry.first < c; });
  if (it == high.end() || it->first != cp) return std::nullopt;
  return it->second;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, CodePointOf(c));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The last continuation byte sits at i + extra, so a sequence cut off by the end is refused
    // before it is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cont & 0x3F);
    }
    // Overlong forms would let one character pass as another.
    static constexpr char32_t kMinFor[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below 0x80, and is refused.
    if (cp < kMinFor[extra]) return std::nullopt;
    const auto byte = ByteOf(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Utf16LeToCp1252(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size() / 2 + 1);
  auto unit = [&](std::size_t i) -> char16_t {
    return static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                 (static_cast<unsigned char>(utf16[i + 1]) << 8));
  };
  std::size_t i = 0;
  for (; i + 1 < utf16.size(); i += 2) {
    char16_t u = unit(i);
    // The low half takes bytes i + 2 and i + 3, hence the wider bound.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < utf16.size()) {
      char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;  // a pair: outside the code page in any case
        out.push_back('?');
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back('?');
      continue;
    }
    const auto byte = ByteOf(u);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  // An odd length leaves `i` on the last byte; an even one leaves it at the end.
  if (i < utf16.size()) out.push_back('?');
  return out;
}

std::string Cp1252ToUtf16Le(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    const char32_t cp = CodePointOf(c);
    out.push_back(static_cast<char>(cp & 0xFF));
    // Two bytes hold code points below 0x10000 only.
    out.push_back(static_cast<char>(cp >> 8));
  }
  return out;
}

std::string ToUpper(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = Upper(c);
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = LowerByte(static_cast<unsigned char>(a[i]));
    const unsigned char cb = LowerByte(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace outrig::text
