#pragma once
// The commands of the `outrig` program. Each subsystem's commands live in a
// file of their own and register their table (app/options.h) here; main()
// only dispatches.

#include <vector>

#include "app/console_language.h"
#include "app/options.h"

namespace outrig::app {

void RegisterCommand(CommandSpec syntax);
const std::vector<CommandSpec>& Commands();
// The command named `name`, or null.
const CommandSpec* FindCommand(const std::string& name);

struct CommandRegistrar {
  explicit CommandRegistrar(CommandSpec syntax) { RegisterCommand(std::move(syntax)); }
};

// Exit codes shared by every command; kExitCodes is the table that the help
// and the README show.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

struct ExitCode {
  int code;
  const char* meaning;
};
inline constexpr ExitCode kExitCodes[] = {
    {kExitOk, CLI_TEXT("done")},
    {kExitFailed, CLI_TEXT("failed or refused")},
    {kExitUsage, CLI_TEXT("bad usage")},
    {kExitInterrupted, CLI_TEXT("interrupted (Ctrl-C)")},
};

// What `outrig` does without arguments: set by the module launcher once it
// exists; until then the usage text is printed.
using DefaultAction = int (*)();
void SetDefaultAction(DefaultAction action);
DefaultAction GetDefaultAction();

// Says on stderr which settings of the environment are refused and what is
// used instead (OUTRIG_NETWORK_TIMEOUT_MS out of range, for one).
void WarnAboutRefusedSettings();

// The text of `outrig --help`.
std::string ProgramHelp();

}  // namespace outrig::app
