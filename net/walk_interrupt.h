#pragma once
// Ctrl-C for a walk run from a terminal: while the scope lives, SIGINT
// cancels the walk's stop flag instead of killing the program, so the walk
// ends cleanly (every enumeration closed) with the servers found so far.

#include "platform/network/network_enumerator.h"

namespace outrig {

class InterruptStopsWalk {
 public:
  explicit InterruptStopsWalk(platform::CancelToken& stop);
  // Restores the handler SIGINT had before.
  ~InterruptStopsWalk();
  InterruptStopsWalk(const InterruptStopsWalk&) = delete;
  InterruptStopsWalk& operator=(const InterruptStopsWalk&) = delete;

  // Whether a SIGINT arrived while the scope lived.
  bool Interrupted() const;
};

}  // namespace outrig
