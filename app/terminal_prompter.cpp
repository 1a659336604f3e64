/*
 * Puts questions to the user on a text stream and settles each one to an answer. TakePromptOptions
 * removes --yes and --no from a word list and gives the mode a TerminalPrompter is built with. Ask
 * prints the question, then answers from that mode or reads up to three lines. An empty line, the
 * end of input, a null input stream or three unclear replies give the question's default.
 */
#include "app/terminal_prompter.h"

#include <cctype>
#include <cstring>

#include "app/console_language.h"
#include "app/console_text.h"
#include "text/cp1252.h"

namespace outrig::app {
namespace {

using platform::Answer;

// Longer lines are not answers anyone typed.
constexpr int kLineSize = 256;
constexpr int kTries = 3;

// Drops white space inside the line too, so "Y es\n" becomes "yes". The unsigned char matters:
// isspace and tolower are undefined for other negative values than EOF.
std::string Lowered(const char* line) {
  std::string out;
  for (const char* p = line; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  }
  return out;
}

// An answer in English or in the user's language ("j" and "ja" in German).
bool IsAnswer(const std::string& reply, const char* letter, const char* word) {
  return reply == letter || reply == word || reply == Lowered(Tr(letter)) || reply == Lowered(Tr(word));
}

}  // namespace

PromptMode TakePromptOptions(std::vector<std::string>& args, bool* conflict) {
  bool yes = false, no = false;
  std::vector<std::string> rest;
  for (std::string& arg : args) {
    if (arg == "--yes") {
      yes = true;
    } else if (arg == "--no") {
      no = true;
    } else {
      rest.push_back(std::move(arg));
    }
  }
  args = std::move(rest);
  if (conflict) *conflict = yes && no;
  // With both switches the mode falls back to asking; the caller learns of the clash only through
  // conflict.
  if (yes && no) return PromptMode::Ask;
  return yes ? PromptMode::AlwaysYes : no ? PromptMode::AlwaysNo : PromptMode::Ask;
}

TerminalPrompter::TerminalPrompter(PromptMode mode, std::FILE* in, std::FILE* out) : mode_(mode), in_(in), out_(out) {}

Answer TerminalPrompter::Ask(const platform::Question& question) {
  std::fprintf(out_, "%s: %s\n", ToConsole(question.caption).c_str(), ToConsole(question.text).c_str());
  // Other questions are notices: they get Ok in every mode and read no input.
  if (question.buttons != platform::Buttons::YesNo) {
    std::fflush(out_);
    return Answer::Ok;
  }
  // A default other than Yes counts as No.
  const Answer fallback = question.defaultAnswer == Answer::Yes ? Answer::Yes : Answer::No;
  if (mode_ != PromptMode::Ask) {
    const bool yes = mode_ == PromptMode::AlwaysYes;
    std::fputs(yes ? Tr(CLI_TEXT("  -> yes (--yes)\n")) : Tr(CLI_TEXT("  -> no (--no)\n")), out_);
    std::fflush(out_);
    return yes ? Answer::Yes : Answer::No;
  }
  for (int attempt = 0; attempt < kTries && in_; ++attempt) {
    std::fprintf(out_, "  %s ", fallback == Answer::Yes ? Tr(CLI_TEXT("[Y/n]")) : Tr(CLI_TEXT("[y/N]")));
    // The prompt has no newline, so without the flush it could stay in the buffer while fgets
    // waits.
    std::fflush(out_);
    char line[kLineSize];
    if (!std::fgets(line, sizeof line, in_)) break;
    // The rest of an overlong line is not taken as the next answer.
    if (!std::strchr(line, '\n')) {
      // An int, so that EOF stays distinct from every character.
      int c;
      while ((c = std::fgetc(in_)) != EOF && c != '\n') {
      }
    }
    const std::string reply = Lowered(line);
    if (reply.empty()) return fallback;
    if (IsAnswer(reply, CLI_TEXT("y"), CLI_TEXT("yes"))) return Answer::Yes;
    if (IsAnswer(reply, CLI_TEXT("n"), CLI_TEXT("no"))) return Answer::No;
    std::fputs(Tr(CLI_TEXT("  please answer yes or no\n")), out_);
  }
  std::fputs(
      fallback == Answer::Yes ? Tr(CLI_TEXT("\n  -> yes (no answer)\n")) : Tr(CLI_TEXT("\n  -> no (no answer)\n")),
      out_);
  std::fflush(out_);
  return fallback;
}

}  // namespace outrig::app
