#include "platform/ports/device_links.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files/unique_fd.h"

namespace outrig::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that a cancel is seen within one of them.
constexpr int kSliceMs = 50;

LinkResult Error(LinkError error, int err) { return {error, std::strerror(err)}; }

// The open errors that have a meaning of their own.
LinkResult OpenError(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return Error(LinkError::Missing, err);
    case EACCES:
    case EPERM:
      return Error(LinkError::PermissionDenied, err);
    case EBUSY:
      return Error(LinkError::Busy, err);
    default:
      return Error(LinkError::Failed, err);
  }
}

int MsUntil(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
}

// Waits for `events` on `fd` until the deadline or a cancel: 1 ready, 0 the
// deadline came, -1 cancelled, -2 poll failed (errno).
int WaitFor(int fd, short events, Deadline deadline, const CancelToken* cancel) {
  for (;;) {
    if (cancel != nullptr && cancel->IsCancelled()) return -1;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, MsUntil(deadline));
    if (n > 0) return 1;
    if (n < 0 && errno != EINTR) return -2;
    if (n == 0 && Clock::now() >= deadline) return 0;
  }
}

// Writes all of `bytes` to a non-blocking descriptor within the deadline.
LinkResult WriteAll(int fd, std::string_view bytes, Deadline deadline, const CancelToken* cancel) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN)
      return Error(errno == EPIPE || errno == ECONNRESET ? LinkError::Refused : LinkError::Failed, errno);
    const int w = WaitFor(fd, POLLOUT, deadline, cancel);
    if (w == -1) return {LinkError::Stopped, {}};
    if (w == 0) return {LinkError::Blocked, std::to_string(done)};
    if (w == -2) return Error(LinkError::Failed, errno);
  }
  return {};
}

struct Speed {
  int baud;
  speed_t code;
};
constexpr Speed kSpeeds[] = {{300, B300},     {600, B600},       {1200, B1200},    {2400, B2400},
                             {4800, B4800},   {9600, B9600},     {19200, B19200},  {38400, B38400},
                             {57600, B57600}, {115200, B115200}, {230400, B230400}};

class SerialChannel final : public Channel {
 public:
  explicit SerialChannel(UniqueFd fd) : fd_(std::move(fd)) {}
  LinkResult Send(std::string_view bytes, Deadline deadline, const CancelToken* cancel) override {
    if (LinkResult r = WriteAll(fd_.get(), bytes, deadline, cancel); !r.Ok()) return r;
    // The bytes are in the port's queue; they have reached the device only
    // once the queue is empty (a device holding XOFF or CTS keeps them).
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_.get(), TIOCOUTQ, &queued) != 0 || queued == 0) return {};
      if (cancel != nullptr && cancel->IsCancelled()) return {LinkError::Stopped, {}};
      if (Clock::now() >= deadline)
        return {LinkError::Blocked, std::to_string(bytes.size() - static_cast<std::size_t>(queued))};
      std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, MsUntil(deadline) / 5)));
    }
  }
  Signal ClearToSend() override {
    int lines = 0;
    if (::ioctl(fd_.get(), TIOCMGET, &lines) != 0) return Signal::Unknown;
    return (lines & TIOCM_CTS) != 0 ? Signal::On : Signal::Off;
  }

 private:
  UniqueFd fd_;
};

class StreamChannel final : public Channel {
 public:
  explicit StreamChannel(UniqueFd fd) : fd_(std::move(fd)) {}
  LinkResult Send(std::string_view bytes, Deadline deadline, const CancelToken* cancel) override {
    return WriteAll(fd_.get(), bytes, deadline, cancel);
  }

 private:
  UniqueFd fd_;
};

