/*
 * Runs the device manager dialog for real against a spooler file written by the test, then checks
 * what the user saw and what ended up in the file. A test writes the file first, queues steps on a
 * ModalDriver, and hands that to Run, which builds the dialog, starts the driver and blocks until
 * the dialog closes. Steps act on whichever window is open, so one that presses a button opening a
 * second window is followed by a step for that window and then by another for the manager. Results
 * are copied into locals inside the steps and compared after Run returns. The DeviceManagerRules
 * tests open no dialog and call the rule functions directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/bus/spooler_notifier.h"
#include "net/net_api.h"
#include "registry/device_registry.h"
#include "tests/ui/process.h"
#include "tests/support/qt/test_pages.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CAboutDlg.h"
#include "ui/CTarnwickDlg.h"
#include "ui/module_resources.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// A copy of what a message box showed. The tests look at it after Run has returned, when the box
// itself can no longer be asked.
struct Box {
  QString text, caption;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  bool noIsDefault;  // Enter alone answers No
};

// Must be called before the box is answered. The null check matters for a box without a No button:
// both defaultButton() and button(No) can then be null, and comparing them alone would report No
// as the default.
Box Record(QMessageBox* b) {
  return {b->text(), b->windowTitle(), b->icon(), b->standardButtons(),
          b->defaultButton() != nullptr && b->defaultButton() == b->button(QMessageBox::No)};
}

// The steps press controls by number: 1 closes the manager, 1002 makes the selected device the
// default, 1003 opens the Add wizard, 1004 deletes and 1005 opens the properties sheet. Label 1136
// shows the default device as \\computer\queue.
class DeviceManagerTest : public UiTest {
 protected:
  // Runs the device manager with the driver's steps; its result.
  int Run(ModalDriver& driver) {
    // The dialog is made here and not in the fixture's setup, so a test can write its spooler file
    // and fill pages_ beforehand, and a test that loops gets a fresh dialog on each call.
    CTarnwickDlg dialog;
    dialog.ReplaceSheetPages(pages_);
    // The driver has to be started before RunModal, because RunModal does not return until the
    // dialog is closed and the steps are what closes it.
    driver.Start();
    const int rc = dialog.RunModal();
    // A step that never ran would leave its checks undone without a sound, so it counts as a
    // failure here. This has to be EXPECT: the ASSERT macros return without a value and do not
    // compile in a function that returns int.
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return rc;
  }
  // Adds one step and runs nothing yet. The action runs later, inside Run, so anything it captures
  // by reference must live until Run returns.
  void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action) {
    driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"));
  }

  // Pages the sheets take in place of their own.
  ui::PageFactories pages_;
};

TEST_F(DeviceManagerTest, ShowsEveryDeviceWithItsComputerAndTheDefaultRowSelected) {
  WriteSpoolerFile(kFiveDevices);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    EXPECT_EQ(RowQueues(list), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "TESTPC");
    // Rows count from 0, so the fifth device E is row 4.
    EXPECT_EQ(SelectedRowIndex(list), 4) << "the default device E is the fifth row";
    EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\E");
    EXPECT_EQ(LabelText(d, 1139), "Default Plot:");
    EXPECT_EQ(LabelText(d, 1211), "Install Plotters:");
    EXPECT_EQ(list->headerItem()->text(0), "Queue");
    EXPECT_EQ(list->headerItem()->text(1), "Computer");
    EXPECT_EQ(d->windowTitle(), "Tovrin Dialog Box");
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(Control<QPushButton>(d, 1004)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(d, 1005)->isEnabled());
    // The columns share the list's width at initialisation: two thirds, one third.
    const int w = list->width();
    // The expected widths come from the same function the dialog is meant to use, so this checks
    // that the rule is applied to the real list width; the ColumnWidths test checks the rule's
    // numbers.
    EXPECT_EQ(list->columnWidth(0), ui::ListColumnWidth(w, 0));
    EXPECT_EQ(list->columnWidth(1), ui::ListColumnWidth(w, 1));
    // Closing with control 1 gives kResultClose, while reject() or Esc gives kResultCancel. A step
    // has to do one or the other, or Run would go on waiting.
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
}

// Each row shows its kind by an image of its own, drawn at twice the size for
// a screen at scale 2, and tells it in words to a screen reader.
TEST_F(DeviceManagerTest, EachRowShowsItsKindByImageAndInWords) {
  std::filesystem::create_directories(CommDriversFolder());
  WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
  WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\n"
      "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n[\\\\TESTPC\\B]\r\nType=plot\r\nDBFolder=/q/B\r\n"
      "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
  // The images lie side by side in one strip, so image n starts at x = n * size: image 4 starts at
  // 64 in the small strip and at 128 in the large one. Both sides of a comparison are brought to
  // ARGB32 so that a difference in storage format is not taken for a difference in the picture.
  const auto slot = [](const QPixmap& strip, int image, int size) {
    return strip.copy(size * image, 0, size, size).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const QPixmap strip = ui::ModuleResources().Image(ui::kBitmapDevices);
  const QPixmap large = ui::ModuleResources().LargeImage(ui::kBitmapDevices);
  // 80 by 16 is room for five images of 16 pixels, and the large strip is the same at twice the
  // size. The slots cut below would be meaningless with other sizes, hence ASSERT.
  ASSERT_EQ(strip.size(), QSize(80, 16));
  ASSERT_EQ(large.size(), QSize(160, 32));
  // The kinds' images differ from one another.
  const int kinds[] = {ui::kImageOtherKind, ui::kImagePlotter, ui::kImagePrinter, ui::kImageGenericDriver};
  for (int a : kinds) {
    for (int b : kinds) {
      if (a != b) EXPECT_NE(slot(strip, a, 16), slot(strip, b, 16)) << a << " and " << b;
    }
  }
  // In the order the list shows them, since the loop below uses the row number as the index. The
  // generic driver comes first in the list although its section is last in the file. B's type is
  // written "plot": it gets the same image as A, but the spoken words keep the file's spelling.
  struct Row {
    const char* queue;
    int image;
    const char* said;
  } rows[] = {{"Generic Driver", ui::kImageGenericDriver, "generic driver for Plot devices"},
              {"A", ui::kImagePlotter, "Plot device"},
              {"B", ui::kImagePlotter, "plot device"}};
  ModalDriver driver;
  OnManager(driver, "manager", [&](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    ASSERT_EQ(RowQueues(list), (std::vector<std::string>{"Generic Driver", "A", "B"}));
    for (int r = 0; r < 3; ++r) {
      const QIcon icon = list->topLevelItem(r)->icon(0);
      EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
                slot(strip, rows[r].image, 16))
          << rows[r].queue;
      // QIcon does not enlarge a pixmap to the size asked for, so with only the 16 pixel picture
      // in the icon this would come back small and differ from the large slot.
      EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                slot(large, rows[r].image, 32))
          << rows[r].queue << " at scale 2";
      EXPECT_EQ(list->topLevelItem(r)->data(0, Qt::AccessibleDescriptionRole).toString(), rows[r].said)
          << rows[r].queue;
    }
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
}

TEST_F(DeviceManagerTest, WithoutDefaultTheLineIsEmptyAndTheFirstRowSelected) {
  std::string text = kFiveDevices;
  // Cuts exactly the default section out of the sample text. This relies on kFiveDevices holding
  // these three lines with CRLF endings: if the section's name were not found, erase would throw,
  // and if its lines were longer or shorter, the cut would end in the wrong place.
  text.erase(text.find("[Default]"), std::string("[Default]\r\nComputer=TESTPC\r\nQueue=E\r\n").size());
  WriteSpoolerFile(text);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    EXPECT_EQ(LabelText(d, 1136), "") << "never the layout's sample text";
    EXPECT_EQ(SelectedRowIndex(ListOf(d)), 0);
    // Leaves by the cancel path, so this test also pins the other result that RunModal can give.
    d->reject();
  });
  EXPECT_EQ(Run(driver), ui::kResultCancel);
}

TEST_F(DeviceManagerTest, TheGenericDriverRowHasItsImageAndCannotBeDeletedOrEdited) {
  std::filesystem::create_directories(CommDriversFolder());
  WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
  WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  WriteSpoolerFile("[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    ASSERT_EQ(RowQueues(list), (std::vector<std::string>{"Generic Driver"}));
    EXPECT_EQ(SelectedRowIndex(list), 0);
    // Only the two buttons that act on a device of its own are off. Add and Set Default stay
    // usable with the generic driver row selected.
    EXPECT_FALSE(Control<QPushButton>(d, 1004)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(d, 1005)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(d, 1003)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(d, 1002)->isEnabled());
    const QImage shown = list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage generic = ui::ModuleResources()
                               .Image(ui::kBitmapDevices)
                               .copy(16 * ui::kImageGenericDriver, 0, 16, 16)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, generic) << "image 4 of the bitmap";
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
}

TEST_F(DeviceManagerTest, SelectingARowFollowsTheGenericDriverRule) {
  std::filesystem::create_directories(CommDriversFolder());
  WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
  WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  WriteSpoolerFile(std::string(kFiveDevices) +
                   "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    const std::vector<std::string> rows = RowQueues(list);
    // The row is looked up, not assumed. If the name is not in the list, find returns the end and
    // the index equals rows.size(), which the ASSERT below catches before it is used to select a
    // row.
    const int generic = static_cast<int>(std::find(rows.begin(), rows.end(), "Generic Driver") - rows.begin());
    ASSERT_LT(generic, static_cast<int>(rows.size()));
    SelectRow(d, generic);
    EXPECT_FALSE(Control<QPushButton>(d, 1004)->isEnabled());
    // Moves to some other row, whichever place the generic driver has. Going there and back shows
    // that the buttons are set again on a change of selection and not just when the window opens.
    SelectRow(d, generic == 0 ? 1 : 0);
    EXPECT_TRUE(Control<QPushButton>(d, 1004)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(d, 1005)->isEnabled());
    Click(d, 1);
  });
  Run(driver);
}

// The cases fit one rule: take 4 from the width, divide by 3 rounding down, and give column 0 two
// such parts and column 1 one. For 304 that is 300 / 3 = 100, so 200 and 100; for 100 it is 96 / 3
// = 32, so 64 and 32. Width 5 leaves 1, which rounds down to 0 for both columns.
TEST(DeviceManagerRules, ColumnWidths) {
  struct Case {
    int width, first, second;
  } cases[] = {{304, 200, 100}, {5, 0, 0}, {4, 0, 0}, {100, 64, 32}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ListColumnWidth(c.width, 0), c.first) << "width " << c.width;
    EXPECT_EQ(ui::ListColumnWidth(c.width, 1), c.second) << "width " << c.width;
  }
}

// The name is what follows the last backslash, so \\PC7\Cutter gives Cutter and a path ending in a
// backslash gives an empty name. A backslash that is the very first character does not split:
// \Cutter comes back whole. The literals show each backslash twice because of C++ escaping.
TEST(DeviceManagerRules, ShareNameOfTheNetworkPath) {
  struct Case {
    const char* remote;
    const char* share;
  } cases[] = {{"\\\\PC7\\Cutter", "Cutter"},
               {"Cutter", "Cutter"},
               {"\\Cutter", "\\Cutter"},
               {"\\\\PC7\\", ""},
               {"a\\b\\c", "c"}};
  for (const Case& c : cases) EXPECT_EQ(ShareNameOfRemoteFolder(c.remote), c.share) << c.remote;
}

// A row's image follows the device's own Type, its kind word compared
// without regard to case, and the list's kind where the device names none.
TEST(DeviceManagerRules, RowImages) {
  struct Case {
    const char* queue;
    const char* type;
    const char* listKind;
    int image;
  } cases[] = {{"Cutter", "Plot", "Plot", 1},         {"Laser", "Print", "Plot", 2},
               {"Engr", "Engrave", "Plot", 0},        {"Rip1", "Rip", "Plot", 0},
               {"Generic Driver", "Plot", "Plot", 4}, {"Generic Driver", "Print", "Print", 4},
               {"generic driver", "Plot", "Plot", 1}, {"Cutter", "plot", "Plot", 1},
               {"Laser", "PRINT", "Plot", 2},         {"Offline", "", "Plot", 1},
               {"Offline", "", "Print", 2},           {"Offline", "", "Engrave", 0}};
  for (const Case& c : cases) {
    DeviceEntry e(c.type);
    e.Queue = c.queue;
    EXPECT_EQ(ui::RowImageOf(e, c.listKind), c.image) << c.queue << " / " << c.type << " / " << c.listKind;
  }
}

TEST_F(DeviceManagerTest, DeleteAnsweredNoChangesNothing) {
  WriteSpoolerFile(kFiveDevices);
  // The whole text is kept, so a stray rewrite of some unrelated line would show as well. This
  // holds only because the sample has a default device; without one, answering No still writes a
  // default.
  const std::string before = SpoolerText();
  std::vector<Box> boxes;
  ModalDriver driver;
  // Row 1 is B. The click opens the question, which the next step answers, and the step after that
  // finds the manager in front again.
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [&](QMessageBox* b) {
    boxes.push_back(Record(b));
    PressBox(b, QMessageBox::No);
  });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)).size(), 5u);
    EXPECT_EQ(SelectedRowIndex(ListOf(d)), 1);
    EXPECT_EQ(d->Registry().GetChangeLevel(), 0);
    Click(d, 1);
  });
  Run(driver);
  // ASSERT, because boxes[0] below would be out of bounds if no question had been asked.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to delete queue 'B'?");
  EXPECT_EQ(boxes[0].caption, "Confirm Queue Delete");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(boxes[0].noIsDefault) << "deleting cannot be undone: No is the default answer";
  EXPECT_EQ(SpoolerText(), before);
  EXPECT_TRUE(runner_.CallsOf("delete").empty());
}

// After a delete the selection keeps its row number, which now holds the next device: deleting C
// at row 2 leaves D selected at row 2. Deleting the last row has no next device, so 4 becomes 3. E
// is also the default, and its place as default passes to D, the device then selected.
TEST_F(DeviceManagerTest, DeleteYesRemovesTheRowAndKeepsTheSelectionInRange) {
  struct Case {
    int row;
    std::vector<std::string> left;
    int selected;
    QString question;
    std::string defaultQueue;  // in the file afterwards
    // The full command expected for removing the share, or empty where no share command may run at
    // all.
    std::vector<std::string> shareDeleted;
  };
  const Case cases[] = {
      {2,
       {"A", "B", "D", "E"},
       2,
       "Are you sure you want to delete queue 'C'?",
       "E",
       {"net", "usershare", "delete", "Cutter"}},
      {4, {"A", "B", "C", "D"}, 3, "You are deleting default computer, are you sure?", "D", {}},
      {1, {"A", "C", "D", "E"}, 1, "Are you sure you want to delete queue 'B'?", "E", {}},
  };
  // C's share is its queue folder's; only such a share goes with the device.
  runner_.Shares("[Cutter]\npath=/q/C\n");
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    // A delete is written to the file, so each round starts from the five devices again. The
    // recorded calls are cleared for the same reason: runner_ is shared by the rounds, and C's
    // share removal would otherwise be counted against the later cases.
    WriteSpoolerFile(kFiveDevices);
    runner_.calls.clear();
    std::vector<Box> boxes;
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      SelectRow(d, c.row);
      Click(d, 1004);
    });
    driver.On<QMessageBox>("question", [&](QMessageBox* b) {
      boxes.push_back(Record(b));
      PressBox(b, QMessageBox::Yes);
    });
    OnManager(driver, "manager after delete", [&](CTarnwickDlg* d) {
      EXPECT_EQ(RowQueues(ListOf(d)), c.left);
      EXPECT_EQ(SelectedRowIndex(ListOf(d)), c.selected);
      EXPECT_EQ(LabelText(d, 1136), QString::fromStdString("\\\\TESTPC\\" + c.defaultQueue));
      // Level 4 is what a delete leaves behind; the same call gives 0 after a refused delete or
      // after Set Default.
      EXPECT_EQ(d->Registry().GetChangeLevel(), 4);
      Click(d, 1);
    });
    Run(driver);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.question);
    // Deleting the default device asks a question of its own with another caption, but still
    // exactly one question.
    EXPECT_EQ(boxes[0].caption, c.row == 4 ? "ZEQ tovrin " : "Confirm Queue Delete");
    EXPECT_TRUE(boxes[0].noIsDefault) << "No is the default answer of both questions";
    EXPECT_EQ(SpoolerValue("Default", "Queue"), c.defaultQueue);
    // Indexing the literal turns the row into the queue's letter: row 2 gives 'C', so the section
    // is \\TESTPC\C.
    const std::string deleted = std::string("\\\\TESTPC\\") + "ABCDE"[c.row];
    EXPECT_EQ(SpoolerValue(deleted, "Type"), "<missing>");
    const auto deletes = runner_.CallsOf("delete");
    if (c.shareDeleted.empty()) {
      EXPECT_TRUE(deletes.empty());
    } else {
      ASSERT_EQ(deletes.size(), 1u);
      EXPECT_EQ(deletes[0], c.shareDeleted);
    }
  }
}

TEST_F(DeviceManagerTest, DeletingARemoteDeviceLeavesItsShareAlone) {
  // This is the file PC7 itself answers with. The local file below only lists Cutter7 by name and
  // kind, so its details, among them the network folder, come from here.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter7=Plot\r\n"
              "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter7\r\n"
              "DBFolderRemote=\\\\PC7\\Cutter7\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n");
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\nPC7=\r\n[\\\\PC7]\r\nCutter7=Plot\r\n");
  std::vector<Box> boxes;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    // PC7's devices are read in the background, after the window opened.
    QTRY_VERIFY(!d->ReadingOtherComputers());
    ASSERT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"Cutter7"}));
    EXPECT_EQ(ListOf(d)->topLevelItem(0)->text(1), "PC7");
    SelectRow(d, 0);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [&](QMessageBox* b) {
    boxes.push_back(Record(b));
    PressBox(b, QMessageBox::Yes);
  });
  OnManager(driver, "manager after delete", [](CTarnwickDlg* d) {
    EXPECT_TRUE(RowQueues(ListOf(d)).empty());
    // The deleted device was the only one, so no row is left that could become the default and the
    // line stays empty.
    EXPECT_EQ(LabelText(d, 1136), "");
    Click(d, 1);
  });
  Run(driver);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to delete queue 'Cutter7'?");
  EXPECT_TRUE(runner_.CallsOf("delete").empty()) << "the share belongs to PC7";
  EXPECT_EQ(SpoolerValue("\\\\PC7", "Cutter7"), "<missing>");
}

// With no default in the file, pressing Delete makes the selected device the default before
// anything is deleted, and answering No does not take that back. D at row 3 is therefore both the
// new default and still present.
TEST_F(DeviceManagerTest, WithoutDefaultDeleteAnsweredNoMakesTheSelectedDeviceTheDefault) {
  std::string text = kFiveDevices;
  text.erase(text.find("[Default]"), std::string("[Default]\r\nComputer=TESTPC\r\nQueue=E\r\n").size());
  WriteSpoolerFile(text);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 3);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::No); });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\D");
    Click(d, 1);
  });
  Run(driver);
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "D");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\D", "Type"), "Plot");
}

TEST_F(DeviceManagerTest, DeleteOnAReadOnlyFileRefusedDoesNothing) {
  WriteSpoolerFile(kFiveDevices);
  // The remove option clears just the owner's write bit and leaves the others alone. It comes
  // after WriteSpoolerFile, which needs to write the file.
  std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::vector<Box> boxes;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1004);
  });
  // The read-only question comes first and takes the place of the delete question. Were the delete
  // question asked as well, there would be no step to answer it.
  driver.On<QMessageBox>("read-only question", [&](QMessageBox* b) {
    boxes.push_back(Record(b));
    PressBox(b, QMessageBox::No);
  });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)).size(), 5u);
    Click(d, 1);
  });
  Run(driver);
  ASSERT_EQ(boxes.size(), 1u) << "no delete question after the refusal";
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\B", "Type"), "Plot");
}

TEST_F(DeviceManagerTest, SetDefaultByButtonAndByDoubleClick) {
  for (const bool doubleClick : {false, true}) {
    SCOPED_TRACE(doubleClick ? "double click" : "button");
    WriteSpoolerFile(kFiveDevices);
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      QTreeWidget* list = ListOf(d);
      if (doubleClick) {
        // visualItemRect gives coordinates within the viewport, so the mouse events are sent to
        // the viewport and not to the list widget around it.
        const QRect r = list->visualItemRect(list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
      } else {
        SelectRow(d, 2);
        Click(d, 1002);
      }
      EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\C");
      EXPECT_EQ(d->Registry().GetChangeLevel(), 0) << "Set Default does not count as a change";
      Click(d, 1);
    });
    Run(driver);
    // The choice is stored twice: split into computer and queue under Default, and as one joined
    // path under General. Both must change together.
    EXPECT_EQ(SpoolerValue("Default", "Queue"), "C");
    EXPECT_EQ(SpoolerValue("Default", "Computer"), "TESTPC");
    EXPECT_EQ(SpoolerValue("General", "LastComputerQueue"), "\\\\TESTPC\\C");
  }
}

TEST_F(DeviceManagerTest, NamesInTheFilesCodePageShowAsTheirLettersAndGoBackAsTheirBytes) {
  // \xe9 is a single byte in the file and must come out as the letter U+00E9 on screen, then go
  // back as that one byte and not as its two UTF-8 bytes. A hex escape in C++ takes in all hex
  // digits that follow it, so it has to be followed by something else, as "=" and "]" are here.
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCaf\xe9=Plot\r\n"
      "[\\\\TESTPC\\Caf\xe9]\r\nType=Plot\r\nDBFolder=/q/c\r\n");
  QString row, question;
  ModalDriver driver;
  OnManager(driver, "manager", [&](CTarnwickDlg* d) {
    row = ListOf(d)->topLevelItem(0)->text(0);
    SelectRow(d, 0);
    Click(d, 1004);
  });
  driver.On<QMessageBox>("question", [&](QMessageBox* b) {
    question = b->text();
    PressBox(b, QMessageBox::No);
  });
  OnManager(driver, "set default, close", [](CTarnwickDlg* d) {
    Click(d, 1002);
    Click(d, 1);
  });
  Run(driver);
  EXPECT_EQ(row, QString::fromUtf8("Caf\u00e9"));
  EXPECT_EQ(question, QString::fromUtf8("Are you sure you want to delete queue 'Caf\u00e9'?"));
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "Caf\xe9");
  EXPECT_EQ(SpoolerValue("General", "LastComputerQueue"), "\\\\TESTPC\\Caf\xe9");
}

TEST_F(DeviceManagerTest, CloseTellsTheSpoolerTheChangeLevelAndCancelTellsNothing) {
  // Listens before any dialog is opened, so no notice can be sent while nobody hears it.
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered()) << "a private session bus";
  struct Case {
    const char* name;
    bool deleteOne;
    bool close;
    // The level expected in the notice, or -1 where no notice may come. Level 0 is different from
    // none: Set Default followed by Close still sends a notice, with 0 in it.
    int level;
  } cases[] = {{"delete then Close", true, true, 4},
               {"Set Default then Close", false, true, 0},
               {"delete then Esc", true, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSpoolerFile(kFiveDevices);
    catcher.notices.clear();
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      SelectRow(d, 1);
      Click(d, c.deleteOne ? 1004 : 1002);
    });
    // Added only when a question will come, because Run fails when a step is left over.
    if (c.deleteOne) driver.On<QMessageBox>("question", [](QMessageBox* b) { PressBox(b, QMessageBox::Yes); });
    OnManager(driver, "close", [&](CTarnwickDlg* d) {
      if (c.close) Click(d, 1);
      else QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(Run(driver), c.close ? ui::kResultClose : ui::kResultCancel);
    // A marker sent after the dialog ended arrives after anything it sent.
    ASSERT_TRUE(platform::ThisSpoolerNotifier().Post(9999, 0, 0));
    // Waits on the last notice, not on their number, so the counts below are taken when everything
    // the dialog sent has arrived.
    QTRY_VERIFY(!catcher.notices.empty() && catcher.notices.back().message == 9999);
    if (c.level < 0) {
      EXPECT_EQ(catcher.notices.size(), 1u) << "nothing but the marker";
    } else {
      ASSERT_EQ(catcher.notices.size(), 2u);
      EXPECT_EQ(catcher.notices[0].message, 1025);
      EXPECT_EQ(catcher.notices[0].first, c.level);
      EXPECT_EQ(catcher.notices[0].second, 0);
    }
  }
}

TEST_F(DeviceManagerTest, CloseWithoutASpoolerOnTheBusJustCloses) {
  // Makes sure there is a bus to talk to, so the case tested is a bus with no listener on it and
  // not the lack of a bus. No SpoolerCatcher is made here for that reason.
  ASSERT_FALSE(PrivateSessionBus().empty());
  WriteSpoolerFile(kFiveDevices);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) { Click(d, 1); });
  EXPECT_EQ(Run(driver), ui::kResultClose);
}

TEST_F(DeviceManagerTest, UnreachableComputersAreOfferedForRemovalAfterTheListIsFilled) {
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\nPC7=\r\nPC8=\r\n"
      "[\\\\TESTPC]\r\nA=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
      "[\\\\PC7]\r\nR7=Plot\r\n[\\\\PC7\\R7]\r\nType=Plot\r\n"
      "[\\\\PC8]\r\nR8=Plot\r\n[\\\\PC8\\R8]\r\nType=Plot\r\n");
  std::vector<Box> boxes;
  // The row count at the moment of each question, taken from the manager behind the box.
  std::vector<int> rowsWhenAsked;
  ModalDriver driver;
  OnManager(driver, "manager: the bar, the greyed rows, then Remove Computers", [](CTarnwickDlg* d) {
    QTRY_VERIFY(!d->ReadingOtherComputers());
    QTreeWidget* list = ListOf(d);
    ASSERT_EQ(RowQueues(list), (std::vector<std::string>{"A", "R7", "R8"})) << "offline devices stay in the list";
    const QTreeWidgetItem* r7 = list->topLevelItem(1);
    // Compared with the colour of an online row and not with a fixed grey, so the check does not
    // depend on the colours of the style in use.
    EXPECT_NE(r7->foreground(0).color(), list->topLevelItem(0)->foreground(0).color()) << "greyed";
    EXPECT_TRUE(r7->data(0, Qt::AccessibleTextRole).toString().startsWith("R7, offline: PC7 did not answer"))
        << r7->data(0, Qt::AccessibleTextRole).toString().toStdString();
    SelectRow(d, 1);
    EXPECT_FALSE(Control<QPushButton>(d, 1004)->isEnabled()) << "nothing of R7 can be changed now";
    EXPECT_TRUE(d->StatusText().startsWith("PC7 did not answer")) << d->StatusText().toStdString();
    auto* bar = d->findChild<QWidget*>("offlineBar");
    ASSERT_TRUE(bar && bar->isVisible()) << "a bar, not a question, while the window opens";
    EXPECT_TRUE(d->findChild<QLabel*>("offlineText")->text().contains("PC7"));
    // This one click leads to two questions in a row, PC7's and then PC8's, which the two steps
    // added below answer in that order.
    d->findChild<QPushButton*>("offlineRemove")->click();
  });
  for (const bool yes : {true, false}) {
    // yes is captured by value because the loop variable is gone by the time the step runs; the
    // vectors are captured by reference since they outlive Run.
    driver.On<QMessageBox>("removal question", [&, yes](QMessageBox* b) {
      boxes.push_back(Record(b));
      auto* manager = qobject_cast<CTarnwickDlg*>(b->parentWidget());
      // -1 stands for a box whose parent is not the manager or has no list. It fails the check on
      // the row count below instead of following a null pointer here.
      rowsWhenAsked.push_back(manager && ListOf(manager) ? ListOf(manager)->topLevelItemCount() : -1);
      PressBox(b, yes ? QMessageBox::Yes : QMessageBox::No);
    });
  }
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    QTRY_VERIFY(!d->ReadingOtherComputers());
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "R8"})) << "PC7 is gone, PC8 kept";
    Click(d, 1);
  });
  Run(driver);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Failed to connect to PC7 server.\nDo you want to remove Computer 'PC7'?");
  EXPECT_EQ(boxes[1].text, "Failed to connect to PC8 server.\nDo you want to remove Computer 'PC8'?");
  EXPECT_EQ(boxes[0].caption, "Confirm Computer Remove");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  ASSERT_EQ(rowsWhenAsked.size(), 2u);
  EXPECT_GE(rowsWhenAsked[0], 1) << "the list is filled before the questions";
  EXPECT_EQ(SpoolerValue("Computers", "PC7"), "<missing>");
  EXPECT_EQ(SpoolerValue("\\\\PC7", "R7"), "<missing>");
  // An empty value and "<missing>" mean different things: PC8 is still listed with nothing after
  // its "=", while PC7's line is gone.
  EXPECT_EQ(SpoolerValue("Computers", "PC8"), "");
  EXPECT_EQ(SpoolerValue("\\\\PC8", "R8"), "Plot");
}

// A spooler file that is there but cannot be read is said so, and the list
// opens empty instead of showing the file as if it were empty.
TEST_F(DeviceManagerTest, UnreadableSpoolerFileIsSaidAndTheListOpensEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); }, "it is a folder, not a file"},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "it is not a regular file (a pipe, a device or a socket)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSpoolerFile(kFiveDevices);
    std::filesystem::remove(SpoolerFile());
    c.make(SpoolerFile());
    std::vector<Box> boxes;
    // Starts at -1 so that 0 below shows an empty list was really seen.
    int rows = -1;
    ModalDriver driver;
    // Added ahead of the manager's step because the problem is reported first.
    driver.On<QMessageBox>("problem", [&](QMessageBox* b) {
      boxes.push_back(Record(b));
      PressBox(b, QMessageBox::Ok);
    });
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      rows = ListOf(d)->topLevelItemCount();
      Click(d, 1);
    });
    Run(driver);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The spooler configuration file " + SpoolerFile() + " cannot be read: " + c.reason + ".");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(rows, 0);
    // Clears the folder or the pipe away so that the next round can write a plain file at the same
    // path. remove_all takes both kinds.
    std::filesystem::remove_all(SpoolerFile());
  }
}

class DeviceManagerAddTest : public DeviceManagerTest {
 protected:
  DeviceManagerAddTest() {
    // Set in the constructor so that Run finds the pages when it calls ReplaceSheetPages. The
    // location page is not replaced, so the wizard's own one takes part.
    pages_ = {{ui::kPageCommunicate, &TestCommPage::Make}, {ui::kPageName, &TestNamePage::Make}};
  }

  // Location page, Next, communication page, Next, name page, Finish.
  void AddThroughTheWizard(ModalDriver& driver) {
    // Only adds steps. The caller sets NextFinish and the spooler file, adds a last step that
    // closes the manager, and then calls Run.
    OnManager(driver, "manager", [](CTarnwickDlg* d) { Click(d, 1003); });
    // The three pages belong to one wizard window, so the window's type alone cannot tell them
    // apart. The last argument holds a step back until its own page is the current one.
    driver.On<CPlotterWizard>(
        "location page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return w->currentId() == ui::kPageLocation; });
    driver.On<CPlotterWizard>(
        "communication page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return w->currentId() == ui::kPageCommunicate; });
    // This step also waits for Finish to be enabled, since click() on a disabled button does
    // nothing and the wizard would stay open.
    driver.On<CPlotterWizard>(
        "name page", [](CPlotterWizard* w) { w->button(QWizard::FinishButton)->click(); }, {},
        [](CPlotterWizard* w) {
          return w->currentId() == ui::kPageName && w->button(QWizard::FinishButton)->isEnabled();
        });
  }
};

TEST_F(DeviceManagerAddTest, AFinishedAddRefreshesTheListAndSelectsTheNewDevice) {
  WriteSpoolerFile(kFiveDevices);
  // Has to be set before Run, because the wizard uses it when Finish is pressed.
  NextFinish() = FinishPlan{"F", true, false};
  ModalDriver driver;
  AddThroughTheWizard(driver);
  OnManager(driver, "manager after add", [](CTarnwickDlg* d) {
    QTreeWidget* list = ListOf(d);
    const std::vector<std::string> rows = RowQueues(list);
    ASSERT_EQ(rows.size(), 6u);
    const int current = d->Registry().CurrentIndex;
    // Stops at a negative index, which the cast to size_t below would turn into a huge one. Where
    // F lands in the list is left open; what matters is that the current index and the selected
    // row both point at it.
    ASSERT_GE(current, 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(current)], "F");
    EXPECT_EQ(SelectedRowIndex(list), current);
    EXPECT_EQ(d->Registry().GetChangeLevel(), 4);
    EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\E") << "the default stays unless the first row is selected";
    Click(d, 1);
  });
  Run(driver);
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\F", "DBFolder"), "/q/F");
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "E");
}

// The spooler hears of an added device at the same level whether the device
// manager's Add or `outrig add` made it.
TEST_F(DeviceManagerAddTest, OutrigAddTellsTheSpoolerWhatTheManagersAddTells) {
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered()) << "a private session bus";
  // The levels heard since the last call. The program's notice comes on a
  // connection of its own, so it is waited for; a marker sent from here
  // then arrives after anything else this process sent.
  const auto heard = [&catcher] {
    const auto arrived = [&catcher](int message) {
      for (const auto& n : catcher.notices) {
        if (n.message == message) return true;
      }
      return false;
    };
    // Waits at most 2000 turns of 5 ms, about ten seconds, and lets the event loop run meanwhile
    // so that notices can come in. Running out of time is no failure here: the result is then
    // empty, and the loop that runs the program tries again on that.
    for (int i = 0; i < 2000 && !arrived(1025); ++i) QTest::qWait(5);
    EXPECT_TRUE(platform::ThisSpoolerNotifier().Post(9999, 0, 0));
    for (int i = 0; i < 2000 && !arrived(9999); ++i) QTest::qWait(5);
    EXPECT_TRUE(arrived(9999)) << "the marker came";
    std::vector<int> levels;
    for (const auto& n : catcher.notices) {
      if (n.message == 1025) levels.push_back(n.first);
    }
    // Emptied so that the next call hears only what came after this one.
    catcher.notices.clear();
    return levels;
  };

  WriteSpoolerFile(kFiveDevices);
  NextFinish() = FinishPlan{"F", true, false};
  ModalDriver driver;
  AddThroughTheWizard(driver);
  OnManager(driver, "manager after add", [](CTarnwickDlg* d) { Click(d, 1); });
  Run(driver);
  ASSERT_EQ(SpoolerValue("\\\\TESTPC\\F", "Type"), "Plot");
  const std::vector<int> manager = heard();

  // The program gives up on a bus that does not answer within its bound, and
  // a loaded machine can miss it; the add is then made again.
  std::vector<int> program;
  // Tries up to three times, but only while nothing was heard. A wrong level ends the loop at once
  // and fails the comparison below.
  for (int attempt = 0; attempt < 3 && program.empty(); ++attempt) {
    // Takes F out of the file again, both the one the manager added and the one from an earlier
    // attempt, so the program really adds a device.
    WriteSpoolerFile(kFiveDevices);
    const ProcessResult r =
        RunProcess(OUTRIG_PROGRAM,
                   {"add", "--yes", "--protocol", "standard", "--port", "FILE:", "--name", "F", "--queue-folder",
                    QString::fromStdString(sandbox_ / "queues"), "--config", QString::fromStdString(SpoolerFile())});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_EQ(SpoolerValue("\\\\TESTPC\\F", "Type"), "Plot");
    program = heard();
  }
  EXPECT_EQ(program, manager);
  // Needed beside the comparison above, which two silent runs would pass as well.
  EXPECT_EQ(manager, std::vector<int>{4});
}

TEST_F(DeviceManagerAddTest, TheFirstDeviceAddedToAnEmptyListBecomesTheDefault) {
  // A computer without devices. F becomes row 0 and is selected, and an add that ends with the
  // first row selected makes that device the default.
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n");
  NextFinish() = FinishPlan{"F", true, false};
  ModalDriver driver;
  AddThroughTheWizard(driver);
  OnManager(driver, "manager after add", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"F"}));
    EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\F");
    Click(d, 1);
  });
  Run(driver);
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "F");
}

TEST_F(DeviceManagerAddTest, AnExistingDeviceIsReportedAndTheListStaysAsItWas) {
  WriteSpoolerFile(kFiveDevices);
  // B is already among the five devices, so the add is refused after Finish. The refusal box is
  // answered before the manager comes back, and the change level stays at 0.
  NextFinish() = FinishPlan{"B", true, false};
  std::vector<Box> boxes;
  ModalDriver driver;
  AddThroughTheWizard(driver);
  driver.On<QMessageBox>("refusal", [&](QMessageBox* b) {
    boxes.push_back(Record(b));
    PressBox(b, QMessageBox::Ok);
  });
  OnManager(driver, "manager after add", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)).size(), 5u);
    EXPECT_EQ(d->Registry().GetChangeLevel(), 0);
    Click(d, 1);
  });
  Run(driver);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Device B already exists.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
}

TEST_F(DeviceManagerTest, PropertiesOpensTheSheetOnTheSelectedDevice) {
  WriteSpoolerFile(kFiveDevices);
  pages_ = {{ui::kPageCommunicate, &TestCommPage::Make}};
  std::string queue;
  // Starts with the other mode, so the check below cannot pass unless the sheet's step ran.
  ui::SheetMode mode = ui::SheetMode::Add;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 3);
    Click(d, 1005);
  });
  driver.On<CPlotterWizard>("properties sheet", [&](CPlotterWizard* w) {
    mode = w->Mode();
    queue = w->CurrentEntry() ? w->CurrentEntry()->Queue : "<none>";
    w->reject();
  });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) { Click(d, 1); });
  Run(driver);
  EXPECT_EQ(mode, ui::SheetMode::Properties);
  EXPECT_EQ(queue, "D");
}

TEST_F(DeviceManagerTest, TheAboutItemShowsTheAboutBox) {
  WriteSpoolerFile(kFiveDevices);
  QString title, version;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    auto* about = d->findChild<QAction*>(QStringLiteral("IDM_16"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About Tarnwick...");
    // With this policy Qt builds the context menu from the widget's own actions, which is how the
    // About item is reached with the mouse.
    EXPECT_EQ(d->contextMenuPolicy(), Qt::ActionsContextMenu);
    about->trigger();
  });
  driver.On<ui::CAboutDlg>("about box", [&](ui::CAboutDlg* a) {
    title = a->windowTitle();
    version = LabelText(a, 0);
    auto* v = a->findChild<QLabel*>(QStringLiteral("IDC_VERSION"));
    version = v ? v->text() : QString();
    Click(a, 1);
  });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) { Click(d, 1); });
  Run(driver);
  EXPECT_EQ(title, "About Tovrin");
  // The version is joined to the text by the compiler, so OUTRIG_BUILD_VERSION must be defined as
  // a string literal, quotes included.
  EXPECT_EQ(version, QStringLiteral("Tovrin Version " OUTRIG_BUILD_VERSION));
}

}  // namespace
}  // namespace outrig::test
