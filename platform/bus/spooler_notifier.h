#pragma once
// Telling a running output spooler that the configuration changed. The
// message is posted: the caller never waits for the spooler, and nobody
// listening is not an error the user sees.

#include <chrono>
#include <functional>
#include <string>

#include "text/shown_text.h"

namespace outrig::platform {

// The message number the spooler knows the change notice by.
inline constexpr int kSpoolerChangedMessage = 1025;

// Where the spooler listens on the D-Bus session bus: it owns the name and
// serves the object with the interface's method Notify(message, first,
// second).
inline constexpr char kSpoolerBusName[] = "org.outrig.OutputSpoolboard";
inline constexpr char kSpoolerObjectPath[] = "/OutputSpoolboard";
inline constexpr char kSpoolerInterface[] = "org.outrig.OutputSpoolboard";
inline constexpr char kSpoolerMethod[] = "Notify";
// How long a notice may hold up its caller when the bus does not answer.
inline constexpr int kSpoolerAnswerTimeoutMs = 300;

class SpoolerNotifier {
 public:
  virtual ~SpoolerNotifier() = default;
  // Posts `message` with its two parameters. True when the message left this
  // process (whether a spooler listens is not known), false when there was
  // no way to send it.
  virtual bool Post(int message, int first, int second) = 0;
};

// The process's notifier; until one is set, a notifier that sends nothing.
SpoolerNotifier& ThisSpoolerNotifier();
// nullptr restores the one that sends nothing.
void SetSpoolerNotifier(SpoolerNotifier* notifier);

// Posts message 1025 with `level` and 0 through the process's notifier.
bool NotifySpooler(int level);

// The spooler's side, for `outrig watch`: owning the name and taking the
// notices as they come.
struct SpoolerWatch {
  std::chrono::milliseconds timeout{0};  // 0: no limit
  std::function<void()> watching;        // called once the name is owned
  // Called for each notice; false ends the watch.
  std::function<bool(int message, int first, int second)> notice;
};

enum class WatchEnd {
  Ended,  // notice() asked to end
  TimeUp,
  Interrupted,  // Ctrl-C (SIGINT)
  Failed,       // the name could not be owned, or there is no bus
};

struct WatchOutcome {
  WatchEnd end = WatchEnd::Failed;
  std::string problem;  // when Failed
  int pipeError = 0;    // when Failed for want of the pipe that carries Ctrl-C: its errno
  text::Phrase phrase;  // `problem` as its pattern and values, when the listener gave them
};

}  // namespace outrig::platform
