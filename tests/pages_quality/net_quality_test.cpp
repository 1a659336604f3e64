// The network page against a network that never answers (the window keeps
// working, Stop ends the walk) and a computer with hundreds of queues (all
// listed, the page still usable, the one chosen is the one added).

#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <iostream>
#include <thread>

#include "platform/files/file_system.h"
#include "platform/network/network_cancel.h"
#include "platform/network/network_enumerator.h"
#include "tests/support/installed.h"
#include "tests/support/qt/pages_fixture.h"
#include "tests/support/registry_fixture.h"
#include "ui/CNetConnect.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;

// A network whose first answer never comes: opening the top level waits
// until the walk is stopped.
class SilentNetwork final : public platform::NetworkEnumerator {
 public:
  // Polls the token every 2 ms and fills no enumeration, so a cancelled token is the one way out
  // and the walk gets nothing to read from. The loop handles no events, so it has to run on
  // another thread than the window for the test's steps to go on meanwhile.
  platform::EnumStatus Open(const platform::NetworkResource*, const platform::CancelToken& cancel,
                            std::unique_ptr<platform::NetworkEnumeration>&) override {
    waiting = true;
    while (!cancel.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    waiting = false;
    return platform::EnumStatus::Cancelled;
  }
  // True while Open sits in its loop. The steps read it in their conditions from the window's
  // thread while Open writes it from its own, hence the atomic.
  std::atomic<bool> waiting{false};
};

class NetQualityTest : public PagesTest {
 protected:
  static QTreeWidget* Tree(QWidget* w) { return Control<QTreeWidget>(w, 1125); }
  // Null when another page is current, so a condition that may be asked on another page tests
  // OnPage first, as the one for "after Stop" does.
  static ui::CNetConnect* Page(CPlotterWizard* w) { return qobject_cast<ui::CNetConnect*>(w->currentPage()); }

  // The location page with "Network Computer", then `steps`.
  bool Run(const std::function<void(ModalDriver&)>& steps, DeviceRegistry& registry) {
    // Steps are queued in order: the location page first, then the caller's. exec() returns once
    // the dialog is closed, so Start has to come before it and the last step must close the
    // wizard. Variables that the steps capture by reference stay alive meanwhile.
    CPlotterWizard wizard(&registry);
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    ChooseNetworkComputer(driver);
    steps(driver);
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(prompter_.unused(), 0u);
    return wizard.Finished();
  }

