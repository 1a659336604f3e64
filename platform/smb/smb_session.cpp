#include "platform/smb/smb_session.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace outrig::platform {
namespace {

// Samba's own diagnostics would go to the standard error stream; the module
// reports failures through its results and messages instead.
void DropLog(void*, int, const char*) {}

void CopyInto(char* target, int size, const std::string& value) {
  if (!target || size <= 0) return;
  std::snprintf(target, static_cast<std::size_t>(size), "%s", value.c_str());
}

}  // namespace

SmbSession::SmbSession(std::chrono::milliseconds timeout, std::optional<SmbCredentials> credentials, Dialects dialects)
    : credentials_(std::move(credentials)) {
  ctx_ = smbc_new_context();
  if (!ctx_) return;
  smbc_setDebug(ctx_, 0);
  smbc_setLogCallback(ctx_, nullptr, DropLog);
  // libsmbclient's own wait, at least its minimum of one second; our caller
  // abandons the call at the real time-out, this only ends the call's thread.
  smbc_setTimeout(ctx_, static_cast<int>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 1000)));
  smbc_setOptionUserData(ctx_, this);
  smbc_setFunctionAuthDataWithContext(ctx_, &SmbSession::Authenticate);
  if (credentials_) {
    // A wrong password must fail, not quietly become an anonymous login.
    smbc_setOptionNoAutoAnonymousLogin(ctx_, 1);
  }
  if (dialects == Dialects::BrowseLists) smbc_setOptionProtocols(ctx_, "NT1", "NT1");
  if (!smbc_init_context(ctx_)) {
    smbc_free_context(ctx_, 1);
    ctx_ = nullptr;
  }
}

SmbSession::~SmbSession() {
  if (ctx_) smbc_free_context(ctx_, 1);
}

// Called for every server and share the context connects to, with the
// buffers filled with libsmbclient's defaults; without credentials of our
// own those defaults stand.
void SmbSession::Authenticate(SMBCCTX* ctx, const char*, const char*, char* workgroup, int workgroupSize, char* user,
                              int userSize, char* password, int passwordSize) {
  auto* self = static_cast<SmbSession*>(smbc_getOptionUserData(ctx));
  if (!self || !self->credentials_) return;
  const SmbCredentials& c = *self->credentials_;
  if (!c.domain.empty()) CopyInto(workgroup, workgroupSize, c.domain);
  CopyInto(user, userSize, c.username);
  CopyInto(password, passwordSize, c.password);
}

void PrepareSmbChildren() {
  using Check = bool (*)();
  void* tdb = ::dlopen("libtdb.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (!tdb) return;
  if (const auto check = reinterpret_cast<Check>(::dlsym(tdb, "tdb_runtime_check_for_robust_mutexes"))) check();
  ::dlclose(tdb);
}

FileError FileErrorFromErrno(int error) {
  struct Mapping {
    int error;
    FileError result;
  };
  static constexpr Mapping kTable[] = {
      {ENOENT, FileError::NotFound},          {ENOTDIR, FileError::NotFound},
      {EACCES, FileError::AccessDenied},      {EPERM, FileError::AccessDenied},
      {EISDIR, FileError::IsFolder},          {ENAMETOOLONG, FileError::NameTooLong},
      {ETIMEDOUT, FileError::TimedOut},       {ECONNREFUSED, FileError::Unreachable},
      {EHOSTUNREACH, FileError::Unreachable}, {ENETUNREACH, FileError::Unreachable},
      {EHOSTDOWN, FileError::Unreachable},    {ECONNRESET, FileError::Unreachable},
      {EINVAL, FileError::Unreachable},  // what an unresolvable name gives with lmhosts
      {ENODEV, FileError::NotFound},     // no such share
      {ENOSPC, FileError::DiskFull},          {EDQUOT, FileError::DiskFull},
  };
  for (const auto& m : kTable) {
    if (m.error == error) return m.result;
  }
  return FileError::Io;
}

}  // namespace outrig::platform
