#pragma once
// The device wizard: adds a device step by step (add mode) or edits the
// communication settings of one installed device (properties mode).

#include <QWizard>
#include <memory>
#include <string>
#include <vector>

#include "ui/SheetPage.h"
#include "wizard/wizard_session.h"

namespace outrig::ui {

class QtPrompter;

class CPlotterWizard : public QWizard, public wizard::SheetServices {
  Q_OBJECT

 public:
  struct PropertiesMode {};
  // Add mode: location, communication, nesting job, name and network pages,
  // made here; `replaced` gives pages in place of some of them (tests).
  explicit CPlotterWizard(DeviceRegistry* registry, QWidget* parent = nullptr, const PageFactories& replaced = {});
  // Properties mode: the communication page on the registry's current
  // device and its settings record; for a nesting job also the nesting page.
  CPlotterWizard(DeviceRegistry* registry, PropertiesMode, QWidget* parent = nullptr,
                 const PageFactories& replaced = {});
  ~CPlotterWizard() override;

  // The sheet finished: in add mode, a device may have been added.
  bool Finished() const { return finished_; }
  bool DeviceReady() const { return session_.DeviceReady(); }
  SheetPage* Page(int pageId) const;

  // Makes the prompter a test or host answers; null restores the sheet's own
  // message boxes.
  void SetPrompter(platform::Prompter* prompter);

  // The toolkit-free model of the sheet, which the pages are answered from.
  wizard::WizardSession& Session() { return session_; }

  // wizard::SheetServices
  SheetMode Mode() const override { return session_.Mode(); }
  std::string KindWord() const override { return session_.KindWord(); }
  DeviceEntry* CurrentEntry() override { return session_.CurrentEntry(); }
  DeviceRegistry* Registry() override { return session_.Registry(); }
  CommSettings* Settings() override { return session_.Settings(); }
  CommSettings* ReloadModelCommSettings() override { return session_.ReloadModelCommSettings(); }
  bool IsGenericDriver() const override { return session_.IsGenericDriver(); }
  bool NameInUse(const std::string& name) const override { return session_.NameInUse(name); }
  void SetWizardButtons(int flags) override;
  void SetFinishText(const std::string& text) override;
  void EnableCancel() override;
  void DisableCancel() override;
  void MakePageActive(int pageId) override;
  int PageAfter(int pageId) const override;
  void MarkDeviceReady() override { session_.MarkDeviceReady(); }
  bool ConfirmSettings(const CommSettings* edited) override;
  void ApplyNestingEdits(CommSettings& copy) override;
  platform::Prompter* Prompter() override;
  MadeForDevice* Made() override { return session_.Made(); }
  void SetQueuePlan(const wizard::QueuePlan& plan) override { session_.SetQueuePlan(plan); }

  bool CancelEnabled() const { return cancelEnabled_; }

  // Finish: the writability check, the page's Finish, then the new device.
  bool validateCurrentPage() override;
  // Cancel, Esc and the close box.
  void reject() override;
  void accept() override;
  void setVisible(bool visible) override;

 private:
  void AddSheetPage(int pageId, SheetPage* page);
  void Initialise();
  void PageChanged(int id);
  void FitPages();
  void FreeMnemonics();
  void ApplyBackButton();
  void GoBack();

  wizard::WizardSession session_;
  std::vector<int> order_;
  bool finished_ = false;
  bool cancelEnabled_ = true;
  bool initialised_ = false;
  bool finishing_ = false;
  bool activating_ = false;
  QSize pageRoom_;
  std::unique_ptr<QtPrompter> ownPrompter_;
  platform::Prompter* prompter_ = nullptr;
};

}  // namespace outrig::ui
