#include <gtest/gtest.h>

#include <filesystem>

#include "config/folders.h"
#include "config/profile.h"
#include "registry/device_registry.h"
#include "resources/string_table.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

using test::WriteWholeFile;

// The result keeps list order, so comparisons against it also check that devices appear in the
// order of the file.
std::vector<std::string> Queues(const DeviceRegistry& r) {
  std::vector<std::string> out;
  for (const auto& e : r.Entries) out.push_back(e.Queue);
  return out;
}

class LoadTest : public test::RegistryTest {
 protected:
  // The generic driver is offered on the presence of hpgl.cnf and hpgl.pst in the driver folder.
  // Token content is enough for these tests, and withPst=false produces the incomplete
  // installation.
  void InstallGenericDriverFiles(bool withPst = true) {
    std::filesystem::create_directories(CommDriversFolder());
    WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
    if (withPst) WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
  }
};

constexpr char kGenericSection[] = "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

TEST_F(LoadTest, FileWithoutComputersGivesOnlyTheGenericDriver) {
  InstallGenericDriverFiles();
  WriteSpoolerFile(kGenericSection);
  DeviceRegistry r(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(r), 1);
  ASSERT_EQ(r.DeviceCount(), 1);
  const DeviceEntry& g = r.Entries[0];
  EXPECT_EQ(g.Queue, "Generic Driver");
  // The row the device manager tells apart by its string table's name.
  EXPECT_EQ(g.Queue, LoadText(text_id::kGenericDriver));
  EXPECT_TRUE(IsGenericDriverEntry(g));
  EXPECT_EQ(g.Computer, "Local");
  EXPECT_EQ(g.Type, "Plot");
  EXPECT_EQ(g.DriverName, "Others");
  EXPECT_EQ(g.MachineModel, "Plotters");
  EXPECT_EQ(g.DBFolder, QueueRootFolder());
  EXPECT_FALSE(g.IsDefault);
  EXPECT_FALSE(g.IsRemote);
  EXPECT_EQ(r.GetDefaultEntry(), nullptr);
}

// The generic driver as the default, as Set Default writes it (computer
// Local), reads back marked; the same names in another case, or another
// computer, do not make it the default.
TEST_F(LoadTest, TheGenericDriverNamedAsDefaultReadsBackAsTheDefault) {
  InstallGenericDriverFiles();
  struct Case {
    const char* name;
    const char* defaultSection;
    bool isDefault;
  } cases[] = {
      {"as written", "[Default]\r\nComputer=Local\r\nQueue=Generic Driver\r\n", true},
      {"queue in another case", "[Default]\r\nComputer=Local\r\nQueue=generic driver\r\n", false},
      {"another computer", "[Default]\r\nComputer=TESTPC\r\nQueue=Generic Driver\r\n", false},
      {"no default", "", false},
  };
  for (const Case& c : cases) {
    WriteSpoolerFile(std::string(kGenericSection) + c.defaultSection +
                     "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\n");
    DeviceRegistry r(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(r), 2) << c.name;
    EXPECT_EQ(r.Entries[0].IsDefault, c.isDefault) << c.name;
    EXPECT_FALSE(r.Entries[1].IsDefault) << c.name;
    ASSERT_EQ(r.GetDefaultEntry() != nullptr, c.isDefault) << c.name;
    if (c.isDefault) EXPECT_EQ(r.GetDefaultEntry()->Queue, "Generic Driver") << c.name;
  }
}

