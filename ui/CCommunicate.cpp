#include "ui/CCommunicate.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "manager/offered_choices.h"
#include "platform/ports/ports.h"
#include "platform/print/printers.h"
#include "ui/CDeviceTestDlg.h"
#include "ui/QtPrompter.h"
#include "ui/translations.h"
#include "resources/string_table.h"
#include "ui/ansi_text.h"
#include "ui/module_resources.h"
#include "text/shown_text.h"

namespace outrig::ui {
namespace {

// Object names carry the control number: 1101 gives "IDC_1101".
QString Id(int id) { return QStringLiteral("IDC_%1").arg(id); }

// For widgets built from a text and a parent, such as radio buttons and check boxes; a combo box
// takes no text, hence MakeList.
template <typename T>
T* Make(int id, const QString& text, QWidget* parent) {
  auto* w = new T(text, parent);
  w->setObjectName(Id(id));
  return w;
}

QComboBox* MakeList(int id, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(Id(id));
  return box;
}

void RenderList(QComboBox* box, const wizard::ListControl& list) {
  const QSignalBlocker block(box);
  box->clear();
  for (std::size_t i = 0; i < list.Items().size(); ++i) box->addItem(FromAnsi(list.Label(i)));
  box->setCurrentIndex(list.Selected());
  box->setEnabled(list.enabled);
}

void SetRadio(QButtonGroup* group, int index) {
  const QSignalBlocker block(group);
  // An index of -1 checks no button: exclusive groups need a pause for that.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == index);
  group->setExclusive(true);
}

// A scroll area as large as its contents while the screen has room for
// them, and lower (scrolling) where it has not.
class FittingScrollArea final : public QScrollArea {
 public:
  explicit FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void Hold(QWidget* content) {
    setWidget(content);
    content->installEventFilter(this);
    FitContent();
  }

 protected:
  // The contents take the area's width and the height they need at that
  // width (wrapping texts included), never less than the area shows.
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    FitContent();
  }
  void showEvent(QShowEvent* event) override {
    QScrollArea::showEvent(event);
    FitContent();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) FitContent();
    return QScrollArea::eventFilter(watched, event);
  }

 public:
  QSize sizeHint() const override { return Fitted(widget() ? widget()->sizeHint() : QScrollArea::sizeHint()); }
  QSize minimumSizeHint() const override {
    return Fitted(widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint());
  }

 private:
  void FitContent() {
    QWidget* content = widget();
    if (!content) return;
    const int width = viewport()->width();
    QLayout* l = content->layout();
    int height = l && l->hasHeightForWidth() ? l->totalHeightForWidth(width) : content->sizeHint().height();
    height = std::max({height, content->minimumSizeHint().height(), viewport()->height()});
    if (content->size() != QSize(width, height)) content->resize(width, height);
  }
  // The wizard's title, its buttons and the window frame take about 200
  // pixels of the screen's height; the page may have the rest.
  QSize Fitted(QSize content) const {
    constexpr int kSheetChrome = 200;
    const QScreen* where = screen();
    const int room = where ? where->availableGeometry().height() - kSheetChrome : content.height();
    if (content.height() <= room) return content;
    return QSize(content.width() + verticalScrollBar()->sizeHint().width(), std::max(room, 120));
  }
};

}  // namespace

