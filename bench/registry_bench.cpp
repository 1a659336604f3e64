// The registry on a local file of 1,000 devices (ten computers of this
// machine with 100 queues each, eight keys per device):
//   ParseSpoolerFile     one parse of the file's bytes (the unit for Load);
//   RewriteSpoolerFile   one write of one key through the engine (the unit for
//                        the operations: one rewrite of the file);
//   LoadCold / LoadWarm  Load after another program changed the file / on a
//                        file the engine has cached;
//   AddThenRemove        AddDevice (9 keys) and RemoveDevice (5 writes) of one device;
//   SetDefaultBetweenTwo SetDefault (2 keys), alternating between two devices.
// The operations write the file once each, so AddThenRemove should cost about
// two rewrites and SetDefaultBetweenTwo about one.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "config/ini/ini_document.h"
#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "registry/device_registry.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

constexpr int kComputers = 10;
constexpr int kQueuesEach = 100;

std::string SpoolerFileText() {
  std::string computers = "[General]\r\nDoneLength=10\r\n[Computers]\r\n";
  std::string listings;
  std::string sections;
  for (int c = 0; c < kComputers; ++c) {
    const std::string pc = "PC" + std::to_string(c);
    computers += pc + "=Local\r\n";
    std::string listing = "[\\\\" + pc + "]\r\n";
    for (int q = 0; q < kQueuesEach; ++q) {
      const std::string queue = "Q" + std::to_string(q);
      listing += queue + "=Plot\r\n";
      sections += "[\\\\" + pc + "\\" + queue + "]\r\nType=Plot\r\nDBFolder=/spool/" + pc + "/" + queue +
                  "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\n"
                  "Baud=9600\r\nParity=None\r\n";
    }
    listings += listing;
  }
  return computers + listings + "[Default]\r\nComputer=PC0\r\nQueue=Q0\r\n" + sections;
}

// A sandboxed machine whose spooler folder holds the 1,000-device file.
struct Fixture {
  Fixture() : sandbox("PC0"), folder(sandbox / "spool"), file(folder + "/Zeq.ini"), text(SpoolerFileText()) {
    std::filesystem::create_directories(folder);
    test::WriteWholeFile(file, text);
  }
  test::ProfileSandbox sandbox;
  std::string folder;
  std::string file;
  std::string text;
};

void ParseSpoolerFile(benchmark::State& state) {
  const std::string text = SpoolerFileText();
  for (auto _ : state) {
    ini::Document doc = ini::Document::Parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseSpoolerFile)->Unit(benchmark::kMillisecond);

void RewriteSpoolerFile(benchmark::State& state) {
  Fixture f;
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ini::WriteString("General", "Counter", std::to_string(++i).c_str(), f.file));
}
BENCHMARK(RewriteSpoolerFile)->Unit(benchmark::kMillisecond);

void LoadCold(benchmark::State& state) {
  Fixture f;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Another program's change: the cached copy no longer holds, and the
    // bytes differ, so the file is parsed again.
    test::WriteWholeFile(f.file, f.text + "[Stamp]\r\nN=" + std::to_string(++i) + "\r\n");
    state.ResumeTiming();
    DeviceRegistry registry(f.folder, "Plot");
    if (Load(registry) != kComputers * kQueuesEach) {
      state.SkipWithError(("not every device was loaded: " + std::to_string(registry.DeviceCount())).c_str());
      break;
    }
  }
}
BENCHMARK(LoadCold)->Unit(benchmark::kMillisecond);

void LoadWarm(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    DeviceRegistry registry(f.folder, "Plot");
    if (Load(registry) != kComputers * kQueuesEach) {
      state.SkipWithError(("not every device was loaded: " + std::to_string(registry.DeviceCount())).c_str());
      break;
    }
  }
}
BENCHMARK(LoadWarm)->Unit(benchmark::kMillisecond);

void AddThenRemove(benchmark::State& state) {
  Fixture f;
  DeviceRegistry registry(f.folder, "Plot");
  Load(registry);
  for (auto _ : state) {
    DeviceEntry e("Plot");
    e.Computer = "PC0";
    e.Queue = "Extra";
    e.DBFolder = "/spool/PC0/Extra";
    e.DriverName = "Others";
    e.MachineModel = "Plotters";
    if (AddDevice(registry, e) <= 0) {
      state.SkipWithError("AddDevice failed");
      break;
    }
    if (RemoveDevice(ProfileFile(registry.SpoolerFile), registry, DeviceEntry(registry.Entries.back())) < 0) {
      state.SkipWithError("RemoveDevice failed");
      break;
    }
  }
}
BENCHMARK(AddThenRemove)->Unit(benchmark::kMillisecond);

void SetDefaultBetweenTwo(benchmark::State& state) {
  Fixture f;
  DeviceRegistry registry(f.folder, "Plot");
  Load(registry);
  int i = 0;
  for (auto _ : state) {
    const DeviceEntry target = registry.Entries[static_cast<std::size_t>(++i % 2)];
    if (SetDefault(ProfileFile(registry.SpoolerFile), registry, target) == kSetDefaultFailed) {
      state.SkipWithError("SetDefault failed");
      break;
    }
  }
}
BENCHMARK(SetDefaultBetweenTwo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
