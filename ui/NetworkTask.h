#pragma once
// A network wait of a window, run off the window's thread: the window keeps
// painting and taking input while the network is asked, and Stop ends the
// wait at once. The work gets the task's stop token; its network calls are
// made inside a NetworkCancelScope of that token, so they end as soon as it
// is cancelled. `finished` is emitted on the window's thread after the work
// returned; no event loop is run anywhere else.

#include <QObject>
#include <functional>
#include <memory>
#include <thread>

#include "platform/network/network_enumerator.h"
#include "platform/machine/prompter.h"

namespace outrig::ui {

class NetworkTask final : public QObject {
  Q_OBJECT

 public:
  explicit NetworkTask(QObject* parent = nullptr);
  // Stops the work and waits for it.
  ~NetworkTask() override;

  // Runs `work` on a thread of its own; false when a task is still running.
  // `work` must not touch widgets: it hands its results back with Post().
  bool Start(std::function<void(platform::CancelToken& stop)> work);
  bool Busy() const { return busy_; }
  // Cancels the running work's token; its calls return promptly.
  void Stop();
  // The running or the last work was stopped.
  bool Stopped() const { return stop_->IsCancelled(); }
  // Stops the work and waits until it has returned, without emitting
  // `finished` (the caller is closing).
  void StopAndWait();

  // Runs `call` on the window's thread, after the events already queued.
  void Post(std::function<void()> call);

  // A prompter that may be asked from the work's thread: the question is
  // shown by `owner` on the window's thread while the work waits; a stop
  // while it waits answers No. Lives as long as the task.
  platform::Prompter* WorkPrompter(platform::Prompter* owner);

 signals:
  void finished();

 private:
  class CrossThreadPrompter;
  void Join();

  std::thread thread_;
  std::shared_ptr<platform::CancelToken> stop_;
  bool busy_ = false;
  std::unique_ptr<CrossThreadPrompter> prompter_;
};

}  // namespace outrig::ui
