/*
 * Puts a platform question on screen as a modal message box and turns the button pressed back into
 * a platform answer. Both kinds of question end by giving activation back to the owner window
 * before the answer is returned.
 */
#include "ui/QtPrompter.h"

#include <QMessageBox>

#include "ui/ansi_text.h"

namespace outrig::ui {
namespace {

QMessageBox::Icon BoxIcon(platform::Icon icon) {
  switch (icon) {
    case platform::Icon::Question:
      return QMessageBox::Question;
    case platform::Icon::Warning:
      return QMessageBox::Warning;
    case platform::Icon::Error:
    case platform::Icon::Stop:
      return QMessageBox::Critical;
    case platform::Icon::Information:
      return QMessageBox::Information;
    case platform::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The box's answer, with the keyboard given back to the owner.
template <class T>
T Returning(QWidget* owner, T answer) {
  RegainKeyboard(owner);
  return answer;
}

}  // namespace

void RegainKeyboard(QWidget* window) {
  if (!window) return;
  QWidget* top = window->window();
  // Activation belongs to the top-level window, so a child widget is first resolved to it; a
  // hidden window is left alone.
  if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
}

platform::Answer QtPrompter::Ask(const platform::Question& question) {
  QMessageBox box(BoxIcon(question.icon), FromAnsi(question.caption), FromAnsi(question.text), QMessageBox::NoButton,
                  owner_.data());
  box.setObjectName(QStringLiteral("outrigMessageBox"));
  if (question.buttons == platform::Buttons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(question.defaultAnswer == platform::Answer::No ? QMessageBox::No : QMessageBox::Yes);
    // Esc and the box's close button count as No, even when Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    const bool yes = box.exec() == QMessageBox::Yes;
    return Returning(owner_.data(), yes ? platform::Answer::Yes : platform::Answer::No);
  }
  // Every button set other than YesNo ends here: one OK button, and the answer is Ok however the
  // box was closed.
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return Returning(owner_.data(), platform::Answer::Ok);
}

}  // namespace outrig::ui
