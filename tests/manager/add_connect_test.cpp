// Adding a device of this computer and connecting another computer's queue:
// every refusal leaves the file as it was and takes back the folders and
// shares made for the device; a success is one replace of the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/comm_settings.h"
#include "manager/device_operations.h"
#include "registry/device_registry.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"

namespace outrig {
namespace {

using manager::Outcome;

// One device, Cutter, on this computer, TESTPC. A device stands in two places: a line in its
// computer's section lists it, and a section named after computer and queue defines it. The tests
// below rest on that split, as the listing decides whether a name is taken.
constexpr char kBase[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

// kBase with `queue` listed beside Cutter, as another process's add leaves it.
std::string Listed(const std::string& queue) {
  std::string file = kBase;
  // 13 is the length of Cutter=Plot with its CRLF, so the new line goes right below Cutter, still
  // inside the computer's section.
  file.insert(file.find("Cutter=Plot\r\n") + 13, queue + "=Plot\r\n");
  return file;
}

// Holds what a refused add has to take back: made_ is the record handed to AddLocalDevice, and
// shares_ notes in removed the shares that were taken away.
class AddConnectTest : public test::ManagerTest {
 protected:
  // The folders and shares the pages would have made for a device "New".
  void MakeForNew() {
    made_.folders = {QueueRoot(), QueueRoot() + "/New"};
    // The order in folders counts: create_directory makes one level, so the parent must come
    // before New.
    for (const auto& f : made_.folders) std::filesystem::create_directory(f);
    made_.shares = {"New"};
    made_.unownedShares = {"ZEQ"};
    // The section that a successful add marks with Shared=TRUE. An add that is given no record
    // writes no such mark.
    made_.sharedSection = "\\\\TESTPC\\New";
    made_.service = &shares_;
  }
  std::string QueueRoot() const { return sandbox_ / "queues"; }

  MadeForDevice made_;
  test::FakeShares shares_;
};

TEST_F(AddConnectTest, RefusedAddWritesNothingAndTakesBackWhatWasMade) {
  struct Case {
    const char* name;
    std::string queue;
    // Runs after the registry has loaded its list and before the add, to change the file, the file
    // layer or the registry in between. Empty when a row needs no such change.
    std::function<void(DeviceRegistry&, test::CountingFiles&)> meanwhile;  // after the list was read
    Outcome outcome;
    std::string message;
  };
  const std::string file = SpoolerFile();
  // In the third row the other process's device uses /elsewhere, so nothing made for this add is
  // in use and all of it goes. Its name differs in case, new against New, and still counts as the
  // same.
  const Case cases[] = {
      {"a name the file cannot hold",
       "Bad=Name",
       {},
       Outcome::NameRefused,
       "Device Bad=Name cannot be added: its name holds characters that the spooler configuration file cannot "
       "keep."},
      {"a device of that name is listed", "cUTTER", {}, Outcome::AlreadyExists, "Device cUTTER already exists."},
      {"another process added it meanwhile", "New",
       [this](DeviceRegistry&, test::CountingFiles&) {
         WriteSpoolerFile(Listed("new") + "[\\\\TESTPC\\new]\r\nType=Plot\r\nDBFolder=/elsewhere\r\n");
       },
       Outcome::AlreadyExists, "Device New already exists."},
      {"the file cannot be written", "New",
       [](DeviceRegistry&, test::CountingFiles& files) { files.refuseReplace = platform::FileError::AccessDenied; },
       Outcome::WriteFailed, "The spooler configuration file " + file + " could not be written: permission denied."},
      {"the registry has no kind", "New", [](DeviceRegistry& r, test::CountingFiles&) { r.Kind.clear(); },
       Outcome::NotReady, "Failed to connect to remote server."},
  };
  for (const auto& c : cases) {
    WriteSpoolerFile(kBase);
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 1) << c.name;
    MakeForNew();
    // shares_ lives through all the rows, so its record is emptied for each.
    shares_.removed.clear();
    test::CountingFiles files;
    // Declared after files and so destroyed before it: the layer put in force here must outlive
    // this object.
    test::Installed<platform::SetFiles> installed(&files);
    if (c.meanwhile) c.meanwhile(registry, files);
    // Taken after meanwhile has run, so a line written by the other process belongs to the text
    // that must stay.
    const std::string before = SpoolerText();

    DeviceEntry entry = NewLocal(c.queue, QueueRoot() + "/New");
    CommSettings settings;
    settings.Line = "COM1:";
    const manager::Result result = manager::AddLocalDevice(registry, entry, settings, &made_);
    installed.Restore();

    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(manager::MessageOf(result), c.message) << c.name;
    EXPECT_EQ(SpoolerText(), before) << c.name;
    EXPECT_EQ(registry.DeviceCount(), 1) << c.name;
    EXPECT_FALSE(std::filesystem::exists(QueueRoot())) << c.name << ": the folders made for it stay";
    EXPECT_EQ(shares_.removed, (std::vector<std::string>{"New", "ZEQ"})) << c.name;
    // The record itself is emptied as well, so the same folders and shares are not taken back a
    // second time.
    EXPECT_TRUE(made_.Empty()) << c.name;
  }
}

// Two adds of one name at once: the one that finds the other's device under
// the lock leaves the folder and share that device now uses.
TEST_F(AddConnectTest, LosingAddKeepsWhatTheWinningDeviceUses) {
  WriteSpoolerFile(kBase);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 1);
  MakeForNew();
  // Written after the load, so the registry does not know of New yet and only a fresh look at the
  // file finds it. DBFolder is the very folder made above and DBFolderRemote names the share New,
  // so both stay; ZEQ is not named there and goes.
  WriteSpoolerFile(Listed("New") + "[\\\\TESTPC\\New]\r\nType=Plot\r\nDBFolder=" + QueueRoot() +
                   "/New\r\nDBFolderRemote=\\\\TESTPC\\New\r\n");
  DeviceEntry entry = NewLocal("New", QueueRoot() + "/New");
  const manager::Result result = manager::AddLocalDevice(registry, entry, CommSettings{}, &made_);
  EXPECT_EQ(result.outcome, Outcome::AlreadyExists);
  EXPECT_TRUE(std::filesystem::is_directory(QueueRoot() + "/New"));
  EXPECT_EQ(shares_.removed, std::vector<std::string>{"ZEQ"});
}

TEST_F(AddConnectTest, AddWritesDeviceSettingsAndShareMarkInOneReplace) {
  WriteSpoolerFile(kBase);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 1);
  MakeForNew();
  test::CountingFiles files;
  test::Installed<platform::SetFiles> installed(&files);
  DeviceEntry entry = NewLocal("New", QueueRoot() + "/New");
  CommSettings settings;
  settings.Line = "COM2:";
  settings.CDriver = "HPGL-LIN";
  settings.Baud = 19200;
  const manager::Result result = manager::AddLocalDevice(registry, entry, settings, &made_);
  installed.Restore();

  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  // With a single replace no reader can find New listed without its settings or its Shared mark.
  EXPECT_EQ(files.replaces, 1);
  EXPECT_EQ(ValueOf("\\\\TESTPC", "New"), "New on COM2:");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "DBFolder"), QueueRoot() + "/New");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "Line"), "COM2:");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "Baud"), "19200");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "Shared"), "TRUE");
  EXPECT_TRUE(std::filesystem::is_directory(QueueRoot() + "/New"));
  EXPECT_TRUE(shares_.removed.empty());
  ASSERT_EQ(registry.DeviceCount(), 2);
  EXPECT_EQ(registry.CurrentIndex, 1);
  EXPECT_EQ(registry.Entries[1].Queue, "New");
  EXPECT_EQ(registry.GetChangeLevel(), 4);
}

