// The INI engine on a spooler configuration file of 1,000 device sections of
// 20 keys each, about 617 KB (bench/ini_bench_file.h):
//   ParseFile            one parse of the file's bytes (the unit of comparison);
//   LoadFile             the file read from disk and parsed: a first read;
//   ReadEveryKey         every key read once, one at a time, through the
//                        profile layer with a select before each section's
//                        batch, starting from an empty cache;
//   ReadEveryKeyEngine   the same reads straight through the engine after one
//                        select of the file, from an empty cache;
//   WriteOneKey          one write into the file;
//   ReplaceFileOnly      the bare atomic replacement of the same bytes;
//   SelectUnchanged      a select and a read of a file already cached.
// The counter file_reads is the number of whole-file reads per iteration;
// parses (ReadEveryKey) is its time in parses of the file, each made beside
// it in the same iteration (bench::ParseRatio).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ini_bench_file.h"
#include "config/ini/ini_document.h"
#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "platform/files/file_system.h"
#include "platform/files/local_file_system.h"
#include "tests/support/counting_files.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace outrig;

using bench::KeyName;
using bench::kKeys;
using bench::kSections;
using bench::SectionName;

std::string LargeFile() { return bench::SpoolerFile(); }

using bench::MakeOld;

// A sandboxed profile layer with the large file selected as second profile.
struct Setup {
  test::ProfileSandbox sandbox;
  std::string path = sandbox / "Zeq.ini";
  test::CountingFiles files;
  Setup() {
    test::WriteWholeFile(path, LargeFile());
    MakeOld(path);
    platform::SetFiles(&files);
    SelectSecondProfile(path.c_str());
    char probe[8];
    ReadProfileString("General", "LastComputerQueue", "", probe, sizeof probe, kSecondProfile);
  }
  ~Setup() { platform::SetFiles(nullptr); }
};

void ParseFile(benchmark::State& state) {
  const std::string bytes = LargeFile();
  for (auto _ : state) {
    ini::Document doc = ini::Document::Parse(bytes);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ParseFile)->Unit(benchmark::kMillisecond);

void LoadFile(benchmark::State& state) {
  test::TempFolder folder;
  std::string path = folder / "Zeq.ini";
  test::WriteWholeFile(path, LargeFile());
  platform::LocalFileSystem files;
  for (auto _ : state) {
    std::string bytes;
    files.ReadFile(path, bytes, nullptr);
    ini::Document doc = ini::Document::Parse(bytes);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(LoadFile)->Unit(benchmark::kMillisecond);

void ReadEveryKeyEngine(benchmark::State& state) {
  Setup setup;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(SectionName(s));
  for (int k = 0; k < kKeys; ++k) keys.push_back(KeyName(k));
  char buffer[260];
  for (auto _ : state) {
    state.PauseTiming();
    ini::WriteString(nullptr, nullptr, nullptr, setup.path);
    state.ResumeTiming();
    ini::SelectFile(setup.path);
    for (const std::string& section : sections) {
      for (const std::string& key : keys) {
        std::size_t n = ini::GetString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, setup.path);
        if (n == 0) state.SkipWithError("a key was not found");
        benchmark::DoNotOptimize(buffer);
      }
    }
  }
}
BENCHMARK(ReadEveryKeyEngine)->Unit(benchmark::kMillisecond);

void ReadEveryKey(benchmark::State& state) {
  Setup setup;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(SectionName(s));
  for (int k = 0; k < kKeys; ++k) keys.push_back(KeyName(k));
  long reads = 0;
  char buffer[260];
  bench::ParseRatio ratio(LargeFile());
  for (auto _ : state) {
    state.PauseTiming();  // start from an empty cache; dropping the old copy is not part of reading
    ini::WriteString(nullptr, nullptr, nullptr, setup.path);
    setup.files.reads = 0;
    ratio.Parse();
    state.ResumeTiming();
    ratio.StartWork();
    for (const std::string& section : sections) {
      SelectSecondProfile(setup.path.c_str());
      for (const std::string& key : keys) {
        int n = ReadProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, kSecondProfile);
        if (n == 0) state.SkipWithError("a key was not found");
        benchmark::DoNotOptimize(buffer);
      }
    }
    ratio.EndWork();
    reads += setup.files.reads;
  }
  state.counters["file_reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
  state.counters["parses"] = ratio.Parses();
}
BENCHMARK(ReadEveryKey)->Unit(benchmark::kMillisecond);

// The same reads through a file handed down: opened once, every key read
// from it, as a load reads its registry's file.
void ReadEveryKeyOfAFile(benchmark::State& state) {
  Setup setup;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(SectionName(s));
  for (int k = 0; k < kKeys; ++k) keys.push_back(KeyName(k));
  long reads = 0;
  for (auto _ : state) {
    state.PauseTiming();  // start from an empty cache; dropping the old copy is not part of reading
    ini::WriteString(nullptr, nullptr, nullptr, setup.path);
    setup.files.reads = 0;
    state.ResumeTiming();
    const ProfileFile file(setup.path);
    for (const std::string& section : sections) {
      for (const std::string& key : keys) {
        const std::string value = file.Read(section, key, "", 260);
        if (value.empty()) state.SkipWithError("a key was not found");
        benchmark::DoNotOptimize(value);
      }
    }
    reads += setup.files.reads;
  }
  state.counters["file_reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReadEveryKeyOfAFile)->Unit(benchmark::kMillisecond);

void WriteOneKey(benchmark::State& state) {
  Setup setup;
  long i = 0;
  for (auto _ : state) {
    std::string value = std::to_string(i++);
    if (WriteProfileString(SectionName(500).c_str(), "Baud", value.c_str(), kSecondProfile) == 0) {
      state.SkipWithError("the write failed");
    }
  }
}
BENCHMARK(WriteOneKey)->Unit(benchmark::kMillisecond);

void ReplaceFileOnly(benchmark::State& state) {
  test::TempFolder folder;
  std::string path = folder / "Zeq.ini";
  const std::string bytes = LargeFile();
  platform::LocalFileSystem files;
  for (auto _ : state) {
    if (files.ReplaceFile(path, bytes) != platform::FileError::None) state.SkipWithError("replace failed");
  }
}
BENCHMARK(ReplaceFileOnly)->Unit(benchmark::kMillisecond);

void SelectUnchanged(benchmark::State& state) {
  Setup setup;
  char buffer[260];
  setup.files.reads = 0;
  for (auto _ : state) {
    SelectSecondProfile(setup.path.c_str());
    ReadProfileString(SectionName(999).c_str(), "OUTPUT", "", buffer, sizeof buffer, kSecondProfile);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["file_reads"] =
      benchmark::Counter(static_cast<double>(setup.files.reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SelectUnchanged)->Unit(benchmark::kMicrosecond);

// Opening an unchanged file and reading one value: what each operation
// pays to be handed its file, beside SelectUnchanged.
void OpenUnchanged(benchmark::State& state) {
  Setup setup;
  setup.files.reads = 0;
  for (auto _ : state) {
    const ProfileFile file(setup.path);
    std::string value = file.Read(SectionName(999), "OUTPUT", "", 260);
    benchmark::DoNotOptimize(value);
  }
  state.counters["file_reads"] =
      benchmark::Counter(static_cast<double>(setup.files.reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpenUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
