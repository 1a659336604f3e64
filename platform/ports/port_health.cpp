/*
 * Tells why a port may not open: its node is absent, this user may not read and write it, or
 * another process has it open. Holders are found by walking the process folders under ProcRoot()
 * and comparing the device behind each descriptor. The same walk, matching command names instead,
 * lists the running services that grab serial adapters.
 */
#include "platform/ports/port_health.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace outrig::platform {
namespace {

namespace fs = std::filesystem;

std::string& InstalledProcRoot() {
  static std::string root;
  return root;
}

// The root given to SetProcRoot() wins over the environment variable, and an empty value of either
// counts as unset.
std::string ProcRoot() {
  if (!InstalledProcRoot().empty()) return InstalledProcRoot();
  const char* env = std::getenv("OUTRIG_PROC_ROOT");
  return env != nullptr && *env != '\0' ? env : "/proc";
}

std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Keeps only the process folders: "1234" passes, "self" and "sys" do not.
bool IsPid(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// The services that open every new USB serial adapter they see: a modem
// manager probes it with AT commands, a braille display service claims the
// chips that braille displays are built on.
constexpr const char* kGrabbers[] = {"ModemManager", "brltty"};

}  // namespace

void SetProcRoot(const std::string& root) { InstalledProcRoot() = root; }

PortHealth InspectPortNode(const std::string& node) {
  PortHealth health;
  struct stat st {};
  // Any failure of stat() counts as absent, and the user and holders then stay unfilled.
  if (::stat(node.c_str(), &st) != 0) {
    health.present = false;
    return health;
  }
  if (::access(node.c_str(), R_OK | W_OK) != 0) {
    health.permitted = false;
    // The node's group is reported only when access is refused; a group without a name is given by
    // its number.
    if (const group* g = ::getgrgid(st.st_gid)) health.group = g->gr_name;
    else health.group = std::to_string(st.st_gid);
  }
  if (const passwd* p = ::getpwuid(::geteuid())) health.user = p->pw_name;

  // Another process's descriptor of the same node: the same device number.
  std::error_code ec;
  const int self = static_cast<int>(::getpid());
  for (const auto& proc : fs::directory_iterator(ProcRoot(), ec)) {
    const std::string name = proc.path().filename().string();
    if (!IsPid(name) || std::atoi(name.c_str()) == self) continue;
    std::error_code fdEc;
    // A folder that cannot be opened, because the process has ended or belongs to another user, is
    // skipped, so an empty holder list does not prove the port free.
    for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdEc)) {
      struct stat other {};
      if (::stat(fd.path().c_str(), &other) != 0) continue;
      // Comparing device numbers instead of paths also finds a holder that opened the port through
      // another name.
      if (S_ISCHR(other.st_mode) && other.st_rdev == st.st_rdev && S_ISCHR(st.st_mode)) {
        health.holders.push_back({std::atoi(name.c_str()), FirstLine(proc.path() / "comm")});
        // One match is enough: a process with several descriptors of the port is listed once.
        break;
      }
    }
  }
  return health;
}

std::vector<GrabbingService> RunningGrabbingServices() {
  std::vector<GrabbingService> out;
  std::error_code ec;
  for (const auto& proc : fs::directory_iterator(ProcRoot(), ec)) {
    const std::string name = proc.path().filename().string();
    if (!IsPid(name)) continue;
    const std::string comm = FirstLine(proc.path() / "comm");
    for (const char* grabber : kGrabbers) {
      if (comm == grabber) out.push_back({grabber, std::atoi(name.c_str())});
    }
  }
  return out;
}

}  // namespace outrig::platform
