// The network device page through the real sheet: a typed computer, the
// network walk and its Stop, the Finish rule and the definition copy.

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "platform/files/file_system.h"
#include "platform/network/network_enumerator.h"
#include "tests/support/installed.h"
#include "tests/support/qt/pages_fixture.h"
#include "ui/CNetConnect.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// These tests run the real sheet to the network device page against spooler files held in memory
// and a fake network. Run leads the sheet there, adds the test's own steps and blocks in exec()
// until a step finishes or rejects the sheet. Connecting and walking handle events while they
// wait, so a later step can start inside an earlier one; its condition must therefore name the
// exact state it needs. A walk calls the fake network away from the window's thread, and the two
// sides share the atomics of FakeNetwork.
const std::string kPc7 =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nPrivate=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nLine=COM1:\r\nCDriver=Gerber\r\nBaud=9600\r\n"
    "[\\\\PC7\\Private]\r\nType=Plot\r\nDBFolder=C:\\Q\\Private\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";
// Own has a DBFolderRemote, so the tree offers it like a queue of any other computer. What keeps
// Finish off for it is that it belongs to this computer.
const std::string kTestPc =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nOwn=Plot\r\n"
    "[\\\\TESTPC\\Own]\r\nType=Plot\r\nDBFolder=/q/Own\r\nDBFolderRemote=\\\\TESTPC\\Own\r\n"
    "DriverName=Others\r\nMachineModel=Plotters\r\n";

// A network of one workgroup with two servers. With `hold`, reading the
// workgroup waits until the walk is stopped.
class FakeNetwork final : public platform::NetworkEnumerator {
 public:
  class Listing final : public platform::NetworkEnumeration {
   public:
    Listing(std::vector<platform::NetworkResource> items, FakeNetwork& net) : items_(std::move(items)), net_(net) {}
    // The size asked for is ignored: the whole list goes out as one batch, and the next call
    // reports NoMoreItems.
    platform::EnumStatus Next(std::vector<platform::NetworkResource>& batch, std::size_t,
                              const platform::CancelToken& cancel) override {
      // The size tells the two levels apart: the top lists one workgroup and the workgroup lists
      // two servers, so a held walk passes the top and stops at the second level. Changing the
      // number of servers in Open would stop `hold` from working.
      if (net_.hold && items_.size() == 2) {
        // Set before the loop, so that a step waiting for this flag runs only when the walk is
        // really held here.
        net_.waiting = true;
        while (!cancel.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The batch is left unfilled, so a stopped walk has no server to show.
        return platform::EnumStatus::Cancelled;
      }
      if (items_.empty()) return platform::EnumStatus::NoMoreItems;
      batch = std::move(items_);
      // A moved-from vector has no promised content; clearing it makes the empty() test of the
      // next call certain.
      items_.clear();
      return platform::EnumStatus::Ok;
    }
    bool Close() override { return true; }

   private:
    std::vector<platform::NetworkResource> items_;
    FakeNetwork& net_;
  };

