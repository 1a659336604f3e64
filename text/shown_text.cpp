/*
 * Fills numbered placeholders in a single pass over the pattern; Shown first sends the pattern
 * through the installed lookup, if there is one.
 */
#include "text/shown_text.h"

namespace outrig::text {

std::string Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A character below '0' wraps to a huge unsigned number, so the range test rejects it; a final
    // % gets 0 and is copied.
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

std::string Shown(const char* pattern, std::initializer_list<TextArg> values) {
  return Fill(g_lookup ? g_lookup(pattern) : pattern, values);
}

}  // namespace outrig::text
