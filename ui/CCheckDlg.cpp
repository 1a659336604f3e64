/*
 * Shows the findings of a check run in a list and repairs the chosen one. Each run, plain or with
 * a repair first, goes through Start, which turns the buttons off and hands the work to a worker
 * thread. The finished report comes back through the window's event queue to Show, which fills the
 * list, restores the choice and ends the busy state. Rows and findings stay in the same order, so
 * a row number also serves as an index into the report. The worker uses copies of the options and
 * the report; of the dialog's fields it changes only the change level, which is atomic.
 */
#include "ui/CCheckDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "manager/repairs.h"
#include "resources/string_table.h"
#include "text/cp1252.h"
#include "text/shown_text.h"
#include "ui/ansi_text.h"
#include "ui/module_resources.h"
#include "ui/translations.h"

namespace outrig::ui {
namespace {

// Ids of texts that Res looks up; the column numbers further down follow the order of the header
// labels.
constexpr int kCheckCaption = 2011;
constexpr int kFixButton = 2012;
constexpr int kCheckAgainButton = 2013;
constexpr int kNothingFound = 2014;
constexpr int kChecking = 2015;
constexpr int kCloseButton = 2016;
constexpr int kSeverityColumn = 0;
constexpr int kFoundColumn = 1;
constexpr int kFixColumn = 2;

// Wraps a finding's words at its column's width: the list asks its rows'
// heights without telling the width, so a row would stay one cut line.
class WrappingDelegate final : public QStyledItemDelegate {
 public:
  explicit WrappingDelegate(QTreeWidget* list) : QStyledItemDelegate(list), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem sized(option);
    // A valid rectangle: the style wraps only within one.
    sized.rect = QRect(0, 0, list_->header()->sectionSize(index.column()), 1);
    return QStyledItemDelegate::sizeHint(sized, index);
  }

 private:
  // Also the delegate's parent, which deletes it: setItemDelegate itself takes no ownership.
  QTreeWidget* list_;
};

}  // namespace

