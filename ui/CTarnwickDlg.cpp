#include "ui/CTarnwickDlg.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolTip>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <exception>

#include "manager/default_rule.h"
#include "manager/device_operations.h"
#include "platform/machine/prompter.h"
#include "resources/string_table.h"
#include "registry/device_comm.h"
#include "registry/spooler_format.h"
#include "text/cp1252.h"
#include "text/shown_text.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CDeviceTestDlg.h"
#include "ui/CPlotterWizard.h"
#include "ui/translations.h"
#include "ui/NetworkTask.h"
#include "ui/QtPrompter.h"
#include "ui/ansi_text.h"
#include "platform/bus/dbus/spooler_bus.h"
#include "ui/module_resources.h"
#include "ui_IDD_102.h"

namespace outrig::ui {
namespace {

constexpr int kAboutCommand = 16;
constexpr int kCheckText = 2010;
constexpr int kCellLimit = 255;
// The full names of a row, whatever its cells show.
constexpr int kQueueRole = Qt::UserRole;
constexpr int kComputerRole = Qt::UserRole + 1;
// The row is the default device's (drawn in bold).
constexpr int kDefaultRole = Qt::UserRole + 2;
// The row is a device that cannot be used now, greyed: one of a computer that
// did not answer (or is being asked), or one another computer lists and this
// program does not offer. Why, as the row's tooltip tells it.
constexpr int kUnusableRole = Qt::UserRole + 3;

struct KindLabels {
  const char* kind;
  int defaultLabel, listLabel;
};
// Compared exactly; any other kind takes the printer labels.
constexpr KindLabels kKindLabels[] = {{"Plot", 136, 138}, {"Engrave", 144, 145}};
constexpr KindLabels kOtherKindLabels = {"", 40, 139};

QString Cell(const std::string& text) {
  QString cell = FromAnsi(text);
  if (cell.size() > kCellLimit) cell = cell.left(kCellLimit - 3) + QStringLiteral("...");
  return cell;
}

std::string Bytes(const QString& text) { return ToAnsi(text).value_or(std::string()); }

// The status line: one line as wide as the window. A message longer than
// that ends in "..." where the window cuts it, and is whole in the line's
// tooltip and to a screen reader.
class StatusLine final : public QLabel {
 public:
  explicit StatusLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setTextFormat(Qt::PlainText);
    // The window's width decides, not the message's.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  void SetMessage(const QString& message) {
    message_ = message;
    setAccessibleName(message);
    Elide();
  }
  const QString& Message() const { return message_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Elide();
  }

