// The device manager on spooler files a user does not expect to have: read
// only, missing, damaged, naming folders that are gone, names and paths at
// their limits; and the module's functions called with null texts.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>
#include <filesystem>
#include <random>

#include "tests/support/qt/test_pages.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"
#include "ui/outrig_module.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// What a message box showed, copied while it was open, since the box itself is gone by the time
// the test checks it.
struct Box {
  QString text, caption;
  QMessageBox::StandardButtons buttons;
};

// Compared as a whole with the text of the box, so it has to match the wording in the program
// exactly.
constexpr char kReadOnlyText[] =
    "ZEQ.INI is a read only file. In order to perform the requested operation it must become writable. "
    "Do you wish to continue?";

// Tests queue their steps with OnManager() and OnBox() and then call Run(). The manager gets a new
// step each time it comes back after a box or sheet, so the queue reads as the user's path through
// the windows.
class BadInputTest : public UiTest {
 protected:
  // Returns the dialog's result code, which tells Close from Cancel. `before` runs on the finished
  // dialog ahead of its modal loop and is the place to change the registry's file path.
  int Run(ModalDriver& driver, const std::function<void(CTarnwickDlg&)>& before = {}) {
    CTarnwickDlg dialog;
    dialog.ReplaceSheetPages(pages_);
    // Calling an empty std::function would throw, and most tests pass none.
    if (before) before(dialog);
    // Has to come before RunModal(), which does not return until a step closes the dialog.
    driver.Start();
    const int rc = dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return rc;
  }
  void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action) {
    driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"));
  }
  void OnBox(ModalDriver& driver, const QString& what, int answer) {
    // `answer` is captured by value because the step runs long after this call has returned.
    driver.On<QMessageBox>(what, [this, answer](QMessageBox* b) {
      // Recorded before the button is pressed, as pressing it closes the box.
      boxes_.push_back({b->text(), b->windowTitle(), b->standardButtons()});
      PressBox(b, answer);
    });
  }
  // Looks at the owner's write bit instead of trying to open the file, because root may write to a
  // file with mode 0444. A file that is missing counts as not writable.
  bool Writable() const {
    struct stat st {};
    return ::stat(SpoolerFile().c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
  }
  // Collects the boxes in the order they appeared, over all runs within one test.
  std::vector<Box> boxes_;
  // Pages the sheets take in place of their own.
  ui::PageFactories pages_;
};

TEST_F(BadInputTest, DeleteOnAReadOnlyFileAsksAndNoLeavesEveryByte) {
  WriteSpoolerFile(kFiveDevices);
  ::chmod(SpoolerFile().c_str(), 0444);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    // Rows count from 0, so row 1 is device B.
    SelectRow(d, 1);
    Click(d, 1004);
  });
  OnBox(driver, "read-only question", QMessageBox::No);
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
  // A single box means that No ended the action before the delete question was asked.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, kReadOnlyText);
  EXPECT_EQ(boxes_[0].caption, "Error");
  EXPECT_EQ(boxes_[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(SpoolerText(), kFiveDevices);
  EXPECT_FALSE(Writable());
}

// The order matters: the question about the file comes first, and after Yes the delete question
// still has to be confirmed. C is checked too, so that a deletion reaching past B's own section
// would be noticed.
TEST_F(BadInputTest, DeleteOnAReadOnlyFileAnsweredYesMakesItWritableAndGoesOn) {
  WriteSpoolerFile(kFiveDevices);
  ::chmod(SpoolerFile().c_str(), 0444);
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1004);
  });
  OnBox(driver, "read-only question", QMessageBox::Yes);
  OnBox(driver, "delete question", QMessageBox::Yes);
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "C", "D", "E"}));
    Click(d, 1);
  });
  Run(driver);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].text, kReadOnlyText);
  EXPECT_EQ(boxes_[1].text, "Are you sure you want to delete queue 'B'?");
  EXPECT_TRUE(Writable());
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\B", "Type"), "<missing>");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\C", "Type"), "Plot");
}

