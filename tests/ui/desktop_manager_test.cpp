// The device manager as a desktop user meets it: the default changes only
// when asked or when the window says so, the generic driver row, the row's
// menu, the filter, sorting, and a list that follows the file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "tests/support/installed.h"
#include "tests/support/registry_fixture.h"
#include "tests/ui/process.h"
#include "tests/support/qt/test_pages.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

constexpr char kGenericSection[] = "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action) {
  driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"));
}

class DesktopManagerTest : public UiTest {
 protected:
  int Run(ModalDriver& driver) {
    CTarnwickDlg dialog;
    dialog.ReplaceSheetPages(pages_);
    driver.Start();
    const int rc = dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return rc;
  }
  void WithGenericDriver() {
    std::filesystem::create_directories(CommDriversFolder());
    WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
    WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  }
  static std::string WithoutDefault(std::string text) {
    const std::string section = "[Default]\r\nComputer=TESTPC\r\nQueue=E\r\n";
    text.erase(text.find(section), section.size());
    return text;
  }
  ui::PageFactories pages_{{ui::kPageCommunicate, &TestCommPage::Make}, {ui::kPageName, &TestNamePage::Make}};
};

// Set Default, a double click and the rules that set a default on their own
// all work on the generic driver row as on any row, with no message; Enter
// would open Properties, which the generic driver has not.
TEST_F(DesktopManagerTest, TheGenericDriverRowBecomesTheDefaultWithoutAFalseMessage) {
  WithGenericDriver();
  const std::function<void(CTarnwickDlg*)> ways[] = {
      [](CTarnwickDlg* d) { Click(d, 1002); },
      [](CTarnwickDlg* d) {
        QTreeWidget* list = ListOf(d);
        const QRect r = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
      },
  };
  for (const auto& way : ways) {
    WriteSpoolerFile(WithoutDefault(kFiveDevices) + kGenericSection);
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      ASSERT_EQ(RowQueues(ListOf(d)).front(), "Generic Driver");
      SelectRow(d, 0);
      QTest::keyClick(ListOf(d), Qt::Key_Return);
      EXPECT_TRUE(d->DefaultText().isEmpty()) << "Enter changes no default";
      way(d);
    });
    OnManager(driver, "manager again", [](CTarnwickDlg* d) {
      EXPECT_EQ(LabelText(d, 1136), "\\\\Local\\Generic Driver");
      EXPECT_TRUE(ListOf(d)->topLevelItem(0)->font(0).bold()) << "the row is marked";
      EXPECT_EQ(d->StatusText(), "\\\\Local\\Generic Driver is now the default device.");
      Click(d, 1);
    });
    Run(driver);
    EXPECT_EQ(SpoolerValue("Default", "Computer"), "Local");
    EXPECT_EQ(SpoolerValue("Default", "Queue"), "Generic Driver");
    EXPECT_EQ(SpoolerValue("General", "LastComputerQueue"), "\\\\Local\\Generic Driver");
    EXPECT_EQ(SpoolerValue("Generic Driver", "Type"), "Plot") << "its section stays as installed";
    // Opened again, the window shows the default the file names.
    ModalDriver again;
    OnManager(again, "manager reopened", [](CTarnwickDlg* d) {
      EXPECT_EQ(LabelText(d, 1136), "\\\\Local\\Generic Driver");
      QTreeWidgetItem* row = ListOf(d)->topLevelItem(0);
      EXPECT_TRUE(row->font(0).bold()) << "the row is marked";
      EXPECT_TRUE(row->isSelected());
      EXPECT_EQ(row->data(0, Qt::AccessibleTextRole).toString(), "Generic Driver, the default device");
      Click(d, 1);
    });
    Run(again);
  }
}

