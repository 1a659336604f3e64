#pragma once
// Helpers shared by the INI engine tests: a fresh folder per test and calls
// of the engine that return std::string.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {

// The value read through a 1024-byte buffer (or `size`), as the engine cut it.
inline std::string ReadValue(const std::string& file, const char* section, const char* key,
                             const char* defaultValue = "", std::size_t size = 1024) {
  std::vector<char> buffer(size + 1, '#');
  std::size_t n = ini::GetString(section, key, defaultValue, buffer.data(), size, file);
  return std::string(buffer.data(), n);
}

// A NUL-separated list split into its names.
inline std::vector<std::string> ReadList(const std::string& file, const char* section, std::size_t size = 4096) {
  std::vector<char> buffer(size, '#');
  ini::GetString(section, nullptr, "unused", buffer.data(), size, file);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < size && buffer[i] != '\0';) {
    std::size_t length = strnlen(&buffer[i], size - i);
    names.emplace_back(&buffer[i], length);
    i += length + 1;
  }
  return names;
}

// Sets the modification time `secondsAgo` seconds before now (negative: later).
inline void SetModifiedAgo(const std::string& path, double secondsAgo) {
  auto now = std::chrono::system_clock::now() - std::chrono::duration<double>(secondsAgo);
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(ns % 1'000'000'000);
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A fixture file written fresh and made old enough for the cache to trust.
inline std::string WriteFixture(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  std::string path = folder / name;
  WriteWholeFile(path, bytes);
  SetModifiedAgo(path, 60);
  return path;
}

// The names in a folder, "." and ".." left out.
inline std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

}  // namespace outrig::test
