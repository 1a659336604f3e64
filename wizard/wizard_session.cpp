#include "wizard/wizard_session.h"

#include "platform/prompter.h"
#include "registry/device_comm.h"
#include "wizard/comm_page_state.h"

namespace outrig::wizard {

WizardSession::WizardSession(DeviceRegistry* registry, platform::Prompter* prompter)
    : registry_(registry),
      prompter_(prompter),
      entry_(std::make_unique<DeviceEntry>("Plot")),
      settings_(std::make_unique<CommSettings>()) {}

std::string WizardSession::KindWord() const { return registry_ != nullptr ? registry_->Kind : std::string(); }

CommSettings* WizardSession::ReloadModelCommSettings() {
  return outrig::ReloadModelCommSettings(settings_.get(), entry_.get(), registry_);
}

bool WizardSession::NameInUse(const std::string& name) const {
  return registry_ == nullptr || registry_->HasLocalQueue(name);
}

bool WizardSession::GuardPasses() {
  return registry_ == nullptr || CheckSpoolerFileWritable(*registry_, prompter_);
}

}  // namespace outrig::wizard
