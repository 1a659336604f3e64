// The exported entry points and the module's load and unload steps.

#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/discovery/discovery_network.h"
#include "platform/machine/machine.h"
#include "platform/machine/module_path.h"
#include "platform/machine/sheet_outcome.h"
#include "platform/network/network_enumerator.h"
#include "platform/ports/print_test.h"
#include "platform/smb/smb_file_system.h"
#include "config/profile.h"
#include "registry/device_registry.h"
#include "resources/string_table.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"
#include "platform/bus/dbus/spooler_bus.h"
#include "ui/module_resources.h"
#include "ui/outrig_module.h"
#include "ui/translations.h"
#include "text/cp1252.h"

namespace outrig::ui {
namespace {

// The module's record, filled when the library is loaded and emptied when it
// is unloaded: the change notice goes over D-Bus while the module is loaded,
// and the folders that lie by the module are this file's. The stand-ins live
// in liboutrig-platform, which the host may share (the program outrig does)
// and which can outlive the module: whatever of the module it still holds
// when the module goes is taken out again, so that nothing there points into
// a file that is no longer loaded.
class ModuleRecord {
 public:
  ModuleRecord() {
    platform::SetSpoolerNotifier(&notifier_);
    // Resolved while the library loads, before the host can change folder.
    const std::string own = platform::ModulePathOf(reinterpret_cast<const void*>(&OwnAddress));
    if (std::optional<std::string> named = text::Utf8ToCp1252(own); named && !named->empty()) {
      platform::UseModuleFile(*named);
      named_ = true;
    }
  }
  ~ModuleRecord() {
    if (&platform::ThisSpoolerNotifier() == &notifier_) platform::SetSpoolerNotifier(nullptr);
    if (remote_ && platform::RemoteFiles() == remote_) platform::SetRemoteFiles(nullptr);
    if (network_ && platform::InstalledNetwork() == network_) platform::SetNetwork(nullptr);
    if (platform::InstalledPrintTester() == &platform::TestPrintDestination) platform::SetPrintTester(nullptr);
    ForgetShownLookup();
    if (named_) platform::UseModuleFile("");
  }
  ModuleRecord(const ModuleRecord&) = delete;
  ModuleRecord& operator=(const ModuleRecord&) = delete;

  // Other computers' files are reached over SMB, and the network
  // neighbourhood is found by the SMB browse lists, WS-Discovery and DNS-SD,
  // unless the host (or a test) has installed readers of its own.
  void InstallNetworkReaders() {
    if (!platform::RemoteFiles()) {
      platform::InstallSmbFiles();
      remote_ = platform::RemoteFiles();
    }
    if (!platform::InstalledNetwork()) {
      platform::InstallDiscoveryNetwork();
      network_ = platform::InstalledNetwork();
    }
  }

 private:
  static void OwnAddress() {}

  DbusSpoolerNotifier notifier_;
  bool named_ = false;
  platform::FileSystem* remote_ = nullptr;
  platform::NetworkEnumerator* network_ = nullptr;
};
ModuleRecord g_moduleRecord;

bool OnMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

// The host's QApplication when it has one; otherwise one made for the call.
class AppScope {
 public:
  // The application, in the user's language.
  AppScope() {
    state_ = Open();
    if (state_ > 0) UseLanguage(QLocale::system());
  }
  bool Usable() const { return state_ > 0; }
  int Refusal() const { return state_; }

 private:
  int Open() {
    if (QCoreApplication* core = QCoreApplication::instance()) {
      if (QThread::currentThread() != core->thread()) return OUTRIG_WRONG_THREAD;
      return qobject_cast<QApplication*>(core) ? 1 : kResultNoDialog;
    }
    if (!OnMainThread()) return OUTRIG_WRONG_THREAD;
    // QApplication keeps references to argc and argv.
    static int argc = 1;
    static char arg0[] = "outrig";
    static char* argv[] = {arg0, nullptr};
    owned_ = std::make_unique<QApplication>(argc, argv);
    return 1;
  }

