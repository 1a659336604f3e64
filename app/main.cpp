#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command.h"
#include "outrig_version.h"

namespace outrig::app {
namespace {

std::vector<CommandInfo>& Table() {
  static std::vector<CommandInfo> table;
  return table;
}

DefaultAction& Default() {
  static DefaultAction action = nullptr;
  return action;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: outrig [COMMAND [ARGS...]]\n"
               "       outrig --version\n"
               "\n"
               "Without a command, outrig opens the device manager on your spooler configuration.\n"
               "\n"
               "Commands:\n");
  std::vector<CommandInfo> sorted = Table();
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : sorted) std::fprintf(to, "  %-18s %s\n", c.name.c_str(), c.summary.c_str());
  std::fprintf(to, "\nRun 'outrig COMMAND --help' for the options of a command.\n");
}

}  // namespace

void RegisterCommand(CommandInfo info) { Table().push_back(std::move(info)); }
const std::vector<CommandInfo>& Commands() { return Table(); }
void SetDefaultAction(DefaultAction action) { Default() = action; }

}  // namespace outrig::app

int main(int argc, char** argv) {
  using namespace outrig::app;
  if (argc < 2) {
    if (Default()) return Default()();
    PrintUsage(stdout);
    return kExitOk;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (name == "--version") {
    std::printf("outrig %s\n", outrig::kVersion);
    return kExitOk;
  }
  for (const auto& c : Commands()) {
    if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "outrig: unknown command '%s'\n\n", name.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
