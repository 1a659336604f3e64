// A Windows peer's ordinary file served for real by PC7's smbd (SMB2): a LAN
// printer whose communication driver is a printer connection, a model with
// '/', a server program with a blank. Listed, connected and copied byte for
// byte, whatever the case of the file's name on the share and whether PC7 is
// reached by its name or by its address.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/processes/command_runner.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;

// The source doubles each backslash, so the heading of the first device reads [\\PC7\Cutter] in
// the file. Cutter must stay the first section with DriverName=Gerber, since a test below replaces
// the first occurrence of that text. Bad has a path as its DriverName and is the one device that
// must be refused.
constexpr char kWindowsPeerFile[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\nBad=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=GTX 40/48 Cutter\r\nServer=Vant Plot.exe\r\nCDriver=Gerber\r\n"
    "[\\\\PC7\\Laser]\r\nType=Print\r\nDBFolder=C:\\Zeq\\Queue\\Laser\r\nDBFolderRemote=\\\\PC7\\Laser\r\n"
    "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nServer=Brisk.exe\r\nCDriver=\\\\PRINTSRV\\Laser 2\r\n"
    "RipQueue=Laser_Rip\r\nModelPath=C:\\Models\\laser\r\n"
    "[\\\\PC7\\Laser_Rip]\r\nType=Rip\r\nDBFolder=C:\\Zeq\\Queue\\Laser\r\n"
    "[\\\\PC7\\Bad]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Bad\r\nDriverName=..\\..\\evil\r\nMachineModel=M\r\n";

// The spellings a Windows peer's share may hold the file in.
const char* const kFileNames[] = {"Zeq.ini", "ZEQ.ini", "ZEQ.INI"};

class WindowsPeerTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    if (IsSkipped()) return;
    name_ = std::make_unique<test::ScopedEnv>("OUTRIG_COMPUTER_NAME", "TESTPC");
    config_ = home() / "Zeq.ini";
  }
  void TearDown() override {
    // The sandbox is touched only if the test was not skipped. name_ is reset either way, which
    // does nothing when it was never set, and before the base class takes its own environment
    // down.
    if (!IsSkipped()) {
      for (const char* n : kFileNames) sandbox().RemoveZeqFile(n);
    }
    name_.reset();
    test::SmbTest::TearDown();
  }
  void Serve(const char* fileName) {
    // On a file system that tells case apart, the three spellings are three files. Removing them
    // all first leaves just the one under test, so an older spelling cannot answer in its place.
    for (const char* n : kFileNames) sandbox().RemoveZeqFile(n);
    sandbox().PutZeqFile(fileName, kWindowsPeerFile);
  }
  // args must start with the subcommand, which is looked at before the program is put in front of
  // it. {"connect", "PC7", "Cutter"} becomes the program, connect, PC7, Cutter, --config and the
  // path of config_.
  platform::CommandResult Outrig(std::vector<std::string> args) {
    // `remote` reads no spooler file of this computer.
    if (args[0] != "remote") args.insert(args.end(), {"--config", config_});
    args.insert(args.begin(), OUTRIG_PROGRAM);
    return platform::ProcessRunner().Run(args, 60s);
  }

  std::unique_ptr<test::ScopedEnv> name_;
  std::string config_;
};

