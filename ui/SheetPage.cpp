#include "ui/SheetPage.h"

namespace outrig::ui {

SheetPage::SheetPage(int pageId, QWidget* parent) : QWizardPage(parent), pageId_(pageId) {
  setObjectName(QStringLiteral("IDD_%1").arg(pageId));
}

void SheetPage::ApplyWizardButtons(int flags) {
  flags_ = flags;
  // setFinalPage() makes QWizard read nextId() again; completeChanged() makes
  // it read isComplete(). Both are needed for the buttons to follow.
  setFinalPage((flags & (kWizFinish | kWizDisabledFinish)) != 0);
  emit completeChanged();
  emit wizardButtonsChanged();
}

bool SheetPage::isComplete() const {
  if (flags_ & (kWizFinish | kWizDisabledFinish)) return (flags_ & kWizFinish) != 0;
  return (flags_ & kWizNext) != 0;
}

int SheetPage::nextId() const {
  if (forcedNext_ >= 0) return forcedNext_;
  // Finish takes the place of Next.
  if (flags_ & (kWizFinish | kWizDisabledFinish)) return -1;
  return pageAfter();
}

bool SheetPage::validatePage() {
  // Finish is handled by the sheet, which calls OnWizardFinish() itself.
  if (flags_ & (kWizFinish | kWizDisabledFinish)) return true;
  return OnWizardNext();
}

}  // namespace outrig::ui
