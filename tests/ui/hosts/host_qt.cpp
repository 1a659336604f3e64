// A host that is a Qt program with its own application object.
//   host_qt MODULE        MyFunc closed with Close (1), DoDevicePropertiesDlg
//                         cancelled (2); the host's QApplication stays and
//                         its own event loop runs afterwards
//   host_qt MODULE core   a QCoreApplication host: MyFunc refuses with -1
#include <dlfcn.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Answers the device manager when it shows: records its list label, then
// closes it with Close or cancels it.
void AnswerDeviceManager(bool useClose, QString* seenLabel) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, useClose, seenLabel] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String("IDD_102") || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    // The label's text less its mnemonic marker.
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("IDC_1211")))
      *seenLabel = label->text().remove(QLatin1Char('&'));
    if (useClose) {
      if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("IDC_1"))) close->click();
    } else {
      dialog->reject();
    }
  });
  poll->start(5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: host_qt MODULE [core]\n");
    return 2;
  }
  const bool coreOnly = argc > 2 && !std::strcmp(argv[2], "core");
  std::unique_ptr<QCoreApplication> app(coreOnly ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::printf("dlopen failed: %s\n", dlerror());
    return 1;
  }
  auto myFunc = reinterpret_cast<int (*)()>(dlsym(handle, "MyFunc"));
  auto doDlg =
      reinterpret_cast<int (*)(const char*, const char*, std::int64_t)>(dlsym(handle, "DoDevicePropertiesDlg"));
  if (!myFunc || !doDlg) return 1;
  if (coreOnly) {
    const int rc = myFunc();
    std::printf("MyFunc with a QCoreApplication host = %d\n", rc);
    dlclose(handle);
    return rc == -1 ? 0 : 1;
  }
  QString label1, label2;
  AnswerDeviceManager(true, &label1);
  const int closed = myFunc();
  AnswerDeviceManager(false, &label2);
  const int cancelled = doDlg("ignored", nullptr, 42);
  std::printf("MyFunc = %d (list label \"%s\")\n", closed, qPrintable(label1));
  std::printf("DoDevicePropertiesDlg = %d (list label \"%s\")\n", cancelled, qPrintable(label2));
  const bool same = QCoreApplication::instance() == app.get();
  std::printf("host application still the instance: %s\n", same ? "yes" : "no");
  QLabel after(QStringLiteral("the host's own window"));
  after.show();
  QTimer::singleShot(20, app.get(), &QCoreApplication::quit);
  const int loop = app->exec();
  std::printf("host event loop = %d\n", loop);
  // Kept loaded (unloading is the plain host's test): unloading drops the SMB
  // libraries' thread-local blocks, and the leak checker of a sanitized build
  // then walks their stale ranges at exit and dies, depending on heap layout.
  (void)handle;
  const bool ok = closed == 1 && cancelled == 2 && same && loop == 0 && label1 == QLatin1String("Install Plotters:");
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}