CCommunicate::CCommunicate(SheetMode mode, QWidget* parent) : SheetPage(kPageCommunicate, parent), mode_(mode) {
  setTitle(QCoreApplication::translate("CCommunicate", "Communication Setting"));
  // The page's controls scroll where the screen is too low for all of them
  // (a small screen, or a large scale), so that the sheet's buttons stay on it.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new FittingScrollArea(this);
  scroll->setObjectName(QStringLiteral("communicationArea"));
  auto* content = new QWidget(scroll);
  auto* layout = new QVBoxLayout(content);

  auto* top = new QGridLayout();
  port_ = MakeList(1101, this);
  baud_ = MakeList(1107, this);
  parity_ = MakeList(1109, this);
  printer_ = MakeList(1102, this);
  refresh_ = new QPushButton(QCoreApplication::translate("CCommunicate", "R&efresh"), this);
  refresh_->setObjectName(QStringLiteral("refreshPorts"));
  const std::pair<const char*, QComboBox*> rows[] = {{QT_TRANSLATE_NOOP("CCommunicate", "&Port:"), port_},
                                                     {QT_TRANSLATE_NOOP("CCommunicate", "Ba&ud Rate:"), baud_},
                                                     {QT_TRANSLATE_NOOP("CCommunicate", "P&arity:"), parity_},
                                                     {QT_TRANSLATE_NOOP("CCommunicate", "Pr&inter Name:"), printer_}};
  int row = 0;
  for (const auto& [caption, box] : rows) {
    auto* label = new QLabel(QCoreApplication::translate("CCommunicate", caption), this);
    box->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    label->setBuddy(box);
    top->addWidget(label, row, 0);
    top->addWidget(box, row, 1);
    ++row;
  }
  top->addWidget(refresh_, 0, 2);
  // Properties: the device tested with the values the page shows, saved or not.
  if (mode_ == SheetMode::Properties) {
    auto* test = new QPushButton(QCoreApplication::translate("CCommunicate", "&Test..."), this);
    test->setObjectName(QStringLiteral("testDevice"));
    test->setToolTip(
        QCoreApplication::translate("CCommunicate", "Send the device a small test job and tell what stops it"));
    top->addWidget(test, 1, 2);
    connect(test, &QPushButton::clicked, this, [this] { TestDevice(); });
    test_ = test;
  }
  // Where to add a printer, shown while the printer list is empty.
  noPrinters_ = new QLabel(Res(text_id::kNoPrinters), this);
  noPrinters_->setObjectName(QStringLiteral("noPrinters"));
  noPrinters_->setWordWrap(true);
  noPrinters_->setVisible(false);
  top->addWidget(noPrinters_, row, 1, 1, 2);
  ++row;
  // What the chosen port is: "USB serial adapter FT232R USB UART, serial A5XK3RJP".
  portWhat_ = new QLabel(this);
  portWhat_->setObjectName(QStringLiteral("portWhat"));
  portWhat_->setWordWrap(true);
  top->addWidget(portWhat_, row, 1, 1, 2);
  ++row;
  // Where a TCP/IP or Ethernet to Parallel target is reached.
  tcpipAddress_ = new QLineEdit(this);
  tcpipAddress_->setObjectName(QStringLiteral("tcpipAddress"));
  tcpipPort_ = new QLineEdit(this);
  tcpipPort_->setObjectName(QStringLiteral("tcpipPort"));
  tcpipPort_->setMaxLength(5);
  const std::pair<QString, QLineEdit*> fields[] = {
      {QCoreApplication::translate("CCommunicate", "TCP/IP a&ddress:"), tcpipAddress_},
      {QCoreApplication::translate("CCommunicate", "TCP/IP p&ort:"), tcpipPort_}};
  for (const auto& [caption, edit] : fields) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    edit->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    top->addWidget(label, row, 0);
    top->addWidget(edit, row, 1, 1, 2);
    ++row;
  }
  top->setColumnStretch(1, 1);
  layout->addLayout(top);
  // Refresh sits beside the port list: Tab reaches it before the baud rate.
  setTabOrder(port_, refresh_);
  setTabOrder(refresh_, baud_);
  if (test_ != nullptr) {
    // Test sits beside the baud rate, before the parity.
    setTabOrder(baud_, test_);
    setTabOrder(test_, parity_);
  }

  auto* middle = new QHBoxLayout();
  auto* dataBox = new QGroupBox(QCoreApplication::translate("CCommunicate", "Data Bits"), this);
  auto* dataLayout = new QHBoxLayout(dataBox);
  data7_ = Make<QRadioButton>(1020, QStringLiteral("&7"), dataBox);
  data8_ = Make<QRadioButton>(1023, QStringLiteral("&8"), dataBox);
  dataLayout->addWidget(data7_);
  dataLayout->addWidget(data8_);
  auto* stopBox = new QGroupBox(QCoreApplication::translate("CCommunicate", "Stop Bits"), this);
  auto* stopLayout = new QHBoxLayout(stopBox);
  stop1_ = Make<QRadioButton>(1120, QStringLiteral("&1"), stopBox);
  stop2_ = Make<QRadioButton>(1016, QStringLiteral("&2"), stopBox);
  stopLayout->addWidget(stop1_);
  stopLayout->addWidget(stop2_);
  middle->addWidget(dataBox);
  middle->addWidget(stopBox);
  // The bits at the top of their boxes, level with the first handshakes.
  dataLayout->setAlignment(Qt::AlignTop);
  stopLayout->setAlignment(Qt::AlignTop);

  // Bits and handshakes side by side, so that the page fits a small screen.
  auto* params = new QGroupBox(QCoreApplication::translate("CCommunicate", "Communication Parameters"), this);
  auto* paramLayout = new QGridLayout(params);
  ctsRts_ = Make<QCheckBox>(1121, QStringLiteral("&CTS/RTS"), params);
  xonXoff_ = Make<QCheckBox>(1123, QStringLiteral("&XON/XOFF"), params);
  dtr_ = Make<QCheckBox>(1105, QCoreApplication::translate("CCommunicate", "DTR &Signal"), params);
  rts_ = Make<QCheckBox>(1111, QCoreApplication::translate("CCommunicate", "&RTS Signal"), params);
  paramLayout->addWidget(ctsRts_, 0, 0);
  paramLayout->addWidget(xonXoff_, 0, 1);
  paramLayout->addWidget(dtr_, 1, 0);
  paramLayout->addWidget(rts_, 1, 1);
  middle->addWidget(params, 1);
  layout->addLayout(middle);

  auto* protocols = new QGroupBox(QCoreApplication::translate("CCommunicate", "Communication Protocol"), this);
  auto* protocolLayout = new QGridLayout(protocols);
  constexpr int kProtocolIds[wizard::kProtocolCount] = {1009, 1010, 1013, 1018, 1019};
  const char* kProtocolTexts[wizard::kProtocolCount] = {
      QT_TRANSLATE_NOOP("CCommunicate", "Standard Protocol"), QT_TRANSLATE_NOOP("CCommunicate", "Gerber Protocol"),
      QT_TRANSLATE_NOOP("CCommunicate", "Lectra Protocol"), QT_TRANSLATE_NOOP("CCommunicate", "VantJet Protocol"),
      QT_TRANSLATE_NOOP("CCommunicate", "LAN Printer")};
  protocolGroup_ = new QButtonGroup(this);
  for (int i = 0; i < wizard::kProtocolCount; ++i) {
    protocol_[i] =
        Make<QRadioButton>(kProtocolIds[i], QCoreApplication::translate("CCommunicate", kProtocolTexts[i]), protocols);
    protocolGroup_->addButton(protocol_[i], i);
    // Two columns, filled along the rows: Tab goes right, then down.
    protocolLayout->addWidget(protocol_[i], i / 2, i % 2);
  }
  layout->addWidget(protocols);
  nesting_ = Make<QCheckBox>(167, QCoreApplication::translate("CCommunicate", "Nesting Job"), this);
  layout->addWidget(nesting_);
  layout->addStretch();
  scroll->Hold(content);
  outer->addWidget(scroll);

  dataGroup_ = new QButtonGroup(this);
  dataGroup_->addButton(data7_, 0);
  dataGroup_->addButton(data8_, 1);
  stopGroup_ = new QButtonGroup(this);
  stopGroup_->addButton(stop1_, 0);
  stopGroup_->addButton(stop2_, 1);

  connect(port_, &QComboBox::activated, this, [this] {
    if (!state_) return;
    Capture();
    state_->ApplyPortRule();
    Render();
  });
  connect(protocolGroup_, &QButtonGroup::idClicked, this, [this](int choice) {
    if (!state_) return;
    Capture();
    state_->ProtocolClicked(choice);
    Render();
  });
  connect(nesting_, &QAbstractButton::clicked, this, [this] {
    if (!state_) return;
    Capture();
    state_->ApplyNestingRule();
    Render();
  });
  connect(refresh_, &QAbstractButton::clicked, this, [this] { RefreshPorts(); });
  connect(port_, &QComboBox::currentIndexChanged, this, [this] { ShowWhatPortsAre(); });

  portWatch_ = new QFileSystemWatcher(this);
  portSettle_ = new QTimer(this);
  portSettle_->setSingleShot(true);
  portSettle_->setInterval(300);
  connect(portWatch_, &QFileSystemWatcher::directoryChanged, portSettle_, qOverload<>(&QTimer::start));
  connect(portSettle_, &QTimer::timeout, this, [this] { PortsChanged(); });
}