TEST_F(LoadTest, GenericDriverNeedsBothFilesAndACompleteSectionOfTheKind) {
  struct Case {
    const char* name;
    bool withPst;
    std::string section;
    const char* kind;
    bool expected;
  };
  // Both driver files, a Type equal to the registry's kind, a driver and a model are all required.
  // The kind is compared without regard to case. An empty kind accepts any queue elsewhere, but
  // here it gives no device.
  const Case cases[] = {
      {"complete", true, kGenericSection, "Plot", true},
      {"no kind has no driver folder", true, kGenericSection, "", false},
      {"kind word in another case", true, kGenericSection, "PLOT", true},
      {"Print list uses the same folder", true, "[Generic Driver]\r\nType=Print\r\nDriverName=D\r\nMachineModel=M\r\n",
       "Print", true},
      {"no hpgl.pst", false, kGenericSection, "Plot", false},
      {"other kind", true, kGenericSection, "Print", false},
      {"no Type", true, "[Generic Driver]\r\nDriverName=D\r\nMachineModel=M\r\n", "Plot", false},
      {"no model", true, "[Generic Driver]\r\nType=Plot\r\nDriverName=D\r\n", "Plot", false},
      {"no driver", true, "[Generic Driver]\r\nType=Plot\r\nMachineModel=M\r\n", "Plot", false},
  };
  for (const auto& c : cases) {
    // The folder is emptied for each case. Otherwise the hpgl.pst of an earlier case would still
    // be there and the case without it would succeed.
    std::filesystem::remove_all(CommDriversFolder());
    InstallGenericDriverFiles(c.withPst);
    WriteSpoolerFile(c.section);
    DeviceRegistry r(SpoolerFolder(), c.kind);
    EXPECT_EQ(AddGenericDriverEntry(r), c.expected) << c.name;
    EXPECT_EQ(r.DeviceCount(), c.expected ? 1 : 0) << c.name;
  }
}

