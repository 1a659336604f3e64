#pragma once
// The device test's window: runs manager::TestDevice off the window's thread
// (as the network page's connect does), with Stop, and shows what happened,
// why and what to do. Opened by the device manager's Test button, the add
// wizard's last page and the communication page of Properties, each with the
// values it shows.

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "driver/comm_settings.h"
#include "manager/device_test.h"
#include "registry/device_registry.h"
#include "ui/NetworkTask.h"
#include "ui/QtPrompter.h"

namespace outrig::ui {

class CDeviceTestDlg final : public QDialog {
  Q_OBJECT

 public:
  // The harmless test starts as soon as the window is shown.
  CDeviceTestDlg(const DeviceEntry& device, const CommSettings& settings, QWidget* parent);
  ~CDeviceTestDlg() override;

  // The last test's result; Done() says whether one has ended.
  const manager::TestResult& Result() const { return result_; }
  bool Done() const { return done_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void Run(bool plot);
  void Finished();

  DeviceEntry device_;
  CommSettings settings_;
  manager::TestResult result_;
  bool done_ = false;
  bool started_ = false;
  QtPrompter prompter_;
  std::unique_ptr<NetworkTask> task_;
  QLabel* status_;
  QProgressBar* busy_;
  QPushButton* stop_;
  QPushButton* again_;
  QPushButton* plot_;
  QPushButton* close_;
};

}  // namespace outrig::ui
