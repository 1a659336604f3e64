// The device manager and the sheet worked from the keyboard alone: keys go
// to whatever has the focus, as a user's keys do.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>

#include "platform/bus/spooler_notifier.h"
#include "tests/support/qt/test_pages.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// The fallback stands in when nothing has the focus, because a key click needs a widget to go to.
QWidget* Focused(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

// A lost focus gives a readable word instead of a crash, so it shows up in the compared string.
QString FocusName() {
  QWidget* f = QApplication::focusWidget();
  return f ? f->objectName() : QStringLiteral("<no focus>");
}

// The focus is looked up anew for each key, so after a Tab the next key goes to the widget that
// Tab reached. `window` receives the key only when nothing has the focus.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(Focused(window), key, mods);
}

// Each test starts with kFiveDevices on disk: A to E, with E the default. Tests that loop over
// cases and change the file write it again themselves.
class KeyboardTest : public UiTest {
 protected:
  KeyboardTest() { WriteSpoolerFile(kFiveDevices); }

  // The test pages must be in place before a step opens a sheet, and the driver must be running
  // before RunModal blocks. The result tells how the window was closed, which several tests
  // compare.
  int Run(ModalDriver& driver) {
    CTarnwickDlg dialog;
    dialog.ReplaceSheetPages(pages_);
    driver.Start();
    const int rc = dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    return rc;
  }
  void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action) {
    driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"));
  }
  static bool OnPage(CPlotterWizard* w, int id) { return w->currentId() == id; }

  // Test pages in place of the sheet's communication and name pages.
  const ui::PageFactories pages_{{ui::kPageCommunicate, &TestCommPage::Make}, {ui::kPageName, &TestNamePage::Make}};
};

TEST_F(KeyboardTest, TabWalksTheListAndTheButtonsInOrderAndBackTabReturns) {
  QStringList forward, backward;
  ModalDriver driver;
  OnManager(driver, "manager", [&](CTarnwickDlg* d) {
    // Recorded before any key, so this also checks that the list has the focus when the window
    // opens.
    forward << FocusName();
    // The ring has nine stops: the ninth Tab comes back to the list, making ten names with the
    // starting one.
    for (int i = 0; i < 9; ++i) {
      Key(d, Qt::Key_Tab);
      forward << FocusName();
    }
    // Starts from the list, where the ninth Tab ended, so the first Backtab has to wrap round to
    // the filter box.
    for (int i = 0; i < 2; ++i) {
      Key(d, Qt::Key_Backtab);
      backward << FocusName();
    }
    d->reject();
  });
  Run(driver);
  EXPECT_EQ(forward.join(' ').toStdString(),
            "IDC_1008 IDC_1003 IDC_1004 IDC_1005 IDC_TEST IDC_1002 IDC_CHECK IDC_1 filterBox IDC_1008");
  EXPECT_EQ(backward.join(' ').toStdString(), "filterBox IDC_1");
}

