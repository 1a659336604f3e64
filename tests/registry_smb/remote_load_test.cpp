/*
 * Runs a device registry against a served computer, PC7, and a set of computers that cannot be
 * read. The fixture gives this process the name TESTPC, routes remote paths to SMB and puts PC7's
 * spooler file on its share, while each test keeps its own local Zeq.ini in a temporary folder.
 * One test loads a prepared local file and checks which devices and computers come out. The other
 * starts without a local file, adds a device, then copies its definition, reading the results back
 * through the selected profile.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "config/profile.h"
#include "config/spooler_file.h"
#include "platform/files/file_system.h"
#include "platform/smb/smb_file_system.h"
#include "registry/device_registry.h"
#include "tests/support/installed.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

// The two queues differ where it matters: Cutter7 has a DBFolderRemote and so counts as shared,
// while Bare7 has none and can be neither loaded nor connected.
constexpr char kPc7File[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n"
    "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter7\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nCDriver=Gerber\r\nBite=12\r\n"
    "[\\\\PC7\\Bare7]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

class RemoteLoadTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the lines
    // below would run without a sandbox.
    if (IsSkipped()) return;
    name_ = std::make_unique<test::ScopedEnv>("OUTRIG_COMPUTER_NAME", "TESTPC");
    // The local spooler configuration file lives under the public folder.
    std::filesystem::create_directories(home() / "Public");
    UseSmbFiles();
    sandbox().PutZeqFile("Zeq.ini", kPc7File);
  }
  void TearDown() override {
    name_.reset();
    test::SmbTest::TearDown();
  }
  std::string SpoolerFile() const { return spool_.path() + "/Zeq.ini"; }

  test::TempFolder spool_;
  std::unique_ptr<test::ScopedEnv> name_;
};

TEST_F(RemoteLoadTest, DevicesOfReachableComputersLoadAndTheOthersAreListed) {
  // The order counts: the registry is expected to list unreachable computers in the order the file
  // names them, and the final comparison is element by element.
  std::vector<std::string> dead = {test::kNoZeqSharePc, test::kSilentPc, test::kOffPc, test::kUnknownPc};
  for (const auto& pc : test::DeadComputers()) dead.push_back(pc);
  std::string computers = "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n";
  std::string sections = "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n";
  for (const auto& pc : dead) {
    computers += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nQ=Plot\r\n";
  }
  test::WriteWholeFile(SpoolerFile(), computers + sections);

  DeviceRegistry r(spool_.path(), "Plot");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Load(r), 1);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("load_ms", static_cast<int>(ms));
  std::printf("Load over %zu dead computers took %lld ms\n", dead.size(), static_cast<long long>(ms));

  ASSERT_EQ(r.DeviceCount(), 1);
  const DeviceEntry expected("Cutter7", "", "\\\\PC7\\Cutter7", "Gerber", "Gerber", "", false, "PC7", true, "", "Plot");
  EXPECT_EQ(r.Entries[0], expected);
  // PC7 for its unshared Bare7 (its own file lists it), then each dead one.
  std::vector<std::string> listed = {"PC7"};
  listed.insert(listed.end(), dead.begin(), dead.end());
  EXPECT_EQ(r.UnreachableComputers, listed);
}

TEST_F(RemoteLoadTest, ConnectingARemoteDeviceCopiesItsDefinition) {
  DeviceRegistry r(spool_.path(), "Plot");
  DeviceEntry e("PC7", "Cutter7", false, true, "");
  EXPECT_EQ(AddDevice(r, e), 1);
  EXPECT_EQ(e.DBFolderRemote, "\\\\PC7\\Cutter7");
  SelectSecondProfile(SpoolerFile());
  // The default tells an empty value from an absent key: connecting writes "PC7=" with nothing
  // after it, which must read as "" and not as "(missing)".
  EXPECT_EQ(ReadProfileText("Computers", "PC7", "(missing)"), "");
  EXPECT_EQ(ReadProfileText("\\\\PC7", "Cutter7"), "Plot");

  DeviceEntry bare("PC7", "Bare7", false, true, "");
  EXPECT_EQ(AddDevice(r, bare), -1) << "an unshared queue cannot be connected";

  ASSERT_TRUE(CopyDeviceDefinition("Cutter7", "\\\\PC7"));
  // Profile reads go to the file selected last, so the local file has to be selected before the
  // copied keys are checked.
  SelectSecondProfile(LocalSpoolerFilePath());
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "Server"), "Ferrow.exe");
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "Bite"), "12");
  // PC7's file has no CRLF key, yet the copy holds one with an empty value.
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "CRLF", "(missing)"), "");
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "DBFolderRemote", "(missing)"), "(missing)")
      << "only the definition keys are copied";
}

}  // namespace
}  // namespace outrig
