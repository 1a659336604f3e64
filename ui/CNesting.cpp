#include "ui/CNesting.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/machine/prompter.h"
#include "resources/string_table.h"
#include "ui/ansi_text.h"
#include "ui/folder_chooser.h"

namespace outrig::ui {
namespace {

// The object name of a control is built from its number, so 169 gives "IDC_169".
QString Id(int id) { return QStringLiteral("IDC_%1").arg(id); }

}  // namespace

CNesting::CNesting(SheetMode mode, QWidget* parent) : SheetPage(kPageNesting, parent), mode_(mode) {
  setTitle(QCoreApplication::translate("CNesting", "Nesting Job Properties"));
  auto* layout = new QVBoxLayout(this);
  auto folderBox = [this, layout](const char* caption, int editId, int buttonId, QLineEdit*& edit, const char* title,
                                  std::string wizard::NestingPageState::*value) {
    auto* box = new QGroupBox(QCoreApplication::translate("CNesting", caption), this);
    auto* row = new QHBoxLayout(box);
    edit = new QLineEdit(box);
    edit->setObjectName(Id(editId));
    auto* browse = new QPushButton(QStringLiteral("..."), box);
    browse->setObjectName(Id(buttonId));
    edit->setAccessibleName(box->title());
    browse->setAccessibleName(QCoreApplication::translate("CNesting", title));
    row->addWidget(edit);
    row->addWidget(browse);
    layout->addWidget(box);
    connect(browse, &QAbstractButton::clicked, this, [this, title, value] { Browse(title, value); });
  };
  folderBox(QT_TRANSLATE_NOOP("CNesting", "Select Input MRK Files Path"), 169, 181, input_,
            QT_TRANSLATE_NOOP("CNesting", "Select Input Folder"), &wizard::NestingPageState::input);
  folderBox(QT_TRANSLATE_NOOP("CNesting", "Select Output Nested Files Path"), 171, 179, output_,
            QT_TRANSLATE_NOOP("CNesting", "Select Output Folder"), &wizard::NestingPageState::output);

  auto* form = new QFormLayout();
  algorithm_ = new QComboBox(this);
  algorithm_->setObjectName(Id(175));
  time_ = new QLineEdit(this);
  time_->setObjectName(Id(173));
  markerType_ = new QComboBox(this);
  markerType_->setObjectName(Id(177));
  form->addRow(QCoreApplication::translate("CNesting", "Nesting &Algorithm:"), algorithm_);
  form->addRow(QCoreApplication::translate("CNesting", "Nesting &Time:"), time_);
  form->addRow(QCoreApplication::translate("CNesting", "&Marker File Type:"), markerType_);
  layout->addLayout(form);
  layout->addStretch();
}

CNesting::~CNesting() = default;

void CNesting::initializePage() {
  if (state_) return;
  state_ = std::make_unique<wizard::NestingPageState>(sheet());
  state_->Initialise();
  if (mode_ == SheetMode::Properties && sheet() && sheet()->Settings()) state_->Load(*sheet()->Settings());
  Render();
}

// A refused edit leaves its old text in the state, while the edits after it are still stored. With
// unstorable text in the input and time edits, the output folder is stored and input_ is returned.
QLineEdit* CNesting::Capture() {
  QLineEdit* refused = nullptr;
  const std::pair<QLineEdit*, std::string*> edits[] = {
      {input_, &state_->inputEdit}, {output_, &state_->outputEdit}, {time_, &state_->timeEdit}};
  for (const auto& [edit, text] : edits) {
    if (auto bytes = ToAnsi(edit->text())) {
      *text = *bytes;
    } else if (!refused) {
      refused = edit;
    }
  }
  state_->algorithm.Select(algorithm_->currentIndex());
  state_->markerType.Select(markerType_->currentIndex());
  return refused;
}

void CNesting::Render() {
  input_->setText(FromAnsi(state_->inputEdit));
  output_->setText(FromAnsi(state_->outputEdit));
  time_->setText(FromAnsi(state_->timeEdit));
  const std::pair<QComboBox*, const wizard::ListControl*> lists[] = {{algorithm_, &state_->algorithm},
                                                                     {markerType_, &state_->markerType}};
  for (const auto& [box, list] : lists) {
    const QSignalBlocker block(box);
    box->clear();
    for (std::size_t i = 0; i < list->Items().size(); ++i) box->addItem(FromAnsi(list->Label(i)));
    box->setCurrentIndex(list->Selected());
  }
}

void CNesting::Browse(const char* title, std::string wizard::NestingPageState::*value) {
  if (!state_) return;
  Capture();
  std::string& stored = (*state_).*value;
  const QString picked =
      ChooseFolder(this, QCoreApplication::translate("CNesting", title), FromAnsi(state_->BrowseStart(stored)));
  state_->BrowseDone(stored, ToAnsi(picked).value_or(std::string()));
  Render();
}

bool CNesting::Refused(wizard::NestingPageState::Refusal refusal, QLineEdit* unstorable) {
  // A folder Windows-1252 cannot name would be stored as another one.
  if (unstorable) {
    if (sheet() && sheet()->Prompter()) {
      sheet()->Prompter()->Ask({ShownText(text_id::kIllegalCharacter), ShownText(text_id::kError),
                                platform::Buttons::Ok, platform::Icon::Error, platform::Answer::Ok});
    }
    unstorable->setFocus();
    return true;
  }
  if (refusal.field == wizard::NestingPageState::Field::None) return false;
  if (sheet() && sheet()->Prompter()) {
    sheet()->Prompter()->Ask({ShownText(refusal.textId), "Nesting Job Properties", platform::Buttons::Ok,
                              platform::Icon::Warning, platform::Answer::Ok});
  }
  QLineEdit* field = refusal.field == wizard::NestingPageState::Field::Input    ? input_
                     : refusal.field == wizard::NestingPageState::Field::Output ? output_
                                                                                : time_;
  field->setFocus();
  field->selectAll();
  return true;
}

bool CNesting::OnWizardNext() {
  if (!state_) return true;
  QLineEdit* unstorable = Capture();
  if (Refused(unstorable ? wizard::NestingPageState::Refusal{} : state_->CheckNext(), unstorable)) return false;
  state_->Next();
  return true;
}

void CNesting::OnSetActive() {
  if (mode_ != SheetMode::Properties || !sheet()) return;
  sheet()->SetWizardButtons(kWizBack | kWizFinish);
  sheet()->SetFinishText("OK");
}

bool CNesting::OnWizardFinish() {
  if (!state_) return true;
  QLineEdit* unstorable = Capture();
  return !Refused(unstorable ? wizard::NestingPageState::Refusal{} : state_->CheckChanged(), unstorable);
}

void CNesting::StoreInto(CommSettings& copy) const {
  if (state_) state_->StoreInto(copy);
}

}  // namespace outrig::ui
