#pragma once
// Questions to the user as message boxes owned by a window.

#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

namespace outrig::ui {

class QtPrompter final : public platform::Prompter {
 public:
  explicit QtPrompter(QWidget* owner) : owner_(owner) {}
  platform::Answer Ask(const platform::Question& question) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace outrig::ui
