// The merged search over sources that report what a test scripts: one entry
// per computer, groups, the walk's rules, Stop and the time-out.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/network_walk.h"
#include "platform/discovery/discovery_network.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A source that reports its script in order, then either finishes or
// waits for the end of the search.
class ScriptedFinder final : public ComputerFinder {
 public:
  // One event of a script: either a computer or a failed group. When failedGroup is set, `found`
  // is not looked at.
  struct Step {
    FoundComputer found;
    std::string failedGroup;  // set: a group that cannot be read instead
  };
  ScriptedFinder(DiscoverySource source, std::vector<Step> steps, bool holdOn = false)
      : source_(source), steps_(std::move(steps)), holdOn_(holdOn) {}

  DiscoverySource Source() const override { return source_; }
  // Asks control.Over() before each step and in each wait, so Stop or the time-out ends it
  // promptly. Returning is how a source says that it has finished. Steps are copied, so the script
  // itself stays unchanged.
  void Search(const SearchControl& control, DiscoverySink& sink) override {
    for (Step s : steps_) {
      if (control.Over()) return;
      if (!s.failedGroup.empty()) {
        sink.GroupFailed(s.failedGroup);
      } else {
        // The source is stamped here and not in the helper Found, so a script can be written
        // without saying which source will play it.
        s.found.source = source_;
        sink.Found(s.found);
      }
    }
    if (gate) {
      while (!control.Over() && !gate->load()) std::this_thread::sleep_for(1ms);
      // Asked again because the wait also ends when the search is over, and then LATE must not be
      // reported.
      if (!control.Over()) sink.Found({"LATE", "", {}, source_});
    }
    while (holdOn_ && !control.Over()) std::this_thread::sleep_for(2ms);
  }
  // Set: after its script the source waits for the gate, then finds LATE.
  std::atomic<bool>* gate = nullptr;

 private:
  DiscoverySource source_;
  std::vector<Step> steps_;
  // When true, the source never finishes by itself, and only the end of the search lets Search
  // return.
  bool holdOn_;
};

// Without an address the list stays empty, instead of holding one blank entry that a merge could
// pass on.
ScriptedFinder::Step Found(const std::string& name, const std::string& group, const std::string& address = "") {
  ScriptedFinder::Step s;
  s.found.name = name;
  s.found.group = group;
  if (!address.empty()) s.found.addresses = {address};
  return s;
}

ScriptedFinder::Step Failed(const std::string& group) {
  ScriptedFinder::Step s;
  s.failedGroup = group;
  return s;
}

struct Walked {
  bool result = false;
  std::vector<std::string> servers;
  std::vector<std::string> groups;  // containers opened, in order
};

// A network enumerator that records the containers the walk opens.
class Recording final : public NetworkEnumerator {
 public:
  explicit Recording(NetworkEnumerator& inner) : inner_(inner) {}
  EnumStatus Open(const NetworkResource* c, const CancelToken& cancel,
                  std::unique_ptr<NetworkEnumeration>& out) override {
    if (c) opened.push_back((c->displayType == DisplayType::Generic ? "(none)" : c->remoteName));
    return inner_.Open(c, cancel, out);
  }
  std::vector<std::string> opened;

 private:
  NetworkEnumerator& inner_;
};

// Runs one whole walk and returns what it saw. `onServer` is called from inside the walk as each
// computer is listed, which lets a test act while the search is still going on, for instance by
// cancelling `stop`.
Walked Walk(DiscoveryNetwork& network, CancelToken& stop, Prompter* owner = nullptr,
            const std::function<void(const std::string&)>& onServer = {}) {
  Recording recording(network);
  NetworkWalk walk(recording, stop);
  walk.owner = owner;
  Walked w;
  // Captures w and onServer by reference, which holds because the walk ends before this function
  // returns. It has to be set before EnumerateNetwork starts.
  walk.insertServer = [&](const std::string& s) {
    w.servers.push_back(s);
    if (onServer) onServer(s);
  };
  w.result = EnumerateNetwork(walk, nullptr);
  w.groups = recording.opened;
  return w;
}

