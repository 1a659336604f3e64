#include "ui/CPlotterWizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <algorithm>
#include <cctype>

#include "registry/device_comm.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "resources/string_table.h"
#include "ui/CAddPlot.h"
#include "ui/CCommunicate.h"
#include "ui/CNesting.h"
#include "ui/CNetConnect.h"
#include "ui/CPlotName.h"
#include "ui/QtPrompter.h"
#include "ui/ansi_text.h"
#include "ui/module_resources.h"
#include "platform/ports/ports.h"
#include "platform/print/printers.h"
#include "wizard/comm_page_state.h"
#include "driver/comm_rules.h"
#include "wizard/mnemonics.h"
#include "manager/device_operations.h"
#include "manager/offered_choices.h"
#include "manager/queue_making.h"
#include "manager/told_operations.h"

namespace outrig::ui {
namespace {

// The page of `pageId`: the one `replaced` gives for it, else the sheet's
// own.
SheetPage* MakePage(int pageId, SheetMode mode, const PageFactories& replaced) {
  if (auto it = replaced.find(pageId); it != replaced.end() && it->second) return it->second(mode);
  switch (pageId) {
    case kPageLocation:
      return new CAddPlot();
    case kPageCommunicate:
      return new CCommunicate(mode);
    case kPageNesting:
      return new CNesting(mode);
    case kPageName:
      return new CPlotName();
    default:
      return new CNetConnect();
  }
}

}  // namespace

CPlotterWizard::CPlotterWizard(DeviceRegistry* registry, QWidget* parent, const PageFactories& replaced)
    : QWizard(parent), session_(registry, nullptr) {
  setObjectName(QStringLiteral("CPlotterWizard"));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::HaveHelpButton, false);
  for (int id : {kPageLocation, kPageCommunicate, kPageNesting, kPageName, kPageNetConnect})
    AddSheetPage(id, MakePage(id, Mode(), replaced));
  setStartId(kPageLocation);
  connect(this, &QWizard::currentIdChanged, this, &CPlotterWizard::PageChanged);
}

CPlotterWizard::CPlotterWizard(DeviceRegistry* registry, PropertiesMode, QWidget* parent, const PageFactories& replaced)
    : QWizard(parent), session_(registry, nullptr, wizard::WizardSession::PropertiesMode{}) {
  setObjectName(QStringLiteral("CPlotterWizard"));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::HaveHelpButton, false);
  // The nesting page shows only for a nesting job, after the communication page.
  for (int id : {kPageCommunicate, kPageNesting}) AddSheetPage(id, MakePage(id, Mode(), replaced));
  setButtonLayout(
      {QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton});
  setOption(QWizard::NoBackButtonOnStartPage, true);
  setStartId(kPageCommunicate);
  connect(this, &QWizard::currentIdChanged, this, &CPlotterWizard::PageChanged);
}

CPlotterWizard::~CPlotterWizard() = default;

void CPlotterWizard::AddSheetPage(int pageId, SheetPage* page) {
  page->AttachSheet(this);
  setPage(pageId, page);
  order_.push_back(pageId);
  // Connected after QWizard's own connection, so this runs after QWizard has
  // set Back from its history.
  connect(page, &SheetPage::wizardButtonsChanged, this, &CPlotterWizard::ApplyBackButton);
}

SheetPage* CPlotterWizard::Page(int pageId) const { return qobject_cast<SheetPage*>(page(pageId)); }

void CPlotterWizard::setVisible(bool visible) {
  // The entry and the record must exist before the first page is set up,
  // which QWizard does when it is first shown.
  if (visible && !initialised_) Initialise();
  if (visible) FitPages();
  QWizard::setVisible(visible);
}

void CPlotterWizard::FitPages() {
  // Every page gets the room of the largest one, so that the window keeps
  // one size from page to page and its smallest size still shows every text
  // whole. A page whose texts grew when it was set up (the kind's texts)
  // widens the room for all of them.
  QSize room = pageRoom_;
  for (int id : pageIds()) {
    QWizardPage* p = page(id);
    p->ensurePolished();
    room = room.expandedTo(p->sizeHint());
  }
  // Wrapping texts are as tall as the common width makes them.
  for (int id : pageIds()) {
    QLayout* l = page(id)->layout();
    if (l && l->hasHeightForWidth()) room.setHeight(std::max(room.height(), l->totalHeightForWidth(room.width())));
  }
  if (room != pageRoom_) {
    pageRoom_ = room;
    for (int id : pageIds()) page(id)->setMinimumSize(room);
  }
  // QWizard's own smallest size lags behind the pages' until it lays itself
  // out again; its size hint (the room, the title and the buttons) already
  // counts them, so the window takes that as its smallest size at once.
  const QSize least = sizeHint();
  setMinimumSize(least);
  if (width() < least.width() || height() < least.height()) resize(size().expandedTo(least));
}

