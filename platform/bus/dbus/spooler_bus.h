#pragma once
// The output spooler's change notice on the D-Bus session bus.
//
// The spooler owns the well-known name kSpoolerBusName and serves the object
// kSpoolerObjectPath with the interface kSpoolerInterface (named in
// platform/bus/spooler_notifier.h). The notice is the
// method call Notify(int message, int first, int second), sent without
// waiting for a reply and with autostart off, so that no spooler is started
// for it and nothing is seen when none runs. The device manager sends
// Notify(1025, change level, 0).

#include <QtDBus/qtdbusglobal.h>
#include <QObject>
#include <QDBusConnection>
#include <QString>

#include "platform/bus/spooler_notifier.h"

namespace outrig::ui {

using platform::kSpoolerBusName;
using platform::kSpoolerInterface;
using platform::kSpoolerMethod;
using platform::kSpoolerObjectPath;

inline constexpr int kBusAnswerTimeoutMs = platform::kSpoolerAnswerTimeoutMs;

// True when the session bus named by `address` (a D-Bus address list) answers
// its first handshake within `timeoutMs`. Transports this check does not know
// are let through. An empty address is no bus.
bool BusAnswers(const QString& address, int timeoutMs);

// Whether an output spooler owns kSpoolerBusName on the session bus: 1 yes,
// 0 no, -1 cannot tell (no bus, or no answer within `timeoutMs`).
int SpoolerListening(int timeoutMs = kBusAnswerTimeoutMs);

class DbusSpoolerNotifier final : public platform::SpoolerNotifier {
 public:
  explicit DbusSpoolerNotifier(int timeoutMs = kBusAnswerTimeoutMs) : timeoutMs_(timeoutMs) {}
  bool Post(int message, int first, int second) override;

 private:
  int timeoutMs_;
};

// The spooler's side, for `outrig watch` and the tests: owns the name and
// reports every notice it receives.
class SpoolerListener : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.outrig.OutputSpoolboard")

 public:
  explicit SpoolerListener(QObject* parent = nullptr) : QObject(parent) {}
  // Registers the object and the name on the session bus (or on `bus`);
  // false with a reason in `error` when either fails.
  bool Register(text::Phrase* error);
  bool Register(QDBusConnection bus, text::Phrase* error);

 public slots:
  Q_NOREPLY void Notify(int message, int first, int second);

 signals:
  void received(int message, int first, int second);
};

// `outrig watch`: owns the name on the session bus and hands each notice to
// `watch.notice` until it asks to end, the time is up or SIGINT comes. Makes
// the application object when there is none.
platform::WatchOutcome WatchSpooler(const platform::SpoolerWatch& watch);

}  // namespace outrig::ui
