#pragma once
// The import of an exported device document into a spooler configuration
// file: the document checked whole first; an import that a read-only or
// missing file refuses, or that leaves nothing to write, ends before the
// guard asks about the file or the file is made; then the import planned
// against the file read again under its lock and written in one replace.
// The spooler is told when devices came in.

#include <string>

#include "manager/device_operations.h"
#include "transfer/transfer.h"

namespace outrig::platform {
class Prompter;
}

namespace outrig::manager {

struct [[nodiscard]] ImportOutcome {
  // NotWritable: the guard refused the file (it stays read-only); nothing
  // was imported and `import` is not filled in. Done otherwise.
  Result guard;
  transfer::ImportResult import;
  int notice = 0;  // the level the spooler was told; 0 when it was not told

  bool Imported() const { return guard.Ok() && import.status == transfer::ImportStatus::Imported; }
};

// Imports `document` as `options` say. `prompter` is asked whether a
// read-only file may be made writable; without one nobody can be asked and
// a read-only file is refused. A dry run asks nothing and writes nothing.
ImportOutcome ImportDevices(const std::string& document, const transfer::ImportOptions& options,
                            platform::Prompter* prompter);

}  // namespace outrig::manager
