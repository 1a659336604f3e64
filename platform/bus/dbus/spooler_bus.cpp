/*
 * Carries the spooler's change notice over the D-Bus session bus, for both the sending and the
 * receiving side. Post and SpoolerListening first probe the bus address with a raw socket and a
 * time limit (BusAnswers, ProbeEntry, HandshakeAnswers), and go on to QtDBus when that probe lets
 * the address through. WatchSpooler is the receiving side: its SpoolerListener registers the
 * object and then the name, and an event loop runs until a notice, the timer or SIGINT ends it.
 * The three entry points make a temporary QCoreApplication when the process has none.
 */
#include "platform/bus/dbus/spooler_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>
#include <netdb.h>
#include <csignal>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusError>
#include <QDBusMessage>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/unique_fd.h"

namespace outrig::ui {
namespace {

// Stops at 0 because poll() takes a negative timeout as "wait for ever". With a limit of 300 ms,
// 120 ms elapsed leaves 180, and 310 ms elapsed gives 0, which makes poll() look once and return.
int RemainingMs(const QElapsedTimer& clock, int timeoutMs) {
  const qint64 left = timeoutMs - clock.elapsed();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Each round asks for the time that is left, not the full limit, so a run of signals interrupting
// poll() cannot stretch the deadline.
bool WaitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int rc = ::poll(&p, 1, RemainingMs(clock, timeoutMs));
    // poll() also wakes for POLLERR or POLLHUP, which were not asked for; when they come alone,
    // the descriptor counts as not ready.
    if (rc > 0) return (p.revents & events) != 0;
    if (rc == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Connects without blocking longer than the deadline.
bool ConnectBounded(int fd, const sockaddr* addr, socklen_t len, const QElapsedTimer& clock, int timeoutMs) {
  if (::connect(fd, addr, len) == 0) return true;
  if (errno != EINPROGRESS && errno != EAGAIN) return false;
  if (!WaitFor(fd, POLLOUT, clock, timeoutMs)) return false;
  int err = 0;
  socklen_t errLen = sizeof err;
  // Writable means the attempt is over, not that it succeeded: a refused connection wakes poll()
  // too, and SO_ERROR tells the two apart.
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0;
}

// The bus's first answer: after the credentials byte and an AUTH line, a
// live bus replies with a line ("OK ...", "REJECTED ...").
bool HandshakeAnswers(int fd, const QElapsedTimer& clock, int timeoutMs) {
  QByteArray hello(1, '\0');
  // The user id is sent as the hex form of its decimal digits: uid 1000 becomes the text "1000"
  // and then "31303030".
  hello += "AUTH EXTERNAL " + QByteArray::number(static_cast<qulonglong>(::getuid())).toHex() + "\r\n";
  qsizetype sent = 0;
  while (sent < hello.size()) {
    if (!WaitFor(fd, POLLOUT, clock, timeoutMs)) return false;
    // MSG_NOSIGNAL turns a peer that has closed into an EPIPE error; without it SIGPIPE could end
    // the whole process.
    const ssize_t n = ::send(fd, hello.constData() + sent, static_cast<size_t>(hello.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    // A short send moves on by what was taken; after EINTR or EAGAIN nothing is added and the loop
    // waits for room again, still against the same clock.
    if (n > 0) sent += n;
  }
  if (!WaitFor(fd, POLLIN, clock, timeoutMs)) return false;
  char reply[64];
  const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
  // The text of the reply is not looked at, so a "REJECTED" line counts as alive as well. Zero
  // bytes mean the other end closed without answering.
  return n > 0;
}

QString Unescape(const QString& value) { return QUrl::fromPercentEncoding(value.toUtf8()); }

// One entry of an address list: "transport:key=value,key=value".
// 1: answers, 0: does not, -1: a transport this check does not know.
int ProbeEntry(const QString& entry, int timeoutMs) {
  const qsizetype colon = entry.indexOf(QLatin1Char(':'));
  // An entry without a colon names no transport; it counts as not answering rather than as
  // unknown, so it cannot let an address through.
  if (colon < 0) return 0;
  const QString transport = entry.left(colon);
  QString path, abstract, host, port;
  for (const QString& pair : entry.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = pair.left(eq);
    // Unescaped after the splitting, so that an escaped comma (%2C) inside a value does not cut
    // the pair in two.
    const QString value = Unescape(pair.mid(eq + 1));
    if (key == QLatin1String("path")) path = value;
    else if (key == QLatin1String("abstract")) abstract = value;
    else if (key == QLatin1String("host")) host = value;
    else if (key == QLatin1String("port")) port = value;
  }
  // Started anew for each entry: connecting, sending and waiting for the reply share one limit,
  // but a dead entry does not use up the time of the next one.
  QElapsedTimer clock;
  clock.start();
  if (transport == QLatin1String("unix") && (!path.isEmpty() || !abstract.isEmpty())) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = (path.isEmpty() ? abstract : path).toLocal8Bit();
    // Leaves room for one NUL, before an abstract name or after a path. With the 108 bytes Linux
    // gives sun_path, a name of 106 bytes passes and one of 107 is refused.
    if (static_cast<size_t>(name.size()) + 1 >= sizeof addr.sun_path) return 0;
    const size_t offset = path.isEmpty() ? 1 : 0;  // abstract names start with a NUL byte
    std::memcpy(addr.sun_path + offset, name.constData(), static_cast<size_t>(name.size()));
    // The length has to be exact, because the kernel counts each byte given as part of an abstract
    // name. A path of 15 bytes gives 2 + 0 + 15 + 1 = 18, counting its closing NUL; an abstract
    // name of 15 gives 2 + 1 + 15 + 0 = 18, counting its leading one.
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                 static_cast<size_t>(name.size()) + (offset ? 0 : 1));
    // Non-blocking, so that connect() returns at once and the waiting happens in WaitFor, where
    // the deadline applies.
    platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return 0;
    return ConnectBounded(fd.get(), reinterpret_cast<const sockaddr*>(&addr), len, clock, timeoutMs) &&
                   HandshakeAnswers(fd.get(), clock, timeoutMs)
               ? 1
               : 0;
  }
  if (transport == QLatin1String("tcp") && !port.isEmpty()) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // The port must be a number; a service name makes getaddrinfo fail instead of being looked up.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray h = (host.isEmpty() ? QStringLiteral("localhost") : host).toLocal8Bit();
    if (::getaddrinfo(h.constData(), port.toLatin1().constData(), &hints, &found) != 0) return 0;
    // Frees the address list on both ways out, including the early return from inside the loop.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    // The addresses of one host share the entry's clock: time spent on the first is missing for
    // the second.
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
      platform::UniqueFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
      if (fd.get() < 0) continue;
      if (ConnectBounded(fd.get(), ai->ai_addr, ai->ai_addrlen, clock, timeoutMs) &&
          HandshakeAnswers(fd.get(), clock, timeoutMs))
        return 1;
    }
    return 0;
  }
  // Also reached by a "unix" entry with neither path nor abstract, and by a "tcp" entry without a
  // port: there is nothing to connect to, so the decision is left to QtDBus.
  return -1;
}

// On Linux the main thread's id equals the process id. The callers check this before making a
// QCoreApplication, which Qt expects to be created on the main thread.
bool OnMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

// Ctrl-C reaches the watch's event loop through a pipe: the handler only
// writes a byte.
int g_interruptPipe[2] = {-1, -1};

// Runs as a signal handler, where few calls are allowed; write() is one of them, while quitting a
// Qt event loop is not. The notifier in WatchSpooler does that part.
void OnInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_interruptPipe[1], &byte, 1);
}

}  // namespace

