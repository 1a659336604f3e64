#pragma once
// The name and queue page: the device's name, the folder its queue folder is
// made in, and the sharing of that folder and of the spooler folder.

#include <string>

#include "wizard/queue_plan.h"
#include "wizard/sheet_services.h"

namespace outrig {
class ShareAccess;
namespace platform {
class Prompter;
}
}  // namespace outrig

namespace outrig::wizard {

class NamePageState {
 public:
  enum class Focus { None, Name, QueueFolder, ShareName };
  struct Outcome {
    bool accepted = false;
    Focus focus = Focus::None;
    int buttons = -1;     // a wizard-button request for the sheet; -1 none
    int selectFrom = -1;  // the character of the name to select
  };

  // `sheet` may be null; `shares` is the page's share service; `prompter`
  // owns the page's messages.
  NamePageState(SheetServices* sheet, ShareAccess& shares, platform::Prompter* prompter);

  void Initialise();
  void Activate();
  void ReadControls();
  void ShowFields();
  // Back with Finish, or with a disabled Finish while the name is empty.
  int WizardButtons() const;
  // The name edit lost the focus; `toCancel` when the focus went to Cancel.
  Outcome NameLeft(bool toCancel);
  // The queue folder the browser starts at; "" for none.
  std::string BrowseStart() const;
  void BrowseDone(const std::string& picked);
  // Finish, first step: the name and the plan's checks, each refusal told
  // with the field to mend. Accepted: the sheet holds the plan and the
  // device is marked ready; the sheet's add carries the plan out.
  Outcome Finish();
  // Finish, second step: the add refused the plan part way and told why;
  // the page shows what the user mends.
  Outcome PlanRefused(PlanMend mend);
  // What Finish would ask to be made, as the fields stand.
  QueuePlan Plan();
  // The device's own queue folder as the edits stand: "" while the name or
  // the queue folder is empty.
  std::string FolderToBeMade() const;
  // Whether the page can offer to share the queue folder. Asked only by
  // those who show or want the share: asking opens the share service.
  bool ShareOffered() const;

  // Texts per kind.
  std::string namePrompt, nameLabel, queueText, folderLabel, sharedCaption;
  // Fields.
  std::string name, queueFolder, shareName;
  bool shared = false;
  // Controls.
  std::string nameEdit, folderEdit, shareEdit;
  bool sharedCheck = false;

 private:
  platform::Prompter* Owner() const { return prompter_; }

  SheetServices* sheet_;
  ShareAccess& shares_;
  platform::Prompter* prompter_;
};

}  // namespace outrig::wizard
