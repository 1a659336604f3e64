#include "app/device_options.h"

#include <cstdio>
#include <filesystem>

#include "app/command.h"
#include "app/console_text.h"
#include "config/ini/ini_engine.h"
#include "platform/smb_file_system.h"
#include "registry/device_registry.h"
#include "registry/names.h"

namespace outrig::app {

bool ParseDeviceOptions(std::vector<std::string> args, const OptionSet& accepted, DeviceOptions& out,
                        std::string& problem) {
  if (accepted.prompt) {
    bool conflict = false;
    out.prompt = TakePromptOptions(args, &conflict);
    if (conflict) {
      problem = "--yes and --no cannot both be given";
      return false;
    }
  }
  // An option's value: the next word, which must be there.
  auto valueOf = [&](std::size_t& i, std::string& value) {
    if (i + 1 >= args.size()) {
      problem = args[i] + " needs a value";
      return false;
    }
    value = args[++i];
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--json" && accepted.json) {
      out.json = true;
    } else if (arg == "--kind" && accepted.kind) {
      if (!valueOf(i, value)) return false;
      bool known = false;
      for (const char* kind : {zeq::kPlot, zeq::kPrint, zeq::kEngrave}) {
        if (EqualsNoCase(value, kind)) {
          out.kind = kind;
          known = true;
        }
      }
      if (!known) {
        problem = "--kind: Plot, Print or Engrave, not '" + value + "'";
        return false;
      }
    } else if (arg == "--config") {
      if (!valueOf(i, value)) return false;
      if (value.empty()) {
        problem = "--config needs a file name";
        return false;
      }
      out.config = value;
    } else if (arg == "--computer" && accepted.computer) {
      if (!valueOf(i, value)) return false;
      auto name = FromConsole(value);
      if (!name) {
        problem = RefusedWordMessage("computer name", value);
        return false;
      }
      out.computer = *name;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      problem = "unknown option '" + arg + "'";
      return false;
    } else {
      auto word = FromConsole(arg);
      if (!word) {
        problem = RefusedWordMessage("argument", arg);
        return false;
      }
      out.words.push_back(*word);
    }
  }
  return true;
}

std::unique_ptr<DeviceRegistry> OpenRegistry(const DeviceOptions& options) {
  // Other computers' devices are read from their shares.
  platform::InstallSmbFiles();
  if (!options.config) return std::make_unique<DeviceRegistry>(options.kind);
  // A registry built for the file's folder, then pointed at the file itself,
  // so that a file named otherwise than Zeq.ini works too.
  const std::filesystem::path file = std::filesystem::absolute(*options.config);
  auto registry = std::make_unique<DeviceRegistry>(file.parent_path().string(), options.kind);
  registry->SpoolerFile = file.string();
  return registry;
}

DeviceEntry* FindDevice(DeviceRegistry& registry, const DeviceOptions& options) {
  if (options.words.empty()) return nullptr;
  const std::string* computer = options.computer ? &*options.computer : nullptr;
  if (registry.FindAndSelect(options.words[0], computer) < 0) return nullptr;
  return registry.CurrentEntry();
}

std::string NoSuchDevice(const DeviceRegistry& registry, const DeviceOptions& options) {
  std::string text = "no " + registry.Kind + " device '" + ToConsole(options.words.empty() ? "" : options.words[0]) + "'";
  if (options.computer) text += " on computer '" + ToConsole(*options.computer) + "'";
  return text + " in " + ToConsole(registry.SpoolerFile) + " ('outrig list' shows the devices)";
}

std::string JsonText(const std::string& cp1252) {
  std::string out = "\"";
  for (unsigned char c : ToConsole(cp1252)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

int LoadOrFail(const char* command, DeviceRegistry& registry) {
  Load(registry);
  if (registry.FileProblem == platform::FileError::None) return -1;
  return Fail(command,
              "cannot read " + ToConsole(registry.SpoolerFile) + ": " + platform::FileErrorText(registry.FileProblem),
              kExitFailed);
}

std::string WhyNotWritten() {
  const platform::FileError why = ini::LastWriteError();
  return why == platform::FileError::None ? std::string() : std::string(": ") + platform::FileErrorText(why);
}

int Fail(const char* command, const std::string& message, int code) {
  std::fprintf(stderr, "outrig %s: %s\n", command, message.c_str());
  return code;
}

}  // namespace outrig::app
