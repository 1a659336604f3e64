#pragma once
// The walk through the network neighbourhood that lists every server it
// meets: containers (workgroups, domains) are entered, servers are reported
// flat to the caller and never entered. It knows nothing of windows: the
// caller inserts the servers, answers the question about a branch that
// cannot be read, and keeps its window alive through the pump.

#include <functional>
#include <memory>
#include <string>

#include "platform/network/network_enumerator.h"

namespace outrig {

namespace platform {
class Prompter;
}

class NetworkWalk {
 public:
  // `stop` is the walk's stop flag: the Stop button (or Ctrl-C) cancels it,
  // and so does the answer No; a walk needs a fresh token.
  NetworkWalk(platform::NetworkEnumerator& network, platform::CancelToken& stop);
  ~NetworkWalk();
  NetworkWalk(const NetworkWalk&) = delete;
  NetworkWalk& operator=(const NetworkWalk&) = delete;

  // A server found: its plain name ("PC7" for "\\PC7"). An entry whose name
  // is empty or holds a backslash, a slash or a control character names no
  // computer and is left out.
  std::function<void(const std::string& server)> insertServer;
  // Asks "Failed to access network resource: ..." about a branch that cannot
  // be read; none: the walk goes on past it.
  platform::Prompter* owner = nullptr;
  // Handles the caller's pending events. When set, every network call runs on
  // a worker thread of the walk and the pump keeps running while it waits,
  // so a Stop pressed during a slow call is seen at once.
  std::function<void()> pump;

  platform::NetworkEnumerator& network;
  platform::CancelToken& stop;

  bool Stopped() const { return stop.IsCancelled(); }
  // Runs `call` as described for `pump`.
  platform::EnumStatus Call(const std::function<platform::EnumStatus()>& call);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

// Walks `resource` (null: the whole network). False when it could not be
// opened or the walk was stopped; an error while reading a container's
// entries ends that container quietly.
bool EnumerateNetwork(NetworkWalk& walk, const platform::NetworkResource* resource);

}  // namespace outrig
