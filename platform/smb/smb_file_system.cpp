#include "platform/smb/smb_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "platform/processes/child_call.h"
#include "platform/network/network_cancel.h"
#include "platform/network/network_timeout.h"
#include "platform/network/smb_path.h"
#include "platform/smb/smb_session.h"
#include "platform/smb/smb_wire.h"

namespace outrig::platform {
namespace {

struct Outcome {
  FileError error = FileError::None;
  FileStamp stamp;
  std::string bytes;
};

// The identity of a share, so that files on different shares never compare
// equal: FNV-1a of the upper-cased server and share names.
std::uint64_t ShareIdentity(const SmbLocation& where) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    for (char c : s) {
      const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      h = (h ^ static_cast<unsigned char>(u)) * 1099511628211ull;
    }
    h = (h ^ 0x5C) * 1099511628211ull;
  };
  mix(where.server);
  mix(where.share);
  return h;
}

FileStamp StampOf(const struct stat& st, std::uint64_t device) {
  FileStamp s;
  s.exists = true;
  s.isFolder = S_ISDIR(st.st_mode);
  s.device = device;
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

std::string Encode(const Outcome& o) {
  wire::Writer w;
  w.Number(static_cast<std::int64_t>(o.error))
      .Number(o.stamp.exists)
      .Number(o.stamp.isFolder)
      .Number(static_cast<std::int64_t>(o.stamp.device))
      .Number(static_cast<std::int64_t>(o.stamp.inode))
      .Number(o.stamp.size)
      .Number(o.stamp.modifiedNs)
      .Text(o.bytes);
  return w.Take();
}

std::optional<Outcome> Decode(const std::string& bytes) {
  wire::Reader r(bytes);
  Outcome o;
  o.error = static_cast<FileError>(r.Number());
  o.stamp.exists = r.Number() != 0;
  o.stamp.isFolder = r.Number() != 0;
  o.stamp.device = static_cast<std::uint64_t>(r.Number());
  o.stamp.inode = static_cast<std::uint64_t>(r.Number());
  o.stamp.size = r.Number();
  o.stamp.modifiedNs = r.Number();
  o.bytes = r.Text();
  if (!r.ok()) return std::nullopt;
  return o;
}

using Work = Outcome (*)(SMBCCTX*, const std::string&, std::uint64_t);

// Runs `work` with a fresh session in a child process, bounded by the time-out.
Outcome RunRemote(const std::string& path, Work work) {
  Outcome fail;
  const auto where = ParseNetworkPath(path);
  if (!where || where->share.empty()) {
    fail.error = FileError::NotFound;
    return fail;
  }
  const std::string url = SmbUrl(*where);
  const std::uint64_t device = ShareIdentity(*where);
  const auto timeout = NetworkTimeout();
  const auto credentials = CurrentCredentials();
  const ChildResult child = RunInChild(
      [&]() {
        SmbSession session(timeout, credentials);
        Outcome o;
        if (session.context()) {
          o = work(session.context(), url, device);
        } else {
          o.error = FileError::Io;
        }
        return Encode(o);
      },
      timeout, CurrentNetworkCancel());
  if (child.end == ChildEnd::TimedOut) {
    fail.error = FileError::TimedOut;
    return fail;
  }
  if (child.end == ChildEnd::Cancelled) {
    fail.error = FileError::Cancelled;
    return fail;
  }
  std::optional<Outcome> decoded;
  if (child.end == ChildEnd::Finished) decoded = Decode(child.answer);
  if (!decoded) {
    fail.error = FileError::Io;
    return fail;
  }
  return std::move(*decoded);
}

Outcome DoStat(SMBCCTX* ctx, const std::string& url, std::uint64_t device) {
  Outcome o;
  struct stat st {};
  if (smbc_getFunctionStat(ctx)(ctx, url.c_str(), &st) < 0) {
    o.error = FileErrorFromErrno(errno);
    return o;
  }
  o.stamp = StampOf(st, device);
  return o;
}

// Opens, describes and reads the whole file, or only opens it when
// `contents` is false.
Outcome DoRead(SMBCCTX* ctx, const std::string& url, std::uint64_t device, bool contents) {
  Outcome o;
  SMBCFILE* file = smbc_getFunctionOpen(ctx)(ctx, url.c_str(), O_RDONLY, 0);
  if (!file) {
    o.error = FileErrorFromErrno(errno);
    return o;
  }
  struct stat st {};
  if (smbc_getFunctionFstat(ctx)(ctx, file, &st) < 0) {
    o.error = FileErrorFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    o.error = FileError::IsFolder;
  } else if (st.st_size > SmbFileSystem::kMaxFileSize) {
    o.error = FileError::TooLarge;
  } else {
    o.stamp = StampOf(st, device);
    if (contents) {
      char buffer[16384];
      for (;;) {
        const ssize_t n = smbc_getFunctionRead(ctx)(ctx, file, buffer, sizeof buffer);
        if (n < 0) {
          o.error = FileErrorFromErrno(errno);
          break;
        }
        if (n == 0) break;
        o.bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<std::int64_t>(o.bytes.size()) > SmbFileSystem::kMaxFileSize) {
          o.error = FileError::TooLarge;
          break;
        }
      }
      if (o.error != FileError::None) o.bytes.clear();
    }
  }
  smbc_getFunctionClose(ctx)(ctx, file);
  return o;
}

