// A device added here with its queue shared, through the real dialogs; its
// queue folder is then read through smbd as another computer reads it. This
// computer plays PC7, whose smbd serves the user shares of the sandbox.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QWizard>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "config/folders.h"
#include "net/net_api.h"
#include "net/usershare.h"
#include "platform/processes/command_runner.h"
#include "platform/files/file_system.h"
#include "platform/smb/smb_file_system.h"
#include "registry/device_registry.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/qt/modal_driver.h"
#include "tests/support/qt/ui_fixture.h"
#include "ui/CPlotterWizard.h"

namespace outrig::test {
namespace {

using namespace std::chrono_literals;
using ui::CPlotterWizard;

class ShareThroughPagesSmbTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    machine_ = std::make_unique<ProfileSandbox>(std::string(kReachablePc));
    sandbox().InstallCredentials(std::getenv("XDG_CONFIG_HOME"));
    UseSmbFiles();
    ResetSharingUnavailableNotice();
    // smbd works as the share account, which must reach the queue folder.
    base_ = sandbox().root() + "/pages-share";
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    ::chmod(base_.c_str(), 0755);
    // One serial port, COM2:, for the dialogs and the program alike.
    ports_ = std::make_unique<TempFolder>();
    std::filesystem::create_directories(*ports_ / "sys/devices/ttyS1");
    std::filesystem::create_directories(*ports_ / "sys/class/tty/ttyS1");
    std::filesystem::create_directory_symlink(*ports_ / "sys/devices/ttyS1", *ports_ / "sys/class/tty/ttyS1/device");
    WriteWholeFile(*ports_ / "sys/class/tty/ttyS1/type", "4\n");
    portsEnv_ = std::make_unique<ScopedEnv>("OUTRIG_PORTS_ROOT", ports_->path());
  }
  void TearDown() override {
    platform::ProcessRunner().Run(usershare::DeleteCommand("NetPlot"), 10s);
    platform::ProcessRunner().Run(usershare::DeleteCommand("Caf\xC3\xA9"), 10s);
    if (!base_.empty()) std::filesystem::remove_all(base_);
    portsEnv_.reset();
    ports_.reset();
    machine_.reset();
    SmbTest::TearDown();
  }

  // Queues the wizard's steps up to its name page: Next on the location and
  // communication pages as they open, then `onName` once Finish can be
  // pressed on the name page.
  static void ThroughToTheNamePage(ModalDriver& driver, std::function<void(CPlotterWizard*)> onName) {
    auto on = [](int id, QWizard::WizardButton b) {
      return [id, b](CPlotterWizard* w) { return w->currentId() == id && w->button(b)->isEnabled(); };
    };
    driver.On<CPlotterWizard>(
        "location", [](CPlotterWizard* w) { w->next(); }, {}, on(ui::kPageLocation, QWizard::NextButton));
    driver.On<CPlotterWizard>(
        "communication", [](CPlotterWizard* w) { w->next(); }, {}, on(ui::kPageCommunicate, QWizard::NextButton));
    driver.On<CPlotterWizard>("name", std::move(onName), {}, on(ui::kPageName, QWizard::FinishButton));
  }

  std::unique_ptr<ProfileSandbox> machine_;
  std::unique_ptr<TempFolder> ports_;
  std::unique_ptr<ScopedEnv> portsEnv_;
  std::string base_;
};

