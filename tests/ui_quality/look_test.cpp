// The windows as a user sees them: pictures for a person to look at
// (build/<folder>/screenshots/quality-*.png), and the faults a look would
// catch, checked on every run: texts cut off, controls on top of each other,
// hard line breaks inside wrapping texts, a list too small for its rows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <filesystem>

#include "tests/support/scripted_prompter.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CAboutDlg.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// Names a widget for the fault messages: its objectName if set, otherwise its class name, followed
// by the text of a label (first 30 characters) or button. The fault finder's own test matches on
// these names, which is why it sets an objectName on each label.
QString Describe(QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  if (auto* l = qobject_cast<QLabel*>(w)) return name + " \"" + l->text().left(30) + "\"";
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return name + " \"" + b->text() + "\"";
  return name;
}

// Visible in `window`, and not scrolled out of its scroll area's view.
bool Shown(QWidget* w, QWidget* window) {
  // visibleRegion() is empty for a widget that is not really on screen, so the window has to be
  // shown before LookProblems is called; otherwise every control is skipped and the fault list
  // comes back empty.
  return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0 && !w->visibleRegion().isEmpty();
}

// In rich text a newline is mere white space, so it breaks the line only in plain text. An
// AutoText label is judged by the same Qt::mightBeRichText guess that Qt uses to render it.
bool PlainText(const QLabel* l) {
  return l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
}

// What a user would stumble on in `window`, one line per fault.
QStringList LookProblems(QWidget* window) {
  QStringList problems;
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!Shown(w, window)) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // A label with neither text nor picture shows nothing, so it must not count as overlapping
      // its neighbours either.
      if (l->text().isEmpty() && l->pixmap().isNull()) continue;
      controls << w;
      // A wrapping label gives way in width and grows in height, so it is measured by the height
      // its text needs at the present width. A label that does not wrap is measured by its width.
      if (l->wordWrap()) {
        if (l->heightForWidth(l->width()) > l->height()) problems << "cut off at the bottom: " + Describe(w);
        if (PlainText(l) && l->text().contains(QLatin1Char('\n')))
          problems << "hard line break inside a wrapping text: " + Describe(w);
      } else if (l->sizeHint().width() > l->width()) {
        problems << "cut off at the side: " + Describe(w);
      }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      controls << w;
      if (b->minimumSizeHint().width() > b->width() || b->minimumSizeHint().height() > b->height())
        problems << "button text cut off: " + Describe(w);
    } else if (qobject_cast<QAbstractItemView*>(w)) {
      // Lists and trees may scroll their contents, so they get no size check here and join only
      // the overlap check.
      controls << w;
    }
  }
  // Starting j at i + 1 compares each pair once and never a control with itself.
  for (int i = 0; i < controls.size(); ++i) {
    for (int j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      // A control inside another one lies within its rectangle by design, so such a pair is no
      // overlap.
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      // Controls can have different parents, so both rectangles are moved into the window's
      // coordinates before they are compared.
      const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
      const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
      if (ra.intersects(rb)) problems << "overlap: " + Describe(a) + " and " + Describe(b);
    }
  }
  return problems;
}

// The mnemonic letters shown more than once in `window`: its labels with a
// buddy, its buttons and check boxes, and a wizard's own buttons.
QString RepeatedMnemonics(QWidget* window) {
  // Collects the first mnemonic of each text in lower case, so "&Next" and "&Name" clash on "n". A
  // letter used three times is still reported once, and an empty result means there are no
  // repeats.
  QString seen, repeated;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    QString text;
    // Without a buddy a label's "&" is no shortcut, so its text stays empty and the scan below
    // finds nothing.
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != QLatin1Char('&')) continue;
      // A doubled "&&" is a literal ampersand, so both characters are skipped: "Save && &Close"
      // yields "c". The loop bound also leaves out a lone "&" at the end, which has no letter
      // after it.
      if (text[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      const QChar c = text[i + 1].toLower();
      if (seen.contains(c) && !repeated.contains(c)) repeated += c;
      seen += c;
      break;
    }
  }
  return repeated;
}