// Enter in the list opens the row's properties and leaves the window open
// and the default as it was; only Enter on Close closes it.
TEST_F(KeyboardTest, EnterOnCloseClosesEnterInTheListStaysAndEscCancelsWithoutANotice) {
  // Has to be listening before a window runs, or a notice sent on closing would be missed.
  SpoolerCatcher catcher;
  ASSERT_TRUE(catcher.registered()) << "a private session bus";
  struct Case {
    const char* name;
    // Counted along the tab order checked above: the fifth stop after the list is Set Default
    // (IDC_1002), the seventh Close (IDC_1).
    int tabs;  // from the list
    Qt::Key key;
    int result;
    bool notice;
    bool stays;  // the window is still open after the key; then Esc
  } cases[] = {
      {"Enter in the list", 0, Qt::Key_Return, ui::kResultCancel, false, true},
      {"keypad Enter in the list", 0, Qt::Key_Enter, ui::kResultCancel, false, true},
      {"Enter on Close", 7, Qt::Key_Return, ui::kResultClose, true, false},
      {"Esc in the list", 0, Qt::Key_Escape, ui::kResultCancel, false, false},
      {"Esc on Set Default", 5, Qt::Key_Escape, ui::kResultCancel, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The catcher outlives the cases, so notices from the one before must not be counted again.
    catcher.notices.clear();
    WriteSpoolerFile(kFiveDevices);
    ModalDriver driver;
    std::string opened;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      for (int i = 0; i < c.tabs; ++i) Key(d, Qt::Key_Tab);
      const QString defaultBefore = d->DefaultText();
      if (c.stays) SelectRow(d, 1);
      // When Enter opens the properties, this call returns only after the sheet's step below has
      // run and rejected the sheet. That is why `opened` can be checked straight after it.
      Key(d, c.key);
      // In these cases the key itself closes the window, so there is nothing left to check in it.
      if (!c.stays) return;
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(opened, "B") << "Enter opens the row's properties";
      EXPECT_EQ(d->DefaultText(), defaultBefore) << "and leaves the default alone";
      // Closes the window that Enter left open, which gives the kResultCancel listed for these
      // cases.
      Key(d, Qt::Key_Escape);
    });
    // Queued only where a sheet is expected, since a step that never runs would fail AllStepsRan.
    if (c.stays) {
      driver.On<ui::CPlotterWizard>("properties", [&](ui::CPlotterWizard* w) {
        opened = w->CurrentEntry() ? w->CurrentEntry()->Queue : "<none>";
        w->reject();
      });
    }
    EXPECT_EQ(Run(driver), c.result);
    // A marker posted after the window has closed. Once 9999 is the last notice to arrive, one
    // sent on closing has arrived before it, so the absence of a notice can be checked without a
    // fixed wait.
    ASSERT_TRUE(platform::ThisSpoolerNotifier().Post(9999, 0, 0));
    QTRY_VERIFY(!catcher.notices.empty() && catcher.notices.back().message == 9999);
    // Two notices are the window's own and the marker; one is the marker alone.
    ASSERT_EQ(catcher.notices.size(), c.notice ? 2u : 1u);
    if (c.notice) {
      EXPECT_EQ(catcher.notices[0].message, 1025);
    }
  }
}

TEST_F(KeyboardTest, EnterOnAFocusedCommandButtonRunsThatCommandNotClose) {
  QString question;
  ModalDriver driver;
  OnManager(driver, "manager", [](CTarnwickDlg* d) {
    // No row is chosen here: the question about the default computer shows that the window opens
    // with E, the default, selected.
    Key(d, Qt::Key_Tab);
    Key(d, Qt::Key_Tab);  // Delete
    Key(d, Qt::Key_Return);
  });
  driver.On<QMessageBox>("delete question", [&](QMessageBox* b) {
    question = b->text();
    Key(b, Qt::Key_Escape);  // Esc answers No
  });
  OnManager(driver, "manager again", [](CTarnwickDlg* d) {
    // Answering No must leave all five rows, and the section of E in the file as well.
    EXPECT_EQ(RowQueues(Control<QTreeWidget>(d, 1008)).size(), 5u);
    d->reject();
  });
  EXPECT_EQ(Run(driver), ui::kResultCancel);
  EXPECT_EQ(question, "You are deleting default computer, are you sure?");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\E", "Type"), "Plot");
}

