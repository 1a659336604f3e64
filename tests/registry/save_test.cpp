#include <gtest/gtest.h>

#include <filesystem>

#include "config/profile.h"
#include "config/spooler_file.h"
#include "registry/device_definition.h"
#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using platform::Answer;
using test::KeyValues;
using test::SectionOf;

// The entry holds what a local device needs to be written, with the folder derived from the queue:
// "Cutter" gives /q/Cutter. DBFolderRemote and the server choices are left for the tests to set.
DeviceEntry NewLocal(const std::string& queue, const std::string& type = "Plot") {
  DeviceEntry e(type);
  e.Queue = queue;
  e.Computer = "TESTPC";
  e.DBFolder = "/q/" + queue;
  e.DriverName = "Others";
  e.MachineModel = "Plotters";
  return e;
}

class SaveTest : public test::RegistryTest {};

TEST_F(SaveTest, AddPlotDeviceWritesItsKeysInOrder) {
  WriteSpoolerFile("[Foreign]\r\nkeep=1\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry e = NewLocal("Cutter");
  e.DBFolderRemote = "\\\\TESTPC\\Cutter";
  e.UseGerberServer = 1;
  // A successful add returns the new number of devices. Negative results are refusals.
  EXPECT_EQ(AddDevice(r, e), 1);
  // The whole text is compared, so this fixes the order of the keys as well as the order in which
  // sections are appended after the foreign one.
  EXPECT_EQ(SpoolerText(),
            "[Foreign]\r\nkeep=1\r\n"
            "[Computers]\r\nTESTPC=Local\r\n"
            "[\\\\TESTPC]\r\nCutter=Plot\r\n"
            "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDBFolderRemote=\\\\TESTPC\\Cutter\r\n"
            "DriverName=Others\r\nMachineModel=Plotters\r\nServer=Ferrow.exe\r\n");
  ASSERT_EQ(r.DeviceCount(), 1);
  // The server choice reached the file as Ferrow.exe, but the entry in the list does not carry it.
  // Code that needs the choice later cannot read it from there.
  EXPECT_EQ(r.Entries[0].UseGerberServer, 0) << "the list holds a copy";
}

TEST_F(SaveTest, AddPrintDeviceByRipLayout) {
  {
    DeviceRegistry r(SpoolerFolder(), "Print");
    DeviceEntry e = NewLocal("Laser", "Print");
    e.ModelPath = "/m/laser";
    EXPECT_EQ(AddDevice(r, e), 1);
    EXPECT_EQ(e.RipQueue, "Laser_Rip");
    EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC"), (KeyValues{{"Laser", "Print"}, {"Laser_Rip", "Rip"}}));
    EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC\\Laser"), (KeyValues{{"Type", "Print"},
                                                                        {"DBFolder", "/q/Laser"},
                                                                        {"DriverName", "Others"},
                                                                        {"MachineModel", "Plotters"},
                                                                        {"Server", "Brisk.exe"},
                                                                        {"ModelPath", "/m/laser"},
                                                                        {"RipQueue", "Laser_Rip"}}));
    EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC\\Laser_Rip"),
              (KeyValues{{"Type", "Rip"}, {"Server", "Pellam.EXE"}, {"DBFolder", "/q/Laser"}}));
  }
  std::filesystem::remove(SpoolerFile());
  {
    DeviceRegistry r(SpoolerFolder(), "Print");
    r.RipLayout = 2;
    DeviceEntry e = NewLocal("Laser", "Print");
    EXPECT_EQ(AddDevice(r, e), 1);
    EXPECT_EQ(e.RipQueue, "Laser");
    EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC"), (KeyValues{{"Laser", "Rip"}}));
    const KeyValues device = SectionOf(SpoolerFile(), "\\\\TESTPC\\Laser");
    EXPECT_EQ(device[4], (std::pair<std::string, std::string>{"Server", "Pellam.EXE"}));
    EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Laser_Rip"));
  }
}

TEST_F(SaveTest, AddDeviceRefusals) {
  DeviceRegistry noKind(SpoolerFolder(), "");
  DeviceEntry e = NewLocal("Cutter");
  // The three refusals have their own codes: -3 for a registry without a kind, -1 for a remote
  // device whose definition cannot be read, -2 for a device already in the list. None of them
  // changes the file.
  EXPECT_EQ(AddDevice(noKind, e), -3);
  EXPECT_FALSE(std::filesystem::exists(SpoolerFile()));

  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry unreachable("PC9", "Remote1", false, true, "");
  EXPECT_EQ(AddDevice(r, unreachable), -1);
  EXPECT_EQ(r.DeviceCount(), 0);
  // The definition is fetched before anything is written, so an unreachable computer leaves no
  // half-made listing behind.
  EXPECT_FALSE(std::filesystem::exists(SpoolerFile()));

  DeviceEntry first = NewLocal("Cutter");
  EXPECT_EQ(AddDevice(r, first), 1);
  const std::string afterFirst = SpoolerText();
  DeviceEntry again = NewLocal("Cutter");
  EXPECT_EQ(AddDevice(r, again), -2);
  EXPECT_EQ(r.DeviceCount(), 1);
  EXPECT_EQ(SpoolerText(), afterFirst);
}

