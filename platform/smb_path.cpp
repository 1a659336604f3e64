#include "platform/smb_path.h"

#include <array>
#include <cstdint>
#include <vector>

namespace outrig::platform {
namespace {

// Code points of bytes 0x80..0x9F; the five bytes Windows leaves undefined
// map to the C1 controls of the same value, as Windows converts them.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// Three bytes are enough, since every code point CodePoint returns is below 0x10000. Byte 0x80 is
// 0x20AC and comes out as E2 82 AC.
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

// The inverse of CodePoint. Code points 0x80 to 0x9F are left to the table, where just the five
// undefined bytes match themselves: 0x81 is found, 0x80 is not.
std::optional<unsigned char> ByteFor(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// One path component, converted to UTF-8 and percent-encoded so that no
// character of a name can be read as URL syntax (user@, :port, %).
std::string EncodeComponent(const std::string& component) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The loop variable is unsigned so that the shift below gives an index from 0 to 15; a negative
  // char would index outside kHex. Byte 0xE9 becomes C3 A9 and then %C3%A9.
  for (unsigned char c : Cp1252ToUtf8(component)) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Refuses "." and ".." so that a path cannot climb out of its share, and empty names, which a
// doubled separator produces.
bool UsableComponent(const std::string& c) {
  if (c.empty() || c == "." || c == "..") return false;
  for (unsigned char ch : c) {
    if (ch < 0x20 || ch == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, CodePoint(c));
  return out;
}

std::optional<std::string> Utf8ToCp1252(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The number of bytes that follow the lead byte, or -1 for a byte that cannot start a
    // character, such as a stray continuation byte 0x80 to 0xBF.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The last continuation byte must lie inside the text, so a character cut off at the end fails
    // here before it is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cont & 0x3F);
    }
    // Overlong forms would let one character pass as another.
    static constexpr char32_t kMinFor[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinFor[extra]) return std::nullopt;
    // One character without a byte in the code page fails the whole text; nothing is replaced or
    // left out.
    const auto byte = ByteFor(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::optional<SmbLocation> ParseNetworkPath(const std::string& path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return std::nullopt;
  std::vector<std::string> parts;
  std::string current;
  // Starts behind the two leading backslashes, which must be backslashes; from here on a forward
  // slash separates as well. \\PC7\ZEQ\a/b gives server PC7, share ZEQ and rest a\b.
  for (std::size_t i = 2; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // One trailing separator ("\\PC7\ZEQ\") names the same thing as none.
  if (!current.empty() || parts.empty()) parts.push_back(current);
  for (const auto& p : parts) {
    if (!UsableComponent(p)) return std::nullopt;
  }
  SmbLocation where;
  where.server = parts[0];
  if (parts.size() > 1) where.share = parts[1];
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (i > 2) where.rest += '\\';
    where.rest += parts[i];
  }
  return where;
}

std::string SmbUrl(const SmbLocation& where) {
  std::string url = "smb://";
  if (where.server.empty()) return url;
  url += EncodeComponent(where.server);
  if (where.share.empty()) return url;
  url += '/';
  url += EncodeComponent(where.share);
  std::string component;
  // Runs one step past the end so that the last component, which no separator follows, is added
  // too.
  for (std::size_t i = 0; i <= where.rest.size(); ++i) {
    if (i == where.rest.size() || where.rest[i] == '\\') {
      if (!component.empty()) url += '/' + EncodeComponent(component);
      component.clear();
    } else {
      component += where.rest[i];
    }
  }
  return url;
}

std::string SmbWorkgroupUrl(const std::string& workgroup) {
  return "smb://" + EncodeComponent(workgroup);
}

}  // namespace outrig::platform