class MissingFileTest : public BadInputTest {
 protected:
  // Set in the constructor because Run() hands the pages to the dialog before any step runs.
  MissingFileTest() { pages_ = {{ui::kPageCommunicate, &TestCommPage::Make}, {ui::kPageName, &TestNamePage::Make}}; }
};

TEST_F(MissingFileTest, OpensEmptyAndTheFirstFinishMakesTheFileAndAddsTheDevice) {
  ASSERT_FALSE(std::filesystem::exists(SpoolerFile()));
  NextFinish() = FinishPlan{"F", true, false};
  // Makes the readiness test for one page. The three wizard steps look for the same sheet type, so
  // the page id together with an enabled button tells them apart.
  auto onPage = [](int id, bool finish) {
    return [id, finish](CPlotterWizard* w) {
      return w->currentId() == id && w->button(finish ? QWizard::FinishButton : QWizard::NextButton)->isEnabled();
    };
  };
  // Starts as true, so the test fails if the Finish step does not run.
  bool fileBeforeFinish = true;
  ModalDriver driver;
  OnManager(driver, "empty manager", [](CTarnwickDlg* d) {
    EXPECT_EQ(ListOf(d)->topLevelItemCount(), 0);
    EXPECT_EQ(LabelText(d, 1136), "");
    Click(d, 1003);
  });
  driver.On<CPlotterWizard>(
      "location", [](CPlotterWizard* w) { w->next(); }, {}, onPage(ui::kPageLocation, false));
  driver.On<CPlotterWizard>(
      "communication", [](CPlotterWizard* w) { w->next(); }, {}, onPage(ui::kPageCommunicate, false));
  driver.On<CPlotterWizard>(
      "Finish",
      [&](CPlotterWizard* w) {
        // Read just before the click, which shows that neither opening the manager nor walking
        // through the pages creates the file.
        fileBeforeFinish = std::filesystem::exists(SpoolerFile());
        w->button(QWizard::FinishButton)->click();
      },
      {}, onPage(ui::kPageName, true));
  OnManager(driver, "manager after add", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"F"}));
    EXPECT_EQ(LabelText(d, 1136), "\\\\TESTPC\\F");
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
  EXPECT_TRUE(boxes_.empty()) << "a file that could be made is no error";
  EXPECT_FALSE(fileBeforeFinish);
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\F", "Type"), "Plot");
  // The first device in an empty file also becomes the default one.
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "F");
}

TEST_F(BadInputTest, ADamagedFileOpensWithWhatCanBeRead) {
  // The standard fixes the output of mt19937 for a given seed, so the same bytes come up on every
  // platform and a failure can be repeated.
  std::mt19937 random(7);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xff);
  std::string noNewline(256 * 1024, 'x');
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because the random bytes and one of the other texts
    // contain zero bytes, at which a C string would end.
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"random bytes", garbage, {}},
      {"random bytes, then a good file", garbage + "\r\n" + kFiveDevices, {"A", "B", "C", "D", "E"}},
      {"a good file, then random bytes", std::string(kFiveDevices) + garbage, {"A", "B", "C", "D", "E"}},
      {"one endless line", noNewline, {}},
      {"zero bytes inside names",
       std::string("[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA") + '\0' +
           "B=Plot\r\nC=Plot\r\n[\\\\TESTPC\\C]\r\nType=Plot\r\n",
       {"C"}},
      {"unclosed section names", "[Computers\r\nTESTPC=Local\r\n[\\\\TESTPC\r\nA=Plot\r\n", {}},
      {"a computer list naming itself only", "[Computers]\r\nTESTPC=Local\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSpoolerFile(c.text);
    std::vector<std::string> rows;
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      rows = RowQueues(ListOf(d));
      // Escape leaves by another way than the Close button, hence kResultCancel below.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(Run(driver), ui::kResultCancel);
    EXPECT_EQ(rows, c.rows);
    EXPECT_TRUE(boxes_.empty());
  }
}

