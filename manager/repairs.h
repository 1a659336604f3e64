#pragma once
// The troubleshooter's repairs: a fix of a finding applied whole, after the
// finding was found again under the file's lock (check/check.h). What is
// made outside the file (a folder, a share, a permission) comes first, so
// that nothing of the file has changed when it fails; the file's edits are
// written in one replace.

#include <functional>
#include <vector>

#include "check/check.h"

namespace outrig::manager {

struct [[nodiscard]] Repair {
  check::ApplyResult result = check::ApplyResult::NoFix;
  // The change level of an applied repair (kDevicesChanged), 0 otherwise:
  // what the spooler is to be told.
  int changeLevel = 0;

  bool Applied() const { return result == check::ApplyResult::Applied; }
};

// Applies the fix of `finding` as a check with `options` finds it now. The
// spooler is not told: the device manager tells it when it closes.
Repair ApplyRepair(const check::Options& options, const check::Finding& finding);

// The repairs the user accepts, one after another: each finding of
// `findings` with a fix is offered to `accept`; an accepted one is applied
// (ApplyRepair) and `applied` shows its result at once. When a repair
// changed something, the spooler is told once at the end. The level it was
// told, 0 when it was not.
int RunRepairs(const check::Options& options, const std::vector<check::Finding>& findings,
               const std::function<bool(const check::Finding&)>& accept,
               const std::function<void(const check::Finding&, check::ApplyResult)>& applied);

}  // namespace outrig::manager
