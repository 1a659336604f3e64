#include "ui/CPlotName.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include "resources/string_table.h"
#include "ui/QtPrompter.h"
#include "ui/CDeviceTestDlg.h"
#include "ui/ansi_text.h"
#include "ui/folder_chooser.h"
#include "ui/module_resources.h"

namespace outrig::ui {
namespace {

QString Id(int id) { return QStringLiteral("IDC_%1").arg(id); }

// A static inside the function is built on first use, so a maker can be set at any point of
// program start.
CPlotName::ShareAccessMaker& Maker() {
  static CPlotName::ShareAccessMaker maker;
  return maker;
}

constexpr int kChooseFolderTitle = 33;

}  // namespace

// Affects pages built afterwards; an existing page keeps the share access it was given. An empty
// maker brings back NetShareAccess.
void CPlotName::SetShareAccessMaker(ShareAccessMaker maker) { Maker() = std::move(maker); }

CPlotName::CPlotName(QWidget* parent) : SheetPage(kPageName, parent) {
  setTitle(QCoreApplication::translate("CPlotName", "Local Plotter Setting"));
  shares_ = Maker() ? Maker()() : std::make_unique<NetShareAccess>();

  auto* layout = new QVBoxLayout(this);
  auto label = [this](int id, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setObjectName(Id(id));
    l->setWordWrap(true);
    return l;
  };
  namePrompt_ = label(1145, "Please assign a name to this plotter:");
  nameLabel_ = label(1146, "&Plotter Name:");
  queueText_ =
      label(1147, "Define the location of this plotter's queue. Plotting jobs will be placed in this location.");
  folderLabel_ = label(1148, "Plotter's Queue &Folder:");
  name_ = new QLineEdit(this);
  name_->setObjectName(Id(1015));
  folder_ = new QLineEdit(this);
  folder_->setObjectName(Id(1019));
  shareName_ = new QLineEdit(this);
  shareName_->setObjectName(Id(1127));
  shareName_->setVisible(false);
  shared_ = new QCheckBox(QCoreApplication::translate("CPlotName", "&Shared Plotter"), this);
  shared_->setObjectName(Id(1126));
  auto* browse = new QPushButton(QCoreApplication::translate("CPlotName", "&Browse..."), this);
  browse->setObjectName(Id(1002));
  nameLabel_->setBuddy(name_);
  folderLabel_->setBuddy(folder_);

  // The field labels keep to one line; the descriptions wrap. One grid, so
  // that both edits start in the same column.
  nameLabel_->setWordWrap(false);
  folderLabel_->setWordWrap(false);
  auto* grid = new QGridLayout();
  grid->addWidget(namePrompt_, 0, 0, 1, 3);
  grid->addWidget(nameLabel_, 1, 0);
  grid->addWidget(name_, 1, 1, 1, 2);
  grid->addWidget(queueText_, 2, 0, 1, 3);
  grid->addWidget(folderLabel_, 3, 0);
  grid->addWidget(folder_, 3, 1);
  grid->addWidget(browse, 3, 2);
  // The folder Finish makes, as the name and the queue folder stand.
  madeFolder_ = new QLabel(this);
  madeFolder_->setObjectName(QStringLiteral("madeFolder"));
  madeFolder_->setWordWrap(true);
  madeFolder_->setTextFormat(Qt::PlainText);
  madeFolder_->setForegroundRole(QPalette::PlaceholderText);
  grid->addWidget(madeFolder_, 4, 1, 1, 2);
  grid->addWidget(shared_, 5, 0, 1, 3);
  grid->addWidget(shareName_, 6, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  setTabOrder(name_, folder_);
  setTabOrder(folder_, browse);
  setTabOrder(browse, shared_);
  layout->addStretch();
  // The device as the earlier pages set it up, tested before it is added.
  auto* test = new QPushButton(QCoreApplication::translate("CPlotName", "&Test..."), this);
  test->setObjectName(QStringLiteral("testDevice"));
  test->setToolTip(QCoreApplication::translate("CPlotName", "Send the device a small test job and tell what stops it"));
  auto* testRow = new QHBoxLayout();
  testRow->addStretch();
  testRow->addWidget(test);
  layout->addLayout(testRow);
  connect(test, &QPushButton::clicked, this, [this] { TestDevice(); });

  name_->installEventFilter(this);
  folder_->installEventFilter(this);
  connect(name_, &QLineEdit::textEdited, this, [this] {
    if (!state_) return;
    Capture();
    state_->ReadControls();
    UpdateButtons();
    ShowFolderToBeMade();
  });
  connect(folder_, &QLineEdit::textEdited, this, [this] {
    if (!state_) return;
    Capture();
    ShowFolderToBeMade();
  });
  connect(browse, &QAbstractButton::clicked, this, [this] { Browse(); });
}

CPlotName::~CPlotName() {
  if (shares_) shares_->Close();
}

platform::Prompter* CPlotName::PagePrompter() {
  if (!ownPrompter_) ownPrompter_ = std::make_unique<QtPrompter>(this);
  // Messages of the page belong to the page's window; a test's prompter on
  // the sheet answers them too.
  return sheet() && sheet()->Prompter() ? sheet()->Prompter() : ownPrompter_.get();
}

void CPlotName::initializePage() {
  if (state_) return;
  state_ = std::make_unique<wizard::NamePageState>(sheet(), *shares_, PagePrompter());
  state_->Initialise();
  if (sheet()) {
    namePrompt_->setText(Flowing(FromAnsi(state_->namePrompt)));
    nameLabel_->setText(FromAnsi(state_->nameLabel));
    queueText_->setText(Flowing(FromAnsi(state_->queueText)));
    folderLabel_->setText(FromAnsi(state_->folderLabel));
    shared_->setText(FromAnsi(state_->sharedCaption));
  }
  shareName_->setEnabled(false);
  shared_->setEnabled(state_->ShareOffered());
  Render();
}

void CPlotName::OnSetActive() {
  if (!state_) return;
  // Keeps what the controls show now, as the Render below rewrites all of them.
  Capture();
  state_->Activate();
  Render();
  UpdateButtons();
}

void CPlotName::UpdateButtons() {
  if (sheet()) sheet()->SetWizardButtons(state_->WizardButtons());
}

QLineEdit* CPlotName::Capture() {
  // A character Windows-1252 cannot hold keeps the edit's last good text in
  // the state; the edit is named so that the caller refuses it.
  QLineEdit* refused = nullptr;
  // The name comes first, so when several edits are refused it is the one returned. NameLeft
  // relies on this when it compares the result with name_ alone.
  const std::pair<QLineEdit*, std::string*> edits[] = {
      {name_, &state_->nameEdit}, {folder_, &state_->folderEdit}, {shareName_, &state_->shareEdit}};
  for (const auto& [edit, text] : edits) {
    if (auto bytes = ToAnsi(edit->text())) {
      *text = *bytes;
    } else if (!refused) {
      refused = edit;
    }
  }
  state_->sharedCheck = shared_->isChecked();
  return refused;
}

// True means that the edit was refused and the caller must stop. A null edit, the result of a
// clean Capture, passes without a message.
bool CPlotName::RefuseUnstorable(QLineEdit* edit) {
  if (edit == nullptr) return false;
  PagePrompter()->Ask({ShownText(text_id::kIllegalCharacter), ShownText(text_id::kError), platform::Buttons::Ok,
                       platform::Icon::Error, platform::Answer::Ok});
  edit->setFocus();
  return true;
}

void CPlotName::Render() {
  name_->setText(FromAnsi(state_->nameEdit));
  folder_->setText(FromAnsi(state_->folderEdit));
  shareName_->setText(FromAnsi(state_->shareEdit));
  shared_->setChecked(state_->sharedCheck);
  // setText does not trigger the typing handlers, so the preview has to be refreshed here.
  ShowFolderToBeMade();
}

void CPlotName::ShowFolderToBeMade() {
  const std::string folder = state_->FolderToBeMade();
  madeFolder_->setText(folder.empty() ? QString() : ResFormat(text_id::kQueueFolderMade, FromAnsi(folder)));
}

bool CPlotName::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && state_) {
    if (watched == name_) {
      QWidget* cancel = wizard() ? wizard()->button(QWizard::CancelButton) : nullptr;
      QWidget* to = QApplication::focusWidget();
      const bool toCancel = cancel != nullptr && to == cancel;
      // Only a move to another control of the page checks the name: Finish
      // checks it itself, Back and Cancel leave it, and a message box of
      // its own must not say it a second time.
      const bool onPage = to != nullptr && isAncestorOf(to);
      // The check may show a message box: not from inside the focus change.
      if (onPage || toCancel) QTimer::singleShot(0, this, [this, toCancel] { NameLeft(toCancel); });
    } else if (watched == folder_) {
      Capture();
      state_->ReadControls();
    }
  }
  return SheetPage::eventFilter(watched, event);
}