// Fixture that gives the windows a spooler file with devices of three kinds, and turns a shown
// widget into a saved picture plus a fault check through Look().
class LookTest : public UiTest {
 protected:
  LookTest() {
    std::filesystem::create_directories(CommDriversFolder());
    WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
    WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
    // Five plotters and the generic driver, two printers, two engravers.
    std::string text = kFiveDevices;
    // The 8 is the length of "E=Plot\r\n", line end included. The search is case-sensitive, so the
    // end of a "Type=Plot" line cannot match. If the line were not found, replace() would throw
    // std::out_of_range. The new names join the list here, and their sections are appended below.
    text.replace(text.find("E=Plot\r\n"), 8, "E=Plot\r\nP1=Print\r\nP2=Print\r\nG1=Engrave\r\nG2=Engrave\r\n");
    // After C++ escaping, the section header for P1 reads [\\TESTPC\P1].
    for (const char* q : {"P1", "P2"})
      text += std::string("[\\\\TESTPC\\") + q + "]\r\nType=Print\r\nDBFolder=/q/" + q + "\r\n";
    for (const char* q : {"G1", "G2"})
      text += std::string("[\\\\TESTPC\\") + q + "]\r\nType=Engrave\r\nDBFolder=/q/" + q + "\r\n";
    WriteSpoolerFile(text + "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
    QDir().mkpath(OUTRIG_SCREENSHOTS);
  }
  // Saves the picture and reports what a look at it would find.
  void Look(QWidget* w, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    // OUTRIG_SCREENSHOTS has to be a string literal, because it is joined to the file name at
    // compile time.
    const QString path = QStringLiteral(OUTRIG_SCREENSHOTS "/quality-%1.png").arg(name);
    const QImage picture = w->grab().toImage();
    // Written aside and renamed, so a picture is never seen half written.
    const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // The format is named because the ".part" suffix tells Qt nothing about it. The process id in
    // the name keeps test processes that run side by side from writing to the same file. A failing
    // ASSERT leaves only Look(), and the calling test goes on.
    ASSERT_TRUE(picture.save(part, "PNG")) << part.toStdString();
    std::error_code error;
    std::filesystem::rename(part.toStdString(), path.toStdString(), error);
    ASSERT_FALSE(error) << error.message();
    // Reading the file back shows that the renamed picture can be decoded and has its full size.
    EXPECT_EQ(QImage(path).size(), picture.size());
    EXPECT_EQ(LookProblems(w).join("\n").toStdString(), "");
  }
};

// Proves that LookProblems can fail, since the other tests only expect an empty list. "cut" covers
// x 0 to 59 and y 0 to 19, "over" covers x 10 to 29 and y 5 to 24, so they intersect. "broken"
// starts at y 100, clear of both.
TEST_F(LookTest, TheFaultFinderSeesCutOffOverlappingAndHardBrokenTexts) {
  QWidget window;
  window.resize(300, 200);
  auto* cut = new QLabel(QStringLiteral("A label far too long for the little room it was given"), &window);
  cut->setObjectName("cut");
  cut->setGeometry(0, 0, 60, 20);
  auto* over = new QLabel(QStringLiteral("x"), &window);
  over->setObjectName("over");
  over->setGeometry(10, 5, 20, 20);
  auto* broken = new QLabel(QStringLiteral("first half \nsecond half"), &window);
  broken->setObjectName("broken");
  broken->setWordWrap(true);
  broken->setGeometry(0, 100, 300, 60);
  window.show();
  const QString found = LookProblems(&window).join("\n");
  EXPECT_TRUE(found.contains("cut off at the side: cut")) << found.toStdString();
  EXPECT_TRUE(found.contains("overlap: cut")) << found.toStdString();
  EXPECT_TRUE(found.contains("hard line break inside a wrapping text: broken")) << found.toStdString();
  EXPECT_FALSE(found.contains("overlap: broken")) << found.toStdString();
}

TEST_F(LookTest, TheDeviceManagerForEachKind) {
  ASSERT_FALSE(QFontInfo(QApplication::font()).family().isEmpty()) << "no font: every letter would be a box";
  for (const char* kind : {"Plot", "Print", "Engrave"}) {
    SCOPED_TRACE(kind);
    // hiddenRows starts at -1 so that the test fails if the step that counts the rows never runs.
    int hiddenRows = -1, rows = 0;
    ModalDriver driver;
    driver.On<CTarnwickDlg>(
        "manager",
        [&](CTarnwickDlg* d) {
          Look(d, QStringLiteral("manager-%1").arg(QString::fromLatin1(kind).toLower()));
          QTreeWidget* list = Control<QTreeWidget>(d, 1008);
          hiddenRows = 0;
          rows = list->topLevelItemCount();
          // visualItemRect() is in viewport coordinates, so a row whose bottom lies below the
          // viewport's height can be seen only by scrolling.
          for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->visualItemRect(list->topLevelItem(i)).bottom() > list->viewport()->height()) ++hiddenRows;
          if (std::string(kind) == "Plot") {
            d->findChild<QAction*>(QStringLiteral("IDM_16"))->trigger();
          } else {
            d->reject();
          }
        },
        QStringLiteral("IDD_102"));
    // For "Plot" the first step opens the about box instead of closing the manager, so two more
    // steps are needed: one closes the box, the next closes the manager.
    if (std::string(kind) == "Plot") {
      driver.On<ui::CAboutDlg>("about", [&](ui::CAboutDlg* a) {
        Look(a, QStringLiteral("about"));
        QTest::keyClick(a, Qt::Key_Escape);
      });
      driver.On<CTarnwickDlg>(
          "manager after about",
          [](CTarnwickDlg* d) {
            QTRY_VERIFY(d->isActiveWindow());  // the keyboard is back in the manager
            QTest::keyClick(d, Qt::Key_Escape);
          },
          QStringLiteral("IDD_102"));
    }
    CTarnwickDlg dialog;
    dialog.Registry().Kind = kind;
    // The driver is started first because RunModal() blocks until one of the steps has closed the
    // dialog.
    driver.Start();
    dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    // Each kind has at least two devices. Without this check an empty list would pass as having no
    // hidden rows.
    EXPECT_GE(rows, 2);
    EXPECT_EQ(hiddenRows, 0) << "a few devices fit the list without scrolling";
  }
}

