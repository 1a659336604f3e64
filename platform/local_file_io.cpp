// Reading, atomic replacement and update locks for files of this computer.
//
// The update lock is an flock on the folder that holds the file (after
// symbolic links are followed). A lock on the file itself would not do: each
// replacement gives the path a new inode, so a second writer could lock the new
// file while the first still holds the old one. A sidecar lock file would
// work too but leaves litter beside the file; the folder is always there,
// even before the file exists.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/local_file_system.h"
#include "platform/unique_fd.h"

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
  return stamp;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file `path` finally names: symbolic links in the last component are
// followed, so that a replacement lands on the link's target and the link
// stays. A target that does not exist yet is fine.
FileError ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
      return errno == ENOENT ? FileError::None : ErrorFromErrno(errno);
    }
    if (!S_ISLNK(st.st_mode)) return FileError::None;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return ErrorFromErrno(errno);
    if (static_cast<std::size_t>(n) >= link.size()) return FileError::Io;  // changed while read
    link.resize(static_cast<std::size_t>(n));
    target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  return FileError::Io;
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
  mode_t mode = old ? (old->st_mode & 07777) : 0666;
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
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100'000'000; ++i) pid = pid * 10 + (name[i] - '0');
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

class FolderLock final : public FileLock {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock() override { ::flock(fd_.get(), LOCK_UN); }

 private:
  UniqueFd fd_;
};

}  // namespace

FileStamp LocalFileSystem::Stat(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

FileError LocalFileSystem::ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) {
  bytes.clear();
  if (path.empty()) return FileError::NotFound;
  // Non-blocking, so that a pipe where the file should be cannot hang us.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileError::IsFolder;
  if (!S_ISREG(st.st_mode)) return FileError::Io;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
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
  }
  if (stamp) *stamp = StampOf(st);
  return FileError::None;
}

FileError LocalFileSystem::ReplaceFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return FileError::NotFound;
  std::string target;
  if (FileError e = ResolveLinks(path, target); e != FileError::None) return e;

  struct stat old;
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return ErrorFromErrno(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return FileError::IsFolder;
    if (!S_ISREG(old.st_mode)) return FileError::Io;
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
    return ErrorFromErrno(errno);
  }
  if (::rename(tempName.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(tempName.c_str());
    return ErrorFromErrno(error);
  }
  SyncFolder(folder);
  return FileError::None;
}

std::unique_ptr<FileLock> LocalFileSystem::LockForUpdate(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string target;
  if (ResolveLinks(path, target) != FileError::None) return nullptr;
  std::string folder = FolderOf(target);
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return nullptr;
  bool locked = true;
  while (::flock(dir.get(), LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A file system that keeps no such locks (some network mounts): the
    // replacement stays atomic, only concurrent writers are not kept apart.
    if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) return nullptr;
    locked = false;
    break;
  }
  if (locked) RemoveStaleTemporaries(folder, target.substr(target.find_last_of('/') + 1));
  return std::make_unique<FolderLock>(dir.Release());
}

}  // namespace outrig::platform