CCommunicate::~CCommunicate() = default;

// The sheet's prompter when the page is in a sheet; otherwise one of the page's own, made on first
// use and kept for later calls.
platform::Prompter* CCommunicate::PagePrompter() {
  if (sheet()) return sheet()->Prompter();
  if (!ownPrompter_) ownPrompter_ = std::make_unique<QtPrompter>(this);
  return ownPrompter_.get();
}

void CCommunicate::initializePage() {
  // The state is made once, so coming back to the page does not discard what was entered.
  if (!state_) Initialise();
}

namespace {

std::vector<std::string> Printers() { return manager::OfferedPrinters(platform::ListPrintDestinations()); }

}  // namespace

void CCommunicate::Initialise() {
  state_ = std::make_unique<wizard::CommPageState>(mode_, sheet());
  ports_ = platform::ListPorts();
  state_->Initialise(ports_, Printers(), PagePrompter());
  Render();
  const QString nodes = QString::fromStdString(platform::PortsRoot() + "/dev");
  if (portWatch_->directories().isEmpty()) portWatch_->addPath(nodes);
}

void CCommunicate::RefreshPorts() {
  if (!state_) return;
  Capture();
  ports_ = platform::ListPorts();
  state_->RefreshPorts(ports_);
  state_->RefreshPrinters(Printers());
  Render();
}

