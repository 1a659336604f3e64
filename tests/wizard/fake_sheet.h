#pragma once
// A sheet for the page logic: an entry, a record, an optional registry, and
// what the pages asked of it.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "driver/comm_settings.h"
#include "platform/machine/machine.h"
#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "tests/support/installed.h"
#include "tests/support/scripted_prompter.h"
#include "wizard/comm_page_state.h"
#include "wizard/queue_plan.h"
#include "net/made_for_device.h"
#include "wizard/sheet_services.h"

namespace outrig::test {

class FakeSheet : public wizard::SheetServices {
 public:
  explicit FakeSheet(wizard::PageMode m = wizard::PageMode::Add) : mode(m) {}

  wizard::PageMode Mode() const override { return mode; }
  std::string KindWord() const override { return kind; }
  DeviceEntry* CurrentEntry() override { return entry.get(); }
  DeviceRegistry* Registry() override { return registry; }
  CommSettings* Settings() override { return settings.get(); }
  CommSettings* ReloadModelCommSettings() override {
    ++reloads;
    if (settings && onReload) onReload(*settings);
    return settings.get();
  }
  bool IsGenericDriver() const override { return generic; }
  bool NameInUse(const std::string& name) const override {
    for (const auto& n : names) {
      if (EqualsNoCase(n, name)) return true;
    }
    return false;
  }
  void MarkDeviceReady() override { ready = true; }
  // Each confirmation is counted; an edit is taken as saved, and a changed
  // driver counts as a rewrite of the device, whose server follows the
  // driver.
  bool ConfirmSettings(const CommSettings* edited) override {
    ++confirmations;
    if (edited == nullptr || refuseSave) return false;
    if (edited->CDriver != settings->CDriver) {
      ++rewrites;
      wizard::SetServerFlagsFromDriver(*entry, edited->CDriver);
    }
    *settings = *edited;
    ++saves;
    return true;
  }
  platform::Prompter* Prompter() override { return &prompter; }
  MadeForDevice* Made() override { return &made; }
  void SetQueuePlan(const wizard::QueuePlan& p) override { plan = p; }

  wizard::PageMode mode;
  std::string kind = "Plot";
  std::unique_ptr<DeviceEntry> entry = std::make_unique<DeviceEntry>("Plot");
  std::unique_ptr<CommSettings> settings = std::make_unique<CommSettings>();
  DeviceRegistry* registry = nullptr;
  bool generic = false;
  std::set<std::string> names;
  bool ready = false;
  int rewrites = 0;
  int confirmations = 0;    // OK on the sheet, with or without an edit
  int saves = 0;            // confirmations that saved an edit
  bool refuseSave = false;  // an edit is refused, as a removed device's is
  int reloads = 0;
  std::function<void(CommSettings&)> onReload;  // what the model's driver file would set
  ScriptedPrompter prompter;
  MadeForDevice made;
  std::optional<wizard::QueuePlan> plan;  // what the name page's Finish handed over
};

// A machine with a fixed name and program, installed for a test's duration.
class FixedMachine final : public platform::Machine {
 public:
  FixedMachine(std::string name, std::string program) : name_(std::move(name)), program_(std::move(program)) {}
  std::optional<std::string> Folder(platform::KnownFolder) override { return std::nullopt; }
  std::optional<std::string> PrivateSettingFile() override { return std::nullopt; }
  std::string ComputerName() override { return name_; }
  std::string ModuleFilePath() override { return program_; }

 private:
  std::string name_, program_;
  const Installed<platform::SetMachine> installed_{this};
};

// Counts the change notices instead of sending them.
class CountingNotifier final : public platform::SpoolerNotifier {
 public:
  bool Post(int message, int first, int second) override {
    posts.push_back({message, first, second});
    return true;
  }
  struct Post3 {
    int message, first, second;
  };
  std::vector<Post3> posts;

 private:
  const Installed<platform::SetSpoolerNotifier> installed_{this};
};

}  // namespace outrig::test
