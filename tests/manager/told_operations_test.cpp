// The operations that tell the output spooler themselves: each tells it
// once, after its write, returns the level it told, and tells nothing when
// it refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/comm_rules.h"
#include "manager/spooler_notice.h"
#include "manager/told_operations.h"
#include "platform/bus/spooler_notifier.h"
#include "registry/device_comm.h"
#include "registry/device_registry.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/installed.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using manager::Outcome;
using platform::Answer;

// Two local devices with the same driver, model and baud rate, differing in queue, folder and
// port. Their order counts: the tests take A as Entries[0] and B as Entries[1], and assert the
// queue name before going on.
constexpr char kTwo[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nA=A on COM1:\r\nB=B on COM2:\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\nDriverName=Others\r\nMachineModel=Plotters\r\nLine=COM1:\r\n"
    "Baud=9600\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\nDriverName=Others\r\nMachineModel=Plotters\r\nLine=COM2:\r\n"
    "Baud=9600\r\n";

// The file that PC7 offers to others. Its listing gives the kind, "Cutter=Plot", not a queue and
// port as kTwo does, and the connect test looks for that same value in the local file afterwards.
constexpr char kPc7[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter\r\nDriverName=Others\r\n"
    "MachineModel=Plotters\r\n";

// The spooler's notices (message 1025), each by its level.
class CountingNotices final : public platform::SpoolerNotifier {
 public:
  // A message other than kSpoolerChangedMessage is kept as -1 instead of being dropped, so a wrong
  // message also breaks the comparison of the levels.
  bool Post(int message, int first, int) override {
    levels.push_back(message == platform::kSpoolerChangedMessage ? first : -1);
    return true;
  }
  // In the order posted. One notifier serves all cases of a test, so each case clears this before
  // it acts; otherwise the levels of the case before would be counted again.
  std::vector<int> levels;
};

class ToldOperationsTest : public test::ManagerTest {
 protected:
  // A case may find the file read-only from the one before, so an existing file is made writable
  // before the new text goes in. The existence check is needed because this form of permissions()
  // throws when the file is missing. The write permission is taken away last, after the text is
  // written.
  void Start(const std::string& text, bool readOnly) {
    if (std::filesystem::exists(SpoolerFile())) MakeWritable();
    WriteSpoolerFile(text);
    if (readOnly) {
      std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
  }
  void MakeWritable() {
    std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
};

TEST_F(ToldOperationsTest, ConfirmedPropertiesTellTheSpoolerOnceAfterTheSave) {
  CountingNotices notices;
  test::Installed<platform::SetSpoolerNotifier> installed(&notices);
  struct Case {
    const char* name;
    bool withEdit;
    const char* baud;    // B's baud rate edited to this; null: as stored
    const char* driver;  // B's driver edited to this; null: as stored
    bool readOnly;
    std::vector<Answer> answers;  // to the guard's question
    bool remote;                  // B taken as another computer's device
    Outcome outcome;
    // Stands for two things checked apart: the flag ConfirmProperties returns, and whether the
    // file's text differs from kTwo.
    bool changed;
  };
  const Case cases[] = {
      {"nothing edited", false, nullptr, nullptr, false, {}, false, Outcome::Done, false},
      {"an edit that changes nothing", true, nullptr, nullptr, false, {}, false, Outcome::Done, false},
      {"a changed baud rate", true, "19200", nullptr, false, {}, false, Outcome::Done, true},
      {"read-only, made writable", true, "19200", nullptr, true, {Answer::Yes}, false, Outcome::Done, true},
      {"read-only, declined", true, "19200", nullptr, true, {Answer::No}, false, Outcome::NotWritable, false},
      {"a driver nobody offers", true, nullptr, "Something", false, {}, false, Outcome::SettingRefused, false},
      {"another computer's device", true, "19200", nullptr, false, {}, true, Outcome::RemoteDevice, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kTwo, c.readOnly);
    notices.levels.clear();
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 2);
    // A copy, so that setting IsRemote below marks only this device and leaves the registry's own
    // entry as loaded.
    DeviceEntry device = registry.Entries[1];
    ASSERT_EQ(device.Queue, "B");
    CommSettings* record = GetDeviceCommSettings(registry, &device);
    ASSERT_NE(record, nullptr);
    // Set only after the settings were fetched, so the lookup sees the device as it was loaded and
    // the flag bears on the confirm alone.
    device.IsRemote = c.remote;
    // A second copy: the edit carries the stored settings and the edited ones side by side, and
    // changing the record itself would leave no difference between them.
    CommSettings edited = *record;
    if (c.baud) edited.Baud = std::stoi(c.baud);
    if (c.driver) edited.CDriver = c.driver;
    // Neither list holds "Something", the driver that one case puts in and expects to be refused.
    const CommChoices offered{{"COM1:", "COM2:"}, {}};
    test::ScriptedPrompter prompter;
    for (Answer a : c.answers) prompter.Then(a);

    const manager::SettingsEdit edit{registry, device, *record, edited, offered};
    // A null edit stands for a dialog confirmed with nothing edited; it still has to end in Done
    // and tell the spooler.
    const manager::PropertiesConfirmed confirmed = manager::ConfirmProperties(c.withEdit ? &edit : nullptr, &prompter);

    EXPECT_EQ(confirmed.result.outcome, c.outcome) << manager::MessageOf(confirmed.result);
    // Cases without answers thereby also check that no question was asked.
    EXPECT_EQ(prompter.asked().size(), c.answers.size());
    EXPECT_EQ(confirmed.changed, c.changed);
    MakeWritable();
    const std::string text = SpoolerText();
    EXPECT_EQ(text != kTwo, c.changed) << text;
    // Both lines are sought together because A has a Baud line too: only B's follows Line=COM2:,
    // so a rate saved to the wrong device is caught.
    if (c.changed) EXPECT_NE(text.find("Line=COM2:\r\nBaud=19200\r\n"), std::string::npos) << text;
    // Told whether or not anything changed, never after a refusal.
    const bool told = c.outcome == Outcome::Done;
    // A notice of 0 means nothing was told. "nothing edited" expects changed to be false and yet
    // one kPropertiesNotice.
    EXPECT_EQ(confirmed.notice, told ? manager::kPropertiesNotice : 0);
    EXPECT_EQ(notices.levels, told ? std::vector<int>{manager::kPropertiesNotice} : std::vector<int>{});
  }
}

TEST_F(ToldOperationsTest, AConnectTellsTheLevelTheDeviceManagerWouldTell) {
  // Only PC7 has a file here; nothing is put for PC9, whose case expects RemoteUnreadable.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  CountingNotices notices;
  test::Installed<platform::SetSpoolerNotifier> installed(&notices);
  // Holds no trace of PC7, so what the checks find under \\PC7 was written by the connect.
  const std::string start = "[Computers]\r\nTESTPC=Local\r\n";
  struct Case {
    const char* name;
    std::string computer, queue;
    bool readOnly;
    std::vector<Answer> answers;
    Outcome outcome;
  };
  const Case cases[] = {
      {"connected", "PC7", "Cutter", false, {}, Outcome::Done},
      {"read-only, made writable", "PC7", "Cutter", true, {Answer::Yes}, Outcome::Done},
      {"read-only, declined", "PC7", "Cutter", true, {Answer::No}, Outcome::NotWritable},
      {"a computer that does not answer", "PC9", "Cutter", false, {}, Outcome::RemoteUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(start, c.readOnly);
    notices.levels.clear();
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    Load(registry);
    test::ScriptedPrompter prompter;
    for (Answer a : c.answers) prompter.Then(a);

    const manager::Connected connected = manager::ConnectQueue(registry, c.computer, c.queue, &prompter);

    EXPECT_EQ(connected.result.outcome, c.outcome) << manager::MessageOf(connected.result);
    EXPECT_EQ(prompter.asked().size(), c.answers.size());
    MakeWritable();
    const bool done = c.outcome == Outcome::Done;
    // Both refusals, the declined guard and the silent computer, must leave the text exactly as it
    // started.
    EXPECT_EQ(SpoolerText() != start, done) << SpoolerText();
    if (done) {
      EXPECT_EQ(connected.device.DisplayName(), "\\\\PC7\\Cutter");
      EXPECT_TRUE(connected.device.IsRemote);
      EXPECT_EQ(ValueOf("\\\\PC7", "Cutter"), "Plot");
    }
    EXPECT_EQ(connected.notice, done ? kDevicesChanged : 0);
    EXPECT_EQ(notices.levels, done ? std::vector<int>{kDevicesChanged} : std::vector<int>{});
  }
}

TEST_F(ToldOperationsTest, ADeleteAppliesTheDefaultRuleAndTellsTheSpoolerOnce) {
  CountingNotices notices;
  test::Installed<platform::SetSpoolerNotifier> installed(&notices);
  // kTwo has no [Default] section, so putting one in front makes A the default; kTwo by itself
  // serves as the case without a default.
  const std::string aDefault = std::string("[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n") + kTwo;
  struct Case {
    const char* name;
    std::string start;
    std::string queue;  // the device deleted
    bool gone;          // another process deleted it after the list was read
    bool madeDefault;
    std::string defaultAfter;  // the default's queue afterwards, "" for none
  };
  const Case cases[] = {
      {"a device that is not the default", aDefault, "B", false, false, "A"},
      {"the default: the device in its place becomes the default", aDefault, "A", false, true, "B"},
      {"no default before: the device in its place becomes it", kTwo, "B", false, true, "A"},
      {"deleted meanwhile", aDefault, "B", true, false, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start, false);
    notices.levels.clear();
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 2);
    // A copy, so the device handed to the delete does not hang on the registry's list, which the
    // delete may change.
    const DeviceEntry device = registry.Entries[c.queue == "A" ? 0 : 1];
    ASSERT_EQ(device.Queue, c.queue);
    if (c.gone) {
      // Deleting through a second registry leaves the first one's list stale, still holding B.
      // DeleteDevice is used, not DeleteAndTell: this case expects no notice at all.
      DeviceRegistry other(SpoolerFolder(), "Plot");
      ASSERT_EQ(Load(other), 2);
      ASSERT_TRUE(manager::DeleteDevice(other, device, nullptr).Ok());
    }
    // Read after the other process's delete, so the comparison below measures only what
    // DeleteAndTell wrote.
    const std::string before = SpoolerText();

    const manager::Deleted deleted = manager::DeleteAndTell(registry, device, nullptr);

    EXPECT_EQ(deleted.deleted, !c.gone);
    EXPECT_EQ(deleted.result.outcome, c.gone ? Outcome::NoSuchDevice : Outcome::Done)
        << manager::MessageOf(deleted.result);
    EXPECT_EQ(deleted.madeDefault, c.madeDefault);
    EXPECT_EQ(SpoolerText() != before, !c.gone);
    // With A as default, deleting B leaves A and deleting A moves the default to B. Without a
    // default, deleting B makes A the default.
    EXPECT_EQ(ValueOf("Default", "Queue"), c.defaultAfter.empty() ? "(none)" : c.defaultAfter);
    EXPECT_EQ(deleted.notice, c.gone ? 0 : kDevicesChanged);
    // Still a single notice when the delete also moved the default.
    EXPECT_EQ(notices.levels, c.gone ? std::vector<int>{} : std::vector<int>{kDevicesChanged});
  }
}

}  // namespace
}  // namespace outrig