TEST_F(SaveTest, RemoteDeviceGetsOnlyItsListing) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[\\\\PC7\\Cutter7]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter7\r\nDriverName=Gerber\r\n"
              "MachineModel=Gerber\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry e("PC7", "Cutter7", false, true, "");
  // The entry comes with just computer and queue. The add completes it from PC7's file, as the
  // driver name shows, but writes no device section here, because the definition belongs to PC7.
  EXPECT_EQ(AddDevice(r, e), 1);
  EXPECT_EQ(r.Entries[0].DriverName, "Gerber");
  EXPECT_EQ(SpoolerText(), "[Computers]\r\nPC7=\r\n[\\\\PC7]\r\nCutter7=Plot\r\n");
}

TEST_F(SaveTest, ServerFollowsTheFirstServerChoice) {
  struct Case {
    const char* name;
    void (*choose)(DeviceEntry&);
    const char* server;
  };
  const Case cases[] = {
      {"none", [](DeviceEntry&) {}, "KORVAL.EXE"},
      {"Gerber", [](DeviceEntry& e) { e.UseGerberServer = 1; }, "Ferrow.exe"},
      {"VantJet", [](DeviceEntry& e) { e.UseVantJetServer = 1; }, "Quell.exe"},
      {"Lectra", [](DeviceEntry& e) { e.UseLectraServer = 1; }, "Tamsin.exe"},
      {"raw", [](DeviceEntry& e) { e.UseRawPrintServer = 1; }, "Brisk.exe"},
      {"custom",
       [](DeviceEntry& e) {
         e.UseCustomServer = 1;
         e.CustomServer = "outrig";
       },
       "outrig"},
      {"Gerber before Lectra",
       [](DeviceEntry& e) {
         e.UseLectraServer = 1;
         e.UseGerberServer = 1;
       },
       "Ferrow.exe"},
      {"raw before custom",
       [](DeviceEntry& e) {
         e.UseCustomServer = 1;
         e.UseRawPrintServer = 1;
       },
       "Brisk.exe"},
  };
  DeviceRegistry r(SpoolerFolder(), "Plot");
  for (const auto& c : cases) {
    DeviceEntry e = NewLocal("Q");
    c.choose(e);
    EXPECT_TRUE(WriteDevice(ProfileFile(r.SpoolerFile), r, e)) << c.name;
    EXPECT_EQ(SpoolerValue("\\\\TESTPC\\Q", "Server"), c.server) << c.name;
  }
}

TEST_F(SaveTest, EmptyRemoteFolderDeletesTheKey) {
  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry e = NewLocal("Q");
  e.DBFolderRemote = "\\\\TESTPC\\Q";
  ASSERT_TRUE(WriteDevice(ProfileFile(r.SpoolerFile), r, e));
  e.DBFolderRemote.clear();
  ASSERT_TRUE(WriteDevice(ProfileFile(r.SpoolerFile), r, e));
  for (const auto& [key, value] : SectionOf(SpoolerFile(), "\\\\TESTPC\\Q")) EXPECT_NE(key, "DBFolderRemote");
}

// Two local devices and a listing of PC7's R. The local section for R lacks the keys a remote
// device needs, so R loads only when PC7's file is served: three devices with it, two without.
constexpr char kTwoDevices[] =
    "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n"
    "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n"
    "[\\\\PC7]\r\nR=Plot\r\n"
    "[\\\\PC7\\R]\r\nType=Plot\r\nServer=Ferrow.exe\r\n"
    "[Foreign]\r\nkeep=1\r\n";