 private:
  void Elide() {
    const QString shown = fontMetrics().elidedText(message_, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == message_ ? QString() : message_);
  }
  QString message_;
};

// A row that sorts by its names as people read them, case ignored.
class DeviceRow final : public QTreeWidgetItem {
 public:
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const int role = column == 1 ? kComputerRole : kQueueRole;
    return QString::compare(data(0, role).toString(), other.data(0, role).toString(), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace

int ListColumnWidth(int listWidth, int column) { return ((listWidth - 4) * (2 - column)) / 3; }

namespace {

// A device's kind word: its section's Type, or the list's kind where the
// row has no section read (a device of a computer that did not answer).
const std::string& KindOf(const DeviceEntry& device, const std::string& kind) {
  return device.Type.empty() ? kind : device.Type;
}

// The kind told in words beside the row's image, for those who do not see it.
QString KindSpeech(const DeviceEntry& device, const std::string& kind) {
  const QString word = FromAnsi(KindOf(device, kind));
  return IsGenericDriverEntry(device)
             ? QCoreApplication::translate("CTarnwickDialog", "generic driver for %1 devices").arg(word)
             : QCoreApplication::translate("CTarnwickDialog", "%1 device").arg(word);
}

}  // namespace

int RowImageOf(const DeviceEntry& device, const std::string& kind) {
  if (IsGenericDriverEntry(device)) return kImageGenericDriver;
  // Kind words are compared without regard to case, as the file's loading does.
  const std::string& own = KindOf(device, kind);
  if (text::EqualsNoCase(own, zeq::kPlot)) return kImagePlotter;
  if (text::EqualsNoCase(own, zeq::kPrint)) return kImagePrinter;
  return kImageOtherKind;
}

CTarnwickDlg::CTarnwickDlg(QWidget* parent) : QDialog(parent), registry_("Plot") {
  icon_ = CurrentResources().Image(kIconMain);
}

CTarnwickDlg::~CTarnwickDlg() {
  // The reader's thread writes into this window's members until it returns.
  if (reader_) reader_->StopAndWait();
}

QTreeWidget* CTarnwickDlg::List() const { return ui_ ? ui_->IDC_1008 : nullptr; }

platform::Prompter* CTarnwickDlg::Prompter() {
  if (!prompter_) prompter_ = std::make_unique<QtPrompter>(this);
  return prompter_.get();
}

int CTarnwickDlg::RunModal() {
  if (!CreateWindow()) return kResultNoDialog;
  return exec();
}

bool CTarnwickDlg::CreateWindow() {
  const ResourceSet& res = CurrentResources();
  if (!res.HasLayout(kLayoutDeviceManager)) return false;
  ui_ = std::make_unique<Ui::CTarnwickDialog>();
  ui_->setupUi(this);
  statusLine_ = new StatusLine(ui_->statusBar);
  ui_->statusBar->addWidget(statusLine_, 1);
  // Each row image at its size and at twice it, for a screen at scale 2.
  const QPixmap strip = res.Image(kBitmapDevices);
  const QPixmap large = res.LargeImage(kBitmapDevices);
  icons_.clear();
  for (int x = 0; x + 16 <= strip.width(); x += 16) {
    QIcon icon(strip.copy(x, 0, 16, strip.height()));
    if (large.width() >= 2 * (x + 16)) icon.addPixmap(large.copy(2 * x, 0, 32, large.height()));
    icons_.push_back(icon);
  }

  connect(ui_->IDC_1003, &QPushButton::clicked, this, &CTarnwickDlg::OnAdd);
  connect(ui_->IDC_1004, &QPushButton::clicked, this, &CTarnwickDlg::OnDelete);
  connect(ui_->IDC_1005, &QPushButton::clicked, this, &CTarnwickDlg::OnProperties);
  connect(ui_->IDC_TEST, &QPushButton::clicked, this, &CTarnwickDlg::OnTest);
  connect(ui_->IDC_1002, &QPushButton::clicked, this, &CTarnwickDlg::OnSetDefault);
  connect(ui_->IDC_1, &QPushButton::clicked, this, &CTarnwickDlg::OnClose);
  connect(ui_->IDC_CHECK, &QPushButton::clicked, this, &CTarnwickDlg::ShowCheck);
  connect(ui_->IDC_1008, &QTreeWidget::itemDoubleClicked, this, [this] { OnSetDefault(); });
  connect(ui_->filterBox, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  // The row's commands on a right click, the menu key or Shift+F10.
  ui_->IDC_1008->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->IDC_1008, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidget* list = ui_->IDC_1008;
    if (QTreeWidgetItem* item = list->itemAt(at)) {
      list->clearSelection();
      item->setSelected(true);
      list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    std::unique_ptr<QMenu> menu(MakeRowMenu());
    menu->exec(list->viewport()->mapToGlobal(at));
  });
  // A click on a column title sorts by it; a second click turns the order.
  ui_->IDC_1008->header()->setSectionsClickable(true);
  connect(ui_->IDC_1008->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    ui_->IDC_1008->header()->setSortIndicatorShown(true);
    ui_->IDC_1008->header()->setSortIndicator(column, sortOrder_);
    ui_->IDC_1008->sortItems(column, sortOrder_);
  });
  connect(ui_->IDC_1008, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(SelectedRow()); });
  // Keys of the list, its width and its tooltips.
  ui_->IDC_1008->installEventFilter(this);
  ui_->IDC_1008->viewport()->installEventFilter(this);
  InitDialog();
  return true;
}

void CTarnwickDlg::InitDialog() {
  QTreeWidget* list = ui_->IDC_1008;
  // The fields start empty, so the layout's sample texts never show.
  PushFields();

  // The window manager's system menu is out of reach here; the About item
  // goes into the window's context menu instead.
  const QString aboutText = Res(101);
  if (!aboutText.isEmpty()) {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* check = new QAction(Res(kCheckText), this);
    check->setObjectName(QStringLiteral("IDM_CHECK"));
    connect(check, &QAction::triggered, this, &CTarnwickDlg::ShowCheck);
    auto* about = new QAction(aboutText, this);
    about->setObjectName(QStringLiteral("IDM_%1").arg(kAboutCommand));
    connect(about, &QAction::triggered, this, &CTarnwickDlg::ShowAbout);
    addAction(separator);
    addAction(check);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  setWindowIcon(QIcon(icon_));

  KindLabels labels = kOtherKindLabels;
  for (const KindLabels& k : kKindLabels)
    if (registry_.Kind == k.kind) labels = k;
  defaultLabel_ = Res(labels.defaultLabel);
  listLabel_ = Res(labels.listLabel);

  list->setHeaderLabels({Res(44), Res(45)});
  list->setIconSize(QSize(16, 16));

  reader_ = std::make_unique<NetworkTask>();
  connect(reader_.get(), &NetworkTask::finished, this, &CTarnwickDlg::OtherComputersRead);
  connect(ui_->offlineRemove, &QPushButton::clicked, this, &CTarnwickDlg::RemoveOfflineComputers);
  connect(ui_->offlineHide, &QPushButton::clicked, ui_->offlineBar, &QWidget::hide);
  ui_->offlineBar->hide();
  manager::ReloadDevices(registry_, {}, nullptr);
  // A spooler file that is there but cannot be read is said so; the list
  // stays empty rather than pretend the file is.
  if (registry_.FileProblem != platform::FileError::None) {
    platform::Question problem;
    // In the user's language; in English when the language's letters do not
    // fit the message box's Windows-1252.
    const char* pattern = QT_TRANSLATE_NOOP("CTarnwickDialog", "The spooler configuration file %1 cannot be read: %2.");
    const char* reason = platform::FileErrorText(registry_.FileProblem);
    const QString text =
        QCoreApplication::translate("CTarnwickDialog", pattern)
            .arg(FromAnsi(registry_.SpoolerFile), QCoreApplication::translate(text::kShownTextContext, reason));
    problem.text = ToAnsi(text).value_or(text::Fill(pattern, {registry_.SpoolerFile, reason}));
    problem.caption = ShownText(text_id::kError);
    problem.buttons = platform::Buttons::Ok;
    problem.icon = platform::Icon::Error;
    problem.defaultAnswer = platform::Answer::Ok;
    Prompter()->Ask(problem);
  }

  // The column widths follow the list's width in the layout, and again each
  // time the list is resized: the two columns share what the list shows, so
  // no horizontal scroll bar is ever needed. Names too long for their column
  // are cut with "..." and shown whole as a tooltip.
  if (layout()) layout()->activate();
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(QHeaderView::Interactive);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideRight);
  FitColumns();

  for (const std::string& computer : registry_.UnreachableComputers) offline_[FromAnsi(computer)] = QString();
  FillList();
  list->setFocus();
  list->viewport()->repaint();
  // The window opens at once; other computers answer in their own time, and
  // the removal of those that do not is offered in a bar, not a question.
  ReadOtherComputers();

  if (const DeviceEntry* def = registry_.GetDefaultEntry()) defaultText_ = FromAnsi(def->DisplayName());
  PushFields();
  list->setFocus();

  undo_ = new QAction(QCoreApplication::translate("CTarnwickDialog", "&Undo Delete"), this);
  undo_->setObjectName(QStringLiteral("undoDelete"));
  undo_->setShortcut(QKeySequence::Undo);
  undo_->setEnabled(false);
  connect(undo_, &QAction::triggered, this, &CTarnwickDlg::OnUndoDelete);
  insertAction(actions().isEmpty() ? nullptr : actions().first(), undo_);
  ui_->IDC_CHECK->setText(Res(kCheckText));
  ui_->IDC_CHECK->setObjectName(QStringLiteral("IDC_CHECK"));
  RememberFile();
  fileWatch_ = new QTimer(this);
  fileWatch_->setInterval(500);
  connect(fileWatch_, &QTimer::timeout, this, &CTarnwickDlg::FollowFile);
  fileWatch_->start();
}

QString CTarnwickDlg::StatusText() const {
  return statusLine_ ? static_cast<const StatusLine*>(statusLine_)->Message() : QString();
}

void CTarnwickDlg::Say(const QString& text) { static_cast<StatusLine*>(statusLine_)->SetMessage(text); }

QMenu* CTarnwickDlg::MakeRowMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("rowMenu"));
  const struct {
    const char* name;
    QPushButton* button;
    void (CTarnwickDlg::*command)();
  } items[] = {{"rowProperties", ui_->IDC_1005, &CTarnwickDlg::OnProperties},
               {"rowTest", ui_->IDC_TEST, &CTarnwickDlg::OnTest},
               {"rowSetDefault", ui_->IDC_1002, &CTarnwickDlg::OnSetDefault},
               {"rowDelete", ui_->IDC_1004, &CTarnwickDlg::OnDelete},
               {"rowCheck", ui_->IDC_CHECK, &CTarnwickDlg::ShowCheck}};
  for (const auto& item : items) {
    if (item.button == ui_->IDC_CHECK) menu->addSeparator();
    QAction* action = menu->addAction(item.button->text(), this, item.command);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setEnabled(item.button->isEnabled());
  }
  return menu;
}

