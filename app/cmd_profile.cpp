// `outrig profile ...`: reads and writes INI values through the profile
// layer, exactly as the rest of the system does (a bare file name lives in
// the user-configuration folder, a missing file reads as empty).

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/write_obstacle.h"
#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "manager/profile_values.h"
#include "platform/files/file_system.h"

namespace outrig::app {
namespace {

// The command line shows whole values and lists, not the callers' buffers.
constexpr int kValueSize = 64 * 1024;
// Larger than the limit for one value, since it bounds all the key or section names of a listing
// together: 1048576 against 65536.
constexpr int kListSize = 1024 * 1024;

// --raw: words and output are the file's own bytes, unconverted.
bool g_raw = false;

// For plain text output only. The JSON branches use JsonText whether --raw is given or not.
// Depends on g_raw, so Words must have run first.
std::string Shown(const std::string& fileText) { return g_raw ? fileText : ToConsole(fileText); }

// The two-argument form for this command: it adds the "profile" prefix and returns kExitFailed. A
// caller that wants another status, such as Words for an empty FILE, sets it itself.
int Fail(const std::string& action, const std::string& message) {
  std::fprintf(stderr, "outrig profile %s: %s\n", action.c_str(), message.c_str());
  return kExitFailed;
}

// Converts the words after FILE; on a refusal prints why and gives nullopt.
std::optional<std::vector<std::string>> FileWords(const std::string& action, const std::vector<std::string>& words,
                                                  const std::vector<const char*>& roles) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::optional<std::string> text = g_raw ? std::optional<std::string>(words[i]) : FromConsole(words[i]);
    if (!text) {
      std::fprintf(
          stderr, "outrig profile %s: %s\n", action.c_str(),
          RefusedWordMessage(Tr(i - 1 < roles.size() ? roles[i - 1] : CLI_TEXT("the word")), words[i]).c_str());
      return std::nullopt;
    }
    out.push_back(std::move(*text));
  }
  return out;
}

// Works on the text alone. "a/b.ini" gives "a", "/b.ini" gives "/" because cutting at 0 would
// leave nothing, and "b.ini" gives "." for the current folder.
std::string FolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

// Why a write to the selected file failed, in words a person can act on.
std::string WriteFailureReason(const std::string& file, const std::string& section, const std::string* key,
                               const std::string* value, platform::FileError why) {
  if (!ini::IsStorableSectionName(section))
    return Tr(CLI_TEXT("a section name must not be empty, hold a line break or ']', or begin or end with a blank"));
  if (key && !ini::IsStorableKeyName(*key))
    return Tr(
        CLI_TEXT("a key must not be empty, hold a line break or '=', begin with ';' or '[', or begin or end with a "
                 "blank"));
  if (value && !ini::IsStorableValue(*value)) return Tr(CLI_TEXT("a value must not hold a line break"));
  if (file.empty()) return Tr(CLI_TEXT("no file is selected (the path is too long or the folder is unknown)"));
  platform::FileSystem& files = platform::Files();
  if (platform::IsNetworkPath(file)) return Tr(CLI_TEXT("the file on the other computer cannot be written"));
  if (files.IsFolder(file)) return Tr(CLI_TEXT("it is a folder"));
  if (files.IsReadOnly(file)) return Tr(CLI_TEXT("the file is read-only (the owner has no write permission)"));
  if (why != platform::FileError::None && why != platform::FileError::NotFound) return FileErrorWords(file, why);
  const std::string folder = FolderOf(file);
  if (!files.IsFolder(folder))
    return Tr(CLI_TEXT("its folder %1 does not exist and could not be created"), {ToConsole(folder)});
  if (::access(ToConsole(folder).c_str(), W_OK) != 0)
    return Tr(CLI_TEXT("its folder %1 is not writable"), {ToConsole(folder)});
  return Tr(CLI_TEXT("the file could not be written"));
}

