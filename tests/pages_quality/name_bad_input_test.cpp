// The name page's Finish under bad names and folders that cannot be made:
// each case gives its message, keeps the sheet open and leaves no folder
// behind that the user was not told about.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/files/local_file_system.h"
#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "tests/support/qt/pages_fixture.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using ui::CPlotterWizard;

// Mounts of this test process only: the first use moves the process into
// a mount namespace of its own whose mounts do not reach the machine.
bool PrivateMounts() {
  static const bool ok = [] {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) return false;
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return ok;
}

class ScopedMount {
 public:
  // A tmpfs of `options` on `where`, or `where` bound onto itself read-only.
  static std::optional<ScopedMount> Tmpfs(const std::string& where, const std::string& options) {
    if (!PrivateMounts() || mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) return std::nullopt;
    return ScopedMount(where);
  }
  static std::optional<ScopedMount> ReadOnlyBind(const std::string& where) {
    if (!PrivateMounts() || mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0) return std::nullopt;
    ScopedMount m(where);
    if (mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return std::nullopt;
    return m;
  }
  ScopedMount(ScopedMount&& other) noexcept : where_(std::move(other.where_)) { other.where_.clear(); }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ScopedMount& operator=(ScopedMount&&) = delete;
  ~ScopedMount() {
    if (!where_.empty()) umount2(where_.c_str(), MNT_DETACH);
  }

 private:
  explicit ScopedMount(std::string where) : where_(std::move(where)) {}
  std::string where_;
};

// Where this process cannot mount: this computer's files, but folders under
// `under` can be made only `room` more times (0: a read-only folder).
class RefusingFolders final : public platform::FileSystem {
 public:
  RefusingFolders(std::string under, int room) : under_(std::move(under) + "/"), room_(room) {}
  RefusingFolders(const RefusingFolders&) = delete;
  RefusingFolders& operator=(const RefusingFolders&) = delete;

  platform::FileStamp Stat(const std::string& p) override { return own_.Stat(p); }
  bool Exists(const std::string& p) override { return own_.Exists(p); }
  bool IsFolder(const std::string& p) override { return own_.IsFolder(p); }
  bool CanOpenForReading(const std::string& p) override { return own_.CanOpenForReading(p); }
  platform::FileError ReadFile(const std::string& p, std::string& bytes, platform::FileStamp* stamp) override {
    return own_.ReadFile(p, bytes, stamp);
  }
  bool IsReadOnly(const std::string& p) override { return own_.IsReadOnly(p); }
  bool ClearReadOnly(const std::string& p) override { return own_.ClearReadOnly(p); }
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
    return own_.CopyFile(from, to, overwrite);
  }
  bool MakeFolder(const std::string& p) override {
    if (p.rfind(under_, 0) == 0 && room_-- <= 0) return false;
    return own_.MakeFolder(p);
  }
  bool RemoveEmptyFolder(const std::string& p) override { return own_.RemoveEmptyFolder(p); }
  void Fill() { room_ = 0; }
  platform::FileError ReplaceFile(const std::string& p, const std::string& bytes) override {
    return own_.ReplaceFile(p, bytes);
  }
  std::unique_ptr<platform::FileLock> LockForUpdate(const std::string& p) override { return own_.LockForUpdate(p); }
  std::string CurrentFolder() override { return own_.CurrentFolder(); }
  bool SetCurrentFolder(const std::string& p) override { return own_.SetCurrentFolder(p); }
  std::string TemporaryFolder() override { return own_.TemporaryFolder(); }

 private:
  platform::LocalFileSystem own_;
  std::string under_;
  int room_;
  const test::Installed<platform::SetFiles> installed_{this};
};

// A real mount where the process may make one, else the same refusal
// through the file layer.
struct Refusal {
  std::optional<ScopedMount> mounted;
  std::unique_ptr<RefusingFolders> simulated;
};
Refusal ReadOnlyFolder(const std::string& folder) {
  Refusal r{ScopedMount::ReadOnlyBind(folder), nullptr};
  if (!r.mounted) r.simulated = std::make_unique<RefusingFolders>(folder, 0);
  return r;
}
// Room for `folders` more folders.
Refusal FullDisk(const std::string& folder, int folders) {
  Refusal r{ScopedMount::Tmpfs(folder, "size=64k,nr_inodes=" + std::to_string(folders + 1)), nullptr};
  if (!r.mounted) r.simulated = std::make_unique<RefusingFolders>(folder, folders);
  return r;
}

constexpr char kCreateFailedStart[] = "Failed to create folder: ";
constexpr char kCreateFailedEnd[] = ".\nCheck protection and free disk space.";

