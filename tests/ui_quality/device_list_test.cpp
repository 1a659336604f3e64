// The device list as a desktop user expects it: commands only when there is
// something to act on, the Delete key, the default device marked in its own
// row, columns that share the list's width (no horizontal scroll bar), and
// the whole name as a tooltip where a cell cuts it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "tests/support/qt/ui_fixture.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CTarnwickDlg;

// The tests address rows by position: A is row 0, B, the default, row 1 and Generic Driver row 2,
// so a queue added ahead of one of them shifts the numbers used below.
const char kWithGeneric[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=B\r\n"
    "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\nGeneric Driver=Plot\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n"
    "[\\\\TESTPC\\Generic Driver]\r\nType=Plot\r\nDBFolder=/q/G\r\n";

// Each test writes the spooler file first, queues its steps on a ModalDriver, and then calls Run,
// which opens the manager on that file.
class DeviceListTest : public UiTest {
 protected:
  // The steps must be queued before this call, and the driver started before RunModal, which does
  // not return until a step closes the dialog. A step that was never reached fails the test here,
  // with the driver's own account of it.
  int Run(ModalDriver& driver) {
    CTarnwickDlg dialog;
    driver.Start();
    const int rc = dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return rc;
  }
  void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action) {
    driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"));
  }
  static bool Enabled(QWidget* d, int id) { return Control<QPushButton>(d, id)->isEnabled(); }
  // Reads the font of the first column only.
  static bool Bold(QTreeWidget* list, int row) { return list->topLevelItem(row)->font(0).bold(); }
};

TEST_F(DeviceListTest, CommandsAreOfferedOnlyForWhatIsSelected) {
  WriteSpoolerFile(kWithGeneric);
  struct Case {
    const char* name;
    int row;  // -1: nothing selected
    bool del, properties, setDefault;
  };
  const Case cases[] = {
      {"a device", 0, true, true, true},
      {"the generic driver", 2, false, false, true},
      {"nothing", -1, false, false, false},
  };
  ModalDriver driver;
  // All three cases run in one open dialog, so each also checks the change from the one before:
  // going from row 0 to row 2 has to switch Delete and Properties off again.
  OnManager(driver, "manager", [&](CTarnwickDlg* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.row >= 0) {
        SelectRow(d, c.row);
      } else {
        ListOf(d)->clearSelection();
      }
      EXPECT_EQ(Enabled(d, 1004), c.del);
      EXPECT_EQ(Enabled(d, 1005), c.properties);
      EXPECT_EQ(Enabled(d, 1002), c.setDefault);
      EXPECT_TRUE(Enabled(d, 1003)) << "Add is always offered";
      EXPECT_TRUE(Enabled(d, 1)) << "Close is always offered";
    }
    // Ends RunModal; without it Run would not return.
    d->reject();
  });
  Run(driver);
}

TEST_F(DeviceListTest, AnEmptyListOffersOnlyAddAndClose) {
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n");
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    EXPECT_EQ(ListOf(d)->topLevelItemCount(), 0);
    EXPECT_FALSE(Enabled(d, 1004));
    EXPECT_FALSE(Enabled(d, 1005));
    EXPECT_FALSE(Enabled(d, 1002));
    EXPECT_TRUE(Enabled(d, 1003));
    d->reject();
  });
  Run(driver);
}

TEST_F(DeviceListTest, TheDeleteKeyDeletesTheSelectedDevice) {
  WriteSpoolerFile(kFiveDevices);
  QString question;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    // The key is sent to the list itself, and the list holds the focus as it would for a user.
    ListOf(d)->setFocus();
    QTest::keyClick(ListOf(d), Qt::Key_Delete);
  });
  // The text is copied out because the box is gone by the time Run returns.
  driver.On<QMessageBox>("the delete question", [&](QMessageBox* b) {
    question = b->text();
    b->button(QMessageBox::Yes)->click();
  });
  OnManager(driver, "after the delete", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "C", "D", "E"}));
    // B was row 1 of A to E; once it is removed C moves up to row 1, and the selection stays on
    // that index.
    EXPECT_EQ(SelectedRowIndex(ListOf(d)), 1) << "the row that took its place";
    d->reject();
  });
  Run(driver);
  EXPECT_EQ(question, "Are you sure you want to delete queue 'B'?");
  // The device's section has to leave the file too, not just the row the list.
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\B", "Type"), "<missing>");
}

