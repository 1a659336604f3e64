#pragma once
// The naming rule of a device's queue folder: the folder its jobs wait in,
// made in a queue root and named after the device. The name page shows the
// folder this rule gives, and the add makes it; both ask here.

#include <string>
#include <vector>

#include "registry/device_registry.h"

namespace outrig {

// The characters a queue folder or share name cannot hold on Windows.
inline constexpr char kIllegalCharacters[] = "\\/:*?\"<>|";

bool IsIllegalCharacter(char c);
std::string StripIllegalCharacters(const std::string& text);

// Whether the stored queue folder `stored` (perhaps with a trailing '/')
// is `folder`. Local paths compare exactly.
bool IsSameQueueFolder(const std::string& stored, const std::string& folder);

// The device of this computer among `entries` whose queue folder is
// `folder`; null when none has it.
const DeviceEntry* QueueFolderUser(const std::vector<DeviceEntry>& entries, const std::string& folder);

// root/folderName, or with "_2", "_3" ... after it while another device of
// this computer among `entries` has that queue folder: names that differ
// only in characters a folder cannot hold ("A/B" and "AB") would otherwise
// put two devices' jobs into one folder.
std::string FreeQueueFolder(const std::vector<DeviceEntry>& entries, const std::string& root,
                            const std::string& folderName);

// The spooler folder inside `queueFolder`: the path up to and including its
// first folder named ZEQ (case ignored, spelling kept); "" when it has none.
std::string SpoolerFolderIn(const std::string& queueFolder);

}  // namespace outrig
