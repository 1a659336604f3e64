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
  // Full path of the module whose folders this process uses: the module named
  // with UseModuleFile, else the running program, which then holds the code
  // that uses this library.
  virtual std::string ModuleFilePath() = 0;
};

// The real machine's known folder as the environment names it (UTF-8, as on
// disk, "" for none), and its computer name as set (OUTRIG_COMPUTER_NAME,
// Samba's NetBIOS name or the host name), before either is put into the
// files' code page: what a message names when the code page cannot hold it.
std::string KnownFolderOnDisk(KnownFolder which);
std::string ComputerNameAsSet();

Machine& ThisMachine();
// Tests replace the machine; nullptr restores the real one.
void SetMachine(Machine* machine);
// The module names its own file here when it is loaded; the program `outrig`
// holds the core itself but works on the folders of the module it loads (the
// Engrave driver folder and the ProgramData folder lie by the module): it
// names that module here once at its start. The real machine's
// ModuleFilePath() and ProgramData folder follow it from then on. "" gives
// the running program again.
void UseModuleFile(const std::string& module);

}  // namespace outrig::platform
