#pragma once
// Files as the rest of the system sees them. Local paths are native ("/");
// a network path "\\COMPUTER\SHARE\..." is routed to the remote file reader,
// so callers never need a special case for another computer's files.
//
// Paths are Windows-1252 text throughout the system, as the files that hold
// them; the process's file system (Files()) converts local paths to UTF-8,
// the names on disk, and the folders it reports back to Windows-1252.
// The layers below it (LocalFileSystem) take names on disk as they are.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/shown_text.h"

namespace outrig::platform {

struct FileStamp {
  bool exists = false;
  bool isFolder = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
  // Status change time, which no program can set back; 0 where unknown.
  std::int64_t changedNs = 0;
  unsigned mode = 0;  // permission bits (07777); 0 where unknown
  bool ours = false;  // owned by the user the process acts as
};

// Whether two statuses are of the same version of a file: identity, size,
// modification and status change times (the status change time catches a
// rewrite that set the old modification time back, as copies that keep
// times do).
bool SameVersion(const FileStamp& a, const FileStamp& b);
// Whether a version can be told by its status alone: its modification time
// is at least two seconds old. A younger time may be shared by a later
// change on file systems with coarse times.
bool TrustedByItsTime(const FileStamp& stamp);

enum class FileError {
  None,
  NotFound,
  IsFolder,
  AccessDenied,
  NameTooLong,
  Unreachable,
  TimedOut,
  Io,
  NotRegular,      // a pipe, a device or a socket where a file should be
  UnsafeLink,      // a symbolic link that the link rule below forbids to follow
  Locked,          // another writer held the update lock for the whole wait
  NoSuchComputer,  // a network path whose computer name answers nowhere
  Cancelled,       // the thread's NetworkCancelScope was cancelled during the call
  TooLarge,        // larger than kMaxReadableFile (local) or the remote limit
  Unavailable,     // the program's network support (plugins.h) cannot be loaded
  DiskFull,        // no space left on the file system, or the user's quota used up
  LinkLoop,        // more symbolic links on the way than any real path has (a loop)
  AlreadyThere,    // a new file was to be made where something of that name is
  ForeignLock,     // the update lock file beside the file is another user's (ForeignLockOf)
};

// The largest local file the system reads: a configuration or driver file
// is a few hundred kilobytes; a bigger one is refused rather than held.
inline constexpr std::int64_t kMaxReadableFile = 64 * 1024 * 1024;

// What `error` means, in words that follow "cannot read FILE: " or "cannot
// write FILE: ".
const char* FileErrorText(FileError error);

// The update lock file of the local file `path` when another user owns it
// (why a change gives ForeignLock): its path and its owner's name; empty
// texts when the lock file is not there or is the user's own.
struct LockFileOwner {
  std::string lockFile;
  std::string owner;
};
LockFileOwner ForeignLockOf(const std::string& path);
// The words for ForeignLock, %1 the lock file, %2 its owner.
inline constexpr const char* kForeignLockText =
    SHOWN_TEXT("Core",
               "its lock file %1 belongs to the user '%2', who is changing the file now or left the lock behind; "
               "when no one is changing it, '%2' or the owner of the folder can delete %1");
// FileErrorText(error), or for ForeignLock the words naming the lock file of
// `path` and its owner.
std::string FileErrorReason(const std::string& path, FileError error);

// One file of a fetch of several (FileSystem::ReadFilesTogether).
struct FetchedFile {
  FileError error = FileError::TimedOut;
  std::string bytes;
  FileStamp stamp;  // also for a folder (error IsFolder)
};

// Held while a file is read, changed and replaced; released on destruction.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileStamp Stat(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  virtual bool CanOpenForReading(const std::string& path) = 0;
  // The whole file; `stamp` (optional) describes the version that was read.
  virtual FileError ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) = 0;

  // Read-only means the owner has no write permission.
  virtual bool IsReadOnly(const std::string& path) = 0;
  // Adds only the owner's write permission.
  virtual bool ClearReadOnly(const std::string& path) = 0;
  // Takes the write permission of group and others from a folder of the
  // user's own (not through a link); false for any other and where the layer
  // cannot.
  virtual bool KeepOthersOut(const std::string&) { return false; }
  // Opens a folder of the user's own (not through a link) to others for
  // reading (`others`: group and others get read and search) or closes it to
  // them (only the owner keeps any access). False for any other folder.
  virtual bool SetFolderOpen(const std::string&, bool) { return false; }
  // None when `path` can be followed under the link rule (no link of
  // another user in a folder others may write on the way), else why not.
  virtual FileError CheckLinks(const std::string&) { return FileError::None; }
  // Whether users other than the owner may write in the folder `path` (a
  // sticky folder too: they may still add names there).
  virtual bool OthersMayWriteIn(const std::string&) { return false; }
  virtual bool CopyFile(const std::string& from, const std::string& to, bool overwrite) = 0;
  // One folder; its parent must exist.
  virtual bool MakeFolder(const std::string& path) = 0;
  // Removes one empty folder; layers that cannot remove folders refuse.
  virtual bool RemoveEmptyFolder(const std::string&) { return false; }
  // Writes `bytes` to a temporary file beside `path`, flushes it and renames
  // it over `path`, keeping the old file's permissions; a symbolic link is
  // written through to its target where the link rule allows.
  virtual FileError ReplaceFile(const std::string& path, const std::string& bytes) = 0;
  // Makes the new file `path` holding `bytes`, with at most the permissions
  // `mode`: in its folder as the link rule reaches it, never over anything
  // of that name (a link included: AlreadyThere) and never through a link.
  // Layers that cannot make files refuse.
  virtual FileError CreateNewFile(const std::string&, const std::string&, unsigned) { return FileError::AccessDenied; }
  // An advisory lock that serialises read-modify-write cycles on `path`
  // among the processes that use this layer; null when it cannot be taken.
  virtual std::unique_ptr<FileLock> LockForUpdate(const std::string& path) = 0;
  // The same, telling why when no lock is given.
  virtual std::unique_ptr<FileLock> TakeUpdateLock(const std::string& path, FileError& why) {
    auto lock = LockForUpdate(path);
    why = lock ? FileError::None : FileError::AccessDenied;
    return lock;
  }
  // None when `path` names a regular file that can be opened for reading,
  // else why not; reads nothing.
  virtual FileError CheckReadable(const std::string& path) {
    std::string bytes;
    return ReadFile(path, bytes, nullptr);
  }

  // Reads every file of `paths` side by side, all within one network
  // time-out (NetworkTimeout()); the answer of each in its place, TimedOut
  // for those that did not answer. The default asks ReadFile of each on a
  // thread of its own; readers that can do better (no thread left behind)
  // override it.
  virtual std::vector<FetchedFile> ReadFilesTogether(const std::vector<std::string>& paths);

  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::string& path) = 0;
  // The temporary folder, without a trailing separator; empty when unknown.
  virtual std::string TemporaryFolder() = 0;
};

