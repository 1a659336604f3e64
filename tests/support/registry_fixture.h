#pragma once
// Shared by the registry and driver tests: a sandboxed machine named TESTPC,
// a spooler folder of its own, and other computers' spooler configuration
// files served from memory in place of the network.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "config/ini/ini_engine.h"
#include "config/profile.h"
#include "platform/files/file_system.h"
#include "tests/support/installed.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {

// Network files from memory: "\\PC7\ZEQ\Zeq.ini" and the like (names without
// regard to case, as on the network); every other network path is unreachable.
class MemoryRemoteFiles final : public platform::ReadOnlyFileSystem {
 public:
  void Put(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[Key(path)] = std::move(bytes);
    ++generation_;
  }
  // Calls of any kind that reached this file system for `path`.
  int Calls(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = calls_.find(Key(path));
    return it == calls_.end() ? 0 : it->second;
  }
  int TotalCalls() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : calls_) n += count;
    return n;
  }

  platform::FileStamp Stat(const std::string& path) override {
    std::lock_guard lock(mutex_);
    ++calls_[Key(path)];
    return StatLocked(path);
  }
  bool Exists(const std::string& path) override { return Stat(path).exists; }
  bool IsFolder(const std::string& path) override { return Stat(path).isFolder; }
  bool CanOpenForReading(const std::string& path) override { return Stat(path).exists; }
  platform::FileError ReadFile(const std::string& path, std::string& bytes, platform::FileStamp* stamp) override {
    std::lock_guard lock(mutex_);
    ++calls_[Key(path)];
    auto it = files_.find(Key(path));
    if (it == files_.end()) return platform::FileError::Unreachable;
    bytes = it->second;
    if (stamp) *stamp = StatLocked(path);
    return platform::FileError::None;
  }

 private:
  platform::FileStamp StatLocked(const std::string& path) const {
    platform::FileStamp s;
    auto it = files_.find(Key(path));
    if (it == files_.end()) return s;
    s.exists = true;
    s.size = static_cast<std::int64_t>(it->second.size());
    s.inode = std::hash<std::string>{}(it->first);
    // Each change is a new version to any cache of parsed files.
    s.modifiedNs = generation_ * 1'000'000'000LL;
    return s;
  }
  static std::string Key(const std::string& path) {
    std::string k = path;
    for (char& c : k) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return k;
  }
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> calls_;
  std::int64_t generation_ = 0;
};

// The keys and values of one section of an INI file, in file order.
using KeyValues = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::string> SplitNulList(const char* buffer, std::size_t length) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (buffer[i] == '\0') {
      if (i == start) break;
      names.emplace_back(buffer + start, i - start);
      start = i + 1;
    }
  }
  if (start < length) names.emplace_back(buffer + start, length - start);
  return names;
}

inline std::vector<std::string> SectionNames(const std::string& file) {
  std::vector<char> buffer(1 << 16);
  const std::size_t n = ini::GetString(nullptr, nullptr, "", buffer.data(), buffer.size(), file);
  return SplitNulList(buffer.data(), n);
}

inline KeyValues SectionOf(const std::string& file, const std::string& section) {
  std::vector<char> buffer(1 << 16);
  const std::size_t n = ini::GetString(section.c_str(), nullptr, "", buffer.data(), buffer.size(), file);
  KeyValues out;
  for (const auto& key : SplitNulList(buffer.data(), n)) {
    std::vector<char> value(4096);
    ini::GetString(section.c_str(), key.c_str(), "", value.data(), value.size(), file);
    out.emplace_back(key, value.data());
  }
  return out;
}

inline bool HasSection(const std::string& file, const std::string& section) {
  for (const auto& s : SectionNames(file)) {
    if (s == section) return true;
  }
  return false;
}

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : sandbox_("TESTPC") { std::filesystem::create_directories(SpoolerFolder()); }

  // The folder of the spooler configuration file under test.
  std::string SpoolerFolder() const { return sandbox_ / "spool"; }
  std::string SpoolerFile() const { return SpoolerFolder() + "/Zeq.ini"; }
  void WriteSpoolerFile(const std::string& text) { WriteWholeFile(SpoolerFile(), text); }
  std::string SpoolerText() const { return ReadWholeFile(SpoolerFile()); }
  // A value of the file as the registry's reads read it.
  std::string SpoolerValue(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") const {
    return ProfileFile(SpoolerFile()).Read(section, key, defaultValue);
  }

  ProfileSandbox sandbox_;
  MemoryRemoteFiles remote_;
  const Installed<platform::SetRemoteFiles> installedRemote_{&remote_};
};

}  // namespace outrig::test
