#include "ui/CNetConnect.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "net/net_api.h"
#include "net/network_walk.h"
#include "net/remote_computer.h"
#include "registry/device_registry.h"
#include "resources/string_table.h"
#include "text/cp1252.h"
#include "ui/NetworkTask.h"
#include "ui/QtPrompter.h"
#include "ui/ansi_text.h"
#include "ui/module_resources.h"

namespace outrig::ui {
namespace {

QString Id(int id) { return QStringLiteral("IDC_%1").arg(id); }

// Ties a kind of device to the string ids of the prompt above the page and the label of the tree.
struct KindTexts {
  const char* kind;
  int prompt, label;
};
constexpr KindTexts kKindTexts[] = {{"Plot", 120, 121}, {"Engrave", 122, 123}, {"Print", 119, 118}};

// The images of the tree: the network, servers and computers; Plot and
// Engrave queues; Print queues.
QIcon ItemImage(int image) {
  // A number outside 0 to 2 falls back to the first image, so 5 shows the computer icon.
  static constexpr QStyle::StandardPixmap kImages[] = {QStyle::SP_ComputerIcon, QStyle::SP_FileIcon,
                                                       QStyle::SP_DriveNetIcon};
  return QApplication::style()->standardIcon(kImages[image >= 0 && image < 3 ? image : 0]);
}

QTreeWidgetItem* NewItem(const std::string& text, int image, int value) {
  auto* item = new QTreeWidgetItem(QStringList{FromAnsi(text)});
  item->setIcon(0, ItemImage(image));
  item->setData(0, CNetConnect::kValueRole, value);
  return item;
}

// A value of another computer's file for the page: its control characters
// shown as U+FFFD, never passed to the label as they are.
QString Shown(const text::Phrase& phrase) {
  QString text = phrase.pattern.empty() ? QString() : FromPhrase(phrase);
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = QChar(QChar::ReplacementCharacter);
  }
  return text;
}

// Gives the item's text as Windows-1252 bytes, or an empty string if it cannot be converted.
std::string Text(const QTreeWidgetItem* item) { return ToAnsi(item->text(0)).value_or(std::string()); }

}  // namespace

