// The WS-Discovery search against responders on this computer: computers
// found with and without a Resolve, and a hostile crowd of answers that
// must leave nothing but the valid computers, within the time-out and a
// bounded amount of memory.

#include <gtest/gtest.h>
#include <malloc.h>

#include <arpa/inet.h>

#include <chrono>

#include "net/network_walk.h"
#include "platform/discovery/discovery_wsd.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wsd_responder.h"

namespace outrig::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::WsdResponder;

// What one walk gave: the names in sorted order, the merged records in the network's own order,
// and the time spent in the walk alone.
struct Result {
  std::vector<std::string> servers;
  std::vector<DiscoveredComputer> computers;
  Clock::duration took{};
};

// Runs one whole search against the responder and hands back copies, so the results outlive the
// network and its finder. A walk that reports failure fails the calling test here, and ending by
// time-out must count as success.
Result Search(const WsdResponder& responder, const char* timeoutMs) {
  // Declared before the network, so the variable is put back only after the network is destroyed.
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", timeoutMs);
  std::vector<std::unique_ptr<ComputerFinder>> finders;
  // The responder's address is the one probe target given to the finder.
  finders.push_back(std::make_unique<WsdFinder>(std::vector<sockaddr_storage>{responder.ProbeAddress()}));
  DiscoveryNetwork network(std::move(finders));
  CancelToken stop;
  NetworkWalk walk(network, stop);
  Result r;
  walk.insertServer = [&](const std::string& s) { r.servers.push_back(s); };
  const auto start = Clock::now();
  EXPECT_TRUE(EnumerateNetwork(walk, nullptr));
  r.took = Clock::now() - start;
  r.computers = network.Computers();
  // Answers come in no fixed order; sorting lets the tests compare whole lists.
  std::sort(r.servers.begin(), r.servers.end());
  return r;
}

TEST(WsdFinder, FindsComputersWithTheirWorkgroupAndAddress) {
  // WINPC7 gives its address in the probe answer, winpc9 leaves it out and must be resolved, and
  // PRN1 answers as a printer, so it must not be listed.
  WsdResponder responder({{"WINPC7", "ZEQTEST", WsdResponder::Probe::Good, WsdResponder::Metadata::Good},
                          {"winpc9", "", WsdResponder::Probe::NoXAddrs, WsdResponder::Metadata::Good},
                          {"PRN1", "ZEQTEST", WsdResponder::Probe::Printer, WsdResponder::Metadata::Good}});
  ASSERT_TRUE(responder.ok());
  const Result r = Search(responder, "5000");
  EXPECT_EQ(r.servers, (std::vector<std::string>{"WINPC7", "WINPC9"}));
  for (const auto& c : r.computers) {
    EXPECT_EQ(c.sources, static_cast<unsigned>(DiscoverySource::WsDiscovery)) << c.name;
    EXPECT_EQ(c.addresses, (std::vector<std::string>{"127.0.0.1"})) << c.name;
    // winpc9 reports no workgroup, and its group must stay empty rather than take one from a
    // neighbour.
    EXPECT_EQ(c.group, c.name == "WINPC7" ? "ZEQTEST" : "") << c.name;
  }
  // Every answering computer is done with: the search does not wait for the
  // time-out.
  EXPECT_LT(r.took, 4500ms);
}