  platform::EnumStatus Open(const platform::NetworkResource* container, const platform::CancelToken&,
                            std::unique_ptr<platform::NetworkEnumeration>& out) override {
    using platform::DisplayType;
    // No container means the top of the network. Any other container gets the same two servers,
    // whatever its name is.
    if (container == nullptr) {
      out = std::make_unique<Listing>(
          std::vector<platform::NetworkResource>{{DisplayType::Domain, true, "ZEQTEST", ""}}, *this);
    } else {
      out =
          std::make_unique<Listing>(std::vector<platform::NetworkResource>{{DisplayType::Server, false, "\\\\PC7", ""},
                                                                           {DisplayType::Server, false, "\\\\PC8", ""}},
                                    *this);
    }
    return platform::EnumStatus::Ok;
  }
  void EndSearch() override { ++searchesEnded; }
  // Atomic because the walk reads and sets these while the steps use them from the window's
  // thread. A test sets `hold` before the walk starts.
  std::atomic<bool> hold{false}, waiting{false};
  std::atomic<int> searchesEnded{0};
};

class NetConnectTest : public PagesTest {
 protected:
  NetConnectTest() {
    // Of the two queues in this file only Cutter has a DBFolderRemote, so PC7 gets one child in
    // the tree and Private is left out.
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
    remote_.Put("\\\\TESTPC\\ZEQ\\Zeq.ini", kTestPc);
  }
  static QTreeWidget* Tree(QWidget* w) { return Control<QTreeWidget>(w, 1125); }
  static QTreeWidgetItem* Find(QWidget* w, const QString& text) {
    const auto found = Tree(w)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // Null when nothing matches, otherwise the first match in the whole tree. The match is on
    // exact text, so finding "PC7" also proves the upper case. A test that puts one queue name
    // under two computers could get the wrong one.
    return found.isEmpty() ? nullptr : found.front();
  }
  static void Select(QWidget* w, QTreeWidgetItem* item) {
    // The old choice is cleared first, so that the page sees `item` as the only one selected.
    // `item` must not be null.
    Tree(w)->clearSelection();
    item->setSelected(true);
  }
  // Enter on the tree, and the wait for what it started.
  static void Enter(QWizard* w) {
    QTest::keyClick(Tree(w), Qt::Key_Return);
    // This wait handles events, so another step whose condition comes true can run before Enter
    // returns.
    EXPECT_TRUE(WaitForNetworkPage(w));
  }

  // Location page with "Network Computer", then `steps` on the network page.
  bool Run(const std::function<void(ModalDriver&)>& steps, bool* finished = nullptr) {
    // The registry is declared before the wizard, which is given its address, and so is destroyed
    // after it.
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard wizard(&registry);
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    ChooseNetworkComputer(driver);
    // The test's steps are added after those that lead to the network page, and all of them before
    // Start.
    steps(driver);
    driver.Start();
    wizard.exec();
    if (finished) *finished = wizard.Finished();
    EXPECT_EQ(prompter_.unused(), 0u);
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return driver.AllStepsRan();
  }

  MemoryRemoteFiles remote_;
  FakeNetwork network_;
  // The guards are declared after remote_ and network_, so they are destroyed first and do not
  // outlast the objects they point to.
  const Installed<platform::SetRemoteFiles> installedRemote_{&remote_};
  const Installed<platform::SetNetwork> installedNetwork_{&network_};
};

bool NetPage(CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect); }

// Enter in the name field connects to the name typed, as Connect does, and
// neither finishes nor leaves the page.
TEST_F(NetConnectTest, EnterInTheNameFieldConnects) {
  (void)Run(
      [](ModalDriver& driver) {
        driver.On<CPlotterWizard>(
            "type pc7, Enter",
            [](CPlotterWizard* w) {
              auto* name = Control<QLineEdit>(w, 1208);
              name->setFocus();
              name->setText("pc7");
              // A dialog normally gives Enter to its default button, so the page has to take the
              // key itself; the check of the current page below would notice if the sheet had
              // moved on.
              QTest::keyClick(name, Qt::Key_Return);
              ASSERT_TRUE(WaitForNetworkPage(w));
              QTreeWidgetItem* pc7 = Find(w, "PC7");
              ASSERT_NE(pc7, nullptr) << "Enter connected";
              EXPECT_EQ(pc7->childCount(), 1);
              EXPECT_EQ(w->currentId(), ui::kPageNetConnect);
              w->reject();
            },
            {}, NetPage);
      },
      nullptr);
}