void CCommunicate::TestDevice() {
  if (!state_ || !sheet() || !sheet()->CurrentEntry()) return;
  Capture();
  state_->Pull();
  CommSettings shown;
  if (!state_->Edited(shown)) return;
  CDeviceTestDlg test(*sheet()->CurrentEntry(), shown, this);
  test.exec();
  RegainKeyboard(window());
}

void CCommunicate::PortsChanged() {
  if (!state_) return;
  platform::PortList now = platform::ListPorts();
  auto names = [](const platform::PortList& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : list.ports) out.emplace_back(p.name, p.device);
    return out;
  };
  if (now.ok == ports_.ok && names(now) == names(ports_)) return;
  // The user's choices on the page stay what they are; only the list changes.
  Capture();
  ports_ = std::move(now);
  state_->RefreshPorts(ports_);
  Render();
}

void CCommunicate::ShowWhatPortsAre() {
  auto whatIs = [this](const std::string& name) -> QString {
    for (const auto& p : ports_.ports) {
      if (p.name == name && !p.what.pattern.empty()) return InLanguage(p.what);
    }
    for (const auto& kept : ports_.unplugged) {
      if (kept.name == name) return InLanguage(platform::DescribeUnplugged(kept));
    }
    return {};
  };
  const auto& items = state_->controls.port.Items();
  for (int i = 0; i < port_->count() && i < static_cast<int>(items.size()); ++i) {
    port_->setItemData(i, whatIs(items[static_cast<std::size_t>(i)]), Qt::ToolTipRole);
  }
  const int chosen = port_->currentIndex();
  portWhat_->setText(chosen >= 0 && chosen < static_cast<int>(items.size())
                         ? whatIs(items[static_cast<std::size_t>(chosen)])
                         : QString());
}

void CCommunicate::OnSetActive() {
  // Each arrival shows the values again, as Next left them.
  if (state_) {
    state_->Push();
    Render();
  }
  if (!sheet()) return;
  if (mode_ == SheetMode::Add) {
    sheet()->SetWizardButtons(kWizBack | kWizNext);
  } else if (NestingProperties()) {
    // A nesting job's own values are on the nesting page, where OK is.
    sheet()->SetWizardButtons(kWizNext);
  } else {
    sheet()->SetWizardButtons(kWizFinish);
    sheet()->SetFinishText("OK");
  }
}

bool CCommunicate::NestingProperties() const {
  return mode_ == SheetMode::Properties && state_ && state_->values.nesting;
}

int CCommunicate::pageAfter() const {
  if (next_ == kPageNesting || NestingProperties()) return kPageNesting;
  return sheet() ? sheet()->PageAfter(kPageNesting) : kPageName;
}

bool CCommunicate::RefuseNetworkTarget() {
  const wizard::CommPageState::TargetRefusal refused = state_->RefusedNetworkTarget();
  if (refused.field == 0) return false;
  const QString accepted = QCoreApplication::translate(text::kShownTextContext, refused.accepted.c_str());
  const std::string text =
      FormatPattern(ShownText(text_id::kTargetRefused),
                    {ShownText(refused.field), refused.value, ToAnsi(accepted).value_or(refused.accepted)});
  PagePrompter()->Ask(
      {text, ShownText(text_id::kError), platform::Buttons::Ok, platform::Icon::Warning, platform::Answer::Ok});
  QLineEdit* field = refused.field == text_id::kTcpIpAddressName ? tcpipAddress_ : tcpipPort_;
  field->setFocus();
  field->selectAll();
  return true;
}

