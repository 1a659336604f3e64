/*
 * Checks the module's five exported calls from both sides of the library's border. Some tests run
 * child programs, two small hosts that load the module with dlopen and the outrig program itself,
 * and judge them by exit code and printed text; others call the entry points directly in this
 * process. A call that opens a window blocks until the window closes, so a ModalDriver must have
 * its steps and be started before the call. The current resource set is shared by the whole
 * process: tests install a host's set and compare addresses to see which one is in force.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <set>
#include <thread>

#include "tests/ui/process.h"
#include "tests/support/installed.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"
#include "ui/module_resources.h"
#include "ui/outrig_module.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// Resources a host made current: its own texts, with or without a layout
// for the device manager.
class HostResources final : public ui::ResourceSet {
 public:
  explicit HostResources(bool withLayouts) : withLayouts_(withLayouts) {}
  // The id is part of the text, so a label shows both that it came from the host and which text
  // was asked for: id 138 gives "host text 138".
  QString Text(int id) const override { return QStringLiteral("host text %1").arg(id); }
  // One answer for whatever layout is asked about, which lets a test make the manager's window
  // possible or impossible.
  bool HasLayout(int) const override { return withLayouts_; }
  QPixmap Image(int) const override { return {}; }

 private:
  bool withLayouts_;
};

class ModuleTest : public UiTest {
 protected:
  ModuleTest() { WriteSpoolerFile(kFiveDevices); }
};

TEST(ModuleExports, OnlyTheFiveEntryPointsLeaveTheLibrary) {
  // -D reads the dynamic symbol table, the one a loading program sees, and --defined-only leaves
  // out what the library itself imports.
  const ProcessResult nm = RunProcess("nm", {"-D", "--defined-only", OUTRIG_MODULE_FILE});
  ASSERT_EQ(nm.exitCode, 0) << nm.out.toStdString();
  std::set<std::string> globals;
  for (const QString& line : nm.out.split('\n', Qt::SkipEmptyParts)) {
    // A defined symbol's line has three parts, as in "0000000000001130 T MyFunc": address, type,
    // name. Shorter lines carry no such triple and are passed over.
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    if (parts.size() < 3) continue;
    // Upper-case types are global symbols; lower-case ones stay local.
    if (parts[1].size() == 1 && parts[1][0].isUpper()) globals.insert(parts[2].toStdString());
  }
  // Whole sets are compared, so a symbol too many fails the test just as a missing one does.
  EXPECT_EQ(globals, (std::set<std::string>{"CallDeviceProperties", "CallWizardDeviceProperties", "CallWizardOutrig",
                                            "DoDevicePropertiesDlg", "MyFunc"}))
      << nm.out.toStdString();
}

TEST_F(ModuleTest, APlainHostLoadsCallsUnloadsAndReloadsTheModule) {
  const ProcessResult r = RunProcess(OUTRIG_HOST_PLAIN, {OUTRIG_MODULE_FILE, "properties"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  // The host makes two calls per load and loads the module twice, with dlclose between: 2 x 2 = 4
  // lines. Fewer mean that a call or the reload went wrong.
  EXPECT_EQ(r.out.count("CallWizardDeviceProperties = 1"), 4) << r.out.toStdString();
}

TEST_F(ModuleTest, ACallFromAnotherThreadIsRefused) {
  const ProcessResult plain = RunProcess(OUTRIG_HOST_PLAIN, {OUTRIG_MODULE_FILE, "thread"});
  EXPECT_EQ(plain.exitCode, 0) << plain.out.toStdString();
  EXPECT_TRUE(plain.out.contains("MyFunc from a second thread = -2")) << plain.out.toStdString();

  // In a Qt process: not the application's thread.
  int rc = 0;
  // Here the entry point is called directly. The join comes before rc is read, so the two threads
  // do not touch it at the same time.
  std::thread other([&] { rc = MyFunc(); });
  other.join();
  EXPECT_EQ(rc, OUTRIG_WRONG_THREAD);
}

TEST_F(ModuleTest, AQtHostKeepsItsApplicationAndGetsTheDialogResults) {
  // Exit code 0 covers more than the two results below: the host also checks that its application
  // object is still the instance, that its event loop runs afterwards and that the list label is
  // the module's own text.
  const ProcessResult r = RunProcess(OUTRIG_HOST_QT, {OUTRIG_MODULE_FILE});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("MyFunc = 1")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("DoDevicePropertiesDlg = 2")) << r.out.toStdString();

  // A QCoreApplication cannot carry widgets, so the call must refuse with -1 instead of opening a
  // window.
  const ProcessResult core = RunProcess(OUTRIG_HOST_QT, {OUTRIG_MODULE_FILE, "core"});
  EXPECT_EQ(core.exitCode, 0) << core.out.toStdString();
  EXPECT_TRUE(core.out.contains("= -1")) << core.out.toStdString();
}

TEST_F(ModuleTest, TheThreeDeviceManagerCallsUseTheHostsResources) {
  const HostResources noLayouts(false);
  // Without a layout no manager window can be made, so these three calls return at once and need
  // no driver. Their arguments differ and the result stays the same.
  test::Installed<ui::SetCurrentResources> scope(&noLayouts);
  EXPECT_EQ(MyFunc(), ui::kResultNoDialog);
  EXPECT_EQ(CallDeviceProperties(7, "x", 9), ui::kResultNoDialog);
  EXPECT_EQ(DoDevicePropertiesDlg(nullptr, "y", 0), ui::kResultNoDialog);

  const HostResources withLayouts(true);
  // From here the host's set has a layout: the manager does open, and MyFunc would block if the
  // driver were not running.
  scope.Swap(&withLayouts);
  QString listLabel;
  ModalDriver driver;
  driver.On<CTarnwickDlg>("manager", [&](CTarnwickDlg* d) {
    listLabel = LabelText(d, 1211);
    d->reject();
  });
  driver.Start();
  EXPECT_EQ(MyFunc(), ui::kResultCancel);
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_EQ(listLabel, "host text 138");
}

// A computer name the files' code page cannot hold: each call says so,
// naming it and the way out, and makes no window and no change.
TEST_F(ModuleTest, ANameTheFilesCannotHoldIsToldBeforeAnyWindow) {
  ScopedEnv name("OUTRIG_COMPUTER_NAME", "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4");
  // Taken before the calls and compared after each one, to show that the refusal wrote nothing to
  // the spooler's file.
  const std::string before = SpoolerText();
  struct Call {
    const char* what;
    std::function<int()> call;
  };
  // The lambdas bring three different signatures to one form, so the same checks run for each
  // entry point.
  const Call calls[] = {{"MyFunc", [] { return MyFunc(); }},
                        {"CallWizardOutrig", [] { return CallWizardOutrig("ignored", 0); }},
                        {"CallWizardDeviceProperties", [] { return CallWizardDeviceProperties("TESTPC", "B", 0); }}};
  for (const Call& c : calls) {
    QString told;
    ModalDriver driver;
    // A new driver each round: a call that shows no message leaves this step unrun, and
    // AllStepsRan() then reports it.
    driver.On<QMessageBox>("told", [&](QMessageBox* b) {
      told = b->text();
      PressBox(b, QMessageBox::Ok);
    });
    driver.Start();
    EXPECT_EQ(c.call(), ui::kResultNoDialog) << c.what;
    EXPECT_TRUE(driver.AllStepsRan()) << c.what << ": " << driver.Failure().toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4"))) << told.toStdString();
    EXPECT_TRUE(told.contains("OUTRIG_COMPUTER_NAME")) << told.toStdString();
    EXPECT_EQ(SpoolerText(), before) << c.what;
  }
}

TEST_F(ModuleTest, TheCallWizardFunctionsMakeTheModulesResourcesCurrentAndPutTheHostsBack) {
  // The host's set has no layout on purpose: if the call went on using it, no manager would open
  // and the result would be kResultNoDialog instead of kResultClose.
  const HostResources host(false);
  const test::Installed<ui::SetCurrentResources> scope(&host);
  bool moduleCurrentInManager = false, moduleCurrentInSheet = false;
  QString listLabel;
  ModalDriver driver;
  driver.On<CTarnwickDlg>("manager", [&](CTarnwickDlg* d) {
    // Compared inside the step, because the module's set is in force just for the length of the
    // call; afterwards the host's must be back.
    moduleCurrentInManager = &ui::CurrentResources() == &ui::ModuleResources();
    listLabel = LabelText(d, 1211);
    Control<QAbstractButton>(d, 1)->click();
  });
  driver.Start();
  EXPECT_EQ(CallWizardOutrig("ignored", 0), ui::kResultClose);
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(moduleCurrentInManager);
  EXPECT_EQ(listLabel, "Install Plotters:");
  EXPECT_EQ(&ui::CurrentResources(), &host);

  ModalDriver sheetDriver;
  sheetDriver.On<CPlotterWizard>("properties sheet", [&](CPlotterWizard* w) {
    moduleCurrentInSheet = &ui::CurrentResources() == &ui::ModuleResources();
    w->reject();
  });
  sheetDriver.Start();
  // The sheet is rejected and the result is still 1, the value a missing device gives too. That
  // the sheet opened is shown by the step having run.
  EXPECT_EQ(CallWizardDeviceProperties("TESTPC", "B", 0), 1);
  EXPECT_TRUE(sheetDriver.AllStepsRan()) << sheetDriver.Failure().toStdString();
  EXPECT_TRUE(moduleCurrentInSheet);
  EXPECT_EQ(&ui::CurrentResources(), &host);
}

TEST_F(ModuleTest, PropertiesOfADeviceThatIsNotThereShowNothing) {
  struct Case {
    const char* computer;
    // B on TESTPC exists, so the near misses count: another computer, an empty name, which is not
    // taken for this computer, and "testpc", which shows that case matters. Null pointers must be
    // accepted as well.
    const char* queue;
  } cases[] = {{"TESTPC", "NoSuchQueue"}, {"PC7", "B"}, {"", "B"}, {"testpc", "B"}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so null is spelled out for the trace.
    SCOPED_TRACE(std::string(c.computer ? c.computer : "(null)") + " / " + (c.queue ? c.queue : "(null)"));
    ModalWatch watch;
    EXPECT_EQ(CallWizardDeviceProperties(c.computer, c.queue, 0), 1);
    EXPECT_TRUE(watch.Seen().isEmpty()) << watch.Seen().join(", ").toStdString();
  }
}

TEST_F(ModuleTest, TheProgramLoadsTheModuleFromBesideItself) {
  // The device is looked up once the module is loaded and its entry point
  // found: a device that is not there is said so, with exit code 1.
  const ProcessResult r = RunProcess(OUTRIG_PROGRAM, {"properties", "TESTPC", "NoSuchQueue"});
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("no Plot device 'NoSuchQueue' on computer 'TESTPC'")) << r.out.toStdString();
  // With the queue left out the command line itself is wrong, which has its own exit code, 2,
  // apart from the 1 for a device that is not there.
  const ProcessResult usage = RunProcess(OUTRIG_PROGRAM, {"properties", "TESTPC"});
  EXPECT_EQ(usage.exitCode, 2) << usage.out.toStdString();
}

}  // namespace
}  // namespace outrig::test
