// `outrig paths`: the folders and the file the folder rules give on this
// machine, one per line.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_text.h"
#include "config/folders.h"
#include "config/spooler_file.h"

namespace outrig::app {
namespace {

constexpr char kUsage[] =
    "usage: outrig paths\n"
    "\n"
    "Prints, one per line and in this order:\n"
    "  the user-configuration folder (created when missing)\n"
    "  the spooler folder\n"
    "  the spooler configuration file\n"
    "  the driver folder (driver files of plotters and printers)\n";

int Run(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  if (!args.empty()) {
    std::fprintf(stderr, "outrig paths: unexpected argument '%s'\n\n%s", args[0].c_str(), kUsage);
    return kExitUsage;
  }
  const std::string userFolder = UserConfigFolder();
  if (userFolder.empty()) {
    std::fprintf(stderr, "outrig paths: the user-configuration folder is unknown (is HOME set?)\n");
    return kExitFailed;
  }
  for (const std::string& path : {userFolder, SpoolerFolder(), LocalSpoolerFilePath(), CommDriversFolder()}) {
    // The system's Windows-1252 paths, printed as the UTF-8 names on disk.
    std::printf("%s\n", ToConsole(path).c_str());
  }
  return kExitOk;
}

const CommandRegistrar kRegistrar({"paths", "show the user-configuration and spooler folders and files", &Run});

}  // namespace
}  // namespace outrig::app
