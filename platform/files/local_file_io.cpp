// Reading, atomic replacement and update locks for files of this computer.
//
// The update lock is an open-file-description write lock (F_OFD_SETLK) on a
// lock file beside the file, ".NAME.lock", that only the owner may open
// (mode 0600), made for the update and removed by its holder at the end. A
// lock on the file itself would be within everyone's reach: any user who may
// read the file may also take a read lock on it, and a read lock keeps a
// write lock out. A lock on the folder would be worse, since anyone who may
// list it may flock it. The lock file is never replaced; a writer that locked
// it checks that the path still names it, else (its holder removed it) starts
// over. It works before the file exists too. The wait is bounded
// (OUTRIG_LOCK_WAIT_MS, default 10 s).
//
// Symbolic links are followed under the rule of the kernel's protected
// symlinks, applied here whatever the machine's setting: a link in a folder
// that users other than its owner may write to is followed only when it
// belongs to us or to the folder's owner. Every path is walked one name at a
// time, so that a link anywhere on it is seen.

#include <dirent.h>
#include <pwd.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/local_file_system.h"
#include "platform/files/unique_fd.h"

namespace outrig::platform {
namespace {

constexpr int kMaxLinkHops = 40;

FileError ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileError::NotFound;
    case EISDIR:
      return FileError::IsFolder;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileError::AccessDenied;
    case ENAMETOOLONG:
      return FileError::NameTooLong;
    case ENOSPC:
    case EDQUOT:
      return FileError::DiskFull;
    case ELOOP:
      return FileError::LinkLoop;
    default:
      return FileError::Io;
  }
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.isFolder = S_ISDIR(st.st_mode);
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  stamp.mode = static_cast<unsigned>(st.st_mode & 07777);
  stamp.ours = st.st_uid == ::geteuid();
  return stamp;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool OthersMayWrite(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Splits `path` into its names, pushed so that the first name is last.
void PushNames(const std::string& path, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    if (slash > pos) names.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string TemporaryName(const std::string& folder, const std::string& base) {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%d.%u.%llx.tmp", static_cast<int>(::getpid()), counter++,
                static_cast<unsigned long long>(ticks));
  return folder + "/." + base + suffix;
}

// Gives an unnamed temporary file a hidden name so that it can be renamed.
bool NameTemporary(int fd, const std::string& folder, const std::string& base, std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder, base);
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST && ::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

// Writes `bytes` to a new file in `folder`, flushed to the disk, with the
// permissions and owner of `old` when there is one, and names it in `name`.
// The file starts unnamed where the file system allows (so that a writer
// killed before the rename leaves nothing behind; `unnamed`), else as a
// hidden named file. False with errno set on failure; `name` then empty.
bool WriteTemporary(const std::string& folder, const std::string& base, const struct stat* old,
                    const std::string& bytes, bool unnamed, std::string& name) {
  name.clear();
  // A new file is never writable by others, whatever the umask.
  mode_t mode = old ? (old->st_mode & 07777) : 0644;
  UniqueFd fd;
  if (unnamed) {
    fd.Reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd.get() < 0) return false;
  } else {
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
      name = TemporaryName(folder, base);
      fd.Reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (fd.get() < 0 && errno != EEXIST) break;
    }
    if (fd.get() < 0) {
      name.clear();
      return false;
    }
  }
  bool ok = true;
  if (old) {
    // Owner first: changing it may clear set-id bits that fchmod then
    // restores. Only root can give the file away; otherwise it is ours.
    if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) errno = 0;
    ok = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  if (ok && unnamed) ok = NameTemporary(fd.get(), folder, base, name);
  if (ok) ok = ::close(fd.Release()) == 0;
  if (!ok) {
    int error = errno;
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
    errno = error;
  }
  return ok;
}

// The process that made a temporary file of ours for `base`, from its name;
// 0 when the name is not one of ours.
pid_t OwnerOfTemporary(std::string_view name, std::string_view base) {
  std::string prefix = "." + std::string(base) + ".";
  if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - 4) != ".tmp") {
    return 0;
  }
  name.remove_prefix(prefix.size());
  pid_t pid = 0;
  std::size_t i = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100'000'000; ++i)
    pid = pid * 10 + (name[i] - '0');
  return i > 0 && i < name.size() && name[i] == '.' ? pid : 0;
}

