// `outrig test`: sends a device a small test job through its port with its
// settings (manager/device_test.h) and tells what happened, with the fix.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "config/profile.h"
#include "manager/device_test.h"
#include "net/walk_interrupt.h"
#include "platform/network/network_enumerator.h"
#include "platform/plugins/plugins.h"
#include "platform/ports/print_test.h"
#include "registry/device_comm.h"
#include "registry/device_registry.h"

namespace outrig::app {
namespace {

// A note of the test in the user's language; the values come from the file.
std::string Shown(const text::Phrase& phrase) {
  text::Phrase utf8 = phrase;
  for (auto& v : utf8.values) v = ToConsole(v);
  return Tr(utf8, utf8.Filled());
}

std::string NoteJson(const manager::TestNote& note) {
  return "{\"message\":" + JsonText(note.message.Filled()) +
         ",\"fix\":" + (note.fix.pattern.empty() ? std::string("null") : JsonText(note.fix.Filled())) + "}";
}

void PrintResult(const DeviceEntry& device, const manager::TestResult& r, bool json) {
  if (json) {
    std::string also = "[";
    for (const auto& n : r.also) also += (also.size() > 1 ? "," : "") + NoteJson(n);
    also += "]";
    std::printf(
        "{\"device\":%s,\"port\":%s,\"outcome\":\"%s\",\"ok\":%s,\"message\":%s,\"fix\":%s,\"also\":%s,"
        "\"sent\":%s,\"bytes\":%zu,\"elapsedMs\":%d}\n",
        JsonText(device.DisplayName()).c_str(), JsonText(r.port).c_str(), manager::OutcomeId(r.outcome),
        JsonBool(r.Ok()), JsonText(r.note.message.Filled()).c_str(),
        r.note.fix.pattern.empty() ? "null" : JsonText(r.note.fix.Filled()).c_str(), also.c_str(),
        JsonText(r.sent).c_str(), r.sent.size(), r.elapsedMs);
    return;
  }
  std::FILE* to = r.Ok() ? stdout : stderr;
  std::fprintf(to, "%s\n", Shown(r.note.message).c_str());
  if (!r.note.fix.pattern.empty()) std::fputs(Tr(CLI_TEXT("  fix: %1\n"), {Shown(r.note.fix)}).c_str(), to);
  for (const auto& n : r.also) {
    std::fputs(Tr(CLI_TEXT("  also: %1\n"), {Shown(n.message)}).c_str(), to);
    if (!n.fix.pattern.empty()) std::fputs(Tr(CLI_TEXT("  fix: %1\n"), {Shown(n.fix)}).c_str(), to);
  }
}

int RunTest(const ParsedCommand& command) {
  DeviceOptions options;
  std::string problem;
  if (!DeviceOptionsFrom(command, options, problem)) return Fail("test", problem, kExitFailed);
  ReadProfilesOnly();
  auto registry = OpenRegistry(options);
  if (int exit = LoadOrFail("test", *registry); exit >= 0) return exit;
  DeviceEntry* device = FindDevice(*registry, options);
  if (device == nullptr) return Fail("test", NoSuchDevice(*registry, options), kExitFailed);
  const CommSettings* settings = GetDeviceCommSettings(*registry, device);
  if (settings == nullptr) {
    return Fail("test",
                Tr(CLI_TEXT("the settings of %1 cannot be read from %2"),
                   {ToConsole(device->DisplayName()), ToConsole(registry->SpoolerFile)}),
                kExitFailed);
  }

  platform::SetPrintTester(&platform::TestPrinterOnFirstUse);
  TerminalPrompter prompter(options.prompt);
  platform::CancelToken stop;
  manager::TestOptions test;
  test.plot = command.Has("plot");
  test.prompter = &prompter;
  test.cancel = &stop;
  if (auto ms = command.Number("timeout-ms")) test.timeoutMs = static_cast<int>(*ms);

  bool interrupted = false;
  manager::TestResult result;
  {
    InterruptStopsWalk ctrlC(stop);
    result = manager::TestDevice(*device, *settings, test);
    interrupted = ctrlC.Interrupted();
  }
  PrintResult(*device, result, options.json);
  if (interrupted) return kExitInterrupted;
  return result.Ok() ? kExitOk : kExitFailed;
}

const CommandRegistrar kTest({
    .name = "test",
    .summary = CLI_TEXT("send a device a small test job and tell what stops it"),
    .operands = {"QUEUE"},
    .description = CLI_TEXT("Sends a device of this computer a small test job through its port with its stored\n"
                            "settings, and tells what happened and, when it did not work, why and how to fix it:\n"
                            "the port's device missing, a group's permission, another program holding the port,\n"
                            "a service grabbing USB adapters, the handshake, a refused or silent address.\n"
                            "The job moves nothing: the protocol's reset (HPGL-LIN: IN;), or nothing at all for\n"
                            "protocols without one. --plot sends a test plot instead (a square of 3 cm and the\n"
                            "device's name; a printer prints a test page), after asking. Nothing is written to\n"
                            "the spooler configuration file. Ctrl-C stops the test.\n"),
    .options = {ComputerOption(), KindOption(), ConfigOption(),
                Switch("plot", CLI_TEXT("send the test plot (or test page) that moves the tool, after asking")),
                NumberOption("timeout-ms", "MS", 100, 60000,
                             CLI_TEXT("the longest the test may take, in milliseconds (5000 when not given)")),
                YesOption(), NoOption(), JsonOption()},
    .interruptible = true,
    .run = RunTest,
});

}  // namespace
}  // namespace outrig::app
