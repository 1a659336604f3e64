// Adding devices from an empty configuration through the real wizard, and
// the same additions through `outrig add`: both give the same file.

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <filesystem>

#include "tests/app/run_program.h"
#include "tests/pages/pages_fixture.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using ui::CPlotterWizard;

class AddFlowTest : public PagesTest {
 protected:
  // Runs the add wizard with `steps` between the location page and Finish.
  void RunWizard(const std::function<void(ModalDriver&)>& steps) {
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard wizard(&registry);
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    driver.On<CPlotterWizard>("location page", [](CPlotterWizard* w) { w->next(); }, {},
                              [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
    steps(driver);
    driver.Start();
    wizard.exec();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_EQ(prompter_.unused(), 0u);
  }
  // The name page: name, optional folder and share, then Finish (twice: the
  // first Finish on a missing spooler file creates it and stays).
  static void NamePage(ModalDriver& driver, const QString& name, bool share = false, int finishes = 2) {
    driver.On<CPlotterWizard>("name page", [name, share](CPlotterWizard* w) {
      auto* edit = Control<QLineEdit>(w, 1015);
      edit->setText(name);
      emit edit->textEdited(name);
      if (share) Control<QCheckBox>(w, 1126)->setChecked(true);
      w->button(QWizard::FinishButton)->click();
    }, {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    for (int i = 1; i < finishes; ++i) {
      driver.On<CPlotterWizard>("name page, Finish again",
                                [](CPlotterWizard* w) { w->button(QWizard::FinishButton)->click(); }, {},
                                [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    }
  }
  // Starts again from an empty configuration.
  void Forget() {
    fs::remove_all(SpoolerFolder());
    prompter_ = ScriptedPrompter();
  }
  ProgramResult Add(std::vector<std::string> args) {
    args.insert(args.begin(), "add");
    return RunOutrig(args);
  }
};

TEST_F(AddFlowTest, SerialDeviceThroughTheWizardAndTheCommandLine) {
  prompter_.Then(Answer::Yes);  // create the missing queue root
  RunWizard([](ModalDriver& driver) {
    driver.On<CPlotterWizard>("communication page", [](CPlotterWizard* w) {
      Control<QRadioButton>(w, 1010)->click();  // Gerber
      Pick(Control<QComboBox>(w, 1101), "COM1:");
      Pick(Control<QComboBox>(w, 1107), "19200");
      Pick(Control<QComboBox>(w, 1109), "Even");
      Control<QRadioButton>(w, 1020)->click();  // 7 data bits
      Control<QRadioButton>(w, 1016)->click();  // 2 stop bits
      Control<QCheckBox>(w, 1105)->click();     // DTR on
      w->next();
    }, {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    NamePage(driver, "Cutter 2");
  });
  const std::string queue = QueueRootFolder() + "/Cutter 2";
  EXPECT_TRUE(fs::is_directory(queue));
  const std::string text = SpoolerText();
  const std::string device =
      "[\\\\TESTPC\\Cutter 2]\r\n"
      "Type=Plot\r\n"
      "DBFolder=" + queue + "\r\n"
      "DriverName=Gerber\r\n"
      "MachineModel=Gerber\r\n"
      "Server=Ferrow.exe\r\n"
      "Line=COM1:\r\n"
      "CDriver=Gerber\r\n"
      "OUTPUT=\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=\r\nTIME=\r\n"
      "Baud=19200\r\n"
      "Parity=Even\r\n"
      "DataBits=7\r\n"
      "StopBits=2\r\n"
      "Dtr=TRUE\r\n"
      "Rts=TRUE\r\n"
      "CtsRts=TRUE\r\n"
      "XonXoff=FALSE\r\n";
  EXPECT_NE(text.find("[\\\\TESTPC]\r\nCutter 2=Cutter 2 on COM1:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(device), std::string::npos) << text;
  EXPECT_NE(text.find("[Computers]\r\nTESTPC=Local\r\n"), std::string::npos) << text;

  Forget();
  const ProgramResult r = Add({"--protocol", "gerber", "--port", "COM1:", "--baud", "19200", "--parity", "Even",
                               "--data-bits", "7", "--stop-bits", "2", "--dtr", "--name", "Cutter 2", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(SpoolerText(), text);
}

}  // namespace
}  // namespace outrig::test
