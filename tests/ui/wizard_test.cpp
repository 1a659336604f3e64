/*
 * Runs the plotter wizard as a real window over a spooler file of five devices and checks its page
 * order, button states, finish and cancel rules and what reaches the file. The sheets get small
 * test pages, steered through shared hooks such as NextFinish() and TestCommPage::Nesting(), which
 * have to be set before the page uses them. Tests that call show() drive the sheet directly; those
 * that call exec(), which blocks, queue their steps on a ModalDriver and start it first. Button
 * requests are posted to the event loop, so the resulting states are awaited with the QTRY macros.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <utility>

#include "driver/comm_settings.h"
#include "registry/device_registry.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/qt/test_pages.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CAddPlot.h"
#include "ui/CPlotterWizard.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;

// A page that asks for fixed buttons and leads to the page after `After`.
template <int Id, int Buttons, int After>
class SimplePage final : public ui::SheetPage {
 public:
  SimplePage() : SheetPage(Id) {}
  // Has the signature the page table calls for, so the mode argument is accepted but ignored. The
  // new page has no owner here; the caller takes it.
  static ui::SheetPage* Make(ui::SheetMode) { return new SimplePage(); }
  void OnSetActive() override {
    // The page asks for its buttons on each activation, because the sheet's button state is shared
    // by its pages and still holds what the page before asked for.
    if (sheet()) sheet()->SetWizardButtons(Buttons);
  }
  // `After` is the page whose successor is wanted, not the successor itself: the nesting page
  // passes its own id and so leads to the name page. With `After` 0, as on the network page, or
  // without a sheet the result is -1, which QWizard takes as the end of the path.
  int pageAfter() const override { return After > 0 && sheet() ? sheet()->PageAfter(After) : -1; }
};

// The initializer lists in the tests fill these fields by position, so reordering them would
// silently change the meaning of each expected state.
struct ButtonState {
  bool backEnabled, nextVisible, nextEnabled, finishVisible, finishEnabled, cancelEnabled;
  bool operator==(const ButtonState&) const = default;
};

// Reads the buttons as a user sees them. isVisible() is false for a child of a hidden window, so
// the sheet has to be shown first. A hidden button counts as not enabled, whatever its own enabled
// flag says.
ButtonState StateOf(CPlotterWizard& w) {
  auto on = [&](QWizard::WizardButton b) { return w.button(b)->isVisible() && w.button(b)->isEnabled(); };
  return {on(QWizard::BackButton),   w.button(QWizard::NextButton)->isVisible(),
          on(QWizard::NextButton),   w.button(QWizard::FinishButton)->isVisible(),
          on(QWizard::FinishButton), on(QWizard::CancelButton)};
}

// Turns a state into words so that a failed comparison can be read without counting booleans.
// Capitals mean enabled, "(off)" means shown but disabled, and a hidden Next or Finish is left
// out: flags 9 give "Back finish(off) Cancel".
std::string Describe(const ButtonState& s) {
  std::string out;
  out += s.backEnabled ? "Back " : "back(off) ";
  out += s.nextVisible ? (s.nextEnabled ? "Next " : "next(off) ") : "";
  out += s.finishVisible ? (s.finishEnabled ? "Finish " : "finish(off) ") : "";
  out += s.cancelEnabled ? "Cancel" : "cancel(off)";
  return out;
}

// Queues the add wizard's steps through its name page: Next on the location
// and communication pages, then `onName` once Finish can be pressed on the
// name page (by default, Finish is pressed).
void ThroughTheNamePage(
    ModalDriver& driver, std::function<void(CPlotterWizard*)> onName = [](CPlotterWizard* s) {
      s->button(QWizard::FinishButton)->click();
    }) {
  // Needs no readiness test, since the sheet opens on the location page. The two later steps look
  // for the same sheet type, so they check the current page to know that their turn has come.
  driver.On<CPlotterWizard>("location", [](CPlotterWizard* s) { s->next(); });
  driver.On<CPlotterWizard>(
      "communication", [](CPlotterWizard* s) { s->next(); }, {},
      [](CPlotterWizard* s) { return s->currentId() == ui::kPageCommunicate; });
  // Waits for Finish to be enabled as well as for the page, because clicking a disabled button
  // does nothing and the step would be spent.
  driver.On<CPlotterWizard>("name", std::move(onName), {}, [](CPlotterWizard* s) {
    return s->currentId() == ui::kPageName && s->button(QWizard::FinishButton)->isEnabled();
  });
}

class WizardTest : public UiTest {
 protected:
  // Writes the file but does not load it, so a test can still replace the file's text or
  // permissions before it reads the registry.
  WizardTest() { WriteSpoolerFile(kFiveDevices); }
  void LoadRegistry() { Load(registry_); }

  // Test pages in place of the sheet's own, except the location page.
  const ui::PageFactories pages_{
      {ui::kPageCommunicate, &TestCommPage::Make},
      {ui::kPageNesting, &SimplePage<ui::kPageNesting, ui::kWizBack | ui::kWizNext, ui::kPageNesting>::Make},
      {ui::kPageName, &TestNamePage::Make},
      {ui::kPageNetConnect, &SimplePage<ui::kPageNetConnect, ui::kWizBack | ui::kWizDisabledFinish, 0>::Make}};
  // A member outlives the sheets, which are locals of the test bodies and are given its address.
  DeviceRegistry registry_{"Plot"};
};

// The table shows how the flags combine: 1 enables Back, 2 enables Next, 4 shows Finish enabled in
// the place of Next, and 8 shows it disabled. With 12 both Finish flags are set and the enabled
// one wins.
TEST_F(WizardTest, EveryButtonRequestShowsExactlyTheAskedButtons) {
  struct Case {
    int flags;
    ButtonState expected;
  };
  // Back, Next shown, Next enabled, Finish shown, Finish enabled, Cancel.
  const Case cases[] = {
      {0, {false, true, false, false, false, true}}, {1, {true, true, false, false, false, true}},
      {2, {false, true, true, false, false, true}},  {3, {true, true, true, false, false, true}},
      {4, {false, false, false, true, true, true}},  {5, {true, false, false, true, true, true}},
      {8, {false, false, false, true, false, true}}, {9, {true, false, false, true, false, true}},
      {12, {false, false, false, true, true, true}},
  };
  LoadRegistry();
  CPlotterWizard w(&registry_, nullptr, pages_);
  w.show();
  w.next();
  ASSERT_EQ(w.currentId(), ui::kPageCommunicate);
  // Lets the buttons settle after the page change. A state still in motion would spoil the first
  // `before` snapshot in the loop.
  QTRY_COMPARE(StateOf(w).nextEnabled, true);
  for (const Case& c : cases) {
    // The snapshot is compared right after the request, without running the event loop, to show
    // that nothing changes yet. The QTRY_COMPARE below then processes events until the posted
    // request has taken effect.
    const ButtonState before = StateOf(w);
    w.SetWizardButtons(c.flags);
    EXPECT_EQ(Describe(StateOf(w)), Describe(before)) << "flags " << c.flags << ": the request is posted";
    QTRY_COMPARE(Describe(StateOf(w)), Describe(c.expected));
  }
}

// Walks forward with real clicks and then once back. With a nesting job the forward path is 129,
// 134, 165, 133, yet Back from 133 leads to 134, so the nesting page is passed over on the way
// back.
TEST_F(WizardTest, AddModePageFlows) {
  struct Case {
    const char* name;
    bool network;
    bool nesting;
    std::vector<int> forward;  // the pages seen pressing Next from the start
    int afterBack;             // the page Back leads to from the last one
  };
  const Case cases[] = {
      {"my computer", false, false, {129, 134, 133}, 134},
      {"my computer with a nesting job", false, true, {129, 134, 165, 133}, 134},
      {"network computer", true, false, {129, 131}, 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRegistry();
    // The flag belongs to the page class and not to one page, so it is set for each case before
    // the sheet is made.
    TestCommPage::Nesting() = c.nesting;
    CPlotterWizard w(&registry_, nullptr, pages_);
    w.show();
    // The local choice is checked when the sheet opens, so the other cases need no click here.
    if (c.network) Control<QRadioButton>(w.Page(ui::kPageLocation), 1014)->click();
    std::vector<int> seen{w.currentId()};
    // Starts at 1 because the opening page is already in `seen`; a path of three pages takes two
    // clicks.
    for (std::size_t i = 1; i < c.forward.size(); ++i) {
      QTRY_VERIFY(w.button(QWizard::NextButton)->isEnabled());
      w.button(QWizard::NextButton)->click();
      seen.push_back(w.currentId());
    }
    EXPECT_EQ(seen, c.forward);
    QTRY_VERIFY(w.button(QWizard::BackButton)->isEnabled());
    w.button(QWizard::BackButton)->click();
    EXPECT_EQ(w.currentId(), c.afterBack);
    // Going back must not reset the location page: the remote choice is still checked, and Next
    // leads to the network page a second time.
    if (c.network) {
      EXPECT_TRUE(Control<QRadioButton>(w.Page(ui::kPageLocation), 1014)->isChecked()) << "the choice is kept";
      QTRY_VERIFY(w.button(QWizard::NextButton)->isEnabled());
      w.button(QWizard::NextButton)->click();
      EXPECT_EQ(w.currentId(), ui::kPageNetConnect);
    }
  }
  // The flag would otherwise carry over into later tests in the same process.
  TestCommPage::Nesting() = false;
}

// The texts are compared character for character, line breaks included, so a change of wording in
// the sheet has to be made here too. A kind without texts of its own, like a sheet without a
// registry, leaves the three labels empty but can still go on to the next page.
TEST_F(WizardTest, TheLocationPageOffersOnlyNextAndShowsTheTextsOfTheKind) {
  struct Case {
    const char* kind;  // nullptr: a sheet without a registry
    const char* intro;
    const char* local;
    const char* remote;
  };
  const Case cases[] = {
      {"Plot",
       "This wizard helps you install your plotter or connect to a network \nplotter.This plotter will be managed by:",
       "The plotter is connected to a port in my computer. All \ncommuniction settings will be done from this computer "
       "only.",
       "Connect to a plotter which is attached to another computer. All \ncommuniction settings will be handled from "
       "the remote computer."},
      {"Engrave",
       "This wizard helps you install your Engrever or connect to a network \nEngraver.This Engrever  will be managed "
       "by:",
       "The Engraver is connected to a port in my computer. All \ncommuniction settings will be done from this "
       "computer only.",
       "Connect to a Engraver which is attached to another computer. All \ncommuniction settings will be handled from "
       "the remote computer."},
      {"print",
       "This wizard helps you install your printer or connect to a network\nprinter.This printer will be managed by:",
       "The printer is connected to a port in my computer. All \ncommuniction settings will be done from this computer "
       "only.",
       "Connect to a printer which is attached to another computer. All \ncommuniction settings will be handled from "
       "the remote computer."},
      {"Cutter", "", "", ""},
      {nullptr, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no registry");
    // Built in the loop because the kind is fixed at construction. In the last case the sheet gets
    // a null pointer in its place.
    DeviceRegistry registry(SpoolerFolder(), c.kind ? c.kind : "");
    CPlotterWizard w(c.kind ? &registry : nullptr, nullptr, pages_);
    w.show();
    QWidget* page = w.Page(ui::kPageLocation);
    EXPECT_EQ(LabelText(page, 1140), c.intro);
    EXPECT_EQ(LabelText(page, 1141), c.local);
    EXPECT_EQ(LabelText(page, 1142), c.remote);
    EXPECT_TRUE(Control<QRadioButton>(page, 1006)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(page, 1014)->isChecked());
    QTRY_COMPARE(Describe(StateOf(w)), Describe({false, true, true, false, false, true}));
    w.button(QWizard::NextButton)->click();
    EXPECT_EQ(w.currentId(), ui::kPageCommunicate) << "Next untouched leads to this computer's pages";
  }
}

// Three outcomes of one Finish click, starting from five devices: F is new and makes six, B is
// already there, and R9 is remote and cannot be reached. The two refusals each show one message
// and leave the count at five.
TEST_F(WizardTest, FinishAddsTheReadyDeviceOrSaysWhyNot) {
  // The plan as plain values: with a FinishPlan (a string inside) in the
  // table, GCC 12 at -O3 warns that its string may be used uninitialized.
  struct Case {
    const char* name;
    const char* queue;
    bool accept, remote;
    bool finished;
    QString message;  // empty: no message
    int devicesAfter;
  };
  const Case cases[] = {
      {"new device", "F", true, false, true, "", 6},
      {"device that exists", "B", true, false, false, "Device B already exists.", 5},
      {"remote device that cannot be read", "R9", true, true, false, "Failed to connect to remote server.", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case adds F to the file, so each case starts again from the five devices with a
    // registry of its own.
    WriteSpoolerFile(kFiveDevices);
    DeviceRegistry registry("Plot");
    Load(registry);
    NextFinish() = FinishPlan{c.queue, c.accept, c.remote};
    QStringList messages, captions;
    CPlotterWizard w(&registry, nullptr, pages_);
    ModalDriver driver;
    ThroughTheNamePage(driver);
    // The message step is queued just for the cases that expect one, since a step that never gets
    // its turn makes AllStepsRan() fail.
    if (!c.message.isEmpty()) {
      driver.On<QMessageBox>("message", [&](QMessageBox* b) {
        messages << b->text();
        captions << b->windowTitle();
        PressBox(b, QMessageBox::Ok);
      });
    }
    driver.Start();
    w.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(w.Finished(), c.finished);
    EXPECT_EQ(registry.DeviceCount(), c.devicesAfter);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages.isEmpty());
      // Guards the next line, where a negative index cast to size_t would read far outside the
      // entries.
      ASSERT_GE(registry.CurrentIndex, 0);
      EXPECT_EQ(registry.Entries[static_cast<std::size_t>(registry.CurrentIndex)].Queue, std::string(c.queue));
      // SpoolerValue() gives "<missing>" for a key that is not there, so any other result shows
      // that the key was written.
      EXPECT_NE(SpoolerValue("\\\\TESTPC\\" + std::string(c.queue), "Baud"), "<missing>") << "settings written";
      EXPECT_GE(registry.GetChangeLevel(), 1);
    } else {
      EXPECT_EQ(messages, QStringList{c.message});
      EXPECT_EQ(captions, QStringList{"Error"});
    }
  }
}

TEST_F(WizardTest, ARefusedWritabilityCheckKeepsTheSheetOpenWithoutRunningThePage) {
  LoadRegistry();
  std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  NextFinish() = FinishPlan{"F", true, false};
  int questions = 0;
  // Both start at the opposite of what is expected, so the test also fails if the last step does
  // not run.
  bool stillOpen = false, ready = true;
  CPlotterWizard w(&registry_, nullptr, pages_);
  ModalDriver driver;
  ThroughTheNamePage(driver);
  driver.On<QMessageBox>("read-only question", [&](QMessageBox* b) {
    ++questions;
    PressBox(b, QMessageBox::No);
  });
  driver.On<CPlotterWizard>("still open", [&](CPlotterWizard* s) {
    stillOpen = s->currentId() == ui::kPageName;
    ready = s->DeviceReady();
    // Ends exec(). After the answer No the sheet stays open and would otherwise wait for more
    // input.
    s->reject();
  });
  driver.Start();
  w.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(ready) << "the page's Finish did not run";
  EXPECT_FALSE(w.Finished());
  EXPECT_EQ(registry_.DeviceCount(), 5);
}

// Finished() alone does not mean that the sheet closed: when the page turns Finish down, it is
// already true while the sheet is still visible. Cancel sets it back, so callers can rely on it
// once exec() has returned.
TEST_F(WizardTest, APageThatRejectsFinishKeepsTheSheetOpenAndCancelClearsFinished) {
  LoadRegistry();
  NextFinish() = FinishPlan{"F", false, false};
  bool finishedWhileOpen = false;
  CPlotterWizard w(&registry_, nullptr, pages_);
  ModalDriver driver;
  ThroughTheNamePage(driver, [&](CPlotterWizard* s) {
    s->button(QWizard::FinishButton)->click();
    finishedWhileOpen = s->isVisible() && s->Finished();
    s->button(QWizard::CancelButton)->click();
  });
  driver.Start();
  EXPECT_EQ(w.exec(), QDialog::Rejected);
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(finishedWhileOpen);
  EXPECT_FALSE(w.Finished());
}

TEST_F(WizardTest, ADisabledCancelAlsoHoldsEscAndTheCloseBox) {
  LoadRegistry();
  CPlotterWizard w(&registry_, nullptr, pages_);
  w.show();
  w.DisableCancel();
  // Checked without waiting: unlike the requests made through SetWizardButtons(), disabling Cancel
  // takes effect at once.
  EXPECT_FALSE(w.button(QWizard::CancelButton)->isEnabled());
  QTest::keyClick(&w, Qt::Key_Escape);
  w.close();
  EXPECT_TRUE(w.isVisible());
  w.next();
  EXPECT_FALSE(w.button(QWizard::CancelButton)->isEnabled()) << "stays disabled on another page";
  w.EnableCancel();
  EXPECT_TRUE(w.button(QWizard::CancelButton)->isEnabled());
  // The same key that was ignored above now closes the sheet, which shows that it was held back by
  // the disabled Cancel and did not just miss the window.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

// A sheet in add mode owns up to an entry as soon as it is shown, with its type taken from the
// registry's kind. Rejecting drops that entry even after MarkDeviceReady(), so pointers from
// CurrentEntry() must not be kept across a reject.
TEST_F(WizardTest, CancelAfterTheDeviceWasMarkedReadyDropsTheEntry) {
  LoadRegistry();
  CPlotterWizard w(&registry_, nullptr, pages_);
  w.show();
  ASSERT_NE(w.CurrentEntry(), nullptr);
  EXPECT_EQ(w.CurrentEntry()->Type, "Plot");
  w.MarkDeviceReady();
  w.reject();
  EXPECT_EQ(w.CurrentEntry(), nullptr);
  EXPECT_FALSE(w.Finished());
}

TEST_F(WizardTest, PropertiesModeWorksOnTheCurrentDeviceAndNeverAddsOne) {
  LoadRegistry();
  const std::string b = "B", computer = "TESTPC";
  // Selecting comes before the sheet is made, because properties mode works on whichever device is
  // current. A negative result would mean that the device was not found.
  ASSERT_GE(registry_.FindAndSelect(b, &computer), 0);
  CPlotterWizard w(&registry_, CPlotterWizard::PropertiesMode{}, nullptr, pages_);
  w.show();
  EXPECT_EQ(w.Mode(), ui::SheetMode::Properties);
  EXPECT_EQ(w.CurrentEntry(), registry_.CurrentEntry());
  // The pointers are compared, not the contents: the sheet has no copy, so a change made through
  // Settings() is a change to the registry's record.
  EXPECT_EQ(w.Settings(), registry_.Settings.get()) << "the registry's own record";
  EXPECT_FALSE(w.IsGenericDriver());
  EXPECT_EQ(w.currentId(), ui::kPageCommunicate);
  EXPECT_FALSE(w.button(QWizard::BackButton)->isVisible());
  EXPECT_FALSE(w.button(QWizard::NextButton)->isVisible());
  QTRY_VERIFY(w.button(QWizard::FinishButton)->isEnabled());
  EXPECT_EQ(w.button(QWizard::FinishButton)->text(), "OK");
  w.button(QWizard::FinishButton)->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.Finished());
  EXPECT_EQ(registry_.DeviceCount(), 5);
}

TEST_F(WizardTest, PropertiesModeOnTheGenericDriverAndWithoutACurrentDevice) {
  std::filesystem::create_directories(CommDriversFolder());
  WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
  WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  WriteSpoolerFile(std::string(kFiveDevices) +
                   "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n");
  LoadRegistry();
  {
    // This section name has no computer part, so the lookup passes a null computer.
    ASSERT_GE(registry_.FindAndSelect("Generic Driver", nullptr), 0);
    CPlotterWizard w(&registry_, CPlotterWizard::PropertiesMode{}, nullptr, pages_);
    EXPECT_TRUE(w.IsGenericDriver());
  }
  // With -1 no device is selected. The sheet then has no entry after construction and gets a fresh
  // one, with default settings, when it is shown.
  registry_.SetCurrentIndex(-1);
  CPlotterWizard w(&registry_, CPlotterWizard::PropertiesMode{}, nullptr, pages_);
  EXPECT_EQ(w.CurrentEntry(), nullptr);
  w.show();
  ASSERT_NE(w.CurrentEntry(), nullptr) << "a fresh entry at initialisation";
  EXPECT_EQ(w.CurrentEntry()->Type, "Plot");
  ASSERT_NE(w.Settings(), nullptr);
  EXPECT_TRUE(*w.Settings() == CommSettings{});
  EXPECT_FALSE(w.IsGenericDriver());
}

// The server written to the file follows from CDriver, which is matched without regard to case but
// stored as spelled: "lectra" selects the Lectra server and is still read back as "lectra".
TEST_F(WizardTest, SaveSettingsSetsTheServerByTheProtocol) {
  struct Case {
    const char* cdriver;
    const char* server;
  } cases[] = {
      {"Gerber", "Ferrow.exe"}, {"lectra", "Tamsin.exe"}, {"VANTJET", "Quell.exe"}, {"HPGL-LIN", "KORVAL.EXE"}};
  LoadRegistry();
  const std::string a = "A", computer = "TESTPC";
  ASSERT_GE(registry_.FindAndSelect(a, &computer), 0);
  CPlotterWizard w(&registry_, CPlotterWizard::PropertiesMode{}, nullptr, pages_);
  ASSERT_NE(w.Settings(), nullptr);
  for (const Case& c : cases) {
    // Works on a copy, so the choice of driver reaches the sheet through ConfirmSettings() and not
    // by way of its own record.
    CommSettings record = *w.Settings();
    record.CDriver = c.cdriver;
    EXPECT_TRUE(w.ConfirmSettings(&record)) << c.cdriver;
    EXPECT_EQ(SpoolerValue("\\\\TESTPC\\A", "Server"), c.server) << c.cdriver;
    EXPECT_EQ(SpoolerValue("\\\\TESTPC\\A", "CDriver"), c.cdriver) << c.cdriver;
  }
  // A driver the page does not offer is refused, as `outrig settings`
  // refuses it: the user is told why and nothing is written.
  test::ScriptedPrompter prompter{platform::Answer::Ok};
  w.SetPrompter(&prompter);
  // The whole file is kept for comparison, so a refused save that touched any key would be
  // noticed.
  const std::string before = SpoolerText();
  CommSettings other = *w.Settings();
  other.CDriver = "Something";
  EXPECT_FALSE(w.ConfirmSettings(&other));
  EXPECT_EQ(SpoolerText(), before);
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text,
            "The settings of \\\\TESTPC\\A were not saved: CDriver: HPGL-LIN, Gerber, Lectra, VantJet or one of the "
            "printers 'outrig printers' lists, not 'Something'.");
}

TEST_F(WizardTest, SheetServicesForThePages) {
  LoadRegistry();
  CPlotterWizard w(&registry_, nullptr, pages_);
  w.show();
  EXPECT_EQ(w.KindWord(), "Plot");
  EXPECT_TRUE(w.IsKind("PLOT"));
  EXPECT_FALSE(w.IsKind("Print"));
  EXPECT_TRUE(w.NameInUse("b")) << "case ignored";
  EXPECT_FALSE(w.NameInUse("Z"));
  EXPECT_EQ(w.PageAfter(ui::kPageLocation), ui::kPageCommunicate);
  EXPECT_EQ(w.PageAfter(ui::kPageNesting), ui::kPageName);
  EXPECT_EQ(w.PageAfter(ui::kPageNetConnect), -1);
  w.next();
  ASSERT_EQ(w.currentId(), ui::kPageCommunicate);
  // The counter is shared by all pages of the class, so calls left over from earlier tests are
  // cleared first.
  TestCommPage::NextCalls() = 0;
  w.MakePageActive(ui::kPageNetConnect);
  EXPECT_EQ(TestCommPage::NextCalls(), 0) << "activation is not the page's Next";
  EXPECT_EQ(w.currentId(), ui::kPageNetConnect);
  EXPECT_EQ(w.visitedIds(), (QList<int>{ui::kPageLocation, ui::kPageCommunicate, ui::kPageNetConnect}));
  QTRY_VERIFY(w.button(QWizard::BackButton)->isEnabled());
  // Activating a page already visited goes back to it and cuts the history there: from location,
  // communication and network just location is left.
  w.MakePageActive(ui::kPageLocation);
  EXPECT_EQ(w.currentId(), ui::kPageLocation);
  EXPECT_EQ(w.visitedIds(), (QList<int>{ui::kPageLocation}));

  // Without a registry the services still answer: the kind is empty, a name counts as taken, and
  // saving is refused.
  CPlotterWizard none(nullptr, nullptr, pages_);
  EXPECT_EQ(none.KindWord(), "");
  EXPECT_TRUE(none.NameInUse("anything"));
  const CommSettings nothing;
  EXPECT_FALSE(none.ConfirmSettings(&nothing));
}

TEST_F(WizardTest, SaveSettingsOnlyForADeviceOfThisComputer) {
  LoadRegistry();
  const std::string d = "D", computer = "TESTPC";
  ASSERT_GE(registry_.FindAndSelect(d, &computer), 0);
  CPlotterWizard w(&registry_, CPlotterWizard::PropertiesMode{}, nullptr, pages_);
  test::ScriptedPrompter prompter{platform::Answer::Ok};
  w.SetPrompter(&prompter);
  ASSERT_NE(w.Settings(), nullptr);
  CommSettings record = *w.Settings();
  record.Line = "COM2:";
  record.Baud = 19200;
  EXPECT_TRUE(w.ConfirmSettings(&record));
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\D", "Baud"), "19200");
  // Changes the live entry while the sheet is open. The next save is refused, so the check is made
  // at each call and not once when the sheet is built.
  registry_.CurrentEntry()->IsRemote = true;
  record.Baud = 9600;
  EXPECT_FALSE(w.ConfirmSettings(&record));
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\D", "Baud"), "19200");
  // One question in all also proves that the successful save above asked nothing.
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text,
            "This is a remote computer, you can't change communication\n setting on remote computer!");
}

}  // namespace
}  // namespace outrig::test