TEST_F(DeviceListTest, TheDefaultDeviceIsMarkedInItsRow) {
  WriteSpoolerFile(kFiveDevices);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    // The default in kFiveDevices is E, row 4. Checking every row also catches a second bold one.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Bold(list, row), row == 4) << "row " << row;
    SelectRow(d, 1);
    Click(d, 1002);
    // The mark must move within the open window: bold on B, and gone from E.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Bold(list, row), row == 1) << "after Set Default, row " << row;
    d->reject();
  });
  Run(driver);
}

// A list of `rows` devices, the longest name `longest` characters.
std::string Devices(int rows, int longest) {
  std::string file = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";
  // Queue entries belong under [\\TESTPC], so the device sections are gathered apart and appended
  // once the last entry is written; otherwise later entries would land in a device's section.
  std::string sections;
  for (int i = 0; i < rows; ++i) {
    std::string q = "Q" + std::to_string(i);
    // The w's follow the Q0 prefix: Devices(2, 150) names its first queue Q0 and 150 w's, 152
    // characters, which is the text the tooltip test expects.
    if (i == 0) q += std::string(static_cast<std::size_t>(longest), 'w');
    file += q + "=Plot\r\n";
    sections += "[\\\\TESTPC\\" + q + "]\r\nType=Plot\r\nDBFolder=/q/" + std::to_string(i) + "\r\n";
  }
  return file + sections;
}

TEST_F(DeviceListTest, ColumnsShareTheListsWidthWithoutAHorizontalScrollBar) {
  struct Case {
    const char* name;
    int rows, longest, width;
  };
  const Case cases[] = {
      {"a few short names", 3, 5, 520},
      {"a wide window", 3, 5, 1000},
      {"a long name in a narrow window", 3, 200, 420},
      {"more rows than fit", 200, 40, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSpoolerFile(Devices(c.rows, c.longest));
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      d->resize(c.width, 360);
      // Waits until the new size has taken effect, since the column widths are measured against
      // it. On a timeout the macro returns from the lambda, skipping the rest of the step.
      QTRY_COMPARE(d->width(), c.width);
      QTreeWidget* list = ListOf(d);
      // The columns fill the list, less the rule's few pixels of margin.
      QTRY_VERIFY(list->viewport()->width() - (list->columnWidth(0) + list->columnWidth(1)) <= 5);
      // The wait above would also pass with columns wider than the list, as the difference is then
      // negative. Together the two lines keep the sum between the viewport's width less 5 and the
      // width itself.
      EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
      EXPECT_GE(list->columnWidth(0), list->columnWidth(1)) << "two thirds and one third";
      EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
      // With 200 rows the vertical scroll bar takes some of the width, so the columns have to fit
      // what is left.
      if (c.rows == 200) {
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
      }
      d->reject();
    });
    Run(driver);
  }
}

TEST_F(DeviceListTest, ACutNameIsShownWholeAsATooltip) {
  WriteSpoolerFile(Devices(2, 150));
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    d->resize(420, 300);
    QTreeWidget* list = ListOf(d);
    // Below 300 pixels the 152-character name cannot fit, which the second case relies on.
    QTRY_VERIFY(list->columnWidth(0) < 300);
    struct Case {
      const char* name;
      int row;
      QString tip;
    };
    // The name that fits first: a tooltip once shown stays a moment.
    const Case cases[] = {
        {"a name that fits", 1, QString()},
        {"the cut name", 0, QStringLiteral("Q0") + QString(150, QLatin1Char('w'))},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const QRect cell = list->visualItemRect(list->topLevelItem(c.row));
      const QPoint at(cell.left() + 30, cell.center().y());
      // The event is built by hand, so no hover delay is involved. It takes the point twice: in
      // viewport coordinates, and in global ones.
      QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
      QApplication::sendEvent(list->viewport(), &help);
      // sendEvent delivers before it returns, so the tip can be read at once. An empty text means
      // that no tooltip is shown.
      EXPECT_EQ(QToolTip::text().toStdString(), c.tip.toStdString());
    }
    d->reject();
  });
  Run(driver);
}

}  // namespace
}  // namespace outrig::test
