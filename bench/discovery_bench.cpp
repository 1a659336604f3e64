// Finding computers by WS-Discovery from a responder on loopback that
// answers for many made-up computers: time to the first and to the last
// computer shown, what the search holds in memory, and how soon Stop ends a
// search that a silent computer holds open.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>

#include "net/network_walk.h"
#include "platform/discovery/discovery_wsd.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wsd_responder.h"

namespace outrig {
namespace {

using Clock = std::chrono::steady_clock;

// Names run from PC0 to PC(count-1), and each entry answers the probe well. The computers differ
// from a healthy one only in how they treat the metadata request that follows.
std::vector<test::WsdResponder::Computer> Computers(int count, test::WsdResponder::Metadata metadata) {
  std::vector<test::WsdResponder::Computer> out;
  for (int i = 0; i < count; ++i)
    out.push_back({"PC" + std::to_string(i), "ZEQTEST", test::WsdResponder::Probe::Good, metadata});
  return out;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_WsdFirstAndLastComputer(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::WsdResponder responder(Computers(count, test::WsdResponder::Metadata::Good));
  if (!responder.ok()) return state.SkipWithError("no loopback responder");
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", std::string("10000"));
  // These are overwritten in each iteration, so the counters report the last iteration, not a
  // mean.
  double first = 0, last = 0, held = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::ComputerFinder>> finders;
    finders.push_back(std::make_unique<platform::WsdFinder>(std::vector<sockaddr_storage>{responder.ProbeAddress()}));
    // Read after the finder is built, so the finder's own heap is left out of the difference and
    // what the network, the walk and the search allocate is counted.
    const std::size_t before = mallinfo2().uordblks;
    platform::DiscoveryNetwork network(std::move(finders));
    platform::CancelToken stop;
    NetworkWalk walk(network, stop);
    const auto start = Clock::now();
    Clock::time_point firstAt{}, lastAt{};
    std::size_t shown = 0;
    // Each call moves lastAt forward and only the first sets firstAt, so with one computer both
    // times are equal.
    walk.insertServer = [&](const std::string&) {
      lastAt = Clock::now();
      if (shown++ == 0) firstAt = lastAt;
    };
    benchmark::DoNotOptimize(EnumerateNetwork(walk, nullptr));
    // Read while network and walk still exist, because their destructors would give back the
    // memory being measured.
    held = static_cast<double>(mallinfo2().uordblks - before);
    first = Ms(firstAt - start);
    last = Ms(lastAt - start);
    found = shown;
  }
  state.counters["computers"] = static_cast<double>(found);
  state.counters["first_ms"] = first;
  state.counters["last_ms"] = last;
  state.counters["held_KiB"] = held / 1024;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, so one division yields MiB. It is the peak of the whole process
  // and never falls, so a later case also carries the peak of earlier ones.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_WsdFirstAndLastComputer)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// From Stop to the walk's return while a silent computer holds its metadata
// fetch open and the time-out is far away.
void BM_StopEndsTheSearch(benchmark::State& state) {
  test::WsdResponder responder(Computers(2, test::WsdResponder::Metadata::Silent));
  if (!responder.ok()) return state.SkipWithError("no loopback responder");
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", std::string("30000"));
  double worst = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::ComputerFinder>> finders;
    finders.push_back(std::make_unique<platform::WsdFinder>(std::vector<sockaddr_storage>{responder.ProbeAddress()}));
    platform::DiscoveryNetwork network(std::move(finders));
    platform::CancelToken stop;
    NetworkWalk walk(network, stop);
    Clock::time_point pressed{};
    const auto start = Clock::now();
    int pumps = 0;
    walk.pump = [&] {
      // A zero time point means Stop has not been pressed, which limits the press to once. The 300
      // ms let the search get under way first. The time is taken before Cancel, so the cost of
      // cancelling counts too.
      if (pressed == Clock::time_point{} && Clock::now() - start > std::chrono::milliseconds(300)) {
        pressed = Clock::now();
        stop.Cancel();
      }
      ++pumps;
    };
    benchmark::DoNotOptimize(EnumerateNetwork(walk, nullptr));
    const double took = Ms(Clock::now() - pressed);
    worst = std::max(worst, took);
    // Manual time is in seconds: 12 ms is passed as 0.012. The 300 ms before the press stay out of
    // the result.
    state.SetIterationTime(took / 1000);
  }
  state.counters["worst_ms_after_stop"] = worst;
}
BENCHMARK(BM_StopEndsTheSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