TEST_F(NetConnectTest, TypedComputerQueueIsAddedAsARemoteDevice) {
  bool finished = false;
  Run(
      [](ModalDriver& driver) {
        driver.On<CPlotterWizard>(
            "connect to pc7",
            [](CPlotterWizard* w) {
              EXPECT_FALSE(w->button(QWizard::FinishButton)->isEnabled());
              ASSERT_TRUE(ConnectTo(w, "pc7"));
              QTreeWidgetItem* pc7 = Find(w, "PC7");
              ASSERT_NE(pc7, nullptr) << "typed in lower case, listed in upper case";
              ASSERT_EQ(pc7->childCount(), 1) << "Private has no network folder";
              EXPECT_EQ(pc7->child(0)->text(0), "Cutter");
              EXPECT_TRUE(pc7->isSelected());
              // Choosing the queue is what should enable Finish, and the next step waits for
              // exactly that. If Finish stayed off, the step would not run and AllStepsRan would
              // report it.
              Select(w, pc7->child(0));
            },
            {}, NetPage);
        driver.On<CPlotterWizard>(
            "finish on Cutter", [](CPlotterWizard* w) { w->button(QWizard::FinishButton)->click(); }, {},
            [](CPlotterWizard* w) { return NetPage(w) && CanPress(w, QWizard::FinishButton); });
      },
      &finished);
  EXPECT_TRUE(finished);
  const std::string text = SpoolerText();
  // The new computer goes after this one and has an empty value, where this computer has "Local".
  EXPECT_NE(text.find("[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[\\\\PC7]\r\nCutter=Plot\r\n"), std::string::npos) << text;
  // The definition is copied from PC7's file; its queue folder stays PC7's.
  EXPECT_NE(text.find("[\\\\PC7\\Cutter]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
                      "Server=Ferrow.exe\r\nCDriver=Gerber\r\n"),
            std::string::npos)
      << text;
  // The section expected above goes from Type straight to DriverName and from Server straight to
  // CDriver, so neither the folders nor Line stand between them. This search rules out the port
  // anywhere else in the file.
  EXPECT_EQ(text.find("Line=COM1:"), std::string::npos) << "a remote device's settings stay on its computer";
}

// A device the computer shares and that is not offered is named on the
// page with its reason; an ordinary value (a model with '/', a server with a
// blank) keeps nothing out.
TEST_F(NetConnectTest, ADeviceThatIsNotOfferedIsNamedWithItsReason) {
  // Both queues have a network folder, so Bad can only fall on its DriverName, which holds a
  // backslash. Cutter carries the slash and the blank that must not count against it.
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini",
              "[Computers]\r\nPC9=Local\r\n[\\\\PC9]\r\nCutter=Plot\r\nBad=Plot\r\n"
              "[\\\\PC9\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\C\r\nDBFolderRemote=\\\\PC9\\Cutter\r\n"
              "DriverName=Gerber\r\nMachineModel=GTX 40/48 Cutter\r\nServer=Vant Plot.exe\r\n"
              "[\\\\PC9\\Bad]\r\nType=Plot\r\nDBFolder=C:\\Q\\B\r\nDBFolderRemote=\\\\PC9\\Bad\r\n"
              "DriverName=..\\evil\r\nMachineModel=M\r\n");
  Run([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "connect to pc9",
        [](CPlotterWizard* w) {
          ASSERT_TRUE(ConnectTo(w, "pc9"));
          QTreeWidgetItem* pc9 = Find(w, "PC9");
          ASSERT_NE(pc9, nullptr);
          ASSERT_EQ(pc9->childCount(), 1);
          EXPECT_EQ(pc9->child(0)->text(0), "Cutter");
          auto* status = w->findChild<QLabel*>("status");
          ASSERT_NE(status, nullptr);
          EXPECT_EQ(
              status->text(),
              "Bad is not listed: its DriverName '..\\evil' is not a bare file name, and a file here is named by it");
          w->reject();
        },
        {}, NetPage);
  });
}

