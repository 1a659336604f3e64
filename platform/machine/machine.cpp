#include "platform/machine/machine.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/machine/install_layout.h"
#include "platform/machine/module_path.h"
#include "text/cp1252.h"

namespace outrig::platform {
namespace {

// smb.conf and user-dirs.dirs are small; a larger file is not one of them.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG variables hold absolute paths; anything else is to be ignored.
std::string AbsoluteEnv(const char* name) {
  std::string value = Env(name);
  return !value.empty() && value[0] == '/' ? value : "";
}

std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Home() { return StripTrailingSeparators(AbsoluteEnv("HOME")); }

std::string ReadSmallFile(const std::string& path) {
  std::string bytes;
  FileStamp stamp = Files().Stat(path);
  if (!stamp.exists || stamp.isFolder || stamp.size < 0 || static_cast<std::size_t>(stamp.size) > kMaxConfigBytes)
    return {};
  if (Files().ReadFile(path, bytes, nullptr) != FileError::None) return {};
  return bytes.size() <= kMaxConfigBytes ? bytes : std::string();
}

// The NetBIOS name that Samba's configuration `conf` sets. A command asks
// for the computer's name several times (the names the files can hold, the
// load, the share page): the name read is kept with the file's status and
// the file read again only when its status changed or its time is too young
// to tell a change (see TrustedByItsTime).
std::string NetbiosNameOf(const std::string& conf) {
  struct Kept {
    const FileSystem* files = nullptr;
    std::string path;
    FileStamp stamp;
    std::string name;
  };
  static std::mutex guard;
  static Kept kept;
  FileSystem& files = Files();
  const FileStamp now = files.Stat(conf);
  const std::lock_guard<std::mutex> hold(guard);
  if (kept.files == &files && kept.path == conf && now.exists && SameVersion(kept.stamp, now) &&
      TrustedByItsTime(now)) {
    return kept.name;
  }
  kept = {&files, conf, now, NetbiosNameFromSmbConf(ReadSmallFile(conf))};
  return kept.name;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Samba's comparison of parameter and section names.
std::string Squeezed(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Until a module names its own file (UseModuleFile), the code that uses this
// library is linked into the running program: the program's file, read once
// at load. The function-local static also serves a caller that runs during
// static initialisation.
const std::string& ProgramPathAtLoad() {
  static const std::string path = [] {
    char resolved[PATH_MAX];
    return realpath("/proc/self/exe", resolved) ? std::string(resolved) : std::string();
  }();
  return path;
}
[[maybe_unused]] const bool g_programPathResolved = !ProgramPathAtLoad().empty();

class LinuxMachine final : public Machine {
 public:
  std::optional<std::string> Folder(KnownFolder which) override {
    const std::string folder = KnownFolderOnDisk(which);
    if (folder.empty()) return std::nullopt;
    // The system's paths are in the files' code page (see file_system.h): a
    // folder that the code page cannot name is no folder here.
    return text::Utf8ToCp1252(folder);
  }

  static std::string OnDisk(KnownFolder which) {
    std::string folder;
    switch (which) {
      case KnownFolder::LocalAppData:
        folder = AbsoluteEnv("XDG_DATA_HOME");
        if (folder.empty() && !Home().empty()) folder = Home() + "/.local/share";
        break;
      case KnownFolder::Public:
        folder = PublicFolder();
        break;
      case KnownFolder::ProgramData:
        folder = AbsoluteEnv("OUTRIG_PROGRAMDATA");
        if (folder.empty()) folder = InstalledShareFolder();
        break;
    }
    return folder.empty() ? folder : StripTrailingSeparators(folder);
  }

  std::optional<std::string> PrivateSettingFile() override {
    std::string dirs = Env("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::size_t start = 0;
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string dir = dirs.substr(start, end - start);
      start = end + 1;
      if (dir.empty() || dir[0] != '/') continue;
      const std::optional<std::string> named = text::Utf8ToCp1252(StripTrailingSeparators(dir));
      if (!named) continue;
      std::string file = *named + "/Vantrel/Users Configuration.ini";
      if (Files().Exists(file)) return file;
    }
    return std::nullopt;
  }

  std::string ComputerName() override { return WindowsComputerName(ComputerNameAsSet()); }

  static std::string NameAsSet() {
    std::string name = Env("OUTRIG_COMPUTER_NAME");
    if (name.empty()) {
      std::string conf = Env("OUTRIG_SMB_CONF");
      if (conf.empty()) conf = "/etc/samba/smb.conf";
      name = NetbiosNameOf(conf);
    }
    if (name.empty()) {
      char host[HOST_NAME_MAX + 1] = "";
      if (gethostname(host, sizeof host) == 0) {
        host[HOST_NAME_MAX] = '\0';
        name = host;
      }
    }
    return name;
  }

  std::string ModuleFilePath() override {
    if (!UsedModule().empty()) return UsedModule();
    return text::Utf8ToCp1252(ProgramPathAtLoad()).value_or(std::string());
  }

  static std::string& UsedModule() {
    static std::string module;
    return module;
  }

 private:
  static std::string PublicFolder() {
    std::string home = Home();
    std::string configHome = AbsoluteEnv("XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty()) configHome = home + "/.config";
    if (!configHome.empty()) {
      std::string folder = PublicShareFromUserDirs(ReadSmallFile(configHome + "/user-dirs.dirs"), home);
      if (!folder.empty()) return folder;
    }
    return home.empty() ? "" : home + "/Public";
  }

  // Beside the module whose folders this process uses (names on disk, UTF-8).
  static std::string InstalledShareFolder() {
    if (!UsedModule().empty()) return ShareFolderOfModule(text::Cp1252ToUtf8(UsedModule()));
    return ShareFolderOfModule(ProgramPathAtLoad());
  }
};

Machine* g_machine = nullptr;

}  // namespace

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved)) return resolved;
  return {};
}

std::string NetbiosNameFromSmbConf(const std::string& text) {
  bool inGlobal = false;
  std::string logical;
  std::size_t pos = 0;
  std::string found;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A backslash at the end of a line continues it on the next.
    if (!line.empty() && line.back() == '\\') {
      logical.append(line.substr(0, line.size() - 1));
      continue;
    }
    logical.append(line);
    std::string_view l = Trim(logical);
    if (l.empty() || l[0] == '#' || l[0] == ';') {
      logical.clear();
      continue;
    }
    if (l[0] == '[') {
      std::size_t close = l.find(']');
      std::string section = Squeezed(l.substr(1, close == std::string_view::npos ? l.size() - 1 : close - 1));
      inGlobal = section == "global" || section == "globals";
    } else if (inGlobal) {
      std::size_t eq = l.find('=');
      if (eq != std::string_view::npos && Squeezed(l.substr(0, eq)) == "netbiosname") {
        // The last setting wins, as Samba reads the file. A name made of
        // substitutions ("%h") is the host name, which is the fallback.
        found = std::string(Trim(l.substr(eq + 1)));
        if (found.find('%') != std::string::npos) found.clear();
      }
    }
    logical.clear();
  }
  return found;
}

