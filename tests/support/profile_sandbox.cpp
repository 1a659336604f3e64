/*
 * Gives a test its own folder tree and environment by redirecting process-wide state. The
 * constructor snapshots the VantProfile statics, builds folders under root_, points variables into
 * them and then resets the statics; the destructor undoes the statics and the environment. The
 * folder accessors are plain joins on root_, so variables, directories and written files agree on
 * one layout. As this state belongs to the whole process, sandboxes that overlap must nest.
 */
#include "tests/support/profile_sandbox.h"

#include <cstring>
#include <filesystem>

#include "vantcore/vant_profile.h"

namespace outrig::test {
namespace {

// Cuts the text at kPathSize - 1 bytes so the terminator fits: with a size of 8, ten characters
// would keep seven and end at index 7. Bytes behind the terminator keep their old content.
void CopyText(char (&target)[VantProfile::kPathSize], const char* text) {
  const std::size_t n = ::strnlen(text, VantProfile::kPathSize - 1);
  std::memcpy(target, text, n);
  target[n] = '\0';
}

}  // namespace

// Complete only in this file, so the destructor of ProfileSandbox, which deletes it through
// unique_ptr, has to be defined here too.
struct ProfileSandbox::SavedGlobals {
  char name[VantProfile::kPathSize];
  char namePath[VantProfile::kPathSize];
  char nameSecond[VantProfile::kPathSize];
  char nameSecondPath[VantProfile::kPathSize];
  char usePath[VantProfile::kPathSize];
  char defaultPath[VantProfile::kPathSize];
  bool initialized;
  bool privateUsing;
  bool oldPathUsing;
  int retMakeDirectory;

  SavedGlobals() {
    CopyText(name, VantProfile::m_name);
    CopyText(namePath, VantProfile::m_namePath);
    CopyText(nameSecond, VantProfile::m_nameSecond);
    CopyText(nameSecondPath, VantProfile::m_nameSecondPath);
    CopyText(usePath, VantProfile::m_usePath);
    CopyText(defaultPath, VantProfile::m_defaultPath);
    initialized = VantProfile::m_initialized;
    privateUsing = VantProfile::m_privateUsing;
    oldPathUsing = VantProfile::m_oldPathUsing;
    retMakeDirectory = VantProfile::m_retMakeDirectory;
  }
  // Mirrors the constructor field by field. A static added to the snapshot must be added here, and
  // to ResetProfileGlobals() if tests need a known start value.
  void Restore() const {
    CopyText(VantProfile::m_name, name);
    CopyText(VantProfile::m_namePath, namePath);
    CopyText(VantProfile::m_nameSecond, nameSecond);
    CopyText(VantProfile::m_nameSecondPath, nameSecondPath);
    CopyText(VantProfile::m_usePath, usePath);
    CopyText(VantProfile::m_defaultPath, defaultPath);
    VantProfile::m_initialized = initialized;
    VantProfile::m_privateUsing = privateUsing;
    VantProfile::m_oldPathUsing = oldPathUsing;
    VantProfile::m_retMakeDirectory = retMakeDirectory;
  }
};

void ResetProfileGlobals() {
  CopyText(VantProfile::m_name, "Vantrel.ini");
  CopyText(VantProfile::m_namePath, "");
  CopyText(VantProfile::m_nameSecond, "");
  CopyText(VantProfile::m_nameSecondPath, "");
  CopyText(VantProfile::m_usePath, "");
  CopyText(VantProfile::m_defaultPath, "");
  VantProfile::m_initialized = false;
  VantProfile::m_privateUsing = false;
  VantProfile::m_oldPathUsing = false;
  VantProfile::m_retMakeDirectory = 0;
}

// The snapshot is taken in the initializer list, before ResetProfileGlobals() in the body
// overwrites what it has to save.
ProfileSandbox::ProfileSandbox(std::optional<std::string> computerName) : saved_(std::make_unique<SavedGlobals>()) {
  namespace fs = std::filesystem;
  fs::create_directories(Home() + "/.config");
  fs::create_directories(LocalAppDataFolder());
  fs::create_directories(PublicFolder());
  fs::create_directories(ProgramDataFolder());
  fs::create_directories(ConfigDirsFolder());
  fs::create_directories(root_ / "etc/samba");
  // Only the computer name can be nullopt; it is handed to ScopedEnv as it is.
  auto set = [this](const char* name, std::optional<std::string> value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
  };
  set("HOME", Home());
  set("XDG_DATA_HOME", LocalAppDataFolder());
  set("XDG_CONFIG_HOME", Home() + "/.config");
  set("XDG_CONFIG_DIRS", ConfigDirsFolder());
  set("XDG_DATA_DIRS", root_ / "usr/share");
  set("OUTRIG_PROGRAMDATA", ProgramDataFolder());
  set("OUTRIG_SMB_CONF", SmbConfPath());
  set("OUTRIG_COMPUTER_NAME", computerName);
  ResetProfileGlobals();
}

// The loop fixes the order, because std::vector does not specify the order in which it destroys
// its elements. root_ is declared first and so is destroyed last, after the variables that name
// its folders.
ProfileSandbox::~ProfileSandbox() {
  saved_->Restore();
  // Environment comes back in reverse order of setting.
  while (!env_.empty()) env_.pop_back();
}

std::string ProfileSandbox::Home() const { return root_ / "home"; }
std::string ProfileSandbox::LocalAppDataFolder() const { return root_ / "home/.local/share"; }
std::string ProfileSandbox::PublicFolder() const { return root_ / "home/Public"; }
std::string ProfileSandbox::ProgramDataFolder() const { return root_ / "programdata"; }
std::string ProfileSandbox::ConfigDirsFolder() const { return root_ / "etc/xdg"; }
std::string ProfileSandbox::SmbConfPath() const { return root_ / "etc/samba/smb.conf"; }

// The constructor makes only the parent folder, so the subfolder is created here; repeating that
// on a later call is harmless.
void ProfileSandbox::SetPrivate(const std::string& value) {
  std::filesystem::create_directories(ConfigDirsFolder() + "/Vantrel");
  WriteWholeFile(ConfigDirsFolder() + "/Vantrel/Users Configuration.ini",
                 "[Users Configuration]\r\nPrivate=" + value + "\r\n");
}

void ProfileSandbox::WriteDefaultCopy(const std::string& fileName, const std::string& bytes) {
  std::filesystem::create_directories(ProgramDataFolder() + "/Vantrel");
  WriteWholeFile(ProgramDataFolder() + "/Vantrel/" + fileName, bytes);
}

// Built from the sandbox's own folders, not read from VantProfile, so a test compares against an
// independent value: false gives <root>/home/Public/Vantrel/.
std::string ProfileSandbox::ExpectedUserConfigFolder(bool privateUsing) const {
  return (privateUsing ? LocalAppDataFolder() : PublicFolder()) + "/Vantrel/";
}

}  // namespace outrig::test