TEST_F(KeyboardTest, AltMnemonicsRunTheCommands) {
  ModalDriver driver;
  // The results are kept outside the steps because the sheets and boxes they come from are gone
  // when Run returns.
  QString deleteQuestion, focusAfterAltI, defaultAfterAltS;
  bool sheetOpenedByAltA = false, propertiesByAltP = false;
  OnManager(driver, "Alt+A", [](CTarnwickDlg* d) { Key(d, Qt::Key_A, Qt::AltModifier); });
  driver.On<CPlotterWizard>("add sheet", [&](CPlotterWizard* w) {
    sheetOpenedByAltA = w->Mode() == ui::SheetMode::Add;
    Key(w, Qt::Key_Escape);
  });
  OnManager(driver, "Alt+D", [](CTarnwickDlg* d) {
    // Qt matches Alt shortcuts only in the active window, so a key sent before the activation is
    // back would do nothing.
    QTRY_VERIFY(d->isActiveWindow());  // given back after the sheet
    Control<QTreeWidget>(d, 1008)->clearSelection();
    // Row 1 is B, not the default, so the plain delete question appears. The later Alt+P and Alt+S
    // act on this same selection.
    Control<QTreeWidget>(d, 1008)->topLevelItem(1)->setSelected(true);
    Key(d, Qt::Key_D, Qt::AltModifier);
  });
  driver.On<QMessageBox>("delete question", [&](QMessageBox* b) {
    deleteQuestion = b->text();
    Key(b, Qt::Key_N, Qt::AltModifier);  // the No button's mnemonic
  });
  OnManager(driver, "Alt+P", [](CTarnwickDlg* d) {
    QTRY_VERIFY(d->isActiveWindow());  // given back after the question
    Key(d, Qt::Key_P, Qt::AltModifier);
  });
  driver.On<CPlotterWizard>("properties sheet", [&](CPlotterWizard* w) {
    propertiesByAltP = w->Mode() == ui::SheetMode::Properties && w->CurrentEntry() && w->CurrentEntry()->Queue == "B";
    Key(w, Qt::Key_Escape);
  });
  OnManager(driver, "Alt+S, then Alt+I from Close", [&](CTarnwickDlg* d) {
    QTRY_VERIFY(d->isActiveWindow());
    Key(d, Qt::Key_S, Qt::AltModifier);
    // Waits for the default's label to show B before its text is kept.
    QTRY_COMPARE(LabelText(d, 1136), QStringLiteral("\\\\TESTPC\\B"));
    defaultAfterAltS = LabelText(d, 1136);
    Control<QPushButton>(d, 1)->setFocus();
    Key(d, Qt::Key_I, Qt::AltModifier);
    focusAfterAltI = FocusName();
    // Closes the window, so it has to be the last key. The kResultClose checked below comes from
    // it and not from a reject().
    Key(d, Qt::Key_C, Qt::AltModifier);
  });
  EXPECT_EQ(Run(driver), ui::kResultClose) << "Alt+C is Close";
  EXPECT_TRUE(sheetOpenedByAltA);
  EXPECT_EQ(deleteQuestion, "Are you sure you want to delete queue 'B'?");
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\B", "Type"), "Plot") << "Alt+N answered No";
  EXPECT_TRUE(propertiesByAltP);
  EXPECT_EQ(defaultAfterAltS, "\\\\TESTPC\\B");
  EXPECT_EQ(SpoolerValue("Default", "Queue"), "B");
  EXPECT_EQ(focusAfterAltI, "IDC_1008") << "the list label's mnemonic moves to the list";
}

TEST_F(KeyboardTest, TheListLabelShowsAMnemonicOnItsFirstLetterForEveryKind) {
  for (const char* kind : {"Plot", "Print", "Engrave"}) {
    SCOPED_TRACE(kind);
    // `raw` keeps the ampersand that marks the mnemonic, while `visible` is the text as LabelText
    // gives it, without the mark.
    QString raw, visible;
    QWidget* buddy = nullptr;
    ModalDriver driver;
    OnManager(driver, "manager", [&](CTarnwickDlg* d) {
      QLabel* label = Control<QLabel>(d, 1211);
      raw = label->text();
      visible = LabelText(d, 1211);
      buddy = label->buddy();
      d->reject();
    });
    // Run is not used here because the registry's kind has to be set on the dialog before it is
    // shown.
    CTarnwickDlg dialog;
    dialog.ReplaceSheetPages(pages_);
    dialog.Registry().Kind = kind;
    driver.Start();
    dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_TRUE(raw.startsWith(QLatin1String("&I"))) << raw.toStdString();
    EXPECT_EQ(raw.count(QLatin1Char('&')), 1) << raw.toStdString();
    // The dialog is still in scope after RunModal, so its widgets can be compared by pointer.
    EXPECT_EQ(buddy, Control<QTreeWidget>(&dialog, 1008));
    EXPECT_TRUE(visible.startsWith(QLatin1String("Install "))) << visible.toStdString();
  }
}

