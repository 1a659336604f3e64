#include "platform/files/file_system.h"

#include <pwd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files/local_file_system.h"
#include "platform/network/network_timeout.h"
#include "platform/files/remote_fetch_scope.h"
#include "text/cp1252.h"
#include "text/shown_text.h"

namespace outrig::platform {
namespace {

// A network path with no remote reader installed: nothing there can be had.
class UnreachableFiles final : public ReadOnlyFileSystem {
 public:
  FileStamp Stat(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  bool CanOpenForReading(const std::string&) override { return false; }
  FileError CheckReadable(const std::string&) override { return FileError::Unreachable; }
  FileError ReadFile(const std::string&, std::string&, FileStamp*) override { return FileError::Unreachable; }
  FileError ReplaceFile(const std::string&, const std::string&) override { return FileError::Unreachable; }
};

FileSystem* g_override = nullptr;
FileSystem* g_remote = nullptr;

FileSystem& ForPath(const std::string& path) {
  static LocalFileSystem local;
  static UnreachableFiles unreachable;
  if (!IsNetworkPath(path)) return local;
  if (FileSystem* fetched = FetchedRemoteFiles(path)) return *fetched;
  return g_remote ? *g_remote : unreachable;
}

// The system's paths are Windows-1252 text, as the files that name them;
// local names on disk are UTF-8. A local path is converted here, where it
// meets the file system, and a folder the system reports is converted back
// (empty when Windows-1252 cannot hold it). Network paths stay as they are:
// the remote reader converts them to its URLs.
// True when `path` is its own name on disk, as most are: the checks made
// on every select then pass it on without a copy.
bool SameOnDisk(const std::string& path) {
  if (IsNetworkPath(path)) return true;
  for (unsigned char c : path) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string OnDisk(const std::string& path) { return SameOnDisk(path) ? path : text::Cp1252ToUtf8(path); }

std::string FromDisk(const std::string& path) { return text::Utf8ToCp1252(path).value_or(std::string()); }

// Sends each call to the local or the remote file system by its path.
class RoutedFiles final : public FileSystem {
 public:
  FileStamp Stat(const std::string& p) override {
    if (SameOnDisk(p)) return ForPath(p).Stat(p);
    return ForPath(p).Stat(OnDisk(p));
  }
  bool Exists(const std::string& p) override {
    if (SameOnDisk(p)) return ForPath(p).Exists(p);
    return ForPath(p).Exists(OnDisk(p));
  }
  bool IsFolder(const std::string& p) override {
    if (SameOnDisk(p)) return ForPath(p).IsFolder(p);
    return ForPath(p).IsFolder(OnDisk(p));
  }
  bool CanOpenForReading(const std::string& p) override { return ForPath(p).CanOpenForReading(OnDisk(p)); }
  FileError ReadFile(const std::string& p, std::string& bytes, FileStamp* stamp) override {
    return ForPath(p).ReadFile(OnDisk(p), bytes, stamp);
  }
  bool IsReadOnly(const std::string& p) override { return ForPath(p).IsReadOnly(OnDisk(p)); }
  bool ClearReadOnly(const std::string& p) override { return ForPath(p).ClearReadOnly(OnDisk(p)); }
  bool KeepOthersOut(const std::string& p) override { return ForPath(p).KeepOthersOut(OnDisk(p)); }
  bool OthersMayWriteIn(const std::string& p) override { return ForPath(p).OthersMayWriteIn(OnDisk(p)); }
  FileError CheckLinks(const std::string& p) override { return ForPath(p).CheckLinks(OnDisk(p)); }
  bool SetFolderOpen(const std::string& p, bool others) override { return ForPath(p).SetFolderOpen(OnDisk(p), others); }
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
    // Copies only ever land on this computer; the source may be remote.
    if (IsNetworkPath(to)) return false;
    if (!IsNetworkPath(from)) return ForPath(to).CopyFile(OnDisk(from), OnDisk(to), overwrite);
    std::string bytes;
    if (ForPath(from).ReadFile(from, bytes, nullptr) != FileError::None) return false;
    if (!overwrite && ForPath(to).Exists(OnDisk(to))) return false;
    return ForPath(to).ReplaceFile(OnDisk(to), bytes) == FileError::None;
  }
  bool MakeFolder(const std::string& p) override { return ForPath(p).MakeFolder(OnDisk(p)); }
  bool RemoveEmptyFolder(const std::string& p) override { return ForPath(p).RemoveEmptyFolder(OnDisk(p)); }
  FileError ReplaceFile(const std::string& p, const std::string& bytes) override {
    return ForPath(p).ReplaceFile(OnDisk(p), bytes);
  }
  FileError CreateNewFile(const std::string& p, const std::string& bytes, unsigned mode) override {
    return ForPath(p).CreateNewFile(OnDisk(p), bytes, mode);
  }
  std::unique_ptr<FileLock> LockForUpdate(const std::string& p) override { return ForPath(p).LockForUpdate(OnDisk(p)); }
  std::unique_ptr<FileLock> TakeUpdateLock(const std::string& p, FileError& why) override {
    return ForPath(p).TakeUpdateLock(OnDisk(p), why);
  }
  FileError CheckReadable(const std::string& p) override { return ForPath(p).CheckReadable(OnDisk(p)); }
  std::string CurrentFolder() override { return FromDisk(ForPath({}).CurrentFolder()); }
  bool SetCurrentFolder(const std::string& p) override { return ForPath(p).SetCurrentFolder(OnDisk(p)); }
  std::string TemporaryFolder() override { return FromDisk(ForPath({}).TemporaryFolder()); }
};

}  // namespace

namespace {

FetchedFile FetchOne(FileSystem& files, const std::string& path) {
  FetchedFile f;
  f.error = files.ReadFile(path, f.bytes, &f.stamp);
  if (f.error == FileError::IsFolder) {
    f.stamp = files.Stat(path);
  } else if (f.error != FileError::None) {
    f.bytes.clear();
    f.stamp = {};
  }
  return f;
}

// What the fetching threads share with the caller. A thread still running
// when the caller gives up keeps this alive on its own.
struct FetchState {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::size_t, FetchedFile> done;
};

}  // namespace

std::vector<FetchedFile> FileSystem::ReadFilesTogether(const std::vector<std::string>& paths) {
  auto state = std::make_shared<FetchState>();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    try {
      std::thread([state, this, i, path = paths[i]] {
        FetchedFile f = FetchOne(*this, path);
        std::lock_guard lock(state->mutex);
        state->done[i] = std::move(f);
        state->changed.notify_all();
      }).detach();
    } catch (const std::system_error&) {
      FetchedFile f = FetchOne(*this, paths[i]);
      std::lock_guard lock(state->mutex);
      state->done[i] = std::move(f);
    }
  }
  // The reader bounds each read by the time-out itself; the margin covers
  // its start-up only.
  const auto deadline = std::chrono::steady_clock::now() + NetworkTimeout() + std::chrono::milliseconds(500);
  std::unique_lock lock(state->mutex);
  state->changed.wait_until(lock, deadline, [&] { return state->done.size() == paths.size(); });
  std::vector<FetchedFile> out(paths.size());
  for (auto& [i, f] : state->done) out[i] = f;
  return out;
}

const char* FileErrorText(FileError error) {
  switch (error) {
    case FileError::None:
      return "no error";
    case FileError::NotFound:
      return SHOWN_TEXT("Core", "no such file or folder");
    case FileError::IsFolder:
      return SHOWN_TEXT("Core", "it is a folder, not a file");
    case FileError::AccessDenied:
      return SHOWN_TEXT("Core", "permission denied");
    case FileError::NameTooLong:
      return SHOWN_TEXT("Core", "the name is too long");
    case FileError::Unreachable:
      return SHOWN_TEXT("Core", "the computer cannot be reached");
    case FileError::TimedOut:
      return SHOWN_TEXT("Core", "the computer did not answer in time");
    case FileError::Io:
      return SHOWN_TEXT("Core", "input/output error");
    case FileError::NotRegular:
      return SHOWN_TEXT("Core", "it is not a regular file (a pipe, a device or a socket)");
    case FileError::UnsafeLink:
      return SHOWN_TEXT(
          "Core",
          "a symbolic link on the way belongs to another user and sits in a folder that others may write to; "
          "it was not followed");
    case FileError::Locked:
      return SHOWN_TEXT("Core", "another program held the file locked for the whole wait; try again when it is done");
    case FileError::NoSuchComputer:
      return SHOWN_TEXT("Core", "no computer answers to that name");
    case FileError::Cancelled:
      return SHOWN_TEXT("Core", "stopped");
    case FileError::TooLarge:
      return SHOWN_TEXT("Core", "the file is too large (a local file may have 64 MiB, another computer's 4 MiB)");
    case FileError::Unavailable:
      return SHOWN_TEXT("Core", "other computers' files cannot be read: the network support is not installed");
    case FileError::DiskFull:
      return SHOWN_TEXT("Core", "the disk is full (or your disk quota is used up); make room and try again");
    case FileError::LinkLoop:
      return SHOWN_TEXT("Core", "the symbolic links on the way form a loop");
    case FileError::AlreadyThere:
      return SHOWN_TEXT("Core", "something of that name is there already");
    case FileError::ForeignLock:
      return SHOWN_TEXT("Core",
                        "its lock file belongs to another user, who is changing the file now or left the lock behind");
  }
  return SHOWN_TEXT("Core", "unknown error");
}

namespace {

// `path` without repeated and trailing separators; "" when it is not
// absolute or holds a "." or ".." name.
std::string PlainAbsolute(const std::string& path) {
  if (path.empty() || path[0] != '/') return {};
  std::string out;
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (name.empty()) continue;
    if (name == "." || name == "..") return {};
    out += "/" + name;
  }
  return out.empty() ? "/" : out;
}

}  // namespace

