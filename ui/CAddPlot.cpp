#include "ui/CAddPlot.h"

#include <QCoreApplication>
#include <QWizard>

#include "ui/module_resources.h"
#include "ui_IDD_129.h"

namespace outrig::ui {
namespace {

struct KindTexts {
  const char* kind;
  int intro, local, remote;
};

// Tested in this order; the kind word is compared without regard to case.
constexpr KindTexts kKindTexts[] = {
    {"Plot", 41, 54, 70},
    {"Engrave", 146, 147, 148},
    {"Print", 52, 60, 71},
};

}  // namespace

CAddPlot::CAddPlot(QWidget* parent) : SheetPage(kPageLocation, parent), ui_(std::make_unique<Ui::CAddPlotPage>()) {
  ui_->setupUi(this);
  // The layout's caption is the page's title, as on the other pages.
  setTitle(windowTitle());
  // Alt+N belongs to "&Network Computer" here; Next keeps a mnemonic of its
  // own instead of sharing N, which would leave both keys doing nothing.
  setButtonText(QWizard::NextButton, QCoreApplication::translate("CAddPlot", "Ne&xt >"));
  connect(ui_->IDC_1006, &QAbstractButton::clicked, this, [this] { ChooseLocal(true); });
  connect(ui_->IDC_1014, &QAbstractButton::clicked, this, [this] { ChooseLocal(false); });
}

CAddPlot::~CAddPlot() = default;

void CAddPlot::initializePage() {
  // QWizard calls this on every forward arrival; the page is set up once.
  if (!initialised_) Initialise();
}

void CAddPlot::Initialise() {
  initialised_ = true;
  ui_->IDC_1006->setChecked(true);
  if (sheet()) {
    for (const KindTexts& texts : kKindTexts) {
      if (!sheet()->IsKind(texts.kind)) continue;
      introText_ = Res(texts.intro);
      localText_ = Res(texts.local);
      remoteText_ = Res(texts.remote);
      break;
    }
  }
  choice_ = 0;
  PushFields();
}

void CAddPlot::OnSetActive() {
  if (sheet()) sheet()->SetWizardButtons(kWizNext);
}

void CAddPlot::PullFields() {
  choice_ = ui_->IDC_1006->isChecked() ? 0 : ui_->IDC_1014->isChecked() ? 1 : -1;
  introText_ = ui_->IDC_1140->text();
  localText_ = ui_->IDC_1141->text();
  remoteText_ = ui_->IDC_1142->text();
}

void CAddPlot::PushFields() {
  ui_->IDC_1006->setChecked(choice_ == 0);
  ui_->IDC_1014->setChecked(choice_ == 1);
  ui_->IDC_1140->setText(introText_);
  ui_->IDC_1141->setText(localText_);
  ui_->IDC_1142->setText(remoteText_);
}

void CAddPlot::ChooseLocal(bool local) {
  PullFields();
  local_ = local ? 1 : 0;
  ui_->IDC_1006->setChecked(local);
  ui_->IDC_1014->setChecked(!local);
}

}  // namespace outrig::ui
