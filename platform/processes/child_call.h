#pragma once
// Runs a blocking call (one that waits on the network) in a child process
// and waits for its answer only so long: until a time limit passes or a
// cancel token is set; then the child is killed. A child rather than a
// thread, because libsmbclient keeps process-wide state that two threads
// must never use at once, and because a killed child leaves nothing behind,
// where an abandoned thread would run on inside the library.
//
// A child's standard output and error are /dev/null: what libraries print
// there is not the command's output. A child dies with its parent.
//
// The call runs in a copy of the process made by fork(): it must only do
// its own work (open its own connections, allocate, compute) and return the
// answer as bytes; it must not wait for anything another thread of the
// parent holds.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/network/network_enumerator.h"

namespace outrig::platform {

enum class ChildEnd {
  Finished,   // `answer` holds what the call returned
  TimedOut,   // killed at the limit
  Cancelled,  // killed because the token was cancelled
  Failed,     // no child could be made, or it died without answering
};

struct ChildResult {
  ChildEnd end = ChildEnd::Failed;
  std::string answer;
};

ChildResult RunInChild(const std::function<std::string()>& call, std::chrono::milliseconds limit,
                       const CancelToken* cancel = nullptr);

// Runs every call in a child of its own, all at once, and waits for them
// together until each answered or `limit` (from the start) passed; the rest
// are killed. The results in the calls' order. No child outlives the call:
// each is killed and reaped before it returns, and dies with the process.
// Many calls are started by groups of children (each group a child that
// starts and reaps its own), so that they start within a few forks'
// time of each other however many there are.
// `prepare`, when given, runs once in each process that starts a group, before
// it starts its calls: set-up that every call would otherwise repeat for
// itself, done once and inherited by the group's calls.
std::vector<ChildResult> RunInChildren(const std::vector<std::function<std::string()>>& calls,
                                       std::chrono::milliseconds limit, const std::function<void()>& prepare = {});

}  // namespace outrig::platform
