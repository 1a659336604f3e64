// The main flows as an operator meets them on a desktop: a real X server, a
// window manager, and input that comes from the X server (xdotool's fake
// keyboard and mouse), not from Qt's test functions. Each step waits for
// what the step before it caused, and pictures of the whole screen go to
// build/<folder>/screenshots/x11-*.png. Run by scripts/run-x11-tests.sh;
// elsewhere (Qt's offscreen platform) every test is skipped.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "config/folders.h"
#include "platform/files/file_system.h"
#include "platform/network/network_cancel.h"
#include "tests/support/qt/pages_fixture.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/installed.h"
#include "ui/CCheckDlg.h"
#include "ui/CNetConnect.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// Runs xdotool with `args`; it only talks to the X server, never waits for
// this process, so it may run from inside a step.
bool Xdo(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// Held modifiers are released first, so a key left down cannot turn Return or a letter into
// another shortcut.
bool Keys(const QString& keys) { return Xdo({"key", "--clearmodifiers", keys}); }
// The 15 is xdotool's pause in milliseconds between keystrokes.
bool Type(const QString& text) { return Xdo({"type", "--delay", "15", text}); }

// A real mouse click at the middle of `rect` of `w`.
bool ClickAt(QWidget* w, const QRect& rect) {
  // `rect` is in the coordinates of `w`. For a row of a list that means passing the viewport,
  // because visualItemRect answers in viewport coordinates.
  const QPoint at = w->mapToGlobal(rect.center());
  // --sync holds xdotool until the pointer has moved, so the click cannot land where the pointer
  // was before.
  return Xdo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}
bool Click(QWidget* w) { return ClickAt(w, w->rect()); }

// Asks the window manager to give `window` the keyboard.
bool Activate(QWidget* window) { return Xdo({"windowactivate", QString::number(window->winId())}); }

// Another computer: PC6 never answers (each call waits until the calling
// thread's network stop is pressed, ten seconds at most); PC7 serves its
// file from memory.
class SomeComputers final : public platform::ReadOnlyFileSystem {
 public:
  explicit SomeComputers(MemoryRemoteFiles& memory) : memory_(memory) {}
  // For PC6 this answers at once with an empty stamp, and so do Exists and IsFolder, which are
  // built on it. Only CheckReadable, CanOpenForReading and ReadFile wait.
  platform::FileStamp Stat(const std::string& p) override {
    return Silent(p) ? platform::FileStamp{} : memory_.Stat(p);
  }
  bool Exists(const std::string& p) override { return Stat(p).exists; }
  bool IsFolder(const std::string& p) override { return Stat(p).isFolder; }
  bool CanOpenForReading(const std::string& p) override { return CheckReadable(p) == platform::FileError::None; }
  // PC6 is tried first, so its paths never reach the memory files. On the other computers a path
  // with no stored file counts as Unreachable.
  platform::FileError CheckReadable(const std::string& p) override {
    if (Silent(p)) return Wait();
    return memory_.Stat(p).exists ? platform::FileError::None : platform::FileError::Unreachable;
  }
  platform::FileError ReadFile(const std::string& p, std::string& bytes, platform::FileStamp* stamp) override {
    return Silent(p) ? Wait() : memory_.ReadFile(p, bytes, stamp);
  }
  // True only while a call is inside Wait. It is atomic because the thread that waits sets it
  // while the conditions of the driver's steps read it.
  std::atomic<bool> waiting{false};

 private:
  // The closing backslash is part of the match, so \\PC60\x is not silent. Case counts too:
  // \\pc6\x would go to the memory files.
  static bool Silent(const std::string& p) { return p.rfind("\\\\PC6\\", 0) == 0; }
  // Polls every millisecond until the calling thread's token is cancelled or ten seconds have
  // passed. Without a token only the deadline ends it. The result tells the two apart: Cancelled
  // when the token is set, otherwise TimedOut.
  platform::FileError Wait() {
    waiting = true;
    const platform::CancelToken* stop = platform::CurrentNetworkCancel();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(stop && stop->IsCancelled()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Cleared before returning, so a step that waits for this to be false knows that the read has
    // really ended.
    waiting = false;
    return stop && stop->IsCancelled() ? platform::FileError::Cancelled : platform::FileError::TimedOut;
  }
  MemoryRemoteFiles& memory_;
};

// What PC7 says about itself: one computer, its two queues listed under [\\PC7], and a section for
// each queue. Only the network page test uses it, and it picks Big Plotter by name.
const std::string kPc7 =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nBig Plotter=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "[\\\\PC7\\Big Plotter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Big\r\nDBFolderRemote=\\\\PC7\\Big\r\n"
    "DriverName=Others\r\nMachineModel=Plotters\r\n";

class X11FlowsTest : public PagesTest {
 protected:
  // GTEST_SKIP returns from here and gtest then leaves out the test's body, so off X11 no folder
  // is made and no window opens.
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "needs a real X server: run scripts/run-x11-tests.sh BUILD_FOLDER";
    QDir().mkpath(OUTRIG_SCREENSHOTS);
    // The first test ends by looking for the new device's folder below this one.
    std::filesystem::create_directories(QueueRootFolder());
  }
  // The whole screen as the X server shows it, window manager frames included.
  void Picture(const QString& name) {
    // Lets paint events still in the queue run before the screen is read.
    QApplication::processEvents();
    // Window 0 is the root window, which is why the frames and other windows are in the picture.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QStringLiteral(OUTRIG_SCREENSHOTS "/x11-%1.png").arg(name);
    // Saved under another name and then renamed over the old picture, so whoever opens the .png
    // finds a complete one. The format has to be named in the save, since .part does not tell it.
    const QString part = path + QStringLiteral(".part");
    EXPECT_TRUE(screen.save(part, "PNG")) << part.toStdString();
    std::error_code error;
    std::filesystem::rename(part.toStdString(), path.toStdString(), error);
    EXPECT_FALSE(error) << error.message();
  }
  static void OnManager(ModalDriver& driver, const QString& what, std::function<void(CTarnwickDlg*)> action,
                        std::function<bool(CTarnwickDlg*)> when = {}) {
    driver.On<CTarnwickDlg>(what, std::move(action), QStringLiteral("IDD_102"), std::move(when));
  }
  static void OnWizard(ModalDriver& driver, const QString& what, std::function<void(CPlotterWizard*)> action,
                       std::function<bool(CPlotterWizard*)> when) {
    driver.On<CPlotterWizard>(what, std::move(action), {}, std::move(when));
  }
  // xdotool's keys go to whichever window has the keyboard, so a step that sends keys waits for
  // this first; otherwise they could land in the window that was active before.
  static bool Active(QWidget* w) { return w->isActiveWindow(); }
};

// The steps are queued before the dialog exists and run in this order inside its modal loop. Each
// condition looks for the visible result of the step before. The list goes from five devices to
// four by deleting B, and back to five by adding X11 Cutter.
TEST_F(X11FlowsTest, TheDeviceManagerWithMouseAndKeyboard) {
  WriteWholeFile(SpoolerFile(), kFiveDevices);
  ModalDriver driver(10000);
  // Only asks for the keyboard. The next step's condition waits until the window manager has given
  // it.
  OnManager(driver, "shown", [](CTarnwickDlg* d) { EXPECT_TRUE(Activate(d)); });
  OnManager(
      driver, "click the second row",
      [this](CTarnwickDlg* d) {
        Picture("manager");
        QTreeWidget* list = ListOf(d);
        EXPECT_TRUE(ClickAt(list->viewport(), list->visualItemRect(list->topLevelItem(1))));
      },
      Active);
  OnManager(
      driver, "Enter on the row", [](CTarnwickDlg*) { EXPECT_TRUE(Keys("Return")); },
      [](CTarnwickDlg* d) { return Active(d) && SelectedRowIndex(ListOf(d)) == 1; });
  OnWizard(
      driver, "Enter opened the row's properties; Esc",
      [this](CPlotterWizard* w) {
        Picture("properties-by-enter");
        // With no entry this compares an empty string, so the test reports a failure rather than
        // following a null pointer.
        EXPECT_EQ(w->CurrentEntry() ? w->CurrentEntry()->Queue : std::string(), "B");
        EXPECT_TRUE(Keys("Escape"));
      },
      [](CPlotterWizard* w) { return Active(w) && w->Mode() == ui::SheetMode::Properties; });
  OnManager(
      driver, "the default is unchanged; Shift+F10 opens the row's menu",
      [](CTarnwickDlg* d) {
        // Shows that opening the properties with Enter and leaving with Esc did not make B the
        // default; it is still E.
        EXPECT_TRUE(d->DefaultText().endsWith(QLatin1String("\\E"))) << d->DefaultText().toStdString();
        EXPECT_TRUE(Keys("shift+F10"));
      },
      [](CTarnwickDlg* d) { return Active(d); });
  OnManager(
      driver, "the row's menu: Set Default",
      [this](CTarnwickDlg*) {
        Picture("row-menu");
        EXPECT_TRUE(Keys("s"));  // Set Default, by its letter
      },
      [](CTarnwickDlg*) { return QApplication::activePopupWidget() != nullptr; });
  OnManager(
      driver, "the Delete key",
      [this](CTarnwickDlg* d) {
        EXPECT_TRUE(d->isVisible()) << "Enter on the list leaves the window open";
        EXPECT_EQ(d->StatusText(), "\\\\TESTPC\\B is now the default device.");
        Picture("manager-default-b");
        EXPECT_TRUE(Keys("Delete"));
      },
      [](CTarnwickDlg* d) {
        // An open menu takes the keyboard, so Delete waits until it has closed. The new default
        // text shows that the menu's command has run.
        return Active(d) && !QApplication::activePopupWidget() && d->DefaultText().endsWith(QLatin1String("\\B"));
      });
  driver.On<QMessageBox>(
      "the delete question",
      [this](QMessageBox* box) {
        Picture("delete-question");
        // B became the default two steps ago, so this also covers the question's wording for
        // deleting the default device.
        EXPECT_TRUE(box->text().contains(QLatin1String("default"))) << box->text().toStdString();
        EXPECT_TRUE(Keys("alt+y"));  // No is the safe default: Yes by its mnemonic
      },
      {}, [](QMessageBox* box) { return box->isActiveWindow(); });
  OnManager(
      driver, "Alt+A: Add",
      [this](CTarnwickDlg* d) {
        Picture("manager-after-delete");
        EXPECT_EQ(RowQueues(ListOf(d)), (std::vector<std::string>{"A", "C", "D", "E"}));
        EXPECT_TRUE(Keys("alt+a"));
      },
      [](CTarnwickDlg* d) { return Active(d) && ListOf(d)->topLevelItemCount() == 4; });
  OnWizard(
      driver, "location: Enter is Next",
      [this](CPlotterWizard*) {
        Picture("wizard-location");
        EXPECT_TRUE(Keys("Return"));
      },
      [](CPlotterWizard* w) { return Active(w) && OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
  OnWizard(
      driver, "communication: Enter is Next",
      [this](CPlotterWizard* w) {
        Picture("wizard-communication");
        // Checked before Return leaves the page, while the port it offers can still be read.
        EXPECT_EQ(Control<QComboBox>(w, 1101)->currentText(), "COM2:");
        EXPECT_TRUE(Keys("Return"));
      },
      [](CPlotterWizard* w) {
        return Active(w) && OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton);
      });
  // Typing and Return are two steps on purpose. xdotool returns once the X server has the keys,
  // but the line edit receives them only when the event loop runs again.
  OnWizard(
      driver, "name: type a name",
      [](CPlotterWizard* w) {
        auto* name = Control<QLineEdit>(w, 1015);
        EXPECT_TRUE(Click(name));
        // Selects the name already in the field, so the typed one replaces it instead of joining
        // it.
        EXPECT_TRUE(Keys("ctrl+a"));
        EXPECT_TRUE(Type("X11 Cutter"));
      },
      [](CPlotterWizard* w) { return Active(w) && OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
  OnWizard(
      driver, "name: Enter is Finish",
      [this](CPlotterWizard*) {
        Picture("wizard-name");
        EXPECT_TRUE(Keys("Return"));
      },
      [](CPlotterWizard* w) { return Control<QLineEdit>(w, 1015)->text() == QLatin1String("X11 Cutter"); });
  OnManager(
      driver, "the new device; Esc closes",
      [this](CTarnwickDlg*) {
        Picture("manager-after-add");
        EXPECT_TRUE(Keys("Escape"));
      },
      [](CTarnwickDlg* d) { return Active(d) && ListOf(d)->topLevelItemCount() == 5; });
  // Built after the steps, which reach it through the pointer the driver hands them. Start must
  // come before RunModal, because that call blocks until the last step's Esc closes the window.
  CTarnwickDlg dialog;
  driver.Start();
  EXPECT_EQ(dialog.RunModal(), ui::kResultCancel);
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // The list could show a device that was never saved, so the file and the queue's folder are
  // checked as well.
  EXPECT_NE(SpoolerText().find("[\\\\TESTPC\\X11 Cutter]"), std::string::npos) << SpoolerText();
  EXPECT_TRUE(std::filesystem::is_directory(QueueRootFolder() + "/X11 Cutter"));
}

// Covers a read that hangs: the window must go on taking input while another thread waits in
// SomeComputers::Wait, Stop must end that wait, and the same page must then connect to a computer
// that answers.
TEST_F(X11FlowsTest, TheNetworkPageWaitsBesideTheWindowAndStopEndsTheWait) {
  MemoryRemoteFiles memory;
  memory.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  SomeComputers computers(memory);
  // Declared after the objects it points to, so it is destroyed before them.
  const test::Installed<platform::SetRemoteFiles> installed(&computers);
  DeviceRegistry registry("Plot");
  Load(registry);
  ModalDriver driver(10000);
  // Null on any other page. The conditions below call it only after Connect was pressed on the
  // network page.
  auto page = [](CPlotterWizard* w) { return qobject_cast<ui::CNetConnect*>(w->currentPage()); };
  OnWizard(
      driver, "shown", [](CPlotterWizard* w) { EXPECT_TRUE(Activate(w)); }, [](CPlotterWizard*) { return true; });
  OnWizard(
      driver, "Alt+C (Network Computer), then Alt+N (Next)",
      [](CPlotterWizard*) {
        // Both keys go out in one step. They arrive in order, so the choice is made before Next
        // reads it.
        EXPECT_TRUE(Keys("alt+c"));
        EXPECT_TRUE(Keys("alt+n"));
      },
      [](CPlotterWizard* w) { return Active(w) && OnPage(w, ui::kPageLocation); });
  OnWizard(
      driver, "type a computer that never answers, Connect",
      [](CPlotterWizard* w) {
        EXPECT_TRUE(Click(Control<QLineEdit>(w, 1208)));
        EXPECT_TRUE(Type("pc6"));
        EXPECT_TRUE(Click(Control<QAbstractButton>(w, 1209)));
      },
      [](CPlotterWizard* w) { return Active(w) && OnPage(w, ui::kPageNetConnect); });
  OnWizard(
      driver, "while it waits: type, then Stop",
      [&](CPlotterWizard* w) {
        Picture("network-connecting");
        EXPECT_TRUE(Click(Control<QLineEdit>(w, 1208)));
        // The x is sent before the click on Stop, so it reaches the field while the wait still
        // lasts. Clicking the field's middle puts the cursor behind the short text, which turns
        // pc6 into pc6x.
        EXPECT_TRUE(Type("x"));
        EXPECT_TRUE(Click(Control<QAbstractButton>(w, 1210)));
      },
      [&](CPlotterWizard* w) { return computers.waiting.load() && page(w)->Busy(); });
  OnWizard(
      driver, "stopped: connect to PC7",
      [&](CPlotterWizard* w) {
        Picture("network-stopped");
        EXPECT_EQ(Control<QLineEdit>(w, 1208)->text(), "pc6x") << "keys typed during the wait arrived";
        EXPECT_TRUE(Click(Control<QLineEdit>(w, 1208)));
        EXPECT_TRUE(Keys("ctrl+a"));
        EXPECT_TRUE(Type("pc7"));
        EXPECT_TRUE(Click(Control<QAbstractButton>(w, 1209)));
      },
      [&](CPlotterWizard* w) { return !page(w)->Busy() && !computers.waiting.load(); });
  OnWizard(
      driver, "pick a queue",
      [](CPlotterWizard* w) {
        auto* tree = Control<QTreeWidget>(w, 1125);
        // The search also goes below the top level. value(0) gives null when nothing matches, and
        // the ASSERT then leaves this lambda only, not the test.
        QTreeWidgetItem* queue = tree->findItems("Big Plotter", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(queue, nullptr);
        EXPECT_TRUE(ClickAt(tree->viewport(), tree->visualItemRect(queue)));
      },
      [&](CPlotterWizard* w) {
        auto* tree = Control<QTreeWidget>(w, 1125);
        return !page(w)->Busy() && !tree->findItems("Big Plotter", Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
      });
  OnWizard(
      driver, "Finish is offered; Esc cancels",
      [this](CPlotterWizard*) {
        Picture("network-queue");
        EXPECT_TRUE(Keys("Escape"));
      },
      [](CPlotterWizard* w) { return CanPress(w, QWizard::FinishButton); });
  CPlotterWizard wizard(&registry);
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  // Esc came while Finish was on offer, and it must still count as giving up.
  EXPECT_FALSE(wizard.Finished());
}

// The device manager with a thousand devices: how long until the window is
// on the screen and what the process holds then, printed for the record
// (the bound lives in bench/device_manager_bench).
// A peer's device this program does not offer, greyed with its reason, and
// the check report's Fix for a finding chosen with the mouse, by its letter.
TEST_F(X11FlowsTest, AWithheldDeviceAndTheCheckReportWithMouseAndKeyboard) {
  MemoryRemoteFiles memory;
  // The DriverName has folder parts in it, which is what gets the device withheld.
  memory.Put("\\\\PC7\\ZEQ\\Zeq.ini",
             "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nBad=Plot\r\n"
             "[\\\\PC7\\Bad]\r\nType=Plot\r\nDBFolder=C:\\Q\\Bad\r\nDBFolderRemote=\\\\PC7\\Bad\r\n"
             "DriverName=..\\..\\evil\r\nMachineModel=Gerber\r\n");
  SomeComputers computers(memory);
  const test::Installed<platform::SetRemoteFiles> installed(&computers);
  // Ghost is listed but has no section, and Orphan has a section but is not listed. Bad is listed
  // under PC7 without a section here, so its details come from PC7's own file. The Fix below must
  // touch Orphan alone.
  WriteWholeFile(SpoolerFile(),
                 "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
                 "[\\\\TESTPC]\r\nA=Plot\r\nGhost=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
                 "[\\\\TESTPC\\Orphan]\r\nType=Plot\r\nDBFolder=/q/O\r\n[\\\\PC7]\r\nBad=Plot\r\n");
  // Finds a finding by the id kept in column 1's user data, so the test does not depend on the
  // report's order. -1 means that it is not there.
  const auto rowOf = [](QTreeWidget* list, const QString& id) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->data(1, Qt::UserRole).toString() == id) return i;
    return -1;
  };
  ModalDriver driver(10000);
  OnManager(driver, "shown", [](CTarnwickDlg* d) { EXPECT_TRUE(Activate(d)); });
  OnManager(
      driver, "click the withheld device",
      [](CTarnwickDlg* d) {
        QTreeWidget* list = ListOf(d);
        EXPECT_TRUE(ClickAt(list->viewport(), list->visualItemRect(list->topLevelItem(1))));
      },
      [](CTarnwickDlg* d) { return Active(d) && !d->ReadingOtherComputers() && ListOf(d)->topLevelItemCount() == 2; });
  OnManager(
      driver, "its reason is said; the Delete key does nothing; Alt+K: Check",
      [this](CTarnwickDlg* d) {
        Picture("manager-withheld");
        EXPECT_EQ(d->StatusText(),
                  "not offered here: its DriverName '..\\..\\evil' is not a bare file name, and a "
                  "file here is named by it.");
        // A question raised by Delete would take the Alt+K that follows, and the report the next
        // step waits for would not open.
        EXPECT_TRUE(Keys("Delete"));
        EXPECT_TRUE(Keys("alt+k"));
      },
      [](CTarnwickDlg* d) { return Active(d) && SelectedRowIndex(ListOf(d)) == 1; });
  driver.On<ui::CCheckDlg>(
      "the report: click the orphan section's finding",
      [&](ui::CCheckDlg* c) {
        const int row = rowOf(c->List(), QStringLiteral("orphan-section"));
        // Leaves the lambda when the finding is missing, so no item is asked for at row -1.
        ASSERT_GE(row, 0);
        EXPECT_TRUE(ClickAt(c->List()->viewport(), c->List()->visualItemRect(c->List()->topLevelItem(row))));
      },
      {}, [](ui::CCheckDlg* c) { return c->isActiveWindow() && !c->Busy() && c->List()->topLevelItemCount() > 0; });
  driver.On<ui::CCheckDlg>(
      "Alt+F: Fix", [](ui::CCheckDlg*) { EXPECT_TRUE(Keys("alt+f")); }, {},
      [&](ui::CCheckDlg* c) {
        // Null when nothing is selected. Fix must be enabled as well, since the shortcut of a
        // disabled button does nothing.
        QTreeWidgetItem* chosen = c->List()->selectedItems().value(0);
        return chosen && chosen->data(1, Qt::UserRole).toString() == QLatin1String("orphan-section") &&
               c->findChild<QAbstractButton*>(QStringLiteral("IDC_FIX"))->isEnabled();
      });
  driver.On<ui::CCheckDlg>(
      "repaired and checked again; Esc",
      [this](ui::CCheckDlg* c) {
        // The new report painted and on the screen before its picture.
        c->repaint();
        QTest::qWait(100);
        Picture("check-after-fix");
        EXPECT_TRUE(Keys("Escape"));
      },
      {},
      [&](ui::CCheckDlg* c) {
        // A list not yet filled has no orphan row either. The change level and Busy make sure that
        // the repair was made and that this is the finished second report.
        return c->isActiveWindow() && !c->Busy() && c->ChangeLevel() != 0 && rowOf(c->List(), "orphan-section") < 0;
      });
  OnManager(
      driver, "the manager again; Esc closes", [](CTarnwickDlg*) { EXPECT_TRUE(Keys("Escape")); },
      [](CTarnwickDlg* d) { return Active(d) && !d->ReadingOtherComputers(); });
  CTarnwickDlg dialog;
  driver.Start();
  EXPECT_EQ(dialog.RunModal(), ui::kResultCancel);
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_EQ(SpoolerText().find("Orphan"), std::string::npos) << SpoolerText();
  EXPECT_NE(SpoolerText().find("Bad=Plot"), std::string::npos) << "the Delete key left the withheld device";
  EXPECT_NE(SpoolerText().find("Ghost=Plot"), std::string::npos) << "the other finding is left alone";
}

// Measures more than it judges: the row count is checked, but the time and the memory are only
// printed and recorded.
TEST_F(X11FlowsTest, AThousandDevicesOnTheScreen) {
  std::string file = "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\n";
  std::string sections;
  for (int i = 0; i < 1000; ++i) {
    const std::string q = "Plotter " + std::to_string(i);
    // These lines belong to [\\TESTPC], which must stay open until all are written, so the
    // devices' own sections are collected apart and added at the end. For i = 7 that gives
    // "Plotter 7=Plot" here and DBFolder=/q/7 in [\\TESTPC\Plotter 7].
    file += q + "=Plot\r\n";
    sections += "[\\\\TESTPC\\" + q + "]\r\nType=Plot\r\nDBFolder=/q/" + std::to_string(i) + "\r\n";
  }
  WriteWholeFile(SpoolerFile(), file + sections);
  std::chrono::steady_clock::time_point opened;
  // Both stay at -1 if the step never runs, so a missing measurement cannot pass for a fast one.
  long long shownMs = -1, rssKb = -1;
  ModalDriver driver(10000);
  OnManager(
      driver, "on the screen",
      [&](CTarnwickDlg* d) {
        shownMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
          if (line.rfind("VmRSS:", 0) == 0) rssKb = std::stoll(line.substr(6));
        EXPECT_EQ(ListOf(d)->topLevelItemCount(), 1000);
        Picture("manager-1000");
        EXPECT_TRUE(Keys("Escape"));
      },
      [](CTarnwickDlg* d) { return d->windowHandle() && d->windowHandle()->isExposed() && Active(d); });
  CTarnwickDlg dialog;
  driver.Start();
  // Set after the dialog is built, so the time covers RunModal up to the active window and not the
  // constructor.
  opened = std::chrono::steady_clock::now();
  dialog.RunModal();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  std::cout << "1000 devices: on the screen and active after " << shownMs << " ms, resident " << rssKb / 1024
            << " MB\n";
  // Puts the figures in gtest's XML report too.
  RecordProperty("shown_ms", std::to_string(shownMs));
  RecordProperty("rss_kb", std::to_string(rssKb));
}

}  // namespace
}  // namespace outrig::test