TEST_F(BadInputTest, ADeviceWhoseQueueFolderIsGoneCanStillBeEditedAndDeleted) {
  const std::string gone = SpoolerFolder() + "/Queue/B";
  std::filesystem::create_directories(gone);
  std::string text = kFiveDevices;
  // 13 is the length of "DBFolder=/q/B". If kFiveDevices no longer held that text, find() would
  // return npos and replace() would throw.
  text.replace(text.find("DBFolder=/q/B"), 13, "DBFolder=" + gone);
  WriteSpoolerFile(text);
  // Removed after the file is written, so the device names a folder that did exist but is gone
  // when the manager opens.
  std::filesystem::remove_all(gone);
  pages_ = {{ui::kPageCommunicate, &TestCommPage::Make}};
  std::string editedQueue;
  ModalDriver driver;
  OnManager(driver, "properties", [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1005);
  });
  driver.On<CPlotterWizard>("properties sheet", [&](CPlotterWizard* w) {
    editedQueue = w->CurrentEntry() ? w->CurrentEntry()->Queue : "<none>";
    w->reject();
  });
  OnManager(driver, "delete", [](CTarnwickDlg* d) {
    // Rejecting the sheet changed nothing, so B is still in row 1.
    SelectRow(d, 1);
    Click(d, 1004);
  });
  OnBox(driver, "delete question", QMessageBox::Yes);
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "C", "D", "E"}));
    Click(d, 1);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose);
  EXPECT_EQ(editedQueue, "B");
  ASSERT_EQ(boxes_.size(), 1u) << "no error about the folder";
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\B", "Type"), "<missing>");
  // Deleting the device must not bring its folder back either.
  EXPECT_FALSE(std::filesystem::exists(gone));
}

// A cell holds 255 characters. The name of 300 is cut to 252 and gets "...", which makes 255
// again, while the default label, the delete question and the file go on using full names.
TEST_F(BadInputTest, NamesAtTheCellLimitShowWholeLongerOnesShortenedAndBothWorkByTheirFullName) {
  const std::string at(255, 'L');
  const std::string over(300, 'M');
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n" + at + "=Plot\r\n" + over + "=Plot\r\n" +
                   "[\\\\TESTPC\\" + at + "]\r\nType=Plot\r\nDBFolder=/q/L\r\n" + "[\\\\TESTPC\\" + over +
                   "]\r\nType=Plot\r\nDBFolder=/q/M\r\n");
  std::vector<std::string> cells;
  QString defaultText;
  ModalDriver driver;
  OnManager(driver, "set default on the longer", [&](CTarnwickDlg* d) {
    cells = RowQueues(ListOf(d));
    SelectRow(d, 1);
    Click(d, 1002);
    defaultText = LabelText(d, 1136);
    // The longer name is now the default, and the row deleted is the other one, so both lengths
    // are put through an action that writes the file.
    SelectRow(d, 0);
    Click(d, 1004);
  });
  OnBox(driver, "delete question", QMessageBox::Yes);
  OnManager(driver, "close", [](CTarnwickDlg* d) { Click(d, 1); });
  Run(driver);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], at) << "255 characters fit a cell";
  EXPECT_EQ(cells[1].size(), 255u);
  EXPECT_EQ(cells[1], std::string(252, 'M') + "...");
  EXPECT_EQ(defaultText.toStdString(), "\\\\TESTPC\\" + over);
  EXPECT_EQ(SpoolerValue("Default", "Queue"), over);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.toStdString(), "Are you sure you want to delete queue '" + at + "'?");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\" + at, "Type"), "<missing>");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\" + over, "Type"), "Plot");
}

