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
  explicit CNesting(QWidget* parent = nullptr);
  ~CNesting() override;

  wizard::NestingPageState* State() { return state_.get(); }

  void initializePage() override;
  int pageAfter() const override { return kPageName; }
  int pageBefore() const override { return kPageCommunicate; }
  bool OnWizardNext() override;

 private:
  // The controls into the state; the first edit whose text Windows-1252
  // cannot hold, or null.
  QLineEdit* Capture();
  void Render();
  void Browse(const char* title, std::string wizard::NestingPageState::*value);

  std::unique_ptr<wizard::NestingPageState> state_;
  QLineEdit* input_;
  QLineEdit* output_;
  QLineEdit* time_;
  QComboBox* algorithm_;
  QComboBox* markerType_;
};

}  // namespace outrig::ui
