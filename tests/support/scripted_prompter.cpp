/*
 * Answers each question from the front of a queue, recording the question first, so even one
 * beyond the script shows up in asked().
 */
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace outrig::test {

platform::Answer ScriptedPrompter::Ask(const platform::Question& question) {
  asked_.push_back(question);
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected question: caption \"" << question.caption << "\", text \"" << question.text << "\"";
    return question.defaultAnswer;
  }
  platform::Answer answer = script_.front();
  script_.pop_front();
  return answer;
}

}  // namespace outrig::test
