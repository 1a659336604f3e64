// The troubleshooter's local checks over a file of many devices: a whole
// file (every check runs, nothing is found) and one in which every device
// has something to report. The goal is under a second for 1,000 devices.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "check/check.h"
#include "bench/dead_network.h"
#include "platform/files/file_system.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

// `count` devices of this computer, every fourth a Print device with its
// RIP queue, each with its queue folder; `damaged` leaves out each
// device's port and names a queue folder that is not there.
std::string MakeShop(const test::ProfileSandbox& sandbox, int count, bool damaged) {
  const std::string folder = sandbox / "spool";
  std::filesystem::create_directories(folder + "/CommDrivers");
  test::WriteWholeFile(folder + "/CommDrivers/Others.cnf", "[Plotters\\Comm]\r\n");
  std::string computer =
      "[Computers]\r\nTESTPC=Local\r\n[Default]\r\nComputer=TESTPC\r\nQueue=Queue0\r\n[\\\\TESTPC]\r\n";
  std::string devices;
  for (int i = 0; i < count; ++i) {
    const std::string q = "Queue" + std::to_string(i);
    const std::string queueFolder = sandbox / ("queues/" + q);
    if (!damaged) std::filesystem::create_directories(queueFolder);
    const bool print = i % 4 == 3;
    computer += q + (print ? "=Print\r\n" + q + "_Rip=Rip\r\n" : "=Plot\r\n");
    devices += "[\\\\TESTPC\\" + q + "]\r\nType=" + (print ? "Print" : "Plot") + "\r\nDBFolder=" + queueFolder +
               "\r\nDriverName=" + (print ? "LAN Printer" : "Others") +
               "\r\nMachineModel=Plotters\r\nServer=" + (print ? "Brisk.exe" : "KORVAL.EXE") + "\r\n" +
               (damaged ? "" : "Line=COM2:\r\n") + "CDriver=HPGL-LIN\r\n";
    if (print) {
      devices += "ModelPath=/m\r\nRipQueue=" + q + "_Rip\r\n[\\\\TESTPC\\" + q +
                 "_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=" + queueFolder + "\r\n";
    } else {
      devices +=
          "Baud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\n"
          "XonXoff=FALSE\r\n";
    }
  }
  const std::string file = folder + "/Zeq.ini";
  test::WriteWholeFile(file, computer + devices);
  return file;
}

void RunLocalChecks(benchmark::State& state, bool damaged) {
  test::ProfileSandbox sandbox("TESTPC");
  check::Options options;
  options.spoolerFile = MakeShop(sandbox, static_cast<int>(state.range(0)), damaged);
  options.remote = false;
  options.bus = false;
  std::size_t findings = 0;
  for (auto _ : state) {
    const check::Report report = check::RunChecks(options);
    findings = report.findings.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["findings"] = static_cast<double>(findings);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CheckWholeFile(benchmark::State& state) { RunLocalChecks(state, false); }
void BM_CheckDamagedFile(benchmark::State& state) { RunLocalChecks(state, true); }
BENCHMARK(BM_CheckWholeFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDamagedFile)->Arg(1000)->Unit(benchmark::kMillisecond);

using bench::DeadNetwork;

// Computers that never answer are asked side by side: ten of them with a
// 50 ms time-out should cost about one time-out, not ten.
void BM_CheckWithDeadComputers(benchmark::State& state) {
  test::ProfileSandbox sandbox("TESTPC");
  const std::string folder = sandbox / "spool";
  std::filesystem::create_directories(folder);
  std::string computers = "[Computers]\r\n";
  std::string sections;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string pc = "DEAD" + std::to_string(i);
    computers += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nQ1=Plot\r\nQ2=Plot\r\n";
  }
  test::WriteWholeFile(folder + "/Zeq.ini", computers + sections);
  DeadNetwork dead(std::chrono::milliseconds(50));
  platform::SetRemoteFiles(&dead);
  check::Options options;
  options.spoolerFile = folder + "/Zeq.ini";
  options.bus = false;
  for (auto _ : state) {
    const check::Report report = check::RunChecks(options);
    std::size_t unreachable = 0;
    for (const auto& f : report.findings) unreachable += f.id == "computer-unreachable" ? 1 : 0;
    if (unreachable != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("the dead computers were not all reported");
      break;
    }
  }
  platform::SetRemoteFiles(nullptr);
}
BENCHMARK(BM_CheckWithDeadComputers)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
