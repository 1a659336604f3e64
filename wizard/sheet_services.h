#pragma once
// What a page's logic needs of the wizard sheet. The Qt sheet and the command
// line each provide it; a page without a sheet gets null and skips every
// sheet-dependent step.

#include <string>

namespace outrig {
class DeviceRegistry;
struct DeviceEntry;
struct CommSettings;
namespace platform {
class Prompter;
}
}  // namespace outrig

namespace outrig::wizard {

struct MadeForDevice;

enum class PageMode { Add, Properties };

class SheetServices {
 public:
  virtual ~SheetServices() = default;

  virtual PageMode Mode() const = 0;
  // The registry's kind text; "" without a registry.
  virtual std::string KindWord() const = 0;
  virtual DeviceEntry* CurrentEntry() = 0;
  virtual DeviceRegistry* Registry() = 0;
  virtual CommSettings* Settings() = 0;
  virtual CommSettings* ReloadModelCommSettings() = 0;
  virtual bool IsGenericDriver() const = 0;
  // A device of this computer with this name exists (case ignored).
  virtual bool NameInUse(const std::string& name) const = 0;
  virtual void MarkDeviceReady() = 0;
  // Properties: saves the edited record of the current device (and its
  // server, when the record's driver changed) in one go, telling the user
  // why it could not be saved. True when it was saved.
  virtual bool SaveSettings(const CommSettings& edited) = 0;
  // The owner of the sheet's questions (the guard's, for example).
  virtual platform::Prompter* Prompter() = 0;
  // Where the pages record the folders and shares they made for the new
  // device; null when nothing needs recording.
  virtual MadeForDevice* Made() { return nullptr; }
};

// `text` begins with `prefix`, ASCII case ignored.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace outrig::wizard
