#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "outrig_version.h"
#include "text/shown_text.h"
#include "platform/machine/machine.h"
#include "platform/machine/program_path.h"

namespace outrig::app {
namespace {

const char* const kUnknownCommand = CLI_TEXT("outrig: unknown command '%1'\n\n%2");
const char* const kNoHelpOn = CLI_TEXT("outrig help: no help on '%1 %2'\n");
const char* const kStopped = CLI_TEXT("outrig %1: stopped by an unexpected fault (%2); nothing more was done\n");

}  // namespace
}  // namespace outrig::app

namespace {

int RunProgram(int argc, char** argv) {
  using namespace outrig::app;
  // The command line works on the folders of the module the program loads,
  // as the dialogs do.
  outrig::platform::UseModuleFile(outrig::platform::ModuleOfRunningProgram());
  UseConsoleLanguage();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    WarnAboutRefusedSettings();
    if (DefaultAction run = GetDefaultAction()) return run();
    std::fputs(ProgramHelp().c_str(), stdout);
    return kExitOk;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || (name == "help" && args.size() == 1)) {
    std::fputs(ProgramHelp().c_str(), stdout);
    return kExitOk;
  }
  if (name == "--version") {
    const bool json = args.size() == 2 && args[1] == "--json";
    if (args.size() > 1 && !json) {
      std::fputs(Tr(kUnknownCommand, {args[1], ProgramHelp()}).c_str(), stderr);
      return kExitUsage;
    }
    // The version is digits and dots: a JSON string as it stands.
    std::printf(json ? "{\"program\":\"outrig\",\"version\":\"%s\"}\n" : "outrig %s\n", outrig::kVersion);
    return kExitOk;
  }
  // `outrig help COMMAND [ACTION]` is `outrig COMMAND [ACTION] --help`.
  const bool helpOf = name == "help";
  const std::string& commandName = helpOf ? args[1] : name;
  const CommandSpec* command = FindCommand(commandName);
  if (command == nullptr) {
    std::fputs(Tr(kUnknownCommand, {commandName, ProgramHelp()}).c_str(), stderr);
    return kExitUsage;
  }
  std::vector<std::string> rest(args.begin() + (helpOf ? 2 : 1), args.end());
  if (!helpOf) WarnAboutRefusedSettings();
  if (helpOf) {
    if (rest.size() > 1 || (rest.size() == 1 && FindAction(*command, rest[0]) == nullptr)) {
      std::fputs(Tr(kNoHelpOn, {commandName, rest[0]}).c_str(), stderr);
      return kExitUsage;
    }
    rest.push_back("--help");
  }
  return RunCommand(*command, rest);
}

}  // namespace

// Errors are values inside; whatever still throws (a library's exception,
// memory that ran out) ends the command here with its reason and status 1,
// never with an abort.
int main(int argc, char** argv) {
  using namespace outrig::app;
  const char* command = argc > 1 ? argv[1] : "";
  try {
    return RunProgram(argc, argv);
  } catch (const std::exception& e) {
    std::fputs(Tr(kStopped, {outrig::text::PrintableAscii(command), outrig::text::PrintableAscii(e.what())}).c_str(),
               stderr);
  } catch (...) {
    std::fputs(Tr(kStopped, {command, "?"}).c_str(), stderr);
  }
  return kExitFailed;
}