TEST_F(KeyboardTest, TheLocationPageIsWorkedWithArrowsAltAndEnter) {
  struct Case {
    const char* name;
    // Runs on the location page and has to end there: the Enter common to all cases follows, and
    // `nextPage` is where that Enter leads.
    std::function<void(CPlotterWizard*)> choose;
    int nextPage;
  } cases[] = {
      {"Enter alone keeps My Computer", [](CPlotterWizard*) {}, ui::kPageCommunicate},
      {"Down arrow picks Network Computer", [](CPlotterWizard* w) { Key(w, Qt::Key_Down); }, ui::kPageNetConnect},
      {"Alt+C picks Network Computer",
       [](CPlotterWizard* w) {
         EXPECT_EQ(Control<QRadioButton>(w, 1014)->text(), "Network &Computer") << "the N is Next's";
         Key(w, Qt::Key_C, Qt::AltModifier);
         QTRY_VERIFY(Control<QRadioButton>(w, 1014)->isChecked());
       },
       ui::kPageNetConnect},
      {"Alt+N is Next, on every page",
       [](CPlotterWizard* w) {
         Key(w, Qt::Key_N, Qt::AltModifier);
         QTRY_COMPARE(w->currentId(), static_cast<int>(ui::kPageCommunicate));
         EXPECT_EQ(w->button(QWizard::NextButton)->text(), "&Next >");
         // Returns to the location page. Without it the common Enter would be pressed on the
         // communication page.
         w->back();
       },
       ui::kPageCommunicate},
      {"Alt+C then Alt+M goes back to My Computer",
       [](CPlotterWizard* w) {
         Key(w, Qt::Key_C, Qt::AltModifier);
         QTRY_VERIFY(Control<QRadioButton>(w, 1014)->isChecked());
         Key(w, Qt::Key_M, Qt::AltModifier);
         // Waits for the first choice to be checked again, so the Enter that follows leads to the
         // communication page and not the network one.
         QTRY_VERIFY(Control<QRadioButton>(w, 1006)->isChecked());
       },
       ui::kPageCommunicate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared ahead of the wizard, which holds a pointer to it, so that it is destroyed after the
    // wizard.
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard w(&registry, nullptr, pages_);
    w.show();
    // No modal loop runs here, so the window is activated by hand; the focus lookup and the Alt
    // keys depend on it.
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(w.button(QWizard::NextButton)->isEnabled());
    // The checked choice takes the focus first; Tab leaves the pair.
    Control<QRadioButton>(&w, 1006)->setFocus();
    c.choose(&w);
    Key(&w, Qt::Key_Return);
    EXPECT_EQ(w.currentId(), c.nextPage);
  }
}

TEST_F(KeyboardTest, TheSheetTakesEnterAsFinishAndEscAsCancel) {
  // Set once for both cases. F is not among the five devices, so finding it in the file shows that
  // the sheet finished.
  NextFinish() = FinishPlan{"F", true, false};
  struct Case {
    const char* name;
    Qt::Key lastKey;
    bool finished;
  } cases[] = {{"Enter on the name page finishes", Qt::Key_Return, true},
               {"Esc on the name page cancels", Qt::Key_Escape, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the five devices again, as the F stored by the first case would otherwise still be
    // there when the second expects it missing.
    WriteSpoolerFile(kFiveDevices);
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard sheet(&registry, nullptr, pages_);
    ModalDriver driver;
    // The three steps wait for the same window class, so the last argument tells them apart: a
    // step is ready only once its page is current and the button that Enter should press is
    // enabled.
    driver.On<CPlotterWizard>(
        "location", [](CPlotterWizard* w) { Key(w, Qt::Key_Return); }, {},
        [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && w->button(QWizard::NextButton)->isEnabled(); });
    driver.On<CPlotterWizard>(
        "communication", [](CPlotterWizard* w) { Key(w, Qt::Key_Return); }, {},
        [](CPlotterWizard* w) {
          return OnPage(w, ui::kPageCommunicate) && w->button(QWizard::NextButton)->isEnabled();
        });
    driver.On<CPlotterWizard>(
        "name", [&](CPlotterWizard* w) { Key(w, c.lastKey); }, {},
        [](CPlotterWizard* w) {
          // The last page waits for Finish instead of Next, and for it to be visible as well as
          // enabled.
          return OnPage(w, ui::kPageName) && w->button(QWizard::FinishButton)->isVisible() &&
                 w->button(QWizard::FinishButton)->isEnabled();
        });
    driver.Start();
    sheet.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(sheet.Finished(), c.finished);
    // Enter must store F as a Plot device, and Esc must leave no trace of it in the file.
    EXPECT_EQ(SpoolerValue("\\\\TESTPC\\F", "Type"), c.finished ? "Plot" : "<missing>");
  }
}

}  // namespace
}  // namespace outrig::test
