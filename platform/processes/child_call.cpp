#include "platform/processes/child_call.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace outrig::platform {
namespace {

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Everything the parent had open stays with the parent: a copy of a locked
// file's descriptor would keep its lock alive, a copy of another call's pipe
// would hold that pipe open. Only the answer pipe and the standard streams
// remain.
void CloseInheritedFiles(int keep) {
  if (keep > 3) ::syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u);
  ::syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u);
}

// What a library prints in the child goes nowhere: the command's output is
// the parent's alone. The child dies with the parent, so that none outlives
// a command that was killed.
void BecomeQuietChild(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) _exit(4);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO) ::close(null);
  }
}

// The answer goes through the pipe behind its length, so the parent knows
// when it has all of it.
[[noreturn]] void AnswerAndExit(int fd, const std::function<std::string()>& call, pid_t parent) {
  CloseInheritedFiles(fd);
  BecomeQuietChild(parent);
  std::string answer;
  try {
    answer = call();
  } catch (...) {
    _exit(2);
  }
  const std::uint64_t size = answer.size();
  char header[sizeof size];
  std::memcpy(header, &size, sizeof size);
  if (!WriteAll(fd, header, sizeof header) || !WriteAll(fd, answer.data(), answer.size())) _exit(3);
  // _exit: the copy of the parent's atexit handlers and buffers must not run.
  _exit(0);
}

void KillAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ChildResult RunInChild(const std::function<std::string()>& call, std::chrono::milliseconds limit,
                       const CancelToken* cancel) {
  ChildResult result;
  if (cancel && cancel->IsCancelled()) {
    result.end = ChildEnd::Cancelled;
    return result;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    AnswerAndExit(fds[1], call, parent);
  }
  ::close(fds[1]);

  // The token cannot wake us, so it is looked at a few times a second: that
  // is what makes Stop end a wait within a fraction of a second.
  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string received;
  char buffer[16384];
  bool complete = false;
  auto isComplete = [&received] {
    std::uint64_t size = 0;
    if (received.size() < sizeof size) return false;
    std::memcpy(&size, received.data(), sizeof size);
    return received.size() - sizeof size >= size;
  };
  while (!complete) {
    if (cancel && cancel->IsCancelled()) {
      result.end = ChildEnd::Cancelled;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      result.end = ChildEnd::TimedOut;
      break;
    }
    const auto wait = std::min<std::chrono::steady_clock::duration>(kPoll, deadline - now);
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    if (ready < 0 && errno != EINTR) {
      result.end = ChildEnd::Failed;
      break;
    }
    if (ready <= 0) continue;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      result.end = ChildEnd::Failed;
      break;
    }
    if (n == 0) {
      result.end = ChildEnd::Failed;  // the child died before it answered
      break;
    }
    received.append(buffer, static_cast<std::size_t>(n));
    complete = isComplete();
  }
  ::close(fds[0]);
  if (!complete) {
    KillAndReap(pid);
    return result;
  }
  // The answer is complete by its length; the child only has to be reaped.
  // (A host that ignores SIGCHLD has its children reaped for it, and then
  // waitpid reports ECHILD: the answer stands all the same.)
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  result.end = ChildEnd::Finished;
  result.answer = received.substr(sizeof(std::uint64_t));
  return result;
}

// Each child has the whole limit from its own start, so that one started
// late (after many others) still gets its answer; the children are started
// one after another at once, so the last limit ends soon after the first.
std::vector<ChildResult> RunInChildren(const std::vector<std::function<std::string()>>& calls,
                                       std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  struct Child {
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point deadline;
    std::string received;
    bool done = false;
  };
  std::vector<ChildResult> results(calls.size());
  std::vector<Child> children(calls.size());
  const pid_t parent = ::getpid();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) continue;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      continue;
    }
    if (pid == 0) {
      ::close(fds[0]);
      AnswerAndExit(fds[1], calls[i], parent);
    }
    ::close(fds[1]);
    children[i].pid = pid;
    children[i].fd = fds[0];
    children[i].deadline = Clock::now() + limit;
  }
  auto complete = [](const std::string& received) {
    std::uint64_t size = 0;
    if (received.size() < sizeof size) return false;
    std::memcpy(&size, received.data(), sizeof size);
    return received.size() - sizeof size >= size;
  };
  char buffer[16384];
  for (;;) {
    const auto now = Clock::now();
    std::vector<pollfd> waiting;
    std::vector<std::size_t> which;
    Clock::time_point next = Clock::time_point::max();
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (c.fd < 0) continue;
      if (now >= c.deadline) {
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      waiting.push_back({c.fd, POLLIN, 0});
      which.push_back(i);
      next = std::min(next, c.deadline);
    }
    if (waiting.empty()) break;
    const int ready = ::poll(waiting.data(), waiting.size(),
                             static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t k = 0; ready > 0 && k < waiting.size(); ++k) {
      if (!(waiting[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = children[which[k]];
      const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n > 0) c.received.append(buffer, static_cast<std::size_t>(n));
      c.done = n > 0 && complete(c.received);
      if (n <= 0 || c.done) {
        ::close(c.fd);
        c.fd = -1;
      }
    }
  }
  // Every child that did not answer is killed, all at once, then all are
  // reaped: none is left.
  const auto end = Clock::now();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Child& c = children[i];
    if (c.pid < 0) continue;
    if (c.fd >= 0) ::close(c.fd);
    if (c.done) {
      results[i].end = ChildEnd::Finished;
      results[i].answer = c.received.substr(sizeof(std::uint64_t));
    } else {
      results[i].end = end >= c.deadline ? ChildEnd::TimedOut : ChildEnd::Failed;
      ::kill(c.pid, SIGKILL);
    }
  }
  for (const Child& c : children) {
    if (c.pid < 0) continue;
    while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return results;
}

}  // namespace outrig::platform