// A user on the way to Cancel is not stopped by a message about an unstorable name. Refusals of
// the other edits are passed over here and left to Finish.
void CPlotName::NameLeft(bool toCancel) {
  if (QLineEdit* refused = Capture(); refused == name_) {
    if (!toCancel) RefuseUnstorable(name_);
    return;
  }
  const auto outcome = state_->NameLeft(toCancel);
  // A refused name stays as typed, with the offending character selected.
  if (outcome.accepted) Render();
  Apply(outcome);
}

void CPlotName::Apply(const wizard::NamePageState::Outcome& outcome) {
  if (outcome.buttons >= 0 && sheet()) sheet()->SetWizardButtons(outcome.buttons);
  switch (outcome.focus) {
    case wizard::NamePageState::Focus::Name:
      name_->setFocus();
      if (outcome.selectFrom >= 0) name_->setSelection(outcome.selectFrom, 1);
      break;
    case wizard::NamePageState::Focus::QueueFolder:
      folder_->setFocus();
      break;
    // The share name follows the name; while its edit is hidden the name
    // is what the user mends.
    case wizard::NamePageState::Focus::ShareName:
      (shareName_->isVisible() ? shareName_ : name_)->setFocus();
      break;
    case wizard::NamePageState::Focus::None:
      break;
  }
}

