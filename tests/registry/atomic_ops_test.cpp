// Each registry operation is one replace of the spooler file: a process
// killed in the middle leaves every device whole or absent, a name the file
// cannot hold is refused before anything is written, and what the module
// does not own survives every operation.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "registry/device_comm.h"
#include "registry/device_definition.h"
#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace outrig {
namespace {

using platform::Answer;

// Reads through the profile-style call, so surrounding quotes are taken off the value. A missing
// key and an empty value both come back as "", and the caller cannot tell them apart.
std::string ValueOf(const std::string& file, const char* section, const char* key) {
  std::vector<char> buffer(1024);
  const std::size_t n = ini::GetString(section, key, "", buffer.data(), buffer.size(), file);
  return std::string(buffer.data(), n);
}

// A device of the local computer TESTPC with all its paths derived from the queue name.
// PrintDeviceIn expects these same values, so the two have to change together, or whole devices
// would count as partial.
DeviceEntry NewLocal(const std::string& queue, const std::string& type = "Plot") {
  DeviceEntry e(type);
  e.Queue = queue;
  e.Computer = "TESTPC";
  e.DBFolder = "/q/" + queue;
  e.DriverName = "Others";
  e.MachineModel = "Plotters";
  e.ModelPath = "/m/" + queue;
  return e;
}

class AtomicOpsTest : public test::RegistryTest {
 protected:
  // The file's bytes are unchanged by `op`.
  void ExpectUntouched(const std::string& before, const std::string& what) { EXPECT_EQ(SpoolerText(), before) << what; }
};

// What a reader of the file finds of one print device: every key of its
// device section, its RIP section, its two computer-section keys.
enum class Presence { Whole, Absent, Partial };

// Judges one device by exact values, not by mere presence of keys, so a half-written value counts
// as missing.
Presence PrintDeviceIn(const ini::Document& doc, const std::string& queue) {
  const std::string device = "\\\\TESTPC\\" + queue;
  const std::string rip = device + "_Rip";
  auto is = [&](const std::string& section, const char* key, const std::string& value) {
    const std::string* found = doc.Find(section, key);
    return found != nullptr && *found == value;
  };
  // Twelve facts spread over three sections: two listing lines below the computer, seven keys of
  // the device and three of its RIP queue. For Alpha they lie in \\TESTPC, \\TESTPC\Alpha and
  // \\TESTPC\Alpha_Rip.
  const bool parts[] = {
      is("\\\\TESTPC", queue.c_str(), "Print"),
      is("\\\\TESTPC", (queue + "_Rip").c_str(), "Rip"),
      is(device, "Type", "Print"),
      is(device, "DBFolder", "/q/" + queue),
      is(device, "DriverName", "Others"),
      is(device, "MachineModel", "Plotters"),
      is(device, "Server", "Brisk.exe"),
      is(device, "ModelPath", "/m/" + queue),
      is(device, "RipQueue", queue + "_Rip"),
      is(rip, "Type", "Rip"),
      is(rip, "Server", "Pellam.EXE"),
      is(rip, "DBFolder", "/q/" + queue),
  };
  int present = 0;
  for (bool p : parts) present += p ? 1 : 0;
  // Absent needs more than zero facts: a device or RIP section left behind without its keys is a
  // leftover, and is reported as Partial.
  const bool sectionsGone = !doc.HasSection(device) && !doc.HasSection(rip);
  if (present == static_cast<int>(std::size(parts))) return Presence::Whole;
  if (present == 0 && sectionsGone) return Presence::Absent;
  return Presence::Partial;
}

// The child: adds, makes default and removes three print devices in turn,
// as fast as it can, until it is killed.
[[noreturn]] void ChurnDevices(const std::string& folder) {
  // Each child loads what the killed one before it left in the file, so the rounds build on each
  // other's states.
  DeviceRegistry r(folder, "Print");
  Load(r);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  // The counter is unsigned, so it may wrap without undefined behaviour. From an empty file, steps
  // 0 to 2 add Alpha, Beta and Gamma, and steps 3 to 5 find them and remove them again.
  for (unsigned i = 0;; ++i) {
    const std::string queue = names[i % 3];
    if (r.FindAndSelect(queue, nullptr) >= 0) {
      (void)RemoveDevice(ProfileFile(r.SpoolerFile), r,
                         *r.CurrentEntry());  // killed at any moment: outcomes do not matter
    } else {
      DeviceEntry e = NewLocal(queue, "Print");
      // The default is set by a second operation, and only after the device was added. A kill
      // between the two leaves a whole device without a default, which the parent accepts.
      if (AddDevice(r, e) > 0) (void)SetDefault(ProfileFile(r.SpoolerFile), r, r.Entries.back());
    }
  }
}

TEST_F(AtomicOpsTest, KilledOperationsLeaveEachDeviceWholeOrAbsent) {
  const std::string foreign = "; hand-written\r\n[Foreign]\r\nkeep=1\r\n";
  // No device yet, so no Computers entry either: the file starts as consistent
  // as every state the children may be killed in.
  WriteSpoolerFile(foreign);
  // The fixed seed repeats the sequence of pauses from run to run; where in an operation each kill
  // lands still depends on the scheduler.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> pause(1, 30);
  std::set<std::string> states;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    // A real process is needed, not a thread: SIGKILL cannot be caught, so no destructor or
    // cleanup runs in the child and the file stays as the last system call left it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) ChurnDevices(SpoolerFolder());
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    kill(child, SIGKILL);
    int status = 0;
    // The child has to be gone before the file is read, or it could still be writing; waiting also
    // reaps it, so the rounds do not pile up dead processes.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ++rounds;

    const std::string bytes = SpoolerText();
    // The foreign text was the start of the file, and has to stay there byte for byte, comment
    // included.
    ASSERT_EQ(bytes.substr(0, foreign.size()), foreign) << "round " << rounds;
    const ini::Document doc = ini::Document::Parse(bytes);
    std::string state;
    for (const char* queue : {"Alpha", "Beta", "Gamma"}) {
      const Presence p = PrintDeviceIn(doc, queue);
      ASSERT_NE(p, Presence::Partial) << "round " << rounds << ": half of " << queue << " in\n" << bytes;
      // One digit for each device, in the order Alpha, Beta, Gamma: "101" means that Beta is
      // absent and the other two are whole.
      state += p == Presence::Whole ? '1' : '0';
    }
    // The computer's listing goes with its last device.
    const bool listed = doc.Find("Computers", "TESTPC") != nullptr;
    // Checked in both directions: a listing without the computer's section is as wrong as a
    // section without a listing.
    ASSERT_EQ(listed, doc.HasSection("\\\\TESTPC")) << "round " << rounds << "\n" << bytes;
    // A default names a device that is there.
    if (const std::string* queue = doc.Find("Default Printer", "Queue")) {
      ASSERT_EQ(PrintDeviceIn(doc, *queue), Presence::Whole) << "round " << rounds << "\n" << bytes;
      ASSERT_NE(doc.Find("Default Printer", "Computer"), nullptr) << "round " << rounds;
    }
    states.insert(state);
  }
  // The children got far enough to change the file between kills.
  EXPECT_GE(states.size(), 2u) << rounds << " rounds";
}

