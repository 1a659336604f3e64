/*
 * Runs a private D-Bus daemon, finds and presses dialog controls, records spooler notices and
 * prepares the machine for UiTest. PrivateSessionBus() starts the daemon on first use, and
 * SpoolerCatcher connects to the address it returns. UiTest creates the spooler folder and names
 * its file in the first profile, while SpoolerValue() reads that file back as the second profile.
 */
#include "tests/support/installed.h"
#include "tests/support/qt/ui_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <cstdlib>
#include <memory>

#include "platform/files/file_system.h"

namespace outrig::test {
namespace {

// The daemon is this process's child and gets SIGTERM when this process
// ends in any way, a time-out's SIGKILL included, so none is ever left over.
class BusProcess {
 public:
  // The child's write end carries the address back, and the parent blocks until a newline or end
  // of file. The parent closes its own copy of that end first; otherwise a failed exec would never
  // produce end of file. On failure address_ stays empty.
  BusProcess() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // If the parent died before prctl() took effect, no death signal would come, so the child
      // compares with the pid taken before the fork.
      if (::getppid() != parent) ::_exit(1);
      ::close(fds[0]);
      const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) ::dup2(devnull, 2);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nosyslog", printAddress.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    address_ = line;
    if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~BusProcess() {
    // pid_ is -1 when pipe() or fork() failed, and kill(-1) would signal every process it is
    // allowed to reach.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};

}  // namespace

const std::string& PrivateSessionBus() {
  // The death signal follows the thread that forked, so the first call belongs on a thread that
  // lasts as long as the tests.
  static BusProcess bus;
  return bus.address();
}

std::vector<std::string> RowQueues(QTreeWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
  return out;
}

void SelectRow(QWidget* dialog, int row) {
  QTreeWidget* list = ListOf(dialog);
  list->clearSelection();
  list->topLevelItem(row)->setSelected(true);
}

// ASSERT_NE returns from this function only; the caller carries on after the failure.
void Click(QWidget* parent, int id) {
  QAbstractButton* b = Control<QAbstractButton>(parent, id);
  ASSERT_NE(b, nullptr) << "button " << id;
  b->click();
}

// Without exactly one selected row the result encodes the count: none gives -1, two give -3.
int SelectedRowIndex(QTreeWidget* list) {
  const auto selected = list->selectedItems();
  return selected.size() == 1 ? list->indexOfTopLevelItem(selected.first()) : -1 - static_cast<int>(selected.size());
}

// False also for null or a widget that is no message box. The number is a
// QMessageBox::StandardButton value.
bool PressBox(QWidget* widget, int standardButton) {
  auto* box = qobject_cast<QMessageBox*>(widget);
  if (!box) return false;
  QAbstractButton* b = box->button(static_cast<QMessageBox::StandardButton>(standardButton));
  if (!b) return false;
  b->click();
  return true;
}

// The connection name is fixed, so only one catcher may live at a time. Without a bus, registered_
// stays false.
SpoolerCatcher::SpoolerCatcher() {
  const std::string& address = PrivateSessionBus();
  if (address.empty()) return;
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("catcher"));
  QObject::connect(&listener_, &ui::SpoolerListener::received, [this](int m, int a, int b) {
    notices.push_back({m, a, b});
  });
  registered_ = listener_.Register(bus, nullptr);
}

SpoolerCatcher::~SpoolerCatcher() {
  {
    // The scope drops this handle before disconnectFromBus(), since Qt keeps a connection open
    // while handles to it remain.
    QDBusConnection bus(QStringLiteral("catcher"));
    bus.unregisterService(QString::fromLatin1(ui::kSpoolerBusName));
    bus.unregisterObject(QString::fromLatin1(ui::kSpoolerObjectPath));
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("catcher"));
}

// Each device appears twice, as a key under [\\TESTPC] and as a section of its own; keep both in
// step.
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

// Members are constructed before this body, so the sandbox's environment is already in place here.
UiTest::UiTest() : sandbox_("TESTPC") {
  std::filesystem::create_directories(SpoolerFolder());
  runner_.Shares("");
  // Set Default records the last used queue in the file the first profile names.
  WriteProfileText("Plotter", "ZeqIniFile", SpoolerFile(), kFirstProfile);
}

UiTest::~UiTest() = default;

void UiTest::WriteSpoolerFile(const std::string& text) { WriteWholeFile(SpoolerFile(), text); }

// Selects the file on each call, so an earlier selection does not matter. The marker tells an
// absent key from an empty value.
std::string UiTest::SpoolerValue(const std::string& section, const std::string& key) const {
  SelectSecondProfile(SpoolerFile());
  return ReadProfileText(section, key, "<missing>");
}

}  // namespace outrig::test
