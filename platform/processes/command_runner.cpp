/*
 * Starts a program with posix_spawnp, collects what it prints through two pipes and returns both
 * texts with the exit status. Run builds the pipes and the spawn settings, then polls both read
 * ends until each reaches end of file, and only then waits for the process itself. One deadline
 * covers reading and waiting; past it the process group is killed and the child reaped. Runner
 * hands out a shared ProcessRunner unless SetRunner installed another.
 */
#include "platform/processes/command_runner.h"
#include "platform/files/unique_fd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace outrig::platform {
namespace {

// More than any listing of shares needs; the rest of a runaway output is
// read and dropped so that the program never blocks on a full pipe.
constexpr std::size_t kMaxCaptured = 16u << 20;

// Close-on-exec keeps the original descriptors out of the started program; the copies made by dup2
// lose the flag and stay open there as 1 and 2.
bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  readEnd.Reset(fds[0]);
  writeEnd.Reset(fds[1]);
  return true;
}

// Owns the two spawn objects; each flag records whether its init succeeded, so the destructor
// destroys only what was initialised.
class SpawnSetup {
 public:
  SpawnSetup() {
    okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
    okAttr_ = posix_spawnattr_init(&attr_) == 0;
  }
  ~SpawnSetup() {
    if (okActions_) posix_spawn_file_actions_destroy(&actions_);
    if (okAttr_) posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Empty stdin, the pipes' write ends as stdout and stderr, an own process
  // group (so an overrun kills its helpers too), default signal handling.
  bool Prepare(int outFd, int errFd) {
    if (!okActions_ || !okAttr_) return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Group 0 gives the child a group numbered as its own pid, which the kill of -pid in Run
    // relies on. The attributes take effect only through the flags set last.
    return posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, outFd, 1) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, errFd, 2) == 0 && posix_spawnattr_setpgroup(&attr_, 0) == 0 &&
           posix_spawnattr_setsigmask(&attr_, &none) == 0 && posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
           posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool okActions_ = false;
  bool okAttr_ = false;
};

// Appends what is readable; false at end of file or on an error.
bool Drain(int fd, std::string& into, bool& truncated) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // With 100 bytes of room left and 8192 read, 100 are kept and truncated is set; later reads
      // find room 0 and are dropped whole.
      const std::size_t room = into.size() < kMaxCaptured ? kMaxCaptured - into.size() : 0;
      into.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      truncated = truncated || static_cast<std::size_t>(n) > room;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The read ends are non-blocking, so this means empty for now and the stream stays open.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Waits for the program's end until `deadline`; false when it overran.
bool WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int& exitCode) {
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      exitCode = ExitCodeOf(status);
      return true;
    }
    // There is no child left to wait for, so the wait ends with -1 as an unknown status.
    if (r < 0 && errno != EINTR) {
      exitCode = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

CommandResult ProcessRunner::Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
  CommandResult result;
  if (argv.empty() || argv[0].empty()) return result;

  UniqueFd outRead, outWrite, errRead, errWrite;
  if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) return result;
  ::fcntl(outRead.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(errRead.get(), F_SETFL, O_NONBLOCK);

  SpawnSetup setup;
  if (!setup.Prepare(outWrite.get(), errWrite.get())) return result;

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], setup.actions(), setup.attr(), args.data(), environ) != 0) return result;
  result.started = true;
  // The parent's write ends must be closed, or the pipes would never report end of file while it
  // holds them.
  outWrite.Reset();
  errWrite.Reset();

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool outOpen = true;
  bool errOpen = true;
  while (outOpen || errOpen) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    // poll ignores a negative descriptor, so a finished stream no longer wakes the loop.
    pollfd fds[2] = {{outOpen ? outRead.get() : -1, POLLIN, 0}, {errOpen ? errRead.get() : -1, POLLIN, 0}};
    // With 2500 ms left this waits at most 1000, then the loop works out the rest anew.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
      outOpen = Drain(outRead.get(), result.out, result.truncated);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
      errOpen = Drain(errRead.get(), result.err, result.truncated);
  }

  // A program may close its output and run on, so its end is awaited separately.
  if (!result.timedOut && WaitUntil(pid, deadline, result.exitCode)) return result;
  result.timedOut = true;
  result.exitCode = -1;
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  // Comes after the kill, since this wait has no time limit.
  Reap(pid);
  return result;
}

namespace {
// Not owned: an installed runner must outlive its use.
CommandRunner* g_runner = nullptr;
}

CommandRunner& Runner() {
  static ProcessRunner real;
  return g_runner ? *g_runner : real;
}

void SetRunner(CommandRunner* runner) { g_runner = runner; }

}  // namespace outrig::platform
