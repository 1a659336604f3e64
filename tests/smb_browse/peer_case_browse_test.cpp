// A computer that serves over SMB1 (the browsing network's PC7, on
// 127.0.0.2): its session matches names with regard to case, as Samba may
// and Windows never does. Its spooler file is found in whatever case the
// share holds it, and its shared queues are read, reached by name or address.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "net/remote_computer.h"
#include "platform/files/file_system.h"
#include "tests/support/smb_fixture.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

constexpr char kPeerFile[] =
    "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=GTX 40/48 Cutter\r\nServer=Vant Plot.exe\r\n";

const char* const kFileNames[] = {"Zeq.ini", "ZEQ.ini", "zeq.INI"};

class PeerCaseTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    if (!SmbSandbox::Browsing()) GTEST_SKIP() << "needs the browsing network of scripts/run-smb-tests.sh";
    timeout_ = std::make_unique<ScopedEnv>("OUTRIG_NETWORK_TIMEOUT_MS", "8000");
    BecomeComputer("TESTPC");
  }
  void TearDown() override {
    if (!IsSkipped()) Clear();
    timeout_.reset();
    SmbTest::TearDown();
  }
  std::string Folder() const { return sandbox().root() + "/browse/share/zeq"; }
  void Clear() const {
    std::error_code ec;
    for (const char* n : kFileNames) std::filesystem::remove(Folder() + "/" + n, ec);
  }
  void Serve(const char* name) const {
    Clear();
    const std::string path = Folder() + "/" + name;
    WriteWholeFile(path, kPeerFile);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  }
  std::unique_ptr<ScopedEnv> timeout_;
};

TEST_F(PeerCaseTest, TheSpoolerFileIsFoundInAnyCaseByNameOrAddress) {
  for (const char* name : kFileNames) {
    for (const char* computer : {"\\\\PC7", "\\\\127.0.0.2"}) {
      SCOPED_TRACE(std::string(name) + " on " + computer);
      Serve(name);
      const std::string asked = std::string(computer) + "\\ZEQ\\Zeq.ini";
      EXPECT_EQ(platform::Files().CheckReadable(asked), platform::FileError::None);
      EXPECT_EQ(platform::Files().CheckReadable(std::string(computer) + "\\zeq\\ZEQ.INI"), platform::FileError::None);
      std::vector<QueueItem> items;
      std::vector<WithheldDevice> notOffered;
      EXPECT_EQ(ReadSharedQueues("Plot", computer, items, &notOffered), ConnectOutcome::Found);
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].text, "Cutter");
      EXPECT_TRUE(notOffered.empty());
    }
  }
  // A name that matches nothing in any case is still not found.
  Clear();
  EXPECT_EQ(platform::Files().CheckReadable("\\\\PC7\\ZEQ\\Zeq.ini"), platform::FileError::NotFound);
}

}  // namespace
}  // namespace outrig::test
