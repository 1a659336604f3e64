/*
 * Builds byte-to-character and case tables for the single-byte Windows code pages and keeps track
 * of the one in use. TablesOf makes a table through iconv on first request and caches it under a
 * mutex. One atomic pointer names the current table; it is set from the environment or by an
 * explicit choice. Readers need no lock, because a published table is neither changed nor freed.
 */
#include "text/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace outrig::text {
namespace {

// The ANSI code page Windows gives each language (ISO 639 code) whose code
// page is not Windows-1252; 0 for the double-byte ones.
struct LanguageCodePage {
  const char* language;
  int codePage;
};
// A 0 has no table, so the callers that choose a table fall back to Windows-1252. Serbian is
// listed as Cyrillic; CodePageOfLocale handles its Latin form before it looks here.
constexpr LanguageCodePage kLanguages[] = {
    {"cs", 1250}, {"sk", 1250}, {"pl", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"bs", 1250}, {"ro", 1250},
    {"sq", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"kk", 1251},
    {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251}, {"tg", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254},
    {"uz", 1254}, {"he", 1255}, {"iw", 1255}, {"yi", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"et", 1257},
    {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},  {"zh", 0},    {"ja", 0},    {"ko", 0},
};

// Unicode's simple case pairs in the blocks that single-byte Windows code
// pages draw their letters from (Basic Latin, Latin-1, Latin Extended-A and
// -B, Greek, Cyrillic). Outside them a character has no other case here.
char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xF7 is the division sign, which sits among the letters but has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Here the capital is even and its small letter the next odd number: 0x101 gives 0x100. The gaps
  // leave out characters that do not pair this way, such as the dotted and dotless i at 0x130 and
  // 0x131.
  const bool pairOddLower = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  if (pairOddLower) return (c & 1) ? c - 1 : c;
  // Here it is the other way round: 0x13A is the small letter of 0x139.
  const bool pairEvenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (pairEvenLower) return (c & 1) ? c : c - 1;
  switch (c) {
    case 0x192:
      return 0x191;
    case 0x1A1:
      return 0x1A0;
    case 0x1B0:
      return 0x1AF;
    case 0x3AC:
      return 0x386;
    case 0x3CC:
      return 0x38C;
    case 0x3CD:
      return 0x38E;
    case 0x3CE:
      return 0x38F;
    // One way only: LowerOf turns 0x3A3 into the ordinary sigma 0x3C3, so a final sigma does not
    // survive a trip to upper case and back.
    case 0x3C2:
      return 0x3A3;  // final sigma
    case 0x491:
      return 0x490;
    default:
      break;
  }
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // Cyrillic letters outside the basic alphabet lie further from their capitals: 0x451 gives
  // 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// The mirror of UpperOf with the same ranges; a pair changed in one has to be changed in the
// other.
char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  const bool pairOddLower = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  if (pairOddLower) return (c & 1) ? c : c + 1;
  const bool pairEvenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (pairEvenLower) return (c & 1) ? c + 1 : c;
  switch (c) {
    case 0x191:
      return 0x192;
    case 0x1A0:
      return 0x1A1;
    case 0x1AF:
      return 0x1B0;
    case 0x386:
      return 0x3AC;
    case 0x38C:
      return 0x3CC;
    case 0x38E:
      return 0x3CD;
    case 0x38F:
      return 0x3CE;
    case 0x490:
      return 0x491;
    default:
      break;
  }
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// The tables of `number` read through iconv; null when it has no converter.
std::unique_ptr<detail::CodePageTables> Build(int number) {
  // With the byte order named, iconv writes no byte order mark, so each character is exactly four
  // bytes, lowest first.
  iconv_t cd = iconv_open("UTF-32LE", CodePageName(number).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto t = std::make_unique<detail::CodePageTables>();
  t->number = number;
  std::array<bool, 256> defined{};
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // Resets the converter, so nothing left from the previous byte affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte counts as defined only if it is used up and gives exactly one character.
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                           inLeft == 0 && sizeof out - outLeft == 4;
    defined[static_cast<std::size_t>(b)] = converted;
    // Windows-1252's 0x80 comes out as AC 20 00 00, which makes 0x20AC, the euro sign. An
    // undefined byte keeps its own value.
    t->codePoint[static_cast<std::size_t>(b)] =
        converted ? static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24))
                  : static_cast<char32_t>(b);
  }
  iconv_close(cd);
  // An undefined byte whose value another byte's character has already
  // (0xF7 of Windows-1255, where 0xBA is the division sign) stands for a
  // private-use code point instead, so that it still comes back as itself.
  for (int b = 0x80; b < 0x100; ++b) {
    if (defined[static_cast<std::size_t>(b)]) continue;
    for (int other = 0x80; other < 0x100; ++other) {
      if (other != b && defined[static_cast<std::size_t>(other)] &&
          t->codePoint[static_cast<std::size_t>(other)] == static_cast<char32_t>(b)) {
        // 0xF7 becomes 0xF7F7. Without this, two bytes would share a code point and the way back
        // could give the wrong one.
        t->codePoint[static_cast<std::size_t>(b)] = 0xF700 + static_cast<char32_t>(b);
      }
    }
  }
  // Every code page here keeps ASCII as it is; one that does not is none of them.
  for (int b = 0; b < 0x80; ++b) {
    if (t->codePoint[static_cast<std::size_t>(b)] != static_cast<char32_t>(b)) return nullptr;
  }
  for (int b = 0x80; b < 0x100; ++b) {
    t->high[static_cast<std::size_t>(b - 0x80)] = {t->codePoint[static_cast<std::size_t>(b)],
                                                   static_cast<unsigned char>(b)};
  }
  // byteOf searches this by halves, so it must be sorted by code point.
  std::stable_sort(t->high.begin(), t->high.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Finds the byte of a character, or `fallback` if the code page lacks it. In Windows-1252 0xFF
  // becomes 0x9F in upper case, but 0x83 stays as it is, because its capital 0x191 has no byte
  // there.
  auto byteOf = [&t](char32_t cp, unsigned char fallback) -> unsigned char {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    auto it = std::lower_bound(t->high.begin(), t->high.end(), std::make_pair(cp, static_cast<unsigned char>(0)),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != t->high.end() && it->first == cp ? it->second : fallback;
  };
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t cp = t->codePoint[static_cast<std::size_t>(b)];
    t->upper[static_cast<std::size_t>(b)] = byteOf(UpperOf(cp), byte);
    t->lower[static_cast<std::size_t>(b)] = byteOf(LowerOf(cp), byte);
  }
  return t;
}