void CTarnwickDlg::ShowDefaultRule(const manager::Result& made, bool changed, manager::DefaultOccasion occasion) {
  manager::Tell(made, Prompter());
  const DeviceEntry* def = registry_.GetDefaultEntry();
  defaultText_ = def ? FromAnsi(def->DisplayName()) : QString();
  PushFields();
  if (changed && def) Say(InLanguage(manager::DefaultRuleNews(*def, occasion)));
}

void CTarnwickDlg::ApplyFilter() {
  QTreeWidget* list = ui_->IDC_1008;
  const QString wanted = ui_->filterBox->text().trimmed();
  int shown = 0;
  const int rows = list->topLevelItemCount();
  for (int row = 0; row < rows; ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    const bool match = wanted.isEmpty() || item->data(0, kQueueRole).toString().contains(wanted, Qt::CaseInsensitive) ||
                       item->data(0, kComputerRole).toString().contains(wanted, Qt::CaseInsensitive);
    item->setHidden(!match);
    if (match) ++shown;
  }
  // A command never acts on a row the user cannot see.
  if (QTreeWidgetItem* selected = SelectedRow(); selected && selected->isHidden()) list->clearSelection();
  OnItemChanged(SelectedRow());
  if (wanted.isEmpty()) {
    Say(QString());
  } else {
    Say(QCoreApplication::translate("CTarnwickDialog", "%1 of %2 devices shown: the filter \"%3\" hides the others.")
            .arg(shown)
            .arg(rows)
            .arg(wanted));
  }
}