// A vector of pointers to the derived class does not convert to one of pointers to the base, so
// each is moved over. Tests keep the derived type until here because they may still have to set a
// gate.
std::vector<std::unique_ptr<ComputerFinder>> Finders(std::vector<std::unique_ptr<ScriptedFinder>> scripted) {
  std::vector<std::unique_ptr<ComputerFinder>> out;
  for (auto& s : scripted) out.push_back(std::move(s));
  return out;
}

TEST(DiscoveryNetwork, EachComputerOnceWithAllItsSources) {
  std::vector<std::unique_ptr<ScriptedFinder>> f;
  f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::SmbBrowse,
                                               std::vector{Found("PC7", "ZEQTEST"), Found("LINPC8", "ZEQTEST")}));
  f.push_back(std::make_unique<ScriptedFinder>(
      DiscoverySource::WsDiscovery,
      std::vector{Found("WINPC7", "zeqtest", "10.0.0.7"), Found("pc7", "ZEQTEST", "10.0.0.2")}));
  f.push_back(std::make_unique<ScriptedFinder>(
      DiscoverySource::DnsSd,
      std::vector{Found("linpc8", "", "10.0.0.8"), Found("MAC1", "", "10.0.0.9"), Found("LinPC8", "", "10.0.0.8")}));
  DiscoveryNetwork network(Finders(std::move(f)));
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "20000");
  CancelToken stop;
  const Walked w = Walk(network, stop);
  EXPECT_TRUE(w.result);
  std::vector<std::string> sorted = w.servers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"LINPC8", "MAC1", "PC7", "WINPC7"}));

  const struct {
    const char* name;
    const char* group;
    unsigned sources;
    std::vector<std::string> addresses;
  } want[] = {
      {"PC7", "ZEQTEST", 1 | 2, {"10.0.0.2"}},
      {"LINPC8", "ZEQTEST", 1 | 4, {"10.0.0.8"}},
      {"WINPC7", "zeqtest", 2, {"10.0.0.7"}},
      {"MAC1", "", 4, {"10.0.0.9"}},
  };
  const auto computers = network.Computers();
  ASSERT_EQ(computers.size(), std::size(want));
  for (const auto& c : want) {
    const auto it = std::find_if(computers.begin(), computers.end(), [&](const auto& k) { return k.name == c.name; });
    ASSERT_NE(it, computers.end()) << c.name;
    EXPECT_EQ(it->group, c.group) << c.name;
    EXPECT_EQ(it->sources, c.sources) << c.name;
    EXPECT_EQ(it->addresses, c.addresses) << c.name;
  }
  // Groups compare without regard to case; the computers without one have a
  // group of their own.
  for (const std::string& g : w.groups) EXPECT_TRUE(g == "ZEQTEST" || g == "zeqtest" || g == "(none)") << g;
  EXPECT_NE(std::find(w.groups.begin(), w.groups.end(), "(none)"), w.groups.end());
}

// DNS-SD reports no group, so listing its computer at once would put it in the wrong place. When
// WS-Discovery knows the computer, only ZEQTEST is opened; when it ends without naming it, the
// computer appears under "(none)".
TEST(DiscoveryNetwork, AComputerWithoutAGroupWaitsForWsDiscoveryToNameIt) {
  const struct {
    const char* name;
    bool wsdKnowsIt;
    std::vector<std::string> groups;  // opened by the walk
    const char* group;                // of the computer
  } cases[] = {
      {"named by WS-Discovery", true, {"ZEQTEST"}, "ZEQTEST"},
      {"unknown to WS-Discovery", false, {"(none)"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<ScriptedFinder>> f;
    f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::DnsSd, std::vector{Found("linpc", "", "10.0.0.3")}));
    f.push_back(std::make_unique<ScriptedFinder>(
        DiscoverySource::WsDiscovery,
        c.wsdKnowsIt ? std::vector{Found("LinPC", "ZEQTEST", "10.0.0.3")} : std::vector<ScriptedFinder::Step>{}));
    DiscoveryNetwork network(Finders(std::move(f)));
    CancelToken stop;
    const Walked w = Walk(network, stop);
    // Listed once and in capitals, although the two sources spell it linpc and LinPC.
    EXPECT_EQ(w.servers, (std::vector<std::string>{"LINPC"})) << c.name;
    EXPECT_EQ(w.groups, c.groups) << c.name;
    ASSERT_EQ(network.Computers().size(), 1u) << c.name;
    EXPECT_EQ(network.Computers()[0].group, c.group) << c.name;
  }
}

