#include "platform/child_call.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/close_range.h>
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

// The answer goes through the pipe behind its length, so the parent knows
// when it has all of it.
[[noreturn]] void AnswerAndExit(int fd, const std::function<std::string()>& call) {
  CloseInheritedFiles(fd);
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
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    AnswerAndExit(fds[1], call);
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

}  // namespace outrig::platform
