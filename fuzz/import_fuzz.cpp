// libFuzzer target for the import of device documents: the input is the
// document, imported into the spooler configuration file of a sandboxed
// machine named FUZZPC that already holds a device. Checks, on any input:
// the import returns (no exception leaves it), a dry run writes nothing, a
// refused import leaves the file byte for byte, and an imported one leaves a
// file that loads with the old device still there.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_sandbox.h"
#include "registry/device_registry.h"
#include "manager/import_operation.h"
#include "transfer/transfer.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "import_fuzz: %s\n", what);
    std::abort();
  }
}

const char kBase[] =
    "[Computers]\r\nFUZZPC=Local\r\n[\\\\FUZZPC]\r\nKeep=Plot\r\n"
    "[\\\\FUZZPC\\Keep]\r\nType=Plot\r\nDBFolder=/q/Keep\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n";

std::string g_spool;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_spool = outrig::fuzz::MakeSandbox("import");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  const std::string file = g_spool + "/Zeq.ini";
  outrig::fuzz::WriteSandboxFile(file, kBase);

  outrig::transfer::ImportOptions options;
  options.spoolerFile = file;
  options.dryRun = true;
  const outrig::transfer::ImportResult dry = outrig::manager::ImportDevices(document, options, nullptr).import;
  Check(outrig::fuzz::ReadSandboxFile(file) == kBase, "a dry run changed the file");

  // Skip keeps the device already there whatever the document says of it.
  options.dryRun = false;
  options.existing = outrig::transfer::Existing::Skip;
  const outrig::transfer::ImportResult r = outrig::manager::ImportDevices(document, options, nullptr).import;
  Check((r.status == outrig::transfer::ImportStatus::BadDocument) ==
            (dry.status == outrig::transfer::ImportStatus::BadDocument),
        "the dry run and the import judged the document differently");
  if (r.status != outrig::transfer::ImportStatus::Imported) {
    Check(outrig::fuzz::ReadSandboxFile(file) == kBase, "a refused import changed the file");
    Check(!r.problem.empty(), "a refusal without its reason");
    return 0;
  }
  outrig::DeviceRegistry registry(g_spool, "Plot");
  outrig::Load(registry);
  Check(registry.FileProblem == outrig::platform::FileError::None, "the imported file cannot be read");
  bool kept = false;
  for (const auto& e : registry.Entries) kept = kept || (e.Queue == "Keep" && e.DBFolder == "/q/Keep");
  Check(kept, "the import lost the device that was already there");
  return 0;
}