// Six queues are listed, but Gone has no section and NoType has a section without a Type. Neither
// loads under any kind, which leaves four for the empty kind.
constexpr char kLocalFile[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\nLaser=Print\r\nLaser_Rip=Rip\r\nGone=Plot\r\nNoType=Plot\r\nEngr=Engrave\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\TESTPC\\Cutter\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\n"
    "[\\\\TESTPC\\Laser]\r\nType=Print\r\nDBFolder=/q/Laser\r\nDriverName=LAN Printer\r\n"
    "MachineModel=LAN Printer\r\nModelPath=/m/laser\r\nRipQueue=Laser_Rip\r\n"
    "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=/q/Laser\r\n"
    "[\\\\TESTPC\\NoType]\r\nDBFolder=/q/NoType\r\n"
    "[\\\\TESTPC\\Engr]\r\nType=Engrave\r\nDBFolder=/q/Engr\r\n";

TEST_F(LoadTest, LocalQueuesOfTheKindAreLoaded) {
  WriteSpoolerFile(kLocalFile);
  struct Case {
    const char* kind;
    std::vector<std::string> queues;
  };
  const Case cases[] = {
      {"Plot", {"Cutter"}},
      {"plot", {"Cutter"}},
      {"Print", {"Laser"}},
      {"Engrave", {"Engr"}},
      {"", {"Cutter", "Laser", "Laser_Rip", "Engr"}},
      {"Other", {}},
  };
  for (const auto& c : cases) {
    DeviceRegistry r(SpoolerFolder(), c.kind);
    EXPECT_EQ(Load(r), static_cast<int>(c.queues.size())) << c.kind;
    EXPECT_EQ(Queues(r), c.queues) << c.kind;
    EXPECT_TRUE(r.UnreachableComputers.empty()) << c.kind;
  }

  DeviceRegistry print(SpoolerFolder(), "Print");
  Load(print);
  ASSERT_EQ(print.DeviceCount(), 1);
  const DeviceEntry expected("Laser", "/q/Laser", "", "LAN Printer", "LAN Printer", "/m/laser", false, "TESTPC", false,
                             "Laser_Rip", "Print");
  EXPECT_EQ(print.Entries[0], expected);
}

// Each field of a local device is what a read of its key gives: names in
// any case, the first of duplicates (an empty one too), the keys in any
// order and among keys the entry does not hold.
TEST_F(LoadTest, LocalDeviceFieldsAreWhatReadsOfTheirKeysGive) {
  struct Case {
    const char* name;
    const char* section;
    DeviceEntry expected;
  };
  const Case cases[] = {
      {"names in another case",
       "TYPE=Plot\r\ndbfolder=/q/C\r\nDbFolderRemote=\\\\TESTPC\\C\r\ndrivername=Gerber\r\n"
       "MACHINEMODEL=Gerber\r\nmodelpath=/m/c\r\nripqueue=C_Rip\r\n",
       DeviceEntry("C", "/q/C", "\\\\TESTPC\\C", "Gerber", "Gerber", "/m/c", false, "TESTPC", false, "C_Rip", "Plot")},
      {"first of duplicates",
       "Type=Plot\r\nDBFolder=/q/first\r\nDriverName=\r\nDBFolder=/q/second\r\nType=Print\r\n"
       "driverName=Later\r\n",
       DeviceEntry("C", "/q/first", "", "", "", "", false, "TESTPC", false, "", "Plot")},
      {"other keys around",
       "Server=KORVAL.EXE\r\nMachineModel=Plotters\r\nLine=COM2:\r\nType=Plot\r\nBaud=9600\r\n"
       "; DriverName=Commented\r\nDriverName = \"Others \"\r\n",
       DeviceEntry("C", "", "", "Others ", "Plotters", "", false, "TESTPC", false, "", "Plot")},
  };
  for (const auto& c : cases) {
    WriteSpoolerFile(std::string("[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nC=Plot\r\n[\\\\TESTPC\\C]\r\n") +
                     c.section);
    DeviceRegistry r(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(r), 1) << c.name;
    EXPECT_EQ(r.Entries[0], c.expected) << c.name;
    const ProfileFile file(r.SpoolerFile);
    const std::string section = "\\\\TESTPC\\C";
    EXPECT_EQ(r.Entries[0].DBFolder, file.Read(section, "DBFolder")) << c.name;
    EXPECT_EQ(r.Entries[0].DriverName, file.Read(section, "DriverName")) << c.name;
    EXPECT_EQ(r.Entries[0].Type, file.Read(section, "Type")) << c.name;
  }
}

TEST_F(LoadTest, DefaultMatchesQueueAndComputerExactly) {
  struct Case {
    const char* name;
    const char* defaultSection;
    const char* kind;
    bool isDefault;
  };
  // [Default] belongs to Plot and [Default Printer] to Print, so a Plot registry ignores the
  // latter. Queue and computer must match letter for letter, unlike section names and kinds.
  const Case cases[] = {
      {"exact", "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n", "Plot", true},
      {"queue in another case", "[Default]\r\nComputer=TESTPC\r\nQueue=cutter\r\n", "Plot", false},
      {"computer in another case", "[Default]\r\nComputer=testpc\r\nQueue=Cutter\r\n", "Plot", false},
      {"default of another kind", "[Default Printer]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n", "Plot", false},
      {"empty kind has no default", "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n", "", false},
  };
  for (const auto& c : cases) {
    WriteSpoolerFile(std::string(kLocalFile) + c.defaultSection);
    DeviceRegistry r(SpoolerFolder(), c.kind);
    Load(r);
    const std::string pc = "TESTPC";
    const int i = r.FindAndSelect("Cutter", &pc);
    // A negative index means not found. The test stops here in that case, because the index is
    // used on the list right below.
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(r.Entries[static_cast<std::size_t>(i)].IsDefault, c.isDefault) << c.name;
    // The mark on the entry and the registry's default lookup must agree: either both name this
    // device or neither does.
    ASSERT_EQ(r.GetDefaultEntry() != nullptr, c.isDefault) << c.name;
    if (c.isDefault) {
      EXPECT_EQ(*r.GetDefaultEntry(), r.Entries[static_cast<std::size_t>(i)]) << c.name;
    }
  }
}

TEST_F(LoadTest, ThisComputerByLocalValueOrByNameInAnyCase) {
  // Neither computer file is served: a computer taken for remote would be
  // left out and listed as unreachable.
  WriteSpoolerFile(
      "[Computers]\r\nOLDNAME=Local\r\ntestpc=\r\nSTRANGER=\r\n"
      "[\\\\OLDNAME]\r\nA=Plot\r\n[\\\\OLDNAME\\A]\r\nType=Plot\r\n"
      // Section names match without regard to case.
      "[\\\\testpc]\r\nB=Plot\r\n[\\\\TESTPC\\B]\r\nType=Plot\r\n"
      "[\\\\STRANGER]\r\nC=Plot\r\n[\\\\STRANGER\\C]\r\nType=Plot\r\n");
  // OLDNAME counts as this computer through its value Local, and testpc through its name. STRANGER
  // has neither, so its queue C is left out although the local file holds a complete section for
  // it.
  DeviceRegistry r(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(r), 2);
  EXPECT_EQ(Queues(r), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(r.Entries[0].IsRemote);
  // The entry keeps the spelling found in [Computers], not the machine's own TESTPC. Later exact
  // comparisons of the computer name see this spelling.
  EXPECT_EQ(r.Entries[1].Computer, "testpc");
  EXPECT_EQ(r.UnreachableComputers, (std::vector<std::string>{"STRANGER"}));
}

// The queue list of a computer is read from the local file first. Without a [\\PC7] section there
// is nothing to look up, so PC7 is neither contacted nor reported.
TEST_F(LoadTest, ComputerWithoutItsSectionGivesNothing) {
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\nPC7=\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(r), 0);
  EXPECT_TRUE(r.UnreachableComputers.empty());
  EXPECT_EQ(remote_.TotalCalls(), 0) << "a computer without queues is not fetched";
}

// Each device tests one rule: Cutter7 is complete, Laser7 lacks RipQueue and Bare7 lacks
// DBFolderRemote. PC7 is marked Local because the file is written from its own point of view.
constexpr char kRemotePc7[] =
    "[Computers]\r\nPC7=Local\r\n"
    "[\\\\PC7]\r\nCutter7=Plot\r\nLaser7=Print\r\nBare7=Plot\r\n"
    "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolder=C:\\Zeq\\Queue\\Cutter7\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\n"
    "DriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "[\\\\PC7\\Laser7]\r\nType=Print\r\nDBFolderRemote=\\\\PC7\\Laser7\r\nDriverName=LAN Printer\r\n"
    "MachineModel=LAN Printer\r\nModelPath=C:\\m\r\n"
    "[\\\\PC7\\Bare7]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

TEST_F(LoadTest, RemoteDevicesComeFromTheirComputersFile) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kRemotePc7);
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
      "[Default]\r\nComputer=PC7\r\nQueue=Cutter7\r\n"
      "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\nGhost7=Plot\r\nLaser7=Print\r\n");
  DeviceRegistry plot(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(plot), 1);
  ASSERT_EQ(plot.DeviceCount(), 1);
  const DeviceEntry expected("Cutter7", "", "\\\\PC7\\Cutter7", "Gerber", "Gerber", "", true, "PC7", true, "", "Plot");
  EXPECT_EQ(plot.Entries[0], expected);
  ASSERT_NE(plot.GetDefaultEntry(), nullptr);
  EXPECT_EQ(*plot.GetDefaultEntry(), expected);
  // Bare7 is not shared (no DBFolderRemote): it is left out, and because the
  // remote file opened, its line is looked up there and found. Ghost7 is
  // gone from PC7's own file, which answered. Both are listed with why.
  EXPECT_EQ(plot.UnreachableComputers, (std::vector<std::string>{"PC7"}));
  ASSERT_EQ(plot.Withheld.size(), 2u);
  EXPECT_EQ(plot.Withheld[0].Queue, "Bare7");
  EXPECT_EQ(plot.Withheld[0].Reason.Filled(), "the file of computer PC7 gives it no DBFolderRemote");
  EXPECT_EQ(plot.Withheld[1].Queue, "Ghost7");
  EXPECT_EQ(plot.Withheld[1].Reason.Filled(),
            "the file of computer PC7 no longer holds the device section \\\\PC7\\Ghost7");
  EXPECT_EQ(remote_.Calls("\\\\PC7\\ZEQ\\Zeq.ini"), 1) << "fetched once; every later read served from that fetch";

  DeviceRegistry print(SpoolerFolder(), "Print");
  EXPECT_EQ(Load(print), 0) << "a remote Print device without RipQueue is left out";
  EXPECT_EQ(print.UnreachableComputers, (std::vector<std::string>{"PC7"}));
  ASSERT_EQ(print.Withheld.size(), 1u) << "the Plot devices of PC7 are not the Print list's to report";
  EXPECT_EQ(print.Withheld[0].Queue, "Laser7");
  EXPECT_EQ(print.Withheld[0].Reason.Filled(), "the file of computer PC7 gives it no RipQueue");
}

