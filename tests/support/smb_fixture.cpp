/*
 * Gives tests the files and settings of a made-up SMB network whose root folder comes from an
 * environment variable. SmbSandbox reads and writes below that root. SmbTest skips without it, and
 * otherwise points HOME and the XDG variables into a fresh folder and installs the credentials
 * there. A test turns on SMB reading itself, through UseSmbFiles or BecomeComputer.
 */
#include "tests/support/installed.h"
#include "tests/support/smb_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/files/file_system.h"
#include "platform/smb/smb_file_system.h"

namespace outrig::test {

std::vector<std::string> DeadComputers() {
  std::vector<std::string> names;
  for (int i = 10; i <= 19; ++i) names.push_back("PC" + std::to_string(i));
  return names;
}

const SmbSandbox* SmbSandbox::Get() {
  // Decided once, at the first call; a later change to the variable has no effect. The object is
  // not deleted, so the pointer stays good until the process ends.
  static const SmbSandbox* sandbox = []() -> const SmbSandbox* {
    const char* root = std::getenv("OUTRIG_SMB_SANDBOX");
    if (!root || !*root) return nullptr;
    return new SmbSandbox(root);
  }();
  return sandbox;
}

bool SmbSandbox::Browsing() {
  const char* value = std::getenv("OUTRIG_SMB_BROWSE");
  return value && std::string(value) == "1";
}

std::string SmbSandbox::ZeqFolder() const { return root_ + "/PC7/share/zeq"; }

void SmbSandbox::PutZeqFile(const std::string& name, const std::string& bytes) const {
  const std::string path = ZeqFolder() + "/" + name;
  WriteWholeFile(path, bytes);
  // The mode of a new file depends on the umask, so it is set outright.
  if (::chmod(path.c_str(), 0644) != 0) throw std::runtime_error("chmod failed for " + path);
}

void SmbSandbox::RemoveZeqFile(const std::string& name) const {
  // An absent file or a failed removal passes without an exception.
  std::error_code ec;
  std::filesystem::remove(ZeqFolder() + "/" + name, ec);
}

std::string SmbSandbox::CredentialsText() const { return ReadWholeFile(root_ + "/credentials"); }

void SmbSandbox::InstallCredentials(const std::string& xdgConfigHome) const {
  std::filesystem::create_directories(xdgConfigHome + "/outrig");
  const std::string path = xdgConfigHome + "/outrig/credentials";
  std::error_code ec;
  // An existing file's mode could forbid opening it for writing; removing it takes write access to
  // the folder only.
  std::filesystem::remove(path, ec);
  WriteWholeFile(path, CredentialsText());
  if (::chmod(path.c_str(), 0600) != 0) throw std::runtime_error("chmod failed for " + path);
}

void SmbTest::SetUp() {
  sandbox_ = SmbSandbox::Get();
  // GoogleTest still calls TearDown after a skip, which then finds these members empty.
  if (!sandbox_) GTEST_SKIP() << "needs the made-up network: run scripts/run-smb-tests.sh BUILD_FOLDER";
  home_ = std::make_unique<TempFolder>();
  auto set = [this](const char* name, const std::optional<std::string>& value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, value));
  };
  set("HOME", home_->path());
  set("XDG_CONFIG_HOME", *home_ / "config");
  set("XDG_DATA_HOME", *home_ / "data");
  set("XDG_CONFIG_DIRS", *home_ / "etc-xdg");
  set("OUTRIG_NETWORK_TIMEOUT_MS", "1000");
  std::filesystem::create_directories(*home_ / "data");
  sandbox_->InstallCredentials(*home_ / "config");
}

void SmbTest::BecomeComputer(const std::string& computerName) {
  machine_.computerName = computerName;
  machineScope_ = std::make_unique<FakeMachine::Scope>(machine_);
  UseSmbFiles();
}

// emplace destroys the Installed of an earlier call before it makes the new one, so repeated calls
// do not stack.
void SmbTest::UseSmbFiles() { smbFiles_.emplace(Installer{platform::InstallSmbFiles}); }

void SmbTest::TearDown() {
  machineScope_.reset();
  smbFiles_.reset();
  while (!env_.empty()) env_.pop_back();  // restore in reverse order
  // Last, so that no variable still names a folder that is gone.
  home_.reset();
}

std::string SmbTest::CredentialsPath() const { return *home_ / "config/outrig/credentials"; }

void SmbTest::WriteCredentials(const std::string& text, unsigned mode) const {
  const std::string path = CredentialsPath();
  std::filesystem::remove(path);
  WriteWholeFile(path, text);
  // Set after the writing, so a mode without write permission, such as 0400, works too.
  if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) throw std::runtime_error("chmod failed for " + path);
}

}  // namespace outrig::test