TEST_F(AtomicOpsTest, NamesTheFileCannotHoldAreRefusedBeforeAnyWrite) {
  const std::string before = "[Foreign]\r\nkeep=1\r\n[Computers]\r\nTESTPC=Local\r\n";
  struct Case {
    const char* name;
    std::string queue;
    std::string computer;
  };
  // The entry with NUL gives its length, 6, because a string built from a plain literal would end
  // at the NUL and become the valid name "Q". Each entry has one bad part and leaves the other
  // valid, so the refusal can be put down to that part.
  const Case cases[] = {
      {"']' in the queue", "Q]x", "TESTPC"},
      {"'=' in the queue", "Q=1", "TESTPC"},
      {"a path in the queue", "..\\..\\etc", "TESTPC"},
      {"a separator in the queue", "A\\B", "TESTPC"},
      {"a slash in the computer", "Q", "PC/ZEQ"},
      {"CR LF in the queue", "Q\r\n[Evil]", "TESTPC"},
      {"a bare LF in the queue", "Q\nEvil=1", "TESTPC"},
      {"NUL in the queue", std::string("Q\0Evil", 6), "TESTPC"},
      {"a tab in the queue", "Q\tx", "TESTPC"},
      {"leading blank", " Q", "TESTPC"},
      {"trailing blank", "Q ", "TESTPC"},
      {"reads as a comment", ";Q", "TESTPC"},
      {"reads as a section", "[Q", "TESTPC"},
      {"dot-dot queue", "..", "TESTPC"},
      {"empty queue", "", "TESTPC"},
      {"']' in the computer", "Q", "PC]x"},
      {"a separator in the computer", "Q", "PC\\ZEQ"},
      {"dot-dot computer", "Q", ".."},
      {"line break in the computer", "Q", "PC\r\nEvil"},
      {"empty computer", "Q", ""},
  };
  for (const char* kind : {"Plot", "Print"}) {
    for (const auto& c : cases) {
      WriteSpoolerFile(before);
      DeviceRegistry r(SpoolerFolder(), kind);
      DeviceEntry e = NewLocal(c.queue, kind);
      e.Computer = c.computer;
      // AddDevice and WriteDevice are separate ways into the file, so each has to refuse the name
      // by itself; the list in memory must not gain the entry either.
      EXPECT_EQ(AddDevice(r, e), kAddNameRefused) << kind << ": " << c.name;
      EXPECT_EQ(r.DeviceCount(), 0) << kind << ": " << c.name;
      EXPECT_FALSE(WriteDevice(ProfileFile(r.SpoolerFile), r, e)) << kind << ": " << c.name;
      ExpectUntouched(before, std::string(kind) + ": " + c.name);

      // A device of another computer under such a name never reaches the network.
      DeviceEntry remote(c.computer.empty() ? "PC7" : c.computer, c.queue, false, true, kind);
      if (c.queue.empty() || c.computer.empty()) continue;
      // The count runs on through all the cases, so only the difference before and after the call
      // tells whether the network was asked.
      const int callsBefore = remote_.TotalCalls();
      EXPECT_EQ(AddDevice(r, remote), kAddNameRefused) << kind << " remote: " << c.name;
      EXPECT_EQ(remote_.TotalCalls(), callsBefore) << kind << " remote: " << c.name;
      ExpectUntouched(before, std::string(kind) + " remote: " + c.name);

      CommSettings settings;
      // The port is a sound one, which leaves the queue or computer name as the reason for the
      // refusal.
      settings.Line = "COM1:";
      EXPECT_FALSE(WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, settings, c.computer, c.queue)) << c.name;
      ExpectUntouched(before, std::string("settings: ") + c.name);
    }
  }
}

