// A batch of adds: every device in one replace of the file, or, at the first
// refusal, none of them, the list and the file as they were.

#include <gtest/gtest.h>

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

// One device, Cutter, on TESTPC. The tests count on it: a load must give 1, so a batch of three
// ends at 4 and a refused batch stays at 1.
constexpr char kBase[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

class BatchAddTest : public test::ManagerTest {
 protected:
  // Keeps the order of the names given. Folder and line are filled in the same way for each, so
  // the cases below differ only in their queue names.
  static std::vector<manager::NewLocalDevice> Devices(const std::vector<std::string>& queues) {
    std::vector<manager::NewLocalDevice> out;
    for (const std::string& q : queues) {
      manager::NewLocalDevice d{NewLocal(q, "/q/" + q), CommSettings{}};
      d.settings.Line = "COM1:";
      out.push_back(d);
    }
    return out;
  }
};

TEST_F(BatchAddTest, EveryDeviceIsWrittenInOneReplace) {
  WriteSpoolerFile(kBase);
  DeviceRegistry registry(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(registry), 1);
  std::vector<manager::NewLocalDevice> devices = Devices({"Plotter A", "Plotter B", "Engraver"});
  test::CountingFiles files;
  // Installed after the load and taken out before the file is read back, so the count covers only
  // what AddLocalDevices does.
  test::Installed<platform::SetFiles> counting(&files);
  const manager::Result result = manager::AddLocalDevices(registry, devices);
  counting.Restore();

  ASSERT_TRUE(result.Ok()) << manager::MessageOf(result);
  EXPECT_EQ(files.replaces, 1);
  ASSERT_EQ(registry.DeviceCount(), 4);
  EXPECT_EQ(registry.Entries.back().Queue, "Engraver");
  for (const char* q : {"Plotter A", "Plotter B", "Engraver"}) {
    EXPECT_EQ(ValueOf("\\\\TESTPC", q), std::string(q) + " on COM1:") << q;
    EXPECT_EQ(ValueOf(std::string("\\\\TESTPC\\") + q, "Line"), "COM1:") << q;
  }
  // A second list reads the file from the start, so the 4 shows that the devices are in the file
  // and not only in the first list's memory.
  DeviceRegistry again(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(again), 4);
}

TEST_F(BatchAddTest, ARefusalWritesNoneOfTheBatch) {
  struct Case {
    const char* name;
    std::vector<std::string> queues;
    std::function<void(test::CountingFiles&)> meanwhile;  // after the list was read
    Outcome outcome;
    std::string subject;
  };
  // An acceptable name stands first in each batch, so adding one by one would leave "New" behind
  // and fail the comparison of the text. Names match without regard to case ("cUTTER" is Cutter,
  // "NEW" is New), and the subject keeps the caller's spelling.
  const Case cases[] = {
      {"a device of the list, in another case", {"New", "cUTTER"}, {}, Outcome::AlreadyExists, "cUTTER"},
      {"the same name twice in the batch", {"New", "Other", "NEW"}, {}, Outcome::AlreadyExists, "NEW"},
      {"a name the file cannot hold", {"New", "Bad=Name"}, {}, Outcome::NameRefused, "Bad=Name"},
      {"another process listed it meanwhile",
       {"New", "Late"},
       [this](test::CountingFiles&) {
         // The list in memory still knows only Cutter, so this refusal can come only from reading
         // the file again during the add.
         WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\nlate=Plot\r\n");
       },
       Outcome::AlreadyExists,
       "Late"},
      {"the file cannot be written",
       {"New", "Other"},
       [](test::CountingFiles& files) { files.refuseReplace = platform::FileError::AccessDenied; },
       Outcome::WriteFailed,
       SpoolerFile()},
  };
  for (const Case& c : cases) {
    WriteSpoolerFile(kBase);
    DeviceRegistry registry(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(registry), 1) << c.name;
    const int changeLevel = registry.GetChangeLevel();
    test::CountingFiles files;
    test::Installed<platform::SetFiles> counting(&files);
    // An empty std::function throws when it is called, so the cases that leave it out as {} must
    // skip the call.
    if (c.meanwhile) c.meanwhile(files);
    // Taken after the other process's write, which has to survive the refusal: with "Late", the
    // text to keep is the one holding "late=Plot", not kBase.
    const std::string before = SpoolerText();
    std::vector<manager::NewLocalDevice> devices = Devices(c.queues);
    const manager::Result result = manager::AddLocalDevices(registry, devices);
    counting.Restore();

    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(result.subject, c.subject) << c.name;
    EXPECT_EQ(SpoolerText(), before) << c.name;
    ASSERT_EQ(registry.DeviceCount(), 1) << c.name;
    EXPECT_EQ(registry.Entries[0].Queue, "Cutter") << c.name;
    EXPECT_EQ(registry.GetChangeLevel(), changeLevel) << c.name;
  }
}

}  // namespace
}  // namespace outrig