// Below the tree: the chosen queue's description and port, from its
// computer's file; nothing for a computer, the network or no choice at all.
TEST_F(NetConnectTest, DescriptionAndPortFollowTheChosenQueue) {
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini",
              "[Computers]\r\nPC9=Local\r\n[\\\\PC9]\r\nCutter=Plot\r\nLaser=Plot\r\nV6=Plot\r\nOdd=Plot\r\n"
              "[\\\\PC9\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\C\r\nDBFolderRemote=\\\\PC9\\Cutter\r\n"
              "DriverName=Gerber\r\nMachineModel=GTX 40/48 Cutter\r\nLine=COM2:\r\nBaud=9600\r\n"
              "[\\\\PC9\\Laser]\r\nType=Plot\r\nDBFolder=C:\\Q\\L\r\nDBFolderRemote=\\\\PC9\\Laser\r\n"
              "DriverName=HPGL\r\nMachineModel=hpgl\r\nLine=TCP/IP\r\nTCPIPAddress=192.168.7.20\r\nTCPIPPort=9100\r\n"
              "[\\\\PC9\\V6]\r\nType=Plot\r\nDBFolder=C:\\Q\\V\r\nDBFolderRemote=\\\\PC9\\V6\r\n"
              "DriverName=HPGL\r\nMachineModel=DJ\x1b[2J 500\r\nLine=Ethernet to Parallel\r\n"
              "TCPIPAddress=fd00::7\r\nTCPIPPort=515\r\n"
              "[\\\\PC9\\Odd]\r\nType=Plot\r\nDBFolder=C:\\Q\\O\r\nDBFolderRemote=\\\\PC9\\Odd\r\n"
              "DriverName=Others\r\nMachineModel=Plotters\r\nLine=FILE:\r\nTargetDescription=Plots on the server\r\n");
  Run([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "choose each queue, then none",
        [](CPlotterWizard* w) {
          auto* description = w->findChild<QLabel*>("description");
          auto* port = w->findChild<QLabel*>("port");
          ASSERT_NE(description, nullptr);
          ASSERT_NE(port, nullptr);
          // Both labels are empty before anything is chosen, so the later texts come from the
          // choice alone.
          EXPECT_EQ(description->text(), "");
          EXPECT_EQ(port->text(), "");
          ASSERT_TRUE(ConnectTo(w, "pc9"));
          ASSERT_NE(Find(w, "PC9"), nullptr);
          ASSERT_EQ(Find(w, "PC9")->childCount(), 4);
          struct Case {
            const char* queue;
            QString description, port;
          };
          // Cutter shows model and driver but no baud rate. Laser's driver "HPGL" and model "hpgl"
          // differ only in case, so the driver is not repeated. In V6 the escape character becomes
          // the replacement character, and the IPv6 address gets brackets to set it off from the
          // port: "[fd00::7]:515". Odd adds its TargetDescription to "FILE:".
          const Case cases[] = {
              {"Cutter", "GTX 40/48 Cutter (driver Gerber)", "COM2:"},
              {"Laser", "hpgl", "TCP/IP 192.168.7.20:9100"},
              {"V6", QString("DJ") + QChar(QChar::ReplacementCharacter) + "[2J 500 (driver HPGL)",
               "Ethernet to Parallel [fd00::7]:515"},
              {"Odd", "Plotters (driver Others)", "FILE: Plots on the server"},
          };
          for (const Case& c : cases) {
            SCOPED_TRACE(c.queue);
            Select(w, Find(w, c.queue));
            // Compared without a wait, so the labels must change while the selection is being
            // made.
            EXPECT_EQ(description->text(), c.description);
            EXPECT_EQ(port->text(), c.port);
          }
          // The computer itself is no queue, and neither is no choice.
          Select(w, Find(w, "PC9"));
          EXPECT_EQ(description->text(), "");
          EXPECT_EQ(port->text(), "");
          // The labels are filled again first. After the computer was chosen they were already
          // empty, and clearing the selection then would prove nothing.
          Select(w, Find(w, "Laser"));
          ASSERT_EQ(port->text(), "TCP/IP 192.168.7.20:9100");
          Tree(w)->clearSelection();
          EXPECT_EQ(description->text(), "");
          EXPECT_EQ(port->text(), "");
          w->reject();
        },
        {}, NetPage);
  });
}

