/*
 * Reads and writes a tab-separated text file of adapter names and finds entries by name or
 * identity. Load fills the list, which the lookups scan in order. ListPorts asks PortMapPath for
 * the file, adds entries while naming ports, and calls Save only when it added one.
 */
#include "platform/ports/port_map.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/unique_fd.h"

namespace outrig::platform {
namespace {

constexpr char kHeader[] =
    "# The COM and LPT names outrig gave to USB adapters: name, identity, product (tab-separated).\n";

// A tab or line break inside a field could split the entry wrongly when Load reads it back, so
// Save leaves such an entry out.
bool Clean(const std::string& field) {
  for (char c : field) {
    if (c == '\t' || c == '\n' || c == '\r') return false;
  }
  return true;
}

}  // namespace

PortMap PortMap::Load(const std::string& path) {
  PortMap map;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // For "COM3:", tab, "X", tab, a is 5, b is 7 and the product is empty; with fewer than two
    // tabs b is npos.
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    MappedPort p{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    // The first line with a given name or identity wins.
    if (p.name.empty() || p.identity.empty() || map.ByName(p.name) || map.ByIdentity(p.identity)) continue;
    map.entries_.push_back(std::move(p));
  }
  return map;
}

std::string PortMap::Save(const std::string& path) const {
  std::string text = kHeader;
  for (const auto& p : entries_) {
    if (!Clean(p.name) || !Clean(p.identity) || !Clean(p.product)) continue;
    text += p.name + "\t" + p.identity + "\t" + p.product + "\n";
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  // A file of this save's own: two listings that each found a new adapter
  // never write into one another's.
  std::string temporary = path + ".XXXXXX";
  // mkostemp writes the chosen name over the X's, so unlink and rename below get the real file.
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.ok()) return std::strerror(errno);
  ::fchmod(fd.get(), 0644);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::unlink(temporary.c_str());
      return std::strerror(err);
    }
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that path does not name content still unwritten to disk.
  if (::fsync(fd.get()) != 0 || !fd.Close() || ::rename(temporary.c_str(), path.c_str()) != 0) {
    // Kept first, because unlink can overwrite errno.
    const int err = errno;
    ::unlink(temporary.c_str());
    return std::strerror(err);
  }
  return {};
}

// The result points into entries_: a later Add can invalidate it.
const MappedPort* PortMap::ByIdentity(const std::string& identity) const {
  for (const auto& p : entries_) {
    if (p.identity == identity) return &p;
  }
  return nullptr;
}

const MappedPort* PortMap::ByName(const std::string& name) const {
  for (const auto& p : entries_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string PortMapPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and HOME tried instead.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/outrig/ports";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/outrig/ports";
  return {};
}

}  // namespace outrig::platform
