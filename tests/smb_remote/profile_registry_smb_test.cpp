// Another computer's spooler configuration file read through the profile
// layer and loaded into a registry, as the module does it, against smbd.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "config/profile.h"
#include "platform/files/file_system.h"
#include "platform/smb/smb_file_system.h"
#include "registry/device_registry.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/smb_fixture.h"

namespace outrig::test {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

constexpr char kPc7File[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n"
    "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter7\r\n"
    "DBFolderRemote=\\\\PC7\\Cutter7\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "[\\\\PC7\\Bare7]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

class ProfileRegistrySmbTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    profile_ = std::make_unique<ProfileSandbox>("TESTPC");
    sandbox().InstallCredentials(profile_->Home() + "/.config");
    UseSmbFiles();
  }
  void TearDown() override {
    profile_.reset();
    if (SmbSandbox::Get()) SmbSandbox::Get()->RemoveZeqFile("Zeq.ini");
    SmbTest::TearDown();
  }
  std::string SpoolerFolder() const { return *profile_ / "spool"; }

  std::unique_ptr<ProfileSandbox> profile_;
};

TEST_F(ProfileRegistrySmbTest, ProfileReadsComeFromTheOtherComputersFile) {
  sandbox().PutZeqFile("Zeq.ini", kPc7File);
  SelectSecondProfile(std::string("\\\\PC7\\ZEQ\\Zeq.ini"));
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "DriverName"), "Gerber");
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Cutter7", "DBFolderRemote"), "\\\\PC7\\Cutter7");
  EXPECT_EQ(ReadProfileKeys("\\\\PC7"), (std::vector<std::string>{"Cutter7", "Bare7"}));
  EXPECT_EQ(ReadProfileText("\\\\PC7\\Nothing", "Type", "none"), "none");

  // A changed file on the other computer is read again, not served stale.
  sandbox().PutZeqFile("Zeq.ini", std::string(kPc7File) + "[\\\\PC7\\New7]\r\nType=Print\r\n");
  SelectSecondProfile(std::string("\\\\PC7\\ZEQ\\Zeq.ini"));
  EXPECT_EQ(ReadProfileText("\\\\PC7\\New7", "Type"), "Print");

  // Writing to the other computer's file is refused; the file stays as it was.
  EXPECT_FALSE(WriteProfileText("\\\\PC7\\Cutter7", "DriverName", "Changed"));
  EXPECT_EQ(ReadWholeFile(sandbox().ZeqFolder() + "/Zeq.ini"),
            std::string(kPc7File) + "[\\\\PC7\\New7]\r\nType=Print\r\n");
}

// The parsed file stays cached over SMB while it is unchanged: its stamp
// is stable from one look to the next.
TEST_F(ProfileRegistrySmbTest, AnUnchangedRemoteFileIsNotReadAgain) {
  sandbox().PutZeqFile("Zeq.ini", kPc7File);
  // An hour old: a time so young that file systems could still round it is not
  // trusted by the cache, and this test is about the stamp, not the age.
  const std::string local = sandbox().ZeqFolder() + "/Zeq.ini";
  std::filesystem::last_write_time(local, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  CountingFiles counting(platform::SmbFiles());
  const Installed<platform::SetRemoteFiles> installedCounting(&counting);
  int readsOfFirstRound = 0;
  for (int round = 0; round < 2; ++round) {
    SelectSecondProfile(std::string("\\\\PC7\\ZEQ\\Zeq.ini"));
    for (const char* key : {"Type", "DBFolder", "DBFolderRemote", "DriverName", "MachineModel"}) {
      EXPECT_FALSE(ReadProfileText("\\\\PC7\\Cutter7", key).empty()) << key << " round " << round;
    }
    if (round == 0) readsOfFirstRound = counting.reads;
    // Past the engine's one-second window, so the next round checks the stamp again.
    if (round == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
  EXPECT_GE(readsOfFirstRound, 1);
  EXPECT_EQ(counting.reads, readsOfFirstRound) << "later rounds read the unchanged file again";
}

TEST_F(ProfileRegistrySmbTest, AMissingShareReadsAsEmpty) {
  SelectSecondProfile(std::string("\\\\PC8\\ZEQ\\Zeq.ini"));
  EXPECT_EQ(ReadProfileText("Computers", "PC8", "default"), "default");
  EXPECT_TRUE(ReadProfileKeys("Computers").empty());
}

// The loading figure: a spooler file whose Computers list ten computers that
// never answer, and PC7, loads in about one time-out, not ten.
TEST_F(ProfileRegistrySmbTest, TenDeadComputersLoadInAboutOneTimeOut) {
  sandbox().PutZeqFile("Zeq.ini", kPc7File);
  std::string computers = "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n";
  // Only the shared queue of PC7: an unshared one would list PC7 as unreachable.
  std::string sections = "[\\\\PC7]\r\nCutter7=Plot\r\n";
  for (const auto& pc : DeadComputers()) {
    computers += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nCut" + pc + "=Plot\r\n";
  }
  std::filesystem::create_directories(SpoolerFolder());
  WriteWholeFile(SpoolerFolder() + "/Zeq.ini", computers + sections);

  DeviceRegistry registry(SpoolerFolder(), "Plot");
  const auto t0 = Clock::now();
  const int count = Load(registry);
  const long long ms = MsSince(t0);
  RecordProperty("load_ms", std::to_string(ms));
  std::printf("Load with 10 dead computers and PC7: %lld ms (time-out 1000 ms)\n", ms);
  EXPECT_LT(ms, 3 * 1000);

  ASSERT_EQ(count, 1);
  EXPECT_EQ(registry.Entries[0].Queue, "Cutter7");
  EXPECT_EQ(registry.Entries[0].Computer, "PC7");
  EXPECT_TRUE(registry.Entries[0].IsRemote);
  EXPECT_EQ(registry.Entries[0].DBFolderRemote, "\\\\PC7\\Cutter7");
  EXPECT_EQ(registry.Entries[0].DriverName, "Gerber");
  EXPECT_EQ(registry.UnreachableComputers, DeadComputers());
}

}  // namespace
}  // namespace outrig::test
