// What opening the device manager costs on a long device list, offscreen:
// the Load of the list alone, and the window opened and closed again (the
// Load included), so the window's own share is the difference.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "config/folders.h"
#include "registry/device_registry.h"
#include "tests/support/profile_sandbox.h"
#include "ui/CTarnwickDlg.h"

namespace outrig {
namespace {

// A sandboxed machine whose spooler file holds `count` local plotters, one
// of them the default.
class ManyDevices {
 public:
  explicit ManyDevices(int count) : sandbox_("TESTPC") {
    const std::string folder = SpoolerFolder();
    std::filesystem::create_directories(folder);
    std::string computer =
        "[Computers]\r\nTESTPC=Local\r\n[Default]\r\nComputer=TESTPC\r\nQueue=Queue7\r\n[\\\\TESTPC]\r\n";
    std::string devices;
    for (int i = 0; i < count; ++i) {
      const std::string q = "Queue" + std::to_string(i);
      computer += q + "=Plot\r\n";
      devices += "[\\\\TESTPC\\" + q + "]\r\nType=Plot\r\nDBFolder=/q/" + q +
                 "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\nBaud=9600\r\n";
    }
    test::WriteWholeFile(folder + "/Zeq.ini", computer + devices);
  }

 private:
  test::ProfileSandbox sandbox_;
};

void BM_LoadOnly(benchmark::State& state) {
  ManyDevices machine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DeviceRegistry registry("Plot");
    benchmark::DoNotOptimize(Load(registry));
  }
}
BENCHMARK(BM_LoadOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseDeviceManager(benchmark::State& state) {
  ManyDevices machine(static_cast<int>(state.range(0)));
  int rows = 0;
  for (auto _ : state) {
    ui::CTarnwickDlg dialog;
    // Closed as soon as its event loop runs, that is once it is shown.
    QTimer::singleShot(0, &dialog, [&] {
      rows = dialog.List()->topLevelItemCount();
      dialog.reject();
    });
    benchmark::DoNotOptimize(dialog.RunModal());
  }
  if (rows != state.range(0)) state.SkipWithError("the list does not hold every device");
}
BENCHMARK(BM_OpenAndCloseDeviceManager)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Filling the list again, as after an Add.
void BM_FillList(benchmark::State& state) {
  ManyDevices machine(static_cast<int>(state.range(0)));
  ui::CTarnwickDlg dialog;
  QTimer::singleShot(0, &dialog, [&] {
    for (auto _ : state) dialog.FillList();
    dialog.reject();
  });
  dialog.RunModal();
}
BENCHMARK(BM_FillList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outrig

int main(int argc, char** argv) {
  // Qt wants a private runtime folder; never the user's own.
  char runtime[] = "/tmp/outrig-bench-runtime-XXXXXX";
  if (::mkdtemp(runtime)) {
    ::chmod(runtime, 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return 0;
}
