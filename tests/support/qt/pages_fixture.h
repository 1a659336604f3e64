#pragma once
// A machine for the page tests: a sandbox named TESTPC, a port tree of its
// own (COM1:, COM2:, LPT1:), no print server, Samba's share commands
// answered from a script, a folder chooser that answers from the test, and
// the wizard's questions answered by a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QLineEdit>
#include <QRadioButton>
#include <QWizard>
#include <filesystem>
#include <string>

#include "config/folders.h"
#include "platform/processes/command_runner.h"
#include "platform/ports/ports.h"
#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"
#include "tests/support/fake_runner.h"
#include "tests/support/installed.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/qt/modal_driver.h"
#include "tests/support/qt/ui_fixture.h"  // Control<T>(parent, id), the private bus
#include "ui/CNetConnect.h"
#include "ui/CPlotterWizard.h"
#include "ui/folder_chooser.h"

namespace outrig::test {

class PagesTest : public ::testing::Test {
 protected:
  PagesTest() : noPrinter_("CUPS_SERVER", std::string("127.0.0.1:1")) {
    namespace fs = std::filesystem;
    // The private bus from the first test on: a session bus that Qt once
    // found missing stays missing for the rest of the process.
    PrivateSessionBus();
    for (const char* tty : {"ttyS0", "ttyS1"}) {
      fs::create_directories(sandbox_ / (std::string("sys/devices/") + tty));
      fs::create_directories(sandbox_ / (std::string("sys/class/tty/") + tty));
      fs::create_directory_symlink(sandbox_ / (std::string("sys/devices/") + tty),
                                   sandbox_ / (std::string("sys/class/tty/") + tty + "/device"));
      WriteWholeFile(sandbox_ / (std::string("sys/class/tty/") + tty + "/type"), "4\n");
    }
    fs::create_directories(sandbox_ / "sys/class/printer/lp0");
    runner_.Shares("");
  }

  std::string SpoolerFile() const { return SpoolerFolder() + "/Zeq.ini"; }
  std::string SpoolerText() const { return ReadWholeFile(SpoolerFile()); }

  ProfileSandbox sandbox_{"TESTPC"};
  ScopedEnv noPrinter_;
  FakeRunner runner_;
  ScriptedPrompter prompter_;
  std::string chosenFolder;
  std::vector<std::string> chooserTitles, chooserStarts;
  const Installed<platform::SetPortsRoot> installedPorts_{sandbox_.root().path()};
  // The programs a test runs read the fake tree from the environment.
  const ScopedEnv portsEnv_{"OUTRIG_PORTS_ROOT", sandbox_.root().path()};
  const Installed<platform::SetRunner> installedRunner_{&runner_};
  const Installed<ui::SetFolderChooser> installedChooser_{[this](QWidget*, const QString& title, const QString& start) {
    chooserTitles.push_back(title.toStdString());
    chooserStarts.push_back(start.toStdString());
    return QString::fromStdString(chosenFolder);
  }};
};

// Counts the spooler notices instead of sending them.
class CountingNotifierForPages final : public platform::SpoolerNotifier {
 public:
  bool Post(int, int, int) override {
    ++posts;
    return true;
  }
  int posts = 0;

 private:
  const Installed<platform::SetSpoolerNotifier> installed_{this};
};

inline bool OnPage(QWizard* w, int id) { return w->currentId() == id; }
inline bool CanPress(QWizard* w, QWizard::WizardButton b) {
  return w->button(b)->isVisible() && w->button(b)->isEnabled();
}

// Queues the location page's step as the tests name it, "location": Next
// with the page's own choice, once Next can be pressed.
inline void PassLocationPage(ModalDriver& driver) {
  driver.On<ui::CPlotterWizard>(
      "location", [](ui::CPlotterWizard* w) { w->next(); }, {},
      [](ui::CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
}

// Queues the steps up to the name page for the tests that watch its focus:
// the wizard made the active window on the location page (focus moves only
// inside the active window), then Next there and on the communication page.
inline void ActiveUpToTheNamePage(ModalDriver& driver) {
  driver.On<ui::CPlotterWizard>(
      "location",
      [](ui::CPlotterWizard* w) {
        QApplication::setActiveWindow(w);
        w->next();
      },
      {}, [](ui::CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
  driver.On<ui::CPlotterWizard>(
      "communication", [](ui::CPlotterWizard* w) { w->next(); }, {},
      [](ui::CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
}

// Queues the location page's step: "Network Computer", then Next.
inline void ChooseNetworkComputer(ModalDriver& driver) {
  driver.On<ui::CPlotterWizard>(
      "location page",
      [](ui::CPlotterWizard* w) {
        Control<QRadioButton>(w, 1014)->click();
        w->next();
      },
      {}, [](ui::CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
}

// Runs the event loop until the network page of `w` no longer waits on the
// network (its walks and connections run off the window's thread); false
// when it still waits after `ms`.
inline bool WaitForNetworkPage(QWizard* w, int ms = 10000) {
  auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
  if (page == nullptr) return false;
  QElapsedTimer clock;
  clock.start();
  while (page->Busy() && clock.elapsed() < ms) QTest::qWait(2);
  return !page->Busy();
}

// Types `name` into the network page's computer edit, presses Connect and
// waits for the answer.
inline bool ConnectTo(QWizard* w, const QString& name) {
  Control<QLineEdit>(w, 1208)->setText(name);
  Control<QAbstractButton>(w, 1209)->click();
  return WaitForNetworkPage(w);
}

// Picks the item of a combo box by its text, as the user would.
inline void Pick(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  box->setCurrentIndex(i);
  emit box->activated(i);
}

}  // namespace outrig::test
