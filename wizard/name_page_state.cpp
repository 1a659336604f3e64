/*
 * Runs the page that names a device and its queue: it fills in the defaults, checks the name and
 * hands a queue plan to the sheet. Each value exists twice, in the page and in its control.
 * ReadControls takes the controls into the values and ShowFields writes them back, so a handler
 * reads before it decides and shows after a change. Initialise comes first, as it opens the shares
 * and picks the texts. PlanRefused turns a plan's later failure into the field to mend.
 */
#include "wizard/name_page_state.h"

#include "config/folders.h"
#include "net/share_access.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/queue_folder.h"
#include "resources/string_table.h"
#include "wizard/nesting_page_state.h"

namespace outrig::wizard {
namespace {

struct KindTexts {
  const char* kind;  // null: any other kind
  int prompt, label, queue, folder, shared;
};
// Searched from the top: the null row fits any kind, so it must stay last.
constexpr KindTexts kKindTexts[] = {
    {"Plot", 74, 76, 78, 80, 87},
    {"Engrave", 151, 153, 155, 157, 161},
    {nullptr, 75, 77, 79, 82, 88},
};

// What the user mends after each of the plan's refusals.
struct RefusalFocus {
  PlanRefusal refusal;
  NamePageState::Focus focus;
  bool disableFinish;
};
// NameUnstorable has no row because Finish answers it before the search. A refusal without a row
// is still told, but moves no focus.
constexpr RefusalFocus kRefusalFocus[] = {
    {PlanRefusal::NameInUse, NamePageState::Focus::Name, true},
    {PlanRefusal::NoQueueFolder, NamePageState::Focus::QueueFolder, false},
    {PlanRefusal::NoShareName, NamePageState::Focus::ShareName, false},
    {PlanRefusal::NoFolderName, NamePageState::Focus::Name, false},
    {PlanRefusal::FolderNameTooLong, NamePageState::Focus::Name, false},
    {PlanRefusal::ShareNameTooLong, NamePageState::Focus::Name, false},
    {PlanRefusal::QueueFolderNotAllowed, NamePageState::Focus::QueueFolder, false},
};

}  // namespace

NamePageState::NamePageState(SheetServices* sheet, ShareAccess& shares, platform::Prompter* prompter)
    : sheet_(sheet), shares_(shares), prompter_(prompter) {}

void NamePageState::Initialise() {
  // Whether this worked shows in ShareOffered; the rest of the page is filled either way.
  shares_.Open(Owner());
  if (sheet_ != nullptr) {
    const std::string kind = sheet_->KindWord();
    for (const KindTexts& row : kKindTexts) {
      if (row.kind != nullptr && !EqualsNoCase(kind, row.kind)) continue;
      namePrompt = ShownText(row.prompt);
      nameLabel = ShownText(row.label);
      queueText = ShownText(row.queue);
      folderLabel = ShownText(row.folder);
      sharedCaption = ShownText(row.shared);
      break;
    }
    if (DeviceEntry* entry = sheet_->CurrentEntry()) name = entry->MachineModel;
    queueFolder = QueueRootFolder();
  }
  shareName = name;
  ShowFields();
}

bool NamePageState::ShareOffered() const { return shares_.IsOpen(); }

// The current device's model replaces a typed name on each activation, while the folder and the
// share switch stay as the controls have them.
void NamePageState::Activate() {
  ReadControls();
  shareName = name;
  if (sheet_ != nullptr) {
    if (DeviceEntry* entry = sheet_->CurrentEntry()) name = entry->MachineModel;
  }
  ShowFields();
}

void NamePageState::ReadControls() {
  name = nameEdit;
  queueFolder = folderEdit;
  shareName = shareEdit;
  shared = sharedCheck;
}

void NamePageState::ShowFields() {
  nameEdit = name;
  folderEdit = queueFolder;
  shareEdit = shareName;
  sharedCheck = shared;
}

// Looks at the control and not at `name`, so the answer is right while the user is still typing.
int NamePageState::WizardButtons() const { return kWizBack | (nameEdit.empty() ? kWizDisabledFinish : kWizFinish); }

NamePageState::Outcome NamePageState::NameLeft(bool toCancel) {
  Outcome out;
  ReadControls();
  // An empty name may be left, since WizardButtons keeps Finish off for it.
  if (name.empty()) {
    ShowFields();
    out.accepted = true;
    return out;
  }
  // The position of the offending character, negative when the name can be stored. It also tells
  // the page where to start the selection.
  const int bad = UnstorableQueueNameAt(name);
  if (bad >= 0) {
    // On the way to Cancel a bad name brings no message.
    if (toCancel) return out;
    TellPlanRefusal(PlanRefusal::NameUnstorable, {}, Owner());
    out.focus = Focus::Name;
    out.selectFrom = bad;
    return out;
  }
  // Leaving the name derives the share name anew, so an earlier share name does not survive.
  shareName = StripIllegalCharacters(name);
  ShowFields();
  out.accepted = true;
  return out;
}

std::string NamePageState::BrowseStart() const { return BrowseStartFolder(queueFolder, BrowseFallbackFolder()); }

void NamePageState::BrowseDone(const std::string& picked) {
  // An empty pick keeps the folder.
  if (picked.empty()) return;
  queueFolder = picked;
  ShowFields();
}

// Works from the controls and changes no page value, so it can follow the typing. A name that has
// nothing left once its illegal characters are stripped gives no folder. The plan is made as
// unshared because only its folder is used.
std::string NamePageState::FolderToBeMade() const {
  const std::string folderName = StripIllegalCharacters(nameEdit);
  if (folderEdit.empty() || folderName.empty()) return {};
  return PlanQueue(sheet_, shares_, nameEdit, folderEdit, false).folder;
}

QueuePlan NamePageState::Plan() { return PlanQueue(sheet_, shares_, name, queueFolder, shared); }

NamePageState::Outcome NamePageState::Finish() {
  Outcome out;
  ReadControls();
  // The share name edit is never shown: the share name is the name's, also
  // when Finish is pressed without the name edit losing the focus first.
  const QueuePlan plan = Plan();
  const PlanRefusal refused = CheckQueuePlan(plan, sheet_);
  // Handled apart from the table because the selection starts at the offending character, and
  // before the plan's share name is taken over.
  if (refused == PlanRefusal::NameUnstorable) {
    TellPlanRefusal(refused, plan, Owner());
    out.focus = Focus::Name;
    out.selectFrom = UnstorableQueueNameAt(name);
    return out;
  }
  shareName = plan.shareName;
  if (refused != PlanRefusal::None) {
    TellPlanRefusal(refused, plan, Owner());
    for (const RefusalFocus& row : kRefusalFocus) {
      if (row.refusal != refused) continue;
      out.focus = row.focus;
      if (row.disableFinish) out.buttons = kWizBack | kWizDisabledFinish;
    }
    // A name of characters a folder cannot hold alone: the first is marked.
    if (refused == PlanRefusal::NoFolderName) out.selectFrom = 0;
    return out;
  }
  // Reached only by a plan that passed the check, so the sheet never gets a refused one.
  if (sheet_ != nullptr) {
    sheet_->MarkDeviceReady();
    sheet_->SetQueuePlan(plan);
  }
  ShowFields();
  out.accepted = true;
  return out;
}

// Stay and the mending cases leave the outcome unaccepted. NewQueueFolder empties the folder so
// that another must be given, while QueueFolder keeps the text for editing.
NamePageState::Outcome NamePageState::PlanRefused(PlanMend mend) {
  Outcome out;
  switch (mend) {
    case PlanMend::None:
      out.accepted = true;
      break;
    case PlanMend::Stay:
      break;
    case PlanMend::NewQueueFolder:
      queueFolder.clear();
      out.focus = Focus::QueueFolder;
      break;
    case PlanMend::QueueFolder:
      out.focus = Focus::QueueFolder;
      break;
    case PlanMend::ShareName:
      shareName.clear();
      // The share name is derived from the name, so the name is what the user has to change.
      out.focus = Focus::Name;
      if (sheet_ != nullptr) out.buttons = kWizBack | kWizDisabledFinish;
      break;
  }
  // Rewrites all four controls, so the values must be current; Finish has read them before the
  // sheet gets a plan.
  ShowFields();
  return out;
}

}  // namespace outrig::wizard
