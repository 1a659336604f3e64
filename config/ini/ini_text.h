#pragma once
// The two encodings an INI file may come in: single-byte Windows-1252 text,
// taken as bytes, or UTF-16LE introduced by the byte order mark FF FE.

#include <string>
#include <string_view>

namespace outrig::ini {

inline constexpr std::string_view kUtf16Bom = "\xFF\xFE";

bool StartsWithUtf16Bom(std::string_view bytes);

// UTF-16LE bytes (no BOM) to Windows-1252. A character the code page cannot
// hold, an unpaired surrogate and a lone odd last byte become '?'; no
// look-alike substitution is made, so what reads as '?' is plainly a loss.
std::string Utf16ToSingleByte(std::string_view utf16);

// Windows-1252 to UTF-16LE bytes (no BOM). The five bytes that the code page
// leaves undefined map to the control characters of the same value, so every
// byte survives a round trip.
std::string SingleByteToUtf16(std::string_view text);

}  // namespace outrig::ini
