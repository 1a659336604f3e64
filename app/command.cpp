/*
 * Keeps the command table, sorted by name and filled by registrars during static initialization,
 * and the single default action. FindCommand and ProgramHelp read that same table, so registering
 * a command is enough to make it findable and listed in the help. WarnAboutRefusedSettings stands
 * apart: it checks two environment settings and reports to stderr.
 */
#include "app/command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/network/network_timeout.h"
#include "text/code_page.h"

namespace outrig::app {
namespace {

// The table is built on the first call, so registrars in other files can insert whatever order the
// files are initialized in.
std::vector<CommandSpec>& Table() {
  static std::vector<CommandSpec> table;
  return table;
}

DefaultAction& DefaultSlot() {
  static DefaultAction action = nullptr;
  return action;
}

}  // namespace

// lower_bound gives the first name not less than the new one: import goes between export and list.
// Inserting may move the elements, so a pointer from FindCommand holds only until the next
// registration.
void RegisterCommand(CommandSpec syntax) {
  auto& table = Table();
  auto at = std::lower_bound(table.begin(), table.end(), syntax.name,
                             [](const CommandSpec& c, const std::string& name) { return c.name < name; });
  table.insert(at, std::move(syntax));
}

const std::vector<CommandSpec>& Commands() { return Table(); }

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& c : Table()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

void SetDefaultAction(DefaultAction action) { DefaultSlot() = action; }
DefaultAction GetDefaultAction() { return DefaultSlot(); }

void WarnAboutRefusedSettings() {
  const char* timeout = std::getenv(platform::kNetworkTimeoutVariable);
  // An unset or empty variable is no mistake; the warning needs a text that the parser turns down,
  // such as 50.
  if (timeout != nullptr && *timeout != '\0' && !platform::ParseNetworkTimeout(timeout)) {
    std::fputs(Tr(CLI_TEXT("outrig: %1=%2 is refused: it must be a whole number of milliseconds from 100 to 60000; "
                           "%3 is used instead\n"),
                  {platform::kNetworkTimeoutVariable, timeout,
                   static_cast<long long>(platform::kDefaultNetworkTimeout.count())})
                   .c_str(),
               stderr);
  }
  std::string codePage;
  const int used = text::CodePageOfEnvironment(&codePage);
  // A non-empty codePage is the refused text, and used is the page the message names in its place.
  if (!codePage.empty()) {
    std::fputs(Tr(CLI_TEXT("outrig: %1=%2 is refused: it must be a single-byte Windows code page (874, 1250 to 1258); "
                           "the files are written in Windows-%3, the code page of your language\n"),
                  {text::kCodePageVariable, codePage, used})
                   .c_str(),
               stderr);
  }
}

std::string ProgramHelp() {
  std::string out =
      "usage: outrig [COMMAND [ARGS...]]\n"
      "       outrig help COMMAND\n"
      "       outrig --version\n"
      "\n";
  out += Tr(CLI_TEXT("Without a command, outrig opens the device manager on your spooler configuration.\n"));
  out += "\n";
  out += Tr(CLI_TEXT("Commands:\n"));
  for (const CommandSpec& c : Table()) {
    char line[256];
    std::snprintf(line, sizeof line, "  %-18s %s\n", c.name.c_str(), Tr(c.summary.c_str()));
    out += line;
  }
  out += "\n";
  out += Tr(CLI_TEXT("Run 'outrig COMMAND --help' (or 'outrig help COMMAND') for the options of a command.\n"));
  out += "\n";
  out += Tr(CLI_TEXT("Exit status:\n"));
  for (const ExitCode& e : kExitCodes) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-4d %s\n", e.code, Tr(e.meaning));
    out += line;
  }
  return out;
}

}  // namespace outrig::app