  // Members are destroyed in reverse order, so the two Installed guards go before the objects
  // whose addresses they were given. Declaring them first would turn that round.
  MemoryRemoteFiles remote_;
  SilentNetwork network_;
  const Installed<platform::SetRemoteFiles> installedRemote_{&remote_};
  const Installed<platform::SetNetwork> installedNetwork_{&network_};
};

TEST_F(NetQualityTest, TheWindowWorksWhileTheNetworkNeverAnswersAndStopEndsTheWalk) {
  DeviceRegistry registry("Plot");
  Load(registry);
  // Raised by a timer that the second step starts and checked in the third, so it has to outlive
  // both. Exactly 1 means that the event loop ran in between and the timer fired once.
  int ticks = 0;
  Run(
      [&](ModalDriver& driver) {
        driver.On<CPlotterWizard>(
            "start the walk",
            [](CPlotterWizard* w) {
              auto* network = Tree(w)->topLevelItem(0);
              Tree(w)->clearSelection();
              network->setSelected(true);
              QTest::keyClick(Tree(w), Qt::Key_Return);
            },
            {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect); });
        // Reached only because the walk lets the event loop run.
        driver.On<CPlotterWizard>(
            "events go on while it waits",
            [&](CPlotterWizard* w) {
              EXPECT_TRUE(Page(w)->Walking());
              // Timers fire, typing reaches the edit, the window paints.
              QTimer::singleShot(0, w, [&ticks] { ++ticks; });
              QTest::keyClicks(Control<QLineEdit>(w, 1208), "PC7");
              EXPECT_FALSE(w->grab().isNull());
              // Neither Cancel, Escape nor a second walk ends or disturbs it.
              EXPECT_FALSE(w->button(QWizard::CancelButton)->isEnabled());
              QTest::keyClick(w, Qt::Key_Escape);
              EXPECT_TRUE(w->isVisible());
              QTest::keyClick(Tree(w), Qt::Key_Return);
              EXPECT_FALSE(Control<QPushButton>(w, 1209)->isEnabled());
            },
            {}, [this](CPlotterWizard*) { return network_.waiting.load(); });
        driver.On<CPlotterWizard>(
            "press Stop",
            [&](CPlotterWizard* w) {
              EXPECT_EQ(ticks, 1);
              EXPECT_EQ(Control<QLineEdit>(w, 1208)->text(), "PC7");
              // This step's condition still finds Open waiting and the page walking, so the keys
              // pressed before have ended nothing. A click on a disabled button has no effect, so
              // Stop must be enabled for the walk to end.
              QTest::mouseClick(Control<QPushButton>(w, 1210), Qt::LeftButton);
            },
            {}, [this](CPlotterWizard* w) { return network_.waiting.load() && Page(w)->Walking(); });
        driver.On<CPlotterWizard>(
            "after the walk",
            [](CPlotterWizard* w) {
              // Open was cancelled before it gave an enumeration, so the item that was opened
              // stays without children.
              EXPECT_EQ(Tree(w)->topLevelItem(0)->childCount(), 0);
              EXPECT_TRUE(Control<QPushButton>(w, 1209)->isEnabled());
              // The step waits until the walk is over and Cancel is enabled again; reject() then
              // ends exec() and with it Run.
              w->reject();
            },
            {}, [](CPlotterWizard* w) { return !Page(w)->Walking() && w->button(QWizard::CancelButton)->isEnabled(); });
      },
      registry);
  EXPECT_FALSE(network_.waiting.load());
  EXPECT_TRUE(prompter_.asked().empty()) << "a stopped walk says nothing";
}

