#include "config/folders.h"

#include "config/profile.h"
#include "platform/machine/install_layout.h"
#include "platform/machine/machine.h"

namespace outrig {
namespace {

constexpr int kFolderBufferSize = 260;

}  // namespace

std::string UserConfigFolder() {
  char buffer[kFolderBufferSize] = "";
  GetUserConfigFolder(buffer, kFolderBufferSize);
  return buffer;
}

std::string SpoolerFolder() { return UserConfigFolder() + "Zeq"; }

std::string CommDriversFolder() { return SpoolerFolder() + "/CommDrivers"; }

std::string QueueRootFolder() { return SpoolerFolder() + "/Queue"; }

std::string EngraveDriversFolder() {
  return platform::EngraveDriversFolderOfModule(platform::ThisMachine().ModuleFilePath());
}

}  // namespace outrig
