#pragma once
// The user's credentials for other computers' shares.
//
// They live in a file of the user's own, $XDG_CONFIG_HOME/outrig/credentials
// (~/.config/outrig/credentials when XDG_CONFIG_HOME is unset), with lines
//   username=NAME
//   password=SECRET
//   domain=WORKGROUP
// (blank lines and lines starting with '#' are skipped; spaces around names
// and values are dropped). The file must be a regular file of the user's own
// that nobody else can read or write (chmod 600): any other file is refused
// with a message saying why and how to fix it, and is not used. Without a
// usable file the Samba client's own defaults apply (the user's smb.conf,
// the login name, a Kerberos ticket where one exists). The password is never
// logged, shown or put on a command line.

#include <optional>
#include <string>

namespace outrig::platform {

struct SmbCredentials {
  std::string username;
  std::string password;
  std::string domain;  // empty: the client configuration's workgroup
};

enum class CredentialsStatus { Loaded, Missing, Refused };

struct CredentialsResult {
  CredentialsStatus status = CredentialsStatus::Missing;
  SmbCredentials credentials;  // when Loaded
  std::string problem;         // when Refused: what is wrong and the fix
};

// Where the credentials file is looked for; empty when neither
// XDG_CONFIG_HOME nor HOME is set.
std::string CredentialsFilePath();

CredentialsResult LoadCredentialsFile(const std::string& path);

// The lines of a credentials file; unknown keys are ignored. Null when no
// username is given (a file with only a password is not usable).
std::optional<SmbCredentials> ParseCredentials(const std::string& text);

// The credentials in force now, read again on each call so that a fixed file
// takes effect at once. A refused file's message goes to the standard error
// stream once per distinct message; the last one is kept for callers.
std::optional<SmbCredentials> CurrentCredentials();
std::string LastCredentialsProblem();

}  // namespace outrig::platform