CCheckDlg::CCheckDlg(check::Options options, QWidget* parent) : QDialog(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("IDD_CHECK"));
  setWindowTitle(Res(kCheckCaption));
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("IDC_CHECK_STATUS"));
  status_->setWordWrap(true);
  layout->addWidget(status_);
  list_ = new QTreeWidget(this);
  list_->setAccessibleName(QCoreApplication::translate("CCheckDlg", "Findings"));
  list_->setObjectName(QStringLiteral("IDC_CHECK_LIST"));
  list_->setColumnCount(3);
  list_->setHeaderLabels({QCoreApplication::translate("CCheckDlg", "Severity"),
                          QCoreApplication::translate("CCheckDlg", "Finding"),
                          QCoreApplication::translate("CCheckDlg", "Repair")});
  list_->setRootIsDecorated(false);
  list_->setWordWrap(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->header()->setSectionResizeMode(kSeverityColumn, QHeaderView::ResizeToContents);
  // Finding and Repair share the width that Severity leaves.
  list_->header()->setSectionResizeMode(kFoundColumn, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(kFixColumn, QHeaderView::Stretch);
  list_->header()->setStretchLastSection(false);
  list_->setItemDelegate(new WrappingDelegate(list_));
  // The rows' heights follow a column's new width.
  connect(list_->header(), &QHeaderView::sectionResized, list_, [this] { list_->doItemsLayout(); });
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  fix_ = new QPushButton(Res(kFixButton), this);
  fix_->setObjectName(QStringLiteral("IDC_FIX"));
  again_ = new QPushButton(Res(kCheckAgainButton), this);
  again_->setObjectName(QStringLiteral("IDC_CHECK_AGAIN"));
  close_ = new QPushButton(Res(kCloseButton), this);
  close_->setObjectName(QStringLiteral("IDC_1"));
  close_->setDefault(true);
  buttons->addWidget(fix_);
  buttons->addStretch();
  buttons->addWidget(again_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  resize(720, 360);
  connect(fix_, &QPushButton::clicked, this, &CCheckDlg::FixChosen);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CCheckDlg::FollowChoice);
  connect(again_, &QPushButton::clicked, this, &CCheckDlg::CheckAgain);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // Must come last: it goes through SetBusy, which uses the status line, the list and the Fix and
  // Check Again buttons.
  CheckAgain();
}

CCheckDlg::~CCheckDlg() {
  // Destroying a thread that is still joinable ends the program. Joining here, before the fields
  // go, also keeps changeLevel_ alive for a repair still running; closing therefore waits for it.
  if (worker_.joinable()) worker_.join();
}

// Runs `work` on the worker thread, so it must not touch widgets; what it writes to its string is
// shown above the status. A call while busy is ignored, not queued.
void CCheckDlg::Start(std::function<check::Report(std::string&)> work) {
  if (busy_) return;
  // The last worker has already posted its report, since only Show clears busy_, but it stays
  // joinable until joined, and assigning over a joinable thread ends the program.
  if (worker_.joinable()) worker_.join();
  SetBusy(true);
  worker_ = std::thread([this, work = std::move(work)] {
    std::string outcome;
    check::Report report = work(outcome);
    // Shown on the window's thread; dropped when the window went meanwhile.
    QMetaObject::invokeMethod(
        this, [this, report = std::move(report), outcome]() mutable { Show(std::move(report), outcome); },
        Qt::QueuedConnection);
  });
}

void CCheckDlg::CheckAgain() {
  const check::Options options = options_;
  Start([options](std::string&) { return check::RunChecks(options); });
}

// An index outside the report shown, or a finding without a fix, does nothing.
void CCheckDlg::FixFinding(int index) {
  if (busy_ || index < 0 || index >= static_cast<int>(report_.findings.size())) return;
  const check::Finding finding = report_.findings[static_cast<std::size_t>(index)];
  if (!finding.fix) return;
  const check::Options options = options_;
  Start([this, options, finding, checked = report_](std::string& outcome) {
    // A backup before each repair (the dialog has no "all at once"), of the
    // file as the report shown read it.
    const std::string backup = check::MakeDatedBackup(checked, &outcome);
    // No backup, no repair: the file is only checked again, and the outcome is whatever
    // MakeDatedBackup left there.
    if (backup.empty()) return check::RunChecks(options);
    const manager::Repair repair = manager::ApplyRepair(options, finding);
    const check::ApplyResult result = repair.result;
    // Keeps the maximum: levels 1, 3, 2 in turn leave 3. Start allows one worker at a time, so no
    // other write can fall between the comparison and the store.
    if (repair.changeLevel > changeLevel_) changeLevel_ = repair.changeLevel;
    // One arg call with all three values fills them in a single pass, so a "%2" inside a summary
    // stays as it is.
    outcome = QCoreApplication::translate("CCheckDlg", "%1: %2 (backup %3)")
                  .arg(InLanguage(finding.fix->phrase, finding.fix->summary),
                       InLanguage(check::ApplyResultText(result)), QString::fromStdString(backup))
                  .toStdString();
    return check::RunChecks(options);
  });
}

int CCheckDlg::ChosenRow() const {
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  return chosen.size() == 1 ? list_->indexOfTopLevelItem(chosen.front()) : -1;
}

void CCheckDlg::FixChosen() {
  if (const int row = ChosenRow(); row >= 0) FixFinding(row);
}

void CCheckDlg::SetBusy(bool busy) {
  busy_ = busy;
  again_->setEnabled(!busy);
  // Needs busy_ already set, because FollowChoice combines it with the choice to switch the Fix
  // button.
  FollowChoice();
  if (busy) status_->setText(Res(kChecking));
}

void CCheckDlg::FollowChoice() {
  const int index = ChosenRow();
  // The bound matters while Show is at work: the report is replaced before the old rows are
  // cleared.
  const check::Finding* finding = index >= 0 && index < static_cast<int>(report_.findings.size())
                                      ? &report_.findings[static_cast<std::size_t>(index)]
                                      : nullptr;
  const bool repairable = finding != nullptr && finding->fix.has_value();
  fix_->setEnabled(repairable && !busy_);
  // A screen reader hears which finding the button repairs, and what it does.
  const QString word = Res(kFixButton).remove(QLatin1Char('&'));
  fix_->setAccessibleName(repairable ? word + QStringLiteral(": ") + InLanguage(finding->phrase, finding->message)
                                     : word);
  fix_->setToolTip(repairable ? InLanguage(finding->fix->phrase, finding->fix->summary) : QString());
  fix_->setAccessibleDescription(fix_->toolTip());
}

void CCheckDlg::Show(check::Report report, const std::string& outcome) {
  report_ = std::move(report);
  // Read before clear() drops the selection; with nothing chosen, -1 becomes 0, the first row.
  const int chosen = std::max(ChosenRow(), 0);
  list_->clear();
  for (const check::Finding& f : report_.findings) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(kSeverityColumn, InLanguage(check::SeverityWord(f.severity)));
    // Advice the Fix button cannot carry out (a group to join) is part of what was found.
    const QString advice =
        f.advice.pattern.empty() ? QString() : QStringLiteral("\n") + InLanguage(f.advice, f.advice.Filled());
    item->setText(kFoundColumn, InLanguage(f.phrase, f.message) + advice);
    item->setToolTip(kFoundColumn, InLanguage(f.phrase, f.message) + QStringLiteral("\n(") +
                                       QString::fromLatin1(f.id.c_str()) + QStringLiteral(")"));
    item->setData(kFoundColumn, Qt::UserRole, QString::fromLatin1(f.id.c_str()));
    if (f.fix) item->setText(kFixColumn, InLanguage(f.fix->phrase, f.fix->summary));
  }
  // The same place in the list stays chosen after a repair and a new check.
  if (list_->topLevelItemCount() > 0) {
    // With row 4 chosen and four findings left, min(4, 3) chooses row 3, the new last one.
    QTreeWidgetItem* keep = list_->topLevelItem(std::min(chosen, list_->topLevelItemCount() - 1));
    list_->setCurrentItem(keep);
    keep->setSelected(true);
  }
  QString status = report_.Clean() ? Res(kNothingFound) : FromAnsi(report_.spoolerFile);
  if (!outcome.empty()) status = QString::fromStdString(outcome) + QStringLiteral("\n") + status;
  // Before the signal, so that a receiver of reportShown can start the next check or repair at
  // once.
  SetBusy(false);
  status_->setText(status);
  emit reportShown();
}

}  // namespace outrig::ui
