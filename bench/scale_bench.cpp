// How the operations on many devices grow: each case at 1,000 and at 10,000
// devices, so that the two lines of a case give its growth (linear: ten
// times; the goal is at most twelve).
//   BatchAdd/N     N devices of this computer added as one batch
//                  (manager::AddLocalDevices: each add checks the list and
//                  the file, under the lock, for its name) into a file that
//                  holds none yet, then the one replace;
//   Import/N       an import of a document of N devices into an empty file;
//   Load/N         Load of a file of N devices of this computer (what `list`
//                  and the device manager read first).
// The check's growth is check_bench's CheckWholeFile.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "transfer/transfer.h"
#include "manager/device_operations.h"
#include "manager/import_operation.h"
#include "registry/device_registry.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

constexpr char kComputer[] = "TESTPC";

// A file of `count` Plot devices of this computer, each with its section.
std::string ManyDevices(int count) {
  std::string listing = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";
  std::string sections;
  for (int i = 0; i < count; ++i) {
    const std::string q = "Queue" + std::to_string(i);
    listing += q + "=Plot\r\n";
    sections += "[\\\\TESTPC\\" + q + "]\r\nType=Plot\r\nDBFolder=/spool/" + q +
                "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\n"
                "Baud=9600\r\nParity=None\r\n";
  }
  return listing + sections;
}

struct Shop {
  Shop() : sandbox(kComputer), folder(sandbox / "spool"), file(folder + "/Zeq.ini") {
    std::filesystem::create_directories(folder);
  }
  test::ProfileSandbox sandbox;
  std::string folder;
  std::string file;
};

void BatchAdd(benchmark::State& state) {
  Shop shop;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    test::WriteWholeFile(shop.file, "[Computers]\r\nTESTPC=Local\r\n");
    DeviceRegistry registry(shop.folder, "Plot");
    (void)Load(registry);
    std::vector<manager::NewLocalDevice> devices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      DeviceEntry& e = devices[static_cast<std::size_t>(i)].entry;
      e.Computer = kComputer;
      e.Queue = "Queue" + std::to_string(i);
      e.DBFolder = "/spool/" + e.Queue;
      e.DriverName = "Others";
      e.MachineModel = "Plotters";
      devices[static_cast<std::size_t>(i)].settings.Line = "COM2:";
    }
    state.ResumeTiming();
    const manager::Result added = manager::AddLocalDevices(registry, devices);
    if (!added.Ok() || registry.DeviceCount() != count) {
      state.SkipWithError(("the batch failed: " + manager::MessageOf(added)).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BatchAdd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Import(benchmark::State& state) {
  Shop shop;
  const int count = static_cast<int>(state.range(0));
  test::WriteWholeFile(shop.file, ManyDevices(count));
  const transfer::ExportResult exported = transfer::ExportDevices(shop.file, "", kComputer);
  if (!exported.ok || exported.devices != count) {
    state.SkipWithError(("the export failed: " + exported.problem).c_str());
    return;
  }
  const std::string target = shop.folder + "/Target.ini";
  for (auto _ : state) {
    state.PauseTiming();
    test::WriteWholeFile(target, "");
    state.ResumeTiming();
    transfer::ImportOptions options;
    options.spoolerFile = target;
    const transfer::ImportResult result = manager::ImportDevices(exported.document, options, nullptr).import;
    if (result.status != transfer::ImportStatus::Imported || static_cast<int>(result.imported.size()) != count) {
      state.SkipWithError(("the import failed: " + result.problem).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Import)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void LoadMany(benchmark::State& state) {
  Shop shop;
  const int count = static_cast<int>(state.range(0));
  test::WriteWholeFile(shop.file, ManyDevices(count));
  for (auto _ : state) {
    DeviceRegistry registry(shop.folder, "Plot");
    if (Load(registry) != count) {
      state.SkipWithError(("not every device was loaded: " + std::to_string(registry.DeviceCount())).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(LoadMany)->Name("Load")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
