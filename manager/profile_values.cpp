/*
 * Maps each kind of change to one ProfileFile call and returns its outcome along with the resolved
 * path and the name as given.
 */
#include "manager/profile_values.h"

#include "config/ini/ini_engine.h"
#include "config/profile.h"

namespace outrig::manager {

ValueChanged ChangeProfileValue(const std::string& file, ValueChange change, const std::string& section,
                                const std::string& key, const std::string& value) {
  const ProfileFile profile(file);
  ValueChanged result;
  switch (change) {
    case ValueChange::Set:
      result.ok = profile.Write(section, key, value);
      break;
    case ValueChange::DeleteKey:
      result.ok = profile.DeleteKey(section, key);
      break;
    case ValueChange::DeleteSection:
      result.ok = profile.DeleteSection(section);
      break;
  }
  // Asked only after a failure, so a change that succeeded keeps the default None.
  if (!result.ok) result.error = ini::LastWriteError();
  result.path = profile.Path();
  result.name = file;
  return result;
}

}  // namespace outrig::manager
