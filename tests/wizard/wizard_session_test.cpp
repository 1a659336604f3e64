// The sheet's toolkit-free model: which entry and settings record the pages
// work on in each mode, and what a cancel after the pages were done keeps.

#include "wizard/wizard_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "registry/device_comm.h"
#include "resources/string_table.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

using wizard::WizardSession;

// A spooler file with one computer and one device. The tests rely on its name Cutter, its type
// Plot and its baud rate of 19200.
constexpr char kFile[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Line=COM2:\r\nBaud=19200\r\n";

class WizardSessionTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the registry already knows the spool path, but
  // the file has to be written before Load can read it.
  WizardSessionTest() {
    std::filesystem::create_directories(sandbox_ / "spool");
    WriteWholeFile(sandbox_ / "spool/Zeq.ini", kFile);
    Load(registry_);
  }
  // Must be declared before registry_, whose initialiser uses the sandbox's path.
  ProfileSandbox sandbox_;
  DeviceRegistry registry_{sandbox_ / "spool", "Plot"};
};

TEST_F(WizardSessionTest, AddModeWorksOnAnEntryAndARecordOfItsOwn) {
  WizardSession session(&registry_, nullptr);
  EXPECT_EQ(session.Mode(), wizard::PageMode::Add);
  ASSERT_NE(session.CurrentEntry(), nullptr);
  EXPECT_EQ(session.CurrentEntry()->Type, "Plot");
  EXPECT_EQ(registry_.DeviceCount(), 1) << "the entry is not the registry's";
  ASSERT_NE(session.Settings(), nullptr);
  // In add mode the record starts with default values, not with those of the Cutter device in the
  // registry.
  EXPECT_TRUE(*session.Settings() == CommSettings{});
  EXPECT_TRUE(session.IsKind("PLOT"));
  EXPECT_TRUE(session.NameInUse("cutter")) << "case ignored";
  EXPECT_FALSE(session.NameInUse("Laser"));

  // A cancel before the pages were done keeps the entry; after, drops it.
  session.DropReadyEntry();
  EXPECT_NE(session.CurrentEntry(), nullptr);
  // Marking the device as ready is what makes the next DropReadyEntry take effect; the same call
  // just above left the entry alone.
  session.MarkDeviceReady();
  session.DropReadyEntry();
  EXPECT_EQ(session.CurrentEntry(), nullptr);
  EXPECT_TRUE(session.NameInUse("Laser")) << "no entry: no name is free";
}

TEST_F(WizardSessionTest, PropertiesModeWorksOnTheCurrentDeviceAndItsRecord) {
  const std::string computer = "TESTPC";
  // Properties mode takes the device that is current when the session is built, so the selection
  // has to come first.
  ASSERT_GE(registry_.FindAndSelect("Cutter", &computer), 0);
  WizardSession session(&registry_, nullptr, WizardSession::PropertiesMode{});
  EXPECT_EQ(session.Mode(), wizard::PageMode::Properties);
  EXPECT_EQ(session.CurrentEntry(), registry_.CurrentEntry());
  ASSERT_NE(session.Settings(), nullptr);
  // Comparing the pointers shows that the session shares the record, so its changes reach the
  // registry directly.
  EXPECT_EQ(session.Settings(), registry_.Settings.get()) << "the registry's own record";
  EXPECT_EQ(session.Settings()->Baud, 19200);
  EXPECT_FALSE(session.IsGenericDriver());
  session.Prepare();
  EXPECT_EQ(session.CurrentEntry(), registry_.CurrentEntry()) << "Prepare keeps what the session has";

  // An index of -1 leaves no device selected, so the session starts with neither an entry nor a
  // record.
  registry_.SetCurrentIndex(-1);
  WizardSession none(&registry_, nullptr, WizardSession::PropertiesMode{});
  EXPECT_EQ(none.CurrentEntry(), nullptr);
  EXPECT_EQ(none.Settings(), nullptr);
  // Prepare fills in what is missing: here it creates an entry of the registry's kind and a
  // record, whereas above it left the existing entry in place.
  none.Prepare();
  ASSERT_NE(none.CurrentEntry(), nullptr);
  EXPECT_EQ(none.CurrentEntry()->Type, "Plot");
  ASSERT_NE(none.Settings(), nullptr);
}

TEST_F(WizardSessionTest, TheGenericDriverEntryIsKnownInPropertiesMode) {
  const std::string computer = "TESTPC";
  ASSERT_GE(registry_.FindAndSelect("Cutter", &computer), 0);
  // The generic driver is recognised by its queue name, which must equal the text from the string
  // table.
  registry_.CurrentEntry()->Queue = LoadText(text_id::kGenericDriver);
  WizardSession session(&registry_, nullptr, WizardSession::PropertiesMode{});
  EXPECT_TRUE(session.IsGenericDriver());
}

}  // namespace
}  // namespace outrig::test
