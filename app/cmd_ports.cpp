// `outrig ports` and `outrig printers`: what a device of this computer can be
// attached to, as the communication page offers it.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "manager/offered_choices.h"
#include "platform/plugins/plugins.h"
#include "platform/ports/ports.h"
#include "text/code_page.h"

namespace outrig::app {
namespace {

// What a port is, in the user's language.
std::string PortText(const text::Phrase& what) {
  return what.pattern.empty() ? std::string() : Tr(what, what.Filled());
}

int RunPorts(const ParsedCommand& c) {
  const platform::PortList list = platform::ListPorts();
  if (!list.ok) {
    std::fprintf(stderr, "outrig ports: %s\n", list.error.c_str());
    return kExitFailed;
  }
  if (!list.mapProblem.empty()) {
    Say("ports", Tr(CLI_TEXT("the names of new USB adapters could not be kept: %1"), {list.mapProblem}));
  }
  const bool json = c.Json();
  if (json) std::printf("[");
  for (std::size_t i = 0; i < list.ports.size(); ++i) {
    const auto& p = list.ports[i];
    if (json) {
      std::printf("%s{\"name\": %s, \"device\": %s, \"description\": %s}", i ? ", " : "", JsonText(p.name).c_str(),
                  JsonText(p.device).c_str(), JsonUtf8(p.what.Filled()).c_str());
    } else {
      std::printf("%-8s %-14s %s\n", p.name.c_str(), p.device.c_str(), PortText(p.what).c_str());
    }
  }
  if (json) {
    std::printf("]\n");
  } else {
    for (const auto& kept : list.unplugged) {
      std::fputs(Tr(CLI_TEXT("%1 is kept for %2, which is not plugged in now\n"),
                    {kept.name, PortText(platform::DescribeUnplugged(kept))})
                     .c_str(),
                 stdout);
    }
  }
  return kExitOk;
}

int RunPrinters(const ParsedCommand& c) {
  const platform::PrinterList all = platform::PrintDestinationsOnFirstUse();
  if (all.unsupported) return Fail("printers", all.problem, kExitFailed);
  if (!all.problem.empty()) {
    return Fail("printers",
                Tr(CLI_TEXT("%1; is cupsd running (or CUPS_SERVER set to the right server)?"), {all.problem}),
                kExitFailed);
  }
  std::vector<std::string> left;
  const std::vector<std::string> names = manager::OfferedPrinters(all, &left);
  const bool json = c.Json();
  if (json) std::printf("[");
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (json) {
      std::printf("%s%s", i ? ", " : "", JsonText(names[i]).c_str());
    } else {
      std::printf("%s\n", ToConsole(names[i]).c_str());
    }
  }
  if (json) std::printf("]\n");
  // Why the list is short or empty, on stderr.
  if (!left.empty()) {
    std::string list;
    for (const auto& n : left) list += (list.empty() ? "" : ", ") + n;
    Say("printers",
        Tr(left.size() == 1 ? CLI_TEXT("left out %1 printer whose name the file's code page (%3) cannot hold: %2")
                            : CLI_TEXT("left out %1 printers whose name the file's code page (%3) cannot hold: %2"),
           {left.size(), list, text::CodePageName(text::FileCodePage())}));
  } else if (names.empty()) {
    Say("printers", Tr(CLI_TEXT("the print system knows no printer (lpadmin or the printer settings add one)")));
  }
  return kExitOk;
}

const CommandRegistrar kPorts({
    .name = "ports",
    .summary = CLI_TEXT("list the ports a device can be attached to"),
    .description = CLI_TEXT("The ports the communication page offers, with their devices and what each one is.\n"
                            "A USB adapter keeps the name it was first given across unplugging, replugging and\n"
                            "restarts (kept in ~/.config/outrig/ports); the names kept for adapters that are not\n"
                            "plugged in now are listed after the ports.\n"),
    .options = {JsonOption()},
    .run = RunPorts,
});

const CommandRegistrar kPrinters({
    .name = "printers",
    .summary = CLI_TEXT("list the printers a LAN printer can print on"),
    .description = CLI_TEXT("The printers a LAN printer device can print on.\n"),
    .options = {JsonOption()},
    .run = RunPrinters,
});

}  // namespace
}  // namespace outrig::app