void CPlotterWizard::Initialise() {
  initialised_ = true;
  session_.Prepare();
  // Back follows the page's request, not QWizard's history.
  if (QAbstractButton* back = button(QWizard::BackButton)) {
    // QWizard's own connection is by signature, so it is dropped the same way.
    QObject::disconnect(back, SIGNAL(clicked()), this, SLOT(back()));
    connect(back, &QAbstractButton::clicked, this, &CPlotterWizard::GoBack);
  }
}

void CPlotterWizard::SetPrompter(platform::Prompter* prompter) { prompter_ = prompter; }

platform::Prompter* CPlotterWizard::Prompter() {
  if (prompter_) return prompter_;
  if (!ownPrompter_) ownPrompter_ = std::make_unique<QtPrompter>(this);
  return ownPrompter_.get();
}

void CPlotterWizard::SetWizardButtons(int flags) {
  // Posted, as a Windows property sheet posts the request: the buttons change
  // after the current event has been handled.
  QMetaObject::invokeMethod(
      this,
      [this, flags] {
        if (auto* p = qobject_cast<SheetPage*>(currentPage())) p->ApplyWizardButtons(flags);
      },
      Qt::QueuedConnection);
}

void CPlotterWizard::SetFinishText(const std::string& text) { setButtonText(QWizard::FinishButton, FromAnsi(text)); }

void CPlotterWizard::EnableCancel() {
  cancelEnabled_ = true;
  if (QAbstractButton* cancel = button(QWizard::CancelButton)) cancel->setEnabled(true);
}

void CPlotterWizard::DisableCancel() {
  cancelEnabled_ = false;
  if (QAbstractButton* cancel = button(QWizard::CancelButton)) cancel->setEnabled(false);
}

void CPlotterWizard::MakePageActive(int pageId) {
  if (!page(pageId) || currentId() == pageId) return;
  // A page visited before is reached the way Back reaches it; any other one
  // as the next page, so that it is set up and Back leads from it to here.
  // Neither runs the current page's Next or Finish.
  if (visitedIds().contains(pageId)) {
    while (currentId() != pageId && visitedIds().size() > 1) back();
    return;
  }
  auto* current = qobject_cast<SheetPage*>(currentPage());
  if (!current) return;
  activating_ = true;
  current->ForceNext(pageId);
  next();
  current->ForceNext(-1);
  activating_ = false;
}

int CPlotterWizard::PageAfter(int pageId) const {
  auto it = std::find(order_.begin(), order_.end(), pageId);
  if (it == order_.end() || ++it == order_.end()) return -1;
  return *it;
}

void CPlotterWizard::ApplyNestingEdits(CommSettings& copy) {
  auto* nesting = qobject_cast<CNesting*>(page(kPageNesting));
  if (nesting && visitedIds().contains(kPageNesting)) nesting->StoreInto(copy);
}

bool CPlotterWizard::ConfirmSettings(const CommSettings* edited) {
  DeviceRegistry* registry = Registry();
  // Without a device or a record there is nothing to save; the spooler is
  // still told that the sheet was confirmed.
  if (!edited || !registry || !CurrentEntry() || !Settings()) {
    (void)manager::ConfirmProperties(nullptr, Prompter());
    return false;
  }
  // What the communication page offers: the machine's ports and, for a
  // new printer driver, the printers.
  const platform::PrinterList printers =
      ChangeNeedsPrinters(*Settings(), *edited) ? platform::ListPrintDestinations() : platform::PrinterList{};
  const CommChoices offered = manager::ChoicesOffered(platform::ListPorts(), printers);
  const manager::SettingsEdit edit{*registry, *CurrentEntry(), *Settings(), *edited, offered};
  const manager::PropertiesConfirmed confirmed = manager::ConfirmProperties(&edit, Prompter());
  manager::Tell(confirmed.result, Prompter());
  return confirmed.result.Ok();
}

void CPlotterWizard::accept() {
  finishing_ = true;
  QWizard::accept();
  finishing_ = false;
}

