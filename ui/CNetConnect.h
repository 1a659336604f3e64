#pragma once
// The network device page: a tree of computers and their shared queues,
// filled by connecting to a typed computer or by walking the network, and
// Finish on a queue of another computer.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "net/remote_computer.h"
#include "platform/network/network_enumerator.h"
#include "ui/SheetPage.h"

namespace outrig::ui {

class NetworkTask;

class CNetConnect final : public SheetPage {
  Q_OBJECT

 public:
  // Item values: 0 the network, a server or a computer; 1 a queue.
  static constexpr int kValueRole = Qt::UserRole;
  // Of a queue: its description and its port, as shown below the tree.
  static constexpr int kDescriptionRole = Qt::UserRole + 1;
  static constexpr int kPortRole = Qt::UserRole + 2;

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
  // A walk or a connection waits on the network.
  bool Busy() const;
  // The line under the tree: what the page is doing, or what it found.
  QString StatusText() const { return status_->text(); }
  // Cancel while the network is asked: the wait ends first.
  bool OnQueryCancel() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Initialise();
  void SelectionChanged();
  // Lists the queues of `computer` ("\\NAME") under `parent` once they are
  // read; a typed computer's item is removed again when nothing was found.
  void Connect(const std::string& computer, QTreeWidgetItem* parent, bool typed);
  void Connected(QTreeWidgetItem* parent, bool typed);
  void Walk(QTreeWidgetItem* parent);
  void Walked(QTreeWidgetItem* parent);
  // Busy look and the controls a wait turns off, on and off.
  void ShowBusy(const QString& status);
  void ShowIdle(const QString& status);
  QTreeWidgetItem* Selected() const;
  platform::Prompter* PagePrompter();

  bool initialised_ = false;
  bool walking_ = false;
  std::string kind_;
  std::unique_ptr<platform::Prompter> ownPrompter_;
  // What the running connection read: written by its work, read once it finished.
  std::string connectComputer_;
  ConnectOutcome outcome_ = ConnectOutcome::Stopped;
  std::vector<QueueItem> items_;
  std::vector<WithheldDevice> notOffered_;
  int serversFound_ = 0;
  QLabel* prompt_;
  QLabel* label_;
  QLineEdit* computer_;
  QPushButton* connect_;
  QPushButton* stopButton_;
  QTreeWidget* tree_;
  QProgressBar* busy_;
  QLabel* status_;
  QLabel* description_;
  QLabel* port_;
  // Last, so that it is stopped before the controls its results go to.
  std::unique_ptr<NetworkTask> task_;
};

}  // namespace outrig::ui
