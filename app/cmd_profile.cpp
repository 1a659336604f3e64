// `outrig profile ...`: reads and writes INI values through the profile
// layer, exactly as the rest of the system does (a bare file name lives in
// the user-configuration folder, a missing file reads as empty).

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_text.h"
#include "config/ini/ini_document.h"
#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "platform/file_system.h"
#include "vantcore/vant_profile.h"

namespace outrig::app {
namespace {

// The command line shows whole values and lists, not the callers' buffers.
constexpr int kValueSize = 64 * 1024;
constexpr int kListSize = 1024 * 1024;

constexpr char kUsage[] =
    "usage: outrig profile get FILE SECTION KEY [DEFAULT]\n"
    "       outrig profile keys FILE SECTION\n"
    "       outrig profile sections FILE\n"
    "       outrig profile set FILE SECTION KEY VALUE\n"
    "       outrig profile delete-key FILE SECTION KEY\n"
    "       outrig profile delete-section FILE SECTION\n"
    "\n"
    "Reads or changes a value of an INI file with the rules of the whole system:\n"
    "section and key names match without regard to case, a missing file, section\n"
    "or key reads as DEFAULT (empty when not given), and writes keep every other\n"
    "line of the file. FILE is a path, or a bare file name in the user-configuration\n"
    "folder (see 'outrig paths'). Selecting a file creates its folder when missing.\n"
    "\n"
    "get prints the value, keys and sections print one name per line. Words are\n"
    "read as UTF-8 and stored as Windows-1252; a character Windows-1252 cannot hold\n"
    "is refused. A refused or failed change exits with status 1.\n";

struct Action {
  const char* name;
  std::size_t minArgs;  // words after the action's name, FILE included
  std::size_t maxArgs;
  int (*run)(const std::vector<std::string>& words);
};

int Fail(const std::string& action, const std::string& message) {
  std::fprintf(stderr, "outrig profile %s: %s\n", action.c_str(), message.c_str());
  return kExitFailed;
}

// Converts the words after FILE; on a refusal prints why and gives nullopt.
std::optional<std::vector<std::string>> FileWords(const std::string& action, const std::vector<std::string>& words,
                                                  const std::vector<const char*>& roles) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::optional<std::string> text = FromConsole(words[i]);
    if (!text) {
      std::fprintf(stderr, "outrig profile %s: %s\n", action.c_str(),
                   RefusedWordMessage(i - 1 < roles.size() ? roles[i - 1] : "word", words[i]).c_str());
      return std::nullopt;
    }
    out.push_back(std::move(*text));
  }
  return out;
}

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

// Why a write to the selected file failed, in words a person can act on.
std::string WriteFailureReason(const std::string& file, const std::string& section, const std::string* key,
                               const std::string* value, platform::FileError why) {
  if (!ini::IsStorableSectionName(section))
    return "a section name must not be empty, hold a line break or ']', or begin or end with a blank";
  if (key && !ini::IsStorableKeyName(*key))
    return "a key must not be empty, hold a line break or '=', begin with ';' or '[', or begin or end with a blank";
  if (value && !ini::IsStorableValue(*value)) return "a value must not hold a line break";
  if (file.empty()) return "no file is selected (the path is too long or the folder is unknown)";
  platform::FileSystem& files = platform::Files();
  if (platform::IsNetworkPath(file)) return "the file on the other computer cannot be written";
  if (files.IsFolder(file)) return "it is a folder";
  if (files.IsReadOnly(file)) return "the file is read-only (the owner has no write permission)";
  if (why != platform::FileError::None && why != platform::FileError::NotFound) return platform::FileErrorText(why);
  const std::string folder = FolderOf(file);
  if (!files.IsFolder(folder)) return "its folder " + folder + " does not exist and could not be created";
  if (::access(folder.c_str(), W_OK) != 0) return "its folder " + folder + " is not writable";
  return "the file could not be written";
}

int Report(const std::string& action, bool ok, const std::string& section, const std::string* key,
           const std::string* value) {
  if (ok) return kExitOk;
  const platform::FileError why = ini::LastWriteError();
  const std::string file = VantProfile::m_nameSecondPath;
  return Fail(action, "cannot write " + (file.empty() ? std::string(VantProfile::m_nameSecond) : file) + ": " +
                          WriteFailureReason(file, section, key, value, why));
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s\n", ToConsole(line).c_str());
}

int RunGet(const std::vector<std::string>& words) {
  auto w = FileWords("get", words, {"section", "key", "default"});
  if (!w) return kExitFailed;
  SelectSecondProfile(words[0]);
  const std::string fallback = w->size() > 2 ? (*w)[2] : std::string();
  std::printf("%s\n", ToConsole(ReadProfileText((*w)[0], (*w)[1], fallback, kValueSize)).c_str());
  return kExitOk;
}

int RunKeys(const std::vector<std::string>& words) {
  auto w = FileWords("keys", words, {"section"});
  if (!w) return kExitFailed;
  SelectSecondProfile(words[0]);
  PrintLines(ReadProfileKeys((*w)[0], kListSize));
  return kExitOk;
}

int RunSections(const std::vector<std::string>& words) {
  SelectSecondProfile(words[0]);
  PrintLines(ReadProfileSections(kListSize));
  return kExitOk;
}

int RunSet(const std::vector<std::string>& words) {
  auto w = FileWords("set", words, {"section", "key", "value"});
  if (!w) return kExitFailed;
  SelectSecondProfile(words[0]);
  const auto& [section, key, value] = std::tie((*w)[0], (*w)[1], (*w)[2]);
  return Report("set", WriteProfileText(section, key, value), section, &key, &value);
}

int RunDeleteKey(const std::vector<std::string>& words) {
  auto w = FileWords("delete-key", words, {"section", "key"});
  if (!w) return kExitFailed;
  SelectSecondProfile(words[0]);
  return Report("delete-key", DeleteProfileKey((*w)[0], (*w)[1]), (*w)[0], &(*w)[1], nullptr);
}

int RunDeleteSection(const std::vector<std::string>& words) {
  auto w = FileWords("delete-section", words, {"section"});
  if (!w) return kExitFailed;
  SelectSecondProfile(words[0]);
  return Report("delete-section", DeleteProfileSection((*w)[0]), (*w)[0], nullptr, nullptr);
}

constexpr Action kActions[] = {
    {"get", 3, 4, &RunGet},
    {"keys", 2, 2, &RunKeys},
    {"sections", 1, 1, &RunSections},
    {"set", 4, 4, &RunSet},
    {"delete-key", 3, 3, &RunDeleteKey},
    {"delete-section", 2, 2, &RunDeleteSection},
};

int Run(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  for (const Action& action : kActions) {
    if (args[0] != action.name) continue;
    std::vector<std::string> words(args.begin() + 1, args.end());
    if (words.size() < action.minArgs || words.size() > action.maxArgs) {
      std::fprintf(stderr, "outrig profile %s: wrong number of arguments\n\n%s", action.name, kUsage);
      return kExitUsage;
    }
    if (words[0].empty()) {
      std::fprintf(stderr, "outrig profile %s: FILE is empty\n", action.name);
      return kExitUsage;
    }
    return action.run(words);
  }
  std::fprintf(stderr, "outrig profile: unknown action '%s'\n\n%s", args[0].c_str(), kUsage);
  return kExitUsage;
}

const CommandRegistrar kRegistrar({"profile", "read and change INI values (get, keys, sections, set, delete-...)", &Run});

}  // namespace
}  // namespace outrig::app
