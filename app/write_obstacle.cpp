#include "app/write_obstacle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace outrig::app {

std::string WriteObstacle(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (::access(path.c_str(), W_OK) != 0) return "it is read-only for you (" + std::string(std::strerror(errno)) + ")";
  }
  // The nearest folder that exists is where the file or its folders would
  // be made.
  std::string folder = path;
  std::string missing;
  while (true) {
    const std::size_t cut = folder.find_last_of('/');
    if (cut == std::string::npos) return {};
    folder = cut == 0 ? "/" : folder.substr(0, cut);
    if (::stat(folder.c_str(), &st) == 0) break;
    if (errno != ENOENT) return "cannot reach " + folder + " (" + std::strerror(errno) + ")";
    if (missing.empty()) missing = folder;
    if (folder == "/") return {};
  }
  if (!S_ISDIR(st.st_mode)) return folder + " is a file, not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "you may not write in " + folder + " (" + std::strerror(errno) + ")";
  }
  if (!missing.empty()) return "its folder " + missing + " does not exist";
  return {};
}

}  // namespace outrig::app