// A computer connected by its address or DNS name: its file names the device
// under its own name, and the device is read from there.
TEST_F(LoadTest, RemoteDeviceOfAComputerReachedByAddressIsReadUnderItsOwnName) {
  for (const std::string reached : {"127.0.0.1", "PC7.EXAMPLE.ORG"}) {
    SCOPED_TRACE(reached);
    remote_.Put("\\\\" + reached + "\\ZEQ\\Zeq.ini", kRemotePc7);
    WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n" + reached + "=\r\n[\\\\" + reached + "]\r\nCutter7=Plot\r\n");
    DeviceRegistry plot(SpoolerFolder(), "Plot");
    EXPECT_EQ(Load(plot), 1);
    ASSERT_EQ(plot.DeviceCount(), 1);
    EXPECT_EQ(plot.Entries[0].Computer, reached);
    EXPECT_EQ(plot.Entries[0].DBFolderRemote, "\\\\PC7\\Cutter7");
    EXPECT_TRUE(plot.Withheld.empty());
  }
}

TEST_F(LoadTest, RegistryOfAnotherComputersFolderReadsItsFileOnce) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kRemotePc7);
  // The registry's own folder is now the network path. PC7=Local in that file makes its devices
  // local, so Bare7 loads here although it is not shared.
  DeviceRegistry r("\\\\PC7\\ZEQ", "Plot");
  EXPECT_EQ(Load(r), 2) << "PC7's own devices are local to its file";
  EXPECT_EQ(Queues(r), (std::vector<std::string>{"Cutter7", "Bare7"}));
  EXPECT_EQ(r.Entries[0].DBFolder, "C:\\Zeq\\Queue\\Cutter7");
  EXPECT_FALSE(r.Entries[0].IsRemote);
  EXPECT_EQ(remote_.Calls("\\\\PC7\\ZEQ\\Zeq.ini"), 1);
}

