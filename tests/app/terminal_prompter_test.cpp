/*
 * Checks how TerminalPrompter turns typed lines into answers and what it shows, and how
 * TakePromptOptions takes --yes and --no out of an argument list. Temporary files stand in for the
 * terminal: InputOf returns a stream that already holds the replies, and Contents reads back what
 * the prompter wrote to a second one. The prompter gets plain pointers while the File handles own
 * the streams, so the handles are declared before it and outlive it.
 */
#include "app/terminal_prompter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace outrig::app {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Question;

// unique_ptr calls its deleter only for a pointer that is not null, so fclose needs no check here.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Without the rewind, reading would start behind the text and find the end of input at once. An
// empty text gives exactly that state on purpose.
File InputOf(const std::string& text) {
  File f(std::tmpfile());
  std::fputs(text.c_str(), f.get());
  std::rewind(f.get());
  return f;
}

// A stream open for both writing and reading needs a flush or a reposition between the two, and
// the rewind also makes the text start at its first byte.
std::string Contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  // An int, not a char, so that EOF stays distinct from the byte FF.
  int c;
  while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
  return text;
}

Question YesNo(Answer defaultAnswer = Answer::No) {
  Question q;
  q.text = "Delete \xE4 device?";  // Windows-1252 a-umlaut
  q.caption = "Device Manager";
  q.buttons = Buttons::YesNo;
  q.icon = platform::Icon::Question;
  q.defaultAnswer = defaultAnswer;
  return q;
}

// An empty line takes the default, but the end of input means No, even when the default is Ok.
// Unusable lines are asked again up to three times: with "a", "b", "c", "y" the answer is No and
// the "y" comes too late.
TEST(TerminalPrompter, YesNoAnswers) {
  struct Case {
    const char* name;
    PromptMode mode;
    const char* input;
    Answer defaultAnswer;
    Answer expected;
  };
  const Case cases[] = {
      {"typed y", PromptMode::Ask, "y\n", Answer::No, Answer::Yes},
      {"typed YES with blanks", PromptMode::Ask, "  YES \n", Answer::No, Answer::Yes},
      {"typed no", PromptMode::Ask, "no\n", Answer::Yes, Answer::No},
      {"empty line takes the default No", PromptMode::Ask, "\n", Answer::No, Answer::No},
      {"empty line takes the default Yes", PromptMode::Ask, "\n", Answer::Yes, Answer::Yes},
      {"no input at all", PromptMode::Ask, "", Answer::No, Answer::No},
      {"no input, default Ok means No", PromptMode::Ask, "", Answer::Ok, Answer::No},
      {"nonsense, then yes", PromptMode::Ask, "maybe\ny\n", Answer::No, Answer::Yes},
      {"three nonsense lines", PromptMode::Ask, "a\nb\nc\ny\n", Answer::No, Answer::No},
      {"--yes reads nothing", PromptMode::AlwaysYes, "n\n", Answer::No, Answer::Yes},
      {"--no reads nothing", PromptMode::AlwaysNo, "y\n", Answer::Yes, Answer::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File in = InputOf(c.input);
    File out(std::tmpfile());
    TerminalPrompter prompter(c.mode, in.get(), out.get());
    EXPECT_EQ(prompter.Ask(YesNo(c.defaultAnswer)), c.expected);
    const std::string shown = Contents(out.get());
    // The Windows-1252 byte E4 must come out as the UTF-8 pair C3 A4. This holds for the --yes and
    // --no modes too: they read no reply but still show the question.
    EXPECT_NE(shown.find("Device Manager: Delete \xC3\xA4 device?"), std::string::npos) << shown;
  }
}

TEST(TerminalPrompter, OkBoxIsShownAndNeedsNoReply) {
  File in = InputOf("y\n");
  File out(std::tmpfile());
  TerminalPrompter prompter(PromptMode::Ask, in.get(), out.get());
  // No buttons are set, and such a question is answered with Ok without reading from the input.
  Question q;
  q.text = "Failed to open ZEQ.INI file.";
  q.caption = "Error";
  EXPECT_EQ(prompter.Ask(q), Answer::Ok);
  EXPECT_EQ(Contents(out.get()), "Error: Failed to open ZEQ.INI file.\n");
  // The reply meant for a later question is still there for it.
  EXPECT_EQ(prompter.Ask(YesNo()), Answer::Yes);
}

// If the 1000 characters were read in pieces and each piece counted as a reply, the three tries
// could be used up before "yes" is reached.
TEST(TerminalPrompter, OverlongLineIsOneReply) {
  File in = InputOf(std::string(1000, 'x') + "\nyes\n");
  File out(std::tmpfile());
  TerminalPrompter prompter(PromptMode::Ask, in.get(), out.get());
  EXPECT_EQ(prompter.Ask(YesNo()), Answer::Yes);
}

// The options are removed wherever they stand and the other words keep their order. When both are
// given, the conflict is reported, both are still removed and the mode falls back to Ask.
TEST(TerminalPrompter, PromptOptionsAreTakenOutOfTheArguments) {
  struct Case {
    std::vector<std::string> args;
    PromptMode mode;
    bool conflict;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"a", "--yes", "b"}, PromptMode::AlwaysYes, false, {"a", "b"}},
      {{"--no"}, PromptMode::AlwaysNo, false, {}},
      {{"a"}, PromptMode::Ask, false, {"a"}},
      {{"--yes", "x", "--no"}, PromptMode::Ask, true, {"x"}},
  };
  for (const Case& c : cases) {
    // TakePromptOptions edits the list in place, so it works on a copy and the messages can still
    // show the original arguments.
    std::vector<std::string> args = c.args;
    bool conflict = false;
    EXPECT_EQ(TakePromptOptions(args, &conflict), c.mode) << testing::PrintToString(c.args);
    EXPECT_EQ(conflict, c.conflict) << testing::PrintToString(c.args);
    EXPECT_EQ(args, c.rest) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace outrig::app