// Where the manager makes a device the default without being asked (a
// cancelled Add with the first row selected, a delete that leaves none), the
// list marks the new default at once and the status line says why.
TEST_F(DesktopManagerTest, ADefaultSetWithoutAskingIsMarkedAndSaid) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(ModalDriver&)> steps;
    std::string defaultQueue;  // in the file afterwards
    QString said;
  };
  const Case cases[] = {
      {"cancelled add, generic driver row selected", WithoutDefault(kFiveDevices) + kGenericSection,
       [](ModalDriver& driver) {
         OnManager(driver, "manager", [](CTarnwickDlg* d) {
           SelectRow(d, 0);
           Click(d, 1003);
         });
         driver.On<CPlotterWizard>("wizard", [](CPlotterWizard* w) { w->reject(); });
       },
       "Generic Driver",
       "\\\\Local\\Generic Driver is now the default device: the first row was selected when the wizard closed."},
      {"delete answered No, no default", WithoutDefault(kFiveDevices),
       [](ModalDriver& driver) {
         OnManager(driver, "manager", [](CTarnwickDlg* d) {
           SelectRow(d, 2);
           Click(d, 1004);
         });
         driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::No); });
       },
       "C", "\\\\TESTPC\\C is now the default device: the list had no default device."},
      {"the default deleted, its neighbour next", std::string(kFiveDevices) + kGenericSection,
       [](ModalDriver& driver) {
         OnManager(driver, "manager", [](CTarnwickDlg* d) { Click(d, 1004); });  // E, the default
         driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::Yes); });
       },
       "D", "\\\\TESTPC\\D is now the default device: the list had no default device."},
  };
  WithGenericDriver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSpoolerFile(c.file);
    ModalDriver driver;
    c.steps(driver);
    OnManager(driver, "manager afterwards", [&](CTarnwickDlg* d) {
      EXPECT_EQ(d->StatusText(), c.said);
      QTreeWidgetItem* row = ListOf(d)->selectedItems().value(0);
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->font(0).bold()) << "the new default is marked at once";
      EXPECT_EQ(row->data(0, Qt::AccessibleTextRole).toString().toStdString(),
                row->text(0).toStdString() + ", the default device");
      Click(d, 1);
    });
    Run(driver);
    EXPECT_EQ(SpoolerValue("Default", "Queue"), c.defaultQueue);
  }
}

// The row's menu offers what its buttons offer, enabled alike; the Check
// button opens the troubleshooter.
TEST_F(DesktopManagerTest, TheRowMenuOffersTheRowsCommands) {
  WithGenericDriver();
  WriteSpoolerFile(std::string(kFiveDevices) + kGenericSection);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    for (int row : {0, 2}) {
      SelectRow(d, row);
      std::unique_ptr<QMenu> menu(d->MakeRowMenu());
      QStringList names, enabled;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        names << a->objectName();
        enabled << (a->isEnabled() ? "on" : "off");
      }
      EXPECT_EQ(names.join(' ').toStdString(), "rowProperties rowTest rowSetDefault rowDelete rowCheck");
      EXPECT_EQ(enabled.join(' ').toStdString(), row == 0 ? "off off on off on" : "on on on on on") << "row " << row;
    }
    // The Set Default item works on the selected row.
    std::unique_ptr<QMenu> menu(d->MakeRowMenu());
    menu->findChild<QAction*>("rowSetDefault")->trigger();
    EXPECT_EQ(d->DefaultText(), "\\\\TESTPC\\B");
    Click(d, 1);
  });
  Run(driver);
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "B");
}

