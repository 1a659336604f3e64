#pragma once
// Keyboard mnemonics ("&Back": Alt+B) kept unique within one window: a text
// whose letter is taken gets another of its own letters.

#include <string>

namespace outrig::wizard {

// The mnemonic letter of `text` (the character after a single '&'; "&&" is
// a literal '&'), lower-cased; 0 when it has none.
char MnemonicOf(const std::string& text);

// `text` with a mnemonic that is not in `taken` (lower-case letters and
// digits), which then also holds it: its own when that is free, else the
// first free letter or digit that starts a word, else any free one; without
// a mnemonic when all of its letters are taken. A text without a mnemonic
// stays without one.
std::string WithFreeMnemonic(const std::string& text, std::string& taken);

}  // namespace outrig::wizard
