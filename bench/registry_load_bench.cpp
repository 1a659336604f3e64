// Loading a device list: a large local file, and a file whose remote
// computers never answer (each fetch waits out a time-out).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/dead_network.h"
#include "platform/files/file_system.h"
#include "registry/device_registry.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

using bench::DeadNetwork;

// Each queue appears twice, as a key in the computer's section and as a section of its own, so
// with an argument of 10 one Load meets 10 keys and 10 device sections.
void BM_LoadLocalDevices(benchmark::State& state) {
  test::ProfileSandbox sandbox("TESTPC");
  const std::string folder = sandbox / "spool";
  std::filesystem::create_directories(folder);
  std::string computer = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";
  // Collected apart from the listing: appended in turn, the next queue key would fall into the
  // device section before it instead of the computer's section.
  std::string devices;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string q = "Queue" + std::to_string(i);
    computer += q + "=Plot\r\n";
    devices += "[\\\\TESTPC\\" + q + "]\r\nType=Plot\r\nDBFolder=/q/" + q +
               "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\nBaud=9600\r\n";
  }
  test::WriteWholeFile(folder + "/Zeq.ini", computer + devices);
  for (auto _ : state) {
    DeviceRegistry registry(folder, "Plot");
    benchmark::DoNotOptimize(Load(registry));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadLocalDevices)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// Ten dead computers with three queues each cost one wait, not thirty.
void BM_LoadWithDeadComputers(benchmark::State& state) {
  test::ProfileSandbox sandbox("TESTPC");
  const std::string folder = sandbox / "spool";
  std::filesystem::create_directories(folder);
  std::string computers = "[Computers]\r\n";
  std::string sections;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string pc = "DEAD" + std::to_string(i);
    computers += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nQ1=Plot\r\nQ2=Plot\r\nQ3=Plot\r\n";
  }
  test::WriteWholeFile(folder + "/Zeq.ini", computers + sections);
  // At 50 ms for each fetch, ten computers asked one after another would take about 500 ms.
  DeadNetwork dead(std::chrono::milliseconds(50));
  platform::SetRemoteFiles(&dead);
  for (auto _ : state) {
    DeviceRegistry registry(folder, "Plot");
    Load(registry);
    // Unreachable entries are counted by queue, three for each computer: 10 computers must give
    // 30.
    if (registry.UnreachableComputers.size() != static_cast<std::size_t>(3 * state.range(0))) {
      state.SkipWithError("the dead computers were not all listed");
      // Leaves the loop instead of returning, so that the reset below still runs before dead is
      // destroyed.
      break;
    }
  }
  platform::SetRemoteFiles(nullptr);
}
// Wall time is measured because waiting out a time-out uses hardly any processor time.
BENCHMARK(BM_LoadWithDeadComputers)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
