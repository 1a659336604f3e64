/*
 * Answers which program is running and which module belongs to it. A path set by a test wins over
 * /proc/self/exe, and the module lookup builds on that answer unless the environment names a
 * module.
 */
#include "platform/machine/program_path.h"

#include <cstdlib>
#include <filesystem>

#include "platform/machine/install_layout.h"
#include "text/cp1252.h"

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
  // In the system's Windows-1252 form, as every path (see file_system.h).
  return ec ? std::string() : text::Utf8ToCp1252(self.string()).value_or(std::string());
}

void SetRunningProgramPath(const std::string& path) { Override() = path; }

std::string ModuleOfRunningProgram() {
  // An empty variable counts as unset. A set one that Windows-1252 cannot hold gives "", without
  // falling back to the program's layout.
  if (const char* own = std::getenv("OUTRIG_MODULE"); own && *own) {
    return text::Utf8ToCp1252(own).value_or(std::string());
  }
  return ModuleFileForProgram(RunningProgramPath());
}

}  // namespace outrig::platform