// Another computer that never answers: each call waits until the calling
// thread's network stop is pressed (or ten seconds pass, so that a failing
// test still ends).
class SilentComputer final : public platform::ReadOnlyFileSystem {
 public:
  // Blocks the calling thread until its stop token is cancelled. Without a token (null) the time
  // limit alone ends the loop. The token is asked again at the end, so a stop that arrives just as
  // the time runs out still gives Cancelled; otherwise the result is TimedOut. None is never
  // returned.
  platform::FileError Wait() {
    waiting = true;
    const platform::CancelToken* stop = platform::CurrentNetworkCancel();
    QElapsedTimer clock;
    clock.start();
    while (!(stop && stop->IsCancelled()) && clock.elapsed() < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    waiting = false;
    return stop && stop->IsCancelled() ? platform::FileError::Cancelled : platform::FileError::TimedOut;
  }
  // These three answer at once and leave `waiting` alone, so the test's condition comes true only
  // in a call that opens, checks or reads a file.
  platform::FileStamp Stat(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  // Wait never returns None, so this is false whichever way the wait ends.
  bool CanOpenForReading(const std::string&) override { return Wait() == platform::FileError::None; }
  platform::FileError CheckReadable(const std::string&) override { return Wait(); }
  platform::FileError ReadFile(const std::string&, std::string&, platform::FileStamp*) override { return Wait(); }
  std::atomic<bool> waiting{false};
};

TEST_F(NetQualityTest, ConnectingRunsBesideTheWindowAndStopOrCancelEndsIt) {
  SilentComputer silent;
  // Installed on top of the fixture's remote_. Declared after `silent`, so it is destroyed before
  // the object it points to.
  const Installed<platform::SetRemoteFiles> installedSilent(&silent);
  struct Case {
    const char* name;
    bool cancel;  // Cancel instead of Stop
  };
  for (const Case c : {Case{"Stop", false}, Case{"Cancel", true}}) {
    SCOPED_TRACE(c.name);
    DeviceRegistry registry("Plot");
    Load(registry);
    // Stays -1 until the second step has ended the wait. The condition of "after Stop" includes
    // it, so that step cannot run before the time is taken.
    qint64 stopMs = -1;
    const bool finished = Run(
        [&](ModalDriver& driver) {
          driver.On<CPlotterWizard>(
              "connect",
              [](CPlotterWizard* w) {
                Control<QLineEdit>(w, 1208)->setText("pc6");
                Control<QPushButton>(w, 1209)->click();
              },
              {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect); });
          driver.On<CPlotterWizard>(
              "the window works while it waits",
              [&](CPlotterWizard* w) {
                ui::CNetConnect* page = Page(w);
                EXPECT_TRUE(page->Busy());
                // The name was typed as "pc6" but is shown in capitals, with two backslashes
                // before it once the literal is unescaped.
                EXPECT_EQ(page->StatusText(), "Connecting to \\\\PC6...");
                EXPECT_TRUE(w->findChild<QWidget*>("busy")->isVisible()) << "busy is shown";
                EXPECT_TRUE(Control<QPushButton>(w, 1210)->isEnabled());
                EXPECT_FALSE(Control<QPushButton>(w, 1209)->isEnabled());
                EXPECT_FALSE(w->button(QWizard::BackButton)->isEnabled());
                EXPECT_TRUE(w->button(QWizard::CancelButton)->isEnabled());
                QTest::keyClicks(Control<QLineEdit>(w, 1208), "x");
                EXPECT_EQ(Control<QLineEdit>(w, 1208)->text(), "pc6x") << "typed keys arrive";
                EXPECT_FALSE(w->grab().isNull());
                QElapsedTimer clock;
                clock.start();
                if (c.cancel) {
                  w->button(QWizard::CancelButton)->click();
                  // Checked straight after click() returns, with no wait in between, so the
                  // blocked call has to be over by the time the click handler gives control back.
                  EXPECT_FALSE(silent.waiting.load()) << "Cancel waited for the call to end";
                  EXPECT_FALSE(w->isVisible());
                } else {
                  QTest::mouseClick(Control<QPushButton>(w, 1210), Qt::LeftButton);
                  EXPECT_TRUE(WaitForNetworkPage(w));
                }
                stopMs = clock.elapsed();
              },
              {}, [&silent](CPlotterWizard*) { return silent.waiting.load(); });
          // Cancel has closed the wizard, so a further step would have no page to run on and the
          // check of AllStepsRan would fail.
          if (c.cancel) return;
          driver.On<CPlotterWizard>(
              "after Stop",
              [](CPlotterWizard* w) {
                EXPECT_TRUE(Tree(w)->findItems("PC6", Qt::MatchExactly).isEmpty()) << "nothing half done";
                EXPECT_EQ(Page(w)->StatusText(), "Stopped. Nothing was added.");
                EXPECT_TRUE(Control<QPushButton>(w, 1209)->isEnabled());
                EXPECT_FALSE(Control<QPushButton>(w, 1210)->isEnabled());
                EXPECT_FALSE(w->findChild<QWidget*>("busy")->isVisible());
                EXPECT_TRUE(w->button(QWizard::BackButton)->isEnabled());
                w->reject();
              },
              {},
              [&stopMs](CPlotterWizard* w) {
                return stopMs >= 0 && OnPage(w, ui::kPageNetConnect) && !Page(w)->Busy();
              });
        },
        registry);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(silent.waiting.load());
    EXPECT_TRUE(prompter_.asked().empty()) << "a stopped connection says nothing";
    // Goes into the test report as stop_ms_Stop and stop_ms_Cancel. A value near 10000 would mean
    // that SilentComputer ran into its own limit instead of being stopped.
    RecordProperty(std::string("stop_ms_") + c.name, std::to_string(stopMs));
    std::cout << c.name << " ended the wait in " << stopMs << " ms\n";
  }
}

TEST_F(NetQualityTest, AComputerWithHundredsOfQueuesIsListedWhole) {
  constexpr int kQueues = 600;
  std::string text = "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n";
  std::string sections;
  // The queue list and the queues' own sections grow in two strings because the whole list must
  // stand under [\\PC7]; in a single string the second list entry would land in the section of the
  // first queue. For i = 599 the section is [\\PC7\Queue 599] with the folders C:\Q\599 and
  // \\PC7\Q599, and 599 % 4 + 1 = 4 gives COM4.
  for (int i = 0; i < kQueues; ++i) {
    const std::string q = "Queue " + std::to_string(i);
    text += q + "=Plot\r\n";
    sections += "[\\\\PC7\\" + q + "]\r\nType=Plot\r\nDBFolder=C:\\Q\\" + std::to_string(i) +
                "\r\nDBFolderRemote=\\\\PC7\\Q" + std::to_string(i) +
                "\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM" +
                std::to_string(i % 4 + 1) + ":\r\nCDriver=HPGL-LIN\r\n";
  }
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", text + sections);

  DeviceRegistry registry("Plot");
  Load(registry);
  // Stays -1 when ConnectTo fails, since an ASSERT inside a step leaves that lambda and skips its
  // remaining lines.
  qint64 connectMs = -1;
  const bool finished = Run(
      [&](ModalDriver& driver) {
        driver.On<CPlotterWizard>(
            "connect",
            [&](CPlotterWizard* w) {
              QElapsedTimer clock;
              clock.start();
              ASSERT_TRUE(ConnectTo(w, "PC7"));
              connectMs = clock.elapsed();
              const auto found = Tree(w)->findItems("PC7", Qt::MatchExactly);
              ASSERT_EQ(found.size(), 1);
              QTreeWidgetItem* pc7 = found[0];
              ASSERT_EQ(pc7->childCount(), kQueues);
              for (int i = 0; i < kQueues; ++i) {
                // The rows must keep the order of the file: sorted as text, "Queue 10" would come
                // before "Queue 2". ASSERT stops at the first wrong row instead of reporting
                // hundreds of them.
                ASSERT_EQ(pc7->child(i)->text(0).toStdString(), "Queue " + std::to_string(i)) << "row " << i;
              }
              // The last row can be reached and chosen from the keyboard.
              Tree(w)->setFocus();
              // Starting on the first queue makes End really move. End goes to the last row on
              // show in the tree, so the check also needs PC7 to be expanded with nothing listed
              // below it.
              Tree(w)->setCurrentItem(pc7->child(0));
              QTest::keyClick(Tree(w), Qt::Key_End);
              EXPECT_EQ(Tree(w)->currentItem(), pc7->child(kQueues - 1));
              // Selection and current item are separate things in the tree. The selection is set
              // to the last queue alone, and the next step finishes on it.
              Tree(w)->clearSelection();
              pc7->child(kQueues - 1)->setSelected(true);
              Tree(w)->scrollToItem(pc7->child(kQueues - 1));
              EXPECT_TRUE(Tree(w)->visualItemRect(pc7->child(kQueues - 1)).isValid()) << "scrolled into view";
            },
            {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect); });
        driver.On<CPlotterWizard>(
            "finish on the last queue",
            [](CPlotterWizard* w) {
              // While the spooler file is missing the first press only makes it.
              w->button(QWizard::FinishButton)->click();
              if (w->isVisible()) w->button(QWizard::FinishButton)->click();
              EXPECT_FALSE(w->isVisible());
              // A wizard that is still open would keep exec() from returning. Rejecting it lets
              // the test end, with `finished` false.
              if (w->isVisible()) w->reject();
            },
            {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect) && CanPress(w, QWizard::FinishButton); });
      },
      registry);
  EXPECT_TRUE(finished);
  std::cout << "connect with " << kQueues << " queues: " << connectMs << " ms\n";
  const std::string file = SpoolerText();
  // In PC7's file the two DBFolder lines stand between Type and DriverName. Here DriverName must
  // follow Type directly, so the match also shows that the folders were not copied to that place.
  EXPECT_NE(file.find("[\\\\PC7\\Queue 599]\r\nType=Plot\r\nDriverName=Others\r\n"), std::string::npos) << file;
  // The chosen queue must be the first entry below the computer's header; the neighbour, Queue
  // 598, is then looked for in the whole file.
  EXPECT_NE(file.find("[\\\\PC7]\r\nQueue 599=Plot\r\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("Queue 598"), std::string::npos) << "only the chosen queue is added";
}

}  // namespace
}  // namespace outrig::test
