#pragma once
// Files of this computer, through POSIX calls.

#include "platform/files/file_system.h"

namespace outrig::platform {

// How long a writer waits for the update lock, in milliseconds (0 to
// 600000; 10000 when unset or not valid).
inline constexpr const char* kLockWaitVariable = "OUTRIG_LOCK_WAIT_MS";

// `path` with every symbolic link on it followed, as far as it exists,
// under the link rule (local_file_io.cpp); UnsafeLink when a link the rule
// forbids is met. The rest of a path that does not exist is kept as written.
FileError ResolveSafely(const std::string& path, std::string& resolved);

class LocalFileSystem final : public FileSystem {
 public:
  // local_file_io.cpp: reading, atomic replacement, locking.
  FileStamp Stat(const std::string& path) override;
  FileError ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) override;
  FileError ReplaceFile(const std::string& path, const std::string& bytes) override;
  FileError CreateNewFile(const std::string& path, const std::string& bytes, unsigned mode) override;
  std::unique_ptr<FileLock> LockForUpdate(const std::string& path) override;
  std::unique_ptr<FileLock> TakeUpdateLock(const std::string& path, FileError& why) override;
  FileError CheckReadable(const std::string& path) override;

  // local_file_system.cpp: the rest.
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool CanOpenForReading(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool ClearReadOnly(const std::string& path) override;
  bool KeepOthersOut(const std::string& path) override;
  bool OthersMayWriteIn(const std::string& path) override;
  bool SetFolderOpen(const std::string& path, bool others) override;
  FileError CheckLinks(const std::string& path) override {
    std::string resolved;
    return ResolveSafely(path, resolved);
  }
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override;
  bool MakeFolder(const std::string& path) override;
  bool RemoveEmptyFolder(const std::string& path) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& path) override;
  std::string TemporaryFolder() override;
};

}  // namespace outrig::platform
