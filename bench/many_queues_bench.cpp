// Connecting to a computer whose spooler file lists many queues: what the
// network page waits for before it can show them.

#include <benchmark/benchmark.h>

#include <strings.h>

#include <string>
#include <vector>

#include "net/remote_computer.h"
#include "platform/files/file_system.h"
#include "tests/support/profile_sandbox.h"

namespace outrig {
namespace {

// One network file, "\\PC7\ZEQ\Zeq.ini", from memory.
class OneRemoteFile final : public platform::ReadOnlyFileSystem {
 public:
  explicit OneRemoteFile(std::string bytes) : bytes_(std::move(bytes)) {}
  // Only existence and size are filled in; the other fields keep their defaults, so repeated calls
  // for one path give equal stamps.
  platform::FileStamp Stat(const std::string& path) override {
    platform::FileStamp s;
    s.exists = Known(path);
    s.size = static_cast<std::int64_t>(bytes_.size());
    return s;
  }
  bool Exists(const std::string& path) override { return Known(path); }
  bool IsFolder(const std::string&) override { return false; }
  bool CanOpenForReading(const std::string& path) override { return Known(path); }
  // An unknown path fails before `bytes` or `stamp` is touched; `stamp` may be null.
  platform::FileError ReadFile(const std::string& path, std::string& bytes, platform::FileStamp* stamp) override {
    if (!Known(path)) return platform::FileError::Unreachable;
    bytes = bytes_;
    if (stamp) *stamp = Stat(path);
    return platform::FileError::None;
  }

 private:
  // Network names match without regard to case.
  static bool Known(const std::string& path) { return strcasecmp(path.c_str(), "\\\\PC7\\ZEQ\\Zeq.ini") == 0; }
  std::string bytes_;
};

void BM_ConnectToAComputerWithManyQueues(benchmark::State& state) {
  test::ProfileSandbox sandbox("TESTPC");
  // The `[\\PC7]` header comes last because the loop appends the queue lines straight under it;
  // the device sections gather in `devices` so that they don't split that list.
  std::string listing = "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n";
  std::string devices;
  for (int i = 0; i < state.range(0); ++i) {
    const std::string q = "Queue " + std::to_string(i);
    listing += q + "=Plot\r\n";
    // Queue 3 gives section `[\\PC7\Queue 3]` with DBFolder `C:\Q\3` and DBFolderRemote
    // `\\PC7\Q3`.
    devices += "[\\\\PC7\\" + q + "]\r\nType=Plot\r\nDBFolder=C:\\Q\\" + std::to_string(i) +
               "\r\nDBFolderRemote=\\\\PC7\\Q" + std::to_string(i) +
               "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM1:\r\n";
  }
  OneRemoteFile remote(listing + devices);
  // `remote` is a local, so it is unregistered after the loop, before it goes out of scope.
  platform::SetRemoteFiles(&remote);
  std::vector<QueueItem> items;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConnectToComputer("Plot", "\\\\PC7", nullptr, items));
  }
  platform::SetRemoteFiles(nullptr);
  // `items` is not cleared between rounds, so the count matches only if each call replaces the
  // list: two appending rounds of 10 would leave 20.
  if (items.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("not every queue was listed");
  // Counts queues, not connections, so the reported rate is queues per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConnectToAComputerWithManyQueues)->Arg(10)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outrig

BENCHMARK_MAIN();
