/*
 * Turns a parsed command line into DeviceOptions, opens the registry they point at, and gives
 * commands their common messages and JSON pieces. DeviceOptionsFrom comes first, OpenRegistry
 * builds a registry from its result, and LoadOrFail loads that registry or reports why not. Device
 * and computer names are converted from UTF-8 to the file's code page on the way in, and ToConsole
 * or JsonText converts them back on the way out.
 */
#include "app/device_options.h"

#include <cstdio>
#include <filesystem>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/write_obstacle.h"
#include "text/cp1252.h"
#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "platform/plugins/plugins.h"
#include "registry/device_registry.h"
#include "registry/names.h"

namespace outrig::app {

PromptMode PromptModeOf(const ParsedCommand& command) {
  // --yes is tested first, so it wins if both are given.
  if (command.Has("yes")) return PromptMode::AlwaysYes;
  if (command.Has("no")) return PromptMode::AlwaysNo;
  return PromptMode::Ask;
}

// Stops at the first refusal with its message in problem. By then out may be partly filled, so it
// is of no use after false. Words are appended, so out has to start without any.
bool DeviceOptionsFrom(const ParsedCommand& command, DeviceOptions& out, std::string& problem) {
  out.prompt = PromptModeOf(command);
  out.json = command.Json();
  if (auto kind = command.Text("kind")) out.kind = *kind;
  if (auto config = command.Text("config")) {
    if (config->empty()) {
      problem = Tr(CLI_TEXT("%1 needs a file name"), {"--config"});
      return false;
    }
    // The conversion is only a test here: config keeps the UTF-8 form, which OpenRegistry needs to
    // find the file on disk.
    if (!FromConsole(*config)) {
      problem = RefusedWordMessage(Tr(CLI_TEXT("the --config path")), *config);
      return false;
    }
    out.config = *config;
  }
  if (auto computer = command.Text("computer")) {
    auto name = FromConsole(*computer);
    if (!name) {
      problem = RefusedWordMessage(Tr(CLI_TEXT("the computer name")), *computer);
      return false;
    }
    out.computer = *name;
  }
  for (const std::string& word : command.words) {
    auto converted = FromConsole(word);
    if (!converted) {
      problem = RefusedWordMessage(Tr(CLI_TEXT("the argument")), word);
      return false;
    }
    out.words.push_back(*converted);
  }
  return true;
}

std::unique_ptr<DeviceRegistry> OpenRegistry(const DeviceOptions& options) {
  // Other computers' devices are read from their shares.
  platform::InstallSmbFilesOnFirstUse();
  if (!options.config) return std::make_unique<DeviceRegistry>(options.kind);
  // A registry built for the file's folder, then pointed at the file itself,
  // so that a file named otherwise than Zeq.ini works too.
  // Paths are in the file's code page inside the system; the word typed is UTF-8.
  const std::filesystem::path file = std::filesystem::absolute(*options.config);
  // With --config my.ini typed in /home/x, the constructor gets /home/x and SpoolerFile then
  // becomes /home/x/my.ini. The absolute path also holds the current folder, which
  // DeviceOptionsFrom did not check; a name that does not convert gives an empty string.
  auto registry =
      std::make_unique<DeviceRegistry>(FromConsole(file.parent_path().string()).value_or(std::string()), options.kind);
  registry->SpoolerFile = FromConsole(file.string()).value_or(std::string());
  return registry;
}

// Finding a device also selects it in the registry, and the result is that selected entry. A null
// computer means that --computer was not given. Null comes back when no word was typed or nothing
// matches.
DeviceEntry* FindDevice(DeviceRegistry& registry, const DeviceOptions& options) {
  if (options.words.empty()) return nullptr;
  const std::string* computer = options.computer ? &*options.computer : nullptr;
  if (registry.FindAndSelect(options.words[0], computer) < 0) return nullptr;
  return registry.CurrentEntry();
}

std::string NoSuchDevice(const DeviceRegistry& registry, const DeviceOptions& options) {
  // The word may be missing, as in FindDevice; the message then shows an empty name.
  const std::string queue = ToConsole(options.words.empty() ? "" : options.words[0]);
  const std::string file = ToConsole(registry.SpoolerFile);
  if (options.computer) {
    return Tr(CLI_TEXT("no %1 device '%2' on computer '%3' in %4 ('outrig list' shows the devices)"),
              {registry.Kind, queue, ToConsole(*options.computer), file});
  }
  return Tr(CLI_TEXT("no %1 device '%2' in %3 ('outrig list' shows the devices)"), {registry.Kind, queue, file});
}

namespace {

// The escape of a JSON string for one byte of ASCII, or "" when it needs none.
std::string JsonEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      if (c < 0x20 || c == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", c);
        return code;
      }
      // Bytes from 0x80 up also end here with an empty result, because their treatment depends on
      // whether the caller holds code-page text or UTF-8.
      return {};
  }
}

}  // namespace