// Guards the list in Made. TablesOf holds it while building too, so two threads cannot make the
// same table twice.
std::mutex g_mutex;
// Tables once made stay: a reader may still hold them.
std::vector<std::unique_ptr<detail::CodePageTables>>& Made() {
  static std::vector<std::unique_ptr<detail::CodePageTables>> made;
  return made;
}

const detail::CodePageTables* TablesOf(int number) {
  std::lock_guard lock(g_mutex);
  for (const auto& t : Made()) {
    // The list owns pointers, so this address stays good when the list grows.
    if (t->number == number) return t.get();
  }
  // Checked before iconv is asked, so a number such as 0 or 437 is refused even where a converter
  // exists.
  if (number != 874 && (number < 1250 || number > 1258)) return nullptr;
  std::unique_ptr<detail::CodePageTables> t = Build(number);
  if (!t) return nullptr;
  Made().push_back(std::move(t));
  return Made().back().get();
}

// "1250", "CP1250", "cp1250", "windows-1250", "WINDOWS-1250": 1250; else 0.
int ParseCodePage(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view digits = lower;
  for (std::string_view prefix : {"windows-", "cp"}) {
    // Only one prefix is taken off: "windows-cp1250" leaves "cp1250", which is refused.
    if (digits.substr(0, prefix.size()) == prefix) {
      digits.remove_prefix(prefix.size());
      break;
    }
  }
  // Four digits at most also keeps the sum below from overflowing.
  if (digits.empty() || digits.size() > 4) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

namespace detail {
// Null until a code page is first chosen.
std::atomic<const CodePageTables*> g_current{nullptr};

const CodePageTables& ChooseFromEnvironment() {
  const CodePageTables* t = TablesOf(CodePageOfEnvironment());
  if (!t) t = TablesOf(kWesternCodePage);
  // Without even Windows-1252 the system's converters are missing (glibc's
  // gconv modules): nothing here can work.
  if (!t) std::abort();
  const CodePageTables* expected = nullptr;
  // Stores only if nothing is set yet. If another thread chose meanwhile, its table stays and the
  // load below returns that one.
  g_current.compare_exchange_strong(expected, t, std::memory_order_acq_rel);
  return *g_current.load(std::memory_order_acquire);
}
}  // namespace detail

std::string CodePageName(int number) { return "CP" + std::to_string(number); }

int CodePageOfLocale(std::string_view locale) {
  // "ru_RU.UTF-8" is cut to "ru" and gives 1251. Without a separator the whole text is the
  // language.
  const std::size_t cut = locale.find_first_of("_.@");
  const std::string_view language = locale.substr(0, cut);
  if (language == "sr" && locale.find("@latin") != std::string_view::npos) return 1250;
  for (const auto& l : kLanguages) {
    if (language == l.language) return l.codePage;
  }
  return kWesternCodePage;
}

// Builds and keeps the table as a side effect, so a later use finds it ready.
bool IsUsableCodePage(int number) { return TablesOf(number) != nullptr; }

int CodePageOfEnvironment(std::string* refused) {
  if (refused) refused->clear();
  const std::string set = Env(kCodePageVariable);
  if (!set.empty()) {
    const int n = ParseCodePage(set);
    if (n != 0 && IsUsableCodePage(n)) return n;
    // The rejected text is handed back for the caller to report, and the search goes on with the
    // locale.
    if (refused) *refused = set;
  }
  // The first variable that is not empty decides, even for an unknown language: LC_ALL=C gives
  // Windows-1252 whatever LANG says.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string value = Env(name);
    if (!value.empty()) return CodePageOfLocale(value);
  }
  return kWesternCodePage;
}

int FileCodePage() { return detail::Current().number; }

bool UseFileCodePage(int number) {
  const detail::CodePageTables* t = TablesOf(number);
  // On failure the code page in use stays.
  if (!t) return false;
  detail::g_current.store(t, std::memory_order_release);
  return true;
}

// Replaces a code page already chosen, unlike ChooseFromEnvironment, and leaves it alone when no
// table can be made.
void UseCodePageOfEnvironment() {
  const detail::CodePageTables* t = TablesOf(CodePageOfEnvironment());
  if (!t) t = TablesOf(kWesternCodePage);
  if (t) detail::g_current.store(t, std::memory_order_release);
}

}  // namespace outrig::text