  std::unique_ptr<QApplication> owned_;
  int state_ = 0;
};

void InstallNetworkReaders() { g_moduleRecord.InstallNetworkReaders(); }

// OUTRIG_SCREENSHOT=FILE: once the device manager (or the properties sheet)
// is on screen, a picture of it is saved to FILE and the window is cancelled. Pictures for the
// documentation and checks of an installed copy so need neither a display
// nor a person.
void PictureAndCancelWhenShown(QDialog& dialog) {
  const QString file = qEnvironmentVariable("OUTRIG_SCREENSHOT");
  if (file.isEmpty()) return;
  auto* poll = new QTimer(&dialog);
  QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, file] {
    if (!dialog.isVisible()) return;
    poll->stop();
    if (!dialog.grab().save(file, "PNG"))
      std::fprintf(stderr, "outrig: cannot write the picture %s\n", qPrintable(file));
    dialog.reject();
  });
  poll->start(10);
}

// A folder or computer name that the files' code page cannot hold leaves the
// module nowhere to work: it says so, naming the name and the way out, before
// any window reads or writes a file.
bool NamesHold() {
  const std::optional<outrig::text::Phrase> why = outrig::NameTheFilesCannotHold();
  if (!why) return true;
  // The names are UTF-8 here: the code page is what cannot hold them.
  std::vector<std::string> values(why->values.begin(), why->values.end());
  const QString pattern = QCoreApplication::translate(outrig::text::kShownTextContext, why->pattern.c_str());
  QMessageBox::warning(nullptr, Res(outrig::text_id::kError),
                       QString::fromStdString(outrig::text::Fill(pattern.toStdString(), values)));
  return false;
}

int RunManager(CTarnwickDlg& dialog) {
  PictureAndCancelWhenShown(dialog);
  return dialog.RunModal();
}

int RunDeviceManager() {
  AppScope app;
  if (!app.Usable()) return app.Refusal();
  if (!NamesHold()) return kResultNoDialog;
  InstallNetworkReaders();
  CTarnwickDlg dialog;
  return RunManager(dialog);
}

}  // namespace
}  // namespace outrig::ui

using namespace outrig::ui;

extern "C" int CallWizardOutrig(const char*, int64_t) {
  AppScope app;
  if (!app.Usable()) return app.Refusal();
  ModuleResourceScope resources;
  if (!NamesHold()) return kResultNoDialog;
  InstallNetworkReaders();
  CTarnwickDlg dialog;
  return RunManager(dialog);
}

extern "C" int CallWizardDeviceProperties(const char* computer, const char* queue, int64_t) {
  AppScope app;
  if (!app.Usable()) return app.Refusal();
  ModuleResourceScope resources;
  if (!NamesHold()) return kResultNoDialog;
  InstallNetworkReaders();
  const std::string computerName = computer ? computer : "";
  const std::string queueName = queue ? queue : "";
  // The device manager only owns the registry here; its window is never made.
  CTarnwickDlg owner;
  outrig::Load(owner.Registry());
  if (owner.Registry().FindAndSelect(queueName, &computerName) >= 0) {
    CPlotterWizard sheet(&owner.Registry(), CPlotterWizard::PropertiesMode{});
    PictureAndCancelWhenShown(sheet);
    const int ended = sheet.exec();
    if (std::getenv(outrig::platform::kSheetOutcomeVariable) != nullptr)
      ::setenv(outrig::platform::kSheetOutcomeVariable, ended == QDialog::Accepted ? "accepted" : "cancelled", 1);
  }
  return 1;
}

extern "C" int CallDeviceProperties(int64_t, const char*, int64_t) { return RunDeviceManager(); }

extern "C" int DoDevicePropertiesDlg(const char*, const char*, int64_t) { return RunDeviceManager(); }

extern "C" int MyFunc(void) { return RunDeviceManager(); }
