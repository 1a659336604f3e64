// The name page's controls: the name check when the name edit loses the
// focus, Finish following the name, and the folder browser's start.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "tests/support/qt/pages_fixture.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// The tests run the real wizard sheet as far as the name page and act there as a user would.
// OnNamePage builds the sheet, and exec() blocks while ModalDriver runs the steps inside the
// sheet's event loop; `act` starts once the name page is current and Finish can be pressed.
// Messages go through prompter_, so a test queues one answer with Then for each message it expects
// before it calls OnNamePage. After the sheet closes, the steps and the unused answers are
// checked.
class NamePageTest : public PagesTest {
 protected:
  // Location, communication, then `act` on the name page; the sheet is
  // cancelled afterwards.
  void OnNamePage(const std::function<void(CPlotterWizard*)>& act) {
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard wizard(&registry);
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    ActiveUpToTheNamePage(driver);
    driver.On<CPlotterWizard>(
        "name page",
        [act](CPlotterWizard* w) {
          // A failed ASSERT_ in `act` returns from `act` alone, so the reject() after it still
          // closes the sheet and exec() comes back.
          act(w);
          w->reject();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    // This has to come before exec(), which does not return until a step has closed the sheet.
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    // An answer left over means that an expected message never came, which the checks inside `act`
    // may not notice.
    EXPECT_EQ(prompter_.unused(), 0u);
  }
};

TEST_F(NamePageTest, OpensWithTheModelAndFinishFollowsTheName) {
  OnNamePage([](CPlotterWizard* w) {
    auto* name = Control<QLineEdit>(w, 1015);
    EXPECT_EQ(name->text(), "Plotters");
    EXPECT_EQ(Control<QLineEdit>(w, 1019)->text(), QString::fromStdString(QueueRootFolder()));
    EXPECT_EQ(Control<QLabel>(w, 1146)->text(), "&Plotter Name:");
    EXPECT_FALSE(Control<QLineEdit>(w, 1127)->isVisible());
    name->selectAll();
    // Key events make the edit emit textEdited, as typing does; setText would emit textChanged
    // only.
    QTest::keyClick(name, Qt::Key_Delete);
    QTRY_VERIFY(!w->button(QWizard::FinishButton)->isEnabled());
    QTest::keyClicks(name, "X");
    QTRY_VERIFY(w->button(QWizard::FinishButton)->isEnabled());
  });
}

// Under the queue folder the page shows the folder Finish will make, as the
// user types.
TEST_F(NamePageTest, TheFolderToBeMadeFollowsTheNameAndTheQueueFolder) {
  OnNamePage([](CPlotterWizard* w) {
    auto* name = Control<QLineEdit>(w, 1015);
    auto* folder = Control<QLineEdit>(w, 1019);
    auto* made = w->findChild<QLabel*>("madeFolder");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text().toStdString(), "The queue folder made for this device: " + QueueRootFolder() + "/Plotters");
    // A trailing slash on the folder is not doubled, the colon drops out of the folder's name
    // ("A:B" under "/q" gives "/q/AB"), and the label is empty when either the name or the folder
    // is.
    const struct {
      const char* name;
      const char* folder;
      const char* shown;
    } cases[] = {
        {"Cutter 2", "/q", "The queue folder made for this device: /q/Cutter 2"},
        {"Cutter 2", "/q/", "The queue folder made for this device: /q/Cutter 2"},
        {"A:B", "/q", "The queue folder made for this device: /q/AB"},
        {"", "/q", ""},
        {"Cutter", "", ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + std::string(" in ") + c.folder);
      folder->selectAll();
      folder->setFocus();
      QTest::keyClick(folder, Qt::Key_Delete);
      QTest::keyClicks(folder, c.folder);
      name->setFocus();
      name->selectAll();
      QTest::keyClick(name, Qt::Key_Delete);
      QTest::keyClicks(name, c.name);
      // There is no wait before this check, so the label must be right as soon as the key events
      // have been handled.
      EXPECT_EQ(made->text().toStdString(), c.shown);
    }
  });
}

TEST_F(NamePageTest, LeavingTheNameWithAnEqualsSignSelectsIt) {
  prompter_.Then(Answer::Ok);
  OnNamePage([this](CPlotterWizard* w) {
    auto* name = Control<QLineEdit>(w, 1015);
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    name->setText("Big=2");
    Control<QLineEdit>(w, 1019)->setFocus();
    QTRY_COMPARE(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "Illegal character.");
    EXPECT_EQ(prompter_.asked()[0].caption, "Error");
    QTRY_VERIFY(name->hasFocus());
    // In "Big=2" the equals sign stands at index 3, counted from 0.
    EXPECT_EQ(name->selectionStart(), 3);
    EXPECT_EQ(name->selectedText(), "=");
    EXPECT_EQ(name->text(), "Big=2");
    // On the way to Cancel nothing is said.
    w->button(QWizard::CancelButton)->setFocus();
    // That nothing happens cannot be polled for, so a fixed wait gives a second message time to
    // come. The edit still holds "Big=2", which a check would refuse again.
    QTest::qWait(20);
    EXPECT_EQ(prompter_.asked().size(), 1u);
  });
}

// A name refused on Finish is said once, whether Finish came by Enter or by
// the mouse; Back leaves the page without a word.
TEST_F(NamePageTest, ARefusedNameIsSaidOnceOnFinishAndNotOnBack) {
  const std::function<void(CPlotterWizard*)> finishes[] = {
      [](CPlotterWizard* w) { QTest::keyClick(Control<QLineEdit>(w, 1015), Qt::Key_Return); },
      [](CPlotterWizard* w) { QTest::mouseClick(w->button(QWizard::FinishButton), Qt::LeftButton); },
  };
  int way = 0;
  for (const auto& finish : finishes) {
    SCOPED_TRACE(++way);
    // A fresh prompter for each way starts the count in asked() at zero.
    prompter_ = ScriptedPrompter();
    prompter_.Then(Answer::Ok);
    OnNamePage([&](CPlotterWizard* w) {
      auto* name = Control<QLineEdit>(w, 1015);
      name->setFocus();
      QTRY_VERIFY(name->hasFocus());
      name->setText("Big=2");
      // setText does not emit textEdited, so the signal is sent by hand to make the change look
      // typed.
      emit name->textEdited(name->text());
      finish(w);
      QTest::qWait(50);
      ASSERT_EQ(prompter_.asked().size(), 1u) << w->button(QWizard::FinishButton)->text().toStdString();
      EXPECT_EQ(prompter_.asked()[0].text, "Illegal character.");
      EXPECT_EQ(w->currentId(), ui::kPageName);
      // Back, by the mouse: nothing is said.
      QTest::mouseClick(w->button(QWizard::BackButton), Qt::LeftButton);
      QTest::qWait(50);
      EXPECT_EQ(prompter_.asked().size(), 1u);
    });
  }
}

TEST_F(NamePageTest, ANameWindows1252CannotHoldIsRefusedAtFinish) {
  prompter_.Then(Answer::Ok);
  OnNamePage([this](CPlotterWizard* w) {
    auto* name = Control<QLineEdit>(w, 1015);
    // U+0100 is not in Windows-1252. Finish is enabled all the same, so the refusal has to come
    // from pressing it.
    const QString typed = QStringLiteral("Plot") + QChar(0x0100);
    name->setText(typed);
    emit name->textEdited(typed);
    QTRY_VERIFY(w->button(QWizard::FinishButton)->isEnabled());
    // The Finish makes the missing spooler file and runs the page's.
    w->button(QWizard::FinishButton)->click();
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "Illegal character.");
    EXPECT_EQ(w->currentId(), ui::kPageName) << "the sheet stays open";
    // "Plot" is what would be left of the name if the character were dropped instead of refused.
    EXPECT_FALSE(std::filesystem::exists(QueueRootFolder() + "/Plot")) << "nothing was made";
    EXPECT_FALSE(std::filesystem::exists(QueueRootFolder())) << "not even the queue root";
  });
}

TEST_F(NamePageTest, BrowseStartsAtTheDeepestExistingFolder) {
  std::filesystem::create_directories(sandbox_ / "q");
  chosenFolder = sandbox_ / "q";
  OnNamePage([this](CPlotterWizard* w) {
    // Only "q" exists here, so the search for a start has to climb two levels from
    // "q/missing/deeper".
    Control<QLineEdit>(w, 1019)->setText(QString::fromStdString(sandbox_ / "q/missing/deeper"));
    Control<QLineEdit>(w, 1019)->setFocus();
    Control<QLineEdit>(w, 1015)->setFocus();  // leaving the folder edit reads it
    QTest::qWait(10);
    Control<QAbstractButton>(w, 1002)->click();
    ASSERT_EQ(chooserStarts.size(), 1u);
    EXPECT_EQ(chooserStarts[0], sandbox_ / "q");
    EXPECT_EQ(chooserTitles[0], "Choose Folder");
    EXPECT_EQ(Control<QLineEdit>(w, 1019)->text(), QString::fromStdString(sandbox_ / "q"));
  });
}

}  // namespace
}  // namespace outrig::test