bool BusAnswers(const QString& address, int timeoutMs) {
  bool unknown = false;
  for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int rc = ProbeEntry(entry.trimmed(), timeoutMs);
    if (rc == 1) return true;
    if (rc < 0) unknown = true;
  }
  // Reached when no entry answered. For "unix:path=/x;autolaunch:" with nothing at /x the results
  // are 0 and -1, so the address is let through; with the first entry alone the answer is false.
  return unknown;
}

bool DbusSpoolerNotifier::Post(int message, int first, int second) {
  // A bus that accepts and never answers would hold the first connection
  // for tens of seconds; look first, with a bound.
  if (!BusAnswers(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), timeoutMs_)) return false;

  // QtDBus wants an application object; the command line has none.
  std::unique_ptr<QCoreApplication> ownApp;
  if (!QCoreApplication::instance()) {
    if (!OnMainThread()) return false;
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char arg0[] = "outrig";
    static char* argv[] = {arg0, nullptr};
    ownApp = std::make_unique<QCoreApplication>(argc, argv);
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kSpoolerBusName), QString::fromLatin1(kSpoolerObjectPath),
                                     QString::fromLatin1(kSpoolerInterface), QString::fromLatin1(kSpoolerMethod));
  // Three ints in this order form the signature of SpoolerListener::Notify; QtDBus matches a call
  // to a slot by its argument types.
  call << message << first << second;
  call.setAutoStartService(false);
  // send() asks for no reply and only hands the message to QtDBus's own
  // thread; the command line ends (and takes that thread down) right after.
  // A call to the bus itself on the same connection returns only once every
  // message before it is out, so the notice is delivered before Post says so.
  if (!bus.send(call)) return false;
  const QDBusMessage roundTrip = bus.call(
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
      QDBus::Block, timeoutMs_);
  // A timeout or a refusal comes back as an error message, so Post then reports false even though
  // the notice itself may have gone out.
  return roundTrip.type() == QDBusMessage::ReplyMessage;
}

// Asks the bus who owns the name rather than calling the spooler, so a spooler that is busy still
// counts as listening. The limit applies to the probe and again to the question.
int SpoolerListening(int timeoutMs) {
  if (!BusAnswers(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), timeoutMs)) return -1;
  std::unique_ptr<QCoreApplication> ownApp;
  if (!QCoreApplication::instance()) {
    if (!OnMainThread()) return -1;
    static int argc = 1;
    static char arg0[] = "outrig";
    static char* argv[] = {arg0, nullptr};
    ownApp = std::make_unique<QCoreApplication>(argc, argv);
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return -1;
  QDBusMessage ask =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << QString::fromLatin1(kSpoolerBusName);
  const QDBusMessage reply = bus.call(ask, QDBus::Block, timeoutMs);
  // An error or an empty reply gives -1, which keeps "could not ask" apart from a clear "nobody
  // owns it".
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  return reply.arguments().first().toBool() ? 1 : 0;
}