// Removes the temporary files for `base` that writers killed between naming
// and renaming them left behind. Runs under the update lock; a file whose
// process still lives may be another writer's and stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    pid_t owner = OwnerOfTemporary(entry->d_name, base);
    if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

void SyncFolder(const std::string& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Removes its lock file (none: the file itself is locked) before it lets
// go, so that no litter stays beside the file; a writer that waited on the removed file finds the path changed
// and starts over. Closing the descriptor releases the lock.
class OfdLock final : public FileLock {
 public:
  OfdLock(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  ~OfdLock() override {
    struct stat held, named;
    if (::fstat(fd_.get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      ::unlink(path_.c_str());
    }
  }

 private:
  UniqueFd fd_;
  std::string path_;
};

constexpr long kDefaultLockWaitMs = 10'000;
constexpr long kMaxLockWaitMs = 600'000;

std::chrono::milliseconds LockWait() {
  const char* text = std::getenv(kLockWaitVariable);
  if (!text || !*text) return std::chrono::milliseconds(kDefaultLockWaitMs);
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > kMaxLockWaitMs) value = kDefaultLockWaitMs;
  return std::chrono::milliseconds(value);
}

// Tries the write lock on `fd` once: None when it is ours, Locked when
// another holds it; a file system without such locks lets the update go
// unlocked (the replacement stays atomic).
FileError TryWriteLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return FileError::Locked;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return FileError::None;
    return ErrorFromErrno(errno);
  }
  return FileError::None;
}

std::string LockPathOf(const std::string& resolved) {
  return FolderOf(resolved) + "/." + resolved.substr(resolved.find_last_of('/') + 1) + ".lock";
}

// Opens the lock file, making it when missing. Another user's lock file is
// refused at once, root's writes too: whoever planted it could hold it for
// ever and have every writer wait out the whole wait. One that others may
// open is refused unless it is ours (then it is closed to them again).
FileError OpenLockFile(const std::string& lockPath, UniqueFd& fd) {
  fd.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.ok()) {
    const int error = errno;
    struct stat planted;
    if (error == EACCES && ::lstat(lockPath.c_str(), &planted) == 0 && planted.st_uid != ::geteuid()) {
      return FileError::ForeignLock;
    }
    return error == ELOOP ? FileError::UnsafeLink : ErrorFromErrno(error);
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return FileError::NotRegular;
  if (st.st_uid != ::geteuid()) return FileError::ForeignLock;
  if ((st.st_mode & 0077) != 0) {
    if (st.st_uid != ::geteuid()) return FileError::AccessDenied;
    if (::fchmod(fd.get(), 0600) != 0) return ErrorFromErrno(errno);
  }
  return FileError::None;
}

}  // namespace

FileError ResolveSafely(const std::string& path, std::string& resolved) {
  resolved.clear();
  if (path.empty()) return FileError::NotFound;
  std::string done;  // the part walked so far: a real path without links ("" is the root)
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return ErrorFromErrno(errno);
    done = cwd;
    if (done == "/") done.clear();
  }
  std::vector<std::string> pending;
  PushNames(path, pending);
  int hops = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      // `done` holds no links, so its parent is plain text.
      std::size_t cut = done.rfind('/');
      done = cut == std::string::npos ? std::string() : done.substr(0, cut);
      continue;
    }
    std::string next = done + "/" + name;
    struct stat st;
    if (::lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT) return ErrorFromErrno(errno);
      // Not there (yet): the rest is taken as written.
      resolved = next;
      for (auto it = pending.rbegin(); it != pending.rend(); ++it) resolved += "/" + *it;
      return FileError::None;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = std::move(next);
      continue;
    }
    if (++hops > kMaxLinkHops) return FileError::LinkLoop;
    struct stat folder;
    if (::stat(done.empty() ? "/" : done.c_str(), &folder) != 0) return ErrorFromErrno(errno);
    if (OthersMayWrite(folder) && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid) {
      return FileError::UnsafeLink;
    }
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(next.c_str(), link.data(), link.size());
    if (n < 0) return ErrorFromErrno(errno);
    if (static_cast<std::size_t>(n) >= link.size()) return FileError::Io;  // changed while read
    link.resize(static_cast<std::size_t>(n));
    if (!link.empty() && link[0] == '/') done.clear();
    PushNames(link, pending);
  }
  resolved = done.empty() ? "/" : done;
  return FileError::None;
}