TEST_F(LoadTest, UnreachableComputerIsListedOncePerQueueOfTheKind) {
  WriteSpoolerFile(
      "[Computers]\r\nPC9=\r\n"
      "[\\\\PC9]\r\nA=Plot\r\nB=Plot\r\nC=Print\r\nD=\r\n");
  DeviceRegistry plot(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(plot), 0);
  // The list has one item per queue and not per computer: A and B give two. C is of another kind
  // and counts only for the registry without a kind, which reaches three.
  EXPECT_EQ(plot.UnreachableComputers, (std::vector<std::string>{"PC9", "PC9"}));
  DeviceRegistry all(SpoolerFolder(), "");
  Load(all);
  EXPECT_EQ(all.UnreachableComputers.size(), 3u) << "any kind, but not the queue with an empty line";
}

TEST_F(LoadTest, EachRemoteFileIsFetchedOnceWhateverTheNumberOfQueues) {
  // Computer lines and queue sections are collected apart and joined at the end, so that all the
  // names, PC7 included, stay under the single [Computers] heading.
  std::string local = "[Computers]\r\n";
  std::string sections;
  for (int i = 0; i < 10; ++i) {
    const std::string pc = "DEAD" + std::to_string(i);
    local += pc + "=\r\n";
    sections += "[\\\\" + pc + "]\r\nQ1=Plot\r\nQ2=Plot\r\nQ3=Plot\r\n";
  }
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kRemotePc7);
  local += "PC7=\r\n";
  sections += "[\\\\PC7]\r\nCutter7=Plot\r\nBare7=Plot\r\n";
  WriteSpoolerFile(local + sections);

  DeviceRegistry r(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(r), 1);
  // Ten dead computers with three queues each give 30, and Bare7, which is refused but found in
  // PC7's file, adds one more.
  EXPECT_EQ(r.UnreachableComputers.size(), 31u);
  for (int i = 0; i < 10; ++i) {
    // Three queues ask for the same missing file, yet one call is counted. A failed fetch must be
    // remembered too, or a dead computer would cost a network wait for every queue.
    EXPECT_EQ(remote_.Calls("\\\\DEAD" + std::to_string(i) + "\\ZEQ\\Zeq.ini"), 1) << i;
  }
  EXPECT_EQ(remote_.Calls("\\\\PC7\\ZEQ\\Zeq.ini"), 1);
}

