#pragma once
// Carrying out what the name page planned for a new device of this
// computer: its queue folder and the shares of it and of the spooler folder,
// recorded in the device and in what was made for it, so that the add keeps
// them with the device or takes them back.

#include <string>
#include <vector>

#include "manager/device_operations.h"
#include "wizard/queue_plan.h"

namespace outrig {
struct MadeForDevice;
}

namespace outrig::manager {

enum class FolderMaking {
  Made,         // made, or there already
  Failed,       // not made: nothing of it is left
  IllegalName,  // a missing folder's name holds a character a folder cannot
};
// Makes `fullFolder` and every missing folder above it; `made` (optional)
// gets the folders this call made, outermost first.
FolderMaking MakeQueueFolder(const std::string& fullFolder, std::vector<std::string>* made = nullptr);

// Carries out `plan` for `entry`, in the order the user meets its steps: a
// queue folder the folder rule (MayMakeQueueFolder) refuses is refused with
// its reason; a missing queue root
// is made only when the user agrees (`prompter` asks); the folders are made,
// the queue folder closed to other accounts; a share, when the plan asks for
// one, is looked up and added, and the spooler folder above the queue
// folder shared as ZEQ. `entry` then holds the name, the queue folder, this
// computer and the share. What was made goes into `made`; on a refusal it is
// taken back and `entry` is left as it was.
Result CarryOutQueuePlan(const wizard::QueuePlan& plan, DeviceEntry& entry, MadeForDevice& made,
                         platform::Prompter* prompter);

// What the name page shows after `result` of the add: the field the user
// mends when the plan was refused part way, None otherwise.
wizard::PlanMend MendOf(const Result& result);

}  // namespace outrig::manager