// The input is in the file's code page, so bytes above ASCII are converted one at a time: in
// Windows-1252, 0xE9 becomes the two UTF-8 bytes of é. The quotes are part of the result.
std::string JsonText(const std::string& cp1252) {
  std::string out = "\"";
  for (unsigned char c : cp1252) {
    if (std::string e = JsonEscape(c); !e.empty()) {
      out += e;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
      // The bytes that convert to C1 controls are escaped too.
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      const char byte = static_cast<char>(c);
      out += text::Cp1252ToUtf8(std::string_view(&byte, 1));
    }
  }
  return out + "\"";
}

std::string JsonList(const std::vector<std::string>& cp1252) {
  std::string out = "[";
  for (const auto& t : cp1252) {
    // A size above 1 means that an element is already there, since even an empty text adds its two
    // quotes.
    if (out.size() > 1) out += ',';
    out += JsonText(t);
  }
  return out + "]";
}

// For text that is UTF-8 already: bytes from 0x80 up are copied as they are, so multi-byte
// characters stay whole. JsonText would convert them a second time.
std::string JsonUtf8(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (std::string e = JsonEscape(c); !e.empty()) {
      out += e;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Returns -1 when the registry is loaded and the command may go on; any other value is the exit
// code to return, with the message already printed.
int LoadOrFail(const char* command, DeviceRegistry& registry) {
  // Before anything is read or written: a folder or computer name that the
  // files' code page cannot hold leaves nowhere to work.
  if (std::optional<text::Phrase> why = NameTheFilesCannotHold()) {
    std::vector<std::string> values;
    for (const auto& v : why->values) values.push_back(v);
    return Fail(command, text::Fill(Tr(why->pattern.c_str()), values), kExitFailed);
  }
  Load(registry);
  if (registry.FileProblem == platform::FileError::None) return -1;
  return Fail(command,
              Tr(CLI_TEXT("cannot read %1: %2"),
                 {ToConsole(registry.SpoolerFile), Tr(platform::FileErrorText(registry.FileProblem))}),
              kExitFailed);
}

// The text begins with a colon and a space so that it can be appended to a message; without a
// recorded error it is empty and the message stands alone.
std::string WhyNotWritten(const std::string& file) {
  const platform::FileError why = ini::LastWriteError();
  return why == platform::FileError::None ? std::string() : std::string(": ") + FileErrorWords(file, why);
}

std::string WithheldText(const WithheldDevice& device) {
  std::vector<std::string> values;
  // The values go through ToConsole before filling, while the pattern is translated separately;
  // converting the filled text would spoil a translation that is already UTF-8.
  for (const auto& v : device.Reason.values) values.push_back(ToConsole(v));
  const std::string reason = text::Fill(Tr(device.Reason.pattern.c_str()), values);
  return Tr(CLI_TEXT("%1 is not offered: %2"), {ToConsole(zeq::DeviceSection(device.Computer, device.Queue)), reason});
}

std::string WithheldJson(const std::vector<WithheldDevice>& devices) {
  std::string out = "[";
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i) out += ',';
    // The reason is not passed through Tr, unlike in WithheldText, so it does not follow the
    // user's language here.
    out += "{\"computer\":" + JsonText(devices[i].Computer) + ",\"queue\":" + JsonText(devices[i].Queue) +
           ",\"reason\":" + JsonText(devices[i].Reason.Filled()) + "}";
  }
  return out + "]";
}

// Messages go to stderr, which keeps a document or JSON on standard output free of them.
void Say(const char* command, const std::string& message) {
  std::fprintf(stderr, "outrig %s: %s\n", command, message.c_str());
}

// Hands the code back so that a command can report and leave in one return statement.
int Fail(const char* command, const std::string& message, int code) {
  Say(command, message);
  return code;
}

}  // namespace outrig::app
