// Deleting, making default and saving settings: each checks the file again
// under its lock, writes once, and leaves the file and the list as they were
// when it refuses.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/profile.h"
#include "registry/device_comm.h"
#include "manager/device_operations.h"
#include "driver/comm_rules.h"
#include "registry/device_registry.h"
#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/counting_files.h"
#include "tests/support/scripted_prompter.h"
#include "vantcore/vant_profile.h"

namespace outrig {
namespace {

using manager::Outcome;

// Queue A is the default and comes first, so the tests take Entries[0] as A and Entries[1] as B.
// B's section stands last, so a line added at the end of this text becomes a key of B; the
// settings test adds its Parity that way.
constexpr char kTwo[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n"
    "[\\\\TESTPC]\r\nA=A on COM1:\r\nB=B on COM2:\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\nDriverName=Others\r\nMachineModel=Plotters\r\nLine=COM1:\r\n"
    "Baud=9600\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\nDriverName=Others\r\nMachineModel=Plotters\r\nLine=COM2:\r\n"
    "Baud=9600\r\n";
// kTwo after another process deleted B.
constexpr char kBGone[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n"
    "[\\\\TESTPC]\r\nA=A on COM1:\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\nDriverName=Others\r\nMachineModel=Plotters\r\nLine=COM1:\r\n"
    "Baud=9600\r\n";

class ChangeTest : public test::ManagerTest {};

// Each operation on device B, refused: B removed by another process after
// the list was read, or a file that cannot be written.
TEST_F(ChangeTest, RefusedChangesLeaveFileAndList) {
  struct Op {
    const char* name;
    std::function<manager::Result(DeviceRegistry&, DeviceEntry&)> run;
  };
  // Each operation would succeed on the unchanged file: the new Baud of 19200, for one, is a value
  // the rules take. So a refusal here comes from the state of the file and not from what was
  // asked.
  const Op ops[] = {
      {"delete", [](DeviceRegistry& r, DeviceEntry& b) { return manager::DeleteDevice(r, b, nullptr); }},
      {"default", [](DeviceRegistry& r, DeviceEntry& b) { return manager::SetDefaultDevice(r, b, true); }},
      {"settings",
       [](DeviceRegistry& r, DeviceEntry& b) {
         CommSettings current;
         current.Line = "COM2:";
         CommSettings edited = current;
         edited.Baud = 19200;
         return manager::SaveDeviceSettings(r, b, current, edited, {});
       }},
  };
  struct Case {
    const char* name;
    const char* meanwhile;  // the file another process left; null: unchanged
    platform::FileError refuse;
    Outcome outcome;
    std::string message;
  };
  const Case cases[] = {
      {"removed meanwhile", kBGone, platform::FileError::None, Outcome::NoSuchDevice,
       "The device \\\\TESTPC\\B is no longer in the spooler configuration file; nothing was changed."},
      {"file cannot be written", nullptr, platform::FileError::AccessDenied, Outcome::WriteFailed,
       "The spooler configuration file " + SpoolerFile() + " could not be written: permission denied."},
  };
  // Three operations by two cases give six runs. Each run writes the file and loads the list anew,
  // so a change left by one cannot hide in the next.
  for (const auto& op : ops) {
    for (const auto& c : cases) {
      const std::string what = std::string(op.name) + ", " + c.name;
      WriteSpoolerFile(kTwo);
      DeviceRegistry registry(SpoolerFolder(), "Plot");
      ASSERT_EQ(Load(registry), 2) << what;
      if (c.meanwhile) WriteSpoolerFile(c.meanwhile);
      // Read after the other process has written. In the first case the text to be kept is kBGone,
      // and an operation that wrote its older picture of the file back would bring B to life
      // again.
      const std::string before = SpoolerText();
      test::CountingFiles files;
      files.refuseReplace = c.refuse;
      test::Installed<platform::SetFiles> installed(&files);
      // The operation gets a copy, so the checks after it look at the list's own entries and not
      // at the object the operation was handed.
      DeviceEntry b = registry.Entries[1];
      const manager::Result result = op.run(registry, b);
      installed.Restore();
      EXPECT_EQ(result.outcome, c.outcome) << what;
      EXPECT_EQ(manager::MessageOf(result), c.message) << what;
      EXPECT_EQ(SpoolerText(), before) << what;
      // Still 2, even where the file has lost B: a refusal neither drops the entry nor reads the
      // list again. A stays the default, also when the refused operation was to make B the
      // default.
      ASSERT_EQ(registry.DeviceCount(), 2) << what;
      EXPECT_TRUE(registry.Entries[0].IsDefault) << what;
      EXPECT_FALSE(registry.Entries[1].IsDefault) << what;
      ASSERT_NE(registry.GetDefaultEntry(), nullptr) << what;
      EXPECT_EQ(registry.GetDefaultEntry()->Queue, "A") << what;
    }
  }
}

TEST_F(ChangeTest, DefaultAndLastQueueGoTogetherIntoTheFileWorkedOn) {
  WriteSpoolerFile(kTwo);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 2);
  test::CountingFiles files;
  test::Installed<platform::SetFiles> installed(&files);
  // The entry passed is a temporary copy, so the IsDefault flags checked below show that the call
  // finds and changes the entries in the list itself.
  const manager::Result result = manager::SetDefaultDevice(registry, DeviceEntry(registry.Entries[1]), true);
  installed.Restore();
  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  // The default and the last queue are keys of two sections, [Default] and [General]. One replace
  // means that no reader can find the file with one changed and the other not.
  EXPECT_EQ(files.replaces, 1);
  EXPECT_EQ(ValueOf("Default", "Queue"), "B");
  EXPECT_EQ(ValueOf("General", "LastComputerQueue"), "\\\\TESTPC\\B");
  EXPECT_TRUE(registry.Entries[1].IsDefault);
  EXPECT_FALSE(registry.Entries[0].IsDefault);
}

// The first profile's ZeqIniFile names the file the suite's other products
// read: when it is another file than the one worked on, it gets the last
// queue too, and nothing else of it changes.
TEST_F(ChangeTest, TheLastQueueAlsoGoesWhereTheFirstProfilePoints) {
  WriteSpoolerFile(kTwo);
  const std::string named = sandbox_ / "sibling/Zeq.ini";
  std::filesystem::create_directories(sandbox_ / "sibling");
  test::WriteWholeFile(named, "[General]\r\nLastComputerQueue=\r\nDoneLength=10\r\n");
  // The pointer is a key of the first profile, while SpoolerFile() stays the file worked on. With
  // the two paths different, the call below has two files to write the last queue to.
  ASSERT_TRUE(WriteProfileText("Plotter", "ZeqIniFile", named, kFirstProfile));
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 2);
  const manager::Result result = manager::SetDefaultDevice(registry, DeviceEntry(registry.Entries[1]), true);
  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  EXPECT_EQ(ValueOf("General", "LastComputerQueue"), "\\\\TESTPC\\B");
  // Compares the whole text, so a changed DoneLength, a moved line or an added [Default] section
  // would fail here. Only the empty value is filled in.
  EXPECT_EQ(test::ReadWholeFile(named), "[General]\r\nLastComputerQueue=\\\\TESTPC\\B\r\nDoneLength=10\r\n");

  // Without recording the last queue, neither file gets it.
  test::WriteWholeFile(named, "[General]\r\nLastComputerQueue=\r\n");
  // The last argument decides whether the last queue is recorded. The named file was written anew
  // with an empty value first, so the value from the call before cannot be mistaken for one
  // written now.
  ASSERT_TRUE(manager::SetDefaultDevice(registry, DeviceEntry(registry.Entries[0]), false).Ok());
  EXPECT_EQ(test::ReadWholeFile(named), "[General]\r\nLastComputerQueue=\r\n");
}

TEST_F(ChangeTest, DeleteTakesTheDefaultTheFileNamesAndReadsTheWholeQueueList) {
  // The list read says B is not the default; the file says it is now. And a
  // first queue name long enough to fill a short key list stays listed.
  const std::string longName(300, 'L');
  // At the load the long name has a section but is not yet in the computer's queue list, so the
  // list holds A and B only and Entries[1] is B. The name joins the queue list further down, after
  // the load.
  WriteSpoolerFile(std::string(kTwo) + "[\\\\TESTPC\\" + longName + "]\r\nType=Plot\r\nDBFolder=/q/L\r\n");
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  Load(registry);
  std::string text = SpoolerText();
  // Replacing 0 characters inserts, so the long name comes before A and is the first key of the
  // computer's section.
  text.replace(text.find("A=A on COM1:"), 0, longName + "=Plot\r\n");
  // The first "Queue=A" in the text is the one in [Default], and 7 is its length. The file now
  // names B as the default while the loaded list still says A, so the delete has to go by the
  // file.
  text.replace(text.find("Queue=A"), 7, "Queue=B");
  WriteSpoolerFile(text);
  const DeviceEntry b = registry.Entries[1];
  ASSERT_EQ(b.Queue, "B");
  const manager::Result result = manager::DeleteDevice(registry, b, nullptr);
  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  EXPECT_EQ(ValueOf("Default", "Queue"), "(none)") << "the default named the deleted device";
  EXPECT_EQ(ValueOf("\\\\TESTPC", longName), "Plot");
  EXPECT_EQ(ValueOf("\\\\TESTPC", "A"), "A on COM1:");
  // A computer with queues left stays listed. Here two are left, one of them 300 letters long, so
  // a key list cut short at the first name must not make the computer look empty.
  EXPECT_EQ(ValueOf("Computers", "TESTPC"), "Local");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\B", "Type"), "(none)");
}

TEST_F(ChangeTest, SettingsAndServerInOneReplace) {
  WriteSpoolerFile(kTwo);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 2);
  DeviceEntry& b = registry.Entries[1];
  // The pointer is kept through both saves: after the first one the settings behind it must equal
  // the edited ones, which the second save depends on.
  CommSettings* current = GetDeviceCommSettings(registry, &b);
  ASSERT_NE(current, nullptr);
  CommSettings edited = *current;
  // The choice of driver also decides the server: Gerber brings Ferrow.exe with it. The save
  // therefore has a Server key to write besides CDriver and Baud, and all of them must go in one
  // replace.
  edited.CDriver = "Gerber";
  edited.Baud = 19200;
  test::CountingFiles files;
  test::Installed<platform::SetFiles> installed(&files);
  const manager::Result result = manager::SaveDeviceSettings(registry, b, *current, edited, {});
  installed.Restore();
  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  EXPECT_EQ(files.replaces, 1);
  EXPECT_EQ(ValueOf("\\\\TESTPC\\B", "Server"), "Ferrow.exe");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\B", "CDriver"), "Gerber");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\B", "Baud"), "19200");
  EXPECT_TRUE(*current == edited);
  EXPECT_EQ(registry.Entries[1].UseGerberServer, 1);

  const std::string before = SpoolerText();
  test::CountingFiles again;
  test::Installed<platform::SetFiles> installedAgain(&again);
  // *current equals edited since the first save, so there is no difference to write. The call
  // still counts as done, but must not touch the file.
  const manager::Result unchanged = manager::SaveDeviceSettings(registry, b, *current, edited, {});
  installedAgain.Restore();
  EXPECT_TRUE(unchanged.Ok());
  EXPECT_EQ(again.replaces, 0) << "nothing to save, nothing written";
  EXPECT_EQ(SpoolerText(), before);

  DeviceEntry remote("PC7", "Cutter", false, true, "Plot");
  // The default settings given here differ from *current, so the refusal cannot be confused with
  // the case above where there is nothing to save.
  EXPECT_EQ(manager::SaveDeviceSettings(registry, remote, *current, CommSettings{}, {}).outcome, Outcome::RemoteDevice);
}

