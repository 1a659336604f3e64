/*
 * Runs each operation so that the spooler is told only after its write. A refusal before that
 * returns at once with the notice still 0. ConnectQueue gets its notice through FinishAndTell; the
 * other operations close the manager or send the notice themselves.
 */
#include "manager/told_operations.h"

#include <algorithm>

#include "manager/default_rule.h"
#include "manager/spooler_notice.h"
#include "net/remote_computer.h"
#include "wizard/wizard_session.h"

namespace outrig::manager {

PropertiesConfirmed ConfirmProperties(const SettingsEdit* edit, platform::Prompter* prompter) {
  PropertiesConfirmed confirmed;
  if (edit != nullptr) {
    confirmed.result = manager::CheckSpoolerFileWritable(edit->registry, prompter);
    if (!confirmed.result.Ok()) return confirmed;
    // Compared before the save, which is handed `current` itself: once that record is brought up
    // to date, the two would look equal.
    const bool differs = !(edit->edited == edit->current);
    confirmed.result = SaveDeviceSettings(edit->registry, edit->device, edit->current, edit->edited, edit->offered);
    if (!confirmed.result.Ok()) return confirmed;
    confirmed.changed = differs;
  }
  TellSpoolerPropertiesConfirmed();
  confirmed.notice = kPropertiesNotice;
  return confirmed;
}

Told FinishAndTell(wizard::WizardSession& session, platform::Prompter* prompter) {
  Told told{FinishSession(session, prompter)};
  if (!told.result.Ok()) return told;
  CloseManager(*session.Registry());
  told.notice = session.Registry()->GetChangeLevel();
  return told;
}

Connected ConnectQueue(DeviceRegistry& registry, const std::string& computer, const std::string& queue,
                       platform::Prompter* prompter) {
  wizard::WizardSession session(&registry, prompter);
  Connected connected;
  connected.result = manager::CheckSpoolerFileWritable(registry, prompter);
  if (!connected.result.Ok()) return connected;
  session.MarkDeviceReady();
  FinishOnRemoteQueue(*session.CurrentEntry(), computer, queue);
  Told told = FinishAndTell(session, prompter);
  connected.result = told.result;
  connected.notice = told.notice;
  // Filled in after a refused finish too, so the result has to be checked before the device is
  // used.
  connected.device = *session.CurrentEntry();
  return connected;
}

Deleted DeleteAndTell(DeviceRegistry& registry, const DeviceEntry& device, platform::Prompter* owner) {
  const auto listed = std::find_if(registry.Entries.begin(), registry.Entries.end(), [&](const DeviceEntry& e) {
    return e.Computer == device.Computer && e.Queue == device.Queue;
  });
  // Taken before the delete, while the device can still be found. If the second of three entries
  // goes, row is 1, the place the third then moves into. A device that is not listed gives the
  // number of entries.
  const int row = static_cast<int>(listed - registry.Entries.begin());
  Deleted deleted{DeleteDevice(registry, device, owner)};
  if (!deleted.result.Ok()) return deleted;
  // Set before the default rule runs, since a refusal there replaces `result` although the device
  // is already gone.
  deleted.deleted = true;
  deleted.result = ApplyDefaultRule(registry, DefaultOccasion::NoDefaultLeft, DeviceAfterDelete(registry, row), false,
                                    deleted.madeDefault);
  CloseManager(registry);
  deleted.notice = registry.GetChangeLevel();
  return deleted;
}

}  // namespace outrig::manager
