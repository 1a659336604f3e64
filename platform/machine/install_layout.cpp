/*
 * Derives folders from the text of a file's path alone; nothing is looked up on disk, so a result
 * may name something that does not exist. A path in the configured install folder is cut back to
 * its prefix, other absolute paths to the folder above their own, and the public functions append
 * what belongs to that layout.
 */
#include "platform/machine/install_layout.h"

#include <optional>

#include "outrig_install_dirs.h"

namespace outrig::platform {
namespace {

std::string FolderOf(const std::string& file) {
  const std::size_t cut = file.rfind('/');
  return cut == std::string::npos ? std::string() : file.substr(0, cut);
}

// The prefix of a file installed in <prefix>/<installDir>/; "" otherwise.
std::string InstalledPrefixOf(const std::string& file, std::string_view installDir) {
  const std::string folder = FolderOf(file);
  if (installDir.empty() || folder.size() <= installDir.size()) return {};
  // With "bin", "/opt/o/bin/outrig" has the folder "/opt/o/bin", start is 7 and the prefix
  // "/opt/o". The slash before start is required so that "/opt/sbin" does not pass for "bin".
  const std::size_t start = folder.size() - installDir.size();
  if (folder.compare(start, std::string::npos, installDir) != 0 || folder[start - 1] != '/') return {};
  return folder.substr(0, start - 1);
}

// The root a file lies under: for a file in <prefix>/<installDir>/ the
// prefix, for any other file the folder above its own (the build tree's
// root). The file system's root reads as "", so that root + "/share" is a path.
std::optional<std::string> LayoutRootOf(const std::string& file, std::string_view installDir) {
  if (file.empty() || file[0] != '/') return std::nullopt;
  std::string prefix = InstalledPrefixOf(file, installDir);
  if (!prefix.empty()) return prefix;
  const std::string folder = FolderOf(file);
  const std::size_t up = folder.rfind('/');
  // A file directly in "/" has an empty folder and so no root, which nullopt keeps apart from the
  // valid root "".
  if (folder.empty() || up == std::string::npos) return std::nullopt;
  return folder.substr(0, up);
}

}  // namespace

std::string ModuleFileForProgram(const std::string& program) {
  const std::string prefix = InstalledPrefixOf(program, install::kBinDir);
  if (!prefix.empty()) return prefix + "/" + install::kLibDir + "/" + install::kModuleSoname;
  // Reached only without an installed prefix, so the root is the folder above:
  // "/src/build/app/outrig" gives "/src/build/ui/liboutrig.so".
  const std::optional<std::string> root = LayoutRootOf(program, install::kBinDir);
  return root ? *root + "/ui/liboutrig.so" : std::string();
}

std::string PluginFolderForProgram(const std::string& program) {
  const std::string prefix = InstalledPrefixOf(program, install::kBinDir);
  if (!prefix.empty()) return prefix + "/" + install::kPluginDir;
  const std::optional<std::string> root = LayoutRootOf(program, install::kBinDir);
  return root ? *root + "/plugins" : std::string();
}

std::string DataFolderOf(const std::string& file, std::string_view installDir) {
  // No case for the layout is needed here, since the data lies at the same place under either
  // root.
  const std::optional<std::string> root = LayoutRootOf(file, installDir);
  return root ? *root + "/" + install::kDataDir + "/outrig" : std::string();
}

std::string LocaleFolderOf(const std::string& file, std::string_view installDir) {
  const std::optional<std::string> root = LayoutRootOf(file, installDir);
  return root ? *root + "/" + install::kLocaleDir : std::string();
}

std::string ShareFolderOfModule(const std::string& module) {
  const std::optional<std::string> root = LayoutRootOf(module, install::kLibDir);
  return root ? *root + "/" + install::kDataDir : std::string();
}

std::string EngraveDriversFolderOfModule(const std::string& module) {
  const std::string prefix = InstalledPrefixOf(module, install::kLibDir);
  if (!prefix.empty()) return prefix + "/" + install::kDataDir + "/outrig/Engrave/Drivers";
  const std::size_t cut = module.rfind('/');
  // The cut keeps the slash, so "/opt/suite/liboutrig.so" gives "/opt/suite/Engrave/Drivers".
  return (cut == std::string::npos ? std::string() : module.substr(0, cut + 1)) + "Engrave/Drivers";
}

}  // namespace outrig::platform
