#pragma once
// The code page of the spooler files: the Windows ANSI code page of the
// user's language, as a Windows peer of that language writes its file
// (Windows-1252 for Western languages, 1250 Central European, 1251 Cyrillic,
// 1253 Greek, ...), or the one set in OUTRIG_CODEPAGE for a mixed office.
//
// Its bytes are read through the system's converter (iconv) once, when the
// code page is chosen; a byte the code page leaves undefined stands for the
// code point of the same value, as Windows reads it (a private-use one,
// U+F700 + the byte, when another byte's character has that value), so every
// byte 0x01-0xFF survives a round trip through Unicode.
//
// Case: Windows compares names by upper-casing both sides. A byte's upper
// case is the byte of its letter's capital when the code page holds that
// capital; a letter whose capital lies outside the code page (the micro sign,
// the sharp s) matches only itself.

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <utility>

namespace outrig::text {

inline constexpr char kCodePageVariable[] = "OUTRIG_CODEPAGE";
// The code page when nothing chooses another.
inline constexpr int kWesternCodePage = 1252;

// The Windows ANSI code page of the language of a locale name
// ("cs_CZ.UTF-8" -> 1250, "el_GR" -> 1253, "de_DE@euro" -> 1252); 0 for a
// language whose Windows code page is not a single-byte one (Chinese,
// Japanese, Korean), which the files cannot hold; 1252 for "C", "POSIX" and
// languages not known to need another.
int CodePageOfLocale(std::string_view locale);

// The code page the environment asks for: OUTRIG_CODEPAGE (a number, or
// "CP1250" / "windows-1250") when it names a single-byte code page the system
// can convert, else the language of LC_ALL, LC_CTYPE or LANG, the first that
// is set. `refused`, when given, receives the OUTRIG_CODEPAGE value that was
// not taken ("" for none).
int CodePageOfEnvironment(std::string* refused = nullptr);

// The name a code page goes by in messages and for the converter: "CP1250".
std::string CodePageName(int number);

// Whether the system converts `number` (a single-byte Windows code page).
bool IsUsableCodePage(int number);

// The code page of the files now; chosen from the environment on first use.
int FileCodePage();
// Uses `number` from now on (for the program's setting and for tests);
// false, and nothing changed, when it is not usable.
bool UseFileCodePage(int number);
// Chooses again from the environment (tests that change it).
void UseCodePageOfEnvironment();

namespace detail {
struct CodePageTables {
  int number = 0;
  std::array<char32_t, 256> codePoint{};
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  // The bytes 0x80-0xFF by code point, for the way back.
  std::array<std::pair<char32_t, unsigned char>, 128> high{};
};
extern std::atomic<const CodePageTables*> g_current;
const CodePageTables& ChooseFromEnvironment();
inline const CodePageTables& Current() {
  const CodePageTables* t = g_current.load(std::memory_order_acquire);
  return t ? *t : ChooseFromEnvironment();
}
}  // namespace detail

}  // namespace outrig::text
