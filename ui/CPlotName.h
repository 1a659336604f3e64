#pragma once
// The name and queue page: names the device, makes its queue folder and
// shares it on request. Its rules live in wizard::NamePageState.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "ui/SheetPage.h"
#include "wizard/name_page_state.h"
#include "net/share_access.h"

namespace outrig::ui {

class CPlotName final : public SheetPage {
  Q_OBJECT

 public:
  using ShareAccessMaker = std::function<std::unique_ptr<ShareAccess>()>;
  // Tests give the pages a share service of their own; empty restores the real one.
  static void SetShareAccessMaker(ShareAccessMaker maker);

  explicit CPlotName(QWidget* parent = nullptr);
  ~CPlotName() override;

  wizard::NamePageState* State() { return state_.get(); }

  void initializePage() override;
  void OnSetActive() override;
  int pageBefore() const override { return kPageCommunicate; }
  bool OnWizardFinish() override;
  bool OnPlanRefused(wizard::PlanMend mend) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The test of the device being added, with the values of the earlier pages.
  void TestDevice();
  // The edits into the state; the first edit whose text Windows-1252
  // cannot hold, or null.
  QLineEdit* Capture();
  // Tells the user and focuses `edit`; false when there is nothing to refuse.
  bool RefuseUnstorable(QLineEdit* edit);
  void Render();
  void ShowFolderToBeMade();
  void UpdateButtons();
  void NameLeft(bool toCancel);
  void Apply(const wizard::NamePageState::Outcome& outcome);
  void Browse();
  platform::Prompter* PagePrompter();

  std::unique_ptr<ShareAccess> shares_;
  std::unique_ptr<wizard::NamePageState> state_;
  std::unique_ptr<platform::Prompter> ownPrompter_;
  QLabel* namePrompt_;
  QLabel* nameLabel_;
  QLabel* queueText_;
  QLabel* folderLabel_;
  QLineEdit* name_;
  QLineEdit* folder_;
  QLineEdit* shareName_;
  QCheckBox* shared_;
  QLabel* madeFolder_;
};

}  // namespace outrig::ui
