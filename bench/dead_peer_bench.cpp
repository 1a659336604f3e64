// What a computer that never answers costs, against the made-up network of
// scripts/run-smb-tests.sh (PC6 accepts connections and stays silent, PC9
// never answers a connection): the queue list of the computer, a walk whose
// workgroup's master browser is dead, and a Stop while such a call is
// outstanding. Run it inside the sandbox (OUTRIG_SMB_BENCH=1
// scripts/run-smb-tests.sh BUILD); elsewhere it reports an error and measures
// nothing. The argument is the time-out in milliseconds.
//
// BM_ListOverManyDeadComputers runs the program itself. With
// OUTRIG_BENCH_BEFORE_PLUGINS naming the plugin folder of another build of
// the same program, each iteration runs the program with those plugins too,
// right after this build's: the two figures side by side, under the same
// load.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/net_api.h"
#include "net/network_walk.h"
#include "net/remote_computer.h"
#include "platform/network/network_cancel.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_file_system.h"
#include "platform/smb/smb_network_enumerator.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kLmhosts[] = "/etc/samba/lmhosts";

bool InSandbox() {
  const char* sandbox = std::getenv("OUTRIG_SANDBOX");
  return sandbox && std::string(sandbox) == "1" && std::getenv("OUTRIG_SMB_SANDBOX");
}

