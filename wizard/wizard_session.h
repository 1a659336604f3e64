#pragma once
// The wizard sheet without a window: the entry under construction (or the
// device whose properties are edited), the settings record, what the pages
// made for the device and whether they marked it ready. The Qt sheet owns
// one and answers its pages from it; the command line runs the pages' logic
// against one directly.

#include <memory>
#include <optional>
#include <string>

#include "driver/comm_settings.h"
#include "registry/device_registry.h"
#include "net/made_for_device.h"
#include "wizard/queue_plan.h"
#include "wizard/sheet_services.h"

namespace outrig::wizard {

class WizardSession : public SheetServices {
 public:
  // Add mode on `registry` (may be null): an entry and a settings record of
  // the session's own; `prompter` answers the questions.
  WizardSession(DeviceRegistry* registry, platform::Prompter* prompter);
  struct PropertiesMode {};
  // Properties mode: the registry's current device and the settings record
  // read for it. Without a current device the session has neither until
  // Prepare().
  WizardSession(DeviceRegistry* registry, platform::Prompter* prompter, PropertiesMode);

  // Gives the session an entry and a record of its own where it has none.
  void Prepare();
  // A sheet cancelled after its pages marked the device ready keeps no entry.
  void DropReadyEntry();

  PageMode Mode() const override { return mode_; }
  std::string KindWord() const override;
  DeviceEntry* CurrentEntry() override { return entry_; }
  DeviceRegistry* Registry() override { return registry_; }
  CommSettings* Settings() override { return settings_; }
  CommSettings* ReloadModelCommSettings() override;
  bool IsGenericDriver() const override { return genericDriver_; }
  bool NameInUse(const std::string& name) const override;
  void MarkDeviceReady() override { deviceReady_ = true; }
  // Saving needs the device operations, which the sheet that owns the
  // session runs; the session alone saves nothing.
  bool ConfirmSettings(const CommSettings*) override { return false; }
  platform::Prompter* Prompter() override { return prompter_; }
  MadeForDevice* Made() override { return &made_; }
  void SetQueuePlan(const QueuePlan& plan) override { plan_ = plan; }
  // What the name page asked to be made; null while it asked nothing.
  const QueuePlan* Plan() const { return plan_ ? &*plan_ : nullptr; }

  bool DeviceReady() const { return deviceReady_; }

 private:
  DeviceRegistry* registry_;
  platform::Prompter* prompter_;
  PageMode mode_;
  DeviceEntry* entry_ = nullptr;
  CommSettings* settings_ = nullptr;
  std::unique_ptr<DeviceEntry> ownEntry_;
  std::unique_ptr<CommSettings> ownSettings_;
  bool genericDriver_ = false;
  bool deviceReady_ = false;
  MadeForDevice made_;
  std::optional<QueuePlan> plan_;
};

}  // namespace outrig::wizard