TEST_F(SaveTest, RemoveKeepsTheFileInStepWithTheList) {
  WriteSpoolerFile(kTwoDevices);
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[\\\\PC7\\R]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\R\r\nDriverName=D\r\nMachineModel=M\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(r), 3);
  ASSERT_NE(r.GetDefaultEntry(), nullptr);
  r.SetCurrentIndex(2);

  // One of two queues: the computer stays listed.
  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, r.Entries[1]), 2);
  EXPECT_EQ(r.CurrentEntry()->Queue, "R") << "the selection stays on its device";
  EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC"), (KeyValues{{"A", "Plot"}}));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\B"));

  // The last queue and the default: computer, its key and the default go.
  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, *r.GetDefaultEntry()), 1);
  EXPECT_EQ(r.GetDefaultEntry(), nullptr);
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC"));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\A"));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "Default"));
  EXPECT_EQ(SectionOf(SpoolerFile(), "Computers"), (KeyValues{{"PC7", ""}}));

  // A remote device: its listing goes, the local copy of its definition stays.
  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, r.Entries[0]), 0);
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\PC7"));
  EXPECT_TRUE(test::HasSection(SpoolerFile(), "\\\\PC7\\R"));
  EXPECT_EQ(SectionOf(SpoolerFile(), "Foreign"), (KeyValues{{"keep", "1"}}));

  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, NewLocal("Missing")), 0)
      << "an entry not in the list changes no count";
}

TEST_F(SaveTest, RemovePrintDeviceTakesItsRipQueue) {
  DeviceRegistry r(SpoolerFolder(), "Print");
  DeviceEntry laser = NewLocal("Laser", "Print");
  ASSERT_EQ(AddDevice(r, laser), 1);
  DeviceEntry other = NewLocal("Other", "Print");
  ASSERT_EQ(AddDevice(r, other), 2);
  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, r.Entries[0]), 1);
  EXPECT_EQ(SectionOf(SpoolerFile(), "\\\\TESTPC"), (KeyValues{{"Other", "Print"}, {"Other_Rip", "Rip"}}));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Laser"));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Laser_Rip"));
  EXPECT_TRUE(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Other_Rip"));
}

TEST_F(SaveTest, SetDefaultMovesTheMarkAndWritesTheKindsSection) {
  WriteSpoolerFile(kTwoDevices);
  DeviceRegistry r(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(r), 2);  // PC7 is unreachable here
  const std::string before = SpoolerText();

  EXPECT_EQ(SetDefault(ProfileFile(r.SpoolerFile), r, r.Entries[0]), 0) << "already default: its own index";
  EXPECT_EQ(SpoolerText(), before) << "and nothing written";

  EXPECT_EQ(SetDefault(ProfileFile(r.SpoolerFile), r, r.Entries[1]), 0) << "the index of the previous default";
  EXPECT_FALSE(r.Entries[0].IsDefault);
  EXPECT_TRUE(r.Entries[1].IsDefault);
  ASSERT_NE(r.GetDefaultEntry(), nullptr);
  EXPECT_EQ(*r.GetDefaultEntry(), r.Entries[1]);
  EXPECT_EQ(SectionOf(SpoolerFile(), "Default"), (KeyValues{{"Computer", "TESTPC"}, {"Queue", "B"}}));

  DeviceRegistry fresh(SpoolerFolder(), "Print");
  fresh.Entries.push_back(NewLocal("Laser", "Print"));
  EXPECT_EQ(SetDefault(ProfileFile(fresh.SpoolerFile), fresh, fresh.Entries[0]), -1) << "no default before";
  EXPECT_EQ(SectionOf(SpoolerFile(), "Default Printer"), (KeyValues{{"Computer", "TESTPC"}, {"Queue", "Laser"}}));
}

TEST_F(SaveTest, OfferComputerRemovalAsksPerComputerAndBacksUpFirst) {
  const std::string text =
      "[Computers]\r\nTESTPC=Local\r\nPC8=\r\nPC9=\r\n"
      "[\\\\PC8]\r\nA=Plot\r\nB=Plot\r\n[\\\\PC8\\A]\r\nType=Plot\r\n"
      "[\\\\PC9]\r\nC=Plot\r\n[\\\\PC9\\C]\r\nType=Plot\r\n";
  WriteSpoolerFile(text);
  DeviceRegistry r(SpoolerFolder(), "Plot");
  Load(r);
  // PC8 appears twice because two of its queues could not be loaded. The removal has to merge such
  // repeats before it asks.
  ASSERT_EQ(r.UnreachableComputers, (std::vector<std::string>{"PC8", "PC8", "PC9"}));

  // The answers are used in the order of the questions: No keeps PC8, Yes removes PC9.
  test::ScriptedPrompter prompter{Answer::No, Answer::Yes};
  EXPECT_NE(OfferComputerRemoval(r, &prompter), 0);
  ASSERT_EQ(prompter.asked().size(), 2u) << "PC8 is asked about once";
  EXPECT_EQ(prompter.unused(), 0u);
  const platform::Question& q = prompter.asked()[0];
  EXPECT_EQ(q.text, "Failed to connect to PC8 server.\nDo you want to remove Computer 'PC8'?");
  EXPECT_EQ(q.caption, "Confirm Computer Remove");
  EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
  EXPECT_EQ(q.icon, platform::Icon::Question);
  EXPECT_EQ(q.defaultAnswer, Answer::No);

  // The backup equals the text from before the removal, so it has to be made ahead of the first
  // change.
  EXPECT_EQ(test::ReadWholeFile(SpoolerFolder() + "/Zeq.bak"), text);
  EXPECT_EQ(SectionOf(SpoolerFile(), "Computers"), (KeyValues{{"TESTPC", "Local"}, {"PC8", ""}}));
  EXPECT_TRUE(test::HasSection(SpoolerFile(), "\\\\PC8"));
  EXPECT_FALSE(test::HasSection(SpoolerFile(), "\\\\PC9"));
  EXPECT_TRUE(test::HasSection(SpoolerFile(), "\\\\PC9\\C")) << "device sections stay";
  EXPECT_EQ(r.UnreachableComputers.size(), 3u) << "the list is not emptied";
}