FileStamp LocalFileSystem::Stat(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

namespace {

// Opens `path` for reading after the link rule, without following a link
// that may have appeared since; non-blocking, so that a pipe where the file
// should be cannot hang us. Fills `st`.
FileError OpenForReading(const std::string& path, UniqueFd& fd, struct stat& st) {
  if (path.empty()) return FileError::NotFound;
  std::string target;
  if (FileError e = ResolveSafely(path, target); e != FileError::None) return e;
  fd.Reset(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (!fd.ok()) return errno == ELOOP ? FileError::UnsafeLink : ErrorFromErrno(errno);
  if (::fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileError::IsFolder;
  if (!S_ISREG(st.st_mode)) return FileError::NotRegular;
  if (st.st_size > kMaxReadableFile) return FileError::TooLarge;
  return FileError::None;
}

}  // namespace

FileError LocalFileSystem::CheckReadable(const std::string& path) {
  UniqueFd fd;
  struct stat st;
  return OpenForReading(path, fd, st);
}

FileError LocalFileSystem::ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) {
  bytes.clear();
  UniqueFd fd;
  struct stat st;
  if (FileError e = OpenForReading(path, fd, st); e != FileError::None) return e;
  // A file of a known size is read straight into the result; one that grows
  // meanwhile goes on in chunks below.
  if (st.st_size > 0 && st.st_size <= kMaxReadableFile) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    while (have < bytes.size()) {
      const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
      if (n < 0) {
        if (errno == EINTR) continue;
        bytes.clear();
        return ErrorFromErrno(errno);
      }
      if (n == 0) break;
      have += static_cast<std::size_t>(n);
    }
    const bool shorter = have < bytes.size();
    bytes.resize(have);
    if (shorter) {
      if (stamp) *stamp = StampOf(st);
      return FileError::None;
    }
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return ErrorFromErrno(errno);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (static_cast<std::int64_t>(bytes.size()) > kMaxReadableFile) {
      bytes.clear();
      return FileError::TooLarge;
    }
  }
  if (stamp) *stamp = StampOf(st);
  return FileError::None;
}

namespace {

// Writes `bytes` over the file itself, flushed, as Windows writes a profile:
// for a file its user may write in a folder they may not, and for a file a
// replace would give another owner or group. The new bytes go over the old
// before the file is cut to their length, so a crash leaves the old length
// at worst, never an empty file.
FileError WriteInPlace(const std::string& target, const std::string& bytes) {
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
  if (!fd.ok()) return errno == ELOOP ? FileError::UnsafeLink : ErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return FileError::NotRegular;
  if (!WriteAll(fd.get(), bytes) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(fd.get()) != 0) {
    return ErrorFromErrno(errno);
  }
  return ::close(fd.Release()) == 0 ? FileError::None : ErrorFromErrno(errno);
}

// Whether the new file `name` has the owner and group of `old`: only root
// can give a file away, and only a member of the group can give it that.
bool KeepsOwner(const std::string& name, const struct stat& old) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid;
}

}  // namespace

FileError LocalFileSystem::ReplaceFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return FileError::NotFound;
  // The resolved path holds no links, so the rename below replaces the file
  // the rule allowed and never creates one through a link.
  std::string target;
  if (FileError e = ResolveSafely(path, target); e != FileError::None) return e;

  struct stat old;
  bool exists = ::lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return ErrorFromErrno(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return FileError::IsFolder;
    if (!S_ISREG(old.st_mode)) return FileError::NotRegular;
    // Read-only is the owner's missing write bit; root would be let through
    // by the kernel, so it is checked here.
    if ((old.st_mode & S_IWUSR) == 0) return FileError::AccessDenied;
  }

  std::string folder = FolderOf(target);
  std::string base = target.substr(target.find_last_of('/') + 1);
  std::string tempName;
  const struct stat* keep = exists ? &old : nullptr;
  if (!WriteTemporary(folder, base, keep, bytes, true, tempName) &&
      !WriteTemporary(folder, base, keep, bytes, false, tempName)) {
    const int error = errno;
    // No new file can be made beside it: the file itself is written.
    if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, bytes);
    return ErrorFromErrno(error);
  }
  if (exists && !KeepsOwner(tempName, old)) {
    ::unlink(tempName.c_str());
    return WriteInPlace(target, bytes);
  }
  if (::rename(tempName.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(tempName.c_str());
    return ErrorFromErrno(error);
  }
  SyncFolder(folder);
  return FileError::None;
}

