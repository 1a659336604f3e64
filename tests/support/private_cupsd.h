/*
 * Starts a real cupsd as a child process and steers libcups to it through CUPS_SERVER. The
 * constructor only prepares the environment; Start writes the configuration, spawns the server and
 * waits until it accepts a connection, and AddQueue needs that to have succeeded. The destructor
 * stops the child before the members, and with them the folder it works in, are destroyed.
 */
#pragma once
// A print server of a test's own on loopback, with its configuration and
// state in a temporary folder; this process's libcups and the programs it
// starts are pointed at it (CUPS_SERVER) while it lives.

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace outrig::test {
namespace cupsd_detail {

// Binding with port 0 makes the system choose a free port, which getsockname then reads back. The
// socket is closed before returning so that cupsd can bind the same number.
inline int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

inline pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // posix_spawnp wants mutable pointers, hence the cast. They point into the strings of argv,
  // which stay alive for the whole call, and the list must end in a null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

// Waits for the program and returns its exit code; -1 covers both a failed start and an end by
// signal.
inline int Run(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cupsd_detail

class PrivateCupsd {
 public:
  // `ownHome`: HOME points into the server's folder too, so that no user
  // option file leaks in; a test whose sandbox already owns HOME says false.
  explicit PrivateCupsd(bool ownHome = true) : server_(ScopedEnv("CUPS_SERVER", std::nullopt)) {
    if (ownHome) home_ = std::make_unique<ScopedEnv>("HOME", dir_.path());
  }
  ~PrivateCupsd() {
    // The test matters: kill with a pid of -1 would signal every process this user may signal, and
    // -1 is the value before Start and after an early exit.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waits until the server has really ended, so it no longer writes into the folder when that
      // is removed.
      waitpid(pid_, nullptr, 0);
    }
    cupsSetServer(nullptr);
  }

  bool Start() {
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log"})
      std::filesystem::create_directories(dir_ / sub);
    port_ = cupsd_detail::FreeLoopbackPort();
    WriteWholeFile(dir_ / "etc/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                                "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                                "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                                "  Allow from 127.0.0.1\n</Location>\n<Policy default>\n"
                                                "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    const std::string d = dir_.path();
    WriteWholeFile(dir_ / "etc/cups-files.conf",
                   "ServerRoot " + d + "/etc\nStateDir " + d + "/state\nCacheDir " + d + "/cache\nRequestRoot " + d +
                       "/spool\nTempDir " + d + "/spool/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                       "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " + d +
                       "/state/printcap\nFileDevice Yes\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
    pid_ = cupsd_detail::Spawn({"cupsd", "-f", "-c", dir_ / "etc/cupsd.conf", "-s", dir_ / "etc/cups-files.conf"});
    if (pid_ < 0) return false;
    // Must come before the cupsSetServer call, which makes libcups drop its remembered server and
    // look at the environment afresh.
    setenv("CUPS_SERVER", Address().c_str(), 1);
    cupsSetServer(nullptr);  // read CUPS_SERVER again
    // Bounded wait for the scheduler to accept connections.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // Each attempt is limited to 200 ms, so a server that doesn't answer can't use up the ten
      // seconds in one call.
      http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 200, nullptr);
      if (http != nullptr) {
        httpClose(http);
        return true;
      }
      // WNOHANG returns 0 while the child runs; its pid means it has exited and been reaped. The
      // pid may then be reused, so pid_ is reset to keep the destructor from signalling a
      // stranger.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout the child may still be running; pid_ is kept so that the destructor stops it.
    return false;
  }
  bool AddQueue(const std::string& name) {
    // Placed after -p, -E enables the queue and lets it accept jobs; before it, the option would
    // ask for encryption. The file: device works because the configuration sets FileDevice Yes.
    return cupsd_detail::Run({"lpadmin", "-h", Address(), "-p", name, "-E", "-v", "file:///dev/null"}) == 0;
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  // Declared first, so destroyed last: HOME may point into this folder until home_ is gone.
  TempFolder dir_;
  ScopedEnv server_;
  std::unique_ptr<ScopedEnv> home_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace outrig::test
