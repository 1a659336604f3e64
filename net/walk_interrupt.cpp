#include "net/walk_interrupt.h"

#include <signal.h>

#include <atomic>

namespace outrig {
namespace {

// What the handler may touch: lock-free atomics only.
std::atomic<platform::CancelToken*> g_stop{nullptr};
std::atomic<bool> g_interrupted{false};
struct sigaction g_previous {};

extern "C" void CancelWalkOnInterrupt(int) {
  g_interrupted.store(true);
  if (platform::CancelToken* stop = g_stop.load()) stop->Cancel();
}

}  // namespace

InterruptStopsWalk::InterruptStopsWalk(platform::CancelToken& stop) {
  g_interrupted.store(false);
  g_stop.store(&stop);
  struct sigaction action {};
  action.sa_handler = CancelWalkOnInterrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a terminal read waiting for an answer ends as well.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &g_previous);
}

InterruptStopsWalk::~InterruptStopsWalk() {
  sigaction(SIGINT, &g_previous, nullptr);
  g_stop.store(nullptr);
}

bool InterruptStopsWalk::Interrupted() const { return g_interrupted.load(); }

}  // namespace outrig
