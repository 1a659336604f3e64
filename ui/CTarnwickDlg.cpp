#include "ui/CTarnwickDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QToolTip>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <exception>

#include "manager/device_operations.h"
#include "platform/machine/prompter.h"
#include "resources/string_table.h"
#include "text/shown_text.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CPlotterWizard.h"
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

}  // namespace

int ListColumnWidth(int listWidth, int column) { return ((listWidth - 4) * (2 - column)) / 3; }

namespace {

int KindImage(const std::string& kind) {
  if (kind == "Plot") return kImagePlotter;
  if (kind == "Print") return kImagePrinter;
  return kImageOtherKind;
}

}  // namespace

int RowImageOf(const DeviceEntry& device, const std::string& kind) {
  return device.Queue == LoadText(text_id::kGenericDriver) ? kImageGenericDriver : KindImage(kind);
}

CTarnwickDlg::CTarnwickDlg(QWidget* parent) : QDialog(parent), registry_("Plot") {
  icon_ = CurrentResources().Image(kIconMain);
}

CTarnwickDlg::~CTarnwickDlg() = default;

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
  const QPixmap strip = res.Image(kBitmapDevices);
  images_.clear();
  for (int x = 0; x + 16 <= strip.width(); x += 16) images_.push_back(strip.copy(x, 0, 16, strip.height()));

  connect(ui_->IDC_1003, &QPushButton::clicked, this, &CTarnwickDlg::OnAdd);
  connect(ui_->IDC_1004, &QPushButton::clicked, this, &CTarnwickDlg::OnDelete);
  connect(ui_->IDC_1005, &QPushButton::clicked, this, &CTarnwickDlg::OnProperties);
  connect(ui_->IDC_1002, &QPushButton::clicked, this, &CTarnwickDlg::OnSetDefault);
  connect(ui_->IDC_1, &QPushButton::clicked, this, &CTarnwickDlg::OnClose);
  connect(ui_->IDC_1008, &QTreeWidget::itemDoubleClicked, this, [this] { OnSetDefault(); });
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

  Load(registry_);
  // A spooler file that is there but cannot be read is said so; the list
  // stays empty rather than pretend the file is.
  if (registry_.FileProblem != platform::FileError::None) {
    platform::Question problem;
    // In the user's language; in English when the language's letters do not
    // fit the message box's Windows-1252.
    const char* pattern = QT_TRANSLATE_NOOP("CTarnwickDialog", "The spooler configuration file %1 cannot be read: %2.");
    const char* reason = platform::FileErrorText(registry_.FileProblem);
    const QString text = QCoreApplication::translate("CTarnwickDialog", pattern)
                             .arg(FromAnsi(registry_.SpoolerFile),
                                  QCoreApplication::translate(text::kShownTextContext, reason));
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

  FillList();
  list->setFocus();
  list->viewport()->repaint();

  manager::Tell(manager::OfferUnreachableRemoval(registry_, Prompter()), Prompter());

  if (const DeviceEntry* def = registry_.GetDefaultEntry()) defaultText_ = FromAnsi(def->DisplayName());
  PushFields();
  list->setFocus();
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
    const bool isDefault = def && item->data(0, kQueueRole).toString() == queue &&
                           item->data(0, kComputerRole).toString() == computer;
    if (item->data(0, kDefaultRole).toBool() == isDefault) continue;
    item->setData(0, kDefaultRole, isDefault);
    for (int column = 0; column < 2; ++column) item->setFont(column, isDefault ? bold : plain);
  }
}

