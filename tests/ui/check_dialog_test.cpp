// The troubleshooter's report in the device manager: Check... beside About,
// the findings listed with what their repair would do, one Fix button for
// the chosen finding where a repair exists, and the list of devices read
// again after a repair.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "tests/support/qt/ui_fixture.h"
#include "ui/CCheckDlg.h"
#include "ui/CTarnwickDlg.h"
#include "ui/translations.h"

namespace outrig::test {
namespace {

using ui::CCheckDlg;
using ui::CTarnwickDlg;

// Two devices of this computer and two faults with a repair: a queue
// without its section and a section of no queue.
constexpr char kDamaged[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nA=Plot\r\nGhost=Plot\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
    "[\\\\TESTPC\\Orphan]\r\nType=Plot\r\nDBFolder=/q/O\r\n";

// Rows are known by the id kept under UserRole in column 1, not by the words shown there, so the
// same lookup works for the English and the German report. Ids come in row order, which makes an
// index into the result a row number.
std::vector<std::string> RowIds(QTreeWidget* list) {
  std::vector<std::string> ids;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    ids.push_back(list->topLevelItem(i)->data(1, Qt::UserRole).toString().toStdString());
  }
  return ids;
}

// Gives the first row with this id, or -1 when the report has none. Callers check for 0 or more
// before using the number as a row; after a repair, -1 is itself the proof that the finding has
// gone.
int RowOf(QTreeWidget* list, const std::string& id) {
  const auto ids = RowIds(list);
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Chooses row `row` of the findings as a click would; the dialog's Fix button.
QPushButton* Choose(CCheckDlg* d, int row) {
  // The same button serves whichever row is current, so a caller may keep the returned pointer
  // while it chooses other rows. It is null if the dialog has no child of that name.
  d->List()->setCurrentItem(d->List()->topLevelItem(row));
  return d->findChild<QPushButton*>(QStringLiteral("IDC_FIX"));
}

std::vector<QString> Headers(QTreeWidget* list) {
  std::vector<QString> headers;
  for (int c = 0; c < list->columnCount(); ++c) headers.push_back(list->headerItem()->text(c));
  return headers;
}

// Runs the event loop until the dialog is no longer busy, for 5 seconds at most. False means the
// time ran out, and the rows must not be read then.
bool WaitForReport(CCheckDlg* d) {
  return QTest::qWaitFor([d] { return !d->Busy(); }, 5000);
}

class CheckDialogTest : public UiTest {
 protected:
  // The checks that reach past the spooler file to other computers and the session bus are
  // switched off, so the findings depend on what each test writes into its sandbox.
  check::Options LocalOptions() const {
    check::Options o;
    o.spoolerFile = SpoolerFile();
    o.remote = false;
    o.bus = false;
    return o;
  }
};

TEST_F(CheckDialogTest, EachRepairableFindingHasAFixButtonThatRepairsItAlone) {
  WriteSpoolerFile(kDamaged);
  CCheckDlg dialog(LocalOptions());
  ASSERT_TRUE(WaitForReport(&dialog));
  QTreeWidget* list = dialog.List();
  const int ghost = RowOf(list, "queue-without-device");
  const int orphan = RowOf(list, "orphan-section");
  ASSERT_GE(ghost, 0);
  ASSERT_GE(orphan, 0);
  EXPECT_EQ(Headers(list), (std::vector<QString>{"Severity", "Finding", "Repair"}));
  // A finding without a repair leaves Fix off, and says nothing of a repair.
  const int incomplete = RowOf(list, "device-incomplete");
  // Device A yields this finding: its section has only Type and DBFolder, without the driver,
  // model and connection keys that the whole file further down gives.
  ASSERT_GE(incomplete, 0);
  QPushButton* fix = Choose(&dialog, incomplete);
  ASSERT_NE(fix, nullptr);
  EXPECT_FALSE(fix->isEnabled());
  EXPECT_EQ(fix->accessibleName(), "Fix");
  EXPECT_EQ(list->topLevelItem(incomplete)->text(2), "");
  // Each repairable finding, chosen, names the button after it.
  for (const int row : {ghost, orphan}) {
    Choose(&dialog, row);
    EXPECT_TRUE(fix->isEnabled()) << row;
    EXPECT_EQ(fix->accessibleName(), "Fix: " + list->topLevelItem(row)->text(1)) << row;
    EXPECT_EQ(fix->toolTip(), list->topLevelItem(row)->text(2)) << row;
    EXPECT_FALSE(fix->toolTip().isEmpty()) << row;
  }

  // A picture of the report beside the other dialogs' pictures.
  QDir().mkpath(OUTRIG_SCREENSHOTS);
  // Column widths and row heights are measured below, so the dialog has to be shown and its
  // pending events handled first.
  dialog.show();
  QApplication::processEvents();
  // A finding wider than its column wraps into a taller row, shown whole.
  int wrapped = 0;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    const QFontMetrics fm(list->font());
    const QString text = list->topLevelItem(r)->text(1);
    // Text that fits on one line proves nothing about wrapping and is skipped. A wider one needs
    // room for at least two lines: with a line spacing of 15 pixels, a row 30 pixels high or more.
    if (fm.horizontalAdvance(text) <= list->columnWidth(1)) continue;
    ++wrapped;
    EXPECT_GE(list->visualItemRect(list->topLevelItem(r)).height(), 2 * fm.lineSpacing()) << text.toStdString();
  }
  // Without this count the loop would pass unnoticed if every finding happened to fit its column.
  EXPECT_GT(wrapped, 0) << "the fixture has a finding longer than its column";
  const QString picture = QStringLiteral(OUTRIG_SCREENSHOTS "/check-report.png");
  EXPECT_TRUE(dialog.grab().toImage().save(picture)) << picture.toStdString();

  Choose(&dialog, orphan);
  EXPECT_EQ(fix->text(), "&Fix") << "one Fix button, with a letter of its own";
  // wait() counts only a signal that arrives while it waits, so the new report must come through
  // the event loop after click() has returned.
  QSignalSpy shown(&dialog, &CCheckDlg::reportShown);
  fix->click();
  ASSERT_TRUE(shown.wait(5000));
  EXPECT_EQ(dialog.ChangeLevel(), kDevicesChanged);
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Orphan"));
  EXPECT_EQ(SpoolerValue("\\\\TESTPC", "Ghost"), "Plot");  // the other finding is left alone
  // Row numbers taken before the repair belong to the old report, so both findings are looked up
  // again by id.
  EXPECT_EQ(RowOf(dialog.List(), "orphan-section"), -1);
  EXPECT_GE(RowOf(dialog.List(), "queue-without-device"), 0);
  // A dated backup of the file as it was came first.
  int backups = 0;
  // Other files lie in this folder too: only names that begin with "Zeq-" and end in .bak count.
  // One repair must leave exactly one such copy, equal to the text written at the start.
  for (const auto& e : std::filesystem::directory_iterator(SpoolerFolder())) {
    if (e.path().extension() == ".bak" && e.path().filename().string().rfind("Zeq-", 0) == 0) {
      ++backups;
      EXPECT_EQ(ReadWholeFile(e.path().string()), kDamaged);
    }
  }
  EXPECT_EQ(backups, 1);
}

// The findings, their repairs and what a repair did, in German when the
// locale is; the repair writes what it writes in English.
TEST_F(CheckDialogTest, AGermanReportSpeaksGerman) {
  // The language outlives the test, so a destructor puts English back even when a failed ASSERT
  // returns early. Being declared before the dialog, it runs after the dialog is destroyed.
  struct EnglishAgain {
    ~EnglishAgain() { ui::UseLanguage(QLocale(QLocale::English)); }
  } english;
  // Set before the dialog is made, so that texts filled in by its constructor are German as well.
  ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
  WriteSpoolerFile(kDamaged);
  CCheckDlg dialog(LocalOptions());
  ASSERT_TRUE(WaitForReport(&dialog));
  QTreeWidget* list = dialog.List();
  const int orphan = RowOf(list, "orphan-section");
  ASSERT_GE(orphan, 0);
  QTreeWidgetItem* row = list->topLevelItem(orphan);
  EXPECT_EQ(row->text(0), "Warnung");
  EXPECT_EQ(row->text(1),
            "der Abschnitt [\\\\TESTPC\\Orphan] gehört zu keiner eingetragenen Warteschlange: nichts "
            "liest oder entfernt ihn");
  EXPECT_EQ(row->text(2), "den Abschnitt [\\\\TESTPC\\Orphan] löschen");
  EXPECT_EQ(Headers(list), (std::vector<QString>{"Schweregrad", "Befund", "Behebung"}));
  QPushButton* fix = Choose(&dialog, orphan);
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->text(), "&Beheben");
  EXPECT_EQ(fix->accessibleName(), "Beheben: " + row->text(1));
  EXPECT_EQ(fix->toolTip(), "den Abschnitt [\\\\TESTPC\\Orphan] löschen");
  QSignalSpy shown(&dialog, &CCheckDlg::reportShown);
  fix->click();
  ASSERT_TRUE(shown.wait(5000));
  auto* status = dialog.findChild<QLabel*>(QStringLiteral("IDC_CHECK_STATUS"));
  ASSERT_NE(status, nullptr);
  // Only the beginning is compared, because what follows names the backup, and that changes with
  // the date.
  EXPECT_TRUE(status->text().startsWith("den Abschnitt [\\\\TESTPC\\Orphan] löschen: repariert (Sicherung "))
      << status->text().toStdString();
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Orphan"));
  EXPECT_EQ(SpoolerValue("\\\\TESTPC", "Ghost"), "Plot");
}

TEST_F(CheckDialogTest, AWholeFileSaysNothingWasFound) {
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA=Plot\r\n"
      "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=" +
      SpoolerFolder() +
      "\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
      "Server=KORVAL.EXE\r\nLine=TCP/IP\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=10.0.0.1\r\nTCPIPPort=9100\r\n");
  // The driver file matches the device's keys: Others.cnf goes with DriverName=Others, and its
  // section [Plotters\Comm] with MachineModel=Plotters. DBFolder is the sandbox folder itself,
  // which exists.
  std::filesystem::create_directories(SpoolerFolder() + "/CommDrivers");
  WriteWholeFile(SpoolerFolder() + "/CommDrivers/Others.cnf", "[Plotters\\Comm]\r\n");
  CCheckDlg dialog(LocalOptions());
  ASSERT_TRUE(WaitForReport(&dialog));
  // The message is built only when the comparison fails, so front() is not called on the empty
  // list that is expected here.
  EXPECT_EQ(dialog.List()->topLevelItemCount(), 0) << RowIds(dialog.List()).front();
  auto* status = dialog.findChild<QLabel*>(QStringLiteral("IDC_CHECK_STATUS"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Nothing found: the spooler configuration is whole.");
}

TEST_F(CheckDialogTest, CheckBesideAboutOpensTheReportAndARepairRefreshesTheDeviceList) {
  // The default names the queue Gone, while [\\TESTPC] lists only A; that mismatch is the finding
  // to repair.
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[Default]\r\nComputer=TESTPC\r\nQueue=Gone\r\n"
      "[\\\\TESTPC]\r\nA=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n");
  std::vector<QString> menu;
  // A failed ASSERT inside a step leaves only that step, not the test. Starting from false, this
  // flag still shows at the end that the repair was not reached.
  bool fixed = false;
  ModalDriver driver;
  driver.On<CTarnwickDlg>(
      "manager",
      [&](CTarnwickDlg* d) {
        for (QAction* a : d->actions()) menu.push_back(a->isSeparator() ? QStringLiteral("-") : a->objectName());
        auto* check = d->findChild<QAction*>(QStringLiteral("IDM_CHECK"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), "Chec&k...");
        EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("IDC_CHECK"))->text(), check->text()) << "and a button";
        check->trigger();
      },
      QStringLiteral("IDD_102"));
  driver.On<CCheckDlg>("report", [&](CCheckDlg* c) {
    ASSERT_TRUE(WaitForReport(c));
    const int row = RowOf(c->List(), "default-dangling");
    ASSERT_GE(row, 0);
    QSignalSpy shown(c, &CCheckDlg::reportShown);
    // Repairs by row number, without the Fix button; the number holds only for the report it was
    // looked up in.
    c->FixFinding(row);
    fixed = shown.wait(5000);
    Click(c, 1);
  });
  driver.On<CTarnwickDlg>(
      "manager again", [](CTarnwickDlg* d) { Click(d, 1); }, QStringLiteral("IDD_102"));
  CTarnwickDlg dialog;
  // The steps are registered and the driver started before RunModal, which returns only once the
  // last step has closed the manager.
  driver.Start();
  dialog.RunModal();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(fixed);
  EXPECT_EQ(menu, (std::vector<QString>{"undoDelete", "-", "IDM_CHECK", "IDM_16"}));
  // The repair takes out the whole section, Computer as well as Queue. Read after the manager has
  // closed, this also shows that it wrote no new default on its way out.
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "Default"));
  EXPECT_EQ(RowQueues(ListOf(&dialog)), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace outrig::test