void CTarnwickDlg::RememberFile() { fileStamp_ = platform::Files().Stat(registry_.SpoolerFile); }

void CTarnwickDlg::FollowFile() {
  // Only while the window itself waits for the user: a sheet or a message
  // box of its own is open otherwise, and the list is read when it closes.
  if (!isActiveWindow() && QApplication::activeModalWidget() != this && QApplication::activeModalWidget() != nullptr)
    return;
  const platform::FileStamp now = platform::Files().Stat(registry_.SpoolerFile);
  const platform::FileStamp& was = fileStamp_;
  if (now.exists == was.exists && now.inode == was.inode && now.device == was.device && now.size == was.size &&
      now.modifiedNs == was.modifiedNs && now.changedNs == was.changedNs) {
    return;
  }
  Reload();
}

void CTarnwickDlg::SelectDevice(const QString& queue, const QString& computer) {
  QTreeWidget* list = ui_->IDC_1008;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item->data(0, kQueueRole).toString() != queue || item->data(0, kComputerRole).toString() != computer) continue;
    list->clearSelection();
    item->setSelected(true);
    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    return;
  }
}

void CTarnwickDlg::RefillList() {
  QTreeWidgetItem* selected = SelectedRow();
  const QString queue = selected ? selected->data(0, kQueueRole).toString() : QString();
  const QString computer = selected ? selected->data(0, kComputerRole).toString() : QString();
  FillList();
  if (selected) SelectDevice(queue, computer);
  const DeviceEntry* def = registry_.GetDefaultEntry();
  defaultText_ = def ? FromAnsi(def->DisplayName()) : QString();
  PushFields();
}

void CTarnwickDlg::Reload() {
  RememberFile();
  manager::ReloadDevices(registry_, {}, nullptr);
  // Computers known silent stay so, with their reason, until asked again.
  std::map<QString, QString> offline;
  for (const std::string& name : registry_.UnreachableComputers) {
    const QString c = FromAnsi(name);
    offline[c] = offline_.count(c) ? offline_[c] : QString();
  }
  offline_ = std::move(offline);
  RefillList();
  ReadOtherComputers();
}

bool CTarnwickDlg::ReadingOtherComputers() const { return reader_ && reader_->Busy(); }

void CTarnwickDlg::ReadOtherComputers() {
  const std::vector<std::string> files = manager::UnreachableFiles(registry_);
  if (files.empty()) return;
  if (reader_->Busy()) {
    readAgain_ = true;
    return;
  }
  readFiles_ = files;
  fetched_.clear();
  Say(QCoreApplication::translate("CTarnwickDialog", "Reading the devices of other computers..."));
  // Only the network's answers are fetched there; the file is read here.
  reader_->Start([this, files](platform::CancelToken&) {
    platform::FileSystem* remote = platform::RemoteFiles();
    std::vector<platform::FetchedFile> fetched;
    if (remote) fetched = remote->ReadFilesTogether(files);
    fetched_ = std::move(fetched);
  });
}

