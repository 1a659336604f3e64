#pragma once
// The base class of every page of the wizard sheet. A page reaches the sheet
// only through wizard::SheetServices (wizard/sheet_services.h), the one sheet
// interface that the pages' logic uses too; its page ids, button flags and
// modes are the ones named here.

#include <QWizardPage>
#include <map>
#include <string>

#include "wizard/queue_plan.h"
#include "wizard/sheet_services.h"

namespace outrig::ui {

using wizard::PageId;
using enum wizard::PageId;
using wizard::WizardButton;
using enum wizard::WizardButton;
using SheetMode = wizard::PageMode;

class SheetPage : public QWizardPage {
  Q_OBJECT

 public:
  explicit SheetPage(int pageId, QWidget* parent = nullptr);

  int PageTemplateId() const { return pageId_; }
  // The sheet this page belongs to; null when it has none.
  wizard::SheetServices* sheet() const { return sheet_; }
  void AttachSheet(wizard::SheetServices* sheet) { sheet_ = sheet; }

  // Applies a button request now. Pages normally go through the sheet
  // (posted); this is what the posted request ends in.
  void ApplyWizardButtons(int flags);
  int WizardButtons() const { return flags_; }

  // Called every time the page becomes the current page, forward and back.
  virtual void OnSetActive() {}
  // The page's Next: the id of the page that follows; -1 for none. Not asked
  // while the buttons offer Finish.
  virtual int pageAfter() const { return -1; }
  // The page Back leads to; -1 for the page before in the order of visits.
  virtual int pageBefore() const { return -1; }
  // The page's Next, before pageAfter() is asked: false stays on the page.
  virtual bool OnWizardNext() { return true; }
  // The page's Finish, run by the sheet after its writability check: false
  // keeps the sheet open.
  virtual bool OnWizardFinish() { return true; }
  // The sheet's add refused the plan this page's Finish made, part way, and
  // told why: the page shows what the user mends. False keeps the sheet open.
  virtual bool OnPlanRefused(wizard::PlanMend /*mend*/) { return false; }
  // Runs before the sheet's Cancel closes the sheet; false keeps it open.
  virtual bool OnQueryCancel() { return true; }

  // The sheet's page activation: the next Next leads to `pageId` whatever
  // the page would choose (-1 ends that).
  void ForceNext(int pageId) { forcedNext_ = pageId; }

  bool isComplete() const override;
  int nextId() const override;
  bool validatePage() override;
  // Values stay as the user left them when the user goes back.
  void cleanupPage() override {}

 signals:
  void wizardButtonsChanged();

 private:
  int pageId_;
  wizard::SheetServices* sheet_ = nullptr;
  int flags_ = kWizBack | kWizNext;
  int forcedNext_ = -1;
};

// Makes a page for a sheet in `mode`. The sheet makes its pages itself, in
// its constructor; a host or test may give factories for some page ids, whose
// pages then take the place of the sheet's own.
using PageFactory = SheetPage* (*)(SheetMode mode);
using PageFactories = std::map<int, PageFactory>;

}  // namespace outrig::ui
