#pragma once
// The communication page: port, serial settings, protocol, the printer of a
// LAN printer and the nesting job switch. Its rules live in
// wizard::CommPageState; this class mirrors the state into the controls.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/ports/ports.h"
#include "ui/SheetPage.h"
#include "wizard/comm_page_state.h"

namespace outrig::ui {

class CCommunicate final : public SheetPage {
  Q_OBJECT

 public:
  explicit CCommunicate(SheetMode mode, QWidget* parent = nullptr);
  ~CCommunicate() override;

  // Null until the page was first shown.
  wizard::CommPageState* State() { return state_.get(); }

  void initializePage() override;
  void OnSetActive() override;
  int pageAfter() const override;
  int pageBefore() const override { return kPageLocation; }
  bool OnWizardNext() override;
  bool OnWizardFinish() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Initialise();
  // Properties of a nesting job: Next leads to the nesting page.
  bool NestingProperties() const;
  // Controls into the state's controls, and back.
  void Capture();
  void Render();
  void RefreshPorts();
  // Properties: the device's test with the values the page shows.
  void TestDevice();
  // The machine's ports changed while the page is open: the list follows.
  void PortsChanged();
  // What the port list's items are (a tooltip each) and what the chosen one is.
  void ShowWhatPortsAre();
  platform::Prompter* PagePrompter();
  // A network target's address or port that the rules refuse: said, and
  // the field given the focus. True when the page must stay.
  bool RefuseNetworkTarget();

  SheetMode mode_;
  std::unique_ptr<wizard::CommPageState> state_;
  std::unique_ptr<platform::Prompter> ownPrompter_;
  int next_ = kPageName;

  QComboBox* port_;
  QComboBox* baud_;
  QComboBox* parity_;
  QComboBox* printer_;
  QPushButton* refresh_;
  QPushButton* test_ = nullptr;  // Properties only
  QLabel* noPrinters_;
  QLabel* portWhat_;
  // Device nodes come and go in the ports root's /dev as adapters are
  // plugged and unplugged; the list is read again once they settle.
  QFileSystemWatcher* portWatch_;
  QTimer* portSettle_;
  platform::PortList ports_;
  QLineEdit* tcpipAddress_;
  QLineEdit* tcpipPort_;
  QRadioButton* data7_;
  QRadioButton* data8_;
  QRadioButton* stop1_;
  QRadioButton* stop2_;
  QCheckBox* ctsRts_;
  QCheckBox* xonXoff_;
  QCheckBox* dtr_;
  QCheckBox* rts_;
  QRadioButton* protocol_[wizard::kProtocolCount];
  QButtonGroup* dataGroup_;
  QButtonGroup* stopGroup_;
  QButtonGroup* protocolGroup_;
  QCheckBox* nesting_;
};

}  // namespace outrig::ui