// HOME and XDG_CONFIG_HOME in a folder of the sandbox, so that nothing of
// the user's is read or written.
void PrivateHome() {
  static const std::string home = [] {
    std::string t = std::string(std::getenv("OUTRIG_SMB_SANDBOX")) + "/bench-home";
    std::filesystem::create_directories(t);
    return t;
  }();
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

bool Prepare(benchmark::State& state) {
  if (!InSandbox()) {
    state.SkipWithError("needs the sandbox of scripts/run-smb-tests.sh");
    return false;
  }
  PrivateHome();
  ::setenv("OUTRIG_NETWORK_TIMEOUT_MS", std::to_string(state.range(0)).c_str(), 1);
  platform::InstallSmbFiles();
  return true;
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The master browser of workgroup HANGWG is PC6 while the scope lives.
class DeadMasterBrowser {
 public:
  DeadMasterBrowser() : saved_(ReadAll(kLmhosts)) {
    std::ofstream(kLmhosts, std::ios::binary | std::ios::trunc) << saved_ << "127.0.0.6 HANGWG#1D\n";
  }
  ~DeadMasterBrowser() { std::ofstream(kLmhosts, std::ios::binary | std::ios::trunc) << saved_; }
  DeadMasterBrowser(const DeadMasterBrowser&) = delete;
  DeadMasterBrowser& operator=(const DeadMasterBrowser&) = delete;

 private:
  std::string saved_;
};

// A top holding the one workgroup HANGWG, which is opened for real.
class OneDeadWorkgroup final : public platform::NetworkEnumerator {
 public:
  platform::EnumStatus Open(const platform::NetworkResource* container, const platform::CancelToken& cancel,
                            std::unique_ptr<platform::NetworkEnumeration>& out) override {
    if (container) return real_.Open(container, cancel, out);
    out = std::make_unique<Top>();
    return platform::EnumStatus::Ok;
  }

 private:
  class Top final : public platform::NetworkEnumeration {
   public:
    platform::EnumStatus Next(std::vector<platform::NetworkResource>& batch, std::size_t,
                              const platform::CancelToken&) override {
      batch.clear();
      if (given_) return platform::EnumStatus::NoMoreItems;
      given_ = true;
      batch.push_back({platform::DisplayType::Domain, true, "HANGWG", ""});
      return platform::EnumStatus::Ok;
    }
    bool Close() override { return true; }

   private:
    bool given_ = false;
  };
  platform::SmbNetworkEnumerator real_;
};

void ConnectToDead(benchmark::State& state, const char* computer) {
  if (!Prepare(state)) return;
  test::FakeMachine machine;
  machine.computerName = "TESTPC";
  test::FakeMachine::Scope scope(machine);
  for (auto _ : state) {
    std::vector<QueueItem> items;
    test::ScriptedPrompter owner{platform::Answer::Ok};
    const auto t0 = Clock::now();
    const bool found = ConnectToComputer("Plot", NetworkComputerName(computer), &owner, items);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (found) state.SkipWithError("a dead computer listed queues");
  }
  state.counters["timeout_ms"] = static_cast<double>(state.range(0));
}

void BM_ConnectToSilentComputer(benchmark::State& state) { ConnectToDead(state, "PC6"); }
void BM_ConnectToComputerThatIsOff(benchmark::State& state) { ConnectToDead(state, "PC9"); }
BENCHMARK(BM_ConnectToSilentComputer)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectToComputerThatIsOff)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole walk, its one workgroup's master browser silent; the question
// about the branch is answered at once.
void BM_WalkOverDeadWorkgroup(benchmark::State& state) {
  if (!Prepare(state)) return;
  DeadMasterBrowser dead;
  OneDeadWorkgroup network;
  for (auto _ : state) {
    platform::CancelToken stop;
    NetworkWalk walk(network, stop);
    test::ScriptedPrompter owner{platform::Answer::Yes};
    walk.owner = &owner;
    walk.pump = [] {};
    const auto t0 = Clock::now();
    EnumerateNetwork(walk, nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (owner.asked().size() != 1) state.SkipWithError("the dead branch was not reported");
  }
  state.counters["timeout_ms"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WalkOverDeadWorkgroup)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From Stop (pressed 200 ms into the silent peer's call) to the walk's end.
void BM_StopWhileTheSilentPeerHoldsTheCall(benchmark::State& state) {
  if (!Prepare(state)) return;
  DeadMasterBrowser dead;
  OneDeadWorkgroup network;
  for (auto _ : state) {
    platform::CancelToken stop;
    NetworkWalk walk(network, stop);
    const auto t0 = Clock::now();
    Clock::time_point pressed{};
    walk.pump = [&] {
      if (pressed == Clock::time_point{} && Clock::now() - t0 > 200ms) {
        pressed = Clock::now();
        stop.Cancel();
      }
    };
    EnumerateNetwork(walk, nullptr);
    if (pressed == Clock::time_point{}) {
      state.SkipWithError("the walk ended before Stop");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
  }
}
BENCHMARK(BM_StopWhileTheSilentPeerHoldsTheCall)
    ->Arg(10000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From Stop (pressed 200 ms into the connection to the silent peer, as the
// network page's Stop does from the window's thread) to the connection's end.
void BM_StopAConnectionToTheSilentPeer(benchmark::State& state) {
  if (!Prepare(state)) return;
  test::FakeMachine machine;
  machine.computerName = "TESTPC";
  test::FakeMachine::Scope scope(machine);
  for (auto _ : state) {
    platform::CancelToken stop;
    Clock::time_point ended{};
    std::thread worker([&] {
      const platform::NetworkCancelScope cancel(stop);
      std::vector<QueueItem> items;
      if (ReadSharedQueues("Plot", "\\\\PC6", items) != ConnectOutcome::Stopped)
        state.SkipWithError("the connection was not stopped");
      ended = Clock::now();
    });
    std::this_thread::sleep_for(200ms);
    const auto pressed = Clock::now();
    stop.Cancel();
    worker.join();
    state.SetIterationTime(std::chrono::duration<double>(ended - pressed).count());
  }
}
BENCHMARK(BM_StopAConnectionToTheSilentPeer)
    ->Arg(10000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Names for made-up computers while the scope lives: the sandbox's lmhosts
// with `lines` added.
class ExtraNames {
 public:
  explicit ExtraNames(const std::string& lines) : saved_(ReadAll(kLmhosts)) {
    std::ofstream(kLmhosts, std::ios::binary | std::ios::trunc) << saved_ << lines;
  }
  ~ExtraNames() { std::ofstream(kLmhosts, std::ios::binary | std::ios::trunc) << saved_; }
  ExtraNames(const ExtraNames&) = delete;
  ExtraNames& operator=(const ExtraNames&) = delete;

 private:
  std::string saved_;
};

// `outrig list` of a file naming range(1) computers that never answer (half
// drop the connection request, half accept it and stay silent) and, last,
// PC7, which answers: from the start of the program to its end, against the
// time-out.
void BM_ListOverManyDeadComputers(benchmark::State& state) {
  if (!Prepare(state)) return;
  const std::string sandbox = std::getenv("OUTRIG_SMB_SANDBOX");
  const long dead = static_cast<long>(state.range(1));
  std::string names;
  std::string computers = "[Computers]\r\nTESTPC=Local\r\n";
  std::string sections;
  for (long i = 0; i < dead; ++i) {
    const std::string name = "DEAD" + std::to_string(i);
    names += std::string(i % 2 ? "127.0.0.6 " : "127.0.0.4 ") + name + "#20\n";
    computers += name + "=\r\n";
    sections += "[\\\\" + name + "]\r\nQ=Plot\r\n";
  }
  computers += "PC7=\r\n";
  sections += "[\\\\PC7]\r\nLate7=Plot\r\n";
  const ExtraNames extra(names);
  const std::string zeq = sandbox + "/PC7/share/zeq/Zeq.ini";
  std::ofstream(zeq, std::ios::binary | std::ios::trunc)
      << "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nLate7=Plot\r\n[\\\\PC7\\Late7]\r\nType=Plot\r\n"
         "DBFolderRemote=\\\\PC7\\Late7\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n";
  // The test account's credentials, where the program looks for them.
  std::filesystem::create_directories(sandbox + "/bench-home/outrig");
  const std::string credentials = sandbox + "/bench-home/outrig/credentials";
  std::filesystem::copy_file(sandbox + "/credentials", credentials, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(credentials, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string file = sandbox + "/bench-home/many.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << computers << sections;

  const char* before = std::getenv("OUTRIG_BENCH_BEFORE_PLUGINS");
  // Milliseconds from the start of the program to its end; negative when it
  // did not list the computers as it should.
  auto run = [&file](const char* plugins) {
    if (plugins) ::setenv("OUTRIG_PLUGIN_DIR", plugins, 1);
    const auto t0 = Clock::now();
    const platform::CommandResult r =
        platform::ProcessRunner().Run({OUTRIG_PROGRAM, "list", "--json", "--config", file}, std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (plugins) ::unsetenv("OUTRIG_PLUGIN_DIR");
    const bool listed = r.Succeeded() && r.out.find("\"queue\":\"Late7\"") != std::string::npos &&
                        r.out.find("\"DEAD0\"") != std::string::npos;
    return listed ? ms : -1.0;
  };
  double thisBuild = 0, beforeBuild = 0;
  for (auto _ : state) {
    const double ms = run(nullptr);
    const double then = before ? run(before) : 0.0;
    if (ms < 0 || then < 0) {
      state.SkipWithError("the program did not list the dead computers and PC7's queue");
      break;
    }
    state.SetIterationTime(ms / 1000);
    thisBuild += ms;
    beforeBuild += then;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double timeout = static_cast<double>(state.range(0));
  state.counters["timeout_ms"] = timeout;
  state.counters["x_timeout"] = thisBuild / n / timeout;
  if (before) {
    state.counters["before_ms"] = beforeBuild / n;
    state.counters["before_x_timeout"] = beforeBuild / n / timeout;
  }
}
BENCHMARK(BM_ListOverManyDeadComputers)
    ->Args({1000, 200})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