// Another computer's file is untrusted: the RIP queue it names becomes a key
// here, so a name that would make odd keys or sections is refused.
TEST_F(AtomicOpsTest, ARemoteFileCannotSteerTheLocalWrite) {
  const std::string before = "[Foreign]\r\nkeep=1\r\n[Computers]\r\nTESTPC=Local\r\n";
  for (const char* rip : {"..\\..\\Evil", "Evil=1", "X]Y", " padded", ";comment"}) {
    WriteSpoolerFile(before);
    // The value is written in quotes, as the blank in front of " padded" would otherwise be lost
    // in reading and the name would look sound.
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", std::string("[\\\\PC7\\Laser]\r\nType=Print\r\nRipQueue=\"") + rip +
                                             "\"\r\nModelPath=/m\r\nDBFolderRemote=\\\\PC7\\Laser\r\n"
                                             "DriverName=Others\r\nMachineModel=Laser\r\n");
    DeviceRegistry r(SpoolerFolder(), "Print");
    DeviceEntry e("PC7", "Laser", false, true, "Print");
    EXPECT_EQ(AddDevice(r, e), kAddNameRefused) << rip;
    EXPECT_EQ(r.DeviceCount(), 0) << rip;
    ExpectUntouched(before, rip);
  }
  // A sound one is connected, and only its listing is written here.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[\\\\PC7\\Laser]\r\nType=Print\r\nRipQueue=Laser_Rip\r\nModelPath=/m\r\n"
              "DBFolderRemote=\\\\PC7\\Laser\r\nDriverName=Others\r\nMachineModel=Laser\r\n"
              "[\\\\TESTPC\\Planted]\r\nType=Print\r\n");
  DeviceRegistry r(SpoolerFolder(), "Print");
  DeviceEntry e("PC7", "Laser", false, true, "Print");
  EXPECT_EQ(AddDevice(r, e), 1);
  // The remote file also holds a section for a device of TESTPC, and nothing of it may appear
  // here. PC7= comes straight after the old text because [Computers] is the last section there;
  // the section for PC7 then lists the queue and its RIP queue, without their definitions.
  EXPECT_EQ(SpoolerText(), before + "PC7=\r\n[\\\\PC7]\r\nLaser=Print\r\nLaser_Rip=Rip\r\n");
}

