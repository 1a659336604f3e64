#include "config/folders.h"

#include "config/profile.h"
#include "platform/machine/install_layout.h"
#include "platform/machine/machine.h"

namespace outrig {
namespace {

constexpr int kFolderBufferSize = 260;

// An unknown folder stays unknown: a path made from "" would name the
// current folder ("Zeq") or the root ("/CommDrivers").
std::string Below(const std::string& folder, const char* name) { return folder.empty() ? folder : folder + name; }

}  // namespace

std::string UserConfigFolder() {
  // Stays "" if the call writes nothing.
  char buffer[kFolderBufferSize] = "";
  GetUserConfigFolder(buffer, kFolderBufferSize);
  return buffer;
}

std::string SpoolerFolder() { return Below(UserConfigFolder(), "Zeq"); }

std::string CommDriversFolder() { return Below(SpoolerFolder(), "/CommDrivers"); }

std::string QueueRootFolder() { return Below(SpoolerFolder(), "/Queue"); }

std::string EngraveDriversFolder() {
  return platform::EngraveDriversFolderOfModule(platform::ThisMachine().ModuleFilePath());
}

}  // namespace outrig
