// `outrig paths`: the folders and the file the folder rules give on this
// machine, one per line.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "config/folders.h"
#include "config/spooler_file.h"

namespace outrig::app {
namespace {

// Collects all paths before printing, so text and JSON show the same values in the same order.
int Run(const ParsedCommand& c) {
  const std::string userFolder = UserConfigFolder();
  // Returns before anything is printed, so a script that reads the lines by position never gets a
  // shortened list.
  if (userFolder.empty()) {
    return Fail("paths", Tr(CLI_TEXT("the user-configuration folder is unknown (is HOME set?)")), kExitFailed);
  }
  // The system's paths, in the file's code page, shown as the UTF-8 names on disk.
  const std::pair<const char*, std::string> paths[] = {{"userConfigFolder", ToConsole(userFolder)},
                                                       {"spoolerFolder", ToConsole(SpoolerFolder())},
                                                       {"spoolerFile", ToConsole(LocalSpoolerFilePath())},
                                                       {"driverFolder", ToConsole(CommDriversFolder())},
                                                       {"engraveDriverFolder", ToConsole(EngraveDriversFolder())}};
  // JsonUtf8 is used because the paths have already been through ToConsole; converting them a
  // second time would garble names outside ASCII.
  if (c.Json()) {
    std::string out;
    // An empty out means this is the first pair, which opens the object; later pairs start with a
    // comma. Two pairs give {"a":"x","b":"y" and the printf below adds the closing brace.
    for (const auto& [key, path] : paths) out += (out.empty() ? "{" : ",") + JsonUtf8(key) + ":" + JsonUtf8(path);
    std::printf("%s}\n", out.c_str());
    return kExitOk;
  }
  // The keys are not shown here, so the array order is the only thing that tells a reader which
  // path is which; it must match the order in the description.
  for (const auto& [key, path] : paths) std::printf("%s\n", path.c_str());
  return kExitOk;
}

const CommandRegistrar kRegistrar({
    .name = "paths",
    .summary = CLI_TEXT("show the user-configuration and spooler folders and files"),
    .description = CLI_TEXT("Prints, one per line and in this order:\n"
                            "  the user-configuration folder (created when missing)\n"
                            "  the spooler folder\n"
                            "  the spooler configuration file\n"
                            "  the driver folder (driver files of plotters and printers)\n"
                            "  the driver folder of engravers (the one of the module the program loads)\n"),
    .options = {JsonOption()},
    .run = &Run,
});

}  // namespace
}  // namespace outrig::app
