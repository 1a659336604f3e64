#pragma once
// A prompter that answers from a script and records every question, so a
// test can check the exact text, caption, buttons and icon that were shown.
// A question beyond the script fails the test and gets its default answer.

#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/machine/prompter.h"

namespace outrig::test {

class ScriptedPrompter final : public platform::Prompter {
 public:
  ScriptedPrompter() = default;
  ScriptedPrompter(std::initializer_list<platform::Answer> answers) : script_(answers) {}

  void Then(platform::Answer answer) { script_.push_back(answer); }
  platform::Answer Ask(const platform::Question& question) override;

  const std::vector<platform::Question>& asked() const { return asked_; }
  // Answers left unused by the code under test.
  std::size_t unused() const { return script_.size(); }

 private:
  std::deque<platform::Answer> script_;
  std::vector<platform::Question> asked_;
};

}  // namespace outrig::test
