#pragma once
// Tests against the made-up computers of scripts/run-smb-tests.sh (label
// such a test folder "smb"; see that script for the network). Derive a test
// from SmbTest: outside the sandbox it is skipped; inside, each test gets a
// fresh HOME and XDG folders, the test account's credentials file in
// $XDG_CONFIG_HOME/outrig/credentials (mode 600) and a 1 s network time-out.
//
//   TEST_F(MySmbTest, ReadsRemote) {
//     sandbox().PutZeqFile("Zeq.ini", "[Computers]\r\nPC7=\r\n");
//     ... read "\\\\PC7\\ZEQ\\Zeq.ini" ...
//   }

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "tests/support/fake_machine.h"
#include "tests/support/installed.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {

// Computers of the made-up network.
inline constexpr const char* kReachablePc = "PC7";   // shares ZEQ and RW
inline constexpr const char* kNoZeqSharePc = "PC8";  // shares RW only
inline constexpr const char* kSilentPc = "PC6";      // connects, never answers
inline constexpr const char* kOffPc = "PC9";         // never answers a connection
inline constexpr const char* kUnknownPc = "NOPC";    // no such name
// Ten more computers that never answer a connection (PC10 .. PC19).
std::vector<std::string> DeadComputers();

class SmbSandbox {
 public:
  // Null outside scripts/run-smb-tests.sh.
  static const SmbSandbox* Get();

  const std::string& root() const { return root_; }
  // The folder that \\PC7\ZEQ serves.
  std::string ZeqFolder() const;
  // Writes a file into PC7's ZEQ share (readable by the share user).
  void PutZeqFile(const std::string& name, const std::string& bytes) const;
  void RemoveZeqFile(const std::string& name) const;
  // The test account's credentials file, as username=/password=/domain= lines.
  std::string CredentialsText() const;
  // Writes it where the code under test looks for it with this
  // XDG_CONFIG_HOME (<it>/outrig/credentials, mode 600).
  void InstallCredentials(const std::string& xdgConfigHome) const;
  // Set by the script while the browsing network runs (label smb_browse).
  static bool Browsing();

 private:
  explicit SmbSandbox(std::string root) : root_(std::move(root)) {}
  std::string root_;
};

class SmbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const SmbSandbox& sandbox() const { return *sandbox_; }
  const TempFolder& home() const { return *home_; }
  // Where the code under test looks for the credentials file.
  std::string CredentialsPath() const;
  // Writes `text` there with `mode`.
  void WriteCredentials(const std::string& text, unsigned mode) const;
  // For the rest of the test this computer is `computerName` and network
  // paths are read over SMB; TearDown undoes both.
  void BecomeComputer(const std::string& computerName);
  // For the rest of the test network paths are read over SMB; TearDown
  // takes the reader out again.
  void UseSmbFiles();
  FakeMachine& machine() { return machine_; }

 private:
  FakeMachine machine_;
  std::unique_ptr<FakeMachine::Scope> machineScope_;
  std::optional<Installed<platform::SetRemoteFiles>> smbFiles_;
  const SmbSandbox* sandbox_ = nullptr;
  std::unique_ptr<TempFolder> home_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

}  // namespace outrig::test
