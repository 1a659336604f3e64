#include "ui/NetworkTask.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/network/network_cancel.h"

namespace outrig::ui {

// The work waits for the answer in short steps, so that a stop (Stop, or the
// window closing) frees it even while a question is still open.
class NetworkTask::CrossThreadPrompter final : public platform::Prompter {
 public:
  explicit CrossThreadPrompter(NetworkTask& task) : task_(task) {}
  void SetOwner(platform::Prompter* owner) { owner_ = owner; }

  platform::Answer Ask(const platform::Question& question) override {
    struct Pending {
      std::mutex mutex;
      std::condition_variable answered;
      std::optional<platform::Answer> answer;
    };
    // Shared with the queued call, because a stop lets Ask() return before that call has run;
    // state on this stack would then be gone when the answer is stored.
    auto pending = std::make_shared<Pending>();
    const std::shared_ptr<platform::CancelToken> stop = task_.stop_;
    platform::Prompter* owner = owner_;
    QPointer<NetworkTask> task(&task_);
    QMetaObject::invokeMethod(
        &task_,
        [pending, stop, owner, question, task] {
          platform::Answer answer = platform::Answer::No;
          // A question the work no longer waits for is not shown.
          if (task && owner && !stop->IsCancelled()) answer = owner->Ask(question);
          std::lock_guard lock(pending->mutex);
          pending->answer = answer;
          pending->answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    while (!pending->answer) {
      // Cancelling does not wake the condition variable, so the token is read again after each
      // wait of at most 10 ms.
      if (stop->IsCancelled()) return platform::Answer::No;
      pending->answered.wait_for(lock, std::chrono::milliseconds(10));
    }
    return *pending->answer;
  }

 private:
  NetworkTask& task_;
  platform::Prompter* owner_ = nullptr;
};

NetworkTask::NetworkTask(QObject* parent) : QObject(parent), stop_(std::make_shared<platform::CancelToken>()) {}

NetworkTask::~NetworkTask() { StopAndWait(); }

bool NetworkTask::Start(std::function<void(platform::CancelToken& stop)> work) {
  if (busy_) return false;
  // Assigning to a std::thread that is still joinable would end the program.
  Join();
  stop_ = std::make_shared<platform::CancelToken>();
  busy_ = true;
  const std::shared_ptr<platform::CancelToken> stop = stop_;
  QPointer<NetworkTask> self(this);
  auto run = [this, self, stop, work = std::move(work)] {
    {
      const platform::NetworkCancelScope scope(*stop);
      work(*stop);
    }
    QMetaObject::invokeMethod(
        this,
        [this, self] {
          // After StopAndWait() busy_ is false, and an end still in the queue returns here without
          // the signal.
          if (!self || !busy_) return;
          // Joining and clearing busy_ come before the signal, so that a slot of finished() may
          // call Start() again at once.
          Join();
          busy_ = false;
          emit finished();
        },
        Qt::QueuedConnection);
  };
  try {
    // The thread gets a copy of `run`, so a failed start leaves the original whole for the call
    // below.
    thread_ = std::thread(run);
  } catch (const std::system_error&) {
    // No thread to be had: the work runs here and the window waits for it.
    run();
  }
  return true;
}

void NetworkTask::Stop() {
  if (busy_) stop_->Cancel();
}

void NetworkTask::StopAndWait() {
  stop_->Cancel();
  Join();
  busy_ = false;
}

void NetworkTask::Join() {
  if (thread_.joinable()) thread_.join();
}

void NetworkTask::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

platform::Prompter* NetworkTask::WorkPrompter(platform::Prompter* owner) {
  if (!prompter_) prompter_ = std::make_unique<CrossThreadPrompter>(*this);
  prompter_->SetOwner(owner);
  return prompter_.get();
}

}  // namespace outrig::ui
