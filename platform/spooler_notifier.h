#pragma once
// Telling a running output spooler that the configuration changed. The
// message is posted: the caller never waits for the spooler, and nobody
// listening is not an error the user sees.

namespace outrig::platform {

// The message number the spooler knows the change notice by.
inline constexpr int kSpoolerChangedMessage = 1025;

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

}  // namespace outrig::platform
