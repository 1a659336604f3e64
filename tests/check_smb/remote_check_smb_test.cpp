// The checks of other computers over real SMB: a computer that answers and
// still offers the connected queue, one that no longer offers a queue, and
// computers that are off, silent, unknown or without a ZEQ share, all asked
// side by side.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "check/check.h"
#include "manager/repairs.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

// PC7's own file: Cutter7 is shared; Bare7 is not (no DBFolderRemote).
constexpr char kPc7File[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n"
    "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter7\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nCDriver=Gerber\r\n"
    "[\\\\PC7\\Bare7]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

std::string Definition(const std::string& pc, const std::string& queue) {
  return "[\\\\" + pc + "\\" + queue +
         "]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
         "Server=Ferrow.exe\r\nCDriver=Gerber\r\n";
}

class RemoteCheckSmbTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    BecomeComputer("TESTPC");
    sandbox().PutZeqFile("Zeq.ini", kPc7File);
  }
  std::string File() const { return spool_.path() + "/Zeq.ini"; }
  test::TempFolder spool_;
};

TEST_F(RemoteCheckSmbTest, ComputersThatDoNotAnswerAndQueuesNoLongerOfferedAreFound) {
  std::vector<std::string> dead = {test::kNoZeqSharePc, test::kSilentPc, test::kOffPc, test::kUnknownPc};
  for (const auto& pc : test::DeadComputers()) dead.push_back(pc);
  std::string computers = "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n";
  std::string sections =
      "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n" + Definition("PC7", "Cutter7") + Definition("PC7", "Bare7");
  for (const auto& pc : dead) {
    computers += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nQ=Plot\r\n" + Definition(pc, "Q");
  }
  test::WriteWholeFile(File(), computers + sections);

  check::Options options;
  options.spoolerFile = File();
  options.bus = false;
  const auto start = std::chrono::steady_clock::now();
  const check::Report report = check::RunChecks(options);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("check_ms", static_cast<int>(ms));
  std::printf("check over %zu dead computers took %lld ms\n", dead.size(), static_cast<long long>(ms));

  std::vector<std::string> unreachable;
  const check::Finding* gone = nullptr;
  for (const auto& f : report.findings) {
    if (f.id == "computer-unreachable") unreachable.push_back(f.section);
    if (f.id == "remote-queue-gone") gone = &f;
    EXPECT_NE(f.device, "\\\\PC7\\Cutter7") << f.id << ": " << f.message;
  }
  std::vector<std::string> expected;
  for (const auto& pc : dead) expected.push_back("\\\\" + pc);
  EXPECT_EQ(unreachable, expected);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->device, "\\\\PC7\\Bare7");

  // Its repair takes the queue out of this file and leaves the rest alone.
  ASSERT_EQ(manager::ApplyRepair(options, *gone).result, check::ApplyResult::Applied);
  std::string after = computers + "[\\\\PC7]\r\nCutter7=Plot\r\n" + Definition("PC7", "Cutter7");
  for (const auto& pc : dead) after += "[\\\\" + pc + "]\r\nQ=Plot\r\n" + Definition(pc, "Q");
  EXPECT_EQ(test::ReadWholeFile(File()), after);
}

}  // namespace
}  // namespace outrig
