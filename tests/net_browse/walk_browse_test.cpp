// The walk over the real network neighbourhood: nmbd as master browser of
// the workgroup ZEQTEST, with the servers PC7, PC8 and PC9.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "net/network_walk.h"
#include "platform/processes/command_runner.h"
#include "platform/smb/smb_network_enumerator.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/smb_fixture.h"

namespace outrig {
namespace {

using namespace std::chrono_literals;

class WalkBrowseTest : public test::SmbTest {
 protected:
  void SetUp() override {
    test::SmbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the rest
    // would run on a fixture that was never prepared.
    if (IsSkipped()) return;
    if (!test::SmbSandbox::Browsing()) GTEST_SKIP() << "needs the browsing network of scripts/run-smb-tests.sh";
    // A broadcast name lookup alone takes most of a second.
    timeout_ = std::make_unique<test::ScopedEnv>("OUTRIG_NETWORK_TIMEOUT_MS", "8000");
  }
  void TearDown() override {
    // Dropped before the base class tears down, the reverse of the order in SetUp.
    timeout_.reset();
    test::SmbTest::TearDown();
  }

  // The servers may arrive in any order, so the tests compare sorted lists. The argument is a
  // copy, which leaves the caller's list as it was.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  std::unique_ptr<test::ScopedEnv> timeout_;
  platform::SmbNetworkEnumerator network_;
};

TEST_F(WalkBrowseTest, EveryServerOfTheWorkgroupIsListed) {
  platform::CancelToken stop;
  NetworkWalk walk(network_, stop);
  test::ScriptedPrompter owner;
  walk.owner = &owner;
  int pumps = 0;
  // Counts the calls back to the caller, to show that the walk lets it work while the network is
  // being searched.
  walk.pump = [&] { ++pumps; };
  std::vector<std::string> servers;
  walk.insertServer = [&](const std::string& s) { servers.push_back(s); };
  // True means the walk ran to its end without being stopped.
  EXPECT_TRUE(EnumerateNetwork(walk, nullptr));
  EXPECT_EQ(Sorted(servers), (std::vector<std::string>{"PC7", "PC8", "PC9"}));
  EXPECT_GT(pumps, 0);
  EXPECT_TRUE(owner.asked().empty());
}

TEST_F(WalkBrowseTest, StopAtTheFirstServerEndsTheWalk) {
  platform::CancelToken stop;
  NetworkWalk walk(network_, stop);
  std::vector<std::string> servers;
  // Cancels from inside the callback, while the walk is still running. The walk must then report
  // false and insert no second server, although three are there.
  walk.insertServer = [&](const std::string& s) {
    servers.push_back(s);
    stop.Cancel();
  };
  walk.pump = [] {};
  EXPECT_FALSE(EnumerateNetwork(walk, nullptr));
  EXPECT_EQ(servers.size(), 1u);
}

TEST_F(WalkBrowseTest, BrowseCommandPrintsTheServers) {
  auto r = platform::ProcessRunner().Run({OUTRIG_PROGRAM, "browse", "--no"}, 120s);
  // The browse list comes from the workgroup's master browser, which on a
  // busy machine (the other suites run beside this one) now and then misses
  // one request: the program then rightly says the network could not be
  // read. A second such answer in a row is a failure.
  if (r.exitCode != 0 && r.err.find("the network could not be read") != std::string::npos) {
    std::fprintf(stderr, "the master browser missed a request; asking once more:\n%s", r.err.c_str());
    r = platform::ProcessRunner().Run({OUTRIG_PROGRAM, "browse", "--no"}, 120s);
  }
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  EXPECT_EQ(Sorted(lines), (std::vector<std::string>{"PC7", "PC8", "PC9"})) << r.out << r.err;

  const auto json = platform::ProcessRunner().Run({OUTRIG_PROGRAM, "browse", "--json"}, 120s);
  EXPECT_EQ(json.exitCode, 0) << json.err;
  for (const char* pc : {"\"PC7\"", "\"PC8\"", "\"PC9\""}) EXPECT_NE(json.out.find(pc), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"stopped\": false"), std::string::npos) << json.out;
}

}  // namespace
}  // namespace outrig
