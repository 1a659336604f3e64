/*
 * Sends spooler notices over D-Bus and checks that they arrive, and that a dead or silent bus
 * makes the sender give up instead of hanging. A notice is three numbers, message, first and
 * second, which DbusSpoolerNotifier::Post sends to the spooler's bus name. The receiver is a
 * SpoolerCatcher in this process or `outrig watch` in a child process. It must own the name before
 * anything is posted, so tests wait for registered() or for the word "watching" first. The watch
 * tests also pin down its output, its exit codes and what it says on stderr.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <vector>

#include "platform/bus/spooler_notifier.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/process.h"
#include "tests/support/qt/ui_fixture.h"
#include "platform/bus/dbus/spooler_bus.h"

namespace outrig::test {
namespace {

// A socket that takes connections and never says a word: a hung bus.
class SilentSocket {
 public:
  // The socket listens but accept is not called. The kernel still completes connections into the
  // queue of 8, so a client gets connected and then waits for a reply that does not come. The
  // caller must check ok() before using the address.
  explicit SilentSocket(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // One byte less than the field is copied; as addr starts zeroed, the path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0;
  }
  // Closing a Unix socket leaves its file behind, so the path is unlinked too. In the tests the
  // folder is declared before the socket and therefore outlives it.
  ~SilentSocket() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  bool ok() const { return ok_; }
  QString Address() const { return QString::fromStdString("unix:path=" + path_); }

 private:
  std::string path_;
  int fd_ = -1;
  bool ok_ = false;
};

TEST(SpoolerBus, OnlyABusThatAnswersCounts) {
  TempFolder folder;
  SilentSocket hung(folder / "hung");
  ASSERT_TRUE(hung.ok());
  const QString live = QString::fromStdString(PrivateSessionBus());
  ASSERT_FALSE(live.isEmpty());
  struct Case {
    const char* name;
    QString address;
    bool answers;
  };
  // A missing socket fails on connecting, while the hung one connects and has to run into the time
  // limit. Semicolons separate alternatives in a D-Bus address, so a dead first entry must not
  // hide a live second one. The last case shows that an address with another transport is let
  // through as answering.
  const Case cases[] = {
      {"no address", QString(), false},
      {"no transport", QStringLiteral("nonsense"), false},
      {"missing socket", QString::fromStdString("unix:path=" + (folder / "missing")), false},
      {"hung bus", hung.Address(), false},
      {"live bus", live, true},
      {"missing then live", QString::fromStdString("unix:path=" + (folder / "missing")) + ";" + live, true},
      {"unknown transport", QStringLiteral("autolaunch:"), true},
  };
  // 200 is the time limit in milliseconds; the hung bus would otherwise hold the test up.
  for (const Case& c : cases) EXPECT_EQ(ui::BusAnswers(c.address, 200), c.answers) << c.name;
}

TEST(SpoolerBus, AHungBusGivesUpInsteadOfSending) {
  TempFolder folder;
  SilentSocket hung(folder / "hung");
  ASSERT_TRUE(hung.ok());
  // Set before the notifier is made, so that the session bus it finds is the silent socket. With a
  // limit of 100 ms Post must come back with false.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", hung.Address().toStdString());
  ui::DbusSpoolerNotifier notifier(100);
  EXPECT_FALSE(notifier.Post(1025, 4, 0));
}

TEST(SpoolerBus, TheNoticeReachesTheSpoolersName) {
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered());
  ui::DbusSpoolerNotifier notifier;
  EXPECT_TRUE(notifier.Post(1025, 3, 0));
  // The catcher lives in this process, so its notice comes in through the event loop. QTRY_COMPARE
  // keeps that loop running while it waits; a plain comparison could look too early.
  QTRY_COMPARE(catcher.notices.size(), 1u);
  EXPECT_EQ(catcher.notices[0].message, 1025);
  EXPECT_EQ(catcher.notices[0].first, 3);
  EXPECT_EQ(catcher.notices[0].second, 0);
}

TEST(SpoolerBus, WithoutANotifierNothingIsSent) {
  // The notifier is shared by the whole process, so the installed one is remembered and put back
  // for later tests. The check in between is an EXPECT: a failing ASSERT would return before the
  // restoring line.
  platform::SpoolerNotifier* module = &platform::ThisSpoolerNotifier();
  platform::SetSpoolerNotifier(nullptr);
  EXPECT_FALSE(platform::NotifySpooler(4));
  platform::SetSpoolerNotifier(module);
  EXPECT_EQ(&platform::ThisSpoolerNotifier(), module);
}

TEST(SpoolerBus, OutrigWatchPrintsEachNotice) {
  ASSERT_FALSE(PrivateSessionBus().empty());
  QProcess watch;
  // The watch ends by itself after the second notice; the timeout ends it should one get lost.
  watch.start(OUTRIG_PROGRAM, {"watch", "--count", "2", "--timeout-ms", "10000"});
  ASSERT_TRUE(watch.waitForStarted());
  QByteArray out;
  while (!out.contains("watching") && watch.waitForReadyRead(10000)) out += watch.readAllStandardOutput();
  // The word appears once the watch owns the name. Posting before that could send the notice to
  // nobody.
  ASSERT_TRUE(out.contains("watching org.outrig.OutputSpoolboard")) << out.toStdString();
  ui::DbusSpoolerNotifier notifier;
  EXPECT_TRUE(notifier.Post(1025, 4, 0));
  EXPECT_TRUE(notifier.Post(1025, 2, 0));
  ASSERT_TRUE(watch.waitForFinished(10000));
  out += watch.readAllStandardOutput();
  EXPECT_EQ(watch.exitCode(), 0);
  // Both lines are matched as one text, which also proves their order: 4 was posted first, then 2.
  EXPECT_TRUE(out.contains("notice message=1025 first=4 second=0\nnotice message=1025 first=2 second=0\n"))
      << out.toStdString();
}

// Starts `outrig watch ARGS` and waits until it owns the name.
bool StartWatch(QProcess& watch, const QStringList& args, QByteArray& out) {
  watch.start(OUTRIG_PROGRAM, QStringList{"watch"} + args);
  if (!watch.waitForStarted()) return false;
  // The loop ends when the word has come, or when nothing more arrives within 10 seconds or the
  // process is gone. Whatever was read stays in out, so callers add later output to it instead of
  // starting anew.
  while (!out.contains("watching") && !out.contains("\"watching\"") && watch.waitForReadyRead(10000)) {
    out += watch.readAllStandardOutput();
  }
  return out.contains("watching");
}

TEST(SpoolerBus, OutrigWatchEndsWithTheStatusOfWhatHappened) {
  ASSERT_FALSE(PrivateSessionBus().empty());
  struct Case {
    const char* what;
    QStringList args;
    int notices;  // sent once it watches
    int exitCode;
    const char* err;  // part of stderr; empty: none
  };
  // Without --count one notice before the time is up is enough for exit code 0, and none gives 1.
  // With --count 3 a single notice is too few and gives 1, while reaching the count ends the watch
  // early with 0. The last case also covers the --name=value spelling.
  const Case cases[] = {
      {"time up after a notice", {"--timeout-ms", "1500"}, 1, 0, ""},
      {"time up without a notice", {"--timeout-ms", "200"}, 0, 1, "outrig watch: no notice came within 200 ms"},
      {"time up before the count",
       {"--count", "3", "--timeout-ms", "1000"},
       1,
       1,
       "outrig watch: 1 of 3 notices came within 1000 ms"},
      {"the count reached", {"--count=2", "--timeout-ms=10000"}, 2, 0, ""},
  };
  for (const Case& c : cases) {
    QProcess watch;
    QByteArray out;
    ASSERT_TRUE(StartWatch(watch, c.args, out)) << c.what << ": " << out.toStdString();
    ui::DbusSpoolerNotifier notifier;
    for (int i = 0; i < c.notices; ++i) EXPECT_TRUE(notifier.Post(1025, i, 0)) << c.what;
    ASSERT_TRUE(watch.waitForFinished(10000)) << c.what;
    out += watch.readAllStandardOutput();
    const QByteArray err = watch.readAllStandardError();
    EXPECT_EQ(watch.exitCode(), c.exitCode) << c.what << "\n" << err.toStdString();
    EXPECT_EQ(out.count("notice message=1025"), c.notices) << c.what << "\n" << out.toStdString();
    // An empty text needs its own branch: contains("") is true for any output, so it would not
    // notice unwanted messages.
    if (*c.err == '\0') {
      EXPECT_TRUE(err.isEmpty()) << c.what << ": " << err.toStdString();
    } else {
      EXPECT_TRUE(err.contains(c.err)) << c.what << ": " << err.toStdString();
    }
  }
}

TEST(SpoolerBus, OutrigWatchJsonIsOneObjectALine) {
  ASSERT_FALSE(PrivateSessionBus().empty());
  QProcess watch;
  QByteArray out;
  ASSERT_TRUE(StartWatch(watch, {"--json", "--count", "2", "--timeout-ms", "10000"}, out)) << out.toStdString();
  ui::DbusSpoolerNotifier notifier;
  EXPECT_TRUE(notifier.Post(1025, 4, 0));
  EXPECT_TRUE(notifier.Post(1025, 2, 0));
  ASSERT_TRUE(watch.waitForFinished(10000));
  out += watch.readAllStandardOutput();
  EXPECT_EQ(watch.exitCode(), 0);
  // Without trimmed() the final newline would yield an empty fourth line. The three expected are
  // the "watching" object and two notices.
  const QList<QByteArray> lines = out.trimmed().split('\n');
  // Fatal, because the checks below index up to objects[2].
  ASSERT_EQ(lines.size(), 3) << out.toStdString();
  std::vector<QJsonObject> objects;
  for (const QByteArray& line : lines) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    ASSERT_TRUE(doc.isObject()) << line.toStdString();
    objects.push_back(doc.object());
  }
  EXPECT_EQ(objects[0]["event"].toString(), "watching");
  EXPECT_EQ(objects[0]["name"].toString(), ui::kSpoolerBusName);
  for (int i : {1, 2}) {
    EXPECT_EQ(objects[i]["event"].toString(), "notice");
    EXPECT_EQ(objects[i]["message"].toInt(), 1025);
    EXPECT_EQ(objects[i]["second"].toInt(), 0);
  }
  EXPECT_EQ(objects[1]["first"].toInt(), 4);
  EXPECT_EQ(objects[2]["first"].toInt(), 2);
}

TEST(SpoolerBus, ASecondWatchSaysWhoOwnsTheNameAndCtrlCEndsTheFirst) {
  ASSERT_FALSE(PrivateSessionBus().empty());
  QProcess first;
  QByteArray out;
  // Started with neither count nor timeout, so it keeps the name until the signal further down
  // ends it.
  ASSERT_TRUE(StartWatch(first, {}, out)) << out.toStdString();
  QProcess second;
  second.start(OUTRIG_PROGRAM, {"watch", "--timeout-ms", "5000"});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 1);
  const std::string err = second.readAllStandardError().toStdString();
  // The message must carry the first watch's process id, so the user can tell which program to
  // end.
  EXPECT_NE(err.find("outrig watch: cannot own the name org.outrig.OutputSpoolboard: another program owns it "
                     "(process " +
                     std::to_string(first.processId()) + ")"),
            std::string::npos)
      << err;
  ::kill(static_cast<pid_t>(first.processId()), SIGINT);
  ASSERT_TRUE(first.waitForFinished(10000));
  // NormalExit shows that the process handled SIGINT and left by itself; a process killed by the
  // signal would report CrashExit. The code follows the shell's custom of 128 plus the signal
  // number: 128 + 2 = 130.
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 130);
}

class ProgramNoticeTest : public UiTest {};

TEST_F(ProgramNoticeTest, OutrigSettingsTellsTheSpooler) {
  WriteSpoolerFile(kFiveDevices);
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered());
  // The catcher already owns the name when the command runs, so the notice has a receiver.
  // --config points the command at the fixture's file, and the single changed setting must bring
  // one notice.
  const ProcessResult r =
      RunProcess(OUTRIG_PROGRAM, {"settings", "B", "--config", QString::fromStdString(SpoolerFile()), "Baud=19200"});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
  QTRY_COMPARE(catcher.notices.size(), 1u);
  EXPECT_EQ(catcher.notices[0].message, 1025);
  EXPECT_EQ(catcher.notices[0].first, 2);
}

}  // namespace
}  // namespace outrig::test