// Two device lists on two files in one process, their operations
// interleaved: each file gets its own list's changes and nothing of the
// other's, and the file the suite's core has selected is left as it was.
TEST_F(ChangeTest, TwoListsOnTwoFilesInOneProcessKeepApart) {
  const std::string folderB = sandbox_ / "spool2";
  std::filesystem::create_directories(folderB);
  const std::string fileB = folderB + "/Zeq.ini";
  const std::string selected = sandbox_ / "Selected.ini";
  WriteSpoolerFile(kTwo);
  test::WriteWholeFile(fileB, kTwo);
  test::WriteWholeFile(selected, "[General]\r\nLastComputerQueue=kept\r\n");
  // The selection is state shared by the whole process. It points at a third file, so an operation
  // that went through the selected file instead of its own list's file would change that text or
  // path and fail the last checks.
  SelectSecondProfile(selected);
  DeviceRegistry a(SpoolerFolder(), "Plot");
  DeviceRegistry b(folderB, "Plot");
  ASSERT_EQ(Load(a), 2);
  ASSERT_EQ(Load(b), 2);

  ASSERT_TRUE(manager::DeleteDevice(a, a.Entries[1], nullptr).Ok());
  // B is deleted in the first file and made the default in the second. Both files started from the
  // same text with the same names, so a change that reached the wrong one shows.
  ASSERT_TRUE(manager::SetDefaultDevice(b, DeviceEntry(b.Entries[1]), false).Ok());
  CommSettings* current = GetDeviceCommSettings(a, &a.Entries[0]);
  ASSERT_NE(current, nullptr);
  CommSettings edited = *current;
  edited.Baud = 19200;
  ASSERT_TRUE(manager::SaveDeviceSettings(a, a.Entries[0], *current, edited, {}).Ok());
  DeviceEntry c = test::ManagerTest::NewLocal("C", "/q/C");
  CommSettings line;
  line.Line = "COM3:";
  ASSERT_TRUE(manager::AddLocalDevice(b, c, line, nullptr).Ok());

  const ProfileFile fileA(SpoolerFile());
  const ProfileFile otherB(fileB);
  // Each value has its counterpart in the other file: the Baud of A is 19200 here and 9600 there,
  // the default is A here and B there, and the queues are A against A, B, C.
  EXPECT_EQ(fileA.AllKeys("\\\\TESTPC"), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(fileA.Has("\\\\TESTPC\\B", "Type"));
  EXPECT_EQ(fileA.Read("\\\\TESTPC\\A", "Baud"), "19200");
  EXPECT_EQ(fileA.Read("Default", "Queue"), "A");
  EXPECT_EQ(otherB.AllKeys("\\\\TESTPC"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(otherB.Read("\\\\TESTPC\\A", "Baud"), "9600");
  EXPECT_EQ(otherB.Read("\\\\TESTPC\\C", "Line"), "COM3:");
  EXPECT_EQ(otherB.Read("Default", "Queue"), "B");
  EXPECT_EQ(a.DeviceCount(), 1);
  EXPECT_EQ(b.DeviceCount(), 3);
  EXPECT_EQ(test::ReadWholeFile(selected), "[General]\r\nLastComputerQueue=kept\r\n");
  // The path is checked as well as the text: an operation that selected its own file for a while
  // and did not put the selection back would pass the check of the text alone.
  EXPECT_STREQ(VantProfile::m_nameSecondPath, selected.c_str());
  EXPECT_EQ(ReadProfileText("General", "LastComputerQueue"), "kept");
}

// A loaded device carries no server choice: a new printer for a LAN printer
// (a driver that sets no server) keeps the server the file names, and a
// fixed driver sets its own.
TEST_F(ChangeTest, ANewDriverStartsFromTheServerTheFileNames) {
  struct Case {
    const char* server;
    const char* driver;
    // Laser 2 and Other Laser leave the server as it was, whichever it is. Gerber replaces
    // Brisk.exe by Ferrow.exe, and HPGL-LIN replaces Ferrow.exe by KORVAL.EXE, so a fixed driver
    // wins also over another driver's server.
    const char* wanted;
  } const cases[] = {{"Brisk.exe", "Laser 2", "Brisk.exe"},
                     {"Brisk.exe", "Gerber", "Ferrow.exe"},
                     {"Quell.exe", "Other Laser", "Quell.exe"},
                     {"outrig", "Laser 2", "outrig"},
                     {"Ferrow.exe", "HPGL-LIN", "KORVAL.EXE"}};
  for (const Case& c : cases) {
    WriteSpoolerFile(std::string("[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nL=L on COM1:\r\n"
                                 "[\\\\TESTPC\\L]\r\nType=Plot\r\nDBFolder=/q/L\r\nDriverName=LAN Printer\r\n"
                                 "MachineModel=LAN Printer\r\nServer=") +
                     c.server + "\r\nLine=COM1:\r\nCDriver=Laser 1\r\n");
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 1) << c.server;
    DeviceEntry device = registry.Entries[0];  // a copy, as the command line holds it
    // The address is that of the copy, not of an entry in the list, so the settings have to be
    // found by what the entry says and not by where it lies.
    CommSettings* current = GetDeviceCommSettings(registry, &device);
    ASSERT_NE(current, nullptr);
    CommSettings edited = *current;
    edited.CDriver = c.driver;
    CommChoices offered;
    // The new printer must be among the choices handed to the save. With no choices given, an
    // unknown driver name is refused, as the NoSuchDriver case further down shows.
    offered.printers = {"Laser 1", "Laser 2", "Other Laser"};
    const manager::Result saved = manager::SaveDeviceSettings(registry, device, *current, edited, offered);
    ASSERT_TRUE(saved.Ok()) << c.server << " " << c.driver << ": " << manager::MessageOf(saved);
    EXPECT_EQ(ValueOf("\\\\TESTPC\\L", "Server"), c.wanted) << c.server << " " << c.driver;
    EXPECT_EQ(ValueOf("\\\\TESTPC\\L", "CDriver"), c.driver) << c.server;
  }
}

// Windows computers write queue names with '/': such a device is added,
// listed, edited and deleted like any other.
TEST_F(ChangeTest, AQueueNameWithASlashIsADeviceLikeAnyOther) {
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n");
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  Load(registry);
  // The folder is spelled without the slash, since in a path "Hall 2/Left" would mean a folder
  // Left inside Hall 2. Only the queue name keeps it.
  DeviceEntry entry = NewLocal("Hall 2/Left", "/q/Hall 2Left");
  CommSettings settings;
  settings.Line = "COM1:";
  settings.Baud = 9600;
  ASSERT_TRUE(manager::AddLocalDevice(registry, entry, settings, nullptr).Ok());
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Hall 2/Left", "Line"), "COM1:");

  // Loading a second list makes the name go through the file: the slash must come back unchanged
  // both from the queue list and from the section name.
  DeviceRegistry again(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(again), 1);
  DeviceEntry& listed = again.Entries[0];
  EXPECT_EQ(listed.Queue, "Hall 2/Left");
  CommSettings* current = GetDeviceCommSettings(again, &listed);
  ASSERT_NE(current, nullptr);
  CommSettings edited = *current;
  edited.Baud = 19200;
  ASSERT_TRUE(manager::SaveDeviceSettings(again, listed, *current, edited, {}).Ok());
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Hall 2/Left", "Baud"), "19200");
  // The delete gets a copy because `listed` refers to the list's own entry, which the delete takes
  // out.
  ASSERT_TRUE(manager::DeleteDevice(again, DeviceEntry(listed), nullptr).Ok());
  EXPECT_EQ(ValueOf("\\\\TESTPC\\Hall 2/Left", "Line"), "(none)");
}

// The properties' save checks a changed value by the rules `outrig settings`
// checks its values by: both refuse the same values and write nothing then;
// a value the device stores already is not asked again.
TEST_F(ChangeTest, SettingsTheRulesRefuseAreRefusedByTheSaveAndTheCommandLine) {
  struct Case {
    const char* key;
    const char* value;
    std::function<void(CommSettings&)> set;
    bool taken;
  };
  // The text and the function of a row must say the same thing: the function feeds the save, the
  // text feeds the command line and the check of what was stored. The TCP/IP rows are checked
  // although B is on COM2:, and 70000 lies above 65535, the highest port number there is.
  const Case cases[] = {
      {"Baud", "19200", [](CommSettings& s) { s.Baud = 19200; }, true},
      {"Baud", "12345", [](CommSettings& s) { s.Baud = 12345; }, false},
      {"Parity", "Mark", [](CommSettings& s) { s.Parity = "Mark"; }, false},
      {"DataBits", "5", [](CommSettings& s) { s.DataBits = 5; }, false},
      {"StopBits", "2", [](CommSettings& s) { s.StopBits = 2; }, true},
      {"Line", "LPT12:", [](CommSettings& s) { s.Line = "LPT12:"; }, false},
      {"Line", "TCP/IP", [](CommSettings& s) { s.Line = "TCP/IP"; }, true},
      {"CDriver", "NoSuchDriver", [](CommSettings& s) { s.CDriver = "NoSuchDriver"; }, false},
      {"CDriver", "Lectra", [](CommSettings& s) { s.CDriver = "Lectra"; }, true},
      {"TCPIPAddress", "bad host!", [](CommSettings& s) { s.TCPIPAddress = "bad host!"; }, false},
      {"TCPIPPort", "70000", [](CommSettings& s) { s.TCPIPPort = 70000; }, false},
  };
  // B stores a parity the rules do not offer: it is kept, not checked.
  const std::string file = std::string(kTwo) + "Parity=Space\r\n";
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + "=" + c.value;
    WriteSpoolerFile(file);
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 2) << what;
    DeviceEntry& b = registry.Entries[1];
    CommSettings* current = GetDeviceCommSettings(registry, &b);
    ASSERT_NE(current, nullptr) << what;
    CommSettings edited = *current;
    c.set(edited);
    const manager::Result saved = manager::SaveDeviceSettings(registry, b, *current, edited, {});
    EXPECT_EQ(saved.outcome, c.taken ? Outcome::Done : Outcome::SettingRefused) << what;
    if (c.taken) {
      EXPECT_NE(SpoolerText(), file) << what;
      EXPECT_EQ(ValueOf("\\\\TESTPC\\B", c.key), c.value) << what;
      // A TCP/IP device keeps no serial keys.
      if (std::string(c.key) != "Line") {
        EXPECT_EQ(ValueOf("\\\\TESTPC\\B", "Parity"), "Space") << what;
      }
    } else {
      EXPECT_EQ(SpoolerText(), file) << what;
      const std::string message = manager::MessageOf(saved);
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the device and the key. The refused value may stand anywhere after it,
      // as in "not '12345'".
      EXPECT_EQ(message.rfind("The settings of \\\\TESTPC\\B were not saved: " + std::string(c.key) + ": ", 0), 0u)
          << what << ": " << message;
      EXPECT_NE(message.find(std::string("not '") + c.value + "'"), std::string::npos) << what << ": " << message;
    }

    // The save may have changed the file, so the command line starts from the same text again.
    // `what` serves as its argument too, for example "Baud=19200".
    WriteSpoolerFile(file);
    const auto r = test::RunOutrig({"settings", "B", what, "--kind", "Plot", "--config", SpoolerFile()});
    // The program must agree with the save row by row: 0 where the value is taken, 2 where it is
    // refused.
    EXPECT_EQ(r.exitCode, c.taken ? 0 : 2) << what << "\n" << r.err;
    if (!c.taken) {
      EXPECT_EQ(SpoolerText(), file) << what;
    }
  }
}

}  // namespace
}  // namespace outrig
