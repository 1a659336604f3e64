// The device manager and the command line are two faces of the same
// operations: each case runs one operation on the same starting file through
// the dialog, driven as a user drives it, and through the program, and holds
// the two files that result, the questions and messages in their order, the
// spooler's notice and what the user is told of a new default to be the same.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "config/folders.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/qt/pages_fixture.h"
#include "tests/support/qt/ui_fixture.h"
#include "tests/ui/process.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

// The add wizard from the device manager's Add: this computer, the
// protocol's radio (with the printer of a LAN printer, else the FILE: port),
// the name and the Shared box, then Finish.
std::function<void(ModalDriver&)> AddSteps(const QString& name, bool share = false, int protocol = 1009,
                                           const QString& printer = {}) {
  return [=](ModalDriver& driver) {
    driver.On<CPlotterWizard>(
        "location page", [](CPlotterWizard* w) { w->next(); }, {},
        [](CPlotterWizard* w) { return OnPage(w, ui::kPageLocation) && CanPress(w, QWizard::NextButton); });
    driver.On<CPlotterWizard>(
        "communication page",
        [=](CPlotterWizard* w) {
          Control<QRadioButton>(w, protocol)->click();
          if (printer.isEmpty()) {
            Pick(Control<QComboBox>(w, 1101), QStringLiteral("FILE:"));
          } else {
            Pick(Control<QComboBox>(w, 1102), printer);
          }
          w->next();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::NextButton); });
    driver.On<CPlotterWizard>(
        "name page",
        [=](CPlotterWizard* w) {
          auto* edit = Control<QLineEdit>(w, 1015);
          edit->setText(name);
          emit edit->textEdited(name);
          Control<QCheckBox>(w, 1126)->setChecked(share);
          w->button(QWizard::FinishButton)->click();
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
  };
}

// A sheet a refusal kept open is cancelled.
void CancelSheet(ModalDriver& driver) {
  driver.On<CPlotterWizard>("sheet, cancelled", [](CPlotterWizard* w) { w->reject(); });
}

// Samba's share commands for the program, answering as the dialog's
// scripted runner does: no share yet, shares made and removed at once.
void StandInShareCommands(const std::string& bin) {
  std::filesystem::create_directories(bin);
  WriteWholeFile(bin + "/net", "#!/bin/sh\nexit 0\n");
  WriteWholeFile(bin + "/testparm",
                 "#!/bin/sh\nprintf '[global]\\n\\tworkgroup = WG\\n'\n"
                 "echo 'Load smb config files from /etc/samba/smb.conf' >&2\n");
  for (const char* tool : {"/net", "/testparm"}) {
    std::filesystem::permissions(bin + tool, std::filesystem::perms::owner_all);
  }
}

// Whether `told` (each "CAPTION: TEXT") appears in `output`, in that order.
bool ToldInOrder(const QStringList& told, const QString& output) {
  qsizetype at = 0;
  for (const QString& box : told) {
    at = output.indexOf(box, at);
    if (at < 0) return false;
    at += box.size();
  }
  return true;
}

class SameOutcomeTest : public UiTest {
 protected:
  struct Outcome {
    std::string file;      // the spooler configuration file afterwards
    QString asked;         // the dialog's first question, "" for none
    int programExit = -1;  // the program's exit status (the dialog's is not compared)
    int notice = 0;        // the highest change level the spooler was told, 0 when nothing changed
    QString newDefault;    // the line that names a device made the default, "" for none
    QStringList told;      // the dialog's message boxes in order, "CAPTION: TEXT"
    QString output;        // what the program wrote
  };

  // The highest level among the notices caught; a notice expected is
  // waited for.
  static int HighestNotice(SpoolerCatcher& catcher, bool expected) {
    if (expected) {
      EXPECT_TRUE(QTest::qWaitFor([&catcher] { return !catcher.notices.empty(); })) << "the spooler was not told";
    }
    int level = 0;
    for (const auto& n : catcher.notices) level = std::max(level, n.first);
    return level;
  }

  // The device manager on `start`: `act` on the window, `questions`
  // questions each answered `answer`, then Close.
  // `sheet` (may be null) drives the sheet the act opens up to the
  // questions; `after` (may be null) what follows them. A message box that
  // offers only OK is answered OK.
  Outcome ThroughTheDialog(const std::string& start, bool readOnly, const std::function<void(CTarnwickDlg*)>& act,
                           int questions, int answer, const std::function<void(ModalDriver&)>& sheet = {},
                           const std::function<void(ModalDriver&)>& after = {}) {
    Prepare(start, readOnly);
    SpoolerCatcher catcher;
    EXPECT_TRUE(catcher.registered()) << "a private session bus";
    Outcome o;
    ModalDriver driver;
    driver.On<CTarnwickDlg>("manager", act, QStringLiteral("IDD_102"));
    if (sheet) sheet(driver);
    for (int i = 0; i < questions; ++i) {
      driver.On<QMessageBox>("question", [&o, answer](QMessageBox* b) {
        const bool question = b->button(QMessageBox::Yes) != nullptr;
        if (o.asked.isEmpty() && question) o.asked = b->text();
        o.told << b->windowTitle() + QStringLiteral(": ") + b->text();
        if (!PressBox(b, question ? answer : QMessageBox::Ok)) ADD_FAILURE() << "no button to press";
      });
    }
    if (after) after(driver);
    driver.On<CTarnwickDlg>(
        "manager, closed",
        [&o](CTarnwickDlg* d) {
          if (d->StatusText().contains(QStringLiteral(" is now the default device: "))) o.newDefault = d->StatusText();
          Click(d, 1);
        },
        QStringLiteral("IDD_102"));
    CTarnwickDlg dialog;
    driver.Start();
    dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    // Close always tells the spooler, 0 when nothing changed.
    o.notice = HighestNotice(catcher, true);
    o.file = Finish();
    return o;
  }

  // `outrig ARGS --config FILE` on `start`.
  Outcome ThroughTheProgram(const std::string& start, bool readOnly, QStringList args, int notice) {
    Prepare(start, readOnly);
    SpoolerCatcher catcher;
    EXPECT_TRUE(catcher.registered()) << "a private session bus";
    args << "--config" << QString::fromStdString(SpoolerFile());
    const ProcessResult r = RunProcess(OUTRIG_PROGRAM, args);
    Outcome o;
    o.programExit = r.exitCode;
    o.output = r.out;
    // A command that changed nothing tells nothing.
    o.notice = HighestNotice(catcher, notice > 0);
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
      if (line.contains(QStringLiteral(" is now the default device: "))) o.newDefault = line;
    }
    o.file = Finish();
    return o;
  }

 private:
  void Prepare(const std::string& start, bool readOnly) {
    // What an add made before is gone: each run meets the same folders.
    std::filesystem::remove_all(QueueRootFolder());
    if (std::filesystem::exists(SpoolerFile())) {
      std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    WriteSpoolerFile(start);
    if (readOnly) {
      std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
  }
  std::string Finish() {
    std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return SpoolerText();
  }
};

TEST_F(SameOutcomeTest, EachOperationLeavesTheSameFileThroughTheDialogAndTheProgram) {
  struct Case {
    const char* what;
    bool readOnly;
    std::function<void(CTarnwickDlg*)> act;
    int questions;  // the message boxes the dialog shows: questions and refusals
    int answer;     // to each question
    QStringList args;
    int exit;            // the program's
    int notice;          // the change level told
    QString newDefault;  // the device made the default, as told
    std::string start = kFiveDevices;
    std::function<void(ModalDriver&)> sheet = {};  // the sheet the act opens, up to the questions
    std::function<void(ModalDriver&)> after = {};  // what follows the questions in the dialog
    bool printers = false;                         // needs a print server with the printer Office
    std::string holds = {};                        // a piece the file holds afterwards
  };
  // The same five devices with C, in the middle of the list, the default.
  std::string middleDefault = kFiveDevices;
  middleDefault.replace(middleDefault.find("Queue=E"), 7, "Queue=C");
  // A sixth device G whose queue folder is the one a new device F would get.
  const std::string root = QueueRootFolder();
  std::string folderTaken = kFiveDevices;
  folderTaken.insert(folderTaken.find("E=Plot\r\n") + 8, "G=Plot\r\n");
  folderTaken += "[\\\\TESTPC\\G]\r\nType=Plot\r\nDBFolder=" + root + "/F\r\n";
  // B on a serial line with its settings, for the properties sheet.
  std::string withSettings = kFiveDevices;
  withSettings.insert(withSettings.find("DBFolder=/q/B\r\n") + 15,
                      "Line=COM1:\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
                      "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=TRUE\r\n");
  // B's properties sheet opened from the device manager; `protocol` (0:
  // none) clicked on its page, then OK.
  const auto properties = [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1005);
  };
  const auto confirm = [](int protocol) {
    return [protocol](ModalDriver& driver) {
      driver.On<CPlotterWizard>(
          "properties page",
          [protocol](CPlotterWizard* w) {
            if (protocol != 0) Control<QRadioButton>(w, protocol)->click();
            w->button(QWizard::FinishButton)->click();
          },
          {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageCommunicate) && CanPress(w, QWizard::FinishButton); });
    };
  };
  // Add from the device manager with B selected: the first row is not, so
  // the default stays where it is when the sheet closes.
  const auto add = [](CTarnwickDlg* d) {
    SelectRow(d, 1);
    Click(d, 1003);
  };
  const Case cases[] = {
      {"delete a device",
       false,
       [](CTarnwickDlg* d) {
         SelectRow(d, 1);
         Click(d, 1004);
       },
       1,
       QMessageBox::Yes,
       {"remove", "B", "--yes"},
       0,
       4,
       {}},
      {"delete the default device: the one in its place becomes the default",
       false,
       [](CTarnwickDlg* d) {
         SelectRow(d, 4);
         Click(d, 1004);
       },
       1,
       QMessageBox::Yes,
       {"remove", "E", "--yes"},
       0,
       4,
       QStringLiteral("\\\\TESTPC\\D is now the default device: the list had no default device.")},
      {"delete the default device in the middle of the list",
       false,
       [](CTarnwickDlg* d) {
         SelectRow(d, 2);
         Click(d, 1004);
       },
       1,
       QMessageBox::Yes,
       {"remove", "C", "--yes"},
       0,
       4,
       QStringLiteral("\\\\TESTPC\\D is now the default device: the list had no default device."),
       middleDefault},
      {"make a device the default",
       false,
       [](CTarnwickDlg* d) {
         SelectRow(d, 2);
         Click(d, 1002);
       },
       0,
       QMessageBox::Yes,
       {"default", "C"},
       0,
       0,
       {}},
      {"delete on a read-only file, refused",
       true,
       [](CTarnwickDlg* d) {
         SelectRow(d, 1);
         Click(d, 1004);
       },
       1,
       QMessageBox::No,
       {"remove", "B", "--no"},
       1,
       0,
       {}},
      {"delete on a read-only file, made writable",
       true,
       [](CTarnwickDlg* d) {
         SelectRow(d, 1);
         Click(d, 1004);
       },
       2,
       QMessageBox::Yes,
       {"remove", "B", "--yes"},
       0,
       4,
       {}},
      // The queue root is missing: the add asks once before it makes it.
      {"add a device of this computer",
       false,
       add,
       1,
       QMessageBox::Yes,
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "F", "--yes"},
       0,
       4,
       {},
       kFiveDevices,
       AddSteps("F"),
       {},
       false,
       "[\\\\TESTPC\\F]\r\nType=Plot\r\nDBFolder=" + root + "/F\r\n"},
      {"add a shared device",
       false,
       add,
       1,
       QMessageBox::Yes,
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "F", "--share", "--yes"},
       0,
       4,
       {},
       kFiveDevices,
       AddSteps("F", true),
       {},
       false,
       "DBFolderRemote=\\\\TESTPC\\F\r\n"},
      // The LAN printer stays in the plotters' list that made it.
      {"add a LAN printer to the plotters' list",
       false,
       add,
       1,
       QMessageBox::Yes,
       {"add", "--kind", "Plot", "--protocol", "lan-printer", "--printer", "Office", "--name", "Laser", "--yes"},
       0,
       4,
       {},
       kFiveDevices,
       AddSteps("Laser", false, 1019, QStringLiteral("Office")),
       {},
       true,
       "[\\\\TESTPC\\Laser]\r\nType=Plot\r\n"},
      {"add a device whose queue folder another device has",
       false,
       add,
       1,
       QMessageBox::Yes,
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "F", "--yes"},
       0,
       4,
       {},
       folderTaken,
       AddSteps("F"),
       {},
       false,
       "[\\\\TESTPC\\F]\r\nType=Plot\r\nDBFolder=" + root + "/F_2\r\n"},
      {"add a device of a name the list has, refused",
       false,
       add,
       1,
       QMessageBox::Ok,
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "b", "--yes"},
       1,
       0,
       {},
       kFiveDevices,
       AddSteps("b"),
       CancelSheet},
      {"add a device of a name the file cannot store, refused",
       false,
       add,
       1,
       QMessageBox::Ok,
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "x=y", "--yes"},
       1,
       0,
       {},
       kFiveDevices,
       AddSteps("x=y"),
       CancelSheet},
      // The properties page's protocol click and `settings CDriver=` are
      // one rule: the protocol's handshakes come with its driver.
      {"another protocol on the properties page",
       false,
       properties,
       0,
       QMessageBox::Yes,
       {"settings", "B", "CDriver=Gerber"},
       0,
       2,
       {},
       withSettings,
       confirm(1010),
       {},
       false,
       "CDriver=Gerber\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\nDtr=FALSE\r\nRts=TRUE\r\nCtsRts="
       "TRUE\r\nXonXoff=FALSE\r\n"},
      // OK without a change still tells the spooler; nothing is written.
      {"the properties confirmed without a change",
       false,
       properties,
       0,
       QMessageBox::Yes,
       {"settings", "B", "Baud=9600"},
       0,
       2,
       {},
       withSettings,
       confirm(0),
       {},
       false,
       withSettings},
      // The guard's question comes first; declined, nothing is written and
      // the spooler hears nothing of the sheet (the device manager's Close
      // tells 0).
      {"another protocol on a read-only file, declined",
       true,
       properties,
       1,
       QMessageBox::No,
       {"settings", "B", "CDriver=Gerber", "--no"},
       1,
       0,
       {},
       withSettings,
       confirm(1010),
       CancelSheet},
  };
  // The program's share commands answer as the dialog's do.
  StandInShareCommands(sandbox_ / "bin");
  const char* path = std::getenv("PATH");
  ScopedEnv searched("PATH", sandbox_ / "bin" + ":" + (path ? path : "/usr/bin:/bin"));
  std::unique_ptr<PrivateCupsd> cupsd;
  if (access("/usr/sbin/cupsd", X_OK) == 0) {
    cupsd = std::make_unique<PrivateCupsd>(false);
    if (!cupsd->Start() || !cupsd->AddQueue("Office")) cupsd.reset();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.printers && !cupsd) {
      ADD_FAILURE() << "no print server to add a LAN printer on (cupsd is not installed or did not start)";
      continue;
    }
    const Outcome dialog = ThroughTheDialog(c.start, c.readOnly, c.act, c.questions, c.answer, c.sheet, c.after);
    const Outcome program = ThroughTheProgram(c.start, c.readOnly, c.args, c.notice);
    EXPECT_EQ(program.programExit, c.exit);
    EXPECT_EQ(program.file, dialog.file);
    // The terminal shows a question as "CAPTION: TEXT" and the answer taken
    // after it ("  -> yes (--yes)").
    const QString answered = QStringLiteral("\n  -> ");
    if (dialog.asked.isEmpty()) {
      EXPECT_FALSE(program.output.contains(answered)) << program.output.toStdString();
    } else {
      EXPECT_TRUE(program.output.contains(dialog.asked + answered)) << program.output.toStdString();
    }
    EXPECT_EQ(dialog.notice, c.notice);
    EXPECT_EQ(program.notice, c.notice);
    EXPECT_EQ(dialog.newDefault, c.newDefault);
    EXPECT_EQ(program.newDefault, c.newDefault);
    EXPECT_EQ(dialog.told.size(), static_cast<qsizetype>(c.questions));
    EXPECT_TRUE(ToldInOrder(dialog.told, program.output))
        << "the dialog told:\n"
        << dialog.told.join(QLatin1Char('\n')).toStdString() << "\nthe program:\n"
        << program.output.toStdString();
    EXPECT_NE(dialog.file.find(c.holds), std::string::npos) << dialog.file;
    if (c.exit == 1) {
      EXPECT_EQ(program.file, c.start) << "a refusal writes nothing";
    }
  }
}

}  // namespace
}  // namespace outrig::test
