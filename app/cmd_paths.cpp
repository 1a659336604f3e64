// `outrig paths`: the folders and the file the folder rules give on this
// machine, one per line.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/device_options.h"
#include "config/folders.h"
#include "config/spooler_file.h"

namespace outrig::app {
namespace {

int Run(const ParsedCommand& c) {
  const std::string userFolder = UserConfigFolder();
  if (userFolder.empty()) {
    std::fprintf(stderr, "outrig paths: the user-configuration folder is unknown (is HOME set?)\n");
    return kExitFailed;
  }
  const std::pair<const char*, std::string> paths[] = {{"userConfigFolder", userFolder},
                                                       {"spoolerFolder", SpoolerFolder()},
                                                       {"spoolerFile", LocalSpoolerFilePath()},
                                                       {"driverFolder", CommDriversFolder()}};
  if (c.Json()) {
    std::string out;
    for (const auto& [key, path] : paths) out += (out.empty() ? "{" : ",") + JsonUtf8(key) + ":" + JsonUtf8(path);
    std::printf("%s}\n", out.c_str());
    return kExitOk;
  }
  // Paths are the file system's own bytes: printed as they are.
  for (const auto& [key, path] : paths) std::printf("%s\n", path.c_str());
  return kExitOk;
}

const CommandRegistrar kRegistrar({
    .name = "paths",
    .summary = "show the user-configuration and spooler folders and files",
    .description = "Prints, one per line and in this order:\n"
                   "  the user-configuration folder (created when missing)\n"
                   "  the spooler folder\n"
                   "  the spooler configuration file\n"
                   "  the driver folder (driver files of plotters and printers)\n",
    .options = {JsonOption()},
    .run = &Run,
});

}  // namespace
}  // namespace outrig::app