void CTarnwickDlg::OtherComputersRead() {
  if (readAgain_) {
    // The file changed while the others were asked: ask again for what it lists now.
    readAgain_ = false;
    Reload();
    return;
  }
  std::vector<platform::FetchedFile> fetched = fetched_;
  manager::ReloadDevices(registry_, readFiles_, &fetched);
  offline_.clear();
  for (const std::string& name : registry_.UnreachableComputers) {
    const std::string file = zeq::RemoteSpoolerFile(name);
    platform::FileError error = platform::FileError::Unreachable;
    for (std::size_t i = 0; i < readFiles_.size() && i < fetched_.size(); ++i) {
      if (readFiles_[i] == file) error = fetched_[i].error;
    }
    // A computer that answered but holds no such device is silent too.
    if (error == platform::FileError::None) error = platform::FileError::NotFound;
    offline_[FromAnsi(name)] = QCoreApplication::translate(text::kShownTextContext, platform::FileErrorText(error));
  }
  RefillList();
  Say(QString());
  ShowOfflineBar();
}

void CTarnwickDlg::ShowOfflineBar() {
  QStringList names;
  for (const auto& [name, why] : offline_) names << QStringLiteral("%1 (%2)").arg(name, why);
  ui_->offlineBar->setVisible(!names.isEmpty());
  if (names.isEmpty()) return;
  ui_->offlineText->setText(
      QCoreApplication::translate("CTarnwickDialog", "Did not answer: %1. Their devices are shown greyed, as offline.")
          .arg(names.join(QStringLiteral(", "))));
}

void CTarnwickDlg::RemoveOfflineComputers() {
  // The questions are the window's own, one for each computer.
  manager::Tell(manager::OfferUnreachableRemoval(registry_, Prompter()), Prompter());
  ui_->offlineBar->hide();
  Reload();
}

void CTarnwickDlg::PushFields() {
  ui_->IDC_1136->setText(defaultText_);
  ui_->IDC_1139->setText(defaultLabel_);
  ui_->IDC_1211->setText(WithMnemonic(listLabel_));
  MarkDefaultRow();
}

void CTarnwickDlg::FitColumns() {
  QTreeWidget* list = ui_->IDC_1008;
  // The rule's W is the list's width; less 4 it fits inside the frame. When
  // a vertical scroll bar takes room, the width inside the frame counts.
  const int width = std::min(list->width(), list->viewport()->width() + 4);
  for (int column = 0; column < 2; ++column) list->setColumnWidth(column, std::max(0, ListColumnWidth(width, column)));
}

void CTarnwickDlg::MarkDefaultRow() {
  QTreeWidget* list = ui_->IDC_1008;
  const DeviceEntry* def = registry_.GetDefaultEntry();
  const QString queue = def ? FromAnsi(def->Queue) : QString();
  const QString computer = def ? FromAnsi(def->Computer) : QString();
  QFont plain = list->font();
  QFont bold = plain;
  bold.setBold(true);
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    const bool isDefault =
        def && item->data(0, kQueueRole).toString() == queue && item->data(0, kComputerRole).toString() == computer;
    if (item->data(0, kDefaultRole).toBool() == isDefault) continue;
    item->setData(0, kDefaultRole, isDefault);
    for (int column = 0; column < 2; ++column) item->setFont(column, isDefault ? bold : plain);
    // Told in words too, for those who do not see the bold text.
    item->setData(0, Qt::AccessibleTextRole,
                  isDefault
                      ? QCoreApplication::translate("CTarnwickDialog", "%1, the default device").arg(item->text(0))
                      : QVariant());
  }
}

