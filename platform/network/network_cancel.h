#pragma once
// The stop of a network wait that runs on a worker thread: while a scope
// lives on a thread, every remote file call made by that thread ends as soon
// as the scope's token is cancelled, with FileError::Cancelled, instead of
// running on to its time-out. Calls of other threads are not affected.

#include "platform/network/network_enumerator.h"

namespace outrig::platform {

class NetworkCancelScope {
 public:
  explicit NetworkCancelScope(const CancelToken& token);
  // Restores the scope that was current before.
  ~NetworkCancelScope();
  NetworkCancelScope(const NetworkCancelScope&) = delete;
  NetworkCancelScope& operator=(const NetworkCancelScope&) = delete;

 private:
  const CancelToken* previous_;
};

// The token of this thread's innermost scope; null outside any scope.
const CancelToken* CurrentNetworkCancel();

}  // namespace outrig::platform