TEST_F(AtomicOpsTest, DefinitionCopyIsOneSectionOfOneComputer) {
  const std::string before = "[Foreign]\r\nkeep=1\r\n";
  // The section \\PC7\A\B does exist, so the queue "A\B" below is refused for its name and not
  // because nothing was found.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDriverName=Others\r\nPageX=\" 12 \"\r\n"
              "[\\\\PC7\\A\\B]\r\nType=Plot\r\n");
  WriteSpoolerFile(before);
  for (const char* queue : {"A\\B", "..\\..\\x", "Q]", "Q=1", ""}) {
    EXPECT_FALSE(CopyDeviceDefinition(queue, "\\\\PC7")) << queue;
    ExpectUntouched(before, queue);
  }
  // The root has to be the computer alone: with a share behind it, the section name formed from
  // root and queue would be a different one.
  EXPECT_FALSE(CopyDeviceDefinition("Cutter", "\\\\PC7\\ZEQ")) << "a root of more than a computer";
  ExpectUntouched(before, "root with a share");

  // The definition is read from the other computer's file and written to TargetFile, so the target
  // is set and the reading done before WriteDefinition.
  DeviceDefinition definition("Cutter", "\\\\PC7");
  definition.TargetFile = SpoolerFile();
  ReadDefinition(definition);
  ASSERT_TRUE(WriteDefinition(definition));
  const test::KeyValues copied = test::SectionOf(SpoolerFile(), "\\\\PC7\\Cutter");
  // The copy holds as many keys as kDefinitionKeys lists, with Type first.
  ASSERT_EQ(copied.size(), kDefinitionKeys.size());
  EXPECT_EQ(copied[0], (std::pair<std::string, std::string>{"Type", "Plot"}));
  // The blanks around 12 survive only if the copy is written with its quotes, since reading takes
  // off unquoted blanks.
  EXPECT_EQ(ValueOf(SpoolerFile(), "\\\\PC7\\Cutter", "PageX"), " 12 ");
  EXPECT_EQ(test::SectionNames(SpoolerFile()), (std::vector<std::string>{"Foreign", "\\\\PC7\\Cutter"}));
}

// A file that cannot be written (here a folder stands where it should be):
// every operation says so and the list stays as the file is.
TEST_F(AtomicOpsTest, AFileThatCannotBeWrittenChangesNothing) {
  WriteSpoolerFile(
      "[Computers]\r\nTESTPC=Local\r\n[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n"
      "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\n[\\\\TESTPC\\B]\r\nType=Plot\r\n");
  DeviceRegistry r(SpoolerFolder(), "Plot");
  ASSERT_EQ(Load(r), 2);
  // A folder in the file's place stops the write even for a user whom permission bits would not
  // stop, because a file cannot be renamed over a directory.
  std::filesystem::remove(SpoolerFile());
  std::filesystem::create_directory(SpoolerFile());

  DeviceEntry c = NewLocal("C");
  // The device must not stay in the list when its write failed, or the list would show something
  // the file does not hold.
  EXPECT_EQ(AddDevice(r, c), kAddWriteFailed);
  EXPECT_EQ(r.DeviceCount(), 2);

  // A copy, so the argument does not refer into the list that the operation may change. The same
  // is done for the removal below.
  const DeviceEntry b = r.Entries[1];
  EXPECT_EQ(SetDefault(ProfileFile(r.SpoolerFile), r, b), kSetDefaultFailed);
  // The flags and GetDefaultEntry are checked separately, as both have to go on naming A after the
  // failed change.
  EXPECT_TRUE(r.Entries[0].IsDefault);
  EXPECT_FALSE(r.Entries[1].IsDefault);
  ASSERT_NE(r.GetDefaultEntry(), nullptr);
  EXPECT_EQ(r.GetDefaultEntry()->Queue, "A");

  const DeviceEntry a = r.Entries[0];
  EXPECT_EQ(RemoveDevice(ProfileFile(r.SpoolerFile), r, a), kRemoveFailed);
  EXPECT_EQ(r.DeviceCount(), 2);
  ASSERT_NE(r.GetDefaultEntry(), nullptr) << "the default stays with the device";
  EXPECT_FALSE(MarkShared(r, "\\\\TESTPC\\A"));
  // None of the failed operations may clear the folder out of the way to make room for the file.
  EXPECT_TRUE(std::filesystem::is_directory(SpoolerFile()));
}