TEST_F(WindowsPeerTest, OrdinaryValuesAreListedConnectedAndCopiedByNameOrAddressInAnyCase) {
  for (const char* fileName : kFileNames) {
    for (const std::string computer : {"PC7", "127.0.0.1"}) {
      SCOPED_TRACE(std::string(fileName) + " reached as " + computer);
      Serve(fileName);
      // Written anew in each of the six rounds, so that devices connected in one round are not
      // found already there in the next.
      test::WriteWholeFile(config_, "[Computers]\r\nTESTPC=Local\r\n");

      auto plot = Outrig({"remote", computer, "--json"});
      EXPECT_EQ(plot.exitCode, 0) << plot.err;
      // The computer is named as it was asked for, by name or address, while notOffered names it
      // PC7, as the file does. Without --kind only plot queues are listed, so neither Laser nor
      // Laser_Rip appears.
      EXPECT_EQ(plot.out, "{\"computer\": \"" + computer +
                              "\", \"found\": true, \"queues\": [{\"queue\": \"Cutter\", \"image\": 1}], "
                              "\"notOffered\": [{\"computer\":\"PC7\",\"queue\":\"Bad\",\"reason\":\"its DriverName "
                              "'..\\\\..\\\\evil' is not a bare file name, and a file here is named by it\"}]}\n");
      // The same refusal as text for people: here the backslashes are single, while the JSON above
      // carries them escaped.
      EXPECT_NE(plot.err.find("\\\\PC7\\Bad is not offered: its DriverName '..\\..\\evil' is not a bare file name"),
                std::string::npos)
          << plot.err;
      auto print = Outrig({"remote", computer, "--kind", "print"});
      EXPECT_EQ(print.exitCode, 0) << print.err;
      EXPECT_EQ(print.out, "Laser\n");

      auto cutter = Outrig({"connect", computer, "Cutter"});
      ASSERT_EQ(cutter.exitCode, 0) << cutter.err;
      auto laser = Outrig({"connect", computer, "Laser", "--kind", "print"});
      ASSERT_EQ(laser.exitCode, 0) << laser.err;
      auto bad = Outrig({"connect", computer, "Bad"});
      EXPECT_EQ(bad.exitCode, 1);
      EXPECT_NE(bad.err.find("\\\\PC7\\Bad is not offered"), std::string::npos) << bad.err;

      const std::string file = test::ReadWholeFile(config_);
      const std::string section = "[\\\\" + computer;
      // Searched for as one run of text, this also fixes the order of the lines and shows that the
      // peer's DBFolder lines do not come between Type and DriverName.
      EXPECT_NE(file.find(section + "\\Cutter]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=GTX 40/48 Cutter\r\n"
                                    "Server=Vant Plot.exe\r\nCDriver=Gerber\r\n"),
                std::string::npos)
          << file;
      EXPECT_NE(file.find(section + "\\Laser]\r\nType=Print\r\nDriverName=LAN Printer\r\nMachineModel=LAN Printer\r\n"
                                    "Server=Brisk.exe\r\nCDriver=\\\\PRINTSRV\\Laser 2\r\n"),
                std::string::npos)
          << file;

      // Connected, both are listed with their values; nothing is withheld.
      auto list = Outrig({"list", "--json"});
      EXPECT_EQ(list.exitCode, 0) << list.err;
      EXPECT_NE(list.out.find("\"model\":\"GTX 40/48 Cutter\""), std::string::npos) << list.out;
      // Bad was refused when connecting and so never entered the local file; that is why
      // notOffered is empty here although the peer still lists it.
      EXPECT_NE(list.out.find("\"unreachable\":[],\"notOffered\":[]"), std::string::npos) << list.out;
      auto settings = Outrig({"show", "Laser", "--computer", computer, "--kind", "print"});
      EXPECT_EQ(settings.exitCode, 0) << settings.err;
      EXPECT_NE(settings.out.find("\\\\PRINTSRV\\Laser 2"), std::string::npos) << settings.out;
    }
  }
}

// A connected device that its computer's file no longer holds whole stays in
// sight: `list` names it and says why.
TEST_F(WindowsPeerTest, AConnectedDeviceThatCanNoLongerBeReadIsListedWithItsReason) {
  Serve("Zeq.ini");
  // The local file names two connected devices. Cutter is in the peer's file but is about to get
  // an unusable DriverName, and Gone has no section there at all, which gives the two different
  // reasons.
  test::WriteWholeFile(config_, "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n[\\\\PC7]\r\nCutter=Plot\r\nGone=Plot\r\n");
  std::string changed = kWindowsPeerFile;
  // 17 is the length of "DriverName=Gerber", 11 characters up to the equals sign and 6 after it.
  // The CDriver line and the other devices stay as they were.
  changed.replace(changed.find("DriverName=Gerber"), 17, "DriverName=C:\\Drivers\\Gerber");
  sandbox().PutZeqFile("Zeq.ini", changed);
  auto list = Outrig({"list", "--json"});
  // Devices that cannot be read are reported, but they do not make the command fail.
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("\"notOffered\":[{\"computer\":\"PC7\",\"queue\":\"Cutter\",\"reason\":\"its DriverName "
                          "'C:\\\\Drivers\\\\Gerber' is not a bare file name, and a file here is named by it\"},"
                          "{\"computer\":\"PC7\",\"queue\":\"Gone\",\"reason\":\"the file of computer PC7 no longer "
                          "holds the device section \\\\\\\\PC7\\\\Gone\"}]"),
            std::string::npos)
      << list.out;
  // Without --json the reasons go to the error output, each with the command's name in front,
  // apart from the list itself.
  auto text = Outrig({"list"});
  EXPECT_NE(text.err.find("outrig list: \\\\PC7\\Cutter is not offered: its DriverName 'C:\\Drivers\\Gerber'"),
            std::string::npos)
      << text.err;
  EXPECT_NE(text.err.find("outrig list: \\\\PC7\\Gone is not offered"), std::string::npos) << text.err;
}

}  // namespace
}  // namespace outrig
