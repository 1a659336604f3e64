#pragma once
// Texts that people read, and the one helper that puts values into them.
//
// SHOWN_TEXT("Core", text) marks a text of the core (a reason, the values a
// setting takes, a finding of the checks) for lupdate, which collects it into
// translations/ under the context "Core" (kShownTextContext; lupdate needs it
// written out). The text itself is unchanged: the core compares and stores
// its own words; the command line and the dialogs show them in the user's
// language where they show them.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#define SHOWN_TEXT(context, text) text

namespace outrig::text {

inline constexpr char kShownTextContext[] = "Core";

// One value put into a message: a text or a number.
struct TextArg {
  TextArg(std::string_view value) : text(value) {}
  TextArg(const std::string& value) : text(value) {}
  TextArg(const char* value) : text(value) {}
  template <std::integral N>
  TextArg(N number) : text(std::to_string(number)) {}
  std::string text;
};

// `pattern` with %1 ... %9 replaced by the values in that order, as Qt's
// QString::arg numbers them, so that a translation may put them where its
// language wants them. A value is put in as it is (a "%1" inside it stays);
// a % not followed by the number of a value stays too.
std::string Fill(std::string_view pattern, std::initializer_list<TextArg> values);
std::string Fill(std::string_view pattern, const std::vector<std::string>& values);

// A size as people say it: "700 bytes", "12 KiB", "8 MiB", "9.5 MiB" (one
// decimal below 10 of a unit when it is not whole; the units of 1024).
std::string SizeText(std::uint64_t bytes);

// A library's own message (an exception's what()), which may echo bytes of
// what it read: printable ASCII kept, every other byte '?', so that nothing
// of it can act on a terminal.
std::string PrintableAscii(std::string_view message);

// A message kept as its English pattern and its values, so that each reader
// can have it in their language; Filled() is the English text.
struct Phrase {
  std::string pattern;
  std::vector<std::string> values;
  std::string Filled() const { return Fill(pattern, values); }
  bool operator==(const Phrase&) const = default;
};

// For the few core texts that go to a person directly (a plugin that cannot
// be loaded, said on the standard error stream): the program that knows the
// user's language installs its catalogue's lookup (UTF-8 in and out; nullptr
// removes it), and Shown() fills the pattern as that lookup gives it, or the
// English pattern when none is installed.
using ShownLookup = const char* (*)(const char* pattern);
void SetShownLookup(ShownLookup lookup);
// The lookup installed; null when none is.
ShownLookup InstalledShownLookup();
std::string Shown(const char* pattern, std::initializer_list<TextArg> values);
// `phrase` as Shown() gives it, in Windows-1252 as the core's messages and
// questions hold their texts (the values are Windows-1252 already); a
// translation that Windows-1252 cannot hold stays English.
std::string ShownInCp1252(const Phrase& phrase);

}  // namespace outrig::text
