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
#include "text/cp1252.h"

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

// Windows servers match the names of files and folders without regard to
// case; a Samba share may not (over SMB1 with the Unix extensions, or with
// "case sensitive = yes"), so a peer's Zeq.ini is not found as ZEQ.ini. When
// a path is not found as spelled, each folder on its way is listed and the
// entry spelled exactly, else the first that matches without regard to case
// (Windows' rules for the file's code page), is taken. Null when some part
// has no match at all.
std::optional<SmbLocation> AsServed(SMBCCTX* ctx, const SmbLocation& where) {
  if (where.rest.empty()) return std::nullopt;
  SmbLocation served = where;
  served.rest.clear();
  std::size_t start = 0;
  while (start <= where.rest.size()) {
    std::size_t end = where.rest.find('\\', start);
    if (end == std::string::npos) end = where.rest.size();
    const std::string wanted = where.rest.substr(start, end - start);
    start = end + 1;
    if (wanted.empty()) continue;
    SMBCFILE* dir = smbc_getFunctionOpendir(ctx)(ctx, SmbUrl(served).c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> match;
    while (const struct smbc_dirent* entry = smbc_getFunctionReaddir(ctx)(ctx, dir)) {
      const std::optional<std::string> name = text::Utf8ToCp1252(entry->name);
      if (!name) continue;
      if (*name == wanted) {
        match = *name;
        break;
      }
      if (!match && text::EqualsNoCase(*name, wanted)) match = *name;
    }
    smbc_getFunctionClosedir(ctx)(ctx, dir);
    if (!match) return std::nullopt;
    if (!served.rest.empty()) served.rest += '\\';
    served.rest += *match;
  }
  return served;
}

// `attempt` of the path as spelled, and once more as the server spells it
// when the first found nothing.
template <typename Attempt>
Outcome WithServedCase(SMBCCTX* ctx, const SmbLocation& where, Attempt attempt) {
  Outcome o = attempt(SmbUrl(where));
  if (o.error != FileError::NotFound) return o;
  if (const std::optional<SmbLocation> served = AsServed(ctx, where); served && served->rest != where.rest) {
    return attempt(SmbUrl(*served));
  }
  return o;
}

using Work = Outcome (*)(SMBCCTX*, const SmbLocation&, std::uint64_t);

// Runs `work` with a fresh session in a child process, bounded by the time-out.
Outcome RunRemote(const std::string& path, Work work) {
  Outcome fail;
  const auto where = ParseNetworkPath(path);
  if (!where || where->share.empty()) {
    fail.error = FileError::NotFound;
    return fail;
  }
  const SmbLocation location = *where;
  const std::uint64_t device = ShareIdentity(location);
  const auto timeout = NetworkTimeout();
  const auto credentials = CurrentCredentials();
  const ChildResult child = RunInChild(
      [&]() {
        SmbSession session(timeout, credentials);
        Outcome o;
        if (session.context()) {
          o = work(session.context(), location, device);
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

Outcome DoStatAt(SMBCCTX* ctx, const std::string& url, std::uint64_t device) {
  Outcome o;
  struct stat st {};
  if (smbc_getFunctionStat(ctx)(ctx, url.c_str(), &st) < 0) {
    o.error = FileErrorFromErrno(errno);
    return o;
  }
  o.stamp = StampOf(st, device);
  return o;
}

Outcome DoStat(SMBCCTX* ctx, const SmbLocation& where, std::uint64_t device) {
  return WithServedCase(ctx, where, [&](const std::string& url) { return DoStatAt(ctx, url, device); });
}

// Opens, describes and reads the whole file, or only opens it when
// `contents` is false.
Outcome DoReadAt(SMBCCTX* ctx, const std::string& url, std::uint64_t device, bool contents) {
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

Outcome DoRead(SMBCCTX* ctx, const SmbLocation& where, std::uint64_t device, bool contents) {
  return WithServedCase(ctx, where, [&](const std::string& url) { return DoReadAt(ctx, url, device, contents); });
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
Outcome DoCheck(SMBCCTX* ctx, const SmbLocation& where, std::uint64_t device) {
  Outcome o = DoRead(ctx, where, device, false);
  if ((o.error == FileError::NotFound || o.error == FileError::Unreachable) && !ComputerAnswers(ctx, SmbUrl(where)))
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
  Outcome o = RunRemote(path, [](SMBCCTX* ctx, const SmbLocation& where, std::uint64_t device) {
    return DoRead(ctx, where, device, false);
  });
  return o.error == FileError::None;
}

FileError SmbFileSystem::CheckReadable(const std::string& path) { return RunRemote(path, DoCheck).error; }

FileError SmbFileSystem::ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) {
  Outcome o = RunRemote(path, [](SMBCCTX* ctx, const SmbLocation& where, std::uint64_t device) {
    return DoRead(ctx, where, device, true);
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
    const SmbLocation location = *where;
    const std::uint64_t device = ShareIdentity(location);
    calls.push_back([location, device, timeout, &credentials]() {
      SmbSession session(timeout, credentials);
      Outcome o;
      if (!session.context()) {
        o.error = FileError::Io;
      } else {
        o = DoRead(session.context(), location, device, true);
        if (o.error == FileError::IsFolder) {
          Outcome folder = DoStat(session.context(), location, device);
          o.stamp = folder.stamp;
        }
      }
      return Encode(o);
    });
    which.push_back(i);
  }
  const std::vector<ChildResult> results = RunInChildren(calls, timeout, PrepareSmbChildren);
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
