// `outrig` without a command: loads liboutrig.so and runs its device manager.
// `outrig properties COMPUTER QUEUE`: the properties wizard of one device.
// `outrig watch`: listens for the spooler's change notice as the output
// spooler would and prints each one.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command.h"
#include "platform/install_layout.h"
#include "platform/program_path.h"

#if OUTRIG_WITH_UI
#include <QCoreApplication>
#include <QTimer>

#include "ui/dbus/spooler_bus.h"
#endif

namespace outrig::app {
namespace {

// OUTRIG_MODULE names the module outright; otherwise it is the one of the
// program's own layout: the installed module beside an installed program, or
// the build tree's.
std::string ModuleFile() {
  if (const char* own = std::getenv("OUTRIG_MODULE"); own && *own) return own;
  return platform::ModuleFileForProgram(platform::RunningProgramPath());
}

class Module {
 public:
  Module() {
    const std::string path = ModuleFile();
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) {
      std::fprintf(stderr, "outrig: no module at %s (set OUTRIG_MODULE to the path of liboutrig.so)\n",
                   path.empty() ? "(unknown)" : path.c_str());
      return;
    }
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) std::fprintf(stderr, "outrig: cannot load %s: %s\n", path.c_str(), ::dlerror());
  }
  ~Module() {
    if (handle_) ::dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  void* Find(const char* name) const {
    if (!handle_) return nullptr;
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) std::fprintf(stderr, "outrig: the module has no %s\n", name);
    return symbol;
  }

 private:
  void* handle_ = nullptr;
};

int RunDeviceManager() {
  Module module;
  auto run = reinterpret_cast<int (*)()>(module.Find("MyFunc"));
  if (!run) return kExitFailed;
  return run();
}

const bool g_defaultSet = (SetDefaultAction(&RunDeviceManager), true);

int RunProperties(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] == "--help") {
    std::fprintf(args.size() == 1 && args[0] == "--help" ? stdout : stderr,
                 "usage: outrig properties COMPUTER QUEUE\n"
                 "Opens the communication settings of the device QUEUE on COMPUTER (\"\" for this computer).\n");
    return kExitUsage;
  }
  Module module;
  auto run = reinterpret_cast<int (*)(const char*, const char*, std::int64_t)>(
      module.Find("CallWizardDeviceProperties"));
  if (!run) return kExitFailed;
  const int rc = run(args[0].c_str(), args[1].c_str(), 0);
  return rc == 1 ? kExitOk : kExitFailed;
}

const CommandRegistrar g_properties({"properties", "open the properties wizard of one device", &RunProperties});

#if OUTRIG_WITH_UI

// The program's own notices (for example `outrig settings`) go over D-Bus too.
ui::DbusSpoolerNotifier g_notifier;
const bool g_notifierSet = (platform::SetSpoolerNotifier(&g_notifier), true);

int RunWatch(const std::vector<std::string>& args) {
  int count = 0;
  int timeoutMs = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--count" && i + 1 < args.size()) {
      count = std::atoi(args[++i].c_str());
    } else if (args[i] == "--timeout-ms" && i + 1 < args.size()) {
      timeoutMs = std::atoi(args[++i].c_str());
    } else {
      std::fprintf(args[i] == "--help" ? stdout : stderr,
                   "usage: outrig watch [--count N] [--timeout-ms MS]\n"
                   "Owns the spooler's bus name %s and prints each change notice:\n"
                   "  notice message=1025 first=LEVEL second=0\n"
                   "Ends after N notices or MS milliseconds when given.\n",
                   ui::kSpoolerBusName);
      return args[i] == "--help" ? kExitOk : kExitUsage;
    }
  }
  static int argc = 1;
  static char arg0[] = "outrig";
  static char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  ui::SpoolerListener listener;
  QString error;
  if (!listener.Register(&error)) {
    std::fprintf(stderr, "outrig watch: %s\n", qPrintable(error));
    return kExitFailed;
  }
  int seen = 0;
  QObject::connect(&listener, &ui::SpoolerListener::received, &app, [&](int message, int first, int second) {
    std::printf("notice message=%d first=%d second=%d\n", message, first, second);
    std::fflush(stdout);
    if (count > 0 && ++seen >= count) QCoreApplication::exit(kExitOk);
  });
  if (timeoutMs > 0) QTimer::singleShot(timeoutMs, &app, [] { QCoreApplication::exit(kExitFailed); });
  std::printf("watching %s\n", ui::kSpoolerBusName);
  std::fflush(stdout);
  return app.exec();
}

const CommandRegistrar g_watch({"watch", "print the spooler's change notices as they come", &RunWatch});

#endif

}  // namespace
}  // namespace outrig::app
