#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/files/local_file_system.h"
#include "platform/files/unique_fd.h"

namespace outrig::platform {
namespace {

bool StatOf(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyContents(int from, int to) {
  char block[64 * 1024];
  for (;;) {
    ssize_t n = ::read(from, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, block, static_cast<std::size_t>(n))) return false;
  }
}

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

}  // namespace

bool LocalFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return StatOf(path, st);
}

bool LocalFileSystem::IsFolder(const std::string& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

bool LocalFileSystem::CanOpenForReading(const std::string& path) {
  if (path.empty()) return false;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return fd.ok();
}

bool LocalFileSystem::IsReadOnly(const std::string& path) {
  struct stat st {};
  return StatOf(path, st) && (st.st_mode & S_IWUSR) == 0;
}

bool LocalFileSystem::ClearReadOnly(const std::string& path) {
  struct stat st {};
  if (!StatOf(path, st)) return false;
  if (st.st_mode & S_IWUSR) return true;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool LocalFileSystem::KeepOthersOut(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  return ::fchmod(fd.get(), st.st_mode & 07755) == 0;
}

bool LocalFileSystem::SetFolderOpen(const std::string& path, bool others) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  const mode_t mode = others ? ((st.st_mode & 07777) | 0055) : (st.st_mode & 07700);
  return ::fchmod(fd.get(), mode) == 0;
}

bool LocalFileSystem::OthersMayWriteIn(const std::string& path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode) && (st.st_mode & 022) != 0;
}

// The copy takes the source's permission bits, less write for others. Without `overwrite` the target
// is created exclusively, so an existing file is never touched; with it the
// copy goes to a temporary file that is renamed over the target, so the old
// file stays whole until the new one is.
bool LocalFileSystem::CopyFile(const std::string& from, const std::string& target, bool overwrite) {
  // The source is read as any file is, under the link rule: a link that
  // another user swapped in for it is not followed.
  struct stat st {};
  std::string source, to;
  if (ResolveSafely(from, source) != FileError::None || ResolveSafely(target, to) != FileError::None) return false;
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!in.ok() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Never writable by others, whatever the source allowed.
  const mode_t mode = st.st_mode & 0755;
  if (!overwrite) {
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!out.ok()) return false;
    if (!CopyContents(in.get(), out.get()) || !out.Close()) {
      ::unlink(to.c_str());
      return false;
    }
    return true;
  }
  if (IsFolder(to)) return false;
  std::string temp = FolderOf(to) + "/.outrig-copy-XXXXXX";
  UniqueFd out(::mkstemp(temp.data()));
  if (!out.ok()) return false;
  bool ok = CopyContents(in.get(), out.get()) && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
  ok = out.Close() && ok;
  if (!ok || ::rename(temp.c_str(), to.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// True only when this call made the folder, as CreateDirectory answers.
// The folder is never writable by others, whatever the umask, and is never
// made at the end of a link the link rule forbids.
bool LocalFileSystem::MakeFolder(const std::string& path) {
  std::string resolved;
  if (path.empty() || ResolveSafely(path, resolved) != FileError::None) return false;
  if (::mkdir(resolved.c_str(), 0755) != 0) return false;
  struct stat st {};
  if (::lstat(resolved.c_str(), &st) == 0 && (st.st_mode & 022) != 0) ::chmod(resolved.c_str(), st.st_mode & 07755);
  return true;
}

bool LocalFileSystem::RemoveEmptyFolder(const std::string& path) { return !path.empty() && ::rmdir(path.c_str()) == 0; }

std::string LocalFileSystem::CurrentFolder() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return {};
  return buffer;
}

bool LocalFileSystem::SetCurrentFolder(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

std::string LocalFileSystem::TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = WithoutTrailingSlashes(dir && dir[0] == '/' ? dir : "/tmp");
  return IsFolder(folder) ? folder : std::string();
}

}  // namespace outrig::platform
