// How fast a network walk ends after Stop while a network call is
// outstanding, and what looking a share up among many costs.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/net_api.h"
#include "net/network_walk.h"
#include "platform/processes/command_runner.h"
#include "platform/machine/machine.h"
#include "tests/support/fake_machine.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;

// A network whose top never answers until the walk is stopped.
class HangingNetwork final : public platform::NetworkEnumerator {
 public:
  class Hang final : public platform::NetworkEnumeration {
   public:
    platform::EnumStatus Next(std::vector<platform::NetworkResource>&, std::size_t,
                              const platform::CancelToken& cancel) override {
      while (!cancel.IsCancelled()) std::this_thread::sleep_for(1ms);
      return platform::EnumStatus::Cancelled;
    }
    bool Close() override { return true; }
  };
  platform::EnumStatus Open(const platform::NetworkResource*, const platform::CancelToken&,
                            std::unique_ptr<platform::NetworkEnumeration>& out) override {
    out = std::make_unique<Hang>();
    return platform::EnumStatus::Ok;
  }
};

// Time from the Stop press (made by the pump, as the button's handler would
// run) to the walk's return.
void BM_StopDuringOutstandingCall(benchmark::State& state) {
  HangingNetwork network;
  for (auto _ : state) {
    platform::CancelToken stop;
    NetworkWalk walk(network, stop);
    int pumps = 0;
    std::chrono::steady_clock::time_point pressed;
    walk.pump = [&] {
      if (++pumps == 3) {
        pressed = std::chrono::steady_clock::now();
        stop.Cancel();
      }
    };
    EnumerateNetwork(walk, nullptr);
    const auto ended = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ended - pressed).count());
  }
}
BENCHMARK(BM_StopDuringOutstandingCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

class ManySharesRunner final : public platform::CommandRunner {
 public:
  explicit ManySharesRunner(int count) {
    for (int i = 0; i < count; ++i)
      info_ += "[Q" + std::to_string(i) + "]\npath=/srv/q/" + std::to_string(i) +
               "\ncomment=\nusershare_acl=S-1-1-0:F,\nguest_ok=n\n\n";
  }
  platform::CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds) override {
    platform::CommandResult r;
    r.started = true;
    r.exitCode = 0;
    if (argv[0] == "net") r.out = info_;
    return r;
  }

 private:
  std::string info_;
};

// FindShare's own work (parsing and comparing) for a listing of N shares;
// the real cost adds two Samba commands of ~50 ms each.
void BM_FindShareAmongMany(benchmark::State& state) {
  test::FakeMachine machine;
  test::FakeMachine::Scope scope(machine);
  ManySharesRunner runner(static_cast<int>(state.range(0)));
  CAPINetworkInterface net(&runner);
  net.OpenService(nullptr);
  for (auto _ : state) {
    std::string name = "Free";
    benchmark::DoNotOptimize(net.FindShare("/srv/q/none", name));
  }
}
BENCHMARK(BM_FindShareAmongMany)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
