#pragma once
// A machine whose folders, settings and names a test decides. Install it
// with FakeMachine::Scope; the real machine comes back when the scope ends.

#include <map>
#include <optional>
#include <string>

#include "platform/machine/machine.h"
#include "tests/support/installed.h"

namespace outrig::test {

class FakeMachine final : public platform::Machine {
 public:
  std::map<platform::KnownFolder, std::string> folders;  // a missing entry: lookup fails
  std::optional<std::string> privateSettingFile;
  std::string computerName = "TESTPC";
  std::string modulePath;

  std::optional<std::string> Folder(platform::KnownFolder which) override {
    auto it = folders.find(which);
    if (it == folders.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> PrivateSettingFile() override { return privateSettingFile; }
  std::string ComputerName() override { return computerName; }
  std::string ModuleFilePath() override { return modulePath; }

  class Scope : public Installed<platform::SetMachine> {
   public:
    explicit Scope(FakeMachine& machine) : Installed(&machine) {}
  };
};

}  // namespace outrig::test