bool SameVersion(const FileStamp& a, const FileStamp& b) {
  return a.exists == b.exists && a.isFolder == b.isFolder && a.device == b.device && a.inode == b.inode &&
         a.size == b.size && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

bool TrustedByItsTime(const FileStamp& stamp) {
  constexpr std::int64_t kTrustAgeNs = 2'000'000'000;
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return now - stamp.modifiedNs >= kTrustAgeNs;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsInsideFolder(const std::string& path, const std::string& root) {
  const std::string p = PlainAbsolute(path), r = PlainAbsolute(root);
  if (p.empty() || r.empty() || p == r) return false;
  return r == "/" || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
}

namespace {

// How long one walk over the accounts answers for: an operation asks for
// several folders in a row (the queue folder, its parents, the share), and a
// walk costs the name service's set-up and a read of every account, more
// than the rest of a small command. An account made after the walk is seen
// by the first question after this.
constexpr std::chrono::seconds kAccountHomesLast{2};

// Every account's home folder, plain and absolute (see PlainAbsolute).
std::vector<std::string> AccountHomes() {
  static std::mutex accounts;
  static std::vector<std::string> homes;
  static std::optional<std::chrono::steady_clock::time_point> walked;
  const std::lock_guard<std::mutex> hold(accounts);
  const auto now = std::chrono::steady_clock::now();
  if (walked && now - *walked < kAccountHomesLast) return homes;
  homes.clear();
  ::setpwent();
  struct passwd entry;
  struct passwd* next = nullptr;
  std::vector<char> buffer(16384);
  while (::getpwent_r(&entry, buffer.data(), buffer.size(), &next) == 0 && next) {
    if (next->pw_dir) {
      std::string home = PlainAbsolute(next->pw_dir);
      if (!home.empty()) homes.push_back(std::move(home));
    }
  }
  ::endpwent();
  walked = now;
  return homes;
}

}  // namespace

bool IsHomeOrSystemFolder(const std::string& path) {
  static const char* const kSystem[] = {"/bin",       "/boot",   "/dev",     "/etc",    "/home", "/lib",  "/lib32",
                                        "/lib64",     "/libx32", "/media",   "/mnt",    "/opt",  "/proc", "/root",
                                        "/run",       "/sbin",   "/srv",     "/sys",    "/tmp",  "/usr",  "/usr/local",
                                        "/usr/share", "/var",    "/var/tmp", "/var/lib"};
  const std::string p = PlainAbsolute(path);
  if (p.empty() || p == "/") return true;
  for (const char* s : kSystem) {
    if (p == s) return true;
  }
  // Both sides are plain already: a home is `p` or lies inside it.
  auto homeOrAbove = [&](const std::string& home) {
    return !home.empty() && home.compare(0, p.size(), p) == 0 && (home.size() == p.size() || home[p.size()] == '/');
  };
  if (const char* own = std::getenv("HOME"); own && homeOrAbove(PlainAbsolute(own))) return true;
  for (const std::string& home : AccountHomes()) {
    if (homeOrAbove(home)) return true;
  }
  return false;
}

std::string FileErrorReason(const std::string& path, FileError error) {
  if (error == FileError::ForeignLock) {
    const LockFileOwner lock = ForeignLockOf(path);
    if (!lock.lockFile.empty()) return text::ShownInCp1252({kForeignLockText, {lock.lockFile, lock.owner}});
  }
  return FileErrorText(error);
}

bool IsNetworkPath(const std::string& path) {
  // Only the backslash form: "//x" is an ordinary local path on Linux.
  return path.size() > 2 && path[0] == '\\' && path[1] == '\\';
}

FileSystem& Files() {
  static RoutedFiles routed;
  return g_override ? *g_override : routed;
}

void SetFiles(FileSystem* files) { g_override = files; }
void SetRemoteFiles(FileSystem* remote) { g_remote = remote; }
FileSystem* RemoteFiles() { return g_remote; }

}  // namespace outrig::platform
