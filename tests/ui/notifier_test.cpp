#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>
#include <cstring>

#include "platform/spooler_notifier.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/process.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dbus/spooler_bus.h"

namespace outrig::test {
namespace {

// A socket that takes connections and never says a word: a hung bus.
class SilentSocket {
 public:
  explicit SilentSocket(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0;
  }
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
  const Case cases[] = {
      {"no address", QString(), false},
      {"no transport", QStringLiteral("nonsense"), false},
      {"missing socket", QString::fromStdString("unix:path=" + (folder / "missing")), false},
      {"hung bus", hung.Address(), false},
      {"live bus", live, true},
      {"missing then live", QString::fromStdString("unix:path=" + (folder / "missing")) + ";" + live, true},
      {"unknown transport", QStringLiteral("autolaunch:"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::BusAnswers(c.address, 200), c.answers) << c.name;
}

TEST(SpoolerBus, AHungBusGivesUpInsteadOfSending) {
  TempFolder folder;
  SilentSocket hung(folder / "hung");
  ASSERT_TRUE(hung.ok());
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", hung.Address().toStdString());
  ui::DbusSpoolerNotifier notifier(100);
  EXPECT_FALSE(notifier.Post(1025, 4, 0));
}

TEST(SpoolerBus, TheNoticeReachesTheSpoolersName) {
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered());
  ui::DbusSpoolerNotifier notifier;
  EXPECT_TRUE(notifier.Post(1025, 3, 0));
  QTRY_COMPARE(catcher.notices.size(), 1u);
  EXPECT_EQ(catcher.notices[0].message, 1025);
  EXPECT_EQ(catcher.notices[0].first, 3);
  EXPECT_EQ(catcher.notices[0].second, 0);
}

TEST(SpoolerBus, WithoutANotifierNothingIsSent) {
  platform::SpoolerNotifier* module = &platform::ThisSpoolerNotifier();
  platform::SetSpoolerNotifier(nullptr);
  EXPECT_FALSE(platform::NotifySpooler(4));
  platform::SetSpoolerNotifier(module);
  EXPECT_EQ(&platform::ThisSpoolerNotifier(), module);
}

TEST(SpoolerBus, OutrigWatchPrintsEachNotice) {
  ASSERT_FALSE(PrivateSessionBus().empty());
  QProcess watch;
  watch.start(OUTRIG_PROGRAM, {"watch", "--count", "2", "--timeout-ms", "10000"});
  ASSERT_TRUE(watch.waitForStarted());
  QByteArray out;
  while (!out.contains("watching") && watch.waitForReadyRead(10000)) out += watch.readAllStandardOutput();
  ASSERT_TRUE(out.contains("watching org.outrig.OutputSpoolboard")) << out.toStdString();
  ui::DbusSpoolerNotifier notifier;
  EXPECT_TRUE(notifier.Post(1025, 4, 0));
  EXPECT_TRUE(notifier.Post(1025, 2, 0));
  ASSERT_TRUE(watch.waitForFinished(10000));
  out += watch.readAllStandardOutput();
  EXPECT_EQ(watch.exitCode(), 0);
  EXPECT_TRUE(out.contains("notice message=1025 first=4 second=0\nnotice message=1025 first=2 second=0\n"))
      << out.toStdString();
}

class ProgramNoticeTest : public UiTest {};

TEST_F(ProgramNoticeTest, OutrigSettingsTellsTheSpooler) {
  WriteSpoolerFile(kFiveDevices);
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered());
  const ProcessResult r = RunProcess(OUTRIG_PROGRAM, {"settings", "B", "--config", QString::fromStdString(SpoolerFile()), "Baud=19200"});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
  QTRY_COMPARE(catcher.notices.size(), 1u);
  EXPECT_EQ(catcher.notices[0].message, 1025);
  EXPECT_EQ(catcher.notices[0].first, 2);
}

}  // namespace
}  // namespace outrig::test
