#pragma once
// Shared by the dialog tests: a sandboxed machine named TESTPC with a spooler
// configuration file of its own, other computers that never answer, a Samba
// that answers from a script, a private session bus, and helpers to find the
// controls of a dialog by their ids.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDBusConnection>
#include <QLabel>
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "config/folders.h"
#include "config/profile.h"
#include "platform/processes/command_runner.h"
#include "tests/support/fake_runner.h"
#include "tests/support/installed.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"
#include "tests/support/qt/modal_driver.h"
#include "ui/SheetPage.h"
#include "platform/bus/dbus/spooler_bus.h"

namespace outrig::test {

// A dbus-daemon of this test process, started on first use and stopped when
// the process ends; DBUS_SESSION_BUS_ADDRESS points at it.
const std::string& PrivateSessionBus();

// The control with id `id` (object name "IDC_<id>") inside `parent`.
template <class T>
T* Control(QWidget* parent, int id) {
  return parent->findChild<T*>(QStringLiteral("IDC_%1").arg(id));
}

// The text as the user reads it: a mnemonic's "&" is drawn as an underline,
// "&&" as one "&".
inline QString VisibleText(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text.at(i) == QLatin1Char('&')) text.remove(i, 1);
  return text;
}

inline QString LabelText(QWidget* parent, int id) {
  QLabel* label = Control<QLabel>(parent, id);
  return label ? VisibleText(label->text()) : QStringLiteral("<no control %1>").arg(id);
}

// Queue texts of the rows of a device list, and the selected row index.
std::vector<std::string> RowQueues(QTreeWidget* list);
int SelectedRowIndex(QTreeWidget* list);

// The device manager's list (control 1008) inside `dialog`.
inline QTreeWidget* ListOf(QWidget* dialog) { return Control<QTreeWidget>(dialog, 1008); }
// Makes row `row` of the device manager's list the one selected row.
void SelectRow(QWidget* dialog, int row);
// Clicks button `id` of `parent`; a missing button fails the test.
void Click(QWidget* parent, int id);

// Presses the button of a message box with this role, when the box has it.
bool PressBox(QWidget* box, int standardButton);

// Receives the spooler's notices on a connection of its own.
class SpoolerCatcher {
 public:
  SpoolerCatcher();
  ~SpoolerCatcher();
  bool registered() const { return registered_; }
  struct Notice {
    int message, first, second;
  };
  std::vector<Notice> notices;

 private:
  ui::SpoolerListener listener_;
  bool registered_ = false;
};

// Five devices of this computer, A to E, with E the default. C is shared on
// the network as \\PC7\Cutter.
extern const char kFiveDevices[];

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  std::string SpoolerFile() const { return SpoolerFolder() + "/Zeq.ini"; }
  void WriteSpoolerFile(const std::string& text);
  std::string SpoolerText() const { return ReadWholeFile(SpoolerFile()); }
  // The value of `key` in `section` of the spooler configuration file.
  std::string SpoolerValue(const std::string& section, const std::string& key) const;

  ProfileSandbox sandbox_;
  MemoryRemoteFiles remote_;
  FakeRunner runner_;
  const Installed<platform::SetRemoteFiles> installedRemote_{&remote_};
  const Installed<platform::SetRunner> installedRunner_{&runner_};
};

}  // namespace outrig::test
