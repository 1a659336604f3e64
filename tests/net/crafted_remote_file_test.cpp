// The queue list of a computer whose spooler configuration file was crafted:
// only devices whose DBFolderRemote names a share of that very computer, and
// whose queue name is a plain name, are offered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/remote_computer.h"
#include "registry/device_definition.h"
#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using platform::Answer;
using test::ScriptedPrompter;

// PC7's file with one Plot device `queue` whose DBFolderRemote is `remote`.
std::string OneDevice(const std::string& queue, const std::string& remote) {
  return "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\n" + queue + "=Plot\r\n[\\\\PC7\\" + queue +
         "]\r\nType=Plot\r\nDBFolder=C:\\Q\\x\r\nDBFolderRemote=" + remote + "\r\n";
}

class CraftedRemoteFileTest : public test::RegistryTest {};

TEST_F(CraftedRemoteFileTest, OnlyAShareOfTheComputerItselfIsOffered) {
  struct Case {
    const char* label;
    std::string queue;
    std::string remote;
    bool offered;
  };
  const std::vector<Case> cases = {
      {"its own share", "Cutter", "\\\\PC7\\Cutter", true},
      {"its own share, the computer in lower case", "Cutter", "\\\\pc7\\Cut ter", true},
      {"a share named otherwise than the queue", "Cutter", "\\\\PC7\\Q1", true},
      {"another computer's share", "Cutter", "\\\\PC9\\Cutter", false},
      {"a computer whose name starts like PC7's", "Cutter", "\\\\PC77\\Cutter", false},
      {"the computer without a share", "Cutter", "\\\\PC7\\", false},
      {"the computer alone", "Cutter", "\\\\PC7", false},
      {"parent folder", "Cutter", "\\\\PC7\\..", false},
      {"climbing out of a share", "Cutter", "\\\\PC7\\Q\\..\\..\\etc", false},
      {"a folder below a share", "Cutter", "\\\\PC7\\Q\\sub", false},
      {"a local path", "Cutter", "/etc/passwd", false},
      {"a drive path", "Cutter", "C:\\Windows", false},
      {"a share name with refused characters", "Cutter", "\\\\PC7\\a;b", false},
      {"the interprocess share", "Cutter", "\\\\PC7\\IPC$", false},
      {"a drive share", "Cutter", "\\\\PC7\\c$", false},
      {"a hidden share of its own", "Cutter", "\\\\PC7\\Cutter$", true},
      {"a queue named like a path", "..\\Other", "\\\\PC7\\Other", false},
      {"a queue with a slash", "sub/q", "\\\\PC7\\q", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", OneDevice(c.queue, c.remote));
    ScriptedPrompter owner{Answer::Ok};
    std::vector<QueueItem> items;
    EXPECT_EQ(ConnectToComputer("Plot", "\\\\PC7", &owner, items), c.offered);
    if (c.offered) {
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].text, c.queue);
      EXPECT_TRUE(owner.asked().empty());
    } else {
      EXPECT_TRUE(items.empty());
      ASSERT_EQ(owner.asked().size(), 1u);
      EXPECT_EQ(owner.asked()[0].text.rfind("No shared queue found in computer \\\\PC7\n\n", 0), 0u)
          << owner.asked()[0].text;
    }
  }
}

// A computer reached by its address or DNS name offers what its file shares
// under the name the file gives it ("Local" in Computers); a share of yet
// another computer is still not offered, and is listed with its reason.
TEST_F(CraftedRemoteFileTest, AComputerReachedByAddressOffersWhatItsFileSharesUnderItsOwnName) {
  const std::string file =
      "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\nOther=Plot\r\n"
      "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolder=C:\\Q\\c\r\nDBFolderRemote=\\\\PC7\\Cutter\r\n"
      "DriverName=Gerber\r\nMachineModel=Gerber\r\n"
      "[\\\\PC7\\Other]\r\nType=Plot\r\nDBFolder=C:\\Q\\o\r\nDBFolderRemote=\\\\PC9\\Other\r\n"
      "DriverName=Gerber\r\nMachineModel=Gerber\r\n";
  for (const std::string reached : {"PC7", "127.0.0.1", "PC7.EXAMPLE.ORG"}) {
    SCOPED_TRACE(reached);
    remote_.Put("\\\\" + reached + "\\ZEQ\\Zeq.ini", file);
    std::vector<QueueItem> items;
    std::vector<WithheldDevice> notOffered;
    EXPECT_EQ(ReadSharedQueues("Plot", "\\\\" + reached, items, &notOffered), ConnectOutcome::Found);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Cutter");
    ASSERT_EQ(notOffered.size(), 1u);
    EXPECT_EQ(notOffered[0].Queue, "Other");
    EXPECT_EQ(notOffered[0].Reason.Filled(),
              "its DBFolderRemote '\\\\PC9\\Other' is not a share of computer \\\\" + reached);
  }

  // Without a computer that the file calls its own, only the name it was
  // reached by counts.
  std::string noLocal = file;
  noLocal.replace(noLocal.find("PC7=Local"), 9, "PC7=");
  remote_.Put("\\\\127.0.0.1\\ZEQ\\Zeq.ini", noLocal);
  std::vector<QueueItem> items;
  EXPECT_EQ(ReadSharedQueues("Plot", "\\\\127.0.0.1", items), ConnectOutcome::NoSharedQueue);
  EXPECT_TRUE(items.empty());
}

