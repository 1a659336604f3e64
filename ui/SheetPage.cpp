#include "ui/SheetPage.h"

#include <map>

namespace outrig::ui {
namespace {

std::map<int, PageFactory>& Factories() {
  static std::map<int, PageFactory> factories;
  return factories;
}

}  // namespace

PageRegistrar::PageRegistrar(int pageId, PageFactory make) { Factories()[pageId] = make; }

PageFactory ReplacePageFactory(int pageId, PageFactory make) {
  auto it = Factories().find(pageId);
  const PageFactory previous = it == Factories().end() ? nullptr : it->second;
  if (make) Factories()[pageId] = make;
  else if (it != Factories().end()) Factories().erase(it);
  return previous;
}

SheetPage* MakeRegisteredPage(int pageId, SheetMode mode) {
  auto it = Factories().find(pageId);
  return it == Factories().end() ? nullptr : it->second(mode);
}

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