TEST_F(LoadTest, LoadRemoteDeviceNeedsEveryKey) {
  // A Print device has the longest list of required keys: RipQueue and ModelPath are needed here,
  // while remote Plot devices load without them.
  const std::string full =
      "[\\\\PC7\\Q]\r\nType=Print\r\nRipQueue=Q_Rip\r\nModelPath=C:\\m\r\nDBFolderRemote=\\\\PC7\\Q\r\n"
      "DriverName=D\r\nMachineModel=M\r\n";
  struct Case {
    const char* name;
    const char* dropKey;  // the line left out of the remote section
    const char* kind;
    bool expected;
  };
  const Case cases[] = {
      {"complete", nullptr, "Print", true},
      {"any kind", nullptr, "", true},
      {"other kind", nullptr, "Plot", false},
      {"no Type", "Type=", "Print", false},
      {"no RipQueue", "RipQueue=", "Print", false},
      {"no ModelPath", "ModelPath=", "Print", false},
      {"not shared", "DBFolderRemote=", "Print", false},
      {"no DriverName", "DriverName=", "Print", false},
      {"no MachineModel", "MachineModel=", "Print", false},
  };
  for (const auto& c : cases) {
    std::string text = full;
    if (c.dropKey) {
      const std::size_t at = text.find(c.dropKey);
      // The erased length runs up to and including the line break. For "Type=" the match is at 11
      // and the break at 21, so 21 + 2 - 11 = 12 characters go, exactly "Type=Print" and its
      // break.
      text.erase(at, text.find("\r\n", at) + 2 - at);
    }
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", text);
    DeviceRegistry r(SpoolerFolder(), c.kind);
    // The entry starts with little more than computer and queue, which are what the lookup needs.
    // The other fields checked below are filled in by the call.
    DeviceEntry e("PC7", "Q", false, true, "");
    EXPECT_EQ(LoadRemoteDevice(r, e), c.expected) << c.name;
    if (c.expected) {
      EXPECT_EQ(e.Type, "Print") << c.name;
      EXPECT_EQ(e.RipQueue, "Q_Rip") << c.name;
      EXPECT_EQ(e.DBFolderRemote, "\\\\PC7\\Q") << c.name;
      EXPECT_EQ(e.MachineModel, "M") << c.name;
      EXPECT_EQ(e.DBFolder, "") << c.name;
    }
  }

  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry nowhere("PC8", "Q", false, true, "");
  // PC8 serves no file, and an entry without a computer yields no path at all. Both end as a plain
  // refusal.
  EXPECT_FALSE(LoadRemoteDevice(r, nowhere));
  DeviceEntry noComputer("", "Q", false, true, "");
  EXPECT_FALSE(LoadRemoteDevice(r, noComputer));
  EXPECT_EQ(RemoteSpoolerFilePath(noComputer), "");
  EXPECT_EQ(RemoteSpoolerFilePath(nowhere), "\\\\PC8\\ZEQ\\Zeq.ini");
}

}  // namespace
}  // namespace outrig
