// The device manager and the command line are two faces of the same
// operations: each case runs one operation on the same starting file through
// the dialog, driven as a user drives it, and through the program, and holds
// the two files that result, the question asked, the spooler's notice and
// what the user is told of a new default to be the same.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/qt/ui_fixture.h"
#include "tests/ui/process.h"
#include "ui/CTarnwickDlg.h"

namespace outrig::test {
namespace {

using ui::CTarnwickDlg;

class SameOutcomeTest : public UiTest {
 protected:
  struct Outcome {
    std::string file;      // the spooler configuration file afterwards
    QString asked;         // the text of the first question, "" for none
    int programExit = -1;  // the program's exit status (the dialog's is not compared)
    int notice = 0;        // the highest change level the spooler was told, 0 when nothing changed
    QString newDefault;    // the line that names a device made the default, "" for none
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
  Outcome ThroughTheDialog(const std::string& start, bool readOnly, const std::function<void(CTarnwickDlg*)>& act,
                           int questions, int answer) {
    Prepare(start, readOnly);
    SpoolerCatcher catcher;
    EXPECT_TRUE(catcher.registered()) << "a private session bus";
    Outcome o;
    ModalDriver driver;
    driver.On<CTarnwickDlg>("manager", act, QStringLiteral("IDD_102"));
    for (int i = 0; i < questions; ++i) {
      driver.On<QMessageBox>("question", [&o, answer](QMessageBox* b) {
        if (o.asked.isEmpty()) o.asked = b->text();
        PressBox(b, answer);
      });
    }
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
    // A command that changed nothing tells nothing.
    o.notice = HighestNotice(catcher, notice > 0);
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
      if (line.contains(QStringLiteral(" is now the default device: "))) o.newDefault = line;
    }
    // The terminal's first question is a line "CAPTION: TEXT" followed by
    // the answer taken ("  -> yes (--yes)").
    const qsizetype answered = r.out.indexOf(QStringLiteral("\n  -> "));
    if (answered >= 0) {
      const QString line = r.out.left(answered).section(QLatin1Char('\n'), -1);
      o.asked = line.section(QStringLiteral(": "), 1);
    }
    o.file = Finish();
    return o;
  }

 private:
  void Prepare(const std::string& start, bool readOnly) {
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
    int questions;  // the dialog asks
    int answer;     // to each of them
    QStringList args;
    int exit;            // the program's
    int notice;          // the change level told
    QString newDefault;  // the device made the default, as told
    std::string start = kFiveDevices;
  };
  // The same five devices with C, in the middle of the list, the default.
  std::string middleDefault = kFiveDevices;
  middleDefault.replace(middleDefault.find("Queue=E"), 7, "Queue=C");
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome dialog = ThroughTheDialog(c.start, c.readOnly, c.act, c.questions, c.answer);
    const Outcome program = ThroughTheProgram(c.start, c.readOnly, c.args, c.notice);
    EXPECT_EQ(program.programExit, c.exit);
    EXPECT_EQ(program.file, dialog.file);
    EXPECT_EQ(dialog.asked.isEmpty(), c.questions == 0) << dialog.asked.toStdString();
    EXPECT_EQ(program.asked, dialog.asked);
    EXPECT_EQ(dialog.notice, c.notice);
    EXPECT_EQ(program.notice, c.notice);
    EXPECT_EQ(dialog.newDefault, c.newDefault);
    EXPECT_EQ(program.newDefault, c.newDefault);
    if (c.exit == 1) {
      EXPECT_EQ(program.file, c.start) << "a refusal writes nothing";
    }
  }
}

}  // namespace
}  // namespace outrig::test
