/*
 * Runs EnumerateNetwork over an in-memory network, a map from container name to entries with "" as
 * the top. A test fills the map, sets callbacks or the owner's answers, runs the walk, then
 * compares the servers inserted, the containers opened and the questions asked. The fixture's
 * cancel token links everything that can stop a walk: a cancel from the pump, from the answer No
 * or from SIGINT reaches even a read that is blocking. After every test the fixture's destructor
 * checks that no enumeration is still open.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/network_walk.h"
#include "net/walk_interrupt.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using platform::Answer;
using platform::CancelToken;
using platform::DisplayType;
using platform::EnumStatus;
using platform::NetworkResource;
using test::ScriptedPrompter;

// The second value says whether the entry is a container. Server sets it too, so a walk that
// looked at this flag alone would enter servers; Share leaves it off, and Generic lets a test
// choose.
NetworkResource Domain(const std::string& name) { return {DisplayType::Domain, true, name, ""}; }
NetworkResource Server(const std::string& name) { return {DisplayType::Server, true, name, ""}; }
NetworkResource Share(const std::string& name) { return {DisplayType::Share, false, name, ""}; }
NetworkResource Generic(const std::string& name, bool container) { return {DisplayType::Generic, container, name, ""}; }

// A network made of containers, each with its entries; "" is the top.
// A container may fail to open, fail while it is read, or block in its read
// until the walk is stopped.
class FakeNetwork final : public platform::NetworkEnumerator {
 public:
  struct Container {
    std::vector<NetworkResource> entries;
    EnumStatus openStatus = EnumStatus::Ok;
    // Entries handed out before the read fails with this status (Ok: never).
    EnumStatus failAfter = EnumStatus::Ok;
    // Counted in entries but looked at only between batches: with failAt 1, a batchLimit of 2 and
    // three entries, the first read still returns two of them and the second read fails.
    std::size_t failAt = 0;
    bool blockUntilCancelled = false;
  };

  std::map<std::string, Container> containers;
  std::vector<std::string> opened;
  // Tests poll openCalls and blocked while a network call is outstanding, from the pump and from a
  // helper thread, hence the atomics. The plain vector opened is read only after the walk has
  // returned.
  std::atomic<int> openCalls{0};
  std::atomic<int> open{0};
  std::atomic<bool> sawCancelWhileBlocked{false};
  std::atomic<bool> blocked{false};
  std::size_t batchLimit = 2;  // small batches, so that several are read

  // A name missing from the map gives NotFound, so an empty map acts as a machine without a
  // network. Refused opens are recorded in opened too, but do not raise open, as they hand out
  // nothing to close.
  EnumStatus Open(const NetworkResource* container, const CancelToken&,
                  std::unique_ptr<platform::NetworkEnumeration>& out) override {
    const std::string name = container ? container->remoteName : "";
    opened.push_back(name);
    ++openCalls;
    auto it = containers.find(name);
    if (it == containers.end()) return EnumStatus::NotFound;
    if (it->second.openStatus != EnumStatus::Ok) return it->second.openStatus;
    out = std::make_unique<Enumeration>(*this, it->second);
    ++open;
    return EnumStatus::Ok;
  }

 private:
  // Reads one container through references into the fake. They stay valid because std::map keeps
  // its elements in place and the fake outlives the walk.
  class Enumeration final : public platform::NetworkEnumeration {
   public:
    Enumeration(FakeNetwork& net, const Container& c) : net_(net), c_(c) {}
    ~Enumeration() override {
      if (!closed_) ADD_FAILURE() << "enumeration destroyed without Close";
    }
    EnumStatus Next(std::vector<NetworkResource>& batch, std::size_t maxEntries, const CancelToken& cancel) override {
      batch.clear();
      // Nothing but a cancel ends this loop, so a test that sets blockUntilCancelled must make
      // sure the stop comes. blocked is raised first, to tell a waiting thread that the read is
      // under way.
      if (c_.blockUntilCancelled) {
        net_.blocked = true;
        while (!cancel.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        net_.sawCancelWhileBlocked = true;
        return EnumStatus::Cancelled;
      }
      // next_ never passes the entry count, so the subtraction cannot wrap. Three entries with
      // batchLimit 2 come as 2, then 1; the third read finds n at 0 and reports NoMoreItems.
      const std::size_t n = std::min({maxEntries, net_.batchLimit, c_.entries.size() - next_});
      if (c_.failAfter != EnumStatus::Ok && next_ >= c_.failAt) return c_.failAfter;
      if (n == 0) return EnumStatus::NoMoreItems;
      batch.assign(c_.entries.begin() + static_cast<std::ptrdiff_t>(next_),
                   c_.entries.begin() + static_cast<std::ptrdiff_t>(next_ + n));
      next_ += n;
      return EnumStatus::Ok;
    }
    bool Close() override {
      if (!closed_) --net_.open;
      closed_ = true;
      return true;
    }

   private:
    FakeNetwork& net_;
    const Container& c_;
    std::size_t next_ = 0;
    bool closed_ = false;
  };
};

class NetworkWalkTest : public ::testing::Test {
 protected:
  NetworkWalkTest() : walk_(network_, stop_) {
    walk_.insertServer = [this](const std::string& s) { servers_.push_back(s); };
    walk_.owner = &owner_;
  }
  ~NetworkWalkTest() override { EXPECT_EQ(network_.open.load(), 0) << "an enumeration was left open"; }

  // Two workgroups, one with a nested domain; a server appears twice.
  void TwoWorkgroups() {
    // With batchLimit 2, WG1 is read as PC7 and INNER, then PC8, so PC8 is what a break after the
    // first batch loses.
    network_.containers[""].entries = {Domain("WG1"), Domain("WG2")};
    network_.containers["WG1"].entries = {Server("\\\\PC7"), Domain("INNER"), Server("\\\\PC8")};
    network_.containers["INNER"].entries = {Server("\\\\DEEP"), Share("\\\\DEEP\\ZEQ")};
    network_.containers["WG2"].entries = {Server("\\\\PC9"), Server("\\\\PC7")};
    // A server is never entered even though it could be.
    network_.containers["\\\\PC7"].entries = {Share("\\\\PC7\\ZEQ")};
  }

  // network_ and stop_ stand before walk_ because its constructor takes both; owner_ is attached
  // in the fixture's constructor body, when it exists.
  FakeNetwork network_;
  CancelToken stop_;
  NetworkWalk walk_;
  ScriptedPrompter owner_;
  std::vector<std::string> servers_;
};

TEST_F(NetworkWalkTest, ServersAreListedFlatInWalkOrderWithoutTheirBackslashes) {
  TwoWorkgroups();
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  // PC7 belongs to both workgroups and is inserted twice, as the walk drops no duplicates. DEEP
  // comes between PC7 and PC8 because INNER stands there in WG1: the order is depth first.
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7", "DEEP", "PC8", "PC9", "PC7"}));
  EXPECT_EQ(network_.opened, (std::vector<std::string>{"", "WG1", "INNER", "WG2"}));
  EXPECT_TRUE(owner_.asked().empty());
}

TEST_F(NetworkWalkTest, NoNetworkEndsAtOnce) {
  // The map is empty, so the top itself cannot be opened. Unlike a failed branch, this gives false
  // without a question.
  EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
  EXPECT_TRUE(servers_.empty());
  EXPECT_TRUE(owner_.asked().empty());

  // The process's network without an installed enumerator behaves the same.
  NetworkWalk none(platform::Network(), stop_);
  bool inserted = false;
  none.insertServer = [&](const std::string&) { inserted = true; };
  EXPECT_FALSE(EnumerateNetwork(none, nullptr));
  EXPECT_FALSE(inserted);
}

TEST_F(NetworkWalkTest, FailedBranchAsksAndYesSkipsOnlyThatBranch) {
  TwoWorkgroups();
  network_.containers["INNER"].openStatus = EnumStatus::AccessDenied;
  owner_.Then(Answer::Yes);
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7", "PC8", "PC9", "PC7"}));
  ASSERT_EQ(owner_.asked().size(), 1u);
  const auto& q = owner_.asked()[0];
  EXPECT_EQ(q.text, "Failed to access network resource: INNER.\nDo you want to continue?");
  EXPECT_EQ(q.caption, "Network Error");
  EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
  EXPECT_EQ(q.icon, platform::Icon::Warning);
}

TEST_F(NetworkWalkTest, AnswerNoEndsTheWholeWalk) {
  TwoWorkgroups();
  network_.containers["INNER"].openStatus = EnumStatus::TimedOut;
  network_.containers["WG2"].openStatus = EnumStatus::Failed;  // never reached, never asked about
  owner_.Then(Answer::No);
  EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7"}));
  EXPECT_EQ(owner_.asked().size(), 1u);
  // The answer No cancels the shared token, so the walk loses not only WG2 but also PC8, which
  // follows INNER in the same workgroup.
  EXPECT_TRUE(stop_.IsCancelled());
  EXPECT_EQ(network_.opened, (std::vector<std::string>{"", "WG1", "INNER"}));
}

TEST_F(NetworkWalkTest, ReadErrorEndsThatLevelQuietly) {
  TwoWorkgroups();
  network_.containers["WG1"].failAfter = EnumStatus::Failed;
  network_.containers["WG1"].failAt = 2;  // after the first batch (PC7, INNER)
  // PC8, the third entry of WG1, is lost, yet WG2 is still walked and the result is true. A failed
  // read differs here from a failed open, which asks the owner.
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7", "DEEP", "PC9", "PC7"}));
  EXPECT_TRUE(owner_.asked().empty());
}

TEST_F(NetworkWalkTest, OnlyContainersOfOtherTypesAreEntered) {
  network_.containers[""].entries = {Generic("PROVIDER", true), Generic("LEAF", false), Share("\\\\X\\S")};
  network_.containers["PROVIDER"].entries = {Server("\\\\PC7")};
  network_.containers["LEAF"].entries = {Server("\\\\NEVER")};
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7"}));
  EXPECT_EQ(network_.opened, (std::vector<std::string>{"", "PROVIDER"}));
}

TEST_F(NetworkWalkTest, StopKeepsWhatWasFoundAndAsksNothingMore) {
  TwoWorkgroups();
  network_.containers["WG2"].openStatus = EnumStatus::Failed;  // would ask, but the walk is stopped first
  int pumps = 0;
  walk_.pump = [&] {
    // The user presses Stop once two servers are listed.
    ++pumps;
    // PC7 and DEEP make two, so the cancel falls inside INNER, before PC8 and before WG2, whose
    // failing open would bring a question.
    if (servers_.size() == 2) stop_.Cancel();
  };
  EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7", "DEEP"}));
  EXPECT_TRUE(owner_.asked().empty());
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(network_.opened, (std::vector<std::string>{"", "WG1", "INNER"}));

  // A stopped walk does not start again with the same flag.
  network_.opened.clear();
  EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
  EXPECT_TRUE(network_.opened.empty());
}

TEST_F(NetworkWalkTest, StopEndsAnOutstandingNetworkCall) {
  network_.containers[""].entries = {Domain("WG1"), Domain("SLOW")};
  network_.containers["WG1"].entries = {Server("\\\\PC7")};
  network_.containers["SLOW"].blockUntilCancelled = true;
  // The pump keeps running while the slow container's read is outstanding;
  // the user presses Stop during it.
  std::atomic<int> pumpsWhileBlocked{0};
  walk_.pump = [&] {
    // The third open is SLOW, after the top and WG1. Counting to five before the stop shows that
    // the pump is called again and again while the walk waits.
    if (network_.openCalls == 3) {
      if (++pumpsWhileBlocked == 5) stop_.Cancel();
    }
  };
  EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
  EXPECT_TRUE(network_.sawCancelWhileBlocked);
  EXPECT_GE(pumpsWhileBlocked.load(), 5);
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7"}));
  EXPECT_TRUE(owner_.asked().empty());
}

TEST_F(NetworkWalkTest, CtrlCStopsAWalkWithoutAPump) {
  network_.containers[""].entries = {Domain("WG1"), Domain("SLOW"), Domain("NEVER")};
  network_.containers["WG1"].entries = {Server("\\\\PC7")};
  network_.containers["SLOW"].blockUntilCancelled = true;
  network_.containers["NEVER"].entries = {Server("\\\\PC9")};
  // A null new action only reads the handler in place, for the comparison after the scope has
  // ended.
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  {
    // Must be in force before the signal is sent, since SIGINT's default action would end the
    // whole test process. The thread is joined inside this scope for the same reason.
    InterruptStopsWalk ctrlC(stop_);
    // Ctrl-C while the slow container's read is outstanding.
    std::thread user([&] {
      while (!network_.blocked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(::getpid(), SIGINT);
    });
    EXPECT_FALSE(EnumerateNetwork(walk_, nullptr));
    user.join();
    EXPECT_TRUE(ctrlC.Interrupted());
  }
  EXPECT_TRUE(network_.sawCancelWhileBlocked);
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7"}));
  EXPECT_TRUE(owner_.asked().empty());
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the earlier SIGINT handler was not restored";
  // Without an interrupt the scope reports none.
  CancelToken fresh;
  InterruptStopsWalk quiet(fresh);
  EXPECT_FALSE(quiet.Interrupted());
}

TEST_F(NetworkWalkTest, ServersAreInsertedOnTheCallersThreadWhilePumping) {
  network_.containers[""].entries = {Domain("WG1")};
  network_.containers["WG1"].entries = {Server("\\\\PC7")};
  const auto caller = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  // Both vectors are filled without a lock, which holds only as long as inserts stay on the
  // caller's thread. The pump set below does nothing, but it makes this a walk with a pump, where
  // that rule matters.
  walk_.insertServer = [&](const std::string& s) {
    servers_.push_back(s);
    threads.push_back(std::this_thread::get_id());
  };
  walk_.pump = [] {};
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], caller);  // servers are always inserted on the caller's thread
}

TEST_F(NetworkWalkTest, WithoutAnOwnerAFailedBranchIsSkipped) {
  TwoWorkgroups();
  network_.containers["INNER"].openStatus = EnumStatus::AccessDenied;
  // A null owner acts like the answer Yes: the same four servers as in that test, and a true
  // result.
  walk_.owner = nullptr;
  EXPECT_TRUE(EnumerateNetwork(walk_, nullptr));
  EXPECT_EQ(servers_, (std::vector<std::string>{"PC7", "PC8", "PC9", "PC7"}));
}

}  // namespace
}  // namespace outrig
