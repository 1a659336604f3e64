#include "config/folders.h"

#include "config/profile.h"
#include "platform/machine.h"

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
  std::string module = platform::ThisMachine().ModuleFilePath();
  std::size_t cut = module.rfind('/');
  std::string folder = cut == std::string::npos ? std::string() : module.substr(0, cut + 1);
  return folder + "Engrave/Drivers";
}

}  // namespace outrig