bool CCommunicate::OnWizardNext() {
  // Properties: Next only shows the nesting page; OK there saves both.
  if (!state_ || mode_ == SheetMode::Properties) return true;
  Capture();
  if (state_->RefuseNextWithoutPort(PagePrompter())) {
    port_->setFocus();
    return false;
  }
  if (RefuseNetworkTarget()) return false;
  next_ = state_->Next() == wizard::CommPageState::NextPage::Nesting ? kPageNesting : kPageName;
  Render();
  return true;
}

bool CCommunicate::OnWizardFinish() {
  if (!state_) return true;
  Capture();
  if (RefuseNetworkTarget()) return false;
  // The sheet tells the spooler, whether or not anything changed; a refused
  // save keeps the sheet open with what was typed.
  return state_->Finish();
}

// Qt passes the page only those presses that no child widget has taken, so using an enabled
// control does not bring up the warning.
void CCommunicate::mousePressEvent(QMouseEvent* event) {
  SheetPage::mousePressEvent(event);
  if (state_) state_->RemoteWarning(PagePrompter());
}

void CCommunicate::Capture() {
  auto& c = state_->controls;
  c.port.Select(port_->currentIndex());
  c.baud.Select(baud_->currentIndex());
  c.parity.Select(parity_->currentIndex());
  c.printer.Select(printer_->currentIndex());
  c.dataBits = dataGroup_->checkedId();
  c.stopBits = stopGroup_->checkedId();
  c.protocol = protocolGroup_->checkedId();
  c.ctsRts = ctsRts_->isChecked();
  c.xonXoff = xonXoff_->isChecked();
  c.dtr = dtr_->isChecked();
  c.rts = rts_->isChecked();
  c.nesting = nesting_->isChecked();
  // A letter Windows-1252 lacks makes no address: the rule says so.
  c.tcpipAddress = ToAnsi(tcpipAddress_->text()).value_or("?");
  c.tcpipPort = ToAnsi(tcpipPort_->text()).value_or("?");
}

void CCommunicate::Render() {
  const auto& c = state_->controls;
  RenderList(port_, c.port);
  RenderList(baud_, c.baud);
  RenderList(parity_, c.parity);
  RenderList(printer_, c.printer);
  SetRadio(dataGroup_, c.dataBits);
  SetRadio(stopGroup_, c.stopBits);
  SetRadio(protocolGroup_, c.protocol);
  const std::pair<QCheckBox*, bool> checks[] = {
      {ctsRts_, c.ctsRts}, {xonXoff_, c.xonXoff}, {dtr_, c.dtr}, {rts_, c.rts}, {nesting_, c.nesting}};
  for (const auto& [box, on] : checks) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{baud_, parity_, data7_, data8_, stop1_, stop2_, ctsRts_, xonXoff_, dtr_, rts_}) {
    w->setEnabled(c.serialEnabled && c.pageEnabled);
  }
  for (QRadioButton* r : protocol_) r->setEnabled(c.protocolEnabled && c.pageEnabled);
  port_->setEnabled(c.port.enabled && c.pageEnabled);
  printer_->setEnabled(c.printer.enabled && c.pageEnabled);
  nesting_->setEnabled(c.nestingEnabled && c.pageEnabled);
  const std::pair<QLineEdit*, const std::string*> targets[] = {{tcpipAddress_, &c.tcpipAddress},
                                                               {tcpipPort_, &c.tcpipPort}};
  for (const auto& [edit, text] : targets) {
    if (edit->text() != FromAnsi(*text)) edit->setText(FromAnsi(*text));
    edit->setEnabled(c.networkEnabled && c.port.enabled && c.pageEnabled);
  }
  refresh_->setEnabled((c.port.enabled || c.printer.enabled) && c.pageEnabled);
  noPrinters_->setVisible(state_->NoPrinters() && c.protocol == wizard::kLanPrinter);
  ShowWhatPortsAre();
}

}  // namespace outrig::ui
