#include "net/made_for_device.h"

#include "platform/files/file_system.h"
#include "net/share_access.h"

namespace outrig {

void MadeForDevice::Undo() {
  if (service != nullptr) {
    for (auto it = shares.rbegin(); it != shares.rend(); ++it) service->RemoveShare(*it);
    for (auto it = unownedShares.rbegin(); it != unownedShares.rend(); ++it) service->RemoveShareUnowned(*it);
  }
  // Only folders still empty go: a folder someone filled meanwhile is theirs.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) platform::Files().RemoveEmptyFolder(*it);
  Keep();
}

void MadeForDevice::Keep() {
  folders.clear();
  shares.clear();
  unownedShares.clear();
  sharedSection.clear();
}

}  // namespace outrig
