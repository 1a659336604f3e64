// liboutrig-bus.so: the spooler's change notice for the program, which loads
// it on first use (platform/plugins/plugins.h).

#include "platform/plugins/plugins.h"
#include "platform/bus/dbus/spooler_bus.h"

namespace outrig::ui {
namespace {

platform::SpoolerNotifier* Notifier() {
  static DbusSpoolerNotifier notifier;
  return &notifier;
}

}  // namespace
}  // namespace outrig::ui

extern "C" __attribute__((visibility("default"))) const outrig::platform::BusPlugin outrig_plugin_table{
    .header = {outrig::platform::kPluginAbi, outrig::platform::PluginKind::Bus},
    .notifier = &outrig::ui::Notifier,
    .spoolerListening = [](int timeoutMs) { return outrig::ui::SpoolerListening(timeoutMs); },
    .watch = &outrig::ui::WatchSpooler,
};
