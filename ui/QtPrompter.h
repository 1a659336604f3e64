#pragma once
// Questions to the user as message boxes owned by a window.

#include <QPointer>
#include <QWidget>

#include "platform/machine/prompter.h"

namespace outrig::ui {

// Gives the keyboard back to `window` after a modal window it opened has
// closed: not every window system hands activation back to the owner, and
// without it the owner's mnemonics, Enter and Esc would go nowhere.
void RegainKeyboard(QWidget* window);

class QtPrompter final : public platform::Prompter {
 public:
  explicit QtPrompter(QWidget* owner) : owner_(owner) {}
  platform::Answer Ask(const platform::Question& question) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace outrig::ui