TEST_F(NetConnectTest, FinishOnlyForAQueueOfAnotherComputer) {
  prompter_.Then(Answer::Ok);  // "No shared queue found" for an unknown computer
  Run([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "this computer's queue",
        [](CPlotterWizard* w) {
          ASSERT_TRUE(ConnectTo(w, "TESTPC"));
          Select(w, Find(w, "Own"));
        },
        {}, NetPage);
    driver.On<CPlotterWizard>(
        "Finish stays off; unknown computer",
        [](CPlotterWizard* w) {
          EXPECT_FALSE(w->button(QWizard::FinishButton)->isEnabled());
          // A computer whose ZEQ share cannot be read leaves no item behind.
          ASSERT_TRUE(ConnectTo(w, "pc42"));
          // ConnectTo returned true although the computer was refused, so its result does not tell
          // whether the computer is listed; looking for the item does.
          EXPECT_EQ(Find(w, "PC42"), nullptr);
          ASSERT_TRUE(ConnectTo(w, "PC7"));
          // A queue of another computer turns Finish on, which is the condition of the next step.
          Select(w, Find(w, "Cutter"));
        },
        {},
        [](CPlotterWizard* w) {
          // Only once the first step chose Own: its connection's wait runs events.
          QTreeWidgetItem* own = Find(w, "Own");
          return NetPage(w) && w->button(QWizard::BackButton)->isEnabled() && own && own->isSelected();
        });
    // Going from the queue to the computer above it has to turn Finish off again, and the last
    // step waits for that before it closes the sheet.
    driver.On<CPlotterWizard>(
        "another computer's queue", [](CPlotterWizard* w) { Select(w, Find(w, "PC7")); }, {},
        [](CPlotterWizard* w) { return NetPage(w) && CanPress(w, QWizard::FinishButton); });
    driver.On<CPlotterWizard>(
        "not a queue: Finish off again", [](CPlotterWizard* w) { w->reject(); }, {},
        [](CPlotterWizard* w) { return NetPage(w) && !w->button(QWizard::FinishButton)->isEnabled(); });
  });
  // One message in all: pc42 causes it, while connecting to TESTPC and PC7 asks nothing.
  ASSERT_EQ(prompter_.asked().size(), 1u);
  // The message names the computer, then says what happened and what to do.
  EXPECT_EQ(prompter_.asked()[0].text.rfind("Failed to access a shared folder ZEQ on computer \\\\PC42\n\n", 0), 0u)
      << prompter_.asked()[0].text;
  // This may stand anywhere in the text, while rfind with position 0 above ties the first line to
  // the very start.
  EXPECT_NE(prompter_.asked()[0].text.find("could not be reached"), std::string::npos) << prompter_.asked()[0].text;
}

TEST_F(NetConnectTest, EnterOnEntireNetworkWalksItOnceThenReadsAServer) {
  Run([this](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "walk",
        [this](CPlotterWizard* w) {
          QTreeWidgetItem* network = Find(w, "Entire Network");
          ASSERT_NE(network, nullptr);
          Select(w, network);
          Enter(w);
          EXPECT_EQ(network_.searchesEnded, 1) << "the walk ends its search when it is over";
          // The servers hang directly under "Entire Network", without their backslashes; the
          // workgroup ZEQTEST they came from is not shown as a level of its own.
          ASSERT_EQ(network->childCount(), 2);
          EXPECT_EQ(network->child(0)->text(0), "PC7");
          EXPECT_EQ(network->child(1)->text(0), "PC8");
          // A second activation only names it in the computer edit.
          Enter(w);
          // Still two: a second walk would have added the servers again or raised searchesEnded,
          // which is checked at the end.
          EXPECT_EQ(network->childCount(), 2);
          EXPECT_EQ(Control<QLineEdit>(w, 1208)->text(), "Entire Network");
          Select(w, network->child(0));
          // A server is read from its spooler file and not through the network walk, so PC7 gets
          // the same single queue as when its name is typed.
          Enter(w);
          ASSERT_EQ(network->child(0)->childCount(), 1);
          EXPECT_EQ(network->child(0)->child(0)->text(0), "Cutter");
          Select(w, network->child(0)->child(0));
          Enter(w);
          EXPECT_EQ(Control<QLineEdit>(w, 1208)->text(), "Cutter") << "a queue only names itself";
          EXPECT_EQ(network->child(0)->child(0)->childCount(), 0);
          EXPECT_EQ(network_.searchesEnded, 1) << "reading a server starts no search";
          w->reject();
        },
        {}, NetPage);
  });
}

