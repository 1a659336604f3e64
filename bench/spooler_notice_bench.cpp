// What a change notice costs the window: the bounded look at the bus and the
// send, on a private session bus with nobody owning the spooler's name, and
// the look alone at a bus that never answers (the bound is what it costs).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bus/dbus/spooler_bus.h"

namespace {

// Starts a session bus daemon and points DBUS_SESSION_BUS_ADDRESS at it. The daemon forks into the
// background, so pclose does not wait for its end; the destructor stops it by the pid read here.
struct PrivateBus {
  PrivateBus() {
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog 2>/dev/null", "r");
    if (!out) return;
    char line[1024];
    // The address is expected on the first line and the pid on the second. A failed read leaves
    // address empty or pid at -1, and with -1 the destructor sends no signal.
    if (std::fgets(line, sizeof line, out)) address = line;
    if (std::fgets(line, sizeof line, out)) pid = std::atoi(line);
    ::pclose(out);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~PrivateBus() {
    if (pid > 0) ::kill(pid, SIGTERM);
  }
  std::string address;
  int pid = -1;
};

void BM_NoticeToAnAbsentSpooler(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; one daemon serves all those calls.
  static PrivateBus bus;
  if (bus.address.empty()) {
    state.SkipWithError("no dbus-daemon");
    return;
  }
  outrig::ui::DbusSpoolerNotifier notifier;
  for (auto _ : state) benchmark::DoNotOptimize(notifier.Post(1025, 4, 0));
}
BENCHMARK(BM_NoticeToAnAbsentSpooler)->Unit(benchmark::kMicrosecond);

void BM_LookAtALiveBus(benchmark::State& state) {
  static PrivateBus bus;
  const QString address = QString::fromStdString(bus.address);
  for (auto _ : state) benchmark::DoNotOptimize(outrig::ui::BusAnswers(address, 300));
}
BENCHMARK(BM_LookAtALiveBus)->Unit(benchmark::kMicrosecond);

// The socket listens but nothing accepts or answers, so a client can connect and then waits for a
// reply until the bound runs out. The argument is that bound.
void BM_LookAtAHungBus(benchmark::State& state) {
  char dir[] = "/tmp/outrig-bench-XXXXXX";
  if (!::mkdtemp(dir)) return;
  const std::string path = std::string(dir) + "/hung";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, 64);
  const QString address = QString::fromStdString("unix:path=" + path);
  for (auto _ : state) benchmark::DoNotOptimize(outrig::ui::BusAnswers(address, static_cast<int>(state.range(0))));
  ::close(fd);
  ::unlink(path.c_str());
  ::rmdir(dir);
}
// Few and fixed rounds, since each one lasts about as long as the bound.
BENCHMARK(BM_LookAtAHungBus)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
