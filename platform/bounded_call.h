#pragma once
// Runs a blocking call (one that waits on the network) on a thread of its own
// and waits for its result only so long: until a time limit passes or a
// cancel token is set. When the wait gives up the call is abandoned: its
// thread runs on until the call returns by itself, and its result is dropped.
// The call must therefore own everything it touches (capture by value).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/network_enumerator.h"

namespace outrig::platform {

enum class BoundedEnd { Finished, TimedOut, Cancelled, NotStarted };

template <class Result>
struct Bounded {
  BoundedEnd end = BoundedEnd::TimedOut;
  std::optional<Result> result;  // set when the call finished
};

template <class Result>
Bounded<Result> RunBounded(std::function<Result()> call, std::chrono::milliseconds limit,
                           const CancelToken* cancel = nullptr) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
  };
  auto shared = std::make_shared<Shared>();
  Bounded<Result> outcome;
  try {
    std::thread([shared, call = std::move(call)]() mutable {
      Result value = call();
      std::lock_guard lock(shared->mutex);
      shared->result = std::move(value);
      shared->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    outcome.end = BoundedEnd::NotStarted;  // no thread to be had: nothing ran
    return outcome;
  }
  // The cancel token has no way to wake us, so look at it a few times a
  // second; that is what makes Stop end a wait within a fraction of a second.
  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(shared->mutex);
  while (!shared->result) {
    if (cancel && cancel->IsCancelled()) {
      outcome.end = BoundedEnd::Cancelled;
      return outcome;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      outcome.end = BoundedEnd::TimedOut;
      return outcome;
    }
    shared->done.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kPoll, deadline - now));
  }
  outcome.end = BoundedEnd::Finished;
  outcome.result = std::move(shared->result);
  return outcome;
}

}  // namespace outrig::platform