std::string WindowsComputerName(const std::string& name) {
  const std::optional<std::string> bytes = text::Utf8ToCp1252(name.substr(0, name.find('.')));
  if (!bytes) return {};
  std::string out = *bytes;
  if (out.size() > 15) out.resize(15);
  return text::ToUpper(out);
}

std::string KnownFolderOnDisk(KnownFolder which) { return LinuxMachine::OnDisk(which); }

std::string ComputerNameAsSet() { return LinuxMachine::NameAsSet(); }

std::string PublicShareFromUserDirs(const std::string& text, const std::string& home) {
  std::string found;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = Trim(std::string_view(text.data() + pos, end - pos));
    pos = end + 1;
    constexpr std::string_view kKey = "XDG_PUBLICSHARE_DIR";
    if (line.substr(0, kKey.size()) != kKey) continue;
    line = Trim(line.substr(kKey.size()));
    if (line.empty() || line[0] != '=') continue;
    line = Trim(line.substr(1));
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
    line = line.substr(1, line.size() - 2);
    std::string value;
    if (line.substr(0, 5) == "$HOME") {
      if (home.empty()) continue;
      value = home + std::string(line.substr(5));
    } else if (!line.empty() && line[0] == '/') {
      value = std::string(line);
    } else {
      continue;
    }
    value = StripTrailingSeparators(value);
    // "$HOME/" alone means the folder is switched off.
    if (value == home) continue;
    found = value;
  }
  return found;
}

Machine& ThisMachine() {
  static LinuxMachine real;
  return g_machine ? *g_machine : real;
}

void SetMachine(Machine* machine) { g_machine = machine; }

void UseModuleFile(const std::string& module) { LinuxMachine::UsedModule() = module; }

}  // namespace outrig::platform
