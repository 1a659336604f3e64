/*
 * Fills numbered patterns with values, in English or through an installed translation lookup, and
 * words sizes and foreign messages for display. Shown and ShownInCp1252 both read g_lookup, so
 * SetShownLookup changes what they give from then on.
 */
#include "text/shown_text.h"

#include <iterator>

#include "text/cp1252.h"

namespace outrig::text {

std::string Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A character below '0' turns into a huge number and fails n <= 9; a % at the very end gives
    // 0. Both stay in the text.
    const std::size_t n = i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
    if (c == '%' && n >= 1 && n <= 9 && n <= values.size()) {
      out += values[n - 1];
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Fill(std::string_view pattern, std::initializer_list<TextArg> values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const TextArg& v : values) texts.push_back(v.text);
  return Fill(pattern, texts);
}

namespace {
ShownLookup g_lookup = nullptr;
}  // namespace

void SetShownLookup(ShownLookup lookup) { g_lookup = lookup; }
ShownLookup InstalledShownLookup() { return g_lookup; }

std::string Shown(const char* pattern, std::initializer_list<TextArg> values) {
  return Fill(g_lookup ? g_lookup(pattern) : pattern, values);
}

std::string ShownInCp1252(const Phrase& phrase) {
  if (!g_lookup || phrase.pattern.empty()) return phrase.Filled();
  return Fill(Utf8ToCp1252(g_lookup(phrase.pattern.c_str())).value_or(phrase.pattern), phrase.values);
}

}  // namespace outrig::text

namespace outrig::text {

std::string SizeText(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  std::uint64_t unit = 1024;
  std::size_t i = 0;
  // Stops at TiB, so larger sizes stay in that unit.
  while (i + 1 < std::size(kUnits) && bytes >= unit * 1024) {
    unit *= 1024;
    ++i;
  }
  if (bytes % unit == 0) return std::to_string(bytes / unit) + " " + kUnits[i];
  // Tenths, rounded; 9.96 MiB is "10 MiB", not "10.0 MiB".
  const std::uint64_t tenths = bytes / unit * 10 + (bytes % unit * 10 + unit / 2) / unit;
  // 9.96 MiB makes 90 + 10 = 100 tenths, and (100 + 5) / 10 gives 10.
  if (tenths >= 100) return std::to_string((tenths + 5) / 10) + " " + kUnits[i];
  if (tenths % 10 == 0) return std::to_string(tenths / 10) + " " + kUnits[i];
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[i];
}

std::string PrintableAscii(std::string_view message) {
  std::string out(message);
  for (char& c : out) {
    // Where char is signed, bytes from 0x80 are negative and fall under the first test; elsewhere
    // the second catches them.
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

}  // namespace outrig::text
