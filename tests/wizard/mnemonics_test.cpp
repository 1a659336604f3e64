/*
 * Checks how a text whose marked letter is already taken moves its ampersand to a free letter, and
 * how that letter is read back.
 */
#include "wizard/mnemonics.h"

#include <gtest/gtest.h>

#include <string>

namespace outrig::test {
namespace {

// With f and n taken, &Finish moves on to i, and taken grows from fn to fni.
TEST(Mnemonics, AClashingTextTakesAnotherOfItsOwnLetters) {
  const struct {
    const char* text;
    const char* taken;
    const char* result;
    const char* takenAfter;
  } cases[] = {
      {"< &Back", "", "< &Back", "b"},
      {"< &Back", "b", "< B&ack", "ba"},
      {"&Finish", "fn", "F&inish", "fni"},
      {"&Cancel", "ca", "Ca&ncel", "can"},
      {"&Next >", "n", "N&ext >", "ne"},
      {"&Stop Now", "s", "Stop &Now", "sn"},  // a word's first letter before any other
      {"&OK", "ok", "OK", "ok"},              // nothing left: no mnemonic
      {"Fish && &Chips", "c", "&Fish && Chips", "cf"},
      {"OK", "", "OK", ""},  // a text without a mnemonic keeps none
  };
  for (const auto& c : cases) {
    // A copy, since WithFreeMnemonic appends the letter it picks.
    std::string taken = c.taken;
    EXPECT_EQ(wizard::WithFreeMnemonic(c.text, taken), c.result) << c.text << " with " << c.taken;
    EXPECT_EQ(taken, c.takenAfter) << c.text << " with " << c.taken;
  }
}

TEST(Mnemonics, TheLetterOfAText) {
  EXPECT_EQ(wizard::MnemonicOf("&Browse..."), 'b');
  EXPECT_EQ(wizard::MnemonicOf("Queue &Folder:"), 'f');
  // A doubled ampersand stands for a literal one, so no letter is found and the result is 0.
  EXPECT_EQ(wizard::MnemonicOf("Fish && Chips"), 0);
  EXPECT_EQ(wizard::MnemonicOf("Plain"), 0);
}

}  // namespace
}  // namespace outrig::test
