/*
 * Finds the letter a text marks with a single '&' and moves the marker when that letter is taken.
 * The texts of one window go through WithFreeMnemonic with the same `taken`, so the earlier ones
 * keep their letters and the later ones give way.
 */
#include "wizard/mnemonics.h"

namespace outrig::wizard {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool Usable(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The text without its mnemonic marker ("&&" stays as it is).
std::string WithoutMarker(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      if (text[i + 1] == '&') {
        out += "&&";
        ++i;
      }
      // Drops only the '&'; the next round copies the letter it marked.
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return Lower(text[i + 1]);
  }
  return 0;
}

std::string WithFreeMnemonic(const std::string& text, std::string& taken) {
  const char own = MnemonicOf(text);
  if (own == 0) return text;
  if (taken.find(own) == std::string::npos) {
    taken += own;
    return text;
  }
  const std::string plain = WithoutMarker(text);
  // A letter right after a literal "&&" is passed over, so the marker never makes a run of three.
  auto free = [&](std::size_t i) {
    return Usable(plain[i]) && taken.find(Lower(plain[i])) == std::string::npos && !(i > 0 && plain[i - 1] == '&');
  };
  auto wordStart = [&](std::size_t i) { return i == 0 || !Usable(plain[i - 1]); };
  // The first pass tries word starts, the second any letter or digit. With "b" taken, "&Back"
  // finds no free word start and becomes "B&ack", and `taken` becomes "ba".
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == '&' && i + 1 < plain.size() && plain[i + 1] == '&') {
        ++i;
        continue;
      }
      if (!free(i) || (pass == 0 && !wordStart(i))) continue;
      taken += Lower(plain[i]);
      return plain.substr(0, i) + "&" + plain.substr(i);
    }
  }
  return plain;
}

}  // namespace outrig::wizard
