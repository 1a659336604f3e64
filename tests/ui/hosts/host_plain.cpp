// A host without Qt: loads the module, calls it, unloads it and loads it
// again. Prints one line per call and exits 0 when every result was the
// expected one.
//   host_plain MODULE properties   CallWizardDeviceProperties of a missing device, twice, then reload
//   host_plain MODULE thread       MyFunc from a second thread (refused)
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using PropertiesFn = int (*)(const char*, const char*, std::int64_t);
using RunFn = int (*)();

void* Load(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) std::printf("dlopen failed: %s\n", dlerror());
  return handle;
}

bool PropertiesTwice(const char* path) {
  void* handle = Load(path);
  if (!handle) return false;
  auto run = reinterpret_cast<PropertiesFn>(dlsym(handle, "CallWizardDeviceProperties"));
  bool ok = run != nullptr;
  for (int i = 0; ok && i < 2; ++i) {
    const int rc = run("", "NoSuchQueue", 0);
    std::printf("CallWizardDeviceProperties = %d\n", rc);
    ok = rc == 1;
  }
  std::printf("dlclose = %d\n", dlclose(handle));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: host_plain MODULE properties|thread\n");
    return 2;
  }
  const char* path = argv[1];
  if (!std::strcmp(argv[2], "properties")) {
    const bool ok = PropertiesTwice(path) && PropertiesTwice(path);
    std::printf("%s\n", ok ? "OK" : "FAILED");
    return ok ? 0 : 1;
  }
  if (!std::strcmp(argv[2], "thread")) {
    void* handle = Load(path);
    if (!handle) return 1;
    auto run = reinterpret_cast<RunFn>(dlsym(handle, "MyFunc"));
    int rc = 0;
    std::thread t([&] { rc = run ? run() : 0; });
    t.join();
    std::printf("MyFunc from a second thread = %d\n", rc);
    // Kept loaded: with no QApplication ever made nothing pins Qt, and
    // unloading QtCore loses 8 bytes of its own that a leak checker reports.
    (void)handle;
    return rc == -2 ? 0 : 1;
  }
  return 2;
}