int Report(const std::string& action, const manager::ValueChanged& changed, const std::string& section,
           const std::string* key, const std::string* value) {
  if (changed.Ok()) return kExitOk;
  return Fail(action, Tr(CLI_TEXT("cannot write %1: %2"),
                         {ToConsole(changed.path.empty() ? changed.name : changed.path),
                          WriteFailureReason(changed.path, section, key, value, changed.error)}));
}

// An empty list prints nothing at all, and the action still succeeds.
void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s\n", Shown(line).c_str());
}

// The words of a parsed action after FILE, converted unless --raw; a word
// the files cannot hold or an empty FILE ends the action with its status.
// FILE itself is a path: `file` gets it in the system's form, in the file's code page.
std::optional<std::vector<std::string>> Words(const ParsedCommand& c, const std::vector<const char*>& roles, int& rc,
                                              std::string& file) {
  const std::string action = c.syntax->name.substr(c.syntax->name.rfind(' ') + 1);
  g_raw = c.Has("raw");
  if (c.words[0].empty()) {
    Fail(action, Tr(CLI_TEXT("FILE is empty")));
    rc = kExitUsage;
    return std::nullopt;
  }
  std::optional<std::string> path = FromConsole(c.words[0]);
  if (!path) {
    Fail(action, RefusedWordMessage(Tr(CLI_TEXT("the file name")), c.words[0]));
    rc = kExitFailed;
    return std::nullopt;
  }
  file = std::move(*path);
  auto w = FileWords(action, c.words, roles);
  if (!w) rc = kExitFailed;
  return w;
}

// A read of `profile`: a file that is not there reads as empty, as the
// profile functions read it; one that is there but cannot be read (no
// permission, too large, a link loop) is a failure with its reason, not an
// empty answer.
bool Readable(const std::string& action, const ProfileFile& profile) {
  const std::string& file = profile.Path();
  if (file.empty()) return true;
  const platform::FileError why = platform::Files().CheckReadable(file);
  if (why == platform::FileError::None || why == platform::FileError::NotFound) return true;
  Fail(action, Tr(CLI_TEXT("cannot read %1: %2"), {ToConsole(file), Tr(platform::FileErrorText(why))}));
  return false;
}

// Reads make no folder and no default copy.
int RunGet(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  auto w = Words(c, {CLI_TEXT("the section"), CLI_TEXT("the key"), CLI_TEXT("the default")}, rc, file);
  if (!w) return rc;
  ReadProfilesOnly();
  const ProfileFile profile(file);
  if (!Readable("get", profile)) return kExitFailed;
  const std::string fallback = w->size() > 2 ? (*w)[2] : std::string();
  const std::string value = profile.Read((*w)[0], (*w)[1], fallback, kValueSize);
  if (c.Json()) {
    std::printf("{\"file\":%s,\"section\":%s,\"key\":%s,\"value\":%s}\n", JsonText(profile.Path()).c_str(),
                JsonText((*w)[0]).c_str(), JsonText((*w)[1]).c_str(), JsonText(value).c_str());
  } else {
    std::printf("%s\n", Shown(value).c_str());
  }
  return kExitOk;
}

int RunKeys(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  auto w = Words(c, {CLI_TEXT("the section")}, rc, file);
  if (!w) return rc;
  ReadProfilesOnly();
  const ProfileFile profile(file);
  if (!Readable("keys", profile)) return kExitFailed;
  const std::vector<std::string> keys = profile.Keys((*w)[0], kListSize);
  if (c.Json()) {
    std::printf("{\"file\":%s,\"section\":%s,\"keys\":%s}\n", JsonText(profile.Path()).c_str(),
                JsonText((*w)[0]).c_str(), JsonList(keys).c_str());
  } else {
    PrintLines(keys);
  }
  return kExitOk;
}

int RunSections(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  if (!Words(c, {}, rc, file)) return rc;
  ReadProfilesOnly();
  const ProfileFile profile(file);
  if (!Readable("sections", profile)) return kExitFailed;
  const std::vector<std::string> sections = profile.Sections(kListSize);
  if (c.Json()) {
    std::printf("{\"file\":%s,\"sections\":%s}\n", JsonText(profile.Path()).c_str(), JsonList(sections).c_str());
  } else {
    PrintLines(sections);
  }
  return kExitOk;
}

