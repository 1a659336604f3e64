// `outrig` without a command: loads liboutrig.so and runs its device manager.
// `outrig properties COMPUTER QUEUE`: the properties wizard of one device.
// `outrig watch`: listens for the spooler's change notice as the output
// spooler would and prints each one.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "platform/files/file_system.h"
#include "app/device_options.h"
#include "registry/device_registry.h"
#include "platform/machine/display.h"
#include "platform/machine/sheet_outcome.h"
#include "platform/machine/install_layout.h"
#include "platform/plugins/plugins.h"
#include "platform/machine/program_path.h"
#include "text/cp1252.h"
#include "platform/bus/spooler_notifier.h"

namespace outrig::app {
namespace {

constexpr char kModuleFile[] = "liboutrig.so";

// The module of the program's own layout: the installed module beside an
// installed program, or the build tree's. A name on disk (UTF-8), as dlopen
// takes it.
std::string OwnModule() { return text::Cp1252ToUtf8(platform::ModuleFileForProgram(platform::RunningProgramPath())); }

class Module {
 public:
  Module() {
    if (const char* own = std::getenv("OUTRIG_MODULE"); own && *own) {
      if (::access(own, R_OK) != 0) {
        std::fputs(
            Tr(CLI_TEXT("outrig: OUTRIG_MODULE=%1 cannot be read: %2 (unset it to use the %3 of this installation)\n"),
               {own, std::strerror(errno), kModuleFile})
                .c_str(),
            stderr);
        return;
      }
      Load(own);
      return;
    }
    const std::string path = OwnModule();
    if (!path.empty() && ::access(path.c_str(), R_OK) == 0) {
      Load(path);
      return;
    }
    std::fputs((path.empty()
                    ? Tr(CLI_TEXT("outrig: %1 not found (the program's own path is unknown); set OUTRIG_MODULE to its "
                                  "path\n"),
                         {kModuleFile})
                    : Tr(CLI_TEXT("outrig: %1 not found (looked for %2); set OUTRIG_MODULE to its path\n"),
                         {kModuleFile, path}))
                   .c_str(),
               stderr);
  }
  ~Module() {
    if (handle_) ::dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  void* Find(const char* name) const {
    if (!handle_) return nullptr;
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) std::fputs(Tr(CLI_TEXT("outrig: the module has no %1\n"), {name}).c_str(), stderr);
    return symbol;
  }

 private:
  void Load(const std::string& path) {
    // Only from a folder no other user can change: its code runs on load.
    std::string trusted, blocker;
    if (!platform::TrustedToLoad(path, trusted, blocker)) {
      std::fputs(Tr(CLI_TEXT("outrig: %1 is not loaded: users other than its owner may change %2 (or it belongs to "
                             "another user)\n"),
                    {path, blocker.empty() ? path : blocker})
                     .c_str(),
                 stderr);
      return;
    }
    // Kept loaded until the program ends: it leaves right after the dialog,
    // and unloading Qt with the module would only cut off memory that Qt's
    // own statics still point to.
    handle_ = ::dlopen(trusted.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) std::fputs(Tr(CLI_TEXT("outrig: cannot load %1: %2\n"), {path, ::dlerror()}).c_str(), stderr);
  }

