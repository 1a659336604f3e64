// What running a network call in a child process costs by itself (fork,
// pipe, reap), without any network: the price every remote file read pays.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/processes/child_call.h"

namespace {

void BM_ChildCallRoundTrip(benchmark::State& state) {
  const std::string answer(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    const auto r = outrig::platform::RunInChild([&answer] { return answer; }, std::chrono::milliseconds(5000));
    if (r.end != outrig::platform::ChildEnd::Finished || r.answer.size() != answer.size()) {
      state.SkipWithError("the child did not answer");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChildCallRoundTrip)->Arg(64)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