// The computer of `url` ("smb://NAME/SHARE/...") answers at all: its list of
// shares can be asked for. A refused list still means a computer answered.
bool ComputerAnswers(SMBCCTX* ctx, const std::string& url) {
  const std::size_t start = url.find("//");
  const std::size_t end = start == std::string::npos ? std::string::npos : url.find('/', start + 2);
  if (end == std::string::npos) return false;
  const std::string server = url.substr(0, end + 1);
  SMBCFILE* dir = smbc_getFunctionOpendir(ctx)(ctx, server.c_str());
  if (dir) {
    smbc_getFunctionClosedir(ctx)(ctx, dir);
    return true;
  }
  const FileError why = FileErrorFromErrno(errno);
  return why != FileError::NotFound && why != FileError::Unreachable;
}

// Opens the file only. When that fails as if nothing were there, the
// computer itself is asked for, so that a name no computer answers to is
// told apart from a computer without the share or the file.
Outcome DoCheck(SMBCCTX* ctx, const std::string& url, std::uint64_t device) {
  Outcome o = DoRead(ctx, url, device, false);
  if ((o.error == FileError::NotFound || o.error == FileError::Unreachable) && !ComputerAnswers(ctx, url))
    o.error = FileError::NoSuchComputer;
  return o;
}

}  // namespace

FileStamp SmbFileSystem::Stat(const std::string& path) {
  Outcome o = RunRemote(path, DoStat);
  return o.error == FileError::None ? o.stamp : FileStamp{};
}

bool SmbFileSystem::Exists(const std::string& path) { return Stat(path).exists; }

bool SmbFileSystem::IsFolder(const std::string& path) { return Stat(path).isFolder; }

bool SmbFileSystem::CanOpenForReading(const std::string& path) {
  Outcome o = RunRemote(path, [](SMBCCTX* ctx, const std::string& url, std::uint64_t device) {
    return DoRead(ctx, url, device, false);
  });
  return o.error == FileError::None;
}

FileError SmbFileSystem::CheckReadable(const std::string& path) { return RunRemote(path, DoCheck).error; }

FileError SmbFileSystem::ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) {
  Outcome o = RunRemote(path, [](SMBCCTX* ctx, const std::string& url, std::uint64_t device) {
    return DoRead(ctx, url, device, true);
  });
  if (o.error != FileError::None) return o.error;
  bytes = std::move(o.bytes);
  if (stamp) *stamp = o.stamp;
  return FileError::None;
}

// One child per file, all started at once and waited for together: a dead
// computer costs one time-out however many there are, and every child is
// gone when this returns.
std::vector<FetchedFile> SmbFileSystem::ReadFilesTogether(const std::vector<std::string>& paths) {
  std::vector<FetchedFile> out(paths.size());
  const auto timeout = NetworkTimeout();
  const auto credentials = CurrentCredentials();
  std::vector<std::function<std::string()>> calls;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const auto where = ParseNetworkPath(paths[i]);
    if (!where || where->share.empty()) {
      out[i].error = FileError::NotFound;
      continue;
    }
    const std::string url = SmbUrl(*where);
    const std::uint64_t device = ShareIdentity(*where);
    calls.push_back([url, device, timeout, &credentials]() {
      SmbSession session(timeout, credentials);
      Outcome o;
      if (!session.context()) {
        o.error = FileError::Io;
      } else {
        o = DoRead(session.context(), url, device, true);
        if (o.error == FileError::IsFolder) {
          Outcome folder = DoStat(session.context(), url, device);
          o.stamp = folder.stamp;
        }
      }
      return Encode(o);
    });
    which.push_back(i);
  }
  const std::vector<ChildResult> results = RunInChildren(calls, timeout);
  for (std::size_t k = 0; k < which.size(); ++k) {
    FetchedFile& f = out[which[k]];
    f.error = FileError::Io;
    if (results[k].end == ChildEnd::TimedOut) {
      f.error = FileError::TimedOut;
    } else if (results[k].end == ChildEnd::Finished) {
      if (std::optional<Outcome> o = Decode(results[k].answer)) {
        f.error = o->error;
        f.stamp = o->stamp;
        if (o->error == FileError::None) f.bytes = std::move(o->bytes);
      }
    }
  }
  return out;
}

FileSystem& SmbFiles() {
  static SmbFileSystem files;
  return files;
}

void InstallSmbFiles() { SetRemoteFiles(&SmbFiles()); }

}  // namespace outrig::platform