class NameBadInputTest : public PagesTest {
 protected:
  // Location and communication pages, then on the name page: the name, the
  // queue folder (empty: the default), the shared flag, and Finish. While
  // the spooler file is missing the first press only makes it, silently;
  // the page's own Finish then runs on the second.
  struct Seen {
    bool stayed = false;
    bool finished = false;
    QString folderText;
    bool nameHasFocus = false;
  };
  Seen FinishWith(const QString& name, const std::string& folder, bool share) {
    DeviceRegistry registry("Plot");
    Load(registry);
    CPlotterWizard wizard(&registry);
    wizard.SetPrompter(&prompter_);
    Seen seen;
    ModalDriver driver;
    ActiveUpToTheNamePage(driver);
    driver.On<CPlotterWizard>(
        "name page",
        [&](CPlotterWizard* w) {
          auto* edit = Control<QLineEdit>(w, 1015);
          edit->setText(name);
          emit edit->textEdited(name);
          if (!folder.empty()) Control<QLineEdit>(w, 1019)->setText(QString::fromStdString(folder));
          auto* shared = Control<QCheckBox>(w, 1126);
          if (share) {
            EXPECT_TRUE(shared->isEnabled()) << "sharing is offered";
            shared->setChecked(true);
          }
          w->button(QWizard::FinishButton)->click();
          if (w->isVisible() && prompter_.asked().empty()) w->button(QWizard::FinishButton)->click();
          seen.stayed = w->isVisible() && OnPage(w, ui::kPageName);
          if (seen.stayed) {
            seen.folderText = Control<QLineEdit>(w, 1019)->text();
            seen.nameHasFocus = QApplication::focusWidget() == edit;
            w->reject();
          }
        },
        {}, [](CPlotterWizard* w) { return OnPage(w, ui::kPageName) && CanPress(w, QWizard::FinishButton); });
    driver.Start();
    seen.finished = wizard.exec() == QDialog::Accepted && wizard.Finished();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
    EXPECT_EQ(prompter_.unused(), 0u);
    return seen;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& q : prompter_.asked()) texts.push_back(q.text);
    return texts;
  }
};