// The file of the other computer, PC7. NoDriver lacks a DriverName, so connecting it must fail.
// PageX is quoted to hold its outer blanks: a copy that wrote the value bare would lose them on
// the next read.
constexpr char kPc7[] =
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter\r\nDriverName=Others\r\n"
    "MachineModel=Plotters\r\nPageX=\" 12 \"\r\n"
    "[\\\\PC7\\NoDriver]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\NoDriver\r\nMachineModel=Plotters\r\n";

TEST_F(AddConnectTest, ConnectWritesDefinitionAndListingInOneReplace) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  WriteSpoolerFile(kBase);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 1);
  // Built on the layer in force, and before the install below: platform::Files() is asked while it
  // still gives the layer that this one is to sit on.
  test::CountingFiles files(platform::Files());
  test::Installed<platform::SetFiles> installed(&files);
  DeviceEntry entry("PC7", "Cutter", false, true, "Plot");
  const manager::Result result = manager::ConnectRemoteQueue(registry, entry);
  installed.Restore();

  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  EXPECT_EQ(files.replaces, 1);
  // An empty value and not a missing key, for which ValueOf gives (none): the connect lists PC7
  // under [Computers] without the Local that TESTPC has.
  EXPECT_EQ(ValueOf("Computers", "PC7"), "");
  EXPECT_EQ(ValueOf("\\\\PC7", "Cutter"), "Plot");
  EXPECT_EQ(ValueOf("\\\\PC7\\Cutter", "DriverName"), "Others");
  EXPECT_EQ(ValueOf("\\\\PC7\\Cutter", "PageX"), " 12 ");
  ASSERT_EQ(registry.DeviceCount(), 2);
  EXPECT_TRUE(registry.Entries[1].IsRemote);
  EXPECT_EQ(registry.GetChangeLevel(), 4);
}

