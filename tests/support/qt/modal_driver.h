#pragma once
// Drives modal windows from inside their own exec() loops, in order, without
// fixed sleeps: a 5 ms poll looks at QApplication::activeModalWidget(); when
// the next step's predicate holds, the step's action is queued (not run
// inside the poll), so an action that opens a further modal window does not
// stop the polling. A step that does not come in time closes every open
// modal dialog with done(Rejected), so the test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace outrig::test {

class ModalDriver : public QObject {
 public:
  using Match = std::function<bool(QWidget*)>;
  using Action = std::function<void(QWidget*)>;

  explicit ModalDriver(int stepTimeoutMs = 5000) : timeout_(stepTimeoutMs) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
  }

  ModalDriver& Step(QString what, Match match, Action action) {
    steps_.enqueue({std::move(what), std::move(match), std::move(action)});
    return *this;
  }

  // A step on the top modal widget of type T (with this object name, and
  // for which `extra` holds, when given).
  template <class T>
  ModalDriver& On(QString what, std::function<void(T*)> action, QString objectName = {},
                  std::function<bool(T*)> extra = {}) {
    return Step(
        std::move(what),
        [objectName, extra](QWidget* w) {
          T* t = qobject_cast<T*>(w);
          return t && (objectName.isEmpty() || t->objectName() == objectName) && (!extra || extra(t));
        },
        [action](QWidget* w) { action(qobject_cast<T*>(w)); });
  }

  void Start() {
    clock_.start();
    timer_.start();
  }
  bool AllStepsRan() const { return steps_.isEmpty() && failure_.isEmpty(); }
  QString Failure() const { return failure_; }

 private:
  struct Pending {
    QString what;
    Match match;
    Action action;
  };

  void Poll() {
    if (steps_.isEmpty()) {
      timer_.stop();
      return;
    }
    QWidget* top = QApplication::activeModalWidget();
    if (top && top->isVisible() && steps_.head().match(top)) {
      Pending s = steps_.dequeue();
      clock_.restart();
      QPointer<QWidget> guard(top);
      QTimer::singleShot(0, this, [s, guard] {
        if (guard) s.action(guard);
      });
      return;
    }
    if (clock_.elapsed() > timeout_) {
      failure_ = QStringLiteral("timed out waiting for: %1 (top modal: %2 \"%3\")")
                     .arg(steps_.head().what,
                          top ? QString::fromLatin1(top->metaObject()->className()) : QStringLiteral("none"),
                          top ? top->objectName() : QString());
      steps_.clear();
      timer_.stop();
      CloseAllModal();
    }
  }

  static void CloseAllModal() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) d->done(QDialog::Rejected);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  QQueue<Pending> steps_;
  QString failure_;
  int timeout_;
};

// Records every modal window that shows up and closes it at once: for calls
// that must show nothing.
class ModalWatch : public QObject {
 public:
  ModalWatch() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* top = QApplication::activeModalWidget();
      if (!top || !top->isVisible()) return;
      seen_ << QString::fromLatin1(top->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(top)) d->done(QDialog::Rejected);
    });
    timer_.start();
  }
  const QStringList& Seen() const { return seen_; }

 private:
  QTimer timer_;
  QStringList seen_;
};

}  // namespace outrig::test
