#include "platform/remote_fetch_scope.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/network_timeout.h"

namespace outrig::platform {
namespace {

struct Fetched {
  FileError error = FileError::TimedOut;
  std::string bytes;
  FileStamp stamp;
};

// What the fetching threads share with the scope. A thread that is still
// running when the scope gives up keeps this alive on its own.
struct FetchState {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Fetched> done;  // by NetworkPathKey
};

Fetched FetchOne(FileSystem& remote, const std::string& path) {
  Fetched f;
  f.error = remote.ReadFile(path, f.bytes, &f.stamp);
  if (f.error == FileError::IsFolder) {
    f.stamp = remote.Stat(path);
  } else if (f.error != FileError::None) {
    f.bytes.clear();
    f.stamp = {};
  }
  return f;
}

}  // namespace

std::string NetworkPathKey(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    // Folds ASCII letters only: "//pc7/a.ini" becomes "\\PC7\A.INI", while accented Windows-1252
    // letters must match exactly.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

namespace {

// The fetched files, served read-only; everything that would change them fails.
struct FetchedFiles : ReadOnlyFileSystem {
  std::map<std::string, Fetched> files;

  const Fetched* Find(const std::string& path) const {
    auto it = files.find(NetworkPathKey(path));
    return it == files.end() ? nullptr : &it->second;
  }
  FileStamp Stat(const std::string& p) override {
    const Fetched* f = Find(p);
    return f ? f->stamp : FileStamp{};
  }
  bool Exists(const std::string& p) override { return Stat(p).exists; }
  bool IsFolder(const std::string& p) override { return Stat(p).isFolder; }
  bool CanOpenForReading(const std::string& p) override { return CheckReadable(p) == FileError::None; }
  FileError CheckReadable(const std::string& p) override {
    const Fetched* f = Find(p);
    return f ? f->error : FileError::Unreachable;
  }
  FileError ReadFile(const std::string& p, std::string& bytes, FileStamp* stamp) override {
    const Fetched* f = Find(p);
    if (!f) return FileError::Unreachable;
    // A failed fetch leaves the caller's `bytes` and `stamp` as they were.
    if (f->error != FileError::None) return f->error;
    bytes = f->bytes;
    if (stamp) *stamp = f->stamp;
    return FileError::None;
  }
};

std::mutex g_scopes_mutex;
std::vector<FetchedFiles*> g_scopes;  // innermost last

}  // namespace

struct RemoteFetchScope::Snapshot final : FetchedFiles {};

// Each distinct file is fetched on a thread of its own, all at once, and the
// scope waits for them together: however many computers are dead, the wait
// is one time-out. A fetch that has not answered by then counts as timed out.
RemoteFetchScope::RemoteFetchScope(const std::vector<std::string>& networkPaths)
    : snapshot_(std::make_unique<Snapshot>()) {
  FileSystem* remote = RemoteFiles();
  std::map<std::string, std::string> wanted;  // key -> the path as first spelled
  for (const std::string& p : networkPaths) {
    if (IsNetworkPath(p)) wanted.emplace(NetworkPathKey(p), p);
  }
  if (!remote || wanted.empty()) {
    for (const auto& [key, path] : wanted) snapshot_->files[key].error = FileError::Unreachable;
  } else {
    auto state = std::make_shared<FetchState>();
    for (const auto& [key, path] : wanted) {
      try {
        std::thread([state, remote, key = key, path = path] {
          Fetched f = FetchOne(*remote, path);
          std::lock_guard lock(state->mutex);
          state->done[key] = std::move(f);
          state->changed.notify_all();
        }).detach();
      } catch (const std::system_error&) {
        // No thread: fetch it here instead, still within the bound of its reader.
        Fetched f = FetchOne(*remote, path);
        std::lock_guard lock(state->mutex);
        state->done[key] = std::move(f);
      }
    }
    // The reader bounds each fetch by the time-out itself; the margin only
    // covers the reader's own start-up, so a reader that fails to keep its
    // bound cannot hold the scope much longer.
    const auto deadline = std::chrono::steady_clock::now() + NetworkTimeout() + std::chrono::milliseconds(500);
    std::unique_lock lock(state->mutex);
    state->changed.wait_until(lock, deadline, [&] { return state->done.size() == wanted.size(); });
    for (const auto& [key, path] : wanted) {
      auto it = state->done.find(key);
      snapshot_->files[key] = it != state->done.end() ? it->second : Fetched{};
    }
  }
  std::lock_guard lock(g_scopes_mutex);
  g_scopes.push_back(snapshot_.get());
}

RemoteFetchScope::~RemoteFetchScope() {
  std::lock_guard lock(g_scopes_mutex);
  // Searched by pointer, not popped, because scopes on different threads can end in any order.
  auto it = std::find(g_scopes.rbegin(), g_scopes.rend(), snapshot_.get());
  // base() of a reverse iterator points one past its element, hence the step by next() first.
  if (it != g_scopes.rend()) g_scopes.erase(std::next(it).base());
}

FileSystem* FetchedRemoteFiles(const std::string& path) {
  if (!IsNetworkPath(path)) return nullptr;
  std::lock_guard lock(g_scopes_mutex);
  // Newest first, so an inner scope's copy hides an outer one's.
  for (auto it = g_scopes.rbegin(); it != g_scopes.rend(); ++it) {
    if ((*it)->Find(path)) return *it;
  }
  return nullptr;
}

}  // namespace outrig::platform