// What the module does not own: a foreign section (with its comment and odd
// spacing) and an unknown key of a device section.
TEST_F(AtomicOpsTest, ForeignContentSurvivesEveryOperation) {
  const std::string foreign = "; written by hand\r\n[Foreign]\r\n  spaced = as is  \r\n\r\n";
  // PC7 is listed without a device section, while TESTPC and PC9 each have one with devices. That
  // makes PC7 the one computer that can be offered for removal.
  const std::string base = foreign +
                           "[Computers]\r\nTESTPC=Local\r\nPC7=\r\nPC9=\r\n"
                           "[Default]\r\nComputer=TESTPC\r\nQueue=A\r\n"
                           "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\n"
                           "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\nDriverName=Others\r\n"
                           "MachineModel=Plotters\r\nExtra=kept by the device\r\n"
                           "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n"
                           "[\\\\PC9]\r\nZ=Plot\r\n";
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini",
              "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter\r\nDriverName=Others\r\n"
              "MachineModel=Plotters\r\n");
  struct Case {
    const char* name;
    // The operations report success in different ways: a positive number from AddDevice, zero or
    // more from RemoveDevice, exactly zero from SetDefault. Each entry turns its own rule into a
    // bool.
    std::function<bool(DeviceRegistry&)> op;
  };
  const Case cases[] = {
      {"AddDevice",
       [](DeviceRegistry& r) {
         DeviceEntry e = NewLocal("C");
         return AddDevice(r, e) > 0;
       }},
      {"AddDevice remote",
       [](DeviceRegistry& r) {
         DeviceEntry e("PC7", "Cutter", false, true, "Plot");
         return AddDevice(r, e) > 0;
       }},
      {"WriteDevice", [](DeviceRegistry& r) { return WriteDevice(ProfileFile(r.SpoolerFile), r, r.Entries[0]); }},
      {"RemoveDevice",
       [](DeviceRegistry& r) { return RemoveDevice(ProfileFile(r.SpoolerFile), r, DeviceEntry(r.Entries[1])) >= 0; }},
      {"SetDefault",
       [](DeviceRegistry& r) { return SetDefault(ProfileFile(r.SpoolerFile), r, DeviceEntry(r.Entries[1])) == 0; }},
      {"OfferComputerRemoval",
       [](DeviceRegistry& r) {
         test::ScriptedPrompter yes{Answer::Yes};
         // One question and one removal: a second question would mean that a computer still in use
         // was offered as well.
         return OfferComputerRemoval(r, &yes) == 1 && yes.asked().size() == 1;
       }},
      {"MarkShared", [](DeviceRegistry& r) { return MarkShared(r, "\\\\TESTPC\\A"); }},
      {"WriteDeviceCommSettings",
       [](DeviceRegistry& r) {
         CommSettings s;
         s.Line = "COM2:";
         return WriteDeviceCommSettings(ProfileFile(r.SpoolerFile), r, s, "TESTPC", "A");
       }},
      {"CopyDeviceDefinition",
       [this](DeviceRegistry&) {
         DeviceDefinition d("Cutter", "\\\\PC7");
         d.TargetFile = SpoolerFile();
         ReadDefinition(d);
         return WriteDefinition(d);
       }},
  };
  for (const auto& c : cases) {
    // Each operation starts again from the same text, so the result of one cannot hide a loss
    // caused by another.
    WriteSpoolerFile(base);
    DeviceRegistry r(SpoolerFolder(), "Plot");
    ASSERT_EQ(Load(r), 2) << c.name;
    EXPECT_TRUE(c.op(r)) << c.name;
    const std::string after = SpoolerText();
    // An operation that wrote nothing would keep the foreign text trivially, so a change is
    // required first.
    EXPECT_NE(after, base) << c.name << " changed nothing";
    EXPECT_EQ(after.substr(0, foreign.size()), foreign) << c.name;
    // Removal works on B, so A and its unknown key have to be there after all nine operations,
    // including WriteDevice, which rewrites A itself.
    EXPECT_EQ(ValueOf(SpoolerFile(), "\\\\TESTPC\\A", "Extra"), "kept by the device") << c.name;
    // Holds in both directions: B's folder is gone after RemoveDevice and still there after the
    // others. The std::string on the right makes this a comparison of text; two char pointers
    // would be compared by address.
    EXPECT_EQ(ValueOf(SpoolerFile(), "\\\\TESTPC\\B", "DBFolder").empty(), c.name == std::string("RemoveDevice"))
        << c.name;
  }
}

}  // namespace
}  // namespace outrig
