#pragma once
// Options shared by the device commands (list, show, default, remove,
// settings, forget-unreachable), the registry they open, and the JSON and
// text output they print.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/terminal_prompter.h"

namespace outrig {
class DeviceRegistry;
struct DeviceEntry;
}  // namespace outrig

namespace outrig::app {

struct DeviceOptions {
  std::string kind = "Plot";         // the canonical kind word
  std::optional<std::string> config;  // --config FILE (a local path)
  std::optional<std::string> computer;  // --computer NAME, Windows-1252
  bool json = false;
  bool help = false;
  PromptMode prompt = PromptMode::Ask;
  std::vector<std::string> words;  // the other arguments, Windows-1252
};

// Which options a command takes beyond --help and --config.
struct OptionSet {
  bool kind = true;
  bool computer = false;
  bool json = true;
  bool prompt = false;
};

// Parses `args`; on a mistake returns false with `problem` saying what.
bool ParseDeviceOptions(std::vector<std::string> args, const OptionSet& accepted, DeviceOptions& out,
                        std::string& problem);

// The registry the options name: the user's own spooler configuration file,
// or the file of --config.
std::unique_ptr<DeviceRegistry> OpenRegistry(const DeviceOptions& options);

// The device named by the first word and --computer; null when none is.
DeviceEntry* FindDevice(DeviceRegistry& registry, const DeviceOptions& options);
// "no Plot device 'Q' (on computer 'PC7') in FILE", for a failed FindDevice.
std::string NoSuchDevice(const DeviceRegistry& registry, const DeviceOptions& options);

// A JSON string of a Windows-1252 text.
std::string JsonText(const std::string& cp1252);
inline const char* JsonBool(bool value) { return value ? "true" : "false"; }

// ": REASON" for the last failed write of the spooler file, when the file
// layer said why (locked, a link refused, permission denied); else "".
std::string WhyNotWritten();

// Loads the registry; when its file exists but cannot be read, says so
// ("outrig COMMAND: cannot read FILE: REASON") and gives the exit code to
// end the command with, else -1.
int LoadOrFail(const char* command, DeviceRegistry& registry);

// Prints "outrig COMMAND: message" on stderr and returns `code`.
int Fail(const char* command, const std::string& message, int code);

}  // namespace outrig::app