// Files that can only be read (another computer's, a fixture's): every call
// that would change a file or a folder fails.
class ReadOnlyFileSystem : public FileSystem {
 public:
  bool IsReadOnly(const std::string&) override { return true; }
  bool ClearReadOnly(const std::string&) override { return false; }
  bool CopyFile(const std::string&, const std::string&, bool) override { return false; }
  bool MakeFolder(const std::string&) override { return false; }
  FileError ReplaceFile(const std::string&, const std::string&) override { return FileError::AccessDenied; }
  std::unique_ptr<FileLock> LockForUpdate(const std::string&) override { return nullptr; }
  std::string CurrentFolder() override { return {}; }
  bool SetCurrentFolder(const std::string&) override { return false; }
  std::string TemporaryFolder() override { return {}; }
};

// Whether code may be loaded from the local file `file` (a name on disk):
// its real path, and every folder above it, belongs to root or to the user
// and no one else may write it; a sticky folder such as /tmp is allowed,
// since no one else may rename or replace what is not theirs in it.
// `resolved` gets the real path to load, `blocker` the first file or folder
// that fails (empty when the file cannot be found).
bool TrustedToLoad(const std::string& file, std::string& resolved, std::string& blocker);

// Folders that nothing is ever made in by a repair nor shared: the user's home
// folder itself and every folder above it, the file system's root and the
// system's own folders (/usr, /etc, /var, /tmp, ... themselves). `path` is a
// local folder as named on disk; "." and ".." in it count as written.
bool IsHomeOrSystemFolder(const std::string& path);
inline constexpr const char* kHomeOrSystemFolderText =
    SHOWN_TEXT("Core", "a home folder, a folder above it or a system folder is never shared");

// `path` without the '/' at its end (the root "/" stays as it is).
std::string WithoutTrailingSlashes(std::string path);

// Whether the local path `path` lies strictly inside the folder `root`,
// compared as written after dropping repeated and trailing separators; a
// path holding "." or ".." never does.
bool IsInsideFolder(const std::string& path, const std::string& root);

// "\\NAME\...": a file of another computer.
bool IsNetworkPath(const std::string& path);

// The process's file system: local files, network paths handed to the remote
// file system when one is installed (else they are unreachable).
FileSystem& Files();

// Tests replace the whole layer; nullptr restores the real one.
void SetFiles(FileSystem* files);
// The reader of network paths (libsmbclient); nullptr removes it.
void SetRemoteFiles(FileSystem* remote);
FileSystem* RemoteFiles();

// While a scope lives, each of the network files it names is fetched once,
// all of them side by side, and every read or test of them is served from
// that one fetch, so a dead computer costs one time-out, not one per read.
//
// A scope made on a thread where another scope of that thread still lives
// takes the outer scope's answers for the files it has, without asking the
// network again. Two more kinds of scope serve a window that reads other
// computers in the background: one that asks nobody (every network file
// reads as unreachable for now), and one served from files fetched earlier
// on another thread.
class RemoteFetchScope {
 public:
  explicit RemoteFetchScope(const std::vector<std::string>& networkPaths);
  struct NothingAsked {};
  explicit RemoteFetchScope(NothingAsked);
  // `fetched[i]` is the fetch of `networkPaths[i]` (FileSystem::ReadFilesTogether).
  RemoteFetchScope(const std::vector<std::string>& networkPaths, std::vector<FetchedFile> fetched);
  ~RemoteFetchScope();
  RemoteFetchScope(const RemoteFetchScope&) = delete;
  RemoteFetchScope& operator=(const RemoteFetchScope&) = delete;

 private:
  struct Snapshot;
  std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace outrig::platform
