// The network enumerator against smbd: a server's shares, and waits that a
// dead server or a Stop cut short.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/smb/smb_network_enumerator.h"
#include "tests/support/smb_fixture.h"

namespace outrig::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::CancelToken;
using platform::DisplayType;
using platform::EnumStatus;
using platform::NetworkEnumeration;
using platform::NetworkResource;

long long MsSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Builds by hand the entry that browsing would give for a server, so that no browsing network is
// needed: "PC7" becomes a container named \\PC7.
NetworkResource Server(const std::string& name) {
  NetworkResource r;
  r.displayType = DisplayType::Server;
  r.isContainer = true;
  r.remoteName = "\\\\" + name;
  return r;
}

using EnumeratorSmbTest = SmbTest;

TEST_F(EnumeratorSmbTest, AServerListsItsDiskSharesOneBatchAtATime) {
  platform::SmbNetworkEnumerator network;
  CancelToken cancel;
  const NetworkResource pc7 = Server("PC7");
  std::unique_ptr<NetworkEnumeration> open;
  ASSERT_EQ(network.Open(&pc7, cancel, open), EnumStatus::Ok);
  ASSERT_NE(open, nullptr);
  std::vector<std::string> names;
  std::vector<NetworkResource> batch;
  EnumStatus status;
  // The status is kept outside the loop so that a normal end can be told from a failure, which
  // would also stop the loop.
  while ((status = open->Next(batch, 1, cancel)) == EnumStatus::Ok) {
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].displayType, DisplayType::Share) << batch[0].remoteName;
    EXPECT_FALSE(batch[0].isContainer) << batch[0].remoteName;
    names.push_back(batch[0].remoteName);
  }
  EXPECT_EQ(status, EnumStatus::NoMoreItems);
  // The batch still held the last share before the final call, so this shows that Next empties it
  // when nothing is left.
  EXPECT_TRUE(batch.empty());
  std::sort(names.begin(), names.end());
  // Disk shares only: IPC$ is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"\\\\PC7\\RW", "\\\\PC7\\ZEQ"}));
  EXPECT_TRUE(open->Close());
  // An enumeration closes once; a second Close reports false.
  EXPECT_FALSE(open->Close());
}

TEST_F(EnumeratorSmbTest, ServersThatCannotBeListedFailWithinTheTimeOut) {
  platform::SmbNetworkEnumerator network;
  struct Case {
    const char* server;
    // An unknown name may end in either of two statuses, so each case lists what it accepts; the
    // two computers that never answer must time out.
    std::vector<EnumStatus> allowed;
  };
  const Case cases[] = {
      {kOffPc, {EnumStatus::TimedOut}},
      {kSilentPc, {EnumStatus::TimedOut}},
      {kUnknownPc, {EnumStatus::Failed, EnumStatus::NotFound}},
  };
  for (const auto& c : cases) {
    CancelToken cancel;
    const NetworkResource server = Server(c.server);
    std::unique_ptr<NetworkEnumeration> open;
    const auto t0 = Clock::now();
    const EnumStatus status = network.Open(&server, cancel, open);
    EXPECT_LT(MsSince(t0), 3000) << c.server;
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), status), c.allowed.end())
        << c.server << ": status " << static_cast<int>(status);
    EXPECT_EQ(open, nullptr) << c.server;
  }
}

// Stop while the network has not answered: the walk is free at once.
TEST_F(EnumeratorSmbTest, StopEndsAnOutstandingOpenAtOnce) {
  // With 20 seconds to wait, a time-out cannot end the call within the limit checked below, so
  // only the cancel can.
  ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "20000");
  platform::SmbNetworkEnumerator network;
  for (const char* pc : {kOffPc, kSilentPc}) {
    CancelToken cancel;
    // The thread holds a reference to this round's token, so it must be joined before the token
    // goes out of scope. No ASSERT may come in between, since returning early would destroy a
    // joinable thread and end the program.
    std::thread stop([&cancel] {
      std::this_thread::sleep_for(200ms);
      cancel.Cancel();
    });
    const NetworkResource server = Server(pc);
    std::unique_ptr<NetworkEnumeration> open;
    const auto t0 = Clock::now();
    const EnumStatus status = network.Open(&server, cancel, open);
    // Measured before the join, so that waiting for the thread is not counted as part of Open.
    const long long ms = MsSince(t0);
    stop.join();
    EXPECT_EQ(status, EnumStatus::Cancelled) << pc;
    // The cancel comes after about 200 ms, and Open then has 500 ms to return, 700 ms in all.
    EXPECT_LT(ms, 200 + 500) << pc;
    EXPECT_EQ(open, nullptr) << pc;
  }
}

}  // namespace
}  // namespace outrig::test
