/*
 * Checks how another computer's spooler file is read through its ZEQ share, how the queues it
 * shares become items, and what the user is told when that fails. A test puts the file's text into
 * the fixture's remote_ under the computer's ZEQ path, calls ConnectToComputer or
 * ReadSharedQueues, and compares the items and the messages a ScriptedPrompter recorded. For
 * single access errors RefusingFiles is installed as the remote file system instead. The last
 * tests cover the step that turns a chosen queue into a device entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/remote_computer.h"
#include "registry/device_registry.h"
#include "tests/support/installed.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace outrig {
namespace {

using platform::Answer;
using test::ScriptedPrompter;

// PC7's own spooler configuration file, as its ZEQ share serves it.
const std::string kPc7 =
    "[Computers]\r\nPC7=Local\r\nPC9=\r\n"
    "[\\\\PC7]\r\nCutter=Plot\r\nPrivate=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\nEngr=Engrave\r\nOdd=Plot\r\n"
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\Cutter\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
    "DriverName=Standard\r\nMachineModel=Cutter 2\r\n"
    "[\\\\PC7\\Private]\r\nType=Plot\r\nDBFolder=C:\\Q\\Private\r\nDriverName=Standard\r\nMachineModel=M\r\n"
    "[\\\\PC7\\Laser]\r\nType=Print\r\nDBFolder=C:\\Q\\Laser\r\nDBFolderRemote=\\\\PC7\\Laser\r\n"
    "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nRipQueue=Laser_Rip\r\nModelPath=C:\\m\r\n"
    "[\\\\PC7\\Laser_Rip]\r\nType=Rip\r\nDBFolder=C:\\Q\\Laser\r\n"
    "[\\\\PC7\\Engr]\r\nType=Engrave\r\nDBFolder=C:\\Q\\Engr\r\nDBFolderRemote=\\\\PC7\\Engr\r\n"
    "DriverName=Standard\r\nMachineModel=E\r\n"
    "[\\\\PC7\\Odd]\r\nType=plot\r\nDBFolder=C:\\Q\\Odd\r\nDBFolderRemote=\\\\PC7\\Odd\r\n"
    "DriverName=Standard\r\nMachineModel=O\r\n"
    // A device PC7 itself reaches on PC9: it is PC9's to share, not PC7's.
    "[\\\\PC9]\r\nFar=Plot\r\n";
// PC9 does share Far, and its file is readable in the test. If reading PC7 followed its list on to
// PC9, Far would turn up among PC7's Plot items.
const std::string kPc9 =
    "[Computers]\r\nPC9=Local\r\n"
    "[\\\\PC9]\r\nFar=Plot\r\n"
    "[\\\\PC9\\Far]\r\nType=Plot\r\nDBFolder=C:\\Q\\Far\r\nDBFolderRemote=\\\\PC9\\Far\r\n"
    "DriverName=Standard\r\nMachineModel=F\r\n";

class RemoteComputerTest : public test::RegistryTest {
 protected:
  // Joins text, image and value so that one string comparison covers the whole item: Cutter with
  // image 1 and value 1 becomes "Cutter/1/1".
  std::vector<std::string> Texts(const std::vector<QueueItem>& items) {
    std::vector<std::string> t;
    for (const auto& i : items) t.push_back(i.text + "/" + std::to_string(i.image) + "/" + std::to_string(i.value));
    return t;
  }
};

TEST_F(RemoteComputerTest, SharedQueuesOfThePagesKindBecomeItems) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  remote_.Put("\\\\PC9\\ZEQ\\Zeq.ini", kPc9);
  struct Case {
    const char* kind;
    std::vector<std::string> items;
  };
  // Private is not shared, Far belongs to PC9, Odd's type "plot" is no type
  // of an item but it does count as found.
  const std::vector<Case> cases = {
      {"Plot", {"Cutter/1/1"}},
      {"Print", {"Laser/2/1"}},
      {"Engrave", {"Engr/1/1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ScriptedPrompter owner;
    std::vector<QueueItem> items;
    EXPECT_TRUE(ConnectToComputer(c.kind, "\\\\PC7", &owner, items));
    EXPECT_EQ(Texts(items), c.items);
    EXPECT_TRUE(owner.asked().empty());
  }
}

// PC7's list says Odd=Plot, but the device's own section says Type=plot. The result is true with
// an empty list and no message, so a caller must not take success to mean at least one item.
TEST_F(RemoteComputerTest, OnlyAnUnlistedTypeCountsAsFoundWithoutItems) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nOdd=Plot\r\n"
              "[\\\\PC7\\Odd]\r\nType=plot\r\nDBFolder=C:\\Q\\Odd\r\nDBFolderRemote=\\\\PC7\\Odd\r\n"
              "DriverName=Standard\r\nMachineModel=O\r\n");
  ScriptedPrompter owner;
  std::vector<QueueItem> items;
  EXPECT_TRUE(ConnectToComputer("Plot", "\\\\PC7", &owner, items));
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(owner.asked().empty());
}

TEST_F(RemoteComputerTest, UnreachableShareAndNoSharedQueueAreTold) {
  struct Case {
    const char* name;
    bool putFile;
    std::string file;
    std::string firstLine;  // the message's own line, then a blank line and what to do
    std::string hint;
  };
  // The unreachable case comes first, before a file for PC8 has been put into remote_. The empty
  // file gives the same first line as a file without a shared device: the computer was reached, it
  // just offers nothing.
  const std::vector<Case> cases = {
      {"a computer out of reach", false, "", "Failed to access a shared folder ZEQ on computer \\\\PC8",
       "could not be reached"},
      {"nothing shared", true,
       "[Computers]\r\nPC8=Local\r\n[\\\\PC8]\r\nMine=Plot\r\n"
       "[\\\\PC8\\Mine]\r\nType=Plot\r\nDBFolder=C:\\Q\\Mine\r\nDriverName=Standard\r\nMachineModel=M\r\n",
       "No shared queue found in computer \\\\PC8", "Only devices whose queue is shared are listed."},
      {"empty file", true, "", "No shared queue found in computer \\\\PC8", "Share the device on that computer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.putFile) remote_.Put("\\\\PC8\\ZEQ\\Zeq.ini", c.file);
    ScriptedPrompter owner{Answer::Ok};
    // Starts with one old item to prove that a failed connection empties the list rather than
    // leaving the previous computer's queues in it.
    std::vector<QueueItem> items(1);
    items[0].text = "stale";
    EXPECT_FALSE(ConnectToComputer("Plot", "\\\\PC8", &owner, items));
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(owner.asked().size(), 1u);
    const std::string& text = owner.asked()[0].text;
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the first line and a blank line.
    EXPECT_EQ(text.rfind(c.firstLine + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.hint), std::string::npos) << text;
    EXPECT_EQ(owner.asked()[0].caption, "Sharing Queue");
    EXPECT_EQ(owner.asked()[0].buttons, platform::Buttons::Ok);
  }
}

// Another computer whose access test fails for one reason.
class RefusingFiles final : public platform::ReadOnlyFileSystem {
 public:
  // The same error comes back from the access test and from reading the file, so the outcome does
  // not depend on which of the two is asked first.
  explicit RefusingFiles(platform::FileError error) : error_(error) {}
  platform::FileStamp Stat(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return false; }
  bool IsFolder(const std::string&) override { return false; }
  bool CanOpenForReading(const std::string&) override { return false; }
  platform::FileError CheckReadable(const std::string&) override { return error_; }
  platform::FileError ReadFile(const std::string&, std::string&, platform::FileStamp*) override { return error_; }

 private:
  platform::FileError error_;
};

TEST_F(RemoteComputerTest, AFailedConnectionSaysWhyAndWhatToDo) {
  using platform::FileError;
  // The hints quote both settings, so they are fixed here: 2500 ms must appear as "2.5 seconds",
  // and the configuration folder becomes the start of the credentials path.
  test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "2500");
  test::ScopedEnv config("XDG_CONFIG_HOME", "/home/op/.config");
  struct Case {
    FileError error;
    ConnectOutcome outcome;
    std::string hint;  // empty: nothing is said
  };
  const Case cases[] = {
      {FileError::NoSuchComputer, ConnectOutcome::NoSuchComputer, "No computer answers to the name PC8."},
      {FileError::TimedOut, ConnectOutcome::NoAnswer, "did not answer within 2.5 seconds"},
      {FileError::NotFound, ConnectOutcome::NoZeqShare, "it has no ZEQ share"},
      {FileError::AccessDenied, ConnectOutcome::AccessRefused,
       "refused access to its ZEQ share. Put a user name and password that it accepts into "
       "/home/op/.config/outrig/credentials"},
      {FileError::Unreachable, ConnectOutcome::Unreachable, "could not be reached"},
      {FileError::Io, ConnectOutcome::ReadFailed, "Its ZEQ.ini could not be read"},
      {FileError::Cancelled, ConnectOutcome::Stopped, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error));
    RefusingFiles files(c.error);
    // Declared after files, so it is destroyed first and never outlives the object it points to.
    const test::Installed<platform::SetRemoteFiles> refusing(&files);
    std::vector<QueueItem> items(1);
    items[0].text = "stale";
    EXPECT_EQ(ReadSharedQueues("Plot", "\\\\PC8", items), c.outcome);
    EXPECT_TRUE(items.empty());
    ScriptedPrompter owner{Answer::Ok};
    // ReadSharedQueues takes no prompter and only returns the outcome; the message is made here,
    // from that outcome and the computer's name. Cancelled becomes Stopped, the one outcome in the
    // table without a message.
    TellConnectOutcome(&owner, c.outcome, "\\\\PC8");
    if (c.hint.empty()) {
      EXPECT_TRUE(owner.asked().empty()) << "a stop says nothing";
    } else {
      ASSERT_EQ(owner.asked().size(), 1u);
      const std::string& text = owner.asked()[0].text;
      EXPECT_EQ(text.rfind("Failed to access a shared folder ZEQ on computer \\\\PC8\n\n", 0), 0u) << text;
      EXPECT_NE(text.find(c.hint), std::string::npos) << text;
      EXPECT_EQ(owner.asked()[0].icon, platform::Icon::Warning);
    }
  }
}

TEST_F(RemoteComputerTest, LongQueueNamesAreCutForTheTree) {
  const std::string longName(300, 'Q');
  // The long name stands both in PC7's list and in the section's own heading, while the share is
  // just Q. The item's text is cut from 300 to 255 characters, yet the device is still found under
  // its full name.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n" + longName + "=Plot\r\n[\\\\PC7\\" +
                                           longName +
                                           "]\r\nType=Plot\r\nDBFolder=C:\\Q\r\nDBFolderRemote=\\\\PC7\\Q\r\n"
                                           "DriverName=Standard\r\nMachineModel=M\r\n");
  std::vector<QueueItem> items;
  EXPECT_TRUE(ConnectToComputer("Plot", "\\\\PC7", nullptr, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, std::string(255, 'Q'));
}

TEST_F(RemoteComputerTest, PathsOfTheShare) {
  // Both functions expect the network form of the name, with its two leading backslashes, and
  // append to it: \\PC7 becomes \\PC7\ZEQ, and the access test file lies directly in that share.
  EXPECT_EQ(RemoteSpoolerShare("\\\\PC7"), "\\\\PC7\\ZEQ");
  EXPECT_EQ(RemoteAccessTestFile("\\\\PC7"), "\\\\PC7\\ZEQ\\ZEQ.ini");
}

}  // namespace
}  // namespace outrig

namespace outrig {
namespace {

TEST_F(RemoteComputerTest, FinishMakesARemoteDeviceAndWritesNothing) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7);
  const std::string before = "[Computers]\r\nTESTPC=Local\r\n";
  WriteSpoolerFile(before);
  DeviceEntry entry("Plot");
  // The computer is given as a plain name, without backslashes, and is stored that way; the entry
  // is marked remote.
  FinishOnRemoteQueue(entry, "PC7", "Cutter");
  EXPECT_EQ(entry.Computer, "PC7");
  EXPECT_EQ(entry.Queue, "Cutter");
  EXPECT_TRUE(entry.IsRemote);
  // Connecting the queue is the add's one commit; the page's Finish writes nothing.
  EXPECT_EQ(test::SectionOf(SpoolerFile(), "\\\\PC7\\Cutter"), test::KeyValues{});
}

TEST_F(RemoteComputerTest, FinishIsOfferedOnlyForAnotherComputer) {
  // The sandbox's computer is TESTPC.
  EXPECT_FALSE(IsOtherComputer("TESTPC"));
  // Letter case counts in this comparison: "testpc" differs from TESTPC and so passes for another
  // computer.
  EXPECT_TRUE(IsOtherComputer("testpc"));
  EXPECT_TRUE(IsOtherComputer("PC7"));
}

}  // namespace
}  // namespace outrig
