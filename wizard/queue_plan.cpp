#include "wizard/queue_plan.h"

#include "config/folders.h"
#include "config/queue_folder_rule.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/queue_folder.h"
#include "resources/string_table.h"
#include "wizard/sheet_services.h"

#define OUTRIG_TEXT(context, text) text

namespace outrig::wizard {
namespace {

// A folder name holds at most 255 bytes on Linux file systems; a longer one
// would fail deep inside the folder making with a misleading message.
constexpr std::size_t kMaxFolderName = 255;
// Longer share names cannot be reached from Windows computers.
constexpr std::size_t kMaxShareName = 80;

constexpr int kNameExistsText = 13, kQueueNameCaption = 14, kQueueFolderCaption = 16;
constexpr int kNoQueueFolderText = 21, kNoShareNameText = 28;

// How each refusal is told: a text of the table (with the name for %s), or
// a text of its own.
struct RefusalText {
  PlanRefusal refusal;
  int textId;        // 0: `text`
  const char* text;  // null: the text of `textId`
  int captionId;
  bool errorIcon;
};
constexpr RefusalText kRefusalTexts[] = {
    {PlanRefusal::NameUnstorable, text_id::kIllegalCharacter, nullptr, text_id::kError, true},
    {PlanRefusal::NameInUse, kNameExistsText, nullptr, kQueueNameCaption, false},
    {PlanRefusal::NoQueueFolder, kNoQueueFolderText, nullptr, kQueueFolderCaption, false},
    {PlanRefusal::NoShareName, kNoShareNameText, nullptr, text_id::kShareFolder, false},
    {PlanRefusal::NoFolderName, text_id::kIllegalCharacter, nullptr, text_id::kError, true},
    {PlanRefusal::FolderNameTooLong, 0,
     OUTRIG_TEXT("StringTable",
                 "The name is too long for a queue folder: a folder name holds at most 255 characters.\n"
                 "Please type a shorter name."),
     kQueueNameCaption, true},
    {PlanRefusal::ShareNameTooLong, 0,
     OUTRIG_TEXT("StringTable",
                 "The name is too long to be shared: a share name holds at most 80 characters.\n"
                 "Please type a shorter name."),
     kQueueNameCaption, true},
};

}  // namespace

QueuePlan PlanQueue(SheetServices* sheet, ShareAccess& shares, const std::string& name, const std::string& queueRoot,
                    bool share) {
  QueuePlan plan;
  plan.name = name;
  plan.queueRoot = queueRoot;
  plan.share = share;
  plan.shareName = StripIllegalCharacters(name);
  plan.shares = &shares;
  static const std::vector<DeviceEntry> kNone;
  const DeviceRegistry* registry = sheet != nullptr ? sheet->Registry() : nullptr;
  plan.folder = FreeQueueFolder(registry != nullptr ? registry->Entries : kNone, queueRoot, plan.shareName);
  const std::size_t slash = registry != nullptr ? registry->SpoolerFile.rfind('/') : std::string::npos;
  plan.spoolerFolder = slash == std::string::npos ? SpoolerFolder() : registry->SpoolerFile.substr(0, slash);
  return plan;
}

PlanRefusal CheckQueuePlan(const QueuePlan& plan, const SheetServices* sheet) {
  // A name the file cannot store would come back as another device.
  if (UnstorableQueueNameAt(plan.name) >= 0) return PlanRefusal::NameUnstorable;
  if (!plan.name.empty() && sheet != nullptr && sheet->NameInUse(plan.name)) return PlanRefusal::NameInUse;
  if (plan.queueRoot.empty()) return PlanRefusal::NoQueueFolder;
  // A name that strips to nothing would make the queue root itself the
  // device's queue folder, and a name too long for a folder or a share
  // would fail half way.
  if (plan.shareName.empty()) return plan.share ? PlanRefusal::NoShareName : PlanRefusal::NoFolderName;
  if (plan.shareName.size() > kMaxFolderName) return PlanRefusal::FolderNameTooLong;
  if (plan.share && plan.shareName.size() > kMaxShareName) return PlanRefusal::ShareNameTooLong;
  if (!MayMakeQueueFolder(plan.folder, plan.queueRoot, plan.spoolerFolder).allowed) {
    return PlanRefusal::QueueFolderNotAllowed;
  }
  return PlanRefusal::None;
}

void TellPlanRefusal(PlanRefusal refused, const QueuePlan& plan, platform::Prompter* prompter) {
  if (prompter == nullptr) return;
  if (refused == PlanRefusal::QueueFolderNotAllowed) {
    const QueueFolderVerdict where = MayMakeQueueFolder(plan.folder, plan.queueRoot, plan.spoolerFolder);
    prompter->Ask({text::ShownInCp1252(where.reason), ShownText(kQueueFolderCaption), platform::Buttons::Ok,
                   platform::Icon::Error, platform::Answer::Ok});
    return;
  }
  for (const RefusalText& row : kRefusalTexts) {
    if (row.refusal != refused) continue;
    std::string text = row.text != nullptr ? ShownTableText(row.text) : ShownText(row.textId);
    if (text.find("%s") != std::string::npos) text = FormatText(row.textId, plan.name);
    prompter->Ask({text, ShownText(row.captionId), platform::Buttons::Ok,
                   row.errorIcon ? platform::Icon::Error : platform::Icon::None, platform::Answer::Ok});
  }
}

}  // namespace outrig::wizard
