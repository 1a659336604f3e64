#pragma once
// The wizard's first page: is the new device attached to this computer or
// to another computer?

#include <QString>
#include <memory>

#include "ui/SheetPage.h"

namespace Ui {
class CAddPlotPage;
}

namespace outrig::ui {

class CAddPlot final : public SheetPage {
  Q_OBJECT

 public:
  explicit CAddPlot(QWidget* parent = nullptr);
  ~CAddPlot() override;

  // 1: this computer, 0: another computer.
  int Local() const { return local_; }

  void initializePage() override;
  void OnSetActive() override;
  int pageAfter() const override { return local_ ? kPageCommunicate : kPageNetConnect; }

 private:
  void Initialise();
  void PullFields();
  void PushFields();
  void ChooseLocal(bool local);

  std::unique_ptr<Ui::CAddPlotPage> ui_;
  bool initialised_ = false;
  int local_ = 1;
  int choice_ = -1;
  QString introText_;
  QString localText_;
  QString remoteText_;
};

}  // namespace outrig::ui
