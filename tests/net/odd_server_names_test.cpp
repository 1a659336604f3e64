// Server names as the network hands them over, odd ones included: every name
// that can be a computer's reaches the caller byte for byte, as data; an
// entry that names no computer is left out, and the walk goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/network_walk.h"

namespace outrig {
namespace {

using platform::CancelToken;
using platform::DisplayType;
using platform::EnumStatus;
using platform::NetworkResource;

// A top with one workgroup that lists `servers` (remote names as given).
class OneWorkgroup final : public platform::NetworkEnumerator {
 public:
  explicit OneWorkgroup(std::vector<std::string> servers) : servers_(std::move(servers)) {}
  EnumStatus Open(const NetworkResource* container, const CancelToken&,
                  std::unique_ptr<platform::NetworkEnumeration>& out) override {
    std::vector<NetworkResource> entries;
    if (!container) {
      entries.push_back({DisplayType::Domain, true, "WG", ""});
    } else if (container->remoteName == "WG") {
      for (const auto& s : servers_) entries.push_back({DisplayType::Server, true, s, ""});
    } else {
      return EnumStatus::NotFound;
    }
    out = std::make_unique<List>(std::move(entries));
    return EnumStatus::Ok;
  }

 private:
  class List final : public platform::NetworkEnumeration {
   public:
    explicit List(std::vector<NetworkResource> e) : entries_(std::move(e)) {}
    EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t, const CancelToken&) override {
      batch.clear();
      if (given_ || entries_.empty()) return EnumStatus::NoMoreItems;
      given_ = true;
      batch = entries_;
      return EnumStatus::Ok;
    }
    bool Close() override { return true; }

   private:
    std::vector<NetworkResource> entries_;
    bool given_ = false;
  };
  std::vector<std::string> servers_;
};

TEST(OddServerNamesTest, NamesPassAsDataAndNonNamesAreLeftOut) {
  const std::string longName(300, 'S');
  struct Case {
    const char* label;
    std::string remoteName;
    bool listed;
    std::string plain;  // as the caller gets it
  };
  const std::vector<Case> cases = {
      {"plain", "\\\\PC7", true, "PC7"},
      {"space", "\\\\PLOT ROOM", true, "PLOT ROOM"},
      {"quotes", "\\\\BOB'S \"PC\"", true, "BOB'S \"PC\""},
      {"shell characters", "\\\\PC;RM -RF $(X)`Y`|&*?", true, "PC;RM -RF $(X)`Y`|&*?"},
      {"leading dash", "\\\\-RF", true, "-RF"},
      {"Windows-1252 letters", "\\\\CAF\xC9\x80", true, "CAF\xC9\x80"},
      {"300 characters", "\\\\" + longName, true, longName},
      {"without the leading backslashes", "PC8", true, "PC8"},
      {"empty", "", false, ""},
      {"only the backslashes", "\\\\", false, ""},
      {"a share path", "\\\\PC7\\ZEQ", false, ""},
      {"a slash", "\\\\PC7/ZEQ", false, ""},
      {"a line break", "\\\\PC7\nFAKE", false, ""},
      {"a terminal escape", "\\\\PC\x1B[2J", false, ""},
      {"a delete character", "\\\\PC\x7F", false, ""},
  };
  std::vector<std::string> given;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    given.push_back(c.remoteName);
    if (c.listed) expected.push_back(c.plain);
  }
  // All in one workgroup, with a good name after the bad ones: the walk goes on.
  given.push_back("\\\\LAST");
  expected.push_back("LAST");

  OneWorkgroup network(given);
  CancelToken stop;
  NetworkWalk walk(network, stop);
  std::vector<std::string> servers;
  walk.insertServer = [&](const std::string& s) { servers.push_back(s); };
  EXPECT_TRUE(EnumerateNetwork(walk, nullptr));
  EXPECT_EQ(servers, expected);
  for (const auto& c : cases) {
    const bool seen = std::find(servers.begin(), servers.end(), c.plain) != servers.end();
    EXPECT_EQ(seen, c.listed) << c.label;
  }
}

}  // namespace
}  // namespace outrig
