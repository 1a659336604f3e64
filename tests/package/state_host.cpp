// A host that links liboutrig-platform, as the program outrig does, and loads
// the module by its path. What the module installs when it is loaded and
// called (its change notice, its own file as the module whose folders are
// used, its readers of other computers, its lookup of the core's texts) must
// be the host's state too, since both hold the one copy; and when the module
// is unloaded, that state must hold nothing of it any more, since the
// library outlives the module. Works in a sandbox folder of its own, prints
// one line per finding and exits 0 when each is as expected.
//   state_host MODULE
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/bus/spooler_notifier.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/network/network_enumerator.h"
#include "platform/ports/print_test.h"
#include "text/cp1252.h"
#include "text/shown_text.h"

namespace {

using namespace outrig;

using PropertiesFn = int (*)(const char*, const char*, std::int64_t);

bool Expect(bool holds, const char* what, const std::string& seen = "") {
  std::printf("%s: %s%s\n", holds ? "yes" : "NO", what, seen.empty() ? "" : (" (" + seen + ")").c_str());
  return holds;
}

// Loads the module and calls it for a device that is not there, which shows
// no window but sets the module up as for any call.
void* LoadAndCall(const char* path, bool& ok) {
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::printf("dlopen failed: %s\n", ::dlerror());
    ok = false;
    return nullptr;
  }
  auto call = reinterpret_cast<PropertiesFn>(::dlsym(handle, "CallWizardDeviceProperties"));
  ok = Expect(call && call("", "NoSuchQueue", 0) == 1, "the module was called") && ok;
  return handle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: state_host MODULE\n");
    return 2;
  }
  char resolved[PATH_MAX];
  if (!realpath(argv[1], resolved)) {
    std::fprintf(stderr, "state_host: %s cannot be resolved\n", argv[1]);
    return 2;
  }
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "outrig-state-host.XXXXXX";
  std::string sandbox = base.string();
  if (!mkdtemp(sandbox.data())) {
    std::fprintf(stderr, "state_host: no sandbox folder\n");
    return 2;
  }
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) setenv(name, sandbox.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (sandbox + "/etc").c_str(), 1);
  setenv("OUTRIG_PROGRAMDATA", (sandbox + "/programdata").c_str(), 1);
  setenv("OUTRIG_COMPUTER_NAME", "TESTPC", 1);
  setenv("OUTRIG_SMB_CONF", "/nonexistent", 1);
  setenv("XDG_RUNTIME_DIR", sandbox.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A language the module has texts for: it installs its lookup of them.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  unsetenv("LANGUAGE");

  const std::optional<std::string> module = text::Utf8ToCp1252(resolved);
  platform::SpoolerNotifier* const before = &platform::ThisSpoolerNotifier();
  const std::string ownFile = platform::ThisMachine().ModuleFilePath();
  bool ok = true;

  void* handle = LoadAndCall(argv[1], ok);
  if (!handle) return 1;
  ok = Expect(&platform::ThisSpoolerNotifier() != before, "the module's change notice is the host's") && ok;
  const std::string used = platform::ThisMachine().ModuleFilePath();
  ok = Expect(module && used == *module, "the module named is the file loaded", used) && ok;
  ok = Expect(used != ownFile, "before the load it was the host's own file", ownFile) && ok;
  ok = Expect(platform::RemoteFiles() != nullptr && platform::InstalledNetwork() != nullptr,
              "the module's readers of other computers are the host's") &&
       ok;
  ok = Expect(text::InstalledShownLookup() != nullptr, "the module's lookup of the core's texts is the host's") && ok;

  ::dlclose(handle);
  const bool unloaded = ::dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) == nullptr;
  ok = Expect(unloaded, "the module was unloaded") && ok;
  if (unloaded) {
    ok = Expect(&platform::ThisSpoolerNotifier() == before, "its change notice is gone") && ok;
    ok = Expect(platform::ThisMachine().ModuleFilePath() == ownFile, "its file is no longer named") && ok;
    ok = Expect(platform::RemoteFiles() == nullptr && platform::InstalledNetwork() == nullptr,
                "its readers of other computers are gone") &&
         ok;
    ok = Expect(text::InstalledShownLookup() == nullptr, "its lookup of the core's texts is gone") && ok;
    ok = Expect(platform::InstalledPrintTester() == nullptr, "no print test of it is left") && ok;
  }
  // Loaded again, it sets itself up again. Kept loaded then: the process ends.
  handle = LoadAndCall(argv[1], ok);
  ok = Expect(handle && platform::RemoteFiles() != nullptr, "loaded again, it installs its readers again") && ok;

  std::error_code ec;
  std::filesystem::remove_all(sandbox, ec);
  return ok ? 0 : 1;
}
