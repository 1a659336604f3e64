#pragma once
// The troubleshooter's report in the device manager: every finding of the
// checks of check/ in a list (severity, finding, repair), a Fix button under
// it for the chosen finding when that one has a safe repair, and Check
// Again. The Fix button is a window control of its own, not a widget inside
// the list, so that a screen reader's client finds it and can press it. The
// checks and each repair run off the window's thread (other computers may
// take their time-out), with the buttons off meanwhile; the dialog holds no
// check of its own.

#include <QDialog>
#include <atomic>
#include <functional>
#include <thread>

#include "check/check.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace outrig::ui {

class CCheckDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CCheckDlg(check::Options options, QWidget* parent = nullptr);
  // Waits for a check or repair still running.
  ~CCheckDlg() override;

  // Runs the checks again and shows their report.
  void CheckAgain();
  // Applies the fix of finding `index` of the report shown, then checks again.
  void FixFinding(int index);
  // Applies the fix of the finding chosen in the list.
  void FixChosen();

  QTreeWidget* List() const { return list_; }
  const check::Report& Shown() const { return report_; }
  bool Busy() const { return busy_; }
  // The highest change level of the repairs applied (the device list is
  // stale when it is not 0): what the spooler is told when the device
  // manager closes.
  int ChangeLevel() const { return changeLevel_; }

 signals:
  // A check (after a repair too) finished and its report is shown.
  void reportShown();

 private:
  void Start(std::function<check::Report(std::string&)> work);
  // `outcome`: what the last repair did, UTF-8; empty after a plain check.
  void Show(check::Report report, const std::string& outcome);
  void SetBusy(bool busy);
  // The row of the one finding chosen in the list; -1 when none is.
  int ChosenRow() const;
  // The Fix button follows the chosen finding: on, and named after it, when
  // that finding has a repair.
  void FollowChoice();

  check::Options options_;
  check::Report report_;
  QTreeWidget* list_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* fix_ = nullptr;
  QPushButton* again_ = nullptr;
  QPushButton* close_ = nullptr;
  std::thread worker_;
  bool busy_ = false;
  std::atomic<int> changeLevel_ = 0;
};

}  // namespace outrig::ui
