/*
 * Gives the running executable's path: a non-empty override if one was set, else the target of
 * /proc/self/exe, or empty when that link cannot be read.
 */
#include "platform/program_path.h"

#include <filesystem>

namespace outrig::platform {
namespace {

std::string& Override() {
  static std::string path;
  return path;
}

}  // namespace

std::string RunningProgramPath() {
  if (!Override().empty()) return Override();
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

void SetRunningProgramPath(const std::string& path) { Override() = path; }

}  // namespace outrig::platform