// Apart from the two GOOD entries, each computer has a single defect, in its probe answer, its
// metadata or its name, so a wrongly listed name points at the check that let it through.
TEST(WsdFinder, AHostileCrowdLeavesOnlyTheValidComputers) {
  using P = WsdResponder::Probe;
  using M = WsdResponder::Metadata;
  // The last four have sound answers but unusable names: a space, a path, 64 letters where a DNS
  // label holds at most 63, and a terminal escape.
  std::vector<WsdResponder::Computer> crowd = {
      {"GOOD1", "ZEQTEST", P::Good, M::Good},
      {"GOOD2", "ZEQTEST", P::NoXAddrs, M::Good},
      {"BIG", "ZEQTEST", P::Good, M::Oversized},
      {"BROKEN", "ZEQTEST", P::Good, M::Malformed},
      {"LAUGHS", "ZEQTEST", P::Good, M::EntityLaden},
      {"OTHERID", "ZEQTEST", P::Good, M::WrongId},
      {"SILENT", "ZEQTEST", P::Good, M::Silent},
      {"PROBEID", "ZEQTEST", P::WrongId, M::Good},
      {"CUT", "ZEQTEST", P::Malformed, M::Good},
      {"PLAUGHS", "ZEQTEST", P::EntityLaden, M::Good},
      {"BAD NAME", "ZEQTEST", P::Good, M::Good},
      {"..\\UP", "ZEQTEST", P::Good, M::Good},
      {std::string(64, 'L'), "ZEQTEST", P::Good, M::Good},
      {"TERM\x1b[2J", "ZEQTEST", P::Good, M::Good},
  };
  // Thousands of answers to a message that was never sent.
  for (int i = 0; i < 3000; ++i) crowd.push_back({"FLOOD" + std::to_string(i), "ZEQTEST", P::WrongId, M::Good});
  WsdResponder responder(crowd);
  ASSERT_TRUE(responder.ok());
  // Taken once the responder holds its 3014 computers, so their memory is not charged to the
  // search.
  const std::size_t before = mallinfo2().uordblks;
  // A time-out long enough for a sanitized build on a busy machine to work
  // through the flood before the valid computers' answers.
  const Result r = Search(responder, "5000");
  const std::size_t after = mallinfo2().uordblks;
  EXPECT_EQ(r.servers, (std::vector<std::string>{"GOOD1", "GOOD2"}));
  ASSERT_EQ(r.computers.size(), 2u);
  // The silent computer holds its fetch open: the time-out ends the search.
  EXPECT_GE(r.took, 4900ms);
  EXPECT_LT(r.took, 15s);
  // The limit is 16 MiB, added to the first reading because subtracting unsigned values would wrap
  // if memory had shrunk.
  EXPECT_LT(after, before + (16u << 20)) << "memory held after the search";
}

TEST(WsdFinder, MetadataIsFetchedOnlyFromTheLocalLinks) {
  LocalInterface eth;
  eth.name = "eth0";
  eth.index = 2;
  eth.multicast = true;
  in_addr a{}, m{};
  inet_pton(AF_INET, "10.233.9.1", &a);
  inet_pton(AF_INET, "255.255.255.0", &m);
  eth.v4 = {a};
  eth.v4masks = {m};
  in6_addr ll{};
  inet_pton(AF_INET6, "fe80::1", &ll);
  eth.v6 = {ll};
  eth.v6prefixes = {64};
  const LocalLinks links({eth});
  const auto v4From = *ParseAddress("10.233.9.7", 3702);
  // The scope 2 equals eth.index, which is how a link-local sender leads to the zone eth0 in the
  // expected URLs.
  const auto v6From = *ParseAddress("fe80::7", 3702, 2);
  const struct {
    const char* xaddr;
    const sockaddr_storage* from;
    const char* url;  // null: refused
  } cases[] = {
      {"http://10.233.9.7:5357/uuid", &v4From, "http://10.233.9.7:5357/uuid"},
      {"http://10.233.9.8/x", &v4From, "http://10.233.9.8:80/x"},
      {"http://[fe80::7]:5357/u", &v6From, "http://[fe80::7%25eth0]:5357/u"},
      {"http://[fe80::7%25other]:5357/u", &v6From, "http://[fe80::7%25eth0]:5357/u"},
      {"http://192.0.2.1:5357/far", &v4From, nullptr},
      {"http://host.example:5357/name", &v4From, nullptr},
      {"https://10.233.9.7/tls", &v4From, nullptr},
      {"file:///etc/passwd", &v4From, nullptr},
      {"http://user@10.233.9.7/", &v4From, nullptr},
      {"http://10.233.9.7:99999/", &v4From, nullptr},
      {"http://10.233.9.7/a b", &v4From, nullptr},
      {"http://[2001:db8::1]/far", &v6From, nullptr},
  };
  for (const auto& c : cases) {
    const auto url = WsdFetchUrl(c.xaddr, *c.from, links);
    // Refusals are handled apart because a null pointer cannot be compared as a string.
    if (!c.url) {
      EXPECT_FALSE(url) << c.xaddr << " gave " << url.value_or("");
    } else {
      // The placeholder matches no expected URL, so an unexpected refusal shows as a plain
      // mismatch.
      EXPECT_EQ(url.value_or("(refused)"), c.url) << c.xaddr;
    }
  }
}

}  // namespace
}  // namespace outrig::platform