TEST_F(AddConnectTest, FailedConnectWritesNothing) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  struct Case {
    const char* name;
    std::string file;
    std::string computer, queue;
    bool refuseReplace;
    Outcome outcome;
  };
  // Cutter of PC7 is listed here but has no section of its own; the listing alone is enough to
  // refuse the connect.
  const std::string connected = std::string(kBase) + "[\\\\PC7]\r\nCutter=Plot\r\n";
  const Case cases[] = {
      {"the remote device has no driver", kBase, "PC7", "NoDriver", false, Outcome::RemoteUnreadable},
      {"the computer cannot be reached", kBase, "PC9", "Cutter", false, Outcome::RemoteUnreadable},
      {"the queue is connected already", connected, "PC7", "Cutter", false, Outcome::AlreadyExists},
      {"the file cannot be written", kBase, "PC7", "Cutter", true, Outcome::WriteFailed},
  };
  for (const auto& c : cases) {
    WriteSpoolerFile(c.file);
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    Load(registry);
    // Kept instead of a fixed number because the rows start from different files; what counts is
    // that a failed connect adds nothing.
    const int count = registry.DeviceCount();
    test::CountingFiles files(platform::Files());
    if (c.refuseReplace) files.refuseReplace = platform::FileError::Io;
    test::Installed<platform::SetFiles> installed(&files);
    DeviceEntry entry(c.computer, c.queue, false, true, "Plot");
    const manager::Result result = manager::ConnectRemoteQueue(registry, entry);
    installed.Restore();
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    if (c.refuseReplace) {
      // The file layer's reason reaches the message.
      EXPECT_EQ(manager::MessageOf(result),
                "The spooler configuration file " + SpoolerFile() +
                    " could not be written: " + platform::FileErrorText(platform::FileError::Io) + ".")
          << c.name;
    }
    EXPECT_EQ(SpoolerText(), c.file) << c.name;
    EXPECT_EQ(registry.DeviceCount(), count) << c.name;
  }
}

}  // namespace
}  // namespace outrig

namespace outrig {
namespace {

// A section without a listing is a leftover, not a device: the add and the
// connect of its name go ahead and put the new device in its place, in the
// same replace; a listed device of the name still refuses them.
TEST_F(AddConnectTest, ALeftoverSectionIsReplacedByTheNewDevice) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  // Both leftovers differ in case from the names added below, and each holds a key the new device
  // does not get, Shared and Stale. Those keys show whether the old section was replaced or merely
  // merged.
  const std::string leftovers = std::string(kBase) +
                                "[\\\\TESTPC\\new]\r\nType=Plot\r\nDBFolder=/old\r\nLine=COM9:\r\nShared=TRUE\r\n"
                                "[\\\\PC7\\cutter]\r\nType=Plot\r\nDriverName=Mine\r\nMachineModel=Own\r\nStale=1\r\n";
  WriteSpoolerFile(leftovers);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  // One device still: the two sections without a listing are not loaded.
  ASSERT_EQ(Load(registry), 1);

  test::CountingFiles files(platform::Files());
  CommSettings settings;
  settings.Line = "COM2:";
  {
    const test::Installed<platform::SetFiles> counting(&files);
    DeviceEntry entry = NewLocal("New", QueueRoot() + "/New");
    // With a null record nothing asks for the Shared mark, so a Shared=TRUE found afterwards could
    // only come from the leftover.
    const manager::Result added = manager::AddLocalDevice(registry, entry, settings, nullptr);
    ASSERT_TRUE(added.Ok()) << manager::MessageOf(added);
    DeviceEntry remote("PC7", "Cutter", false, true, "Plot");
    const manager::Result connected = manager::ConnectRemoteQueue(registry, remote);
    ASSERT_TRUE(connected.Ok()) << manager::MessageOf(connected);
  }
  EXPECT_EQ(files.replaces, 2) << "each in one replace";

  EXPECT_EQ(ValueOf("\\\\TESTPC", "New"), "New on COM2:");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "DBFolder"), QueueRoot() + "/New");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "Line"), "COM2:");
  EXPECT_EQ(ValueOf("\\\\TESTPC\\New", "Shared"), "(none)") << "nothing of the leftover stays";
  EXPECT_EQ(ValueOf("\\\\PC7", "Cutter"), "Plot");
  EXPECT_EQ(ValueOf("\\\\PC7\\Cutter", "DriverName"), "Others");
  EXPECT_EQ(ValueOf("\\\\PC7\\Cutter", "Stale"), "(none)");
  EXPECT_EQ(registry.DeviceCount(), 3);

  // Listed now: a second add or connect of the names is refused.
  const std::string before = SpoolerText();
  // In lower case, so the refusal also shows that the listed New is matched without regard to
  // case.
  DeviceEntry again = NewLocal("new", QueueRoot() + "/new");
  EXPECT_EQ(manager::AddLocalDevice(registry, again, settings, nullptr).outcome, Outcome::AlreadyExists);
  DeviceEntry remoteAgain("PC7", "Cutter", false, true, "Plot");
  EXPECT_EQ(manager::ConnectRemoteQueue(registry, remoteAgain).outcome, Outcome::AlreadyExists);
  EXPECT_EQ(SpoolerText(), before);
}

}  // namespace
}  // namespace outrig
