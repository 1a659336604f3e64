#pragma once
// The network device page: a tree of computers and their shared queues,
// filled by connecting to a typed computer or by walking the network, and
// Finish on a queue of another computer.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "platform/network_enumerator.h"
#include "ui/SheetPage.h"

namespace outrig::ui {

class CNetConnect final : public SheetPage {
  Q_OBJECT

 public:
  // Item values: 0 the network, a server or a computer; 1 a queue.
  static constexpr int kValueRole = Qt::UserRole;

  explicit CNetConnect(QWidget* parent = nullptr);
  ~CNetConnect() override;

  void initializePage() override;
  void OnSetActive() override;
  int pageBefore() const override { return kPageLocation; }
  bool OnWizardFinish() override;

  // Double click or Enter on the selected item.
  void Activate();
  // The Connect button.
  void ConnectTyped();
  bool Walking() const { return walking_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Initialise();
  void SelectionChanged();
  // Lists the queues of `computer` ("\\NAME") under `parent`.
  bool Connect(const std::string& computer, QTreeWidgetItem* parent);
  void Walk(QTreeWidgetItem* parent);
  QTreeWidgetItem* Selected() const;
  platform::Prompter* PagePrompter();

  bool initialised_ = false;
  bool walking_ = false;
  std::string kind_;
  std::unique_ptr<platform::CancelToken> stop_;
  std::unique_ptr<platform::Prompter> ownPrompter_;
  QLabel* prompt_;
  QLabel* label_;
  QLineEdit* computer_;
  QPushButton* connect_;
  QPushButton* stopButton_;
  QTreeWidget* tree_;
};

}  // namespace outrig::ui
