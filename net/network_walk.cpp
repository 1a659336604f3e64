#include "net/network_walk.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "net/net_api.h"
#include "platform/machine/prompter.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

// Entries asked for per batch: any number will do, the walk reads until the
// container reports no more items.
constexpr std::size_t kBatchEntries = 64;
// How often the pump runs while a network call is outstanding.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

// Closes an open enumeration on every way out of a level.
class OpenEnumeration {
 public:
  explicit OpenEnumeration(std::unique_ptr<platform::NetworkEnumeration> e) : e_(std::move(e)) {}
  ~OpenEnumeration() {
    if (e_) e_->Close();
  }
  OpenEnumeration(const OpenEnumeration&) = delete;
  OpenEnumeration& operator=(const OpenEnumeration&) = delete;
  platform::NetworkEnumeration& get() { return *e_; }
  bool Close() {
    const bool ok = e_->Close();
    e_.reset();
    return ok;
  }

 private:
  std::unique_ptr<platform::NetworkEnumeration> e_;
};

bool AskToContinue(NetworkWalk& walk, const std::string& remoteName) {
  if (!walk.owner) return true;
  platform::Question q;
  q.text = FormatText(text_id::kNetworkWalkFailed, remoteName);
  q.caption = ShownText(text_id::kNetworkError);
  q.buttons = platform::Buttons::YesNo;
  q.icon = platform::Icon::Warning;
  q.defaultAnswer = platform::Answer::Yes;
  return walk.owner->Ask(q) == platform::Answer::Yes;
}

// Whether a server entry names a computer that can be reached by its name:
// not empty, no path separator (which would make its share paths point
// elsewhere), no control character (which would break the line it is shown
// on). Any other character is the name's own and passes as it stands.
bool IsComputerName(const std::string& name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || u < 0x20 || u == 0x7F;
  });
}

}  // namespace

// One thread that runs the walk's network calls one at a time.
class NetworkWalk::Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Post(const std::function<platform::EnumStatus()>& call) {
    std::lock_guard lock(mutex_);
    call_ = call;
    done_ = false;
    wake_.notify_all();
  }
  // True once the posted call finished, waiting at most `wait`.
  bool WaitDone(std::chrono::milliseconds wait, platform::EnumStatus& status) {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, wait, [this] { return done_; })) return false;
    status = status_;
    return true;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || call_ != nullptr; });
      if (call_) {
        auto call = std::move(call_);
        call_ = nullptr;
        lock.unlock();
        const platform::EnumStatus status = call();
        lock.lock();
        status_ = status;
        done_ = true;
        finished_.notify_all();
        continue;
      }
      if (quit_) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::function<platform::EnumStatus()> call_;
  platform::EnumStatus status_ = platform::EnumStatus::Failed;
  bool done_ = false;
  bool quit_ = false;
  std::thread thread_;
};

NetworkWalk::NetworkWalk(platform::NetworkEnumerator& net, platform::CancelToken& stopFlag)
    : network(net), stop(stopFlag) {}

NetworkWalk::~NetworkWalk() = default;

platform::EnumStatus NetworkWalk::Call(const std::function<platform::EnumStatus()>& call) {
  if (!pump) return call();
  if (!worker_) {
    try {
      worker_ = std::make_unique<Worker>();
    } catch (const std::system_error&) {
      return call();  // no thread to be had: the call blocks the pump, but the walk goes on
    }
  }
  worker_->Post(call);
  platform::EnumStatus status = platform::EnumStatus::Failed;
  // Once the stop flag is set the enumerator returns promptly; the wait for
  // it is therefore short even then.
  while (!worker_->WaitDone(kPumpInterval, status)) pump();
  return status;
}

bool EnumerateNetwork(NetworkWalk& walk, const platform::NetworkResource* resource) {
  if (walk.Stopped()) return false;

  std::unique_ptr<platform::NetworkEnumeration> opened;
  const platform::EnumStatus openStatus = walk.Call([&] { return walk.network.Open(resource, walk.stop, opened); });
  if (openStatus != platform::EnumStatus::Ok || !opened) return false;
  OpenEnumeration level(std::move(opened));

  std::vector<platform::NetworkResource> batch;
  for (;;) {
    batch.clear();
    const platform::EnumStatus status = walk.Call([&] { return level.get().Next(batch, kBatchEntries, walk.stop); });
    if (status == platform::EnumStatus::NoMoreItems) break;
    if (status != platform::EnumStatus::Ok) return level.Close() && !walk.Stopped();

    for (const auto& entry : batch) {
      if (walk.pump) walk.pump();
      if (walk.Stopped()) break;
      if (entry.displayType == platform::DisplayType::Server) {
        const std::string name = PlainComputerName(entry.remoteName);
        if (walk.insertServer && IsComputerName(name)) walk.insertServer(name);
        continue;
      }
      if (!entry.isContainer) continue;
      if (EnumerateNetwork(walk, &entry)) continue;
      if (walk.Stopped()) return false;
      if (!AskToContinue(walk, entry.remoteName)) {
        walk.stop.Cancel();
        return false;
      }
    }
    if (walk.Stopped()) return false;
  }
  return level.Close();
}

}  // namespace outrig