TEST_F(NameBadInputTest, BadNamesAreRefusedBeforeAnyFolderIsMade) {
  const std::string tooLongForAFolder =
      "The name is too long for a queue folder: a folder name holds at most 255 characters.\nPlease type a shorter "
      "name.";
  const std::string tooLongToShare =
      "The name is too long to be shared: a share name holds at most 80 characters.\nPlease type a shorter name.";
  struct Case {
    const char* label;
    QString name;
    bool share;
    std::string message;
  };
  const Case cases[] = {
      {"only illegal characters", QStringLiteral("\\/:*?\"<>|"), false, "Illegal character."},
      {"only illegal characters, shared", QStringLiteral("::**"), true, "Please define a share name."},
      {"300 characters", QString(300, QChar('P')), false, tooLongForAFolder},
      {"300 characters, illegal ones among them", QString(150, QChar('P')) + QString(150, QChar('?')) + "PP", false,
       ""},
      {"100 characters, shared", QString(100, QChar('S')), true, tooLongToShare},
      {"300 characters, shared", QString(300, QChar('S')), true, tooLongForAFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    prompter_ = ScriptedPrompter();
    const bool accepted = c.message.empty();
    if (accepted) prompter_.Then(Answer::Yes);  // make the missing queue root
    if (!accepted) prompter_.Then(Answer::Ok);
    const Seen seen = FinishWith(c.name, "", c.share);
    if (accepted) {
      // 152 characters once the question marks are stripped: a folder can hold it.
      EXPECT_TRUE(seen.finished);
      EXPECT_TRUE(fs::is_directory(QueueRootFolder() + "/" + std::string(150, 'P') + "PP"));
      fs::remove_all(QueueRootFolder());
      fs::remove_all(SpoolerFolder());
      continue;
    }
    EXPECT_TRUE(seen.stayed) << "the sheet stays open";
    EXPECT_FALSE(seen.finished);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(seen.nameHasFocus) << "the user mends the name";
    EXPECT_EQ(seen.folderText.toStdString(), QueueRootFolder()) << "the folder text is kept";
    EXPECT_FALSE(fs::exists(QueueRootFolder())) << "not even the queue root was made";
    EXPECT_TRUE(runner_.CallsOf("add").empty()) << "nothing was shared";
  }
}

// The same names through `outrig add`: the same messages, a failed exit,
// and nothing made.
TEST_F(NameBadInputTest, TheCommandLineRefusesTheSameNames) {
  struct Case {
    const char* label;
    std::string name;
    bool share;
    std::string message;
  };
  const Case cases[] = {
      {"only illegal characters", "\\/:*?\"<>|", false, "Illegal character."},
      {"300 characters", std::string(300, 'P'), false, "a folder name holds at most 255 characters"},
      {"100 characters, shared", std::string(100, 'S'), true, "a share name holds at most 80 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args{"add", "--protocol", "standard", "--port", "COM1:", "--name", c.name, "--yes"};
    if (c.share) args.push_back("--share");
    const ProgramResult r = RunOutrig(args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(QueueRootFolder())) << "nothing was made";
    // A user without the right to share is turned away before the name.
    if (c.share && r.err.find("this computer cannot share folders") != std::string::npos) continue;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(fs::exists(QueueRootFolder())) << "nothing was made";
  }
}

// Folders that cannot be made: the create question, then message 38 with
// the device's folder, an emptied folder text, and no folder of the path
// left behind.
TEST_F(NameBadInputTest, FoldersThatCannotBeMadeLeaveNothingBehind) {
  const std::string file = sandbox_ / "plain-file";
  WriteWholeFile(file, "x");
  fs::create_directories(sandbox_ / "readonly");
  fs::create_directories(sandbox_ / "full");
  fs::create_directories(sandbox_ / "queues");

  struct Case {
    const char* label;
    std::string queueFolder;           // the folder text; missing, so the page asks first
    std::string mustNotExist;          // the outermost folder the page would make
    std::function<Refusal()> prepare;  // null: nothing to prepare
  };
  const Case cases[] = {
      {"a file where a folder should be", file + "/Q", file + "/Q", nullptr},
      {"a read-only folder", sandbox_ / "readonly/Q", sandbox_ / "readonly/Q",
       [&] { return ReadOnlyFolder(sandbox_ / "readonly"); }},
      // Room for one more folder: the queue folder is made, the device's is
      // refused, and the queue folder is taken back.
      {"a full disk", sandbox_ / "full/Q", sandbox_ / "full/Q", [&] { return FullDisk(sandbox_ / "full", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Refusal refusal = c.prepare ? c.prepare() : Refusal{};
    if (refusal.simulated) std::cout << c.label << ": simulated, this process cannot mount\n";
    prompter_ = ScriptedPrompter({Answer::Yes, Answer::Ok});
    const Seen seen = FinishWith("Cutter", c.queueFolder, false);
    EXPECT_TRUE(seen.stayed);
    ASSERT_EQ(prompter_.asked().size(), 2u);
    EXPECT_EQ(prompter_.asked()[0].text, c.queueFolder + "/Cutter \nFolder doesn't exist. Do you want to create it?");
    EXPECT_EQ(prompter_.asked()[1].text, kCreateFailedStart + c.queueFolder + "/Cutter" + kCreateFailedEnd);
    EXPECT_EQ(prompter_.asked()[1].caption, "Queue Folder");
    EXPECT_EQ(seen.folderText, "") << "the folder text is emptied";
    EXPECT_FALSE(fs::exists(c.mustNotExist)) << "no half-made folder";
  }
}

// A Finish refused at the share step, after the page made the queue folder,
// then Cancel: the wizard takes back what it made for the device.
TEST_F(NameBadInputTest, CancelAfterARefusedShareTakesBackTheQueueFolder) {
  runner_.Shares("[Cutter]\npath=/elsewhere\ncomment=\nusershare_acl=S-1-1-0:F,\nguest_ok=n\n");
  prompter_ = ScriptedPrompter({Answer::Yes, Answer::Ok});
  const Seen seen = FinishWith("Cutter", sandbox_ / "queues", true);
  EXPECT_TRUE(seen.stayed);
  ASSERT_EQ(prompter_.asked().size(), 2u);
  EXPECT_NE(prompter_.asked()[1].text.find("The name Cutter  is already used."), std::string::npos)
      << prompter_.asked()[1].text;
  EXPECT_FALSE(fs::exists(sandbox_ / "queues")) << "the queue folder made for the cancelled device stays";
  EXPECT_TRUE(runner_.CallsOf("add").empty());
}

// A disk that is full already: even the one folder is refused.
TEST_F(NameBadInputTest, AFullDiskRefusesTheDevicesFolder) {
  fs::create_directories(sandbox_ / "full");
  Refusal refusal = FullDisk(sandbox_ / "full", 1);
  fs::create_directory(sandbox_ / "full/Q");  // takes the last room
  if (refusal.simulated) refusal.simulated->Fill();
  prompter_ = ScriptedPrompter({Answer::Ok});
  const Seen seen = FinishWith("Cutter", sandbox_ / "full/Q", false);
  EXPECT_TRUE(seen.stayed);
  EXPECT_EQ(Texts(), std::vector<std::string>{kCreateFailedStart + (sandbox_ / "full/Q/Cutter") + kCreateFailedEnd});
  EXPECT_TRUE(fs::is_directory(sandbox_ / "full/Q")) << "a folder the user had stays";
  EXPECT_FALSE(fs::exists(sandbox_ / "full/Q/Cutter"));
}

}  // namespace
}  // namespace outrig::test
