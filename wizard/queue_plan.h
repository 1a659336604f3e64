#pragma once
// What Finish on the name page asks to be made for a new device of this
// computer: its queue folder, the share of that folder and of the spooler
// folder, and the device's fields they give. The page (or `outrig add`)
// fills it in and checks it; the add operation carries it out, asking the
// plan's question, making what it names and recording it in the device.

#include <string>

namespace outrig {
class ShareAccess;
namespace platform {
class Prompter;
}
}  // namespace outrig

namespace outrig::wizard {

class SheetServices;

struct QueuePlan {
  std::string name;       // the device's name
  std::string queueRoot;  // the folder the queue folder is made in, as given
  std::string folder;     // the device's own queue folder in it (FreeQueueFolder)
  bool share = false;     // share the queue folder, and the spooler folder above it
  std::string shareName;  // the name without the characters a share cannot hold
  // The folder of the spooler file the device goes into: where the queue
  // folders live.
  std::string spoolerFolder;
  // The share service; asked (and so opened) only when a share is asked,
  // and for the computer's name, which needs no open service.
  ShareAccess* shares = nullptr;
};

// The plan for `name` in `queueRoot`, with the queue folder the naming rule
// gives among the devices of `sheet`'s registry (may be null).
QueuePlan PlanQueue(SheetServices* sheet, ShareAccess& shares, const std::string& name, const std::string& queueRoot,
                    bool share);

// The plan's own refusals, which need nothing made and no file read, in
// the order they are told.
enum class PlanRefusal {
  None,
  NameUnstorable,     // the file cannot store the name (UnstorableQueueNameAt)
  NameInUse,          // a device of this computer has the name
  NoQueueFolder,      // no queue root given
  NoShareName,        // shared, and the name holds no character a share can hold
  NoFolderName,       // the name holds no character a folder can hold
  FolderNameTooLong,  // longer than a folder name can be
  ShareNameTooLong,   // shared, and longer than a share name Windows reaches
  // The queue-folder rule (MayMakeQueueFolder) does not let the folder be
  // made or used there: refused before the spooler file is touched.
  QueueFolderNotAllowed,
};
// `sheet` (may be null) answers whether the name is in use.
PlanRefusal CheckQueuePlan(const QueuePlan& plan, const SheetServices* sheet);
// Tells `refused` of `plan` through `prompter` (may be null), as the page
// tells it.
void TellPlanRefusal(PlanRefusal refused, const QueuePlan& plan, platform::Prompter* prompter);

// What the page does when the add refused its plan part way, after the add
// told why.
enum class PlanMend {
  None,            // the plan was carried out (or the refusal was not the plan's)
  Stay,            // nothing to mend: the service said why it could not share
  QueueFolder,     // the queue folder is to be mended
  NewQueueFolder,  // the queue folder is emptied, for another to be given
  ShareName,       // the share name is emptied: another name is to be given
};

}  // namespace outrig::wizard
