// Pictures of every page of the wizard, in both modes and for each device
// kind, saved for a person to look at, and the faults a user would trip on
// checked in each: cut-off texts, overlapping controls, mnemonics without a
// focusable buddy, a text with a visible "\n".

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "platform/files/file_system.h"
#include "tests/support/installed.h"
#include "tests/support/qt/pages_fixture.h"
#include "tests/pages_quality/page_checks.h"
#include "tests/support/registry_fixture.h"

namespace outrig::test {
namespace {

using platform::Answer;
using ui::CPlotterWizard;

// Each kind opens the registry, is written into the queue files and ends the picture's name, so
// the pictures of one kind do not overwrite those of another.
const char* const kKinds[] = {"Plot", "Print", "Engrave"};

// One computer with two queues, the number of rows the network test expects. The kind stands both
// in the computer's list and as each queue's Type.
std::string RemoteFile(const std::string& kind) {
  return "[Computers]\r\nPC7=Local\r\n"
         "[\\\\PC7]\r\nCutter=" +
         kind + "\r\nBig Plotter=" + kind +
         "\r\n"
         "[\\\\PC7\\Cutter]\r\nType=" +
         kind +
         "\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
         "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nLine=COM1:\r\nCDriver=Gerber\r\n"
         "[\\\\PC7\\Big Plotter]\r\nType=" +
         kind +
         "\r\nDBFolder=C:\\Q\\Big\r\nDBFolderRemote=\\\\PC7\\Big Plotter\r\n"
         "DriverName=Others\r\nMachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM2:\r\nCDriver=HPGL-LIN\r\n";
}

// One queue on this computer. The names Cutter and TESTPC must match what Run looks up in
// properties mode, or there is nothing to open. Unlike in RemoteFile, the list entry holds a
// description with the port and not the kind.
std::string LocalFile(const std::string& kind) {
  return "[Computers]\r\nTESTPC=Local\r\n"
         "[\\\\TESTPC]\r\nCutter=Cutter on COM1:\r\n"
         "[\\\\TESTPC\\Cutter]\r\nType=" +
         kind +
         "\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\n"
         "MachineModel=Plotters\r\nServer=KORVAL.EXE\r\nLine=COM1:\r\nCDriver=HPGL-LIN\r\n"
         "Baud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff="
         "TRUE\r\n";
}

class PagePicturesTest : public PagesTest {
 protected:
  // Saves the sheet as it is shown and checks its current page.
  void Picture(CPlotterWizard* w, const std::string& name) {
    SCOPED_TRACE(name);
    // Creates missing parent folders too and succeeds when the folder is already there; without
    // the folder save() would fail.
    QDir().mkpath(OUTRIG_SCREENSHOT_DIR);
    // The folder macro is joined to the pattern at compile time, so it has to be a string literal.
    // The name "name-Plot" gives name-Plot.png in that folder.
    const QString path = QStringLiteral(OUTRIG_SCREENSHOT_DIR "/%1.png").arg(QString::fromStdString(name));
    // The picture shows the whole wizard with its buttons, while the check below looks at the
    // current page alone. A failed save does not stop that check.
    EXPECT_TRUE(w->grab().toImage().save(path)) << path.toStdString();
    for (const std::string& problem : PageProblems(w->currentPage())) ADD_FAILURE() << name << ": " << problem;
    ++pictures;
  }

  // The add wizard of `kind`: `steps` after the location page; cancelled at
  // the end by the last step.
  void Run(const std::string& kind, const std::function<void(ModalDriver&)>& steps, bool properties = false) {
    DeviceRegistry registry(kind);
    Load(registry);
    const std::string computer = "TESTPC";
    if (properties) {
      // A negative result means that the queue was not found. The lookup comes after Load, which
      // fills the registry, and before the wizard is built on the same registry.
      EXPECT_GE(registry.FindAndSelect("Cutter", &computer), 0);
    }
    // The two modes use different constructors, so the choice is made while building. The wizard
    // is declared after the registry and is therefore destroyed before it.
    std::unique_ptr<CPlotterWizard> wizard =
        properties ? std::make_unique<CPlotterWizard>(&registry, CPlotterWizard::PropertiesMode{})
                   : std::make_unique<CPlotterWizard>(&registry);
    wizard->SetPrompter(&prompter_);
    ModalDriver driver;
    steps(driver);
    driver.Start();
    wizard->exec();
    EXPECT_TRUE(driver.AllStepsRan()) << kind << ": " << driver.Failure().toStdString();
  }

