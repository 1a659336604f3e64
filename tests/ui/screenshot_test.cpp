// Pictures of the dialogs as the user sees them, for a person to look at:
// build/<folder>/screenshots/*.png. The test checks that text can be drawn
// and that each picture was written at the window's size.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <filesystem>

#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CAboutDlg.h"
#include "ui/CTarnwickDlg.h"
#include "ui/translations.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// Drives the device manager, its about box, the wizard and the properties sheet through real modal
// runs and saves a PNG of each; a second test takes two of them in German. Each test queues its
// steps on a ModalDriver, starts it and only then enters RunModal, and the steps take the pictures
// and open or close the next window. Save collects the names of the pictures written, and each
// test checks their count at the end.
class ScreenshotTest : public UiTest {
 protected:
  ScreenshotTest() {
    std::filesystem::create_directories(CommDriversFolder());
    WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
    WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
    WriteSpoolerFile(std::string(kFiveDevices) +
                     "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
    // QImage::save does not create missing folders, so the target has to exist before the first
    // picture.
    QDir().mkpath(OUTRIG_SCREENSHOTS);
  }
  void Save(QWidget* w, const QString& name) {
    const QString path = QStringLiteral(OUTRIG_SCREENSHOTS "/%1.png").arg(name);
    // A failed ASSERT leaves only Save, not the test that called it: the later steps still run,
    // and the name stays out of saved_, so the count at the end is short as well.
    ASSERT_TRUE(w->grab().toImage().save(path)) << path.toStdString();
    const QImage back(path);
    // grab draws in device pixels while size() is in logical ones: a 400 by 300 window at ratio 2
    // gives an 800 by 600 picture.
    EXPECT_EQ(back.size(), w->size() * w->devicePixelRatioF()) << name.toStdString();
    saved_ << name;
  }
  QStringList saved_;
};

TEST_F(ScreenshotTest, TheDialogsAsTheUserSeesThem) {
  ASSERT_FALSE(QFontInfo(QApplication::font()).family().isEmpty()) << "no font: every letter would be a box";
  ModalDriver driver;
  driver.On<CTarnwickDlg>(
      "manager",
      [&](CTarnwickDlg* d) {
        Save(d, "device-manager");
        d->findChild<QAction*>(QStringLiteral("IDM_16"))->trigger();
      },
      QStringLiteral("IDD_102"));
  driver.On<ui::CAboutDlg>("about", [&](ui::CAboutDlg* a) {
    Save(a, "about");
    a->accept();
  });
  driver.On<CTarnwickDlg>(
      "manager again", [](CTarnwickDlg* d) { Control<QAbstractButton>(d, 1003)->click(); }, QStringLiteral("IDD_102"));
  driver.On<CPlotterWizard>("wizard", [&](CPlotterWizard* w) {
    QTest::qWait(20);  // the posted button request
    Save(w, "wizard-129-location");
    for (int id : {ui::kPageCommunicate, ui::kPageNesting, ui::kPageName, ui::kPageNetConnect}) {
      // The pages are made active by id instead of through Next, so nothing has to be filled in on
      // the way.
      w->MakePageActive(id);
      QTest::qWait(20);
      Save(w, QStringLiteral("wizard-%1").arg(id));
    }
    // QWizard declares done as protected, while QDialog has it public; the call through the base
    // is virtual and still reaches the wizard's own done.
    static_cast<QDialog*>(w)->done(QDialog::Rejected);
  });
  driver.On<CTarnwickDlg>(
      "manager, properties",
      [](CTarnwickDlg* d) {
        // The old selection is cleared first, so that the second row is the only one selected when
        // the properties button is clicked.
        Control<QTreeWidget>(d, 1008)->clearSelection();
        Control<QTreeWidget>(d, 1008)->topLevelItem(1)->setSelected(true);
        Control<QAbstractButton>(d, 1005)->click();
      },
      QStringLiteral("IDD_102"));
  driver.On<CPlotterWizard>("properties", [&](CPlotterWizard* w) {
    QTest::qWait(20);
    Save(w, "properties-134");
    static_cast<QDialog*>(w)->done(QDialog::Rejected);
  });
  driver.On<CTarnwickDlg>(
      "close", [](CTarnwickDlg* d) { d->reject(); }, QStringLiteral("IDD_102"));
  CTarnwickDlg dialog;
  driver.Start();
  dialog.RunModal();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // One manager, one about box, five wizard pages and one properties sheet make 8.
  EXPECT_EQ(saved_.size(), 8) << saved_.join(", ").toStdString();
}

// The device manager and the wizard's first page in German, as a user whose
// locale is German sees them: the dialogs' own texts, the string table's and
// Qt's buttons all in German.
TEST_F(ScreenshotTest, TheDeviceManagerAndAWizardPageInGerman) {
  // The language outlives the dialog, so the destructor sets it back for later tests, even when an
  // ASSERT returns early. Declared first, it is destroyed last, after the dialog and the driver.
  struct EnglishAgain {
    ~EnglishAgain() { ui::UseLanguage(QLocale(QLocale::English)); }
  } english;
  ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
  // Filled by the steps while the windows are open and compared after RunModal has returned.
  QString listLabel, closeText, intro, cancelText;
  ModalDriver driver;
  driver.On<CTarnwickDlg>(
      "manager",
      [&](CTarnwickDlg* d) {
        Save(d, "german-device-manager");
        listLabel = d->findChild<QLabel*>(QStringLiteral("IDC_1211"))->text();
        closeText = Control<QAbstractButton>(d, 1)->text();
        Control<QAbstractButton>(d, 1003)->click();
      },
      QStringLiteral("IDD_102"));
  driver.On<CPlotterWizard>("wizard", [&](CPlotterWizard* w) {
    QTest::qWait(20);  // the posted button request
    Save(w, "german-wizard-129-location");
    intro = w->currentPage()->findChild<QLabel*>(QStringLiteral("IDC_1140"))->text();
    cancelText = w->button(QWizard::CancelButton)->text();
    static_cast<QDialog*>(w)->done(QDialog::Rejected);
  });
  driver.On<CTarnwickDlg>(
      "close", [](CTarnwickDlg* d) { d->reject(); }, QStringLiteral("IDD_102"));
  CTarnwickDlg dialog;
  driver.Start();
  dialog.RunModal();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // text() keeps the ampersand that marks the shortcut letter, so the expected strings carry it
  // too.
  EXPECT_EQ(listLabel.toStdString(), "&Installierte Plotter:");
  EXPECT_EQ(closeText.toStdString(), "&Schlie\u00dfen");
  EXPECT_TRUE(intro.startsWith("Dieser Assistent")) << intro.toStdString();
  EXPECT_EQ(cancelText.toStdString(), "Abbrechen") << "Qt's own buttons in German too";
  EXPECT_EQ(saved_.size(), 2) << saved_.join(", ").toStdString();
}

}  // namespace
}  // namespace outrig::test
