#pragma once
// Options shared by the device commands (list, show, default, remove,
// settings, forget-unreachable), the registry they open, and the JSON and
// text output they print.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/terminal_prompter.h"

namespace outrig {
class DeviceRegistry;
struct DeviceEntry;
struct WithheldDevice;
}  // namespace outrig

namespace outrig::app {

struct DeviceOptions {
  std::string kind = "Plot";            // the canonical kind word
  std::optional<std::string> config;    // --config FILE (a local path)
  std::optional<std::string> computer;  // --computer NAME, in the file's code page
  bool json = false;
  PromptMode prompt = PromptMode::Ask;
  std::vector<std::string> words;  // the other arguments, in the file's code page
};

// The device options of a parsed command line (app/options.h), the words
// converted to the file's code page; on a word the files cannot hold returns false
// with `problem` saying which.
bool DeviceOptionsFrom(const ParsedCommand& command, DeviceOptions& out, std::string& problem);

// The answer mode of --yes and --no.
PromptMode PromptModeOf(const ParsedCommand& command);

// The registry the options name: the user's own spooler configuration file,
// or the file of --config.
std::unique_ptr<DeviceRegistry> OpenRegistry(const DeviceOptions& options);

// The device named by the first word and --computer; null when none is.
DeviceEntry* FindDevice(DeviceRegistry& registry, const DeviceOptions& options);
// "no Plot device 'Q' (on computer 'PC7') in FILE", for a failed FindDevice.
std::string NoSuchDevice(const DeviceRegistry& registry, const DeviceOptions& options);

// A JSON string of a text in the file's code page, and of a UTF-8 one (a path).
std::string JsonText(const std::string& cp1252);
std::string JsonUtf8(const std::string& utf8);
// A JSON array of texts in the file's code page.
std::string JsonList(const std::vector<std::string>& cp1252);
inline const char* JsonBool(bool value) { return value ? "true" : "false"; }

// "\\PC7\Cutter is not offered: REASON", in the user's language, for the
// console; and the JSON array of such devices ({"computer", "queue",
// "reason"}, the reason in English).
std::string WithheldText(const WithheldDevice& device);
std::string WithheldJson(const std::vector<WithheldDevice>& devices);

// ": REASON" for the last failed write of the spooler file, when the file
// layer said why (locked, a link refused, permission denied); else "".
std::string WhyNotWritten(const std::string& file);

// Loads the registry; when its file exists but cannot be read, says so
// ("outrig COMMAND: cannot read FILE: REASON") and gives the exit code to
// end the command with, else -1.
int LoadOrFail(const char* command, DeviceRegistry& registry);

// Prints "outrig COMMAND: message" on stderr: a note that does not end the
// command.
void Say(const char* command, const std::string& message);
// Says the message and returns `code`.
int Fail(const char* command, const std::string& message, int code);

}  // namespace outrig::app