// PC7's shared Plot device Cutter whose `key` holds `value`.
std::string DeviceWith(const std::string& key, const std::string& value) {
  std::string fields =
      "Type=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
      "Server=Ferrow.exe\r\nCDriver=Gerber\r\n";
  const std::size_t at = fields.find(key + "=");
  const std::size_t end = fields.find("\r\n", at);
  fields.replace(at, end - at, key + "=" + value);
  return "[Computers]\r\nPC7=Local\r\n[\\\\PC7]\r\nCutter=Plot\r\n[\\\\PC7\\Cutter]\r\n" + fields;
}

// A value of another computer's file that names a file or a program here
// (DriverName, Server) is taken only as a bare file name; else that
// computer's queue is not offered, is listed with its reason, is listed with
// its reason when connected already, and its definition is not copied. Every
// other value (a model with '/', a printer connection) is carried as it is.
TEST_F(CraftedRemoteFileTest, OnlyValuesThatNameProgramsOrDriversMustBeBareFileNames) {
  struct Case {
    const char* label;
    std::string key;
    std::string value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the usual server", "Server", "Ferrow.exe", true},
      {"no server", "Server", "", true},
      {"a server with a blank", "Server", "Vant Plot.exe", true},
      {"a driver name with a blank", "DriverName", "LAN Printer", true},
      {"a model with a slash", "MachineModel", "GTX 40/48 Cutter", true},
      {"a printer connection", "CDriver", "\\\\PRINTSRV\\Laser 2", true},
      {"a communication driver that looks like a path", "CDriver", "../../../../etc/passwd", true},
      {"a model with an escape sequence (never shown raw)", "MachineModel", "Gerber\x1b]0;owned\x07", true},
      {"a server with a folder and arguments", "Server", "/usr/bin/evil --flag", false},
      {"a server with an option", "Server", "Ferrow.exe --evil", false},
      {"a server that is an option", "Server", "-rf", false},
      {"a server with a Windows folder", "Server", "C:\\Tools\\x.exe", false},
      {"a server with a quote", "Server", "a\"b", false},
      {"a driver name with a folder", "DriverName", "../../etc/passwd", false},
      {"a driver name with a backslash", "DriverName", "..\\..\\x", false},
      {"a driver name that is the parent folder", "DriverName", "..", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string remote = DeviceWith(c.key, c.value);
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", remote);

    ScriptedPrompter owner{Answer::Ok};
    std::vector<QueueItem> items;
    std::vector<WithheldDevice> notOffered;
    EXPECT_EQ(ConnectToComputer("Plot", "\\\\PC7", &owner, items, &notOffered), c.taken);
    EXPECT_EQ(items.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_TRUE(notOffered.empty());
    } else {
      ASSERT_EQ(notOffered.size(), 1u);
      EXPECT_EQ(notOffered[0].Queue, "Cutter");
      EXPECT_NE(notOffered[0].Reason.Filled().find(c.key + " '" + c.value + "'"), std::string::npos)
          << notOffered[0].Reason.Filled();
    }

    // Connected already: listed, or left out with its reason, without
    // calling PC7 unreachable.
    WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\nPC7=\r\n[\\\\PC7]\r\nCutter=Plot\r\n");
    DeviceRegistry local(SpoolerFolder(), "Plot");
    EXPECT_EQ(Load(local), c.taken ? 1 : 0);
    EXPECT_TRUE(local.UnreachableComputers.empty());
    EXPECT_EQ(local.Withheld.size(), c.taken ? 0u : 1u);
    if (c.taken && c.key == "MachineModel") {
      EXPECT_EQ(local.Entries[0].MachineModel, c.value);
    }
    if (c.taken && c.key == "DriverName") {
      EXPECT_EQ(local.Entries[0].DriverName, c.value);
    }

    // The definition copy writes nothing of a refused device, and the value
    // byte for byte of a taken one.
    DeviceDefinition definition("Cutter", "\\\\PC7");
    definition.TargetFile = SpoolerFile();
    ReadDefinition(definition);
    const std::string before = SpoolerText();
    EXPECT_EQ(WriteDefinition(definition), c.taken);
    if (!c.taken) {
      EXPECT_EQ(SpoolerText(), before);
    } else if (!c.value.empty()) {
      EXPECT_NE(SpoolerText().find("\r\n" + c.key + "=" + c.value + "\r\n"), std::string::npos) << SpoolerText();
    }
  }
}

}  // namespace
}  // namespace outrig