bool CTarnwickDlg::eventFilter(QObject* watched, QEvent* event) {
  QTreeWidget* list = ui_ ? ui_->IDC_1008 : nullptr;
  if (list && watched == list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter acts on the row as a double click does; it never reaches the
    // Close button, which would end the whole window.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (SelectedRow()) OnSetDefault();
      return true;
    }
    if (key == Qt::Key_Delete) {
      if (ui_->IDC_1004->isEnabled()) OnDelete();
      return true;
    }
  }
  if (list && watched == list->viewport()) {
    if (event->type() == QEvent::Resize) FitColumns();
    if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const QString full = CutCellText(help->pos());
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
  // One icon object per image, shared by the rows, and the rows made apart
  // from the list and handed over at once: a long list fills in one step.
  std::vector<QIcon> icons(images_.begin(), images_.end());
  const std::string generic = LoadText(text_id::kGenericDriver);
  const int kindImage = KindImage(registry_.Kind);
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(devices.size()));
  QTreeWidgetItem* chosen = nullptr;
  for (const DeviceEntry& device : devices) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, Cell(device.Queue));
    item->setText(1, Cell(device.Computer));
    item->setData(0, kQueueRole, FromAnsi(device.Queue));
    item->setData(0, kComputerRole, FromAnsi(device.Computer));
    const int image = device.Queue == generic ? kImageGenericDriver : kindImage;
    if (image < static_cast<int>(icons.size())) item->setIcon(0, icons[static_cast<std::size_t>(image)]);
    if (rows.isEmpty() || device.IsDefault) chosen = item;
    rows.append(item);
  }
  // Painting waits until the list is complete, so it never flickers.
  list->setUpdatesEnabled(false);
  list->clear();
  list->addTopLevelItems(rows);
  if (chosen) {
    chosen->setSelected(true);
    list->setCurrentItem(chosen);
  }
  MarkDefaultRow();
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
  ui_->IDC_1004->setEnabled(item && !generic);
  ui_->IDC_1005->setEnabled(item && !generic);
  ui_->IDC_1002->setEnabled(item != nullptr);
}

void CTarnwickDlg::ShowCheck() {
  check::Options options;
  options.spoolerFile = registry_.SpoolerFile;
  options.probes.spoolerListening = [] { return SpoolerListening(); };
  CCheckDlg report(options, this);
  report.exec();
  RegainKeyboard(this);
  if (!report.Changed()) return;
  // A repair changed the file: the list is read again from it.
  registry_.Entries.clear();
  registry_.UnreachableComputers.clear();
  registry_.ClearDefaultEntry();
  registry_.CurrentIndex = -1;
  Load(registry_);
  registry_.RaiseChangeLevel(kDevicesChanged);
  FillList();
  const DeviceEntry* def = registry_.GetDefaultEntry();
  defaultText_ = def ? FromAnsi(def->DisplayName()) : QString();
  PushFields();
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
      FillList();
      SelectRow(registry_.CurrentIndex);
    }
    list->setFocus();
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    if (list->indexOfTopLevelItem(row) == 0) {
      if (DeviceEntry* device = SelectRowDevice(registry_, row)) {
        const DeviceEntry chosen = *device;
        const manager::Result made = manager::SetDefaultDevice(registry_, chosen, false);
        manager::Tell(made, Prompter());
        if (made.Ok()) {
          defaultText_ = FromAnsi(chosen.DisplayName());
          PushFields();
        }
      }
    }
  }
}

void CTarnwickDlg::OnDelete() {
  QTreeWidget* list = ui_->IDC_1008;
  if (!manager::PrepareFile(registry_, Prompter()).Ok()) return;
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;

  if (DeviceEntry* found = SelectRowDevice(registry_, row)) {
    const DeviceEntry device = *found;  // the registry's own entry goes away below
    if (Prompter()->Ask(manager::DeleteQuestion(device)) == platform::Answer::Yes) {
      const manager::Result deleted = manager::DeleteDevice(registry_, device, Prompter());
      // A refused delete keeps the row: the list shows what the file holds.
      manager::Tell(deleted, Prompter());
      if (deleted.Ok()) {
      const int index = list->indexOfTopLevelItem(row);
      delete list->takeTopLevelItem(index);
      const int left = list->topLevelItemCount();
      SelectRow(index < left ? index : index - 1);
      registry_.RaiseChangeLevel(kDevicesChanged);
      if (device.IsDefault) PushFields();
      }
    }
  }

  if (!registry_.GetDefaultEntry()) {
    defaultText_.clear();
    QTreeWidgetItem* selected = SelectedRow();
    if (!selected) {
      PushFields();
      return;
    }
    if (DeviceEntry* device = SelectRowDevice(registry_, selected)) {
      const DeviceEntry chosen = *device;
      const manager::Result made = manager::SetDefaultDevice(registry_, chosen, false);
      manager::Tell(made, Prompter());
      if (made.Ok()) defaultText_ = FromAnsi(chosen.DisplayName());
    }
    PushFields();
  }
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
    }
  }
}

void CTarnwickDlg::OnClose() {
  manager::CloseManager(registry_);
  done(kResultClose);
}

void CTarnwickDlg::reject() { done(kResultCancel); }

}  // namespace outrig::ui
