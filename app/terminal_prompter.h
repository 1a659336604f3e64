#pragma once
// Message boxes on the terminal. Questions are shown on stderr, so that
// stdout carries only what a command read. A Yes/No question takes the
// answer given by --yes or --no, else a line typed in reply; with no reply
// (end of input, no terminal) it takes the question's default, No unless the
// question says Yes.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine/prompter.h"

namespace outrig::app {

enum class PromptMode { Ask, AlwaysYes, AlwaysNo };

// Removes every --yes and --no from `args` and gives the mode they ask for.
// Both given: `conflict` is set and the mode is Ask.
PromptMode TakePromptOptions(std::vector<std::string>& args, bool* conflict = nullptr);

class TerminalPrompter final : public platform::Prompter {
 public:
  explicit TerminalPrompter(PromptMode mode = PromptMode::Ask, std::FILE* in = stdin, std::FILE* out = stderr);
  platform::Answer Ask(const platform::Question& question) override;

 private:
  PromptMode mode_;
  std::FILE* in_;
  std::FILE* out_;
};

}  // namespace outrig::app
