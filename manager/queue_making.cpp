#include "manager/queue_making.h"

#include "config/queue_folder_rule.h"
#include "net/made_for_device.h"
#include "net/share_access.h"
#include "platform/files/file_system.h"
#include "platform/machine/prompter.h"
#include "registry/queue_folder.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"

namespace outrig::manager {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr int kCreateFolderText = 15, kQueueFolderCaption = 16, kAlreadySharedText = 29;

// The spooler folder above the queue root is shared as ZEQ, through a
// service of its own, unless it is shared already: peers find their
// spooler file there.
void ShareSpoolerFolder(const wizard::QueuePlan& plan, MadeForDevice& made) {
  const std::string folder = SpoolerFolderIn(plan.queueRoot);
  if (folder.empty()) return;
  // A folder named ZEQ elsewhere holds no spooler file of this computer's:
  // sharing it would open a folder nobody named.
  if (!MayMakeQueueFolder(folder, "", plan.spoolerFolder).allowed) return;
  if (plan.shares->CheckShareUnowned(folder) == 1) return;
  if (plan.shares->AddShareUnowned(kSpoolerShareName, folder)) made.unownedShares.push_back(kSpoolerShareName);
}

}  // namespace

FolderMaking MakeQueueFolder(const std::string& fullFolder, std::vector<std::string>* madeFolders) {
  std::string path = fullFolder;
  std::vector<std::string> missing;
  while (!platform::Files().IsFolder(path)) {
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos || cut < 1) return FolderMaking::Failed;
    std::string component = path.substr(cut + 1);
    for (char c : component) {
      if (IsIllegalCharacter(c)) return FolderMaking::IllegalName;
    }
    if (!component.empty()) missing.push_back(component);
    path.erase(cut);
  }
  if (path.empty()) return FolderMaking::Failed;
  // A failure part way (no permission, a full disk) takes back the folders
  // this call made, so that no half-made queue path is left behind.
  std::vector<std::string> made;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    path += '/';
    path += *it;
    if (!platform::Files().MakeFolder(path)) {
      for (auto m = made.rbegin(); m != made.rend(); ++m) platform::Files().RemoveEmptyFolder(*m);
      return FolderMaking::Failed;
    }
    made.push_back(path);
  }
  if (madeFolders != nullptr) madeFolders->insert(madeFolders->end(), made.begin(), made.end());
  return FolderMaking::Made;
}

Result CarryOutQueuePlan(const wizard::QueuePlan& plan, DeviceEntry& entry, MadeForDevice& made,
                         platform::Prompter* prompter) {
  if (plan.shares == nullptr) return {Outcome::NotReady, plan.name, {}};
  made.service = plan.shares;
  auto refuse = [&made](Outcome outcome, const std::string& subject, const std::string& reason = {}) {
    made.Undo();
    return Result{outcome, subject, reason};
  };
  const std::string& full = plan.folder;
  // Refused before anything is asked or made: the folder the user named
  // here is the only one made outside the spooler folder.
  if (const QueueFolderVerdict where = MayMakeQueueFolder(full, plan.queueRoot, plan.spoolerFolder); !where.allowed) {
    return refuse(Outcome::QueueFolderRefused, full, text::ShownInCp1252(where.reason));
  }
  if (!platform::Files().IsFolder(full)) {
    if (!platform::Files().IsFolder(plan.queueRoot) && prompter != nullptr) {
      // Named by the folder that will be made, not by its missing parent.
      const Answer answer = prompter->Ask({FormatText(kCreateFolderText, full), ShownText(kQueueFolderCaption),
                                           Buttons::YesNo, Icon::Question, Answer::Yes});
      if (answer != Answer::Yes) return refuse(Outcome::QueueFolderDeclined, full);
    }
    switch (MakeQueueFolder(full, &made.folders)) {
      case FolderMaking::IllegalName:
        return refuse(Outcome::QueueFolderIllegal, full);
      case FolderMaking::Failed:
        return refuse(Outcome::QueueFolderNotMade, full);
      case FolderMaking::Made:
        break;
    }
    // The jobs of a device that is not shared are its user's alone: no
    // other account reads them here, nor through the spooler's ZEQ share.
    // A shared device's folder is opened when its share is made.
    platform::Files().SetFolderOpen(full, false);
  }

  const std::string machine = plan.shares->MachineName();
  std::string shareName = plan.shareName;
  bool shared = plan.share;
  if (shared) {
    switch (plan.shares->FindShare(full, shareName)) {
      case ShareNameFree:
        if (!plan.shares->AddShare(shareName, full)) {
          shared = false;
        } else {
          // Marked in the device's own commit, so that a refused device
          // leaves no mark.
          made.shares.push_back(shareName);
          made.sharedSection = zeq::NetworkName(machine, shareName);
        }
        break;
      case FolderSharedAs:
        // Told at once: the add goes on with the folder's own share.
        if (prompter != nullptr) {
          prompter->Ask({FormatText(kAlreadySharedText, shareName), ShownText(text_id::kShareFolder), Buttons::Ok,
                         Icon::None, Answer::Ok});
        }
        break;
      case ShareNameTaken:
        return refuse(Outcome::ShareNameTaken, shareName);
      case ShareExists:
        break;
      case ShareLookupFailed:
      default:
        return refuse(Outcome::ShareUnavailable, full);
    }
  }

  entry.Queue = plan.name;
  entry.DBFolder = full;
  entry.Computer = PlainComputerName(machine);
  if (shared) entry.DBFolderRemote = zeq::NetworkName(machine, shareName);
  if (shared) ShareSpoolerFolder(plan, made);
  return {};
}

wizard::PlanMend MendOf(const Result& result) {
  struct Row {
    Outcome outcome;
    wizard::PlanMend mend;
  };
  static constexpr Row kRows[] = {
      {Outcome::QueueFolderRefused, wizard::PlanMend::QueueFolder},
      {Outcome::QueueFolderDeclined, wizard::PlanMend::NewQueueFolder},
      {Outcome::QueueFolderIllegal, wizard::PlanMend::QueueFolder},
      {Outcome::QueueFolderNotMade, wizard::PlanMend::NewQueueFolder},
      {Outcome::QueueFolderInUse, wizard::PlanMend::QueueFolder},
      {Outcome::ShareNameTaken, wizard::PlanMend::ShareName},
      {Outcome::ShareUnavailable, wizard::PlanMend::Stay},
  };
  for (const Row& row : kRows) {
    if (row.outcome == result.outcome) return row.mend;
  }
  return wizard::PlanMend::None;
}

}  // namespace outrig::manager