bool TrustedToLoad(const std::string& file, std::string& resolved, std::string& blocker) {
  resolved.clear();
  blocker.clear();
  std::vector<char> real(PATH_MAX + 1);
  if (file.empty() || !::realpath(file.c_str(), real.data())) return false;
  resolved = real.data();
  const uid_t me = ::geteuid();
  std::string walked = resolved;
  for (;;) {
    struct stat st;
    if (::lstat(walked.empty() ? "/" : walked.c_str(), &st) != 0) {
      blocker = walked.empty() ? "/" : walked;
      return false;
    }
    const bool sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
    if ((st.st_uid != 0 && st.st_uid != me) || ((st.st_mode & 022) != 0 && !sticky)) {
      blocker = walked.empty() ? "/" : walked;
      return false;
    }
    if (walked.empty()) return true;
    walked.resize(walked.find_last_of('/'));
  }
}

LockFileOwner ForeignLockOf(const std::string& path) {
  std::string target;
  if (path.empty() || IsNetworkPath(path) || ResolveSafely(path, target) != FileError::None) return {};
  const std::string lockPath = LockPathOf(target);
  struct stat st;
  if (::lstat(lockPath.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return {};
  std::string owner = "user " + std::to_string(st.st_uid);
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) owner = found->pw_name;
  return {lockPath, owner};
}

FileError LocalFileSystem::CreateNewFile(const std::string& path, const std::string& bytes, unsigned mode) {
  if (path.empty() || path.back() == '/') return FileError::NotFound;
  // Only the folder is resolved: the new name itself is made by openat with
  // O_EXCL, which never follows a link, dangling or not.
  std::string folder;
  if (FileError e = ResolveSafely(FolderOf(path), folder); e != FileError::None) return e;
  const std::string base = path.substr(path.find_last_of('/') + 1);
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return ErrorFromErrno(errno);
  UniqueFd fd(::openat(dir.get(), base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                       static_cast<mode_t>(mode & 0666)));
  if (!fd.ok()) return errno == EEXIST ? FileError::AlreadyThere : ErrorFromErrno(errno);
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
    const int error = errno;
    ::unlinkat(dir.get(), base.c_str(), 0);
    return ErrorFromErrno(error);
  }
  if (!fd.Close()) {
    const int error = errno;
    ::unlinkat(dir.get(), base.c_str(), 0);
    return ErrorFromErrno(error);
  }
  SyncFolder(folder);
  return FileError::None;
}

std::unique_ptr<FileLock> LocalFileSystem::LockForUpdate(const std::string& path) {
  FileError why = FileError::None;
  return TakeUpdateLock(path, why);
}

std::unique_ptr<FileLock> LocalFileSystem::TakeUpdateLock(const std::string& path, FileError& why) {
  why = FileError::NotFound;
  if (path.empty()) return nullptr;
  std::string target;
  if ((why = ResolveSafely(path, target)) != FileError::None) return nullptr;
  const std::string folder = FolderOf(target);
  const std::string base = target.substr(target.find_last_of('/') + 1);
  const std::string lockPath = LockPathOf(target);
  const auto deadline = std::chrono::steady_clock::now() + LockWait();
  auto pause = std::chrono::milliseconds(2);
  for (;;) {
    UniqueFd fd;
    if ((why = OpenLockFile(lockPath, fd)) != FileError::None) {
      // A folder its user may not write holds no lock file of theirs: the
      // file itself is locked, which any writer of it may do.
      struct stat none;
      if (why != FileError::AccessDenied || ::access(folder.c_str(), W_OK) == 0 ||
          ::lstat(lockPath.c_str(), &none) == 0)
        return nullptr;
      fd.Reset(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
      if (!fd.ok()) return nullptr;
      why = TryWriteLock(fd.get());
      if (why == FileError::None) return std::make_unique<OfdLock>(std::move(fd), std::string());
      if (why != FileError::Locked) return nullptr;
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return nullptr;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
      continue;
    }
    why = TryWriteLock(fd.get());
    if (why == FileError::None) {
      // The lock holds for the path only while the path still names this
      // lock file; one removed (and perhaps made anew) meanwhile is taken again.
      struct stat held, named;
      if (::fstat(fd.get(), &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        RemoveStaleTemporaries(folder, base);
        return std::make_unique<OfdLock>(std::move(fd), lockPath);
      }
      why = FileError::Locked;
    }
    if (why != FileError::Locked) return nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return nullptr;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace outrig::platform
