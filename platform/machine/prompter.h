#pragma once
// A question to the user with a caption, buttons and an icon, as a message
// box asks it. The dialogs answer it with a real message box, the command
// line on the terminal, tests from a script.

#include <string>

namespace outrig::platform {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Question, Warning, Error, Information, Stop };
enum class Answer { Ok, Yes, No };

struct Question {
  std::string text;  // Windows-1252 bytes, as the string table holds them
  std::string caption;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  Answer defaultAnswer = Answer::Ok;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual Answer Ask(const Question& question) = 0;
};

}  // namespace outrig::platform
