#include "manager/import_operation.h"

#include <optional>

#include "config/profile.h"
#include "manager/file_edits.h"
#include "manager/spooler_notice.h"
#include "platform/files/file_system.h"
#include "registry/device_registry.h"
#include "text/shown_text.h"

namespace outrig::manager {
namespace {

void Refuse(transfer::ImportResult& result, transfer::ImportStatus status, const char* pattern,
            const std::string& file) {
  result.status = status;
  result.phrase = {pattern, {file}};
  result.problem = result.phrase.Filled();
  result.imported.clear();
  result.edits.clear();
}

}  // namespace

ImportOutcome ImportDevices(const std::string& document, const transfer::ImportOptions& options,
                            platform::Prompter* prompter) {
  ImportOutcome outcome;
  transfer::ImportResult& result = outcome.import;
  const std::string& file = options.spoolerFile;
  platform::FileSystem& files = platform::Files();
  const bool existed = files.Exists(file);
  // A document that cannot be imported is refused first: no answer about
  // the file is asked for, and nothing is made writable, for it.
  const transfer::CheckedDocument checked = transfer::CheckDocument(document);
  if (!checked.Ok()) {
    result.problem = checked.problem;
    result.phrase = checked.phrase;
    return outcome;
  }
  // A read-only file is asked about and refused as by every other
  // operation, before anything is written; a missing one is made below.
  if (!options.dryRun) {
    // What the file holds (nothing, when there is none yet) refuses the
    // import, or leaves nothing to write, before the question that would
    // make it writable or the first settings that would make it; the plan
    // is made again under the lock.
    if (!existed || files.IsReadOnly(file)) {
      if (transfer::ImportResult first = transfer::PlanImport(ProfileFile(file), checked, options);
          first.status != transfer::ImportStatus::Imported || first.edits.empty()) {
        result = std::move(first);
        return outcome;
      }
    }
    const bool writable =
        !existed || (prompter != nullptr ? outrig::CheckSpoolerFileWritable(file, prompter) : !files.IsReadOnly(file));
    if (!writable) {
      outcome.guard = {Outcome::NotWritable, file, {}};
      return outcome;
    }
  }
  if (!existed && !options.dryRun && file == LocalSpoolerFilePath()) {
    // A fresh machine: the file starts with the spooler's first settings.
    if (InitializeSpoolerFile() == 0) {
      Refuse(result, transfer::ImportStatus::WriteFailed, SHOWN_TEXT("Core", "cannot create %1"), file);
      return outcome;
    }
  }

  const ProfileFile profile(file);
  // The file is read again under the lock: what another writer changed
  // meanwhile counts.
  std::optional<ProfileUpdate> update;
  if (!options.dryRun) {
    update.emplace(profile);
    if (!update->NothingRefused()) {
      Refuse(result, transfer::ImportStatus::WriteFailed, SHOWN_TEXT("Core", "cannot write %1"), file);
      return outcome;
    }
  }
  result = transfer::PlanImport(profile, checked, options);
  if (options.dryRun || result.status != transfer::ImportStatus::Imported) return outcome;
  WriteFileEdits(profile, result.edits);
  if (!update->Commit()) {
    Refuse(result, transfer::ImportStatus::WriteFailed, SHOWN_TEXT("Core", "cannot write %1; it is unchanged"), file);
    return outcome;
  }
  // A running spooler reads the file again.
  if (!result.imported.empty()) {
    TellSpoolerDevicesChanged();
    outcome.notice = kDevicesChanged;
  }
  return outcome;
}

}  // namespace outrig::manager
