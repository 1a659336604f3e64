#pragma once
// Pages that stand in for the communication and name pages in tests of the
// sheet and the device manager: they ask for the buttons those pages ask
// for and, on Finish, fill the entry as a finishing page does.

#include <string>

#include "registry/device_registry.h"
#include "ui/SheetPage.h"

namespace outrig::test {

// What the finishing test page puts into the entry.
struct FinishPlan {
  std::string queue = "F";
  bool accept = true;
  bool remote = false;
};
FinishPlan& NextFinish();

class TestCommPage final : public ui::SheetPage {
 public:
  explicit TestCommPage(ui::SheetMode mode) : SheetPage(ui::kPageCommunicate), mode_(mode) {}
  static ui::SheetPage* Make(ui::SheetMode mode) { return new TestCommPage(mode); }
  // Whether Next leads to the nesting job page.
  static bool& Nesting() {
    static bool nesting = false;
    return nesting;
  }
  void OnSetActive() override {
    if (!sheet()) return;
    if (mode_ == ui::SheetMode::Properties) {
      sheet()->SetFinishText("OK");
      sheet()->SetWizardButtons(ui::kWizFinish);
    } else {
      sheet()->SetWizardButtons(ui::kWizBack | ui::kWizNext);
    }
  }
  // How many times the page's Next ran.
  static int& NextCalls() {
    static int calls = 0;
    return calls;
  }
  bool OnWizardNext() override {
    ++NextCalls();
    return true;
  }
  int pageAfter() const override {
    return Nesting() ? ui::kPageNesting : (sheet() ? sheet()->PageAfter(ui::kPageNesting) : -1);
  }

 private:
  ui::SheetMode mode_;
};

class TestNamePage final : public ui::SheetPage {
 public:
  TestNamePage() : SheetPage(ui::kPageName) {}
  static ui::SheetPage* Make(ui::SheetMode) { return new TestNamePage(); }
  void OnSetActive() override {
    if (sheet()) sheet()->SetWizardButtons(ui::kWizBack | ui::kWizFinish);
  }
  int pageBefore() const override { return ui::kPageCommunicate; }
  bool OnWizardFinish() override {
    const FinishPlan& plan = NextFinish();
    if (!plan.accept || !sheet()) return plan.accept;
    if (DeviceEntry* e = sheet()->CurrentEntry()) {
      e->Queue = plan.queue;
      e->Type = "Plot";
      e->DBFolder = "/q/" + plan.queue;
      e->Computer = plan.remote ? "PC9" : "TESTPC";
      e->IsRemote = plan.remote;
    }
    sheet()->MarkDeviceReady();
    return true;
  }
};

}  // namespace outrig::test
