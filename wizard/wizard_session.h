#pragma once
// The wizard sheet without a window: the entry under construction, the
// settings record and the sheet's Finish steps. The command line runs the
// pages' logic against it.

#include <memory>
#include <string>

#include "driver/comm_settings.h"
#include "registry/device_registry.h"
#include "wizard/made_for_device.h"
#include "wizard/sheet_services.h"

namespace outrig::wizard {

class WizardSession : public SheetServices {
 public:
  // Add mode on `registry` (may be null); `prompter` answers the questions.
  WizardSession(DeviceRegistry* registry, platform::Prompter* prompter);

  PageMode Mode() const override { return PageMode::Add; }
  std::string KindWord() const override;
  DeviceEntry* CurrentEntry() override { return entry_.get(); }
  DeviceRegistry* Registry() override { return registry_; }
  CommSettings* Settings() override { return settings_.get(); }
  CommSettings* ReloadModelCommSettings() override;
  bool IsGenericDriver() const override { return false; }
  bool NameInUse(const std::string& name) const override;
  void MarkDeviceReady() override { deviceReady_ = true; }
  // The session adds devices: it has no device whose settings are saved.
  bool SaveSettings(const CommSettings&) override { return false; }
  platform::Prompter* Prompter() override { return prompter_; }
  MadeForDevice* Made() override { return &made_; }

  bool DeviceReady() const { return deviceReady_; }

  // The sheet's writability guard, run before the page's Finish.
  bool GuardPasses();

 private:
  DeviceRegistry* registry_;
  platform::Prompter* prompter_;
  std::unique_ptr<DeviceEntry> entry_;
  std::unique_ptr<CommSettings> settings_;
  bool deviceReady_ = false;
  MadeForDevice made_;
};

}  // namespace outrig::wizard
