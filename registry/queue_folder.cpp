#include "registry/queue_folder.h"

#include <cstring>

#include "platform/files/file_system.h"
#include "registry/names.h"

namespace outrig {

bool IsIllegalCharacter(char c) { return c != '\0' && std::strchr(kIllegalCharacters, c) != nullptr; }

std::string StripIllegalCharacters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!IsIllegalCharacter(c)) out += c;
  }
  return out;
}

bool IsSameQueueFolder(const std::string& stored, const std::string& folder) {
  return platform::WithoutTrailingSlashes(stored) == folder;
}

const DeviceEntry* QueueFolderUser(const std::vector<DeviceEntry>& entries, const std::string& folder) {
  for (const DeviceEntry& e : entries) {
    if (!e.IsRemote && IsSameQueueFolder(e.DBFolder, folder)) return &e;
  }
  return nullptr;
}

std::string FreeQueueFolder(const std::vector<DeviceEntry>& entries, const std::string& root,
                            const std::string& folderName) {
  std::string base = root;
  if (base.empty() || base.back() != '/') base += '/';
  base += folderName;
  if (QueueFolderUser(entries, base) == nullptr) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string other = base + "_" + std::to_string(n);
    if (QueueFolderUser(entries, other) == nullptr) return other;
  }
  return base;
}

std::string SpoolerFolderIn(const std::string& queueFolder) {
  std::size_t start = 0;
  while (start <= queueFolder.size()) {
    std::size_t end = queueFolder.find('/', start);
    if (end == std::string::npos) end = queueFolder.size();
    if (EqualsNoCase(queueFolder.substr(start, end - start), "ZEQ")) return queueFolder.substr(0, end);
    start = end + 1;
  }
  return {};
}

}  // namespace outrig
