#pragma once
// `outrig profile set` and `delete-...`: one value, key or section of an INI
// file changed with the rules of the whole system (written in one replace
// under the file's lock, every other line kept). The file is any INI file,
// the spooler file among them; nothing checks it as a device file.

#include <string>

#include "platform/files/file_system.h"

namespace outrig::manager {

enum class ValueChange {
  Set,            // section, key, value
  DeleteKey,      // section, key
  DeleteSection,  // section
};

struct [[nodiscard]] ValueChanged {
  bool ok = false;
  // A failed change: the file layer's reason (None when the engine refused
  // the names or value, or none is known).
  platform::FileError error = platform::FileError::None;
  std::string path;  // the file selected, as the system names it; "" when none could be
  std::string name;  // the file as it was given

  bool Ok() const { return ok; }
};

// Makes `change` in `file` (a path, or a bare name in the
// user-configuration folder). `key` and `value` are used as the change needs.
ValueChanged ChangeProfileValue(const std::string& file, ValueChange change, const std::string& section,
                                const std::string& key = {}, const std::string& value = {});

}  // namespace outrig::manager
