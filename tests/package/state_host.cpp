// A host that links liboutrig-platform, as the program outrig does, and loads
// the module by its path: what the module installs when it is loaded (its
// change notice, its own file as the module whose folders are used) must be
// the host's state too, since both hold the one copy. Prints one line per
// finding and exits 0 when each is as expected.
//   state_host MODULE
#include <dlfcn.h>
#include <limits.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/bus/spooler_notifier.h"
#include "platform/machine/machine.h"
#include "text/cp1252.h"

namespace {

using namespace outrig;

bool Expect(bool holds, const char* what, const std::string& seen) {
  std::printf("%s: %s (%s)\n", holds ? "yes" : "NO", what, seen.c_str());
  return holds;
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
  const std::optional<std::string> module = text::Utf8ToCp1252(resolved);
  platform::SpoolerNotifier* const before = &platform::ThisSpoolerNotifier();
  const std::string ownFile = platform::ThisMachine().ModuleFilePath();

  void* handle = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::printf("dlopen failed: %s\n", ::dlerror());
    return 1;
  }
  bool ok = Expect(&platform::ThisSpoolerNotifier() != before, "the module's change notice is the host's", "");
  const std::string used = platform::ThisMachine().ModuleFilePath();
  ok = Expect(module && used == *module, "the module named is the file loaded", used) && ok;
  ok = Expect(used != ownFile, "before the load it was the host's own file", ownFile) && ok;
  // Kept loaded: Qt, which the module brings, is not made to be unloaded.
  return ok ? 0 : 1;
}