// Through every page of the add wizard: one window size from page to page,
// at its smallest every text whole, and no mnemonic letter twice.
TEST_F(LookTest, TheWizardKeepsOneSizeThatFitsEveryPageAndItsMnemonicsAreUnique) {
  for (const char* kind : {"Plot", "Print", "Engrave"}) {
    SCOPED_TRACE(kind);
    DeviceRegistry registry(kind);
    Load(registry);
    CPlotterWizard sheet(&registry);
    ScriptedPrompter prompter;
    sheet.SetPrompter(&prompter);
    sheet.show();
    QSize first;
    // Waits for the page, compares size and mnemonics, then looks for faults at the minimum size.
    // The old size is restored afterwards, or the size check on the next page would fail.
    auto atPage = [&](int id, const char* name) {
      SCOPED_TRACE(name);
      QTRY_COMPARE(sheet.currentId(), id);
      QTest::qWait(1);
      // A default QSize counts as empty, so the first page visited sets the size that the later
      // pages are held to.
      if (first.isEmpty()) first = sheet.size();
      EXPECT_EQ(sheet.size(), first) << "the window keeps its size";
      EXPECT_EQ(RepeatedMnemonics(&sheet).toStdString(), "");
      const QSize before = sheet.size();
      sheet.resize(sheet.minimumSize());
      QTest::qWait(1);
      EXPECT_EQ(LookProblems(&sheet).join("\n").toStdString(), "") << "at the smallest size";
      sheet.resize(before);
      QTest::qWait(1);
    };
    atPage(ui::kPageLocation, "location");
    sheet.next();
    atPage(ui::kPageCommunicate, "communication");
    Control<QAbstractButton>(&sheet, 167)->click();
    sheet.next();
    atPage(ui::kPageNesting, "nesting");
    Control<QLineEdit>(&sheet, 169)->setText("/srv/markers");
    Control<QLineEdit>(&sheet, 171)->setText("/srv/nested");
    sheet.next();
    atPage(ui::kPageName, "name");
    // One step back from the name page is expected to land on the communication page, not on the
    // nesting page that was passed on the way forward.
    sheet.button(QWizard::BackButton)->click();
    QTRY_COMPARE(sheet.currentId(), static_cast<int>(ui::kPageCommunicate));
    sheet.button(QWizard::BackButton)->click();
    QTRY_COMPARE(sheet.currentId(), static_cast<int>(ui::kPageLocation));
    Control<QAbstractButton>(&sheet, 1014)->click();
    sheet.next();
    atPage(ui::kPageNetConnect, "network");
    EXPECT_EQ(prompter.unused(), 0u);
  }
}

TEST_F(LookTest, TheLocationPageForEachKindAndTheSheetInBothModes) {
  for (const char* kind : {"Plot", "Print", "Engrave"}) {
    DeviceRegistry registry(kind);
    Load(registry);
    CPlotterWizard sheet(&registry);
    sheet.show();
    QTRY_VERIFY(sheet.button(QWizard::NextButton)->isEnabled());
    Look(&sheet, QStringLiteral("location-%1").arg(QString::fromLatin1(kind).toLower()));
    // Narrower than the layout was drawn for: the texts flow, none is cut.
    sheet.resize(sheet.minimumSizeHint().width(), sheet.height());
    QTest::qWait(1);
    Look(&sheet, QStringLiteral("location-%1-narrow").arg(QString::fromLatin1(kind).toLower()));
  }
  DeviceRegistry registry("Plot");
  Load(registry);
  // The properties sheet is opened on a selected device, so the selection has to succeed before
  // the sheet is built.
  ASSERT_GE(registry.FindAndSelect("B", nullptr), 0);
  CPlotterWizard properties(&registry, CPlotterWizard::PropertiesMode{});
  properties.show();
  QTRY_VERIFY(properties.button(QWizard::FinishButton)->isVisible());
  Look(&properties, QStringLiteral("sheet-properties"));
}

}  // namespace
}  // namespace outrig::test
