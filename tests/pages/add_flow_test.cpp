// Adding devices from an empty configuration through the real wizard, and
// the same additions through `outrig add`: both give the same file.

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <filesystem>

#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "platform/machine/program_path.h"
#include "tests/support/qt/pages_fixture.h"
#include "tests/support/private_cupsd.h"
#include "ui/translations.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using ui::CPlotterWizard;

// The communication page's choices that the serial adds share: the Gerber
// protocol on COM1: at 19200 baud with even parity.
void GerberOnCom1At19200Even(CPlotterWizard* w) {
  // Radio buttons and combo boxes are reached by their numeric control ids. The same four choices
  // are spelled for the command as --protocol gerber, --port COM1:, --baud 19200 and --parity
  // Even, so a change here has to be matched in the arguments of the serial test.
  Control<QRadioButton>(w, 1010)->click();  // Gerber
  Pick(Control<QComboBox>(w, 1101), "COM1:");
  Pick(Control<QComboBox>(w, 1107), "19200");
  Pick(Control<QComboBox>(w, 1109), "Even");
}

// Each comparing test here follows one path: script the answers, run the wizard, keep the text of
// the spooler file, call Forget, make the same addition with Add and compare the two texts. The
// state that carries over between these steps is the file on disk and prompter_, which holds both
// the answers still to be given and the questions already asked. Answers must therefore be queued
// before RunWizard and after a Forget, which drops them.
class AddFlowTest : public PagesTest {
 protected:
  // Runs the add wizard of a `kind` list with `steps` between the location
  // page and Finish.
  void RunWizard(const std::function<void(ModalDriver&)>& steps, const char* kind = "Plot") {
    // A fresh registry is loaded from the disk for every run, so a run sees what earlier runs left
    // in the file and nothing they held in memory.
    DeviceRegistry registry(kind);
    Load(registry);
    CPlotterWizard wizard(&registry);
    // Questions are answered from the script instead of opening message boxes that would wait for
    // a user.
    wizard.SetPrompter(&prompter_);
    ModalDriver driver;
    // The last argument tells when the step may run: the location page is showing and its Next can
    // be pressed. The steps of the caller are queued after this one.
    driver.On<CPlotterWizard>(
        "location page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
    steps(driver);
    // exec() blocks until the wizard closes, so all steps have to be queued and the driver started
    // before it.
    driver.Start();
    wizard.exec();
    // A step whose page never came up is reported here, with the driver's account of where it
    // stopped.
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_TRUE(wizard.Finished());
    // This makes the number of scripted answers exact: a test that queues a Yes for a question the
    // wizard no longer asks fails here, even if the file comes out right.
    EXPECT_EQ(prompter_.unused(), 0u);
  }
  // The name page: name, optional folder and share, then Finish (once: the
  // Finish on a missing spooler file creates it and adds the device).
  static void NamePage(ModalDriver& driver, const QString& name, bool share = false, int finishes = 1) {
    // The name and the share flag are captured by value, because the step runs inside exec(), long
    // after this function has returned.
    driver.On<CPlotterWizard>(
        "name page",
        [name, share](CPlotterWizard* w) {
          auto* edit = Control<QLineEdit>(w, 1015);
          edit->setText(name);
          // setText() changes the text without emitting textEdited, which Qt keeps for edits by
          // the user, so the signal is sent by hand to make the page react as it does to typing.
          emit edit->textEdited(name);
          // setChecked(true) ends in the checked state whatever the box showed before, where a
          // click would toggle it.
          if (share) Control<QCheckBox>(w, 1126)->setChecked(true);
          w->button(QWizard::FinishButton)->click();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    // The count starts at 1 because the step above already holds the first Finish: finishes = 1
    // adds nothing, finishes = 2 adds one more press.
    for (int i = 1; i < finishes; ++i) {
      driver.On<CPlotterWizard>(
          "name page, Finish again", [](CPlotterWizard* w) { w->button(QWizard::FinishButton)->click(); }, {},
          [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    }
  }
  // Starts again from an empty configuration.
  void Forget() {
    // remove_all accepts a folder that doesn't exist, so Forget may also be called before anything
    // was written. The wizard asks about the missing queue root again in later runs, so that is
    // gone as well.
    fs::remove_all(SpoolerFolder());
    // Both the unspent answers and the record of questions are dropped. Read asked() before this
    // call and queue new answers after it.
    prompter_ = ScriptedPrompter();
  }
  // The arguments are taken by value, so putting the subcommand in front leaves the caller's list
  // unchanged.
  ProgramResult Add(std::vector<std::string> args) {
    args.insert(args.begin(), "add");
    return RunOutrig(args);
  }
};

TEST_F(AddFlowTest, SerialDeviceThroughTheWizardAndTheCommandLine) {
  // One Yes is enough for the whole run; RunWizard fails if it is not used up.
  prompter_.Then(Answer::Yes);  // create the missing queue root
  RunWizard([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "communication page",
        [](CPlotterWizard* w) {
          GerberOnCom1At19200Even(w);
          Control<QRadioButton>(w, 1020)->click();  // 7 data bits
          Control<QRadioButton>(w, 1016)->click();  // 2 stop bits
          // A click toggles, so this relies on the box starting unchecked; the file is then
          // expected to say Dtr=TRUE.
          Control<QCheckBox>(w, 1105)->click();     // DTR on
          w->next();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    NamePage(driver, "Cutter 2");
  });
  const std::string queue = QueueRootFolder() + "/Cutter 2";
  EXPECT_TRUE(fs::is_directory(queue));
  const std::string text = SpoolerText();
  // No step sets Rts, CtsRts or XonXoff, and no option of the command below names them, so these
  // lines also pin the values the two ways fill in by themselves. The empty OUTPUT to TIME lines
  // belong to nesting, which is off here.
  const std::string device =
      "[\\\\TESTPC\\Cutter 2]\r\n"
      "Type=Plot\r\n"
      "DBFolder=" +
      queue +
      "\r\n"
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
  // The pieces are searched for one by one, so this part doesn't depend on the order of the
  // sections in the file.
  EXPECT_NE(text.find("[\\\\TESTPC]\r\nCutter 2=Cutter 2 on COM1:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(device), std::string::npos) << text;
  EXPECT_NE(text.find("[Computers]\r\nTESTPC=Local\r\n"), std::string::npos) << text;

  Forget();
  // --yes stands for the scripted Yes of the wizard run: the command meets the same missing queue
  // root after Forget.
  const ProgramResult r = Add({"--protocol", "gerber", "--port", "COM1:", "--baud", "19200", "--parity", "Even",
                               "--data-bits", "7", "--stop-bits", "2", "--dtr", "--name", "Cutter 2", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The whole file is compared, which covers the order of the sections and every line the searches
  // above leave out.
  EXPECT_EQ(SpoolerText(), text);
}

// A network target is reached at the address and port typed on the page;
// the page refuses what `outrig add` refuses, with the same rule, before the
// device is made, and both ways write the same file.
TEST_F(AddFlowTest, TcpIpDeviceThroughTheWizardAndTheCommandLine) {
  struct Typed {
    const char* address;
    const char* port;
    const char* refused;  // the value the message names; null when taken
  };
  // The accepted pair must come last, because it leaves the page. The refused ones sit at the
  // edges of the rule: 300 is above 255, the largest part of an IPv4 address, a host name has no
  // space, and 65536 is one past 65535, the largest port. Address and port are each also tried
  // empty.
  const Typed tries[] = {{"", "9100", "TCP/IP address ''"},
                         {"10.0.0.300", "9100", "TCP/IP address '10.0.0.300'"},
                         {"plotter 4", "9100", "TCP/IP address 'plotter 4'"},
                         {"10.0.0.5", "0", "TCP/IP port '0'"},
                         {"10.0.0.5", "65536", "TCP/IP port '65536'"},
                         {"10.0.0.5", "", "TCP/IP port ''"},
                         {"10.0.0.5", "9100", nullptr}};
  // Answers are queued in the order the questions come: six refusals on the communication page
  // give six Ok, and the Yes for the queue root follows at the end.
  for (const Typed& t : tries) {
    if (t.refused) prompter_.Then(Answer::Ok);
  }
  prompter_.Then(Answer::Yes);  // create the missing queue root
  for (const char* line : {"TCP/IP", "Ethernet to Parallel"}) {
    // Capturing by reference is fine here, since the steps run inside RunWizard while the loop's
    // variables are still alive.
    RunWizard([&](ModalDriver& driver) {
      driver.On<CPlotterWizard>(
          "communication page",
          [&](CPlotterWizard* w) {
            auto* address = w->findChild<QLineEdit*>("tcpipAddress");
            auto* port = w->findChild<QLineEdit*>("tcpipPort");
            // ASSERT_TRUE returns from this lambda only, not from the test; it keeps the lines
            // below from using a null pointer.
            ASSERT_TRUE(address && port);
            EXPECT_FALSE(address->isEnabled()) << "a serial port has no address";
            Pick(Control<QComboBox>(w, 1101), line);
            EXPECT_TRUE(address->isEnabled() && port->isEnabled()) << line;
            EXPECT_FALSE(Control<QComboBox>(w, 1107)->isEnabled()) << "no baud rate on the network";
            for (const Typed& t : tries) {
              // asked() grows over the whole run, so the count is taken anew for each pair; a
              // refusal has to add exactly one message and the accepted pair none.
              const std::size_t before = prompter_.asked().size();
              address->setText(QString::fromLatin1(t.address));
              port->setText(QString::fromLatin1(t.port));
              w->next();
              if (t.refused) {
                // Next has been pressed, yet the wizard must still be on this page, so that the
                // next pair can be typed into the same fields.
                EXPECT_EQ(w->currentId(), ui::kPageCommunicate) << t.refused;
                ASSERT_EQ(prompter_.asked().size(), before + 1) << t.refused;
                EXPECT_NE(prompter_.asked().back().text.find(t.refused), std::string::npos)
                    << prompter_.asked().back().text;
              } else {
                EXPECT_EQ(prompter_.asked().size(), before);
              }
            }
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
      NamePage(driver, "Net Plotter");
    });
    const std::string text = SpoolerText();
    // No step clicks a protocol, so HPGL-LIN is what the page gives by itself; the command reaches
    // the same with --protocol standard.
    const std::string target = std::string("Line=") + line + "\r\nCDriver=HPGL-LIN\r\n";
    EXPECT_NE(text.find(target), std::string::npos) << text;
    EXPECT_NE(text.find("TCPIPAddress=10.0.0.5\r\nTCPIPPort=9100\r\n"), std::string::npos) << text;

    // Without this the file from the wizard would still be there, and the check that a refusal
    // writes nothing could not hold.
    Forget();
    const ProgramResult bad = Add({"--protocol", "standard", "--port", line, "--tcpip-address", "10.0.0.300",
                                   "--tcpip-port", "9100", "--name", "Net Plotter", "--yes"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--tcpip-address: an IPv4 or IPv6 address or a host name, not '10.0.0.300'"),
              std::string::npos)
        << bad.err;
    // A network port without any address is refused like an empty one: the message quotes ''.
    const ProgramResult none = Add({"--protocol", "standard", "--port", line, "--name", "Net Plotter", "--yes"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("--tcpip-address: an IPv4 or IPv6 address or a host name, not ''"), std::string::npos)
        << none.err;
    EXPECT_FALSE(fs::exists(SpoolerFile())) << "refused before anything is written";
    const ProgramResult r = Add({"--protocol", "standard", "--port", line, "--tcpip-address", "10.0.0.5",
                                 "--tcpip-port", "9100", "--name", "Net Plotter", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SpoolerText(), text) << line;
    Forget();
    // Forget emptied the script, so the six Ok and the Yes are queued again for the second kind of
    // network port, in the same order as before the loop.
    for (const Typed& t : tries) {
      if (t.refused) prompter_.Then(Answer::Ok);
    }
    prompter_.Then(Answer::Yes);
  }
}

// The file is the spooler's and the other computers' to read: a user whose
// desktop speaks German writes exactly the bytes an English one writes, while
// every question is asked in German.
TEST_F(AddFlowTest, AGermanSessionWritesTheSameFileAsAnEnglishOne) {
  // The language outlives a single wizard, so the destructor sets English again however the test
  // is left, and later tests don't run in German.
  struct EnglishAgain {
    ~EnglishAgain() { ui::UseLanguage(QLocale(QLocale::English)); }
  } english;
  // Does one complete addition and returns the first question asked together with the bytes
  // written. It ends with Forget, so the second call starts from the same empty state as the
  // first.
  auto addSerialCutter = [this](const char* language) {
    SCOPED_TRACE(language);
    prompter_.Then(Answer::Yes);  // create the missing queue root
    RunWizard([](ModalDriver& driver) {
      driver.On<CPlotterWizard>(
          "communication page",
          [](CPlotterWizard* w) {
            GerberOnCom1At19200Even(w);
            Control<QCheckBox>(w, 1105)->click();
            w->next();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
      NamePage(driver, "Cutter 2", /*share=*/false);
    });
    // Both values are read before Forget clears them. When nothing was asked, the empty string
    // makes the searches below fail with a message, where front() on an empty list would be
    // undefined.
    const std::string question = prompter_.asked().empty() ? std::string() : prompter_.asked().front().text;
    const std::string bytes = SpoolerText();
    Forget();
    return std::make_pair(question, bytes);
  };
  ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
  const auto [germanQuestion, german] = addSerialCutter("German");
  ui::UseLanguage(QLocale(QLocale::English));
  const auto [englishQuestion, englishBytes] = addSerialCutter("English");

  // This shows that the two runs really spoke different languages; without it, equal files would
  // prove nothing.
  EXPECT_NE(germanQuestion.find("Der Ordner ist nicht vorhanden"), std::string::npos) << germanQuestion;
  EXPECT_NE(englishQuestion.find("Folder doesn't exist"), std::string::npos) << englishQuestion;
  // "on" and "Even" are words a translation could have changed. Finding them also rules out that
  // the two files are equal merely because both are empty.
  EXPECT_NE(german.find("Cutter 2=Cutter 2 on COM1:\r\n"), std::string::npos) << german;
  EXPECT_NE(german.find("Parity=Even\r\n"), std::string::npos) << german;
  EXPECT_EQ(german, englishBytes);
}

TEST_F(AddFlowTest, LanPrinterThroughTheWizardAndTheCommandLine) {
  // The test needs a real print server, so it is skipped, not failed, on a machine without one.
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
  PrivateCupsd cupsd(false);
  ASSERT_TRUE(cupsd.Start());
  ASSERT_TRUE(cupsd.AddQueue("Atelier"));
  // With two queues, the name in the file shows that the picked one was used and not simply the
  // first.
  ASSERT_TRUE(cupsd.AddQueue("Office"));
  const auto steps = [](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "communication page",
        [](CPlotterWizard* w) {
          // Choosing the LAN printer swaps the usable controls: the printer list becomes enabled,
          // the port and the baud rate disabled.
          Control<QRadioButton>(w, 1019)->click();
          EXPECT_TRUE(Control<QComboBox>(w, 1102)->isEnabled());
          EXPECT_FALSE(Control<QComboBox>(w, 1101)->isEnabled());
          EXPECT_FALSE(Control<QComboBox>(w, 1107)->isEnabled());
          Pick(Control<QComboBox>(w, 1102), "Office");
          w->next();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    driver.On<CPlotterWizard>(
        "name page shows the model",
        [](CPlotterWizard* w) {
          // The page proposes the model's name, here LAN Printer; typing replaces it, so the
          // device is named Laser while DriverName and MachineModel keep LAN Printer.
          EXPECT_EQ(Control<QLineEdit>(w, 1015)->text(), "LAN Printer");
          auto* edit = Control<QLineEdit>(w, 1015);
          edit->setText("Laser");
          emit edit->textEdited("Laser");
          w->button(QWizard::FinishButton)->click();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
  };
  // The device is of the kind of the list it is added to, through the
  // device manager's wizard and through the command alike: a LAN printer of
  // the printers' list is a Print device with its RIP queue; one added to
  // the plotters' list stays in that list, a Plot device printed raw
  // through its printer, as peers read it.
  struct Case {
    const char* kind;
    std::vector<std::string> kindArgs;  // what the command adds to name that list
    std::vector<std::string> expected;  // pieces of the file
  };
  // Without --kind the command puts a LAN printer into the Print list, so only the Plot case has
  // to name its list. The two expected files differ in Type; the driver, model and server lines
  // are the same.
  const Case cases[] = {
      {"Print",
       {},
       {"[\\\\TESTPC\\Laser]\r\nType=Print\r\n",
        "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nServer=Brisk.exe\r\n"}},
      {"Plot",
       {"--kind", "Plot"},
       {"[\\\\TESTPC\\Laser]\r\nType=Plot\r\n",
        "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nServer=Brisk.exe\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // This clears what the previous case left, both its device and its unspent script, before the
    // new Yes is queued.
    Forget();
    prompter_.Then(Answer::Yes);
    RunWizard(steps, c.kind);
    const std::string text = SpoolerText();
    for (const std::string& piece : c.expected) EXPECT_NE(text.find(piece), std::string::npos) << text;
    // The chosen queue goes into CDriver. Line still carries a serial port, COM2:, although the
    // port list is disabled, and the command has to write the same for the files to match.
    EXPECT_NE(text.find("Line=COM2:\r\nCDriver=Office\r\n"), std::string::npos) << text;
    DeviceRegistry list(c.kind);
    // The file is read back through a new registry of the same kind. ASSERT is used because the
    // next line indexes the first entry.
    ASSERT_EQ(Load(list), 1) << "the device is in the list that made it";
    EXPECT_EQ(list.Entries[0].Queue, "Laser");

    Forget();
    std::vector<std::string> args = {"--protocol", "lan-printer", "--printer", "Office", "--name", "Laser", "--yes"};
    args.insert(args.end(), c.kindArgs.begin(), c.kindArgs.end());
    const ProgramResult r = Add(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SpoolerText(), text);
  }

  // A printer's UTF-8 name is stored in the file's Windows-1252.
  ASSERT_TRUE(cupsd.AddQueue("B\xc3\xbcro"));
  // The list comes in alphabetical order: the queue added last stands between the two others. The
  // output keeps the name in UTF-8.
  ProgramResult listed = RunOutrig({"printers", "--json"});
  EXPECT_EQ(listed.out, "[\"Atelier\", \"B\xc3\xbcro\", \"Office\"]\n") << listed.err;
  Forget();
  const ProgramResult office =
      Add({"--protocol", "lan-printer", "--printer", "B\xc3\xbcro", "--name", "Laser", "--yes"});
  EXPECT_EQ(office.exitCode, 0) << office.err;
  // The two UTF-8 bytes C3 BC for the letter ü become the single byte FC in the file.
  EXPECT_NE(SpoolerText().find("CDriver=B\xfcro\r\n"), std::string::npos) << SpoolerText();

  Forget();
  // An unknown printer is an error in the options, with exit code 2. The message lists the queues
  // there are, and no spooler file is made.
  const ProgramResult unknown = Add({"--protocol", "lan-printer", "--printer", "Nowhere", "--name", "Laser", "--yes"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("printers: Atelier, B\xc3\xbcro, Office"), std::string::npos) << unknown.err;
  EXPECT_FALSE(fs::exists(SpoolerFile()));
}

TEST_F(AddFlowTest, NestingJobThroughTheWizardAndTheCommandLine) {
  // The dialogs run inside the outrig program: its name is the device's server.
  Installed<platform::SetRunningProgramPath> program(OUTRIG_PROGRAM);
  const std::string in = sandbox_ / "jobs/in";
  const std::string out = sandbox_ / "jobs/out";
  // This is the folder the chooser will answer with, so it has to be set before the wizard runs.
  chosenFolder = out;
  prompter_.Then(Answer::Yes);
  RunWizard([&](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "communication page",
        [](CPlotterWizard* w) {
          // Ticking this box makes it a nesting job, which has no plotter connection of its own:
          // protocol and port are disabled.
          Control<QCheckBox>(w, 167)->click();
          EXPECT_FALSE(Control<QRadioButton>(w, 1010)->isEnabled());
          EXPECT_FALSE(Control<QComboBox>(w, 1101)->isEnabled());
          w->next();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    driver.On<CPlotterWizard>(
        "nesting page",
        [in](CPlotterWizard* w) {
          // The time and the file pattern are left as the page shows them. The command below
          // passes neither, so equal files also mean equal defaults.
          EXPECT_EQ(Control<QLineEdit>(w, 173)->text(), "5");
          EXPECT_EQ(Control<QComboBox>(w, 177)->currentText(), "*.mrk");
          Control<QLineEdit>(w, 169)->setText(QString::fromStdString(in));
          Control<QAbstractButton>(w, 179)->click();  // the chooser answers the output folder
          Pick(Control<QComboBox>(w, 175), "TesselPro");
          // The browse pushed the stored values: what was typed into 169 is gone.
          EXPECT_EQ(Control<QLineEdit>(w, 169)->text(), "");
          // The input folder is typed again after the browse has cleared it, otherwise the OUTPUT
          // line checked below would lack it.
          Control<QLineEdit>(w, 169)->setText(QString::fromStdString(in));
          w->next();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageNesting) && CanPress(w, QWizard::NextButton); });
    NamePage(driver, "Nest");
  });
  // The program path is put back as soon as the wizard is done with it, rather than at the end of
  // the test.
  program.Restore();
  // Exactly one chooser was opened, the one for the output folder; the input folder was typed.
  ASSERT_EQ(chooserTitles, std::vector<std::string>{"Select Output Folder"});
  const std::string text = SpoolerText();
  // Note the names: OUTPUT holds the job's input folder and NESTINGOUTPUT its output folder. Both
  // get a closing slash, so jobs/in is stored as jobs/in/. Line holds the computer's name in place
  // of a port.
  EXPECT_NE(text.find("Server=outrig\r\nLine=TESTPC\r\nCDriver=HPGL-LIN\r\nOUTPUT=" + in + "/\r\nNESTINGOUTPUT=" + out +
                      "/\r\nEXE=*.mrk\r\nALGO=TesselPro\r\nTIME=5\r\n"),
            std::string::npos)
      << text;

  Forget();
  const ProgramResult r = Add({"--protocol", "standard", "--nesting", "--input", in, "--output", out, "--algorithm",
                               "TesselPro", "--name", "Nest", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(SpoolerText(), text);
}

TEST_F(AddFlowTest, SharedDeviceSharesItsQueueAndTheSpoolerFolder) {
  prompter_.Then(Answer::Yes);
  RunWizard([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "communication page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    // The colon is chosen on purpose: it is dropped from folder and share names but kept in the
    // device's own name, so Big:Plot is queued in BigPlot.
    NamePage(driver, "Big:Plot", true);
  });
  const auto adds = runner_.CallsOf("add");
  // Two shares are expected, first the device's queue and then the spooler folder as ZEQ. The size
  // is asserted because the lines below index both calls, where item 3 is the share's name and
  // item 4 its folder.
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(adds[0][3], "BigPlot");
  EXPECT_EQ(adds[0][4], QueueRootFolder() + "/BigPlot");
  EXPECT_EQ(adds[1][3], "ZEQ");
  EXPECT_EQ(adds[1][4], SpoolerFolder());
  const std::string text = SpoolerText();
  // The section is headed by the name as typed, with the colon, while both the local and the
  // remote folder use the cleaned one.
  EXPECT_NE(text.find("[\\\\TESTPC\\Big:Plot]\r\nType=Plot\r\nDBFolder=" + QueueRootFolder() +
                      "/BigPlot\r\nDBFolderRemote=\\\\TESTPC\\BigPlot\r\n"),
            std::string::npos)
      << text;
  // The share's mark is stored in a section of its own, headed by the cleaned name.
  EXPECT_NE(text.find("[\\\\TESTPC\\BigPlot]\r\nShared=TRUE\r\n"), std::string::npos) << text;
}

TEST_F(AddFlowTest, AnExistingNameIsRefusedAndTheSheetStaysOpen) {
  prompter_.Then(Answer::Yes);
  RunWizard([](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "communication page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    NamePage(driver, "Plotter");
  });
  const std::string before = SpoolerText();
  prompter_.Then(Answer::Ok);
  // The second wizard is built by hand because RunWizard expects it to finish, and this one has to
  // end by Cancel. The registry is loaded first, so that it knows the device just added.
  DeviceRegistry registry("Plot");
  Load(registry);
  CPlotterWizard wizard(&registry);
  wizard.SetPrompter(&prompter_);
  ModalDriver driver;
  PassLocationPage(driver);
  driver.On<CPlotterWizard>(
      "communication", [](CPlotterWizard* w) { w->next(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
  driver.On<CPlotterWizard>(
      "name",
      [](CPlotterWizard* w) {
        auto* edit = Control<QLineEdit>(w, 1015);
        // The name differs from the stored Plotter only in case, so the refusal shows that case is
        // ignored when names are compared.
        edit->setText("PLOTTER");
        emit edit->textEdited("PLOTTER");
        w->button(QWizard::FinishButton)->click();
      },
      {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
  // A disabled Finish is the sign that the refusal has been handled. Cancelling here is also what
  // lets exec() return, since the sheet stays open.
  driver.On<CPlotterWizard>(
      "refused: Finish disabled, then Cancel", [](CPlotterWizard* w) { w->reject(); }, {},
      [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && !w->button(QWizard::FinishButton)->isEnabled(); });
  driver.Start();
  wizard.exec();
  EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_FALSE(wizard.Finished());
  ASSERT_FALSE(prompter_.asked().empty());
  // The message repeats the name as typed, not as stored.
  EXPECT_EQ(prompter_.asked().back().text, "Device named PLOTTER already exists. Please type another name.");
  EXPECT_EQ(SpoolerText(), before);
}

TEST_F(AddFlowTest, TheCommandLineRefusesWhatThePagesWouldNotTake) {
  // In this table exit code 2 marks options that are missing, unknown or don't fit together, and 1
  // an addition that fails on its name or on a question answered with no.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  // C4 80 is the UTF-8 form of U+0100, a letter without a place in Windows-1252, so the name could
  // not be stored in the file. The last case reaches the queue root question and declines it with
  // --no, so the question itself appears in the error text.
  const std::vector<Case> cases = {
      {"unknown protocol",
       {"--protocol", "hpgl", "--port", "COM1:", "--name", "A"},
       2,
       "--protocol: standard, gerber, lectra, vantjet or lan-printer, not 'hpgl'"},
      {"port not on this computer",
       {"--protocol", "standard", "--port", "COM7:", "--name", "A"},
       2,
       "ports: COM1:, COM2:, Ethernet to Parallel, FILE:, LPT1:, SCSI, TCP/IP"},
      {"baud not offered",
       {"--protocol", "standard", "--port", "COM1:", "--baud", "4800", "--name", "A"},
       2,
       "--baud: one of 9600, 14400"},
      {"serial settings on a parallel port",
       {"--protocol", "standard", "--port", "LPT1:", "--dtr", "--name", "A"},
       2,
       "serial settings do not apply"},
      {"nesting options without nesting",
       {"--protocol", "standard", "--port", "COM1:", "--time", "9", "--name", "A"},
       2,
       "need --nesting"},
      {"no name", {"--protocol", "standard", "--port", "COM1:"}, 2, "--name is required"},
      {"bracket in the name",
       {"--protocol", "standard", "--port", "COM1:", "--name", "A[1]", "--yes"},
       1,
       "Illegal character."},
      {"equals sign in the name",
       {"--protocol", "standard", "--port", "COM1:", "--name", "A=B", "--yes"},
       1,
       "Illegal character."},
      {"character Windows-1252 lacks",
       {"--protocol", "standard", "--port", "COM1:", "--name", "Plot\xc4\x80"},
       1,
       "--name"},
      {"queue folder refused",
       {"--protocol", "standard", "--port", "COM1:", "--name", "A", "--no"},
       1,
       "Do you want to create it?"},
  };
  // Forget isn't called between the cases, so a device or folder left by one of them would still
  // be there for the check after the loop.
  for (const Case& c : cases) {
    const ProgramResult r = Add(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(fs::exists(QueueRootFolder() + "/A")) << c.what;
  }
  // The spooler file was at most created, never given a device.
  if (fs::exists(SpoolerFile())) {
    // The heading of this computer's device list is what an added device brings with it, as the
    // serial test shows; its absence means that no case got that far.
    EXPECT_EQ(SpoolerText().find("[\\\\TESTPC]"), std::string::npos) << SpoolerText();
  }
}

TEST_F(AddFlowTest, PortsAndPrintersListWhatThePagesOffer) {
  ProgramResult ports = RunOutrig({"ports", "--json"});
  EXPECT_EQ(ports.exitCode, 0) << ports.err;
  // The complete output is compared, so the order and the spacing of the JSON count too. FILE: has
  // an empty device, because its target is named only when a job is sent.
  EXPECT_EQ(ports.out,
            "[{\"name\": \"COM1:\", \"device\": \"/dev/ttyS0\", \"description\": \"serial port\"}, "
            "{\"name\": \"COM2:\", \"device\": \"/dev/ttyS1\", \"description\": \"serial port\"}, "
            "{\"name\": \"LPT1:\", \"device\": \"/dev/lp0\", \"description\": \"parallel port\"}, "
            "{\"name\": \"FILE:\", \"device\": \"\", \"description\": \"a file, named when a job is sent\"}]\n");
  // No print server: a failure that says so, not an empty list.
  ProgramResult printers = RunOutrig({"printers"});
  // The error goes to the error stream and standard output stays empty, so a caller reading the
  // list can tell a failure from a computer without printers.
  EXPECT_EQ(printers.exitCode, 1);
  EXPECT_EQ(printers.out, "");
  EXPECT_NE(printers.err.find("the print system (CUPS)"), std::string::npos) << printers.err;
  // An unknown option gives 2, the same code as a wrong value given to add.
  EXPECT_EQ(RunOutrig({"ports", "--bogus"}).exitCode, 2);
}

}  // namespace
}  // namespace outrig::test
