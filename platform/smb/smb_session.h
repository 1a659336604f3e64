#pragma once
// One libsmbclient context with the user's credentials and our time-out.
// libsmbclient keeps process-wide state (its configuration, a stack of
// temporary memory) that two threads must never use at once, so sessions
// are only ever made inside the child processes of child_call.h, one per
// child.

// libsmbclient.h declares these two outside its extern "C" block, which
// gives C++ callers mangled names that do not exist; declaring them with C
// linkage first fixes the header's later declarations.
extern "C" {
struct _SMBCCTX;
void smbc_set_credentials(const char* workgroup, const char* user, const char* password, int use_kerberos,
                          const char* signing_state);
void smbc_set_credentials_with_fallback(struct _SMBCCTX* ctx, const char* workgroup, const char* user,
                                        const char* password);
}
#include <libsmbclient.h>

#include <chrono>
#include <optional>

#include "platform/files/file_system.h"
#include "platform/network/smb_credentials.h"

namespace outrig::platform {

class SmbSession {
 public:
  // Browse lists of workgroups and servers exist only in the first SMB
  // dialect; everything else uses what the client configuration allows.
  enum class Dialects { Configured, BrowseLists };

  // `credentials` come from CurrentCredentials(), read by the caller's
  // thread: the session's thread may outlive the caller's environment.
  SmbSession(std::chrono::milliseconds timeout, std::optional<SmbCredentials> credentials,
             Dialects dialects = Dialects::Configured);
  ~SmbSession();
  SmbSession(const SmbSession&) = delete;
  SmbSession& operator=(const SmbSession&) = delete;

  // Null when the context could not be made.
  SMBCCTX* context() const { return ctx_; }

 private:
  static void Authenticate(SMBCCTX* ctx, const char* server, const char* share, char* workgroup, int workgroupSize,
                           char* user, int userSize, char* password, int passwordSize);

  SMBCCTX* ctx_ = nullptr;
  std::optional<SmbCredentials> credentials_;
};

// How a failed libsmbclient call's errno reads to the file layer.
// Does once, in a process that is about to make SMB calls in children of
// its own, what each child's first connection would otherwise do for
// itself: libtdb's check whether the machine's robust mutexes work (made
// when Samba's name cache is opened), which forks a copy of the whole
// process. libtdb keeps the answer for the process, so every child made
// afterwards inherits it instead of forking once more. Where the library
// offers no such check, nothing is done.
void PrepareSmbChildren();

FileError FileErrorFromErrno(int error);

}  // namespace outrig::platform
