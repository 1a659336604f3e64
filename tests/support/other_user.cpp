#include "tests/support/other_user.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// The shared libraries the dynamic loader finds for `program` outside the
// system's folders: those of the build.
std::vector<std::string> BuildLibrariesOf(const std::string& program) {
  std::vector<std::string> libraries;
  FILE* ldd = popen(("ldd '" + program + "'").c_str(), "r");
  EXPECT_NE(ldd, nullptr);
  if (ldd == nullptr) return libraries;
  char line[4096];
  while (fgets(line, sizeof line, ldd) != nullptr) {
    // "\tlibvantcore.so.0 => /path/libvantcore.so.0 (0x...)"
    const std::string text = line;
    const std::size_t arrow = text.find(" => /");
    if (arrow == std::string::npos) continue;
    const std::size_t start = arrow + 4;
    const std::string path = text.substr(start, text.find(" (", start) - start);
    if (path.rfind("/lib/", 0) != 0 && path.rfind("/lib64/", 0) != 0 && path.rfind("/usr/", 0) != 0) {
      libraries.push_back(path);
    }
  }
  EXPECT_EQ(pclose(ldd), 0);
  return libraries;
}

// The file `from` names (a library's name is often a link) at `to`: a hard
// link where both are on the same file system, else a copy.
void Place(const std::string& from, const std::string& to) {
  const fs::path file = fs::canonical(from);
  std::error_code linked;
  fs::create_hard_link(file, to, linked);
  if (linked) fs::copy_file(file, to);
}

}  // namespace

std::vector<std::string> AsNobody(const std::string& program) {
  static std::map<std::string, std::unique_ptr<TempFolder>> copies;
  std::unique_ptr<TempFolder>& folder = copies[program];
  const std::string copy = fs::path(program).filename().string();
  if (!folder) {
    folder = std::make_unique<TempFolder>();
    EXPECT_EQ(chmod(folder->path().c_str(), 0755), 0);
    Place(program, *folder / copy);
    for (const std::string& library : BuildLibrariesOf(program)) {
      Place(library, *folder / fs::path(library).filename().string());
    }
  }
  return {"/usr/bin/setpriv",
          "--reuid=65534",
          "--regid=65534",
          "--clear-groups",
          "--",
          "/usr/bin/env",
          "LD_LIBRARY_PATH=" + folder->path(),
          *folder / copy};
}

}  // namespace outrig::test
