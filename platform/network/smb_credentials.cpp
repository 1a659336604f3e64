/*
 * Finds, checks and parses the user's credentials file. CurrentCredentials gets the place from
 * CredentialsFilePath and hands it to LoadCredentialsFile, which opens the file once, checks the
 * open descriptor and only then passes the text to ParseCredentials. A missing file is a normal
 * outcome without a message; a file that fails a check gives a Refused result whose text says what
 * to do. The last such text is shared between threads under a mutex.
 */
#include "platform/network/smb_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "text/shown_text.h"

namespace outrig::platform {
namespace {

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Keeps the permission, set-id and sticky bits and drops the file type: st_mode 0100644 becomes
// "0644".
std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// `message` names the file as %1 (and a detail as %2).
CredentialsResult Refuse(const char* message, const std::string& path, const std::string& detail = {}) {
  CredentialsResult r;
  r.status = CredentialsStatus::Refused;
  r.problem = text::Shown(message, {path, detail});
  return r;
}

// Guards the two strings below. g_last_problem follows the latest load, while g_reported keeps the
// last text printed even after a good load.
std::mutex g_problem_mutex;
std::string g_last_problem;
std::string g_reported;

}  // namespace

std::string CredentialsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative or empty XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (config && config[0] == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/outrig/credentials";
}

std::optional<SmbCredentials> ParseCredentials(const std::string& text) {
  SmbCredentials c;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits, so "password=a=b" gives the value "a=b". A line without one is
    // skipped, and a repeated key overwrites the earlier value.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "username") c.username = value;
    else if (key == "password") c.password = value;
    else if (key == "domain") c.domain = value;
  }
  if (c.username.empty()) return std::nullopt;
  return c;
}

CredentialsResult LoadCredentialsFile(const std::string& path) {
  CredentialsResult missing;
  if (path.empty()) return missing;
  // O_NOFOLLOW: a link could point at a file whose mode says nothing about
  // who can read the secret's real home.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No file, or a path through something that is not a folder, means no credentials were set up,
    // so nothing is reported.
    if (errno == ENOENT || errno == ENOTDIR) return missing;
    if (errno == ELOOP) {
      return Refuse(SHOWN_TEXT("Core",
                               "Not using the credentials file %1: it is a symbolic link. Put the credentials "
                               "in the file itself and chmod 600 it."),
                    path);
    }
    return Refuse(SHOWN_TEXT("Core",
                             "Not using the credentials file %1: it cannot be read (%2). Make it a file of "
                             "your own with chmod 600."),
                  path, std::strerror(errno));
  }
  struct stat st {};
  CredentialsResult result;
  // Asking the descriptor rather than the path ties these checks to the very file that is read
  // below. O_NONBLOCK lets open return at once on a FIFO, which is then refused here, as is a
  // folder.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = Refuse(SHOWN_TEXT("Core",
                               "Not using the credentials file %1: it is not a regular file. Make it a plain "
                               "file of your own with chmod 600."),
                    path);
  } else if (st.st_uid != ::geteuid()) {
    result = Refuse(SHOWN_TEXT("Core",
                               "Not using the credentials file %1: it belongs to another user. Make it a file "
                               "of your own with chmod 600."),
                    path);
  } else if ((st.st_mode & 077) != 0) {
    // Any group or other bit is enough: 0640 is refused, while 0600 and 0400 pass.
    result = Refuse(SHOWN_TEXT("Core",
                               "Not using the credentials file %1: other users can read or change it (mode "
                               "%2). Run: chmod 600 %1"),
                    path, Octal(st.st_mode));
  } else {
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Collecting stops once 65536 bytes are held, which bounds the memory a huge file can take.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    if (n < 0) {
      result = Refuse(SHOWN_TEXT("Core", "Not using the credentials file %1: it cannot be read (%2). Check the file."),
                      path, std::strerror(errno));
    } else if (auto parsed = ParseCredentials(text)) {
      result.status = CredentialsStatus::Loaded;
      result.credentials = *parsed;
    } else {
      result = Refuse(SHOWN_TEXT("Core",
                                 "Not using the credentials file %1: it has no username= line. Write "
                                 "username=, password= and domain= lines."),
                      path);
    }
  }
  ::close(fd);
  return result;
}

std::optional<SmbCredentials> CurrentCredentials() {
  // The file is read before the lock is taken, so a slow disk does not hold up
  // LastCredentialsProblem.
  CredentialsResult r = LoadCredentialsFile(CredentialsFilePath());
  std::lock_guard lock(g_problem_mutex);
  if (r.status == CredentialsStatus::Refused) {
    g_last_problem = r.problem;
    // Only a text that differs from the last printed one is printed, so repeated calls on the same
    // bad file stay quiet.
    if (g_reported != r.problem) {
      g_reported = r.problem;
      std::fprintf(stderr, "outrig: %s\n", r.problem.c_str());
    }
    return std::nullopt;
  }
  g_last_problem.clear();
  if (r.status == CredentialsStatus::Loaded) return r.credentials;
  return std::nullopt;
}

std::string LastCredentialsProblem() {
  std::lock_guard lock(g_problem_mutex);
  return g_last_problem;
}

}  // namespace outrig::platform
