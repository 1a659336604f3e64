// The add wizard from the keyboard alone: Enter on each page presses Next,
// and on the name page Finish; Alt and a label's letter reach its control.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <filesystem>

#include "tests/support/qt/pages_fixture.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// One test walks the add wizard through its location, communication, nesting and name pages,
// moving on with Enter alone. Each step waits until its page is shown and the button it needs can
// be pressed, then sets the page's values and sends Return to whichever control has the focus.
// Once exec() returns, the test checks the new queue folder and the device's section in the
// spooler file.
class PagesKeyboardTest : public PagesTest {};

// Enter in the focused control of `w`.
void Enter(CPlotterWizard* w) {
  // Qt reports no focus widget while none of its windows is active, hence the null check. A failed
  // assertion here returns from this helper only, and the calling step carries on.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ASSERT_TRUE(w->isAncestorOf(focus)) << focus->metaObject()->className();
  QTest::keyClick(focus, Qt::Key_Return);
}

TEST_F(PagesKeyboardTest, EnterWalksTheAddWizardToItsEnd) {
  const std::string in = sandbox_ / "in";
  const std::string out = sandbox_ / "out";
  std::filesystem::create_directories(in);
  std::filesystem::create_directories(out);
  prompter_.Then(Answer::Yes);  // make the missing queue root
  DeviceRegistry registry("Plot");
  Load(registry);
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  driver.On<CPlotterWizard>(
      "location",
      [](CPlotterWizard* w) {
        // The window is made active first, so that the Tab after it gives a control the focus that
        // Enter relies on.
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Tab);
        Enter(w);
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
  driver.On<CPlotterWizard>(
      "communication: Alt+P reaches the port, Enter goes on",
      [](CPlotterWizard* w) {
        // The key goes to the window and not to a control, so the label's shortcut itself has to
        // move the focus.
        QTest::keyClick(w->windowHandle(), Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), Control<QComboBox>(w, 1101)) << "Alt+P: the port list";
        // click() does not take the focus, so Enter is still pressed in the port list. The step
        // after this one expects the nesting page.
        Control<QCheckBox>(w, 167)->click();
        Enter(w);
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  driver.On<CPlotterWizard>(
      "nesting",
      [in, out](CPlotterWizard* w) {
        Control<QLineEdit>(w, 169)->setText(QString::fromStdString(in));
        auto* output = Control<QLineEdit>(w, 171);
        ASSERT_NE(output, nullptr);
        output->setText(QString::fromStdString(out));
        // Setting the text does not move the focus, and Enter is meant to be pressed in this
        // field.
        output->setFocus();
        Enter(w);
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNesting) && CanPress(w, QWizard::NextButton); });
  driver.On<CPlotterWizard>(
      "name: Enter is Finish",
      [](CPlotterWizard* w) {
        QTest::keyClick(w->windowHandle(), Qt::Key_P, Qt::AltModifier);
        auto* name = Control<QLineEdit>(w, 1015);
        ASSERT_EQ(QApplication::focusWidget(), name) << "Alt+P: the name";
        // With everything selected, the typed name replaces any text already in the field instead
        // of being added to it.
        name->selectAll();
        QTest::keyClicks(name, "Nest");
        Enter(w);
        // While the spooler file is missing the first press only makes it.
        if (w->isVisible()) Enter(w);
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(wizard.Finished());
  // The one scripted Yes must have been used up, so the question about the queue root was really
  // asked.
  EXPECT_EQ(prompter_.unused(), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(QueueRootFolder() + "/Nest"));
  EXPECT_NE(SpoolerText().find("[\\\\TESTPC\\Nest]\r\n"), std::string::npos) << SpoolerText();
}

}  // namespace
}  // namespace outrig::test