// A network without a single container: its top cannot be opened.
class NoNetwork final : public platform::NetworkEnumerator {
 public:
  platform::EnumStatus Open(const platform::NetworkResource*, const platform::CancelToken&,
                            std::unique_ptr<platform::NetworkEnumeration>& out) override {
    // Even the top fails, and no listing is handed out, so a walk has to cope with a null `out`.
    out.reset();
    return platform::EnumStatus::NotFound;
  }
};

TEST_F(NetConnectTest, AWalkSaysWhatItFoundAndStopIsOnlyOnWhileItRuns) {
  // Declared outside the loop, so it outlives each guard that installs it.
  NoNetwork none;
  struct Case {
    const char* name;
    platform::NetworkEnumerator* network;
    int servers;
    QString status;
  };
  const Case cases[] = {
      {"two servers", &network_, 2, "Computers found: 2."},
      {"no network", &none, 0,
       "No computers were found on the network. Type the computer's name above and press Connect."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard lives for one pass of the loop, so each case walks its own network in place of the
    // fixture's.
    const Installed<platform::SetNetwork> walked(c.network);
    Run([&c](ModalDriver& driver) {
      driver.On<CPlotterWizard>(
          "walk",
          [&c](CPlotterWizard* w) {
            EXPECT_FALSE(Control<QPushButton>(w, 1210)->isEnabled()) << "nothing to stop yet";
            QTreeWidgetItem* network = Find(w, "Entire Network");
            Select(w, network);
            Enter(w);
            EXPECT_EQ(network->childCount(), c.servers);
            // The item opens only when there is something below it to see.
            EXPECT_EQ(network->isExpanded(), c.servers > 0);
            auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
            EXPECT_EQ(page->StatusText(), c.status);
            EXPECT_FALSE(Control<QPushButton>(w, 1210)->isEnabled()) << "nothing left to stop";
            w->reject();
          },
          {}, NetPage);
    });
  }
}

TEST_F(NetConnectTest, StopEndsAWalkThatWaitsOnTheNetwork) {
  // Set before the sheet runs, so the walk is sure to find it.
  network_.hold = true;
  Run([this](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "start the walk",
        [](CPlotterWizard* w) {
          Select(w, Find(w, "Entire Network"));
          // This call is still waiting when the next step runs. That step's click on Stop cancels
          // the token, Next returns Cancelled, the walk ends, and only then does Enter return
          // here.
          Enter(w);
        },
        {}, NetPage);
    // Reached while the walk waits: the window still handles events.
    driver.On<CPlotterWizard>(
        "stop it",
        [](CPlotterWizard* w) {
          auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
          EXPECT_TRUE(page->Walking());
          // While the walk runs the sheet cannot be cancelled, and button 1209 is off too; the
          // last step checks that both come back.
          EXPECT_FALSE(w->button(QWizard::CancelButton)->isEnabled());
          EXPECT_FALSE(Control<QPushButton>(w, 1209)->isEnabled());
          Control<QPushButton>(w, 1210)->click();
        },
        {}, [this](CPlotterWizard*) { return network_.waiting.load(); });
    driver.On<CPlotterWizard>(
        "after the walk",
        [this](CPlotterWizard* w) {
          EXPECT_EQ(network_.searchesEnded, 1) << "a stopped walk ends its search too";
          EXPECT_TRUE(Control<QPushButton>(w, 1209)->isEnabled());
          // The walk had already read the workgroup when it was stopped, yet nothing of it may be
          // left in the tree.
          EXPECT_EQ(Find(w, "Entire Network")->childCount(), 0);
          w->reject();
        },
        {},
        [](CPlotterWizard* w) {
          auto* page = qobject_cast<ui::CNetConnect*>(w->currentPage());
          // The cast gives null when another page is current, so it is tested before Walking() is
          // called.
          return page && !page->Walking() && w->button(QWizard::CancelButton)->isEnabled();
        });
  });
}

}  // namespace
}  // namespace outrig::test