bool CPlotterWizard::validateCurrentPage() {
  auto* page = qobject_cast<SheetPage*>(currentPage());
  if (activating_) return true;
  if (!finishing_) return page ? page->validatePage() : true;

  if (Registry() && !manager::CheckSpoolerFileWritable(*Registry(), Prompter()).Ok()) return false;
  // Properties: OK on the nesting page checks its values, then the
  // communication page saves the record with them.
  if (Mode() == SheetMode::Properties && page && page->PageTemplateId() != kPageCommunicate) {
    if (!page->OnWizardFinish()) return false;
    page = Page(kPageCommunicate);
  }
  const bool accepted = page ? page->OnWizardFinish() : true;
  if (accepted && session_.DeviceReady() && Registry() && CurrentEntry()) {
    const manager::Result added = manager::FinishSession(session_, Prompter());
    if (!added.Ok()) {
      if (Mode() == SheetMode::Add) manager::Tell(added, Prompter());
      // A plan refused part way is mended on its page, the sheet open.
      if (const wizard::PlanMend mend = manager::MendOf(added); mend != wizard::PlanMend::None) {
        return page ? page->OnPlanRefused(mend) : false;
      }
      return accepted;
    }
  }
  finished_ = true;
  return accepted;
}

void CPlotterWizard::reject() {
  if (!cancelEnabled_) return;  // a disabled Cancel also holds Esc and the close box
  if (auto* page = qobject_cast<SheetPage*>(currentPage()); page && !page->OnQueryCancel()) return;
  // What a refused Finish made on the way (a queue folder before a refused
  // share) belongs to no device.
  session_.Made()->Undo();
  session_.DropReadyEntry();
  finished_ = false;
  QWizard::reject();
}

void CPlotterWizard::GoBack() {
  auto* page = qobject_cast<SheetPage*>(currentPage());
  const int target = page ? page->pageBefore() : -1;
  if (target < 0 || !visitedIds().contains(target)) {
    back();
    return;
  }
  while (currentId() != target && visitedIds().size() > 1) back();
}

void CPlotterWizard::PageChanged(int id) {
  // The sheet has no caption of its own: it shows the page's.
  if (QWizardPage* p = page(id)) setWindowTitle(p->title());
  FitPages();
  if (auto* p = qobject_cast<SheetPage*>(page(id))) p->OnSetActive();
  ApplyBackButton();
}

void CPlotterWizard::ApplyBackButton() {
  auto* p = qobject_cast<SheetPage*>(currentPage());
  QAbstractButton* back = button(QWizard::BackButton);
  if (!p || !back) return;
  // QWizard enables Back whenever its history has an earlier page; the
  // page's request wins.
  back->setEnabled((p->WizardButtons() & kWizBack) && visitedIds().size() > 1);
  FreeMnemonics();
  // QWizard sets its smallest size again whenever it changes pages.
  if (!pageRoom_.isEmpty()) setMinimumSize(minimumSize().expandedTo(sizeHint()));
}

void CPlotterWizard::FreeMnemonics() {
  QWizardPage* p = currentPage();
  if (!p) return;
  // The wizard's buttons keep their letters on every page (Alt+N is always
  // Next, Alt+B Back); a control of the page whose letter a button (or an
  // earlier control) has takes another of its own letters.
  std::string taken;
  for (QWizard::WizardButton which :
       {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton}) {
    QAbstractButton* b = button(which);
    // Before the sheet is first shown every button counts as hidden; only
    // one the wizard hid on purpose does not take its letter.
    if (!b || (b->isHidden() && b->testAttribute(Qt::WA_WState_ExplicitShowHide))) continue;
    // The wizard's own text, not what an earlier visit of the page left.
    const std::string text = buttonText(which).toStdString();
    const std::string free = wizard::WithFreeMnemonic(text, taken);
    p->setButtonText(which, QString::fromStdString(free));
  }
  for (QWidget* w : p->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(p)) continue;
    auto* label = qobject_cast<QLabel*>(w);
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!(label && label->buddy()) && !b) continue;
    const QString text = label ? label->text() : b->text();
    const std::string free = wizard::WithFreeMnemonic(text.toStdString(), taken);
    if (free == text.toStdString()) continue;
    if (label) {
      label->setText(QString::fromStdString(free));
    } else {
      b->setText(QString::fromStdString(free));
    }
  }
}

}  // namespace outrig::ui
