#pragma once
// The two encodings an INI file may come in: single-byte Windows-1252 text,
// taken as bytes, or UTF-16LE introduced by the byte order mark FF FE (its
// conversions are those of text/cp1252.h).

#include <string_view>

namespace outrig::ini {

inline constexpr std::string_view kUtf16Bom = "\xFF\xFE";

inline bool StartsWithUtf16Bom(std::string_view bytes) { return bytes.substr(0, 2) == kUtf16Bom; }

}  // namespace outrig::ini
