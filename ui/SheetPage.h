#pragma once
// The wizard sheet as its pages see it, and the base class of every page.
//
// A page reaches the sheet only through WizardSheet: the kind word, the entry
// under construction, the registry, the settings record and the sheet's
// buttons. A page may live without a sheet (sheet() is null); every
// sheet-dependent step is then skipped.
//
// Buttons follow the property-sheet requests: a page asks for a combination
// of kWizBack, kWizNext, kWizFinish and kWizDisabledFinish, and the sheet
// shows exactly that. Finish takes the place of Next. Requests made through
// WizardSheet::SetWizardButtons are posted: they take effect after the
// current event has been handled.

#include <QWizardPage>
#include <string>

namespace outrig {
class DeviceRegistry;
struct DeviceEntry;
struct CommSettings;
namespace platform {
class Prompter;
}
namespace wizard {
struct MadeForDevice;
}
}  // namespace outrig

namespace outrig::ui {

// Page ids are the numbers of the page layouts; they are also the ids the
// pages have in the sheet.
enum PageId : int {
  kPageLocation = 129,
  kPageNetConnect = 131,
  kPageName = 133,
  kPageCommunicate = 134,
  kPageNesting = 165,
};

enum WizardButton : int {
  kWizNone = 0,
  kWizBack = 1,
  kWizNext = 2,
  kWizFinish = 4,
  kWizDisabledFinish = 8,
};

enum class SheetMode : int { Add = 0, Properties = 1 };

class WizardSheet {
 public:
  virtual ~WizardSheet() = default;

  virtual SheetMode Mode() const = 0;
  // The registry's kind text; "" when the sheet has no registry.
  virtual std::string KindWord() const = 0;
  // True when the kind word equals `kind` without regard to case.
  virtual bool IsKind(const std::string& kind) const = 0;
  virtual DeviceEntry* CurrentEntry() = 0;
  virtual DeviceRegistry* Registry() = 0;
  virtual CommSettings* Settings() = 0;
  // Refreshes the settings record from the current model's driver file.
  virtual CommSettings* ReloadModelCommSettings() = 0;
  virtual bool IsGenericDriver() const = 0;
  // A device of this computer with this name exists (case ignored); true
  // when there is no registry or no entry.
  virtual bool NameInUse(const std::string& name) const = 0;

  // Posted: takes effect after the current event has been handled.
  virtual void SetWizardButtons(int flags) = 0;
  virtual void SetFinishText(const std::string& text) = 0;
  virtual void EnableCancel() = 0;
  virtual void DisableCancel() = 0;
  // Switches to the page at once, without running the pages in between.
  virtual void MakePageActive(int pageId) = 0;
  // The page that follows `pageId` in the sheet's page order; -1 after the
  // last one. A page that would "activate page X and then advance by one"
  // returns PageAfter(X) from its pageAfter().
  virtual int PageAfter(int pageId) const = 0;
  virtual void MarkDeviceReady() = 0;
  // Properties: the edited record saved with the device (see
  // wizard::SheetServices::SaveSettings).
  virtual bool SaveSettings(const CommSettings& edited) = 0;

  // Message boxes owned by the sheet window (Windows-1252 texts).
  virtual platform::Prompter* Prompter() = 0;
  // What the pages made for the new device (see wizard::MadeForDevice).
  virtual wizard::MadeForDevice* Made() { return nullptr; }
};

class SheetPage : public QWizardPage {
  Q_OBJECT

 public:
  explicit SheetPage(int pageId, QWidget* parent = nullptr);

  int PageTemplateId() const { return pageId_; }
  // The sheet this page belongs to; null when it has none.
  WizardSheet* sheet() const { return sheet_; }
  void AttachSheet(WizardSheet* sheet) { sheet_ = sheet; }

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
  WizardSheet* sheet_ = nullptr;
  int flags_ = kWizBack | kWizNext;
  int forcedNext_ = -1;
};

// The sheet makes each page from the factory registered for its id (a page
// file registers its own with a static PageRegistrar), so a page is added to
// the module by adding its file. An id without a factory gets a placeholder
// page that only says so.
using PageFactory = SheetPage* (*)(SheetMode mode);
struct PageRegistrar {
  PageRegistrar(int pageId, PageFactory make);
};
// Installs `make` for `pageId` (null removes it) and gives back the factory
// it replaces.
PageFactory ReplacePageFactory(int pageId, PageFactory make);
// The page made by the registered factory; null when none is registered.
SheetPage* MakeRegisteredPage(int pageId, SheetMode mode);

}  // namespace outrig::ui