  MemoryRemoteFiles remote_;
  const Installed<platform::SetRemoteFiles> installedRemote_{&remote_};
  // Starts at 0 in each test, as every test gets its own fixture object, and adds up over the
  // kinds. The final comparison notices a step that took no picture.
  int pictures = 0;
};

TEST_F(PagePicturesTest, AddModePagesOfEachKind) {
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    Run(kind, [&](ModalDriver& driver) {
      PassLocationPage(driver);
      driver.On<CPlotterWizard>(
          "communication",
          [&](CPlotterWizard* w) {
            Picture(w, "communication-add-" + kind);
            // The first picture has to be taken before this click, which changes the page. The box
            // stays ticked, and the step after next() expects the nesting page.
            Control<QCheckBox>(w, 167)->click();
            Picture(w, "communication-add-nesting-" + kind);
            w->next();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
      driver.On<CPlotterWizard>(
          "nesting",
          [&](CPlotterWizard* w) {
            Picture(w, "nesting-" + kind);
            // Both folders are needed to go on.
            Control<QLineEdit>(w, 169)->setText("/srv/markers");
            Control<QLineEdit>(w, 171)->setText("/srv/nested");
            w->next();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNesting) && CanPress(w, QWizard::NextButton); });
      driver.On<CPlotterWizard>(
          "name",
          [&](CPlotterWizard* w) {
            Picture(w, "name-" + kind);
            // The name page is the last one, so the step waits for Finish to be enabled but leaves
            // by reject() and completes no wizard.
            w->reject();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    });
  }
  // Two communication pictures, one of nesting and one of the name page make 4 for each of the 3
  // kinds: 12.
  EXPECT_EQ(pictures, 12);
}

TEST_F(PagePicturesTest, PropertiesModeOfEachKind) {
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    // The file has to exist before Run, which loads the registry. On the second and third round
    // the folder is already there, which create_directories accepts.
    std::filesystem::create_directories(SpoolerFolder());
    WriteWholeFile(SpoolerFile(), LocalFile(kind));
    Run(
        kind,
        [&](ModalDriver& driver) {
          // No location step is queued: in this mode the wizard is expected to open on the
          // communication page, with Finish in place of Next.
          driver.On<CPlotterWizard>(
              "properties",
              [&](CPlotterWizard* w) {
                Picture(w, "communication-properties-" + kind);
                w->reject();
              },
              {},
              [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::FinishButton); });
        },
        true);
  }
  EXPECT_EQ(pictures, 3);
}

TEST_F(PagePicturesTest, NetworkPageWithAComputerAndItsQueues) {
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    // Written under the same path in each round, before the wizard connects, so that the queues
    // have the kind of the registry in use.
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", RemoteFile(kind));
    Run(kind, [&](ModalDriver& driver) {
      driver.On<CPlotterWizard>(
          "location",
          [](CPlotterWizard* w) {
            Control<QRadioButton>(w, 1014)->click();
            w->next();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
      driver.On<CPlotterWizard>(
          "network",
          [&](CPlotterWizard* w) {
            Picture(w, "network-empty-" + kind);
            // Typed in small letters but looked up as "PC7" below, so the row must carry the name
            // in capitals.
            ASSERT_TRUE(ConnectTo(w, "pc7"));
            auto* tree = Control<QTreeWidget>(w, 1125);
            const auto found = tree->findItems("PC7", Qt::MatchExactly);
            // Guards found[0] in the lines below; on failure the rest of this step is skipped.
            ASSERT_EQ(found.size(), 1);
            ASSERT_EQ(found[0]->childCount(), 2);
            tree->clearSelection();
            // The picture is left to the next step, whose condition waits until the page has taken
            // up the selection and enabled Finish.
            found[0]->child(1)->setSelected(true);
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect); });
      driver.On<CPlotterWizard>(
          "a queue of another computer",
          [&](CPlotterWizard* w) {
            Picture(w, "network-" + kind);
            w->reject();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNetConnect) && CanPress(w, QWizard::FinishButton); });
    });
  }
  // An empty and a filled network page for each of the 3 kinds: 6.
  EXPECT_EQ(pictures, 6);
}

}  // namespace
}  // namespace outrig::test
