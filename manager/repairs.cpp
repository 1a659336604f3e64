/*
 * Applies troubleshooter fixes in stages. The finding is looked up again, with a lock step that
 * opens an update of the spooler file when the fix edits it; then the edits outside the file run
 * in order; then the file edits are written and committed together. RunRepairs puts each accepted
 * finding through ApplyRepair and sends one notice at the end, while a caller using ApplyRepair
 * alone gets only the level to pass on.
 */
#include "manager/repairs.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "config/profile.h"
#include "manager/file_edits.h"
#include "manager/spooler_notice.h"
#include "net/net_api.h"
#include "platform/files/file_system.h"
#include "registry/device_registry.h"
#include "text/cp1252.h"

namespace outrig::manager {
namespace {

using check::ApplyResult;
using Op = check::Edit::Op;

// An edit of a folder, a share or a permission.
ApplyResult ApplyOutsideFile(const check::Edit& e, platform::CommandRunner* runner) {
  auto& files = platform::Files();
  switch (e.op) {
    case Op::MakeFolder:
      return MakeDirectoryPath(e.path.c_str()) ? ApplyResult::Applied : ApplyResult::FolderFailed;
    // The mode is read back after the change, and any group or other bit counts as a failure: 0700
    // & 0077 is 0 and passes, 0750 & 0077 is 0050 and does not.
    case Op::CloseToOthers:
      return files.SetFolderOpen(e.path, false) && (files.Stat(e.path).mode & 0077) == 0
                 ? ApplyResult::Applied
                 : ApplyResult::PermissionFailed;
    case Op::KeepOthersOut:
      return files.KeepOthersOut(e.path) && !files.OthersMayWriteIn(e.path) ? ApplyResult::Applied
                                                                            : ApplyResult::PermissionFailed;
    case Op::MakeWritable:
      return files.ClearReadOnly(e.path) && !files.IsReadOnly(e.path) ? ApplyResult::Applied
                                                                      : ApplyResult::PermissionFailed;
    case Op::AddShare: {
      CAPINetWIN_NT service(nullptr, runner);
      const auto folder = text::Utf8ToCp1252(e.path);
      if (!folder) return ApplyResult::ShareFailed;
      return service.AddShare(e.key, e.path) ? ApplyResult::Applied : ApplyResult::ShareFailed;
    }
    default:
      return ApplyResult::Applied;
  }
}

ApplyResult Apply(const check::Options& options, const check::Finding& finding) {
  if (!finding.fix) return ApplyResult::NoFix;
  const bool touchesFile = std::any_of(finding.fix->edits.begin(), finding.fix->edits.end(), check::IsFileEdit);
  // Declared before `update`, so that on every return path the ProfileFile is destroyed after the
  // ProfileUpdate constructed from it.
  std::optional<ProfileFile> file;
  std::unique_ptr<ProfileUpdate> update;
  // With no file edit in the fix this succeeds without opening the file and leaves `update` null,
  // which is later taken to mean that there is nothing to commit.
  const auto lock = [&] {
    if (!touchesFile) return true;
    update = std::make_unique<ProfileUpdate>(file.emplace(options.spoolerFile));
    return update->NothingRefused();
  };
  check::Finding current;
  if (const ApplyResult found = check::FindAgain(options, finding, lock, current); found != ApplyResult::Applied) {
    return found;
  }
  // The edits come from the finding as it stands now, not from the caller's copy, which may be out
  // of date. The first failure returns before the file edits are written.
  for (const auto& e : current.fix->edits) {
    if (check::IsFileEdit(e)) continue;
    const ApplyResult r = ApplyOutsideFile(e, options.probes.runner);
    if (r != ApplyResult::Applied) return r;
  }
  if (!update) return ApplyResult::Applied;
  WriteFileEdits(*file, current.fix->edits);
  return update->Commit() ? ApplyResult::Applied : ApplyResult::WriteFailed;
}

}  // namespace

Repair ApplyRepair(const check::Options& options, const check::Finding& finding) {
  Repair repair;
  repair.result = Apply(options, finding);
  if (repair.Applied()) repair.changeLevel = kDevicesChanged;
  return repair;
}

int RunRepairs(const check::Options& options, const std::vector<check::Finding>& findings,
               const std::function<bool(const check::Finding&)>& accept,
               const std::function<void(const check::Finding&, check::ApplyResult)>& applied) {
  int level = 0;
  for (const check::Finding& f : findings) {
    if (!f.fix || !accept(f)) continue;
    const Repair repair = ApplyRepair(options, f);
    // A failed repair has level 0, so the maximum keeps the level an earlier success reached.
    level = std::max(level, repair.changeLevel);
    applied(f, repair.result);
  }
  // A running spooler reads the repaired file again.
  if (level > 0) TellSpoolerDevicesChanged();
  return level;
}

}  // namespace outrig::manager
