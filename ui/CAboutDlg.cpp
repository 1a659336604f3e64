#include "ui/CAboutDlg.h"

#include <QPushButton>

#include "outrig_version.h"
#include "ui/module_resources.h"
#include "ui_IDD_100.h"

namespace outrig::ui {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CAboutDialog>()) {
  ui_->setupUi(this);
  ui_->IDC_ICON->setPixmap(CurrentResources().Image(kIconMain));
  // The layout holds the line's words; the build supplies the version.
  ui_->IDC_VERSION->setText(ui_->IDC_VERSION->text().arg(QString::fromLatin1(kVersion)));
  connect(ui_->IDC_1, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace outrig::ui