// The filter hides the rows it does not match and says how many it shows;
// a click on a column title sorts by it, a second click turns the order.
TEST_F(DesktopManagerTest, TheFilterAndTheColumnTitles) {
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nPlotter 2=Plot\r\nCutter=Plot\r\nplotter 1=Plot\r\n"
      "[\\\\TESTPC\\Plotter 2]\r\nType=Plot\r\nDBFolder=/q/P2\r\n[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/C\r\n"
      "[\\\\TESTPC\\plotter 1]\r\nType=Plot\r\nDBFolder=/q/P1\r\n");
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    auto* filter = d->findChild<QLineEdit*>("filterBox");
    ASSERT_NE(filter, nullptr);
    SelectRow(d, 1);  // Cutter
    QTest::keyClicks(filter, "PLOT");
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (!list->topLevelItem(i)->isHidden()) shown << list->topLevelItem(i)->text(0);
    EXPECT_EQ(shown.join(',').toStdString(), "Plotter 2,plotter 1");
    EXPECT_EQ(d->StatusText(), "2 of 3 devices shown: the filter \"PLOT\" hides the others.");
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "no command acts on a hidden row";
    EXPECT_FALSE(Control<QPushButton>(d, 1004)->isEnabled());
    filter->clear();
    EXPECT_TRUE(d->StatusText().isEmpty());

    const QPoint title(list->header()->sectionViewportPosition(0) + 5, list->header()->height() / 2);
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(RowQueues(list), (std::vector<std::string>{"Cutter", "plotter 1", "Plotter 2"}));
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(RowQueues(list), (std::vector<std::string>{"Plotter 2", "plotter 1", "Cutter"}));
    Click(d, 1);
  });
  Run(driver);
}

// A device added by `outrig` while the window is open appears within a
// second, and the selected row stays selected; a device removed goes.
TEST_F(DesktopManagerTest, TheListFollowsTheFile) {
  WriteSpoolerFile(kFiveDevices);
  ModalDriver driver(8000);
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 2);  // C
    const ProcessResult added = RunProcess(
        QStringLiteral(OUTRIG_PROGRAM), {"add", "--protocol", "standard", "--port", "FILE:", "--name", "F", "--yes"});
    ASSERT_EQ(added.exitCode, 0) << added.out.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(RowQueues(ListOf(d)).size(), std::size_t{6}, 1500);
    EXPECT_EQ(RowQueues(ListOf(d)).back(), "F");
    ASSERT_EQ(ListOf(d)->selectedItems().size(), 1);
    EXPECT_EQ(ListOf(d)->selectedItems()[0]->text(0), "C") << "the selection is kept";
    const ProcessResult removed = RunProcess(QStringLiteral(OUTRIG_PROGRAM), {"remove", "A", "--yes"});
    ASSERT_EQ(removed.exitCode, 0) << removed.out.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(RowQueues(ListOf(d)).size(), std::size_t{5}, 1500);
    EXPECT_EQ(RowQueues(ListOf(d)).front(), "B");
    EXPECT_EQ(ListOf(d)->selectedItems().value(0) ? ListOf(d)->selectedItems()[0]->text(0) : QString(), "C");
    Click(d, 1);
  });
  Run(driver);
}

// PC7 answers once the test lets it; PC6 never does (it says it timed out
// when let go). Every read waits for the test's word.
class HeldComputers final : public platform::ReadOnlyFileSystem {
 public:
  explicit HeldComputers(MemoryRemoteFiles& memory) : memory_(memory) {}
  std::atomic<bool> released{false};
  std::atomic<int> waiting{0};
  platform::FileStamp Stat(const std::string& p) override { return Held(p) ? memory_.Stat(p) : platform::FileStamp{}; }
  bool Exists(const std::string& p) override { return Stat(p).exists; }
  bool IsFolder(const std::string& p) override { return Stat(p).isFolder; }
  bool CanOpenForReading(const std::string& p) override { return CheckReadable(p) == platform::FileError::None; }
  platform::FileError CheckReadable(const std::string& p) override {
    if (!Held(p)) return platform::FileError::TimedOut;
    return memory_.Stat(p).exists ? platform::FileError::None : platform::FileError::NotFound;
  }
  platform::FileError ReadFile(const std::string& p, std::string& bytes, platform::FileStamp* stamp) override {
    return Held(p) ? memory_.ReadFile(p, bytes, stamp) : platform::FileError::TimedOut;
  }

 private:
  // Waits for the test's word; true for PC7's files.
  bool Held(const std::string& p) {
    ++waiting;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!released && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --waiting;
    return p.rfind("\\\\PC7\\", 0) == 0;
  }
  MemoryRemoteFiles& memory_;
};