bool SpoolerListener::Register(text::Phrase* error) { return Register(QDBusConnection::sessionBus(), error); }

bool SpoolerListener::Register(QDBusConnection bus, text::Phrase* error) {
  if (!bus.isConnected()) {
    if (error) *error = {SHOWN_TEXT("Core", "no session bus: %1"), {bus.lastError().message().toStdString()}};
    return false;
  }
  // The object comes before the name: a sender that sees the name owned can call at once, and the
  // object must already be there to take the call.
  if (!bus.registerObject(QString::fromLatin1(kSpoolerObjectPath), this, QDBusConnection::ExportAllSlots)) {
    if (error) {
      *error = {SHOWN_TEXT("Core", "cannot register the object: %1"), {bus.lastError().message().toStdString()}};
    }
    return false;
  }
  // Asked for without queueing, so that a name someone else owns is refused
  // at once, with who owns it.
  const QString name = QString::fromLatin1(kSpoolerBusName);
  QDBusConnectionInterface* daemon = bus.interface();
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      daemon ? daemon->registerService(name, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement)
             : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    if (error) {
      const std::string owned = kSpoolerBusName;
      if (!reply.isValid()) {
        const QString why = reply.error().message();
        *error = why.isEmpty()
                     ? text::Phrase{SHOWN_TEXT("Core", "cannot own the name %1: the bus did not answer"), {owned}}
                     : text::Phrase{SHOWN_TEXT("Core", "cannot own the name %1: %2"), {owned, why.toStdString()}};
      } else if (const QDBusReply<uint> pid = daemon->servicePid(name); pid.isValid()) {
        *error = {SHOWN_TEXT("Core",
                             "cannot own the name %1: another program owns it (process %2): a running output "
                             "spooler or another 'outrig watch'; end it first"),
                  {owned, std::to_string(pid.value())}};
      } else {
        *error = {SHOWN_TEXT("Core",
                             "cannot own the name %1: another program owns it: a running output spooler or "
                             "another 'outrig watch'; end it first"),
                  {owned}};
      }
    }
    // Takes back the first step when the second fails; otherwise the path would stay occupied and
    // another Register on this connection would be refused.
    bus.unregisterObject(QString::fromLatin1(kSpoolerObjectPath));
    return false;
  }
  return true;
}

// QtDBus calls this slot for an incoming notice; the signal passes it on, so the listener needs to
// know nothing of the watch.
void SpoolerListener::Notify(int message, int first, int second) { emit received(message, first, second); }

platform::WatchOutcome WatchSpooler(const platform::SpoolerWatch& watch) {
  using platform::WatchEnd;
  std::unique_ptr<QCoreApplication> ownApp;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char arg0[] = "outrig";
    static char* argv[] = {arg0, nullptr};
    ownApp = std::make_unique<QCoreApplication>(argc, argv);
  }
  SpoolerListener listener;
  text::Phrase error;
  if (!listener.Register(&error)) return {WatchEnd::Failed, error.Filled(), 0, error};
  if (g_interruptPipe[0] < 0 && ::pipe2(g_interruptPipe, O_CLOEXEC) != 0) {
    return {WatchEnd::Failed, {}, errno, {}};
  }
  // Doubles as "nothing has ended the watch yet": the timer just quits the loop and leaves this
  // value, while the other two handlers overwrite it.
  WatchEnd end = WatchEnd::TimeUp;
  QEventLoop loop;
  QSocketNotifier interrupt(g_interruptPipe[0], QSocketNotifier::Read);
  QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, [&] {
    end = WatchEnd::Interrupted;
    loop.quit();
  });
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previous);

  QObject::connect(&listener, &SpoolerListener::received, &loop, [&](int message, int first, int second) {
    // Once the watch has been ended or interrupted, a notice still being delivered is dropped
    // instead of reaching the callback again.
    if (end == WatchEnd::TimeUp && !watch.notice(message, first, second)) {
      end = WatchEnd::Ended;
      loop.quit();
    }
  });
  QTimer timeUp;
  // With a timeout of 0 the timer is never started, and the loop runs until the callback returns
  // false or SIGINT arrives.
  if (watch.timeout.count() > 0) {
    timeUp.setSingleShot(true);
    QObject::connect(&timeUp, &QTimer::timeout, &loop, [&] { loop.quit(); });
    timeUp.start(watch.timeout);
  }
  // Called when the name, the signal handler and the connections are in place, so a notice sent in
  // response to this call is not lost: it waits for the loop to start.
  if (watch.watching) watch.watching();
  loop.exec();
  ::sigaction(SIGINT, &previous, nullptr);
  return {end, {}, 0, {}};
}

}  // namespace outrig::ui
