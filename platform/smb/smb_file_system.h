#pragma once
// Other computers' files, "\\NAME\SHARE\path", read through libsmbclient as
// smb://NAME/SHARE/path. Read-only: every call that would change a file fails.
// Each call runs in a child process with its own libsmbclient context and is
// killed when it has not answered within NetworkTimeout(), so a dead
// computer costs one time-out and never hangs the caller; calls from several
// threads run side by side. Credentials: see smb_credentials.h.

#include "platform/files/file_system.h"

namespace outrig::platform {

class SmbFileSystem final : public ReadOnlyFileSystem {
 public:
  FileStamp Stat(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool CanOpenForReading(const std::string& path) override;
  FileError CheckReadable(const std::string& path) override;
  FileError ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) override;
  std::vector<FetchedFile> ReadFilesTogether(const std::vector<std::string>& paths) override;

  // The largest file ReadFile and CanOpenForReading accept (a larger one
  // reads as FileError::Io, without being read). A spooler configuration
  // file of a thousand devices is about a megabyte; parsing one costs some
  // fifteen times its size in memory, so a huge or hostile file must be
  // refused before it is read.
  static constexpr std::int64_t kMaxFileSize = 4 * 1024 * 1024;
};

// The one reader of network paths of the process.
FileSystem& SmbFiles();
// Routes network paths of platform::Files() to SmbFiles(); the program and
// the module call it once at start.
void InstallSmbFiles();

}  // namespace outrig::platform
