#include "wizard/wizard_session.h"

#include "platform/prompter.h"
#include "resources/string_table.h"
#include "wizard/comm_page_state.h"
#include "wizard/finish_messages.h"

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

bool WizardSession::RewriteDevice(const CommSettings& record) {
  SetServerFlagsFromDriver(*entry_, record.CDriver);
  if (registry_ != nullptr) WriteDevice(*registry_, *entry_);
  return true;
}

bool WizardSession::GuardPasses() {
  return registry_ == nullptr || CheckSpoolerFileWritable(*registry_, prompter_);
}

int WizardSession::CompleteFinish() {
  if (!deviceReady_ || registry_ == nullptr) return 0;
  const int n = AddDevice(*registry_, *entry_);
  if (n < 1) {
    if (prompter_ != nullptr) {
      const AddRefusal refusal = AddRefusalMessage(n, *entry_, *registry_);
      const std::string text = FormatText(refusal.textId, refusal.argument);
      prompter_->Ask({text, LoadText(text_id::kError), platform::Buttons::Ok, platform::Icon::None,
                      platform::Answer::Ok});
    }
    return n;
  }
  registry_->SetCurrentIndex(n - 1);
  if (!entry_->IsRemote) WriteDeviceCommSettings(*registry_, *settings_, entry_->Computer, entry_->Queue);
  return n;
}

}  // namespace outrig::wizard