LinkResult ApplyLine(int fd, const SerialLine& line) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return Error(errno == ENOTTY ? LinkError::NotADevice : LinkError::Failed, errno);
  ::cfmakeraw(&t);
  const Speed* speed =
      std::find_if(std::begin(kSpeeds), std::end(kSpeeds), [&](const Speed& s) { return s.baud == line.baud; });
  if (speed == std::end(kSpeeds)) return {LinkError::SettingRefused, "baud rate"};
  ::cfsetispeed(&t, speed->code);
  ::cfsetospeed(&t, speed->code);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | (line.dataBits == 7 ? CS7 : CS8);
  if (line.parity != 'N') t.c_cflag |= PARENB | (line.parity == 'O' ? PARODD : 0);
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  if (line.ctsRts) t.c_cflag |= CRTSCTS;
  // Without the hardware handshake the modem lines say nothing about carrier.
  if (!line.ctsRts) t.c_cflag |= CLOCAL;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (line.xonXoff) t.c_iflag |= IXON | IXOFF;
  // A port that cannot do a setting keeps its own: the C library then says
  // EINVAL (a pseudo-terminal, for one, keeps 8 data bits and no parity).
  // What was kept is read back, so that the refusal names the setting.
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    const int err = errno;
    termios now{};
    if (::tcgetattr(fd, &now) == 0 && ::cfgetospeed(&now) == speed->code &&
        (now.c_cflag & (CSIZE | PARENB)) != (t.c_cflag & (CSIZE | PARENB))) {
      return {LinkError::SettingRefused, "parity, data bits"};
    }
    return {LinkError::SettingRefused, std::string("baud rate: ") + std::strerror(err)};
  }
  // The modem lines: ports without them (a pseudo-terminal) refuse the call,
  // which changes nothing for the test.
  auto lineTo = [&](int bit, bool on) {
    int bits = bit;
    (void)::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits);
  };
  lineTo(TIOCM_DTR, line.dtr);
  if (!line.ctsRts) lineTo(TIOCM_RTS, line.rts);
  return {};
}

// A name lookup bounded by the deadline and the cancel: the resolver's own
// waits (its time-outs, its attempts) can last far longer than a test may.
LinkResult Resolve(const std::string& host, const std::string& service, Deadline deadline, const CancelToken* cancel,
                   addrinfo*& out) {
  struct Lookup {
    std::string host, service;
    addrinfo hints{};
    gaicb request{};
  };
  auto* lookup = new Lookup{host, service};
  lookup->hints.ai_socktype = SOCK_STREAM;
  lookup->hints.ai_flags = AI_ADDRCONFIG;
  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->service.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* list[] = {&lookup->request};
  if (const int rc = ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr); rc != 0) {
    delete lookup;
    return {LinkError::Unreachable, ::gai_strerror(rc)};
  }
  for (;;) {
    const int rc = ::gai_error(&lookup->request);
    if (rc != EAI_INPROGRESS) {
      out = lookup->request.ar_result;
      delete lookup;
      if (rc == 0) return {};
      return {LinkError::Unreachable, ::gai_strerror(rc)};
    }
    const bool stopped = cancel != nullptr && cancel->IsCancelled();
    if (stopped || Clock::now() >= deadline) {
      const int cancelled = ::gai_cancel(&lookup->request);
      if (cancelled == EAI_NOTCANCELED) {
        // Still running in the resolver: freed once it has ended.
        std::thread([lookup] {
          const gaicb* wait[] = {&lookup->request};
          while (::gai_error(&lookup->request) == EAI_INPROGRESS) ::gai_suspend(wait, 1, nullptr);
          if (lookup->request.ar_result != nullptr) ::freeaddrinfo(lookup->request.ar_result);
          delete lookup;
        }).detach();
      } else {
        if (cancelled == EAI_ALLDONE && lookup->request.ar_result != nullptr) ::freeaddrinfo(lookup->request.ar_result);
        delete lookup;
      }
      return {stopped ? LinkError::Stopped : LinkError::Silent, {}};
    }
    const timespec slice{0, static_cast<long>(std::max(1, MsUntil(deadline))) * 1000000L};
    const gaicb* wait[] = {&lookup->request};
    ::gai_suspend(wait, 1, &slice);
  }
}

