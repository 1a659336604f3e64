/*
 * Holds the entry and the settings record that the pages work on. In Add mode the session makes
 * and owns both, and DropReadyEntry followed by Prepare readies it for another device. In
 * Properties mode both belong to a device already in the registry, and stay null when there is no
 * current one.
 */
#include "wizard/wizard_session.h"

#include "platform/machine/prompter.h"
#include "registry/device_comm.h"
#include "resources/string_table.h"
#include "wizard/comm_page_state.h"

namespace outrig::wizard {

WizardSession::WizardSession(DeviceRegistry* registry, platform::Prompter* prompter)
    : registry_(registry), prompter_(prompter), mode_(PageMode::Add) {
  Prepare();
}

WizardSession::WizardSession(DeviceRegistry* registry, platform::Prompter* prompter, PropertiesMode)
    : registry_(registry), prompter_(prompter), mode_(PageMode::Properties) {
  if (registry_ == nullptr) return;
  entry_ = registry_->CurrentEntry();
  if (entry_ == nullptr) return;
  genericDriver_ = IsGenericDriverEntry(*entry_);
  settings_ = GetDeviceCommSettings(*registry_, entry_);
}

void WizardSession::Prepare() {
  // Makes just what is absent: after DropReadyEntry the entry is new, while the settings record
  // carries over.
  if (entry_ == nullptr) {
    ownEntry_ = std::make_unique<DeviceEntry>("Plot");
    entry_ = ownEntry_.get();
  }
  if (settings_ == nullptr) {
    ownSettings_ = std::make_unique<CommSettings>();
    settings_ = ownSettings_.get();
  }
}

void WizardSession::DropReadyEntry() {
  if (!deviceReady_ || entry_ == nullptr) return;
  // An entry owned elsewhere is let go, not freed. Until Prepare runs again, NameInUse answers
  // true for every name.
  if (entry_ == ownEntry_.get()) ownEntry_.reset();
  entry_ = nullptr;
  plan_.reset();
}

std::string WizardSession::KindWord() const { return registry_ != nullptr ? registry_->Kind : std::string(); }

CommSettings* WizardSession::ReloadModelCommSettings() {
  return outrig::ReloadModelCommSettings(settings_, entry_, registry_);
}

bool WizardSession::NameInUse(const std::string& name) const {
  return registry_ == nullptr || entry_ == nullptr || registry_->HasLocalQueue(name);
}

}  // namespace outrig::wizard
