/*
 * Keeps the contents of network files in memory while a scope object lives, so that reads in the
 * meantime are answered without going to the other computer. A constructor fills a snapshot first
 * and only then adds it to a shared list guarded by a mutex; the destructor takes it off again.
 * FetchedRemoteFiles searches that list from newest to oldest and hands out the matching snapshot
 * as a read-only file system.
 */
#include "platform/files/remote_fetch_scope.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/network/network_timeout.h"

namespace outrig::platform {
namespace {

using Fetched = FetchedFile;

}  // namespace

// Two spellings of one path must give one key: //srv/Share/a.txt and \\SRV\share\A.TXT both become
// \\SRV\SHARE\A.TXT. Only ASCII letters are folded; other bytes stay as they are.
std::string NetworkPathKey(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

namespace {

// The fetched files, served read-only; everything that would change them fails.
struct FetchedFiles : ReadOnlyFileSystem {
  // Keyed by NetworkPathKey. Filled before the snapshot is listed and not changed afterwards, so
  // reading it needs no lock.
  std::map<std::string, Fetched> files;
  std::thread::id thread = std::this_thread::get_id();
  bool nothingAsked = false;  // every network file is unreachable for now

  const Fetched* Find(const std::string& path) const {
    static const Fetched kUnreachable{FileError::Unreachable, {}, {}};
    auto it = files.find(NetworkPathKey(path));
    if (it != files.end()) return &it->second;
    return nothingAsked && IsNetworkPath(path) ? &kUnreachable : nullptr;
  }
  // A path that was not fetched gets an empty stamp here, while CheckReadable and ReadFile report
  // it as Unreachable.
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

// Each distinct file is fetched once, all of them side by side: however
// many computers are dead, the wait is one time-out.
RemoteFetchScope::RemoteFetchScope(const std::vector<std::string>& networkPaths)
    : snapshot_(std::make_unique<Snapshot>()) {
  FileSystem* remote = RemoteFiles();
  std::map<std::string, std::string> wanted;  // key -> the path as first spelled
  {
    // What a live scope of this thread holds is not asked again.
    std::lock_guard lock(g_scopes_mutex);
    for (const std::string& p : networkPaths) {
      if (!IsNetworkPath(p)) continue;
      const Fetched* known = nullptr;
      for (auto it = g_scopes.rbegin(); it != g_scopes.rend() && !known; ++it) {
        // Inside a scope of this thread that asks nobody, Find answers for every network path, so
        // nothing is left to fetch.
        if ((*it)->thread == snapshot_->thread) known = (*it)->Find(p);
      }
      if (known) {
        snapshot_->files[NetworkPathKey(p)] = *known;
      } else {
        // emplace ignores a key already present, so a repeated path is fetched once, as first
        // spelled.
        wanted.emplace(NetworkPathKey(p), p);
      }
    }
  }
  if (wanted.empty()) {
  } else if (!remote) {
    for (const auto& [key, path] : wanted) snapshot_->files[key].error = FileError::Unreachable;
  } else {
    std::vector<std::string> paths;
    for (const auto& [key, path] : wanted) paths.push_back(path);
    // Runs without the mutex, so a slow computer does not hold up other threads' lookups.
    std::vector<FetchedFile> fetched = remote->ReadFilesTogether(paths);
    std::size_t i = 0;
    // Results are paired by position, which works because paths was built from this same map in
    // the same order.
    for (const auto& [key, path] : wanted) {
      snapshot_->files[key] = i < fetched.size() ? std::move(fetched[i]) : FetchedFile{};
      ++i;
    }
  }
  std::lock_guard lock(g_scopes_mutex);
  g_scopes.push_back(snapshot_.get());
}

RemoteFetchScope::RemoteFetchScope(NothingAsked) : snapshot_(std::make_unique<Snapshot>()) {
  snapshot_->nothingAsked = true;
  std::lock_guard lock(g_scopes_mutex);
  g_scopes.push_back(snapshot_.get());
}

RemoteFetchScope::RemoteFetchScope(const std::vector<std::string>& networkPaths, std::vector<FetchedFile> fetched)
    : snapshot_(std::make_unique<Snapshot>()) {
  for (std::size_t i = 0; i < networkPaths.size(); ++i) {
    if (!IsNetworkPath(networkPaths[i])) continue;
    // The index counts skipped local paths too, so fetched must run parallel to networkPaths. For
    // a repeated key the last entry wins.
    snapshot_->files[NetworkPathKey(networkPaths[i])] = i < fetched.size() ? std::move(fetched[i]) : FetchedFile{};
  }
  std::lock_guard lock(g_scopes_mutex);
  g_scopes.push_back(snapshot_.get());
}

RemoteFetchScope::~RemoteFetchScope() {
  std::lock_guard lock(g_scopes_mutex);
  auto it = std::find(g_scopes.rbegin(), g_scopes.rend(), snapshot_.get());
  // Scopes of different threads may end in any order, so the entry can be anywhere. A reverse
  // iterator's base is one element further on; with A, B, C and B found, next(it).base() points at
  // B.
  if (it != g_scopes.rend()) g_scopes.erase(std::next(it).base());
}

// The pointer is borrowed from the scope and must not be used after that scope ends. Null means
// that no scope answers for the path.
FileSystem* FetchedRemoteFiles(const std::string& path) {
  if (!IsNetworkPath(path)) return nullptr;
  std::lock_guard lock(g_scopes_mutex);
  for (auto it = g_scopes.rbegin(); it != g_scopes.rend(); ++it) {
    // A scope that asks nobody speaks only for the thread that made it.
    if ((*it)->nothingAsked && (*it)->thread != std::this_thread::get_id()) continue;
    if ((*it)->Find(path)) return *it;
  }
  return nullptr;
}

}  // namespace outrig::platform