TEST(DiscoveryNetwork, NamesThatNameNoComputerAreLeftOut) {
  const struct {
    const char* name;
    DiscoverySource source;
    // Names from WS-Discovery and DNS-SD are held to the stricter rule: a dash inside or an
    // underscore passes, while a leading dash, a space, a dot, a backslash, a control character or
    // a byte outside ASCII does not. The long run of A's fails by its length alone.
    bool listed;
  } cases[] = {
      {"WINPC7", DiscoverySource::WsDiscovery, true},
      {"lin-pc_8", DiscoverySource::DnsSd, true},
      {"winpc7", DiscoverySource::WsDiscovery, true},
      {"", DiscoverySource::WsDiscovery, false},
      {"-PC", DiscoverySource::WsDiscovery, false},
      {"PC 7", DiscoverySource::WsDiscovery, false},
      {"PC7.example", DiscoverySource::DnsSd, false},
      {"..\\PC7", DiscoverySource::WsDiscovery, false},
      {"PC\x1b[2J", DiscoverySource::DnsSd, false},
      {"P\xc3\xa9", DiscoverySource::WsDiscovery, false},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", DiscoverySource::DnsSd, false},
      // The browse lists keep the walk's own rule: only separators and
      // control characters make no computer.
      {"PC 7", DiscoverySource::SmbBrowse, true},
      {"PC\\7", DiscoverySource::SmbBrowse, false},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<ScriptedFinder>> f;
    f.push_back(std::make_unique<ScriptedFinder>(c.source, std::vector{Found(c.name, "G")}));
    DiscoveryNetwork network(Finders(std::move(f)));
    CancelToken stop;
    const Walked w = Walk(network, stop);
    EXPECT_EQ(w.servers.size(), c.listed ? 1u : 0u) << "case '" << c.name << "'";
    EXPECT_EQ(network.Computers().size(), c.listed ? 1u : 0u) << "case '" << c.name << "'";
    // The size check above does not stop the test on failure, so the first entry is read only when
    // there is one.
    if (c.listed && !w.servers.empty()) {
      std::string capitals = c.name;
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which a plain char can hold.
      for (char& ch : capitals) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(w.servers[0], capitals) << "case '" << c.name << "'";
    }
  }
}

// A dead group does not end the search by itself; the user decides. Yes goes on to PC7 in the
// other group, while No cancels the token and makes the walk report failure.
TEST(DiscoveryNetwork, AGroupThatCannotBeReadIsAskedAbout) {
  const struct {
    const char* name;
    platform::Answer answer;
    bool result;
    bool stopped;
  } cases[] = {{"Yes goes on", Answer::Yes, true, false}, {"No stops the walk", Answer::No, false, true}};
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<ScriptedFinder>> f;
    f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::SmbBrowse,
                                                 std::vector{Failed("DEADGROUP"), Found("PC7", "ZEQTEST")}));
    DiscoveryNetwork network(Finders(std::move(f)));
    test::ScriptedPrompter owner{c.answer};
    CancelToken stop;
    const Walked w = Walk(network, stop, &owner);
    EXPECT_EQ(w.result, c.result) << c.name;
    EXPECT_EQ(stop.IsCancelled(), c.stopped) << c.name;
    // Exactly one question is expected, so the same failed group must not be brought up again. It
    // stops the test because the text of that question is read next.
    ASSERT_EQ(owner.asked().size(), 1u) << c.name;
    EXPECT_NE(owner.asked()[0].text.find("DEADGROUP"), std::string::npos) << c.name << ": " << owner.asked()[0].text;
  }
  // A group that failed on the browse lists but holds computers of another
  // source is listed with them (asked about only when the failure came
  // first, and Yes then goes on to them).
  std::vector<std::unique_ptr<ScriptedFinder>> f;
  // Two sources disagree about one group. The number of questions is not checked here, as it
  // depends on which of the two reports first.
  f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::WsDiscovery, std::vector{Found("WINPC7", "MIXED")}));
  f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::SmbBrowse, std::vector{Failed("MIXED")}));
  DiscoveryNetwork network(Finders(std::move(f)));
  test::ScriptedPrompter owner{Answer::Yes};
  CancelToken stop;
  const Walked w = Walk(network, stop, &owner);
  EXPECT_EQ(w.servers, (std::vector<std::string>{"WINPC7"}));
  EXPECT_TRUE(w.result);
}