bool CTarnwickDlg::eventFilter(QObject* watched, QEvent* event) {
  QTreeWidget* list = ui_ ? ui_->IDC_1008 : nullptr;
  if (list && watched == list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter opens the row's properties, as in the desktop's printer
    // settings; it never reaches the Close button, which would end the
    // whole window, and it never changes the default.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (SelectedRow() && ui_->IDC_1005->isEnabled()) OnProperties();
      return true;
    }
    if (key == Qt::Key_Delete) {
      if (ui_->IDC_1004->isEnabled()) OnDelete();
      return true;
    }
    // Shift+F10 opens the row's menu, as the menu key does, beside the row.
    if (key == Qt::Key_F10 && static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier) {
      QTreeWidgetItem* row = SelectedRow();
      const QRect at = row ? list->visualItemRect(row) : QRect();
      emit list->customContextMenuRequested(row ? at.center() : QPoint(4, 4));
      return true;
    }
  }
  if (list && watched == list->viewport()) {
    if (event->type() == QEvent::Resize) FitColumns();
    if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      QString full = CutCellText(help->pos());
      if (QTreeWidgetItem* item = list->itemAt(help->pos())) {
        const QString offline = item->data(0, kUnusableRole).toString();
        if (!offline.isEmpty()) full = full.isEmpty() ? offline : full + QLatin1Char('\n') + offline;
      }
      if (full.isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), full, list->viewport());
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString CTarnwickDlg::CutCellText(const QPoint& at) const {
  QTreeWidget* list = ui_->IDC_1008;
  QTreeWidgetItem* item = list->itemAt(at);
  if (!item) return {};
  const int column = list->columnAt(at.x());
  if (column < 0 || column > 1) return {};
  const QString full = item->data(0, column == 0 ? kQueueRole : kComputerRole).toString();
  const QRect cell = list->visualItemRect(item);
  int room = list->columnWidth(column);
  if (column == 0) room -= list->iconSize().width() + 8;
  // The cell's own text may be the 255-character cut; the whole name counts.
  QFont font = item->font(column);
  const int needed = QFontMetrics(font).horizontalAdvance(full) + 8;
  return cell.isValid() && needed > room ? full : QString();
}

void CTarnwickDlg::FillList() {
  QTreeWidget* list = ui_->IDC_1008;
  std::vector<DeviceEntry> devices;
  registry_.CopyDevices(devices);
  // The rows made apart from the list and handed over at once: a long list
  // fills in one step. The icons are shared by the rows.
  const auto setImage = [this](QTreeWidgetItem* item, const DeviceEntry& device) {
    const int image = RowImageOf(device, registry_.Kind);
    if (image < static_cast<int>(icons_.size())) item->setIcon(0, icons_[static_cast<std::size_t>(image)]);
    item->setData(0, Qt::AccessibleDescriptionRole, KindSpeech(device, registry_.Kind));
  };
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(devices.size()));
  QTreeWidgetItem* chosen = nullptr;
  for (const DeviceEntry& device : devices) {
    auto* item = new DeviceRow;
    item->setText(0, Cell(device.Queue));
    item->setText(1, Cell(device.Computer));
    item->setData(0, kQueueRole, FromAnsi(device.Queue));
    item->setData(0, kComputerRole, FromAnsi(device.Computer));
    setImage(item, device);
    if (rows.isEmpty() || device.IsDefault) chosen = item;
    rows.append(item);
  }
  // Devices that cannot be used now stay in the list, greyed, with the
  // reason told in a tooltip and in words.
  const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
  const auto addUnusable = [&](const std::string& queue, const std::string& computer, const QString& why,
                               const char* speech) {
    auto* item = new DeviceRow;
    item->setText(0, Cell(queue));
    item->setText(1, Cell(computer));
    item->setData(0, kQueueRole, FromAnsi(queue));
    item->setData(0, kComputerRole, FromAnsi(computer));
    item->setData(0, kUnusableRole, why);
    item->setData(0, Qt::AccessibleTextRole,
                  QCoreApplication::translate("CTarnwickDialog", speech).arg(item->text(0), why));
    DeviceEntry device(registry_.Kind);
    device.Queue = queue;
    setImage(item, device);
    for (int column = 0; column < 2; ++column) item->setForeground(column, grey);
    if (rows.isEmpty()) chosen = item;
    rows.append(item);
  };
  // The devices of computers that did not answer (or are being asked).
  for (const manager::OfflineDevice& device : manager::OfflineDevices(registry_)) {
    const QString computer = FromAnsi(device.computer);
    const auto known = offline_.find(computer);
    const QString why =
        known == offline_.end() || known->second.isEmpty()
            ? QCoreApplication::translate("CTarnwickDialog", "%1 is being asked for its devices").arg(computer)
            : QCoreApplication::translate("CTarnwickDialog", "%1 did not answer: %2").arg(computer, known->second);
    addUnusable(device.queue, device.computer, why, QT_TRANSLATE_NOOP("CTarnwickDialog", "%1, offline: %2"));
  }
  // The devices other computers list that this program does not offer.
  for (const WithheldDevice& device : registry_.Withheld) {
    const QString why =
        QCoreApplication::translate("CTarnwickDialog", "not offered here: %1").arg(FromPhrase(device.Reason));
    addUnusable(device.Queue, device.Computer, why, QT_TRANSLATE_NOOP("CTarnwickDialog", "%1, %2"));
  }
  // Painting waits until the list is complete, so it never flickers.
  list->setUpdatesEnabled(false);
  list->clear();
  list->addTopLevelItems(rows);
  if (chosen) {
    chosen->setSelected(true);
    list->setCurrentItem(chosen);
  }
  if (sortColumn_ >= 0) list->sortItems(sortColumn_, sortOrder_);
  MarkDefaultRow();
  if (!ui_->filterBox->text().isEmpty()) ApplyFilter();
  OnItemChanged(SelectedRow());
  list->setUpdatesEnabled(true);
}

