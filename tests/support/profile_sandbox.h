#pragma once
// A machine of its own for one test: HOME, the XDG folders, the folder of
// default copies, the machine-wide settings and the Samba configuration all
// point into a fresh temporary folder, and the VantProfile globals start as a
// process that has not yet initialised them. Everything is put back on
// destruction.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace outrig::test {

class ProfileSandbox {
 public:
  // `computerName` is what the machine reports as this computer's name
  // (nullopt: the machine works it out from smb.conf and the host name).
  explicit ProfileSandbox(std::optional<std::string> computerName = std::string("TESTPC"));
  ~ProfileSandbox();
  ProfileSandbox(const ProfileSandbox&) = delete;
  ProfileSandbox& operator=(const ProfileSandbox&) = delete;

  const TempFolder& root() const { return root_; }
  std::string operator/(const std::string& relative) const { return root_ / relative; }

  // The known folders as the machine sees them (they exist).
  std::string Home() const;
  std::string LocalAppDataFolder() const;  // $XDG_DATA_HOME
  std::string PublicFolder() const;        // ~/Public
  std::string ProgramDataFolder() const;   // $OUTRIG_PROGRAMDATA
  std::string ConfigDirsFolder() const;    // the one folder of $XDG_CONFIG_DIRS
  std::string SmbConfPath() const;         // $OUTRIG_SMB_CONF (missing until written)

  // Writes "Vantrel/Users Configuration.ini" with Private = `value`.
  void SetPrivate(const std::string& value);
  // A file in the folder of default copies (<ProgramData>/Vantrel/).
  void WriteDefaultCopy(const std::string& fileName, const std::string& bytes);

  // Where the layer will put the user-configuration folder, with its
  // trailing separator, for the public or the private setting.
  std::string ExpectedUserConfigFolder(bool privateUsing = false) const;

 private:
  struct SavedGlobals;
  TempFolder root_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  std::unique_ptr<SavedGlobals> saved_;
};

// Back to the state of a process in which nothing initialised the globals.
void ResetProfileGlobals();

}  // namespace outrig::test