void CPlotName::TestDevice() {
  if (!sheet() || !sheet()->CurrentEntry() || !sheet()->Settings()) return;
  DeviceEntry device = *sheet()->CurrentEntry();
  if (auto name = ToAnsi(name_->text()); name && !name->empty()) device.Queue = *name;
  // A nesting job's server, which copies of an entry leave behind.
  device.CustomServer = sheet()->CurrentEntry()->CustomServer;
  CDeviceTestDlg test(device, *sheet()->Settings(), this);
  test.exec();
  RegainKeyboard(window());
}

// The state reads the typed values first, so that BrowseStart works from them. An empty or
// unconvertible pick changes nothing, and the focus goes to the name in either case.
void CPlotName::Browse() {
  if (!state_) return;
  Capture();
  state_->ReadControls();
  const QString picked = ChooseFolder(this, FromAnsi(ShownText(kChooseFolderTitle)), FromAnsi(state_->BrowseStart()));
  if (auto path = ToAnsi(picked); path && !path->empty()) {
    state_->BrowseDone(*path);
    Render();
  }
  name_->setFocus();
}

bool CPlotName::OnWizardFinish() {
  if (!state_) return true;
  if (RefuseUnstorable(Capture())) return false;
  const auto outcome = state_->Finish();
  // Has to come before Apply: setText clears the selection, so the character marked by Apply would
  // be lost in the other order. It runs for a refused Finish as well, so the controls show what
  // the state now holds.
  Render();
  Apply(outcome);
  return outcome.accepted;
}

bool CPlotName::OnPlanRefused(wizard::PlanMend mend) {
  if (!state_) return false;
  const auto outcome = state_->PlanRefused(mend);
  Render();
  Apply(outcome);
  return outcome.accepted;
}

}  // namespace outrig::ui
