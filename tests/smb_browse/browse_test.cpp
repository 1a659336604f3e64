// The network neighbourhood for real: nmbd as the workgroup's master browser
// and smbd announcing PC7, PC8 and PC9, all on loopback. Runs only in the
// browsing phase of scripts/run-smb-tests.sh (label smb_browse).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/smb/smb_network_enumerator.h"
#include "tests/support/smb_fixture.h"

namespace outrig::test {
namespace {

using platform::CancelToken;
using platform::DisplayType;
using platform::EnumStatus;
using platform::NetworkEnumeration;
using platform::NetworkResource;

class BrowseTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    if (!SmbSandbox::Browsing()) GTEST_SKIP() << "needs the browsing network of scripts/run-smb-tests.sh";
    // A broadcast name lookup alone takes most of a second.
    timeout_ = std::make_unique<ScopedEnv>("OUTRIG_NETWORK_TIMEOUT_MS", "8000");
  }
  void TearDown() override {
    timeout_.reset();
    SmbTest::TearDown();
  }

  // Every entry of `container` (null: the whole network), read in small batches.
  std::vector<NetworkResource> List(const NetworkResource* container, EnumStatus* status = nullptr) {
    CancelToken cancel;
    std::unique_ptr<NetworkEnumeration> open;
    const EnumStatus s = network_.Open(container, cancel, open);
    if (status) *status = s;
    std::vector<NetworkResource> all;
    if (s != EnumStatus::Ok) return all;
    std::vector<NetworkResource> batch;
    while (open->Next(batch, 2, cancel) == EnumStatus::Ok) all.insert(all.end(), batch.begin(), batch.end());
    EXPECT_TRUE(open->Close());
    return all;
  }

  platform::SmbNetworkEnumerator network_;
  std::unique_ptr<ScopedEnv> timeout_;
};

TEST_F(BrowseTest, TheWholeNetworkHoldsTheWorkgroupWhichHoldsItsServers) {
  EnumStatus status;
  const auto top = List(nullptr, &status);
  ASSERT_EQ(status, EnumStatus::Ok);
  auto group = std::find_if(top.begin(), top.end(), [](const NetworkResource& r) { return r.remoteName == "ZEQTEST"; });
  ASSERT_NE(group, top.end()) << "no workgroup ZEQTEST among " << top.size() << " entries";
  EXPECT_EQ(group->displayType, DisplayType::Domain);
  EXPECT_TRUE(group->isContainer);

  const auto servers = List(&*group, &status);
  ASSERT_EQ(status, EnumStatus::Ok);
  std::vector<std::string> names;
  for (const auto& s : servers) {
    EXPECT_EQ(s.displayType, DisplayType::Server) << s.remoteName;
    EXPECT_TRUE(s.isContainer) << s.remoteName;
    names.push_back(s.remoteName);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"\\\\PC7", "\\\\PC8", "\\\\PC9"}));

  // A server found by browsing lists its shares in turn.
  auto pc8 =
      std::find_if(servers.begin(), servers.end(), [](const NetworkResource& r) { return r.remoteName == "\\\\PC8"; });
  ASSERT_NE(pc8, servers.end());
  const auto shares = List(&*pc8, &status);
  ASSERT_EQ(status, EnumStatus::Ok);
  std::vector<std::string> shareNames;
  for (const auto& s : shares) shareNames.push_back(s.remoteName);
  std::sort(shareNames.begin(), shareNames.end());
  EXPECT_EQ(shareNames, (std::vector<std::string>{"\\\\PC8\\RW", "\\\\PC8\\ZEQ"}));
}

TEST_F(BrowseTest, AnUnknownWorkgroupCannotBeOpened) {
  NetworkResource nowhere;
  nowhere.displayType = DisplayType::Domain;
  nowhere.isContainer = true;
  nowhere.remoteName = "NOGROUP";
  EnumStatus status;
  EXPECT_TRUE(List(&nowhere, &status).empty());
  EXPECT_NE(status, EnumStatus::Ok);
}

}  // namespace
}  // namespace outrig::test