int RunSet(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  auto w = Words(c, {CLI_TEXT("the section"), CLI_TEXT("the key"), CLI_TEXT("the value")}, rc, file);
  if (!w) return rc;
  const auto& [section, key, value] = std::tie((*w)[0], (*w)[1], (*w)[2]);
  return Report("set", manager::ChangeProfileValue(file, manager::ValueChange::Set, section, key, value), section, &key,
                &value);
}

int RunDeleteKey(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  auto w = Words(c, {CLI_TEXT("the section"), CLI_TEXT("the key")}, rc, file);
  if (!w) return rc;
  return Report("delete-key", manager::ChangeProfileValue(file, manager::ValueChange::DeleteKey, (*w)[0], (*w)[1]),
                (*w)[0], &(*w)[1], nullptr);
}

int RunDeleteSection(const ParsedCommand& c) {
  int rc = kExitOk;
  std::string file;
  auto w = Words(c, {CLI_TEXT("the section")}, rc, file);
  if (!w) return rc;
  return Report("delete-section", manager::ChangeProfileValue(file, manager::ValueChange::DeleteSection, (*w)[0]),
                (*w)[0], nullptr, nullptr);
}

// Put on the command itself and on each action, so that --raw is accepted both before and after
// the action word.
Option RawOption() {
  return Switch("raw", CLI_TEXT("words and output are the file's own bytes (any byte 0x01-0xFF), not converted"));
}

CommandSpec Action(std::string name, std::string summary, std::vector<std::string> operands, bool prints, RunFn run) {
  CommandSpec syntax{
      .name = "profile " + std::move(name), .summary = std::move(summary), .operands = std::move(operands), .run = run};
  if (prints) syntax.options.push_back(JsonOption());
  syntax.options.push_back(RawOption());
  return syntax;
}

const CommandRegistrar kRegistrar({
    .name = "profile",
    .summary = CLI_TEXT("read and change INI values (get, keys, sections, set, delete-...)"),
    .description = CLI_TEXT("Reads or changes a value of an INI file with the rules of the whole system:\n"
                            "section and key names match without regard to case, a missing file, section\n"
                            "or key reads as DEFAULT (empty when not given), and writes keep every other\n"
                            "line of the file. FILE is a path, or a bare file name in the user-configuration\n"
                            "folder (see 'outrig paths'). Reading creates nothing; a change creates the\n"
                            "file's folder when missing.\n"
                            "\n"
                            "get prints the value, keys and sections print one name per line. Words are\n"
                            "read as UTF-8 and stored in the file's code page (that of your language, or\n"
                            "OUTRIG_CODEPAGE); a character it cannot hold is refused. A refused or failed change exits "
                            "with status 1. A word that\n"
                            "begins with '-' follows '--'.\n"
                            "\n"
                            "--raw, before or after the action, takes SECTION, KEY, VALUE and DEFAULT as the\n"
                            "file's own bytes and prints the file's bytes unconverted, so that scripts can\n"
                            "handle any byte 0x01-0xFF.\n"),
    .options = {RawOption()},
    .actions = {Action("get", CLI_TEXT("print a value"), {"FILE", "SECTION", "KEY", "[DEFAULT]"}, true, RunGet),
                Action("keys", CLI_TEXT("print the keys of a section"), {"FILE", "SECTION"}, true, RunKeys),
                Action("sections", CLI_TEXT("print the sections of a file"), {"FILE"}, true, RunSections),
                Action("set", CLI_TEXT("set a value"), {"FILE", "SECTION", "KEY", "VALUE"}, false, RunSet),
                Action("delete-key", CLI_TEXT("delete a key"), {"FILE", "SECTION", "KEY"}, false, RunDeleteKey),
                Action("delete-section", CLI_TEXT("delete a section"), {"FILE", "SECTION"}, false, RunDeleteSection)},
});

}  // namespace
}  // namespace outrig::app
