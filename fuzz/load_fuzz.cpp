// libFuzzer target for Load over the spooler file's bytes. The input becomes
// the local spooler configuration file of a sandboxed machine named FUZZPC,
// and also the file of every other computer it lists (served from memory, as
// the network would serve it). Each kind is loaded, and a second pass loads
// the input only as another computer's file, listed by a fixed local file.
// Checks, on any input: Load never writes anything (the local file keeps its
// bytes, the spool folder holds nothing new, the network sees no write).

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/files/file_system.h"
#include "fuzz/fuzz_sandbox.h"
#include "registry/device_registry.h"

namespace {

using outrig::platform::FileError;
using outrig::platform::FileStamp;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "load_fuzz: %s\n", what);
    std::abort();
  }
}

// Every network file is the current input; any call that would change a
// remote file is a fault.
class InputNetwork final : public outrig::platform::ReadOnlyFileSystem {
 public:
  std::string bytes;
  FileStamp Stat(const std::string&) override {
    FileStamp s;
    s.exists = true;
    s.size = static_cast<std::int64_t>(bytes.size());
    s.modifiedNs = ++generation_;
    return s;
  }
  bool Exists(const std::string&) override { return true; }
  bool IsFolder(const std::string&) override { return false; }
  bool CanOpenForReading(const std::string&) override { return true; }
  FileError ReadFile(const std::string& path, std::string& out, FileStamp* stamp) override {
    out = bytes;
    if (stamp) *stamp = Stat(path);
    return FileError::None;
  }
  bool ClearReadOnly(const std::string&) override { return Fault(); }
  bool CopyFile(const std::string&, const std::string&, bool) override { return Fault(); }
  bool MakeFolder(const std::string&) override { return Fault(); }
  FileError ReplaceFile(const std::string&, const std::string&) override {
    Fault();
    return FileError::AccessDenied;
  }
  std::unique_ptr<outrig::platform::FileLock> LockForUpdate(const std::string&) override {
    Fault();
    return nullptr;
  }

 private:
  static bool Fault() {
    Check(false, "Load tried to change a remote file");
    return false;
  }
  std::int64_t generation_ = 0;
};

std::string g_spool;
InputNetwork g_network;

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) names.insert(e->d_name);
    closedir(dir);
  }
  return names;
}

void LoadEveryKind(const std::string& file) {
  const std::string before = outrig::fuzz::ReadSandboxFile(file);
  for (const char* kind : {"Plot", "Print", "Engrave", ""}) {
    outrig::DeviceRegistry registry(g_spool, kind);
    const int count = outrig::Load(registry);
    Check(count == registry.DeviceCount(), "Load's count is not the list's");
    for (auto& entry : registry.Entries) {
      outrig::DeviceEntry copy = entry;
      Check(registry.Contains(copy), "a loaded device is not found in its own list");
    }
  }
  Check(outrig::fuzz::ReadSandboxFile(file) == before, "Load changed the local file");
  Check(Entries(g_spool) == std::set<std::string>{".", "..", "Zeq.ini"}, "Load left something in the spool folder");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_spool = outrig::fuzz::MakeSandbox("load");
  outrig::platform::SetRemoteFiles(&g_network);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string file = g_spool + "/Zeq.ini";
  g_network.bytes = input;

  outrig::fuzz::WriteSandboxFile(file, input);
  LoadEveryKind(file);

  // The input as another computer's file only.
  outrig::fuzz::WriteSandboxFile(file,
                                 "[Computers]\r\nFUZZPC=Local\r\nPC7=\r\n[Default]\r\nComputer=PC7\r\nQueue=Q\r\n"
                                 "[\\\\PC7]\r\nQ=Plot\r\nL=Print\r\nL_Rip=Rip\r\nE=Engrave\r\n");
  LoadEveryKind(file);
  return 0;
}