QTreeWidgetItem* CTarnwickDlg::SelectedRow() const {
  // The selected row, not the current one: a list makes its first row
  // current without selecting it.
  const QList<QTreeWidgetItem*> selected = ui_->IDC_1008->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

void CTarnwickDlg::SelectRow(int row) {
  QTreeWidget* list = ui_->IDC_1008;
  QTreeWidgetItem* item = list->topLevelItem(row);
  if (!item) return;
  list->clearSelection();
  item->setSelected(true);
  list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

void CTarnwickDlg::OnItemChanged(QTreeWidgetItem* item) {
  // With no row selected there is nothing to delete, open or make the
  // default; the generic driver entry can be made the default only.
  const bool generic = item && item->data(0, kQueueRole).toString() == Res(text_id::kGenericDriver);
  // A device whose computer does not answer cannot be read or changed now.
  const QString offline = item ? item->data(0, kUnusableRole).toString() : QString();
  ui_->IDC_1004->setEnabled(item && !generic && offline.isEmpty());
  ui_->IDC_1005->setEnabled(item && !generic && offline.isEmpty());
  ui_->IDC_TEST->setEnabled(item && !generic && offline.isEmpty());
  ui_->IDC_1002->setEnabled(item != nullptr && offline.isEmpty());
  if (!offline.isEmpty()) Say(offline + QLatin1Char('.'));
}

void CTarnwickDlg::ShowCheck() {
  check::Options options;
  options.spoolerFile = registry_.SpoolerFile;
  options.probes.spoolerListening = [] { return SpoolerListening(); };
  CCheckDlg report(options, this);
  report.exec();
  RegainKeyboard(this);
  if (report.ChangeLevel() == 0) return;
  // A repair changed the file: the list is read again from it.
  Reload();
  registry_.RaiseChangeLevel(report.ChangeLevel());
}

void CTarnwickDlg::ShowAbout() {
  CAboutDlg about(this);
  about.exec();
  RegainKeyboard(this);
}

namespace {

// The row's device made current; null when the registry no longer has it.
DeviceEntry* SelectRowDevice(DeviceRegistry& registry, QTreeWidgetItem* row) {
  const std::string queue = Bytes(row->data(0, kQueueRole).toString());
  const std::string computer = Bytes(row->data(0, kComputerRole).toString());
  if (registry.FindAndSelect(queue, &computer) < 0) return nullptr;
  return registry.CurrentEntry();
}

}  // namespace

void CTarnwickDlg::OnAdd() {
  QTreeWidget* list = ui_->IDC_1008;
  {
    CPlotterWizard sheet(&registry_, this, sheetPages_);
    try {
      sheet.exec();
      RegainKeyboard(this);
    } catch (const std::exception&) {
      return;
    } catch (...) {
      return;
    }
    if (sheet.Finished()) {
      registry_.RaiseChangeLevel(kDevicesChanged);
      const DeviceEntry* added = registry_.CurrentEntry();
      const QString queue = added ? FromAnsi(added->Queue) : QString();
      const QString computer = added ? FromAnsi(added->Computer) : QString();
      FillList();
      SelectDevice(queue, computer);
      Say(QCoreApplication::translate("CTarnwickDialog", "%1 was added.").arg(queue));
    }
    list->setFocus();
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    bool changed = false;
    const manager::Result made =
        manager::ApplyDefaultRule(registry_, manager::DefaultOccasion::WizardClosed, SelectRowDevice(registry_, row),
                                  list->indexOfTopLevelItem(row) == 0, changed);
    ShowDefaultRule(made, changed, manager::DefaultOccasion::WizardClosed);
  }
  RememberFile();
}

void CTarnwickDlg::OnDelete() {
  QTreeWidget* list = ui_->IDC_1008;
  if (!manager::CheckSpoolerFileWritable(registry_, Prompter()).Ok()) return;
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;

  if (DeviceEntry* found = SelectRowDevice(registry_, row)) {
    const DeviceEntry device = *found;  // the registry's own entry goes away below
    if (Prompter()->Ask(manager::DeleteQuestion(device)) == platform::Answer::Yes) {
      manager::DeletedDevice taken;
      const manager::Result deleted = manager::DeleteDevice(registry_, device, Prompter(), &taken);
      if (deleted.Ok()) {
        deleted_.push_back(std::move(taken));
        undo_->setEnabled(true);
      }
      // A refused delete keeps the row: the list shows what the file holds.
      manager::Tell(deleted, Prompter());
      if (deleted.Ok()) {
        const int index = list->indexOfTopLevelItem(row);
        delete list->takeTopLevelItem(index);
        SelectRow(manager::RowAfterDelete(index, list->topLevelItemCount()));
        registry_.RaiseChangeLevel(kDevicesChanged);
        Say(QCoreApplication::translate("CTarnwickDialog", "%1 was deleted; %2 puts it back.")
                .arg(FromAnsi(device.DisplayName()), undo_->shortcut().toString(QKeySequence::NativeText)));
        if (device.IsDefault) PushFields();
      }
    }
  }

  if (!registry_.GetDefaultEntry()) {
    defaultText_.clear();
    QTreeWidgetItem* selected = SelectedRow();
    if (!selected) {
      PushFields();
      RememberFile();
      return;
    }
    bool changed = false;
    const manager::Result made = manager::ApplyDefaultRule(registry_, manager::DefaultOccasion::NoDefaultLeft,
                                                           SelectRowDevice(registry_, selected), false, changed);
    ShowDefaultRule(made, changed, manager::DefaultOccasion::NoDefaultLeft);
  }
  RememberFile();
  list->setFocus();
}

void CTarnwickDlg::OnProperties() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  if (!SelectRowDevice(registry_, row)) return;
  if (registry_.Kind != "Plot") return;
  CPlotterWizard sheet(&registry_, CPlotterWizard::PropertiesMode{}, this, sheetPages_);
  sheet.exec();
  RegainKeyboard(this);
  RememberFile();
}

void CTarnwickDlg::OnTest() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  const DeviceEntry* device = SelectRowDevice(registry_, row);
  if (!device) return;
  // Another computer's device is tested there: its settings are not read over the network for it.
  const CommSettings none;
  const CommSettings* settings = device->IsRemote ? &none : GetDeviceCommSettings(registry_, device);
  if (!settings) return;
  CDeviceTestDlg test(*device, *settings, this);
  test.exec();
  RegainKeyboard(this);
}

