/*
 * Forwards each call of the page logic to the sheet that holds the page, asking the page for it
 * every time. Without a sheet the answers are neutral: Add mode, empty text, null or false. Page
 * logic can therefore run on a page that stands alone.
 */
#pragma once
// The page logic of wizard/ reaches the Qt sheet through this adapter.

#include "ui/SheetPage.h"
#include "wizard/sheet_services.h"

namespace outrig::ui {

class PageServices final : public wizard::SheetServices {
 public:
  explicit PageServices(const SheetPage& page) : page_(page) {}

  wizard::PageMode Mode() const override {
    return Sheet() && Sheet()->Mode() == SheetMode::Properties ? wizard::PageMode::Properties : wizard::PageMode::Add;
  }
  std::string KindWord() const override { return Sheet() ? Sheet()->KindWord() : std::string(); }
  DeviceEntry* CurrentEntry() override { return Sheet() ? Sheet()->CurrentEntry() : nullptr; }
  DeviceRegistry* Registry() override { return Sheet() ? Sheet()->Registry() : nullptr; }
  CommSettings* Settings() override { return Sheet() ? Sheet()->Settings() : nullptr; }
  CommSettings* ReloadModelCommSettings() override { return Sheet() ? Sheet()->ReloadModelCommSettings() : nullptr; }
  bool IsGenericDriver() const override { return Sheet() && Sheet()->IsGenericDriver(); }
  bool NameInUse(const std::string& name) const override { return Sheet() && Sheet()->NameInUse(name); }
  // Does nothing without a sheet, and the caller is not told.
  void MarkDeviceReady() override {
    if (Sheet()) Sheet()->MarkDeviceReady();
  }
  // False also covers the case of no sheet, when nothing was saved.
  bool SaveSettings(const CommSettings& edited) override { return Sheet() && Sheet()->SaveSettings(edited); }
  platform::Prompter* Prompter() override { return Sheet() ? Sheet()->Prompter() : nullptr; }
  wizard::MadeForDevice* Made() override { return Sheet() ? Sheet()->Made() : nullptr; }

  // Null when the page has no sheet: the page logic then skips every
  // sheet-dependent step.
  wizard::SheetServices* OrNull() { return Sheet() ? this : nullptr; }

 private:
  // Looked up on each call, not cached, so a page that joins a sheet after this adapter was made
  // is still served.
  WizardSheet* Sheet() const { return page_.sheet(); }
  // Held by reference: the page must outlive the adapter.
  const SheetPage& page_;
};

}  // namespace outrig::ui