TEST_F(ShareThroughPagesSmbTest, TheSharedQueueIsReachedFromTheNetwork) {
  DeviceRegistry registry("Plot");
  Load(registry);
  CPlotterWizard wizard(&registry);
  ScriptedPrompter prompter;
  wizard.SetPrompter(&prompter);
  ModalDriver driver;
  const std::string base = base_;
  ThroughToTheNamePage(driver, [base](CPlotterWizard* w) {
    auto* name = Control<QLineEdit>(w, 1015);
    name->setText("Net:Plot");
    emit name->textEdited("Net:Plot");
    Control<QLineEdit>(w, 1019)->setText(QString::fromStdString(base));
    auto* shared = Control<QCheckBox>(w, 1126);
    EXPECT_TRUE(shared->isEnabled()) << "user shares are available in the sandbox";
    shared->setChecked(true);
    w->button(QWizard::FinishButton)->click();
  });
  driver.Start();
  wizard.exec();
  ASSERT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(wizard.Finished());
  EXPECT_TRUE(prompter.asked().empty()) << prompter.asked().front().text;

  const std::string text = ReadWholeFile(SpoolerFolder() + "/Zeq.ini");
  EXPECT_NE(text.find("DBFolder=" + base_ + "/NetPlot\r\nDBFolderRemote=\\\\PC7\\NetPlot\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[\\\\PC7\\NetPlot]\r\nShared=TRUE\r\n"), std::string::npos) << text;

  // A job waiting in the queue folder is read through the share.
  WriteWholeFile(base_ + "/NetPlot/waiting.plt", "PU0,0;");
  ::chmod((base_ + "/NetPlot/waiting.plt").c_str(), 0644);
  std::string bytes;
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\NetPlot\\waiting.plt", bytes, nullptr), platform::FileError::None);
  EXPECT_EQ(bytes, "PU0,0;");

  // The same device through the program.
  platform::ProcessRunner().Run(usershare::DeleteCommand("NetPlot"), 10s);
  std::filesystem::remove_all(base_ + "/NetPlot");
  std::filesystem::remove_all(SpoolerFolder());
  const ProgramResult r = RunOutrig({"add", "--protocol", "standard", "--port", "COM2:", "--name", "Net:Plot",
                                     "--queue-folder", base_, "--share", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(SpoolerFolder() + "/Zeq.ini"), text);
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\NetPlot\\waiting.plt", bytes, nullptr), platform::FileError::NotFound)
      << "the queue folder is a fresh one";
}

// Someone's share whose folder was removed by hand: the name page opens
// without a word of Samba's, offers sharing, and the device's share is made.
TEST_F(ShareThroughPagesSmbTest, ABrokenShareOfSomeoneElsesIsNotShownOnTheNamePage) {
  std::filesystem::create_directories(base_ + "/Holiday");
  const auto made = platform::ProcessRunner().Run(
      usershare::AddCommand("Holiday", base_ + "/Holiday", usershare::AccessListFor("Holiday")), 10s);
  ASSERT_TRUE(made.Succeeded()) << made.err;
  std::filesystem::remove_all(base_ + "/Holiday");

  DeviceRegistry registry("Plot");
  Load(registry);
  CPlotterWizard wizard(&registry);
  ScriptedPrompter prompter;
  wizard.SetPrompter(&prompter);
  ModalDriver driver;
  const std::string base = base_;
  ThroughToTheNamePage(driver, [base, &prompter](CPlotterWizard* w) {
    EXPECT_TRUE(prompter.asked().empty()) << "shown on opening: " << prompter.asked().front().text;
    auto* name = Control<QLineEdit>(w, 1015);
    name->setText("NetPlot");
    emit name->textEdited("NetPlot");
    Control<QLineEdit>(w, 1019)->setText(QString::fromStdString(base));
    auto* shared = Control<QCheckBox>(w, 1126);
    EXPECT_TRUE(shared->isEnabled()) << "sharing is offered";
    shared->setChecked(true);
    w->button(QWizard::FinishButton)->click();
  });
  driver.Start();
  wizard.exec();
  ASSERT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  EXPECT_TRUE(wizard.Finished());
  EXPECT_TRUE(prompter.asked().empty()) << prompter.asked().front().text;
  std::string path;
  CAPINetworkInterface net;
  ASSERT_TRUE(net.OpenService(nullptr));
  EXPECT_GT(net.GetSharePath("NetPlot", path), 0);
  EXPECT_EQ(path, base_ + "/NetPlot");
  platform::ProcessRunner().Run(usershare::DeleteCommand("Holiday"), 10s);
}

// A special share name is never offered, and a share that was asked for and
// refused makes the command fail, though the device was added.
TEST_F(ShareThroughPagesSmbTest, ARefusedShareFailsTheCommand) {
  for (const char* name : {"IPC$", "c$"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(SpoolerFolder());
    const ProgramResult r = RunOutrig({"add", "--protocol", "standard", "--port", "COM2:", "--name", name,
                                       "--queue-folder", base_, "--share", "--yes"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("its queue folder was not shared"), std::string::npos) << r.err;
    const auto info = platform::ProcessRunner().Run({"net", "usershare", "info", "--", name}, 10s);
    EXPECT_EQ(info.out.find("path="), std::string::npos) << "no such user share: " << info.out;
  }
}

// An add refused after the page made the queue folder and the share takes
// both back and marks nothing: a name the computer's section lists already
// (the add's own check refuses it), or a share name another folder holds
// (the page's share step refuses it).
TEST_F(ShareThroughPagesSmbTest, ARefusedSharedAddLeavesNoShareFolderOrMark) {
  const std::string other = base_ + "/other";
  std::filesystem::create_directories(other);
  const auto taken =
      platform::ProcessRunner().Run(usershare::AddCommand("Taken", other, usershare::AccessListFor("Taken")), 10s);
  ASSERT_EQ(taken.exitCode, 0) << taken.out << taken.err;
  struct Case {
    const char* name;
    std::string queue;
    std::string message;
  };
  const Case cases[] = {
      {"a name the computer lists", "Listed", "Device Listed already exists."},
      {"a share name another folder holds", "Taken", "The name Taken  is already used."},
  };
  const std::string file = "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nListed=Plot\r\n";
  for (const Case& c : cases) {
    std::filesystem::create_directories(SpoolerFolder());
    WriteWholeFile(SpoolerFolder() + "/Zeq.ini", file);
    const ProgramResult r = RunOutrig({"add", "--protocol", "standard", "--port", "COM2:", "--name", c.queue,
                                       "--queue-folder", base_, "--share", "--yes"});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(ReadWholeFile(SpoolerFolder() + "/Zeq.ini"), file) << c.name;
    EXPECT_FALSE(std::filesystem::exists(base_ + "/" + c.queue)) << c.name << ": the queue folder made for it stays";
    const auto info = platform::ProcessRunner().Run({"net", "usershare", "info", "--", c.queue}, 10s);
    EXPECT_EQ(info.out.find("path=" + base_ + "/" + c.queue), std::string::npos) << c.name << ": " << info.out;
  }
  platform::ProcessRunner().Run(usershare::DeleteCommand("Taken"), 10s);
}

// Text in the spooler file is Windows-1252; names on disk and Samba's are
// UTF-8. A device named with an accent gets a UTF-8 folder, the paths the
// program prints exist, and smbd serves the folder under the UTF-8 name.
TEST_F(ShareThroughPagesSmbTest, ANonAsciiQueueIsAUtf8FolderThatSmbdServes) {
  const ProgramResult r = RunOutrig({"add", "--protocol", "standard", "--port", "COM2:", "--name", "Caf\xC3\xA9",
                                     "--queue-folder", base_, "--share", "--yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string onDisk = base_ + "/Caf\xC3\xA9";
  struct stat st {};
  EXPECT_EQ(::stat(onDisk.c_str(), &st), 0) << "the queue folder is named in UTF-8";
  EXPECT_NE(::stat((base_ + "/Caf\xE9").c_str(), &st), 0) << "no folder named in Windows-1252 bytes";

  const std::string text = ReadWholeFile(SpoolerFolder() + "/Zeq.ini");
  EXPECT_NE(text.find("DBFolder=" + base_ + "/Caf\xE9\r\nDBFolderRemote=\\\\PC7\\Caf\xE9\r\n"), std::string::npos)
      << "the file holds the Windows-1252 text: " << text;

  // What the program prints is a path that exists.
  const ProgramResult list = RunOutrig({"list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find(onDisk), std::string::npos) << list.out;
  const ProgramResult show = RunOutrig({"show", "Caf\xC3\xA9"});
  EXPECT_EQ(show.exitCode, 0) << show.err;
  EXPECT_NE(show.out.find(onDisk), std::string::npos) << show.out;

  // Another computer reads a waiting job through the share.
  WriteWholeFile(onDisk + "/waiting.plt", "PU0,0;");
  ::chmod((onDisk + "/waiting.plt").c_str(), 0644);
  std::string bytes;
  EXPECT_EQ(platform::Files().ReadFile("\\\\PC7\\Caf\xE9\\waiting.plt", bytes, nullptr), platform::FileError::None);
  EXPECT_EQ(bytes, "PU0,0;");
}

}  // namespace
}  // namespace outrig::test