class SystemLinks final : public DeviceLinks {
 public:
  LinkResult OpenSerial(const std::string& node, const SerialLine& line, std::unique_ptr<Channel>& out) override {
    // Non-blocking: an open must not wait for a carrier the device never raises.
    UniqueFd fd(::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) return OpenError(errno);
    if (!::isatty(fd.get())) return {LinkError::NotADevice, {}};
    if (LinkResult r = ApplyLine(fd.get(), line); !r.Ok()) return r;
    out = std::make_unique<SerialChannel>(std::move(fd));
    return {};
  }

  LinkResult OpenParallel(const std::string& node, std::unique_ptr<Channel>& out) override {
    UniqueFd fd(::open(node.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) return OpenError(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISCHR(st.st_mode)) return {LinkError::NotADevice, {}};
    out = std::make_unique<StreamChannel>(std::move(fd));
    return {};
  }

  LinkResult ConnectTcp(const std::string& host, int port, Deadline deadline, const CancelToken* cancel,
                        std::unique_ptr<Channel>& out) override {
    addrinfo* found = nullptr;
    if (LinkResult r = Resolve(host, std::to_string(port), deadline, cancel, found); !r.Ok()) return r;
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    LinkResult last{LinkError::Unreachable, {}};
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
      UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
      if (!fd.ok()) {
        last = Error(LinkError::Failed, errno);
        continue;
      }
      if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
          last = ConnectError(errno);
          continue;
        }
        const int w = WaitFor(fd.get(), POLLOUT, deadline, cancel);
        if (w == -1) return {LinkError::Stopped, {}};
        if (w == 0) return {LinkError::Silent, {}};
        int err = 0;
        socklen_t len = sizeof err;
        if (w == -2 || ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
          last = ConnectError(err);
          continue;
        }
      }
      out = std::make_unique<StreamChannel>(std::move(fd));
      return {};
    }
    return last;
  }

 private:
  static LinkResult ConnectError(int err) {
    switch (err) {
      case ECONNREFUSED:
        return Error(LinkError::Refused, err);
      case ETIMEDOUT:
        return Error(LinkError::Silent, err);
      case ENETUNREACH:
      case EHOSTUNREACH:
      case EADDRNOTAVAIL:
      case ENETDOWN:
      case EHOSTDOWN:
        return Error(LinkError::Unreachable, err);
      default:
        return Error(LinkError::Failed, err);
    }
  }
};

DeviceLinks*& Installed() {
  static DeviceLinks* links = nullptr;
  return links;
}

}  // namespace

LinkResult ProbeFileTarget(const std::string& path) {
  namespace fs = std::filesystem;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {LinkError::NotADevice, {}};
    return ::access(path.c_str(), W_OK) == 0 ? LinkResult{} : OpenError(errno);
  }
  if (errno != ENOENT) return OpenError(errno);
  const fs::path folder = fs::path(path).parent_path();
  const std::string dir = folder.empty() ? "." : folder.string();
  if (::stat(dir.c_str(), &st) != 0) return OpenError(errno);
  if (!S_ISDIR(st.st_mode)) return {LinkError::NotADevice, {}};
  // The folder's permission bits do not tell everything (a read-only mount,
  // an access list): a file of our own, gone as soon as it is made, does.
  UniqueFd probe(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (probe.ok()) return {};
  if (errno != EOPNOTSUPP && errno != EISDIR) return OpenError(errno);
  return ::access(dir.c_str(), W_OK | X_OK) == 0 ? LinkResult{} : OpenError(errno);
}

DeviceLinks& Links() {
  static SystemLinks system;
  return Installed() != nullptr ? *Installed() : system;
}

void SetDeviceLinks(DeviceLinks* links) { Installed() = links; }

}  // namespace outrig::platform
