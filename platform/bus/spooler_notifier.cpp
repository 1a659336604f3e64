/*
 * Keeps the process's current notifier in one pointer that is never null, so NotifySpooler can
 * post without a check.
 */
#include "platform/bus/spooler_notifier.h"

namespace outrig::platform {
namespace {

class SilentNotifier final : public SpoolerNotifier {
 public:
  bool Post(int, int, int) override { return false; }
};

SpoolerNotifier& Silent() {
  static SilentNotifier silent;
  return silent;
}

SpoolerNotifier*& Current() {
  static SpoolerNotifier* current = &Silent();
  return current;
}

}  // namespace

SpoolerNotifier& ThisSpoolerNotifier() { return *Current(); }

// The pointer is kept without ownership: the notifier must live until another one, or nullptr, is
// set.
void SetSpoolerNotifier(SpoolerNotifier* notifier) { Current() = notifier ? notifier : &Silent(); }

bool NotifySpooler(int level) { return ThisSpoolerNotifier().Post(kSpoolerChangedMessage, level, 0); }

}  // namespace outrig::platform