TEST(DiscoveryNetwork, ComputersAreShownWhileTheSearchGoesOn) {
  // Declared before the network, so it is destroyed after it: the source keeps a plain pointer to
  // this flag and may still read it while the search winds down.
  std::atomic<bool> firstShown{false};
  std::vector<std::unique_ptr<ScriptedFinder>> f;
  f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::WsDiscovery, std::vector{Found("FIRST", "G")}));
  // Has to be set before the sources are moved into the network, which is the last point where
  // this test can reach them.
  f.back()->gate = &firstShown;
  DiscoveryNetwork network(Finders(std::move(f)));
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "30000");
  CancelToken stop;
  const Walked w = Walk(network, stop, nullptr, [&](const std::string& s) {
    if (s == "FIRST") firstShown = true;
  });
  // LATE is found only once FIRST was shown: had the walk waited for the
  // end of the search, the source would have waited for the time-out.
  EXPECT_EQ(w.servers, (std::vector<std::string>{"FIRST", "LATE"}));
  EXPECT_TRUE(w.result);
}

TEST(DiscoveryNetwork, StopAndTimeOutEndASearchThatNeverFinishes) {
  const struct {
    const char* name;
    const char* timeout;
    bool stopAtFirst;
    bool result;
  } cases[] = {{"time-out", "300", false, true}, {"stop", "60000", true, false}};
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<ScriptedFinder>> f;
    f.push_back(std::make_unique<ScriptedFinder>(DiscoverySource::DnsSd, std::vector{Found("PC1", "")}, true));
    f.push_back(
        std::make_unique<ScriptedFinder>(DiscoverySource::SmbBrowse, std::vector<ScriptedFinder::Step>{}, true));
    DiscoveryNetwork network(Finders(std::move(f)));
    test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", c.timeout);
    CancelToken stop;
    const auto start = Clock::now();
    const Walked w = Walk(network, stop, nullptr, [&](const std::string&) {
      if (c.stopAtFirst) stop.Cancel();
    });
    const auto took = Clock::now() - start;
    EXPECT_EQ(w.result, c.result) << c.name;
    EXPECT_EQ(w.servers, (std::vector<std::string>{"PC1"})) << c.name;
    // Far below the 60 s of the stopped case: the search did not run on.
    EXPECT_LT(took, 10s) << c.name;
  }
}

// A source that, once the search is over, still needs a moment to end (as
// a request under way is wound down), then says it has ended.
class SlowToEnd final : public ComputerFinder {
 public:
  explicit SlowToEnd(std::atomic<bool>& ended) : ended_(ended) {}
  DiscoverySource Source() const override { return DiscoverySource::WsDiscovery; }
  void Search(const SearchControl& control, DiscoverySink& sink) override {
    sink.Found({"PC1", "G", {"10.0.0.1"}, DiscoverySource::WsDiscovery});
    while (!control.Over()) std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(300ms);
    ended_ = true;
  }

 private:
  std::atomic<bool>& ended_;
};

// A walk stopped at its first computer leaves the source winding down;
// ending the search waits for it, and what it found is still there.
TEST(DiscoveryNetwork, EndingTheSearchWaitsForItsSourcesAndKeepsWhatTheyFound) {
  std::atomic<bool> ended{false};
  std::vector<std::unique_ptr<ComputerFinder>> f;
  f.push_back(std::make_unique<SlowToEnd>(ended));
  DiscoveryNetwork network(std::move(f));
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "60000");
  CancelToken stop;
  const Walked w = Walk(network, stop, nullptr, [&](const std::string&) { stop.Cancel(); });
  EXPECT_EQ(w.servers, (std::vector<std::string>{"PC1"}));
  EXPECT_FALSE(ended) << "the source ended before the walk did: the test shows nothing";
  const auto t0 = Clock::now();
  network.EndSearch();
  EXPECT_TRUE(ended) << "the search's source still runs";
  EXPECT_LT(Clock::now() - t0, 10s);
  ASSERT_EQ(network.Computers().size(), 1u);
  EXPECT_EQ(network.Computers()[0].name, "PC1");
  network.EndSearch();  // a second end finds nothing left to wait for
}

}  // namespace
}  // namespace outrig::platform
