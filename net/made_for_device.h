#pragma once
// What the pages made on the way to a new device before the device is in the
// spooler configuration file: queue folders and shares. The add takes them
// back when it fails, so that a refused device leaves nothing behind.

#include <string>
#include <vector>

namespace outrig {

class ShareAccess;

struct MadeForDevice {
  std::vector<std::string> folders;        // made, outermost first
  std::vector<std::string> shares;         // share names added through `service`
  std::vector<std::string> unownedShares;  // share names added through a service of their own
  std::string sharedSection;               // "\\MACHINE\SHARE": gets Shared=TRUE with the device
  ShareAccess* service = nullptr;

  bool Empty() const { return folders.empty() && shares.empty() && unownedShares.empty(); }
  // Removes the shares, then the folders, newest first, and forgets them.
  void Undo();
  // The device now holds them: nothing is to be undone.
  void Keep();
};

}  // namespace outrig
