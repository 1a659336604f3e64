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

// Whether `received` holds the whole answer its length header announces.
bool CompleteAnswer(const std::string& received) {
  std::uint64_t size = 0;
  if (received.size() < sizeof size) return false;
  std::memcpy(&size, received.data(), sizeof size);
  return received.size() - sizeof size >= size;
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
    complete = CompleteAnswer(received);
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

namespace {

using Clock = std::chrono::steady_clock;

// Each child has the whole limit from its own start, so that one started
// late (after many others) still gets its answer; the children are started
// one after another at once, so the last limit ends soon after the first.
// A child is killed as soon as its own limit passes, and reaped as soon as
// it has gone: the cost of its end falls within the others' wait instead of
// after the last limit.
std::vector<ChildResult> RunEachInAChild(const std::function<std::string()>* calls, std::size_t count,
                                         std::chrono::milliseconds limit) {
  struct Child {
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point deadline;
    std::string received;
    bool reaped = false;
  };
  std::vector<ChildResult> results(count);
  std::vector<Child> children(count);
  const pid_t parent = ::getpid();
  for (std::size_t i = 0; i < count; ++i) {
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
  // (A host that ignores SIGCHLD has its children reaped for it: ECHILD.)
  auto tryReap = [](Child& c) {
    if (c.reaped || c.pid < 0) return;
    const pid_t r = ::waitpid(c.pid, nullptr, WNOHANG);
    c.reaped = r == c.pid || (r < 0 && errno == ECHILD);
  };
  auto stopWaiting = [&results](Child& c, std::size_t i, ChildEnd end) {
    ::close(c.fd);
    c.fd = -1;
    results[i].end = end;
    if (end != ChildEnd::Finished) ::kill(c.pid, SIGKILL);
  };
  char buffer[16384];
  for (;;) {
    const auto now = Clock::now();
    std::vector<pollfd> waiting;
    std::vector<std::size_t> which;
    Clock::time_point next = Clock::time_point::max();
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (c.fd >= 0 && now >= c.deadline) stopWaiting(c, i, ChildEnd::TimedOut);
      if (c.fd < 0) {
        tryReap(c);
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
      const std::size_t i = which[k];
      Child& c = children[i];
      const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n > 0) c.received.append(buffer, static_cast<std::size_t>(n));
      if (n > 0 && CompleteAnswer(c.received)) {
        stopWaiting(c, i, ChildEnd::Finished);
        results[i].answer = c.received.substr(sizeof(std::uint64_t));
      } else if (n <= 0) {
        stopWaiting(c, i, ChildEnd::Failed);  // it died before it answered
      }
    }
  }
  // Whatever still runs (the wait itself failed) is killed; then every
  // child is reaped: none is left.
  for (std::size_t i = 0; i < children.size(); ++i) {
    Child& c = children[i];
    if (c.fd >= 0) stopWaiting(c, i, ChildEnd::Failed);
  }
  for (Child& c : children) {
    if (c.pid < 0 || c.reaped) continue;
    while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return results;
}

// A group's results as its answer: per call its end, the length of its
// answer and the answer.
std::string EncodeResults(const std::vector<ChildResult>& results) {
  std::string out;
  for (const ChildResult& r : results) {
    out += static_cast<char>(r.end);
    const std::uint64_t size = r.answer.size();
    char header[sizeof size];
    std::memcpy(header, &size, sizeof size);
    out.append(header, sizeof header);
    out += r.answer;
  }
  return out;
}

bool DecodeResults(const std::string& bytes, std::vector<ChildResult>& results) {
  std::size_t at = 0;
  for (ChildResult& r : results) {
    std::uint64_t size = 0;
    if (bytes.size() - at < 1 + sizeof size) return false;
    const auto end = static_cast<unsigned char>(bytes[at]);
    if (end > static_cast<unsigned char>(ChildEnd::Failed)) return false;
    std::memcpy(&size, bytes.data() + at + 1, sizeof size);
    at += 1 + sizeof size;
    if (bytes.size() - at < size) return false;
    r.end = static_cast<ChildEnd>(end);
    r.answer = bytes.substr(at, size);
    at += size;
  }
  return at == bytes.size();
}

}  // namespace

// A fork copies the caller's map of memory: with the SMB library loaded
// that is some 700 mappings and about a millisecond a fork, so 200 calls
// started one after another would start the last 200 ms after the first,
// and its limit would end that much later. Many calls are therefore started
// by groups: the caller starts one child per group, and each of those starts
// the calls of its group as its own children and waits for them as above.
// The groups fork side by side on the machine's processors, so the last call
// starts after about (groups + group size) forks. Every call keeps the
// whole limit from its own start; a group dies with its caller and its
// calls with their group, and a group is reaped only after it killed and
// reaped its own children.
std::vector<ChildResult> RunInChildren(const std::vector<std::function<std::string()>>& calls,
                                       std::chrono::milliseconds limit, const std::function<void()>& prepare) {
  constexpr std::size_t kStartedDirectly = 16;
  const std::size_t count = calls.size();
  if (count <= kStartedDirectly) return RunEachInAChild(calls.data(), count, limit);
  std::size_t groupSize = 1;
  while (groupSize * groupSize < count) ++groupSize;
  std::vector<std::function<std::string()>> groups;
  for (std::size_t first = 0; first < count; first += groupSize) {
    const std::size_t size = std::min(groupSize, count - first);
    groups.push_back([&calls, &prepare, first, size, limit] {
      if (prepare) prepare();
      return EncodeResults(RunEachInAChild(calls.data() + first, size, limit));
    });
  }
  // A group ends by itself once its calls ended; its own limit only bounds
  // a group that could not even start its calls.
  const std::vector<ChildResult> ended = RunEachInAChild(
      groups.data(), groups.size(), limit + std::max<std::chrono::milliseconds>(limit, std::chrono::seconds(2)));
  std::vector<ChildResult> results(count);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::size_t first = g * groupSize;
    std::vector<ChildResult> part(std::min(groupSize, count - first));
    if (ended[g].end != ChildEnd::Finished || !DecodeResults(ended[g].answer, part)) {
      for (ChildResult& r : part) r.end = ended[g].end == ChildEnd::TimedOut ? ChildEnd::TimedOut : ChildEnd::Failed;
    }
    std::move(part.begin(), part.end(), results.begin() + static_cast<std::ptrdiff_t>(first));
  }
  return results;
}

}  // namespace outrig::platform
