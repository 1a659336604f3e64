#include "app/write_obstacle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/console_language.h"
#include "app/console_text.h"
#include "manager/device_operations.h"

namespace outrig::app {

std::string WriteObstacle(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Tr(CLI_TEXT("it is a folder"));
    if (::access(path.c_str(), W_OK) != 0) return Tr(CLI_TEXT("it is read-only for you (%1)"), {std::strerror(errno)});
  }
  // The nearest folder that exists is where the file or its folders would
  // be made.
  std::string folder = path;
  std::string missing;
  while (true) {
    const std::size_t cut = folder.find_last_of('/');
    // A bare name such as "plot.ini" has no folder part to probe.
    if (cut == std::string::npos) return {};
    // For "/a" the cut is 0 and substr would give an empty path, so the root is named outright.
    folder = cut == 0 ? "/" : folder.substr(0, cut);
    if (::stat(folder.c_str(), &st) == 0) break;
    if (errno != ENOENT) return Tr(CLI_TEXT("cannot reach %1 (%2)"), {folder, std::strerror(errno)});
    // Keeps the deepest missing folder: if only /a exists, /a/b/c/f reports /a/b/c.
    if (missing.empty()) missing = folder;
    if (folder == "/") return {};
  }
  if (!S_ISDIR(st.st_mode)) return Tr(CLI_TEXT("%1 is a file, not a folder"), {folder});
  // Making an entry in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Tr(CLI_TEXT("you may not write in %1 (%2)"), {folder, std::strerror(errno)});
  }
  if (!missing.empty()) return Tr(CLI_TEXT("its folder %1 does not exist"), {missing});
  return {};
}

std::string FileErrorWords(const std::string& file, platform::FileError error) {
  if (error == platform::FileError::ForeignLock) {
    const platform::LockFileOwner lock = platform::ForeignLockOf(file);
    if (!lock.lockFile.empty()) return Tr(platform::kForeignLockText, {ToConsole(lock.lockFile), lock.owner});
  }
  return Tr(platform::FileErrorText(error));
}

std::string FileRefusal(const std::string& file) {
  // The reason is in the terminal's UTF-8, the message in the files' code page.
  const std::string why = FromConsole(WriteObstacle(file)).value_or(std::string());
  return ToConsole(manager::MessageOf({manager::Outcome::NotWritable, file, why}));
}

}  // namespace outrig::app