  void* handle_ = nullptr;
};

// Qt ends the program with a long text and an abort when it cannot open a
// display; a window needs an X11 or Wayland session, or a platform named
// outright in QT_QPA_PLATFORM (offscreen, vnc, ...).
bool CanOpenWindows(const char* command) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  const bool namedPlatform = platformName != nullptr && *platformName != '\0' &&
                             std::strncmp(platformName, "xcb", 3) != 0 && std::strncmp(platformName, "wayland", 7) != 0;
  const std::string program = *command ? std::string("outrig ") + command : std::string("outrig");
  if (namedPlatform || set("WAYLAND_DISPLAY")) return true;
  if (set("DISPLAY")) {
    const char* display = std::getenv("DISPLAY");
    if (platform::AskDisplay(display) != platform::DisplayAnswer::Silent) return true;
    std::fputs(Tr(CLI_TEXT("%1: the device manager needs a desktop session, and the display DISPLAY=%2 does not answer "
                           "(no X server listens there); 'outrig --help' lists the commands that work without one\n"),
                  {program, display})
                   .c_str(),
               stderr);
    return false;
  }
  std::fputs(
      Tr(CLI_TEXT("%1: the device manager needs a desktop session (an X11 or Wayland display), and neither "
                  "DISPLAY nor WAYLAND_DISPLAY is set; 'outrig --help' lists the commands that work without one\n"),
         {program})
          .c_str(),
      stderr);
  return false;
}

int RunDeviceManager() {
  if (!CanOpenWindows("")) return kExitFailed;
  Module module;
  auto run = reinterpret_cast<int (*)()>(module.Find("MyFunc"));
  if (!run) return kExitFailed;
  // Close (1) and Esc or the close box (2) both end the work as the user
  // wanted; only a window that could not be made is a failure.
  const int result = run();
  return result == 1 || result == 2 ? kExitOk : kExitFailed;
}

const bool g_defaultSet = (SetDefaultAction(&RunDeviceManager), true);

int RunProperties(const ParsedCommand& c) {
  std::optional<std::string> computer = FromConsole(c.words[0]);
  const std::optional<std::string> queue = FromConsole(c.words[1]);
  if (!computer || !queue) {
    return Fail("properties", RefusedWordMessage(Tr(CLI_TEXT("the argument")), computer ? c.words[1] : c.words[0]),
                kExitFailed);
  }
  if (!CanOpenWindows("properties")) return kExitFailed;
  Module module;
  auto run =
      reinterpret_cast<int (*)(const char*, const char*, std::int64_t)>(module.Find("CallWizardDeviceProperties"));
  if (!run) return kExitFailed;
  // The module's entry point opens nothing for a device it does not find
  // and cannot say so; the device is looked up here before it is called.
  {
    std::unique_ptr<DeviceRegistry> opened = OpenRegistry(DeviceOptions{});
    DeviceRegistry& registry = *opened;
    if (int exit = LoadOrFail("properties", registry); exit >= 0) return exit;
    // "" is this computer: the device of that queue whose computer is this one.
    if (computer->empty()) {
      for (const DeviceEntry& e : registry.Entries) {
        if (!e.IsRemote && e.Queue == *queue && !IsGenericDriverEntry(e)) {
          *computer = e.Computer;
          break;
        }
      }
    }
    if (registry.FindAndSelect(*queue, &*computer) < 0) {
      return Fail("properties",
                  Tr(CLI_TEXT("no %1 device '%2' on computer '%3' in %4 ('outrig list' shows the devices)"),
                     {registry.Kind, c.words[1], c.words[0], ToConsole(registry.SpoolerFile)}),
                  kExitFailed);
    }
  }
  // The entry point gives 1 whatever the sheet ended with; the module says
  // how it ended in the variable the program set for it.
  ::setenv(platform::kSheetOutcomeVariable, "", 1);
  const int rc = run(computer->c_str(), queue->c_str(), 0);
  const char* outcome = std::getenv(platform::kSheetOutcomeVariable);
  const bool accepted = rc == 1 && outcome != nullptr && std::strcmp(outcome, "accepted") == 0;
  ::unsetenv(platform::kSheetOutcomeVariable);
  return accepted ? kExitOk : kExitFailed;
}

const CommandRegistrar g_properties({
    .name = "properties",
    .summary = CLI_TEXT("open the properties wizard of one device"),
    .operands = {"COMPUTER", "QUEUE"},
    .description = CLI_TEXT(
        "Opens the communication settings of the device QUEUE on COMPUTER (\"\" for this computer).\n"
        "Needs a desktop session. Exit status 1 when the wizard is cancelled\n"
        "or there is no such device.\n"),
    .run = &RunProperties,
});

// The program's own notices (for example `outrig settings`) go over D-Bus
// too, through the bus plugin once there is one to send.
const bool g_notifierSet = (platform::InstallSpoolerNotifierOnFirstUse(), true);

std::string NoticeLine(int message, int first, int second, bool json) {
  char line[160];
  if (json) {
    std::snprintf(line, sizeof line, "{\"event\":\"notice\",\"message\":%d,\"first\":%d,\"second\":%d}", message, first,
                  second);
  } else {
    std::snprintf(line, sizeof line, "notice message=%d first=%d second=%d", message, first, second);
  }
  return line;
}

int RunWatch(const ParsedCommand& c) {
  const std::int64_t count = c.Number("count").value_or(0);
  const std::int64_t timeoutMs = c.Number("timeout-ms").value_or(0);
  const bool json = c.Json();
  std::int64_t seen = 0;
  platform::SpoolerWatch watch;
  watch.timeout = std::chrono::milliseconds(timeoutMs);
  watch.watching = [json] {
    if (json) {
      std::printf("{\"event\":\"watching\",\"name\":%s}\n", JsonUtf8(platform::kSpoolerBusName).c_str());
    } else {
      std::printf("watching %s\n", platform::kSpoolerBusName);
    }
    std::fflush(stdout);
  };
  watch.notice = [&](int message, int first, int second) {
    std::printf("%s\n", NoticeLine(message, first, second, json).c_str());
    std::fflush(stdout);
    ++seen;
    return count == 0 || seen < count;
  };
  const platform::WatchOutcome outcome = platform::WatchSpoolerOnFirstUse(watch);
  switch (outcome.end) {
    case platform::WatchEnd::Ended:
      return kExitOk;
    case platform::WatchEnd::Interrupted:
      return kExitInterrupted;
    case platform::WatchEnd::Failed:
      if (outcome.pipeError != 0) {
        return Fail("watch", Tr(CLI_TEXT("cannot watch for Ctrl-C: %1"), {std::strerror(outcome.pipeError)}),
                    kExitFailed);
      }
      return Fail("watch", Tr(outcome.phrase, outcome.problem), kExitFailed);
    case platform::WatchEnd::TimeUp:
      break;
  }
  // The time being up ends the watch well once a notice came, unless fewer
  // than --count did.
  if (seen > 0 && count == 0) return kExitOk;
  if (count > 0)
    return Fail("watch", Tr(CLI_TEXT("%1 of %2 notices came within %3 ms"), {seen, count, timeoutMs}), kExitFailed);
  return Fail("watch", Tr(CLI_TEXT("no notice came within %1 ms"), {timeoutMs}), kExitFailed);
}

const CommandRegistrar g_watch({
    .name = "watch",
    .summary = CLI_TEXT("print the spooler's change notices as they come"),
    .description = CLI_TEXT("Owns the spooler's bus name org.outrig.OutputSpoolboard and prints each change notice:\n"
                            "  notice message=1025 first=LEVEL second=0\n"
                            "It ends after N notices (--count), when MS milliseconds have passed (--timeout-ms),\n"
                            "or on Ctrl-C. Exit status 0 when the notices asked for came (with --timeout-ms\n"
                            "alone: when at least one came), 1 when the time ran out first or the name is\n"
                            "owned by another program, 130 after Ctrl-C.\n"),
    .options = {NumberOption("count", "N", 1, 1000000, CLI_TEXT("end after N notices")),
                NumberOption("timeout-ms", "MS", 1, 86400000, CLI_TEXT("end after MS milliseconds")), JsonOption()},
    .interruptible = true,
    .run = &RunWatch,
});

}  // namespace
}  // namespace outrig::app
