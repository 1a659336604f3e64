// The INI engine near the machine's limits, on the spooler configuration
// file of 1,000 device sections of 20 keys each (bench/ini_bench_file.h, the
// file of ini_bench):
//   CachedCopyMemory     the heap the engine holds for the cached file after
//                        a key of every section was read, per byte of the
//                        file (counter bytes_per_file_byte, counted by this
//                        program's operator new);
//   BatchOfEdits/N       N edits in one write batch: every third a changed
//                        value, the rest new keys spread over the sections,
//                        then the one replace of the file;
//   KeysAddedToOneSection/N  N new keys added to one section in one write
//                        batch, then the one replace of the file;
//   StatEachSection      the check a select makes, alone: 1,000 status
//                        calls on the file through the process's file layer,
//                        the floor of ReadEveryKeySelectEach beyond one load;
//   (counter "parses": the case's time in parses of the file, each made
//                        beside it in the same iteration: bench::ParseRatio)
//   SelectEachSection    1,000 selects of the file, already cached, with
//                        nothing read: what the selects add to the stats;
//   ReadEveryKeySelectEach  every key read one at a time with the engine's
//                        select before each section, from an empty cache;
//                        compare with ini_bench's LoadFile (one read and
//                        parse of the same file).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/ini_bench_file.h"
#include "config/ini/ini_engine.h"
#include "platform/files/file_system.h"
#include "tests/support/temp_folder.h"

namespace {

std::atomic<long long> g_live{0};

}  // namespace

// Every allocation of the program is counted while it lives. Kept out of
// line: inlined into a caller, GCC pairs the free() below with that caller's
// new and warns of a mismatch that is the replacement's design.
__attribute__((noinline)) void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_live += static_cast<long long>(malloc_usable_size(p));
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace outrig;

using bench::KeyName;
using bench::kKeys;
using bench::kSections;
using bench::SectionName;

std::string LargeFile() { return bench::SpoolerFile(); }

using bench::MakeOld;

void CachedCopyMemory(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = folder / "Zeq.ini";
  const std::string bytes = LargeFile();
  test::WriteWholeFile(path, bytes);
  MakeOld(path);
  std::vector<std::string> sections;
  for (int s = 0; s < kSections; ++s) sections.push_back(SectionName(s));
  char buffer[64];
  long long held = 0;
  for (auto _ : state) {
    ini::WriteString(nullptr, nullptr, nullptr, path);
    const long long before = g_live.load();
    // A key of every section: what lookups add to the copy is counted too.
    ini::SelectFile(path);
    ini::GetString("General", "LastComputerQueue", "", buffer, sizeof buffer, path);
    for (const std::string& section : sections) {
      ini::GetString(section.c_str(), "OUTPUT", "", buffer, sizeof buffer, path);
    }
    held = g_live.load() - before;
  }
  ini::WriteString(nullptr, nullptr, nullptr, path);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["bytes_per_file_byte"] = static_cast<double>(held) / static_cast<double>(bytes.size());
}
BENCHMARK(CachedCopyMemory)->Unit(benchmark::kMillisecond);

struct Edit {
  std::string section, key, value;
};

// Times one write batch of `edits` on a fresh copy of the large file each
// round (the copy is written and read in while the clock is stopped).
void TimeBatch(benchmark::State& state, const std::vector<Edit>& edits) {
  test::TempFolder folder;
  const std::string path = folder / "Zeq.ini";
  const std::string original = LargeFile();
  for (auto _ : state) {
    state.PauseTiming();
    test::WriteWholeFile(path, original);
    MakeOld(path);
    ini::WriteString(nullptr, nullptr, nullptr, path);
    state.ResumeTiming();
    ini::WriteBatch batch(path);
    for (const Edit& e : edits) ini::WriteString(e.section.c_str(), e.key.c_str(), e.value.c_str(), path);
    if (!batch.Commit()) state.SkipWithError("the batch failed");
  }
}

void BatchOfEdits(benchmark::State& state) {
  std::vector<Edit> edits;
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    edits.push_back({SectionName(i % kSections),
                     i % 3 == 0 ? KeyName((i / kSections) % kKeys) : "New" + std::to_string(i / kSections),
                     "edit " + std::to_string(i)});
  }
  TimeBatch(state, edits);
}
BENCHMARK(BatchOfEdits)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void KeysAddedToOneSection(benchmark::State& state) {
  const std::string section = SectionName(kSections / 2);
  std::vector<Edit> edits;
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    edits.push_back({section, "Job" + std::to_string(i), "/home/operator/jobs/part " + std::to_string(i) + ".plt"});
  }
  TimeBatch(state, edits);
}
BENCHMARK(KeysAddedToOneSection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void StatEachSection(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = folder / "Zeq.ini";
  test::WriteWholeFile(path, LargeFile());
  bench::ParseRatio ratio(LargeFile());
  for (auto _ : state) {
    state.PauseTiming();
    ratio.Parse();
    state.ResumeTiming();
    ratio.StartWork();
    for (int s = 0; s < kSections; ++s) benchmark::DoNotOptimize(platform::Files().Stat(path));
    ratio.EndWork();
  }
  state.counters["parses"] = ratio.Parses();
}
BENCHMARK(StatEachSection)->Unit(benchmark::kMillisecond);

void SelectEachSection(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = folder / "Zeq.ini";
  test::WriteWholeFile(path, LargeFile());
  MakeOld(path);
  ini::SelectFile(path);
  for (auto _ : state) {
    for (int s = 0; s < kSections; ++s) ini::SelectFile(path);
  }
}
BENCHMARK(SelectEachSection)->Unit(benchmark::kMillisecond);

void ReadEveryKeySelectEach(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = folder / "Zeq.ini";
  test::WriteWholeFile(path, LargeFile());
  MakeOld(path);
  std::vector<std::string> sections, keys;
  for (int s = 0; s < kSections; ++s) sections.push_back(SectionName(s));
  for (int k = 0; k < kKeys; ++k) keys.push_back(KeyName(k));
  char buffer[260];
  bench::ParseRatio ratio(LargeFile());
  for (auto _ : state) {
    state.PauseTiming();
    ini::WriteString(nullptr, nullptr, nullptr, path);
    ratio.Parse();
    state.ResumeTiming();
    ratio.StartWork();
    for (const std::string& section : sections) {
      ini::SelectFile(path);
      for (const std::string& key : keys) {
        if (ini::GetString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, path) == 0) {
          state.SkipWithError("a key was not found");
        }
        benchmark::DoNotOptimize(buffer);
      }
    }
    ratio.EndWork();
  }
  state.counters["parses"] = ratio.Parses();
}
BENCHMARK(ReadEveryKeySelectEach)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
