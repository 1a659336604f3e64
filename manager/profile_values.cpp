#include "manager/profile_values.h"

#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "vantcore/vant_profile.h"

namespace outrig::manager {

ValueChanged ChangeProfileValue(const std::string& file, ValueChange change, const std::string& section,
                                const std::string& key, const std::string& value) {
  SelectSecondProfile(file);
  ValueChanged result;
  switch (change) {
    case ValueChange::Set:
      result.ok = WriteProfileText(section, key, value);
      break;
    case ValueChange::DeleteKey:
      result.ok = DeleteProfileKey(section, key);
      break;
    case ValueChange::DeleteSection:
      result.ok = DeleteProfileSection(section);
      break;
  }
  if (!result.ok) result.error = ini::LastWriteError();
  result.path = VantProfile::m_nameSecondPath;
  result.name = VantProfile::m_nameSecond;
  return result;
}

}  // namespace outrig::manager
