#pragma once
// What the system needs to know of the machine it runs on.

#include <optional>
#include <string>

namespace outrig::platform {

enum class KnownFolder { LocalAppData, Public, ProgramData };

class Machine {
 public:
  virtual ~Machine() = default;
  // The folder without a trailing separator; nullopt when it cannot be found.
  virtual std::optional<std::string> Folder(KnownFolder which) = 0;
  // The machine-wide settings file that holds the "Private" setting: the
  // first one found along the configuration folders; nullopt when there is
  // none. Reading the setting is the configuration layer's work.
  virtual std::optional<std::string> PrivateSettingFile() = 0;
  // This computer's name as Windows peers know it: at most 15 characters,
  // upper case; empty when it cannot be read.
  virtual std::string ComputerName() = 0;
  // Full path of the library (or program) that holds this code.
  virtual std::string ModuleFilePath() = 0;
};

Machine& ThisMachine();
// Tests replace the machine; nullptr restores the real one.
void SetMachine(Machine* machine);

}  // namespace outrig::platform