CNetConnect::CNetConnect(QWidget* parent) : SheetPage(kPageNetConnect, parent) {
  setTitle(QCoreApplication::translate("CNetConnect", "Net Work Plotter"));
  auto* layout = new QVBoxLayout(this);
  prompt_ = new QLabel(QCoreApplication::translate("CNetConnect", "Select the network plotter you wish to connect to:"),
                       this);
  prompt_->setObjectName(Id(1150));
  layout->addWidget(prompt_);
  auto* row = new QGridLayout();
  auto* typed = new QLabel(QCoreApplication::translate("CNetConnect", "&Enter the remote computer name:"), this);
  computer_ = new QLineEdit(this);
  computer_->setObjectName(Id(1208));
  typed->setBuddy(computer_);
  connect_ = new QPushButton(QCoreApplication::translate("CNetConnect", "Connect"), this);
  connect_->setObjectName(Id(1209));
  row->addWidget(typed, 0, 0);
  row->addWidget(computer_, 0, 1);
  row->addWidget(connect_, 0, 2);
  layout->addLayout(row);
  label_ = new QLabel(QCoreApplication::translate("CNetConnect", "&Network Plotter:"), this);
  label_->setObjectName(Id(1201));
  layout->addWidget(label_);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(Id(1125));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  label_->setBuddy(tree_);
  tree_->setAccessibleName(QCoreApplication::translate("CNetConnect", "Network"));
  // Room for a computer and a screenful of its queues.
  tree_->setMinimumHeight(220);
  layout->addWidget(tree_, 1);
  // While the network is asked: a moving bar, what is being done, and Stop.
  auto* waitRow = new QHBoxLayout();
  busy_ = new QProgressBar(this);
  busy_->setObjectName(QStringLiteral("busy"));
  busy_->setRange(0, 0);
  busy_->setTextVisible(false);
  busy_->setMaximumWidth(120);
  busy_->setVisible(false);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  stopButton_ = new QPushButton(QCoreApplication::translate("CNetConnect", "Stop"), this);
  stopButton_->setObjectName(Id(1210));
  stopButton_->setEnabled(false);
  // The rest of the page shows that it is busy; Stop does not.
  stopButton_->setCursor(Qt::ArrowCursor);
  waitRow->addWidget(busy_);
  waitRow->addWidget(status_, 1);
  waitRow->addWidget(stopButton_, 0, Qt::AlignRight | Qt::AlignTop);
  layout->addLayout(waitRow);
  // The chosen queue's model and port, as its computer's file gives them.
  auto* details = new QGridLayout();
  description_ = new QLabel(this);
  description_->setObjectName(QStringLiteral("description"));
  port_ = new QLabel(this);
  port_->setObjectName(QStringLiteral("port"));
  for (QLabel* value : {description_, port_}) {
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  auto* descriptionLabel = new QLabel(QCoreApplication::translate("CNetConnect", "Description:"), this);
  auto* portLabel = new QLabel(QCoreApplication::translate("CNetConnect", "Port:"), this);
  description_->setAccessibleName(descriptionLabel->text());
  port_->setAccessibleName(portLabel->text());
  details->addWidget(descriptionLabel, 0, 0);
  details->addWidget(description_, 0, 1);
  details->addWidget(portLabel, 1, 0);
  details->addWidget(port_, 1, 1);
  details->setColumnStretch(1, 1);
  layout->addLayout(details);
  task_ = std::make_unique<NetworkTask>();

  tree_->installEventFilter(this);
  computer_->installEventFilter(this);
  connect(connect_, &QAbstractButton::clicked, this, [this] { ConnectTyped(); });
  connect(stopButton_, &QAbstractButton::clicked, this, [this] { task_->Stop(); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { Activate(); });
}

// The work of Connect writes outcome_ and items_ through this, so it has to end before the members
// are destroyed.
CNetConnect::~CNetConnect() { task_->StopAndWait(); }

bool CNetConnect::Busy() const { return task_->Busy(); }

bool CNetConnect::OnQueryCancel() {
  // Stopped at once; nothing it read is kept.
  if (task_->Busy()) task_->StopAndWait();
  return true;
}

// Only the Connect button is disabled. The tree and the edit stay usable during a wait, so their
// handlers must keep testing Busy() themselves.
void CNetConnect::ShowBusy(const QString& status) {
  status_->setText(status);
  busy_->setVisible(true);
  stopButton_->setEnabled(true);
  connect_->setEnabled(false);
  tree_->setCursor(Qt::BusyCursor);
  computer_->setCursor(Qt::BusyCursor);
}

void CNetConnect::ShowIdle(const QString& status) {
  status_->setText(status);
  busy_->setVisible(false);
  stopButton_->setEnabled(false);
  connect_->setEnabled(true);
  tree_->unsetCursor();
  // A line edit sets the text cursor itself; unsetting it would show the parent's cursor instead.
  computer_->setCursor(Qt::IBeamCursor);
}

platform::Prompter* CNetConnect::PagePrompter() {
  if (sheet() && sheet()->Prompter()) return sheet()->Prompter();
  if (!ownPrompter_) ownPrompter_ = std::make_unique<QtPrompter>(this);
  return ownPrompter_.get();
}

void CNetConnect::initializePage() {
  if (!initialised_) Initialise();
}

// Runs once, so the tree gets a single network item. If no kind matches, or there is no sheet, the
// texts from the constructor stay.
void CNetConnect::Initialise() {
  initialised_ = true;
  if (sheet()) {
    kind_ = sheet()->KindWord();
    for (const KindTexts& texts : kKindTexts) {
      if (!sheet()->IsKind(texts.kind)) continue;
      prompt_->setText(Res(texts.prompt));
      label_->setText(Res(texts.label));
      break;
    }
  }
  tree_->addTopLevelItem(NewItem(ShownText(text_id::kEntireNetwork), 0, 0));
}

void CNetConnect::OnSetActive() {
  if (sheet()) sheet()->SetWizardButtons(kWizBack | kWizDisabledFinish);
}

QTreeWidgetItem* CNetConnect::Selected() const {
  const auto items = tree_->selectedItems();
  return items.isEmpty() ? nullptr : items.front();
}

void CNetConnect::SelectionChanged() {
  QTreeWidgetItem* item = Selected();
  const bool queue = item != nullptr && item->data(0, kValueRole).toInt() == 1;
  description_->setText(queue ? item->data(0, kDescriptionRole).toString() : QString());
  port_->setText(queue ? item->data(0, kPortRole).toString() : QString());
  if (!sheet() || Busy()) return;
  if (item == nullptr || item->data(0, kValueRole).toInt() != 1) {
    sheet()->SetWizardButtons(kWizBack | kWizDisabledFinish);
    return;
  }
  QTreeWidgetItem* parent = item->parent();
  if (parent == nullptr) return;
  sheet()->SetWizardButtons(kWizBack | (IsOtherComputer(Text(parent)) ? kWizFinish : kWizDisabledFinish));
}

// The network item is walked while it has no children. The text of other items is copied into the
// edit, and one with value 0 and no children is then asked for its queues. An item that already
// has children is not read again, and a queue only has its text copied.
void CNetConnect::Activate() {
  if (Busy()) return;
  QTreeWidgetItem* item = Selected();
  if (item == nullptr) return;
  const std::string text = Text(item);
  if (item->childCount() == 0 && text == ShownText(text_id::kEntireNetwork)) {
    Walk(item);
    return;
  }
  computer_->setText(FromAnsi(text));
  if (item->childCount() == 0 && item->data(0, kValueRole).toInt() == 0)
    Connect(NetworkComputerName(text), item, false);
}

void CNetConnect::Walk(QTreeWidgetItem* parent) {
  if (sheet()) {
    sheet()->SetWizardButtons(kWizNone);
    sheet()->DisableCancel();
  }
  walking_ = true;
  serversFound_ = 0;
  ShowBusy(Res(text_id::kWalkBusy));
  // The servers go into the tree on the window's thread, as they are found.
  NetworkTask* task = task_.get();
  platform::Prompter* owner = task->WorkPrompter(PagePrompter());
  task->Start([this, task, owner, parent](platform::CancelToken& stop) {
    NetworkWalk walk(platform::Network(), stop);
    walk.insertServer = [this, task, parent](const std::string& server) {
      task->Post([this, parent, server] {
        parent->addChild(NewItem(server, 0, 0));
        ++serversFound_;
      });
    };
    walk.owner = owner;
    EnumerateNetwork(walk, nullptr);
    // The page has what it asked for: the search's sources stop here rather
    // than at the next walk or at exit, where a request still starting
    // would race the process's end.
    platform::Network().EndSearch();
  });
  disconnect(task, &NetworkTask::finished, this, nullptr);
  connect(task, &NetworkTask::finished, this, [this, parent] { Walked(parent); });
}

// A stopped walk keeps the servers found so far: after three of them the item is expanded, but the
// status says the walk was stopped instead of giving the count.
void CNetConnect::Walked(QTreeWidgetItem* parent) {
  walking_ = false;
  const bool stopped = task_->Stopped();
  if (serversFound_ > 0) parent->setExpanded(true);
  if (stopped) {
    ShowIdle(Res(text_id::kWalkStopped));
  } else if (serversFound_ == 0) {
    ShowIdle(Res(text_id::kNoComputersFound));
  } else {
    ShowIdle(ResFormat(text_id::kComputersFound, QString::number(serversFound_)));
  }
  if (sheet()) {
    sheet()->SetWizardButtons(kWizBack);
    sheet()->EnableCancel();
  }
}

void CNetConnect::Connect(const std::string& computer, QTreeWidgetItem* parent, bool typed) {
  // The buttons stay off while the computer is asked (Cancel ends the wait).
  if (sheet()) sheet()->SetWizardButtons(kWizNone);
  connectComputer_ = computer;
  items_.clear();
  notOffered_.clear();
  outcome_ = ConnectOutcome::Stopped;
  ShowBusy(ResFormat(text_id::kConnectBusy, FromAnsi(computer)));
  const std::string kind = kind_;
  task_->Start([this, kind, computer](platform::CancelToken&) {
    outcome_ = ReadSharedQueues(kind, computer, items_, &notOffered_);
  });
  disconnect(task_.get(), &NetworkTask::finished, this, nullptr);
  connect(task_.get(), &NetworkTask::finished, this, [this, parent, typed] { Connected(parent, typed); });
}

void CNetConnect::Connected(QTreeWidgetItem* parent, bool typed) {
  const bool stopped = task_->Stopped() || outcome_ == ConnectOutcome::Stopped;
  const bool found = !stopped && outcome_ == ConnectOutcome::Found;
  if (found) {
    for (const QueueItem& q : items_) {
      QTreeWidgetItem* item = NewItem(q.text.substr(0, 255), q.image, q.value);
      item->setData(0, kDescriptionRole, Shown(q.description));
      item->setData(0, kPortRole, Shown(q.port));
      parent->addChild(item);
    }
    parent->setExpanded(true);
  }
  items_.clear();
  // The devices the computer shares and that are not listed, each with why.
  QStringList withheld;
  for (const WithheldDevice& d : notOffered_) {
    QString line = ResFormat(text_id::kNotOffered, FromAnsi(d.Queue));
    const qsizetype at = line.indexOf(QLatin1String("%s"));
    if (at >= 0) line.replace(at, 2, FromPhrase(d.Reason));
    withheld << line;
  }
  notOffered_.clear();
  ShowIdle(stopped ? Res(text_id::kConnectStopped) : withheld.join(QLatin1Char('\n')));
  if (sheet()) sheet()->SetWizardButtons(kWizBack | kWizDisabledFinish);
  if (typed) {
    if (found) {
      parent->setExpanded(true);
      tree_->clearSelection();
      parent->setSelected(true);
      tree_->setCurrentItem(parent);
    } else {
      delete parent;
    }
  } else {
    SelectionChanged();
  }
  if (!stopped) TellConnectOutcome(PagePrompter(), outcome_, connectComputer_);
}

// Text that is empty or cannot be converted does nothing. The item is added before the computer
// answers, so the queues have a parent: typing "plot1" adds "PLOT1", and Connected removes it
// again if nothing is found.
void CNetConnect::ConnectTyped() {
  if (Busy()) return;
  const std::string typed = ToAnsi(computer_->text()).value_or(std::string());
  if (typed.empty()) return;
  if (QTreeWidgetItem* first = tree_->topLevelItem(0)) first->setExpanded(false);
  const std::string name = text::ToUpper(typed);
  auto* item = NewItem(name, 0, 0);
  tree_->addTopLevelItem(item);
  Connect(NetworkComputerName(name), item, true);
}

bool CNetConnect::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (key && (watched == tree_ || watched == computer_)) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      // Enter in the name field connects to the name typed, as Connect does;
      // in the tree it acts on the chosen item.
      if (event->type() == QEvent::KeyPress) {
        if (watched == computer_) {
          if (!computer_->text().trimmed().isEmpty() && connect_->isEnabled()) ConnectTyped();
        } else {
          Activate();
        }
      }
      return true;
    }
  }
  return SheetPage::eventFilter(watched, event);
}

// The parent's text is the computer and the item's own text is the queue. A top-level item gives
// an empty computer name, though SelectionChanged does not enable Finish for one.
bool CNetConnect::OnWizardFinish() {
  QTreeWidgetItem* item = Selected();
  if (item == nullptr) return true;
  const std::string queue = Text(item);
  const std::string computer = item->parent() ? Text(item->parent()) : std::string();
  if (sheet()) {
    sheet()->MarkDeviceReady();
    if (DeviceEntry* entry = sheet()->CurrentEntry()) FinishOnRemoteQueue(*entry, computer, queue);
  }
  return true;
}

}  // namespace outrig::ui