// A path of exactly `length` bytes ending in "/Zeq.ini" below `base`, in
// folder names a file system accepts.
std::string PathOfLength(const std::string& base, std::size_t length) {
  const std::string file = "/Zeq.ini";
  std::string folder = base;
  // With a base of 40 bytes and a length of 511 the added names have 200, 200 and 60 characters:
  // the folder grows to 241, 442 and 503 bytes, and the 8 of the file name make 511. A base that
  // is already too long is returned longer than asked, so the caller checks the size.
  while (folder.size() + file.size() < length) {
    const std::size_t room = length - file.size() - folder.size() - 1;  // less the "/"
    // 200 stays below the limit of 255 bytes that common file systems set for one name.
    folder += "/" + std::string(std::min<std::size_t>(room, 200), 'p');
  }
  std::filesystem::create_directories(folder);
  return folder + file;
}

TEST_F(BadInputTest, ASpoolerFilePathOf511BytesIsReadAndOf512IsNoFile) {
  struct Case {
    std::size_t length;
    std::size_t rows;
  } cases[] = {{511, 5}, {512, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The length is part of the folder name, so the two cases do not share a folder.
    const std::string path = PathOfLength(SpoolerFolder() + "/deep" + std::to_string(c.length), c.length);
    ASSERT_EQ(path.size(), c.length);
    WriteWholeFile(path, kFiveDevices);
    // A value that neither case expects, so a step that did not run cannot pass for an empty list.
    std::size_t rows = 99;
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      rows = static_cast<std::size_t>(ListOf(d)->topLevelItemCount());
      d->reject();
    });
    // The path is replaced before the modal loop starts, and the rows listed afterwards come from
    // the new file.
    Run(driver, [&](CTarnwickDlg& d) { d.Registry().SpoolerFile = path; });
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(BadInputTest, TheFiveFunctionsTakeNullTexts) {
  WriteSpoolerFile(kFiveDevices);
  {
    // The result is 1 here and also when a sheet was opened and rejected, as below, so it cannot
    // tell the two apart. The watch shows that no window came up.
    ModalWatch watch;
    EXPECT_EQ(CallWizardDeviceProperties(nullptr, nullptr, 0), 1);
    EXPECT_EQ(CallWizardDeviceProperties("TESTPC", nullptr, 0), 1);
    EXPECT_EQ(CallWizardDeviceProperties(nullptr, "NoSuchQueue", 0), 1);
    // Null reads as "", and "" matches only a device with an empty computer.
    EXPECT_EQ(CallWizardDeviceProperties(nullptr, "B", 0), 1);
    EXPECT_TRUE(watch.Seen().isEmpty()) << watch.Seen().join(", ").toStdString();
  }
  {
    // The same device named with its computer does open (with the sheet's
    // own communication page: the entry points make their sheets whole).
    std::string queue;
    ModalDriver driver;
    driver.On<CPlotterWizard>("properties of B", [&](CPlotterWizard* w) {
      queue = w->CurrentEntry() ? w->CurrentEntry()->Queue : "<none>";
      w->reject();
    });
    driver.Start();
    EXPECT_EQ(CallWizardDeviceProperties("TESTPC", "B", 0), 1);
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(queue, "B");
  }
  struct Case {
    const char* name;
    // Wraps functions with different parameters so that one loop can call them.
    std::function<int()> call;
  } cases[] = {
      {"CallWizardOutrig", [] { return CallWizardOutrig(nullptr, 0); }},
      {"CallDeviceProperties", [] { return CallDeviceProperties(0, nullptr, 0); }},
      {"DoDevicePropertiesDlg", [] { return DoDevicePropertiesDlg(nullptr, nullptr, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t rows = 0;
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      rows = static_cast<std::size_t>(ListOf(d)->topLevelItemCount());
      Click(d, 1);
    });
    // Run() is no use here, because these functions make their own dialog; the driver is started
    // by hand before the call blocks.
    driver.Start();
    EXPECT_EQ(c.call(), ui::kResultClose);
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(rows, 5u);
  }
}

}  // namespace
}  // namespace outrig::test