// The window opens before any other computer answers; their devices wait in
// the list, greyed and marked as being asked, and then either become
// devices or stay, greyed, with the reason, while a bar offers the removal.
TEST_F(DesktopManagerTest, TheWindowOpensAtOnceAndOtherComputersAnswerBeside) {
  MemoryRemoteFiles memory;
  memory.Put("\\\\PC7\\ZEQ\\Zeq.ini",
             "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter7=Plot\r\n"
             "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter7\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\n"
             "DriverName=Gerber\r\nMachineModel=Gerber\r\n");
  HeldComputers held(memory);
  const Installed<platform::SetRemoteFiles> installedHeld(&held);
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\nPC6=\r\nPC7=\r\n"
      "[\\\\TESTPC]\r\nA=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
      "[\\\\PC6]\r\nR6=Plot\r\n[\\\\PC7]\r\nCutter7=Plot\r\n");
  ModalDriver driver;
  OnManager(driver, "shown while the others are asked", [&held](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    EXPECT_TRUE(d->ReadingOtherComputers());
    EXPECT_EQ(RowQueues(list), (std::vector<std::string>{"A", "R6", "Cutter7"}));
    EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::AccessibleTextRole).toString(),
              "R6, offline: PC6 is being asked for its devices");
    EXPECT_EQ(d->StatusText(), "Reading the devices of other computers...");
    EXPECT_FALSE(d->findChild<QWidget*>("offlineBar")->isVisible());
    held.released = true;
    QTRY_VERIFY_WITH_TIMEOUT(!d->ReadingOtherComputers(), 8000);
    EXPECT_EQ(RowQueues(list), (std::vector<std::string>{"A", "Cutter7", "R6"}));
    EXPECT_TRUE(list->topLevelItem(1)->data(0, Qt::AccessibleTextRole).toString().isEmpty()) << "PC7 answered";
    EXPECT_EQ(list->topLevelItem(2)->data(0, Qt::AccessibleTextRole).toString(),
              "R6, offline: PC6 did not answer: the computer did not answer in time");
    EXPECT_TRUE(d->findChild<QWidget*>("offlineBar")->isVisible());
    Click(d, 1);
  });
  Run(driver);
}

}  // namespace
}  // namespace outrig::test

