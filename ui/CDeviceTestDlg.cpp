#include "ui/CDeviceTestDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ports/print_test.h"
#include "platform/print/printers.h"
#include "ui/ansi_text.h"
#include "ui/translations.h"

namespace outrig::ui {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CDeviceTestDlg", text); }

// One note of the test: what it is, then what to do.
QString NoteText(const manager::TestNote& note) {
  QString text = InLanguage(note.message);
  if (!note.fix.pattern.empty()) text += QStringLiteral("\n") + InLanguage(note.fix);
  return text;
}

}  // namespace

CDeviceTestDlg::CDeviceTestDlg(const DeviceEntry& device, const CommSettings& settings, QWidget* parent)
    : QDialog(parent), device_(device), settings_(settings), prompter_(this), task_(std::make_unique<NetworkTask>()) {
  setObjectName(QStringLiteral("deviceTest"));
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "Test %1")).arg(FromAnsi(device_.Queue)));
  // The module links the print system directly; the program's plugin is not used here.
  platform::SetPrintTester(&platform::TestPrintDestination);

  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("testResult"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setMinimumWidth(420);
  layout->addWidget(status_);
  busy_ = new QProgressBar(this);
  busy_->setRange(0, 0);
  busy_->setTextVisible(false);
  layout->addWidget(busy_);

  auto* buttons = new QHBoxLayout();
  stop_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "&Stop")), this);
  stop_->setObjectName(QStringLiteral("testStop"));
  again_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "Test &Again")), this);
  again_->setObjectName(QStringLiteral("testAgain"));
  plot_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "Send Test &Plot...")), this);
  plot_->setObjectName(QStringLiteral("testPlot"));
  close_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "Close")), this);
  close_->setObjectName(QStringLiteral("testClose"));
  buttons->addWidget(stop_);
  buttons->addStretch();
  buttons->addWidget(again_);
  buttons->addWidget(plot_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  connect(stop_, &QPushButton::clicked, this, [this] { task_->Stop(); });
  connect(again_, &QPushButton::clicked, this, [this] { Run(false); });
  connect(plot_, &QPushButton::clicked, this, [this] { Run(true); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(task_.get(), &NetworkTask::finished, this, [this] { Finished(); });
}

CDeviceTestDlg::~CDeviceTestDlg() { task_->StopAndWait(); }

void CDeviceTestDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!started_) {
    started_ = true;
    Run(false);
  }
}

void CDeviceTestDlg::reject() {
  // Esc stops a running test first; the window closes once nothing runs.
  if (task_->Busy()) {
    task_->Stop();
    return;
  }
  QDialog::reject();
}

void CDeviceTestDlg::Run(bool plot) {
  if (task_->Busy()) return;
  done_ = false;
  status_->setText(Tr(QT_TRANSLATE_NOOP("CDeviceTestDlg", "Testing %1 on %2..."))
                       .arg(FromAnsi(device_.Queue), FromAnsi(settings_.Line)));
  busy_->setVisible(true);
  stop_->setEnabled(true);
  again_->setEnabled(false);
  plot_->setEnabled(false);
  // The plot's question is asked on this window's thread while the work waits.
  platform::Prompter* asker = task_->WorkPrompter(&prompter_);
  manager::TestResult* out = &result_;
  const DeviceEntry device = device_;
  const CommSettings settings = settings_;
  task_->Start([out, asker, plot, device, settings](platform::CancelToken& stop) {
    manager::TestOptions options;
    options.plot = plot;
    options.prompter = asker;
    options.cancel = &stop;
    *out = manager::TestDevice(device, settings, options);
  });
}

void CDeviceTestDlg::Finished() {
  done_ = true;
  QString text = NoteText(result_.note);
  for (const auto& n : result_.also) text += QStringLiteral("\n\n") + NoteText(n);
  status_->setText(text);
  busy_->setVisible(false);
  stop_->setEnabled(false);
  again_->setEnabled(true);
  plot_->setEnabled(true);
  close_->setFocus();
}

}  // namespace outrig::ui
