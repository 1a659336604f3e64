// What a command of the program costs from exec to exit when its work is
// next to nothing: the loader mapping the program's libraries, their
// initialisers and the command's own start. A command that needs neither the
// toolkit, Samba's client nor the print system maps none of them
// (platform/plugins/plugins.h); /bin/true is the floor of a process start here.
// OutrigAdd is one step of a script that adds devices one at a time: each
// run adds a device of its own to the same file, growing it as the script
// would, and asks for no share, so it should cost what a small command
// costs and no share service, print system or network. It runs as one
// script of 1,000 adds (the file grows to 1,000 devices, as the goal's
// script does), OutrigVersion as 1,000 runs beside it; cpu_ms is the
// commands' own processor time (user and system) per run, which the wall
// time of a shared machine hides.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using outrig::test::ScopedEnv;
using outrig::test::TempFolder;

// Runs `argv` with its output discarded; false when it did not exit with 0.
bool Run(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ChildrenCpuMs() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void RunEach(benchmark::State& state, const std::vector<std::string>& words) {
  TempFolder home;
  const ScopedEnv homeEnv("HOME", home.path());
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const ScopedEnv data("XDG_DATA_HOME", home / "data");
  const ScopedEnv config("XDG_CONFIG_HOME", home / "config");
  outrig::test::WriteWholeFile(home / "plain.ini", "[S]\r\nK=v\r\n");
  std::vector<std::string> argv = words;
  for (std::string& w : argv) {
    if (w == "FILE") w = home / "plain.ini";
  }
  int run = 0;
  const double cpuBefore = ChildrenCpuMs();
  for (auto _ : state) {
    std::vector<std::string> line = argv;
    for (std::string& w : line) {
      if (w == "NAME") w = "Queue" + std::to_string(++run);
    }
    if (!Run(line)) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  state.counters["cpu_ms"] = benchmark::Counter(ChildrenCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
}

void BM_TrueProcess(benchmark::State& state) { RunEach(state, {"/bin/true"}); }
BENCHMARK(BM_TrueProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OutrigVersion(benchmark::State& state) { RunEach(state, {OUTRIG_PROGRAM, "--version"}); }
BENCHMARK(BM_OutrigVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

void BM_OutrigProfileGet(benchmark::State& state) {
  RunEach(state, {OUTRIG_PROGRAM, "profile", "get", "FILE", "S", "K"});
}
BENCHMARK(BM_OutrigProfileGet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OutrigList(benchmark::State& state) { RunEach(state, {OUTRIG_PROGRAM, "list"}); }
BENCHMARK(BM_OutrigList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OutrigAdd(benchmark::State& state) {
  RunEach(state, {OUTRIG_PROGRAM, "add", "--protocol", "standard", "--port", "FILE:", "--name", "NAME", "--yes"});
}
BENCHMARK(BM_OutrigAdd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
