// `outrig check` and the spooler on a private session bus: whether one is
// listening is reported, and repairs tell it that the file changed.

#include <gtest/gtest.h>

#include <QTest>

#include "tests/ui/process.h"
#include "tests/support/qt/ui_fixture.h"

namespace outrig::test {
namespace {

class CheckBusTest : public UiTest {};

TEST_F(CheckBusTest, TheSpoolerIsAskedForAndToldOfRepairs) {
  // The repairs make the devices' missing queue folders: here they lie in
  // the sandbox, not at /q/.
  std::string text = std::string(kFiveDevices) + "[\\\\TESTPC\\Orphan]\r\nType=Plot\r\n";
  for (std::size_t at = text.find("=/q/"); at != std::string::npos; at = text.find("=/q/", at)) {
    text.replace(at + 1, 3, SpoolerFolder() + "/queues/");
  }
  WriteSpoolerFile(text);
  const QString file = QString::fromStdString(SpoolerFile());
  {
    SpoolerCatcher catcher;
    ASSERT_TRUE(catcher.registered());
    ProcessResult r = RunProcess(OUTRIG_PROGRAM, {"check", "--json", "--config", file});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\"orphan-section\"")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("spooler-not-listening")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("bus-unavailable")) << r.out.toStdString();

    r = RunProcess(OUTRIG_PROGRAM, {"check", "--fix", "--yes", "--config", file});
    EXPECT_TRUE(r.out.contains("orphan-section: fixed")) << r.out.toStdString();
    QTRY_COMPARE(catcher.notices.size(), 1u);
    EXPECT_EQ(catcher.notices[0].message, 1025);
    EXPECT_EQ(catcher.notices[0].first, 4);
  }
  // Once nobody owns the name, the check says so (the bus may take a
  // moment to let the name go).
  bool reported = false;
  for (int i = 0; i < 20 && !reported; ++i) {
    const ProcessResult r = RunProcess(OUTRIG_PROGRAM, {"check", "--json", "--config", file});
    reported = r.out.contains("\"spooler-not-listening\"");
    if (!reported) QTest::qWait(50);
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace outrig::test
