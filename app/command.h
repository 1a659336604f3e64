#pragma once
// The commands of the `outrig` program. Each subsystem's commands live in a
// file of their own and register themselves here; main() only dispatches.

#include <string>
#include <vector>

namespace outrig::app {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct CommandInfo {
  std::string name;     // first word on the command line ("profile", "list", ...)
  std::string summary;  // one line for the usage text
  CommandFn run;        // gets the words after the name; returns the exit code
};

void RegisterCommand(CommandInfo info);
const std::vector<CommandInfo>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(CommandInfo info) { RegisterCommand(std::move(info)); }
};

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// What `outrig` does without arguments: set by the module launcher once it
// exists; until then the usage text is printed.
using DefaultAction = int (*)();
void SetDefaultAction(DefaultAction action);

}  // namespace outrig::app