namespace outrig::test {
namespace {

// A device another computer lists and this program does not offer stays in
// the list as an offline one does: greyed, its reason in the tooltip, the
// status line and the row's words, its commands off; read again, once.
TEST_F(DesktopManagerTest, APeersWithheldDeviceIsShownGreyedWithItsReason) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter7=Plot\r\nBad=Plot\r\n"
              "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter7\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\n"
              "DriverName=Gerber\r\nMachineModel=Gerber\r\n"
              "[\\\\PC7\\Bad]\r\nType=Plot\r\nDBFolder=C:\\Q\\Bad\r\nDBFolderRemote=\\\\PC7\\Bad\r\n"
              "DriverName=..\\..\\evil\r\nMachineModel=Gerber\r\n");
  const std::string file =
      "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
      "[\\\\TESTPC]\r\nA=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
      "[\\\\PC7]\r\nCutter7=Plot\r\nBad=Plot\r\n";
  WriteSpoolerFile(file);
  const QString why =
      "not offered here: its DriverName '..\\..\\evil' is not a bare file name, and a file here is "
      "named by it";
  ModalDriver driver;
  OnManager(driver, "manager", [&](CTarnwickDlg* d) {
    // Closed on every way out, a failed check's too.
    const auto close = qScopeGuard([d] { Click(d, 1); });
    QTreeWidget* list = ListOf(d);
    QTRY_VERIFY_WITH_TIMEOUT(!d->ReadingOtherComputers(), 8000);
    ASSERT_EQ(RowQueues(list), (std::vector<std::string>{"A", "Cutter7", "Bad"}));
    QTreeWidgetItem* bad = list->topLevelItem(2);
    EXPECT_EQ(bad->text(1), "PC7");
    EXPECT_EQ(bad->data(0, Qt::AccessibleTextRole).toString(), "Bad, " + why);
    EXPECT_EQ(bad->data(0, Qt::AccessibleDescriptionRole).toString(), "Plot device");
    const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(bad->foreground(0).color(), grey);
    EXPECT_EQ(bad->foreground(1).color(), grey);
    EXPECT_NE(list->topLevelItem(1)->foreground(0).color(), grey) << "Cutter7 is offered";
    EXPECT_FALSE(d->findChild<QWidget*>("offlineBar")->isVisible()) << "PC7 answered";
    SelectRow(d, 2);
    EXPECT_EQ(d->StatusText(), why + ".");
    // The status line shows as much as the window holds, and the whole
    // reason in its tooltip; in a window wide enough, the whole reason.
    auto* line = d->findChild<QLabel*>("statusLine");
    ASSERT_NE(line, nullptr);
    for (const int width : {320, 1600}) {
      SCOPED_TRACE(width);
      d->resize(width, d->height());
      QTRY_COMPARE(d->width(), width);
      QApplication::processEvents();
      const bool cut = line->fontMetrics().horizontalAdvance(why + ".") > line->contentsRect().width();
      EXPECT_EQ(cut, width == 320);
      EXPECT_EQ(line->text().endsWith(QChar(0x2026)), cut) << line->text().toStdString();
      EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
      EXPECT_EQ(line->toolTip(), cut ? why + "." : QString());
      EXPECT_EQ(line->accessibleName(), why + ".");
      EXPECT_EQ(d->StatusText(), why + ".");
    }
    for (int id : {1002, 1004, 1005}) EXPECT_FALSE(Control<QPushButton>(d, id)->isEnabled()) << id;
    EXPECT_FALSE(d->findChild<QPushButton*>("IDC_TEST")->isEnabled());
    const QPoint at = list->visualItemRect(bad).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), why);
    // The file changes: the list is read again, and the device is there once.
    WriteSpoolerFile(file + "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A2\r\n");
    WriteSpoolerFile(std::string(file).insert(file.find("A=Plot\r\n") + 8, "B=Plot\r\n") +
                     "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(RowQueues(list).size() == 4 && !d->ReadingOtherComputers(), 8000);
    const std::vector<std::string> queues = RowQueues(list);
    EXPECT_EQ(std::count(queues.begin(), queues.end(), "Bad"), 1) << queues.size();
  });
  Run(driver);
}

// Ctrl+Z puts deleted devices back, the last one first, with every key the
// delete took (the default too); a name taken again meanwhile is refused.
TEST_F(DesktopManagerTest, UndoPutsDeletedDevicesBack) {
  WriteSpoolerFile(std::string(kFiveDevices) + "[\\\\TESTPC\\E]\r\nDriverName=Others\r\n");
  ModalDriver driver;
  OnManager(driver, "delete E, the default", [](CTarnwickDlg* d) {
    SelectRow(d, 4);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::Yes); });
  OnManager(driver, "delete B", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::Yes); });
  OnManager(driver, "undo twice", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "C", "D"}));
    auto* undo = d->findChild<QAction*>("undoDelete");
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(ListOf(d), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d->StatusText(), "\\\\TESTPC\\B is back.");
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "B", "C", "D"}));
    undo->trigger();
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(d->DefaultText(), "\\\\TESTPC\\E") << "the default as it was";
    EXPECT_FALSE(undo->isEnabled()) << "nothing more to put back";
    Click(d, 1);
  });
  Run(driver);
  for (const char* q : {"B", "E"}) {
    EXPECT_EQ(SpoolerValue("\\\\TESTPC", q), "Plot") << q;
    EXPECT_EQ(SpoolerValue(std::string("\\\\TESTPC\\") + q, "DBFolder"), std::string("/q/") + q) << q;
  }
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\E", "DriverName"), "Others");
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "E");
  EXPECT_EQ(SpoolerValue("Default", "Computer"), "TESTPC");
}

}  // namespace
}  // namespace outrig::test