void CTarnwickDlg::OnSetDefault() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  if (DeviceEntry* device = SelectRowDevice(registry_, row)) {
    const DeviceEntry chosen = *device;
    // The default and the last used queue go to the file together.
    const manager::Result made = manager::SetDefaultDevice(registry_, chosen, true);
    manager::Tell(made, Prompter());
    if (made.Ok()) {
      defaultText_ = FromAnsi(chosen.DisplayName());
      PushFields();
      Say(QCoreApplication::translate("CTarnwickDialog", "%1 is now the default device.").arg(defaultText_));
    }
  }
  RememberFile();
}

void CTarnwickDlg::OnUndoDelete() {
  if (deleted_.empty()) return;
  const manager::DeletedDevice taken = deleted_.back();
  const manager::Result back = manager::UndoDelete(registry_, taken, Prompter());
  manager::Tell(back, Prompter());
  // A device of that name made meanwhile keeps its place; the undo is spent.
  deleted_.pop_back();
  undo_->setEnabled(!deleted_.empty());
  Reload();
  if (!back.Ok()) return;
  SelectDevice(FromAnsi(taken.device.Queue), FromAnsi(taken.device.Computer));
  Say(QCoreApplication::translate("CTarnwickDialog", "%1 is back.").arg(FromAnsi(taken.device.DisplayName())));
}

void CTarnwickDlg::OnClose() {
  manager::CloseManager(registry_);
  done(kResultClose);
}

void CTarnwickDlg::reject() { done(kResultCancel); }

}  // namespace outrig::ui
