#pragma once
// Runs a blocking call (one that waits on the network) in a child process
// and waits for its answer only so long: until a time limit passes or a
// cancel token is set; then the child is killed. A child rather than a
// thread, because libsmbclient keeps process-wide state that two threads
// must never use at once, and because a killed child leaves nothing behind,
// where an abandoned thread would run on inside the library.
//
// The call runs in a copy of the process made by fork(): it must only do
// its own work (open its own connections, allocate, compute) and return the
// answer as bytes; it must not wait for anything another thread of the
// parent holds.

#include <chrono>
#include <functional>
#include <string>

#include "platform/network_enumerator.h"

namespace outrig::platform {

enum class ChildEnd {
  Finished,    // `answer` holds what the call returned
  TimedOut,    // killed at the limit
  Cancelled,   // killed because the token was cancelled
  Failed,      // no child could be made, or it died without answering
};

struct ChildResult {
  ChildEnd end = ChildEnd::Failed;
  std::string answer;
};

ChildResult RunInChild(const std::function<std::string()>& call, std::chrono::milliseconds limit,
                       const CancelToken* cancel = nullptr);

}  // namespace outrig::platform
