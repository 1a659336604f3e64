/*
 * Checks how DeviceEntry behaves as a value and how DeviceRegistry keeps a list of entries. An
 * entry has two groups of fields: the stored ones, which copies, moves and equality work on, and
 * the server choice (the Use...Server flags and CustomServer), which a newly copied entry starts
 * without and an assigned entry keeps from before. The registry tests fill Entries by hand instead
 * of loading a file, then exercise the selection, the lookups, the default entry and the change
 * level. The default entry depends on the assignment rule: setting it again assigns into the
 * existing object.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/folders.h"
#include "config/spooler_file.h"
#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

// Entries made here differ only in queue and computer. The \\PC7 path stays the same for any
// computer, so two entries with equal queues differ in Computer alone.
DeviceEntry Loaded(const std::string& queue, const std::string& computer = "PC7") {
  return DeviceEntry(queue, "/q/" + queue, "\\\\PC7\\" + queue, "Gerber", "Gerber", "", false, computer, false, "",
                     "Plot");
}

TEST(DeviceEntryTest, CopyTakesStoredFieldsAndDropsServerChoice) {
  DeviceEntry source = Loaded("Cutter1");
  source.UseGerberServer = 1;
  source.UseCustomServer = 1;
  source.CustomServer = "Mine.exe";

  const DeviceEntry copy(source);
  // Passes although the server fields differ, because equality ignores them. That is why they are
  // checked one by one below.
  EXPECT_EQ(copy, source);
  EXPECT_EQ(copy.DBFolder, "/q/Cutter1");
  EXPECT_EQ(copy.UseGerberServer, 0);
  EXPECT_EQ(copy.UseCustomServer, 0);
  EXPECT_EQ(copy.CustomServer, "");
}

TEST(DeviceEntryTest, AssignmentKeepsTargetServerChoice) {
  DeviceEntry target("Plot");
  target.UseLectraServer = 1;
  target.CustomServer = "Keep.exe";
  DeviceEntry source = Loaded("Cutter1");
  source.UseGerberServer = 1;

  // Assignment moves the server choice in neither direction: the source's UseGerberServer of 1
  // does not arrive, and the target's own flag and CustomServer stay.
  target = source;
  EXPECT_EQ(target, source);
  EXPECT_EQ(target.UseLectraServer, 1);
  EXPECT_EQ(target.UseGerberServer, 0);
  EXPECT_EQ(target.CustomServer, "Keep.exe");
}

// A move is a copy that takes the texts' storage: the same fields come over
// and the same server choice is dropped or kept, and a long text keeps its
// buffer (a copy would make a new one).
TEST(DeviceEntryTest, MovesAreCopiesThatTakeTheTextsStorage) {
  // Has to be too long for a string's internal buffer. A short text lives inside the string object
  // itself, so its address would change even when it is moved.
  const std::string longFolder = "/var/spool/outrig/queues/a-folder-name-longer-than-any-short-string";
  DeviceEntry source = Loaded("Cutter1");
  source.DBFolder = longFolder;
  source.UseGerberServer = 1;
  source.CustomServer = "Mine.exe";
  // Taken before the move, since source can no longer be compared once its texts have been taken.
  const DeviceEntry expected(source);
  const char* storage = source.DBFolder.data();

  DeviceEntry moved(std::move(source));
  EXPECT_EQ(moved, expected);
  EXPECT_EQ(moved.DBFolder.data(), storage);
  EXPECT_EQ(moved.UseGerberServer, 0);
  EXPECT_EQ(moved.CustomServer, "");

  DeviceEntry target("Plot");
  target.UseLectraServer = 1;
  target.CustomServer = "Keep.exe";
  // The same buffer is handed on a second time, so the address recorded from source must still
  // hold in target.
  target = std::move(moved);
  EXPECT_EQ(target, expected);
  EXPECT_EQ(target.DBFolder.data(), storage);
  EXPECT_EQ(target.UseLectraServer, 1);
  EXPECT_EQ(target.CustomServer, "Keep.exe");

  // A list that grows moves its entries instead of copying them.
  std::vector<DeviceEntry> list;
  // Room for one entry makes the second push_back grow the list. std::vector moves its elements on
  // growth only if their move constructor cannot throw (or they cannot be copied); if
  // DeviceEntry's lost its noexcept, the entries would be copied and the address check below would
  // fail.
  list.reserve(1);
  list.push_back(expected);
  storage = list.back().DBFolder.data();
  list.push_back(Loaded("Cutter2"));
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0].DBFolder.data(), storage);
  EXPECT_EQ(list[0], expected);
}

// The device section's name, made anew or written over a longer or shorter
// name left in the buffer by the device before.
TEST(DeviceEntryTest, DeviceSectionsAreNamedAlikeEitherWay) {
  struct Case {
    const char* computer;
    const char* queue;
    const char* section;
  };
  // The order matters for the reused buffer: it goes from 9 characters to 13, then to a much
  // longer name, then down to 6 and 3. A leftover tail would show in the last two. Empty names
  // still give the three backslashes.
  const Case cases[] = {
      {"PC7", "Cutter1", "\\\\PC7\\Cutter1"},
      {"A-COMPUTER-WITH-A-LONG-NAME", "A queue named at length",
       "\\\\A-COMPUTER-WITH-A-LONG-NAME\\A queue named at length"},
      {"PC", "Q", "\\\\PC\\Q"},
      {"", "", "\\\\\\"},
  };
  std::string reused = "left over";
  for (const auto& c : cases) {
    EXPECT_EQ(zeq::DeviceSection(c.computer, c.queue), c.section) << c.section;
    zeq::DeviceSectionInto(reused, c.computer, c.queue);
    EXPECT_EQ(reused, c.section) << c.section;
  }
}

TEST(DeviceEntryTest, EqualityLooksAtEveryStoredFieldWithCase) {
  const DeviceEntry base = Loaded("Cutter1");
  struct Case {
    const char* name;
    void (*change)(DeviceEntry&);
  };
  // One row for each of the 11 stored fields. A new stored field needs its own row here, or
  // nothing notices when equality leaves it out.
  const Case cases[] = {
      {"Type", [](DeviceEntry& e) { e.Type = "Print"; }},
      {"RipQueue", [](DeviceEntry& e) { e.RipQueue = "x"; }},
      {"Queue case", [](DeviceEntry& e) { e.Queue = "cutter1"; }},
      {"DBFolder", [](DeviceEntry& e) { e.DBFolder = "/other"; }},
      {"DriverName", [](DeviceEntry& e) { e.DriverName = "Lectra"; }},
      {"MachineModel", [](DeviceEntry& e) { e.MachineModel = "M"; }},
      {"Computer case", [](DeviceEntry& e) { e.Computer = "pc7"; }},
      {"DBFolderRemote", [](DeviceEntry& e) { e.DBFolderRemote = ""; }},
      {"ModelPath", [](DeviceEntry& e) { e.ModelPath = "m"; }},
      {"IsDefault", [](DeviceEntry& e) { e.IsDefault = true; }},
      {"IsRemote", [](DeviceEntry& e) { e.IsRemote = true; }},
  };
  for (const auto& c : cases) {
    // A new copy for each row, so that one change cannot hide behind an earlier one.
    DeviceEntry changed = base;
    c.change(changed);
    EXPECT_FALSE(changed == base) << c.name;
  }
  DeviceEntry serverOnly = base;
  serverOnly.UseVantJetServer = 1;
  serverOnly.CustomServer = "x.exe";
  EXPECT_TRUE(serverOnly == base) << "the server choice takes no part";
}

TEST(DeviceEntryTest, ConstructorsAndDisplayName) {
  const DeviceEntry fresh("Print");
  EXPECT_EQ(fresh.Type, "Print");
  EXPECT_EQ(fresh.Queue, "");
  EXPECT_FALSE(fresh.IsDefault);
  EXPECT_FALSE(fresh.IsRemote);

  const DeviceEntry placeholder("PC9", "Laser", true, true, "");
  EXPECT_EQ(placeholder.Computer, "PC9");
  EXPECT_EQ(placeholder.Queue, "Laser");
  EXPECT_TRUE(placeholder.IsDefault);
  EXPECT_TRUE(placeholder.IsRemote);
  EXPECT_EQ(placeholder.DisplayName(), "\\\\PC9\\Laser");

  // Without a computer the display name is the bare queue, with no backslashes.
  DeviceEntry local = Loaded("Cutter1", "");
  EXPECT_EQ(local.DisplayName(), "Cutter1");
}

class DeviceRegistryTest : public test::RegistryTest {};

TEST_F(DeviceRegistryTest, ConstructionByKind) {
  struct Case {
    const char* kind;
    std::string driverFolder;
    std::string printFolder;
  };
  const std::string comm = CommDriversFolder();
  const std::string engrave = EngraveDriversFolder();
  // Unknown kinds get an empty driver folder. If this one were empty too, the Plot rows could not
  // be told from them.
  ASSERT_FALSE(comm.empty());
  // The kind is matched without regard to case when the folder is chosen, but Kind keeps the
  // spelling it was given: "plot" stays "plot".
  const Case cases[] = {
      {"Plot", comm, ""},       {"plot", comm, ""}, {"Print", "PrintDriversDir", "PrintDir"},
      {"Engrave", engrave, ""}, {"", "", ""},       {"Other", "", ""},
  };
  for (const auto& c : cases) {
    DeviceRegistry r(SpoolerFolder(), c.kind);
    EXPECT_EQ(r.Kind, c.kind) << c.kind;
    EXPECT_EQ(r.DriverFolder, c.driverFolder) << c.kind;
    EXPECT_EQ(r.PrintFolder, c.printFolder) << c.kind;
    EXPECT_EQ(r.SpoolerFile, SpoolerFolder() + "/Zeq.ini") << c.kind;
    EXPECT_EQ(r.QueueRoot, QueueRootFolder()) << c.kind;
    EXPECT_EQ(r.RipLayout, 0) << c.kind;
    EXPECT_EQ(r.CurrentIndex, -1) << c.kind;
    EXPECT_EQ(r.DeviceCount(), 0) << c.kind;
    EXPECT_EQ(r.GetDefaultEntry(), nullptr) << c.kind;
  }
  // A folder on another computer is joined to the file name with a backslash, a local one with a
  // slash.
  EXPECT_EQ(DeviceRegistry("\\\\PC7\\ZEQ", "Plot").SpoolerFile, "\\\\PC7\\ZEQ\\Zeq.ini");
  // With a single argument the text is the kind, not the folder, and the local spooler file is
  // used.
  EXPECT_EQ(DeviceRegistry("Plot").SpoolerFile, LocalSpoolerFilePath());
}

TEST_F(DeviceRegistryTest, SelectionAndLookup) {
  DeviceRegistry r(SpoolerFolder(), "Plot");
  r.Entries.push_back(Loaded("Cutter1", "PC7"));
  r.Entries.push_back(Loaded("Cutter2", "PC7"));
  r.Entries.push_back(Loaded("Cutter1", "PC8"));

  // An index below 0 or equal to the count gives -1. With three entries the last valid index is 2.
  EXPECT_EQ(r.SetCurrentIndex(-1), -1);
  EXPECT_EQ(r.SetCurrentIndex(r.DeviceCount()), -1);
  EXPECT_EQ(r.SetCurrentIndex(2), 2);
  EXPECT_EQ(r.CurrentEntry()->Computer, "PC8");

  const std::string pc8 = "PC8";
  const std::string lower = "pc8";
  EXPECT_EQ(r.FindAndSelect("Cutter1", &pc8), 2);
  // Without a computer the first entry with that queue wins: index 0 on PC7, although PC8 has a
  // Cutter1 at index 2.
  EXPECT_EQ(r.FindAndSelect("Cutter1", nullptr), 0);
  EXPECT_EQ(r.CurrentIndex, 0);
  EXPECT_EQ(r.FindAndSelect("Cutter1", &lower), -1);
  EXPECT_EQ(r.FindAndSelect("cutter2", nullptr), -1);
  EXPECT_EQ(r.CurrentIndex, 0) << "a failed lookup keeps the selection";

  // Contains compares whole entries and so minds the case, whereas HasLocalQueue looks at the
  // queue name alone and ignores case.
  EXPECT_TRUE(r.Contains(Loaded("Cutter2", "PC7")));
  EXPECT_FALSE(r.Contains(Loaded("cutter2", "PC7")));
  EXPECT_TRUE(r.HasLocalQueue("CUTTER2"));
  r.Entries[1].IsRemote = true;
  EXPECT_FALSE(r.HasLocalQueue("cutter2")) << "remote devices do not count";

  // The stale entry must go: the copy replaces the list's contents, giving 3 entries and not 4.
  std::vector<DeviceEntry> out{Loaded("stale")};
  EXPECT_EQ(r.CopyDevices(out), 3);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2], r.Entries[2]);
}

TEST_F(DeviceRegistryTest, DefaultEntryAndChangeLevel) {
  DeviceRegistry r(SpoolerFolder(), "Plot");
  DeviceEntry first = Loaded("A");
  r.SetDefaultEntry(first);
  ASSERT_NE(r.GetDefaultEntry(), nullptr);
  // Set on the registry's own entry to mark the object. A replacement built by copying would start
  // with 0 again.
  r.DefaultEntry->UseGerberServer = 1;
  r.SetDefaultEntry(Loaded("B"));
  EXPECT_EQ(r.GetDefaultEntry()->Queue, "B");
  EXPECT_EQ(r.GetDefaultEntry()->UseGerberServer, 1) << "assigned into, not replaced";
  r.ClearDefaultEntry();
  EXPECT_EQ(r.GetDefaultEntry(), nullptr);

  struct Step {
    int raise;
    int expected;
  };
  // The steps share one registry, so each result depends on those before it. Levels 1 to 4 only go
  // up: 1 after 4 leaves 4. Values outside the range, 5 and -1, set the level back to 0, after
  // which 3 counts again. Reading the level does not reset it.
  const Step steps[] = {{2, 2}, {1, 2}, {4, 4}, {1, 4}, {5, 0}, {3, 3}, {-1, 0}, {0, 0}};
  for (const auto& s : steps) {
    r.RaiseChangeLevel(s.raise);
    EXPECT_EQ(r.GetChangeLevel(), s.expected) << "raise " << s.raise;
  }
}

}  // namespace
}  // namespace outrig