TEST_F(SaveTest, OfferComputerRemovalWithNothingToAskOrNoOneToAsk) {
  WriteSpoolerFile("[Computers]\r\nPC9=\r\n[\\\\PC9]\r\nC=Plot\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  test::ScriptedPrompter prompter;
  // Nothing has been loaded yet, so the list of unreachable computers is empty and the call
  // returns 0 without a question.
  EXPECT_EQ(OfferComputerRemoval(r, &prompter), 0);
  Load(r);
  // Without a prompter no consent can be given. The nonzero result tells this from having nothing
  // to do, and neither the file nor a backup is written.
  EXPECT_NE(OfferComputerRemoval(r, nullptr), 0);
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_TRUE(test::HasSection(SpoolerFile(), "\\\\PC9"));
  EXPECT_FALSE(std::filesystem::exists(SpoolerFolder() + "/Zeq.bak"));
}

TEST_F(SaveTest, MarkSharedAndTheWritabilityGuard) {
  DeviceRegistry r(SpoolerFolder(), "Plot");
  test::ScriptedPrompter none;
  EXPECT_FALSE(CheckSpoolerFileWritable(r, nullptr));
  DeviceEntry e = NewLocal("Q");
  ASSERT_EQ(AddDevice(r, e), 1);
  EXPECT_TRUE(MarkShared(r, "\\\\TESTPC\\Q"));
  EXPECT_EQ(SpoolerValue("\\\\TESTPC\\Q", "Shared"), "TRUE");
  EXPECT_TRUE(CheckSpoolerFileWritable(r, &none));
  EXPECT_TRUE(none.asked().empty());
}

TEST_F(SaveTest, DefinitionCopyWritesEveryKey) {
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", "[\\\\PC7\\Cutter7]\r\nServer=Ferrow.exe\r\nType=Plot\r\nOther=not copied\r\n");
  const std::string target = LocalSpoolerFilePath();
  std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  test::WriteWholeFile(target, "[\\\\PC7\\Cutter7]\r\nMine=kept\r\nBite=old\r\n");

  ASSERT_TRUE(CopyDeviceDefinition("Cutter7", "\\\\PC7"));
  const std::string once = test::ReadWholeFile(target);
  const KeyValues section = SectionOf(target, "\\\\PC7\\Cutter7");
  ASSERT_EQ(section.size(), 29u);
  EXPECT_EQ(section[0], (std::pair<std::string, std::string>{"Mine", "kept"}));
  std::size_t empty = 0;
  for (std::size_t i = 1; i < section.size(); ++i) {
    if (section[i].second.empty()) ++empty;
  }
  EXPECT_EQ(empty, 26u);
  const ProfileFile written(target);
  EXPECT_EQ(written.Read("\\\\PC7\\Cutter7", "Type"), "Plot");
  EXPECT_EQ(written.Read("\\\\PC7\\Cutter7", "Server"), "Ferrow.exe");
  EXPECT_EQ(written.Read("\\\\PC7\\Cutter7", "Bite", "missing"), "") << "overwritten with the empty source value";
  EXPECT_EQ(written.Read("\\\\PC7\\Cutter7", "CRLF", "missing"), "");

  ASSERT_TRUE(CopyDeviceDefinition("Cutter7", "\\\\PC7"));
  EXPECT_EQ(test::ReadWholeFile(target), once);

  DeviceDefinition d("Cutter7", "\\\\PC7");
  EXPECT_EQ(d.Section, "\\\\PC7\\Cutter7");
  EXPECT_EQ(d.SourceFile, "\\\\PC7\\ZEQ\\Zeq.ini");
  EXPECT_EQ(d.TargetFile, target);
  ReadDefinition(d);
  EXPECT_EQ(d.Values[0], "Plot");
  EXPECT_EQ(d.Values[3], "Ferrow.exe");
}

}  // namespace
}  // namespace outrig
