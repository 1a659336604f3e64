#include "tests/ui/ui_fixture.h"

#include <signal.h>
#include <stdio.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"

namespace outrig::test {
namespace {

class BusProcess {
 public:
  BusProcess() {
    // With --fork the launcher exits once the daemon runs, so pclose does not wait for the daemon
    // itself. The address is read first, then the pid.
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog 2>/dev/null", "r");
    if (!out) return;
    char line[1024];
    if (std::fgets(line, sizeof line, out)) address_ = Trim(line);
    if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    ::pclose(out);
    // Code that asks for the session bus now reaches this daemon, provided its first connection
    // comes after this call.
    if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~BusProcess() {
    // kill with 0 or -1 would signal a whole group of processes, so a pid that was not read must
    // not get here.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  const std::string& address() const { return address_; }

 private:
  static std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  std::string address_;
  int pid_ = -1;
};

}  // namespace

const std::string& PrivateSessionBus() {
  static BusProcess bus;
  return bus.address();
}

std::vector<std::string> RowQueues(QTreeWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
  return out;
}

// Gives the row only when exactly one is selected; otherwise a negative number that tells how many
// were: -1 for none, -3 for two.
int SelectedRowIndex(QTreeWidget* list) {
  const auto selected = list->selectedItems();
  return selected.size() == 1 ? list->indexOfTopLevelItem(selected.first()) : -1 - static_cast<int>(selected.size());
}

bool PressBox(QWidget* widget, int standardButton) {
  auto* box = qobject_cast<QMessageBox*>(widget);
  if (!box) return false;
  QAbstractButton* b = box->button(static_cast<QMessageBox::StandardButton>(standardButton));
  if (!b) return false;
  b->click();
  return true;
}

SpoolerCatcher::SpoolerCatcher() {
  const std::string& address = PrivateSessionBus();
  if (address.empty()) return;
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("catcher"));
  // Connected before Register, so a notice that arrives right after registration is not lost.
  QObject::connect(&listener_, &ui::SpoolerListener::received,
                   [this](int m, int a, int b) { notices.push_back({m, a, b}); });
  registered_ = listener_.Register(bus, nullptr);
}

SpoolerCatcher::~SpoolerCatcher() {
  {
    // The inner scope drops this handle before disconnectFromBus, since Qt closes a connection
    // only when no copy of it is left. The next catcher uses the same connection name.
    QDBusConnection bus(QStringLiteral("catcher"));
    bus.unregisterService(QString::fromLatin1(ui::kSpoolerBusName));
    bus.unregisterObject(QString::fromLatin1(ui::kSpoolerObjectPath));
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("catcher"));
}

const char kFiveDevices[] =
    "[General]\r\nLastComputerQueue=\r\n"
    "[Computers]\r\nTESTPC=Local\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=E\r\n"
    "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\nC=Plot\r\nD=Plot\r\nE=Plot\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n"
    "[\\\\TESTPC\\C]\r\nType=Plot\r\nDBFolder=/q/C\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "[\\\\TESTPC\\D]\r\nType=Plot\r\nDBFolder=/q/D\r\n"
    "[\\\\TESTPC\\E]\r\nType=Plot\r\nDBFolder=/q/E\r\n";

UiTest::UiTest() : sandbox_("TESTPC") {
  std::filesystem::create_directories(SpoolerFolder());
  platform::SetRemoteFiles(&remote_);
  platform::SetRunner(&runner_);
  runner_.Shares("");
  // Set Default records the last used queue in the file the first profile names.
  WriteProfileText("Plotter", "ZeqIniFile", SpoolerFile(), kFirstProfile);
}

// The platform holds bare pointers to runner_ and remote_, so both are taken back before the
// members are destroyed.
UiTest::~UiTest() {
  platform::SetRunner(nullptr);
  platform::SetRemoteFiles(nullptr);
}

void UiTest::WriteSpoolerFile(const std::string& text) { WriteWholeFile(SpoolerFile(), text); }

std::string UiTest::SpoolerValue(const std::string& section, const std::string& key) const {
  SelectSecondProfile(SpoolerFile());
  return ReadProfileText(section, key, "<missing>");
}

}  // namespace outrig::test
