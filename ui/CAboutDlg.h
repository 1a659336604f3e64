#pragma once
// The About box of the device manager: the module's icon and version.

#include <QDialog>
#include <memory>

namespace Ui {
class CAboutDialog;
}

namespace outrig::ui {

class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

 private:
  std::unique_ptr<Ui::CAboutDialog> ui_;
};

}  // namespace outrig::ui
