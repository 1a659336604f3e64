/*
 * Checks how a queue shared by another computer is found and connected to, against real smbd
 * servers. The fixture publishes a spooler file for PC7 and gives this computer a profile of its
 * own. One test connects the same device twice, by the wizard and by the command line, and demands
 * identical spooler files and the same notice level. The others call the queue reader directly to
 * tell failure causes apart and to cut a wait short.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWizard>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "config/folders.h"
#include "net/remote_computer.h"
#include "platform/files/file_system.h"
#include "platform/network/network_cancel.h"
#include "platform/smb/smb_file_system.h"
#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/qt/modal_driver.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CNetConnect.h"
#include "ui/CPlotterWizard.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;

// PC7's spooler file as the network sees it. It lists two queues, but Private has no
// DBFolderRemote; the wizard test expects Cutter to be the one queue shown.
const std::string kPc7 =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nPrivate=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nLine=COM1:\r\nCDriver=Gerber\r\n"
    "[\\\\PC7\\Private]\r\nType=Plot\r\nDBFolder=C:\\Q\\Private\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

class ConnectSmbTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the lines
    // below would go on to use a sandbox that may not exist.
    if (IsSkipped()) return;
    // This computer is TESTPC, with folders of its own; the account that
    // reads PC7's share keeps its credentials in this machine's folders.
    machine_ = std::make_unique<ProfileSandbox>("TESTPC");
    // XDG_CONFIG_HOME is read after machine_ is made, because the credentials belong in that
    // profile's folders.
    sandbox().InstallCredentials(std::getenv("XDG_CONFIG_HOME"));
    sandbox().PutZeqFile("Zeq.ini", kPc7);
    UseSmbFiles();
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, so the sandbox can be null here and
    // machine_ empty.
    if (SmbSandbox::Get()) SmbSandbox::Get()->RemoveZeqFile("Zeq.ini");
    machine_.reset();
    SmbTest::TearDown();
  }
  std::string SpoolerText() const { return ReadWholeFile(SpoolerFolder() + "/Zeq.ini"); }

  std::unique_ptr<ProfileSandbox> machine_;
};

TEST_F(ConnectSmbTest, ADeviceOfPc7ThroughTheWizardAndThroughOutrigConnect) {
  // Declared outside the block because the registry is gone when the command runs; -1 shows that
  // no level was read.
  int managerLevel = -1;
  {
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard wizard(&registry);
    ScriptedPrompter prompter;
    wizard.SetPrompter(&prompter);
    ModalDriver driver;
    // Two steps wait on the same page. This condition holds as soon as the page opens, while
    // canFinish also needs the Finish button, which the chosen queue has to enable.
    auto netPage = [](CPlotterWizard* w) { return w->currentId() == ui::kPageNetConnect; };
    auto canFinish = [](CPlotterWizard* w) {
      return w->currentId() == ui::kPageNetConnect && w->button(QWizard::FinishButton)->isEnabled();
    };
    driver.On<CPlotterWizard>(
        "location",
        [](CPlotterWizard* w) {
          Control<QRadioButton>(w, 1014)->click();
          w->next();
        },
        {},
        [](CPlotterWizard* w) {
          return w->currentId() == ui::kPageLocation && w->button(QWizard::NextButton)->isEnabled();
        });
    driver.On<CPlotterWizard>(
        "connect",
        [](CPlotterWizard* w) {
          // Typed in lower case on purpose: the tree must still show the computer as PC7.
          Control<QLineEdit>(w, 1208)->setText("pc7");
          Control<QPushButton>(w, 1209)->click();
          // The computer is asked beside the window: wait for its answer.
          auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
          ASSERT_NE(page, nullptr);
          // The wait is capped at 10 s so that a lost answer fails the test instead of hanging it.
          // qWait keeps the event loop running, which lets the page receive its answer.
          QElapsedTimer clock;
          clock.start();
          while (page->Busy() && clock.elapsed() < 10000) QTest::qWait(2);
          ASSERT_FALSE(page->Busy());
          // The search is recursive because queues are children of their computer's item, not
          // top-level items.
          auto found = Control<QTreeWidget>(w, 1125)->findItems("Cutter", Qt::MatchExactly | Qt::MatchRecursive);
          ASSERT_EQ(found.size(), 1);
          EXPECT_EQ(found.front()->parent()->text(0), "PC7");
          // A count of 1 proves that Private was left out.
          EXPECT_EQ(found.front()->parent()->childCount(), 1);
          Control<QTreeWidget>(w, 1125)->clearSelection();
          found.front()->setSelected(true);
        },
        {}, netPage);
    driver.On<CPlotterWizard>(
        "finish", [](CPlotterWizard* w) { w->button(QWizard::FinishButton)->click(); }, {}, canFinish);
    driver.Start();
    wizard.exec();
    ASSERT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_TRUE(prompter.asked().empty());
    // What the device manager tells the spooler when it closes after this.
    managerLevel = registry.GetChangeLevel();
  }
  EXPECT_EQ(managerLevel, 4);
  const std::string text = SpoolerText();
  EXPECT_NE(text.find("[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[\\\\PC7]\r\nCutter=Plot\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[\\\\PC7\\Cutter]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"),
            std::string::npos)
      << text;

  // Starting from no spooler folder makes the comparison below meaningful; otherwise the wizard's
  // own file could satisfy it.
  std::filesystem::remove_all(SpoolerFolder());
  // The catcher has to be listening before the command starts, or the notice could be missed.
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered()) << "a private session bus";
  const ProgramResult r = RunOutrig({"connect", "PC7", "Cutter", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(SpoolerText(), text);
  // The spooler hears of it at the level the device manager would tell. The
  // command's notice comes on a connection of its own and is waited for.
  QTRY_VERIFY_WITH_TIMEOUT(!catcher.notices.empty(), 10000);
  std::vector<int> levels;
  for (const auto& n : catcher.notices) {
    if (n.message == 1025) levels.push_back(n.first);
  }
  // The braces make a list of one element, so with level 4 this expects {4}: a second 1025 notice
  // fails the test just as a wrong level does.
  EXPECT_EQ(levels, std::vector<int>{managerLevel});
}

// Each way a connection fails, against real computers: the cause is told
// apart, and every wait is bounded (1 s time-out in these tests).
TEST_F(ConnectSmbTest, AFailedConnectionKnowsItsCause) {
  struct Case {
    std::string computer;
    bool wrongPassword;
    ConnectOutcome outcome;
  };
  // PC7 appears twice, first with the installed credentials and last with a wrong password, so the
  // same computer gives both Found and AccessRefused.
  const Case cases[] = {
      {"PC7", false, ConnectOutcome::Found},
      {"PC8", false, ConnectOutcome::NoZeqShare},
      {kOffPc, false, ConnectOutcome::NoAnswer},
      {kSilentPc, false, ConnectOutcome::NoAnswer},
      {kUnknownPc, false, ConnectOutcome::NoSuchComputer},
      {"PC7", true, ConnectOutcome::AccessRefused},
  };
  const std::string credentials = std::string(std::getenv("XDG_CONFIG_HOME")) + "/outrig/credentials";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer + (c.wrongPassword ? " with a wrong password" : ""));
    if (c.wrongPassword) {
      WriteWholeFile(credentials, "username=zeqtest\npassword=not-the-password\n");
      // Owner read and write is mode 0600, so the password file is closed to other accounts.
      std::filesystem::permissions(credentials,
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    std::vector<QueueItem> items;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReadSharedQueues("Plot", "\\\\" + c.computer, items), c.outcome);
    EXPECT_LT(clock.elapsed(), 6000);
    // Queues may come back with Found alone; every other outcome must leave the list empty.
    EXPECT_EQ(items.empty(), c.outcome != ConnectOutcome::Found);
    if (c.wrongPassword) sandbox().InstallCredentials(std::getenv("XDG_CONFIG_HOME"));
  }
}

// A stop pressed while a computer that never answers is asked: the call ends
// at once instead of at its time-out.
TEST_F(ConnectSmbTest, AStopEndsTheWaitForASilentComputer) {
  // The time-out is raised to 20 s so that a call ending within 5 s can only have been ended by
  // the stop.
  ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "20000");
  platform::CancelToken stop;
  // The 300 ms delay lets the call below start waiting first. The thread holds stop by reference,
  // so it must be joined before stop goes away.
  std::thread presser([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.Cancel();
  });
  std::vector<QueueItem> items;
  QElapsedTimer clock;
  clock.start();
  ConnectOutcome outcome;
  {
    const platform::NetworkCancelScope scope(stop);
    outcome = ReadSharedQueues("Plot", std::string("\\\\") + kSilentPc, items);
  }
  // Read before the join, so that the figure covers the call and not the wait for the thread.
  const qint64 ms = clock.elapsed();
  presser.join();
  EXPECT_EQ(outcome, ConnectOutcome::Stopped);
  EXPECT_TRUE(items.empty());
  EXPECT_LT(ms, 5000) << "ended by the stop, not by the 20 s time-out";
  RecordProperty("ms_after_start", std::to_string(ms));
}

}  // namespace
}  // namespace outrig::test
