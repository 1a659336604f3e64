#pragma once
// The nesting job page: the folders of the marker files and of the nested
// results, the algorithm, the time and the marker file type. Its rules live
// in wizard::NestingPageState.

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "ui/SheetPage.h"
#include "wizard/nesting_page_state.h"

namespace outrig::ui {

class CNesting final : public SheetPage {
  Q_OBJECT

 public:
  // In properties mode the page edits a nesting job's stored values and
  // offers OK; Back leads to the communication page.
  explicit CNesting(SheetMode mode = SheetMode::Add, QWidget* parent = nullptr);
  ~CNesting() override;

  wizard::NestingPageState* State() { return state_.get(); }

  void initializePage() override;
  int pageAfter() const override { return kPageName; }
  int pageBefore() const override { return kPageCommunicate; }
  bool OnWizardNext() override;
  void OnSetActive() override;
  // Properties: checks the changed values (false keeps the sheet open).
  bool OnWizardFinish() override;
  // Properties: the page's values into the record the sheet saves.
  void StoreInto(CommSettings& copy) const;

 private:
  // Tells the first refused edit and gives it the focus; true when one was.
  bool Refused(wizard::NestingPageState::Refusal refusal, QLineEdit* unstorable);
  // The controls into the state; the first edit whose text Windows-1252
  // cannot hold, or null.
  QLineEdit* Capture();
  void Render();
  void Browse(const char* title, std::string wizard::NestingPageState::*value);

  SheetMode mode_;
  std::unique_ptr<wizard::NestingPageState> state_;
  QLineEdit* input_;
  QLineEdit* output_;
  QLineEdit* time_;
  QComboBox* algorithm_;
  QComboBox* markerType_;
};

}  // namespace outrig::ui
