// The operations across processes: a process killed at any moment (at each
// replace of the file, or at random) leaves every device whole or absent and
// the default entries naming a device that is there; two processes racing on
// one device never both win and never bring half a device back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "config/ini/ini_document.h"
#include "registry/device_comm.h"
#include "manager/device_operations.h"
#include "driver/comm_rules.h"
#include "registry/device_registry.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/counting_files.h"

namespace outrig {
namespace {

// The definition that the ProcessTest constructor puts up for the other computer. RemoteDeviceIn
// looks for its DriverName to tell whether the queue is defined.
constexpr char kPc7[] =
    "[\\\\PC7\\Cutter]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\Cutter\r\nDriverName=Others\r\n"
    "MachineModel=Plotters\r\n";
// Step picks from these with i % 4 and keeps the value 3 for Cutter, so another name here needs a
// larger divisor there.
constexpr const char* kQueues[] = {"Alpha", "Beta", "Gamma"};

// Only the baud rate varies, so the Baud read back from the file tells which caller's settings
// were stored. Line, Baud and Parity are also keys that LocalDeviceIn requires.
CommSettings SerialSettings(int baud) {
  CommSettings s;
  s.Line = "COM1:";
  s.CDriver = "HPGL-LIN";
  s.Baud = baud;
  s.Parity = "None";
  return s;
}

// Partial takes whatever is neither Whole nor Absent, and it is the state the tests refuse.
enum class Presence { Whole, Absent, Partial };

// A device of this computer as a reader of the file finds it: its listing,
// its device section's keys and its communication keys, all or none.
Presence LocalDeviceIn(const ini::Document& doc, const std::string& queue) {
  const std::string section = "\\\\TESTPC\\" + queue;
  // The first part is the listing, a key named after the queue in the computer's section; the
  // other seven are keys of the device's own section.
  const bool parts[] = {
      doc.Find("\\\\TESTPC", queue) != nullptr, doc.Find(section, "Type") != nullptr,
      doc.Find(section, "DBFolder") != nullptr, doc.Find(section, "DriverName") != nullptr,
      doc.Find(section, "Server") != nullptr,   doc.Find(section, "Line") != nullptr,
      doc.Find(section, "Baud") != nullptr,     doc.Find(section, "Parity") != nullptr,
  };
  int present = 0;
  for (bool p : parts) present += p ? 1 : 0;
  if (present == static_cast<int>(std::size(parts))) return Presence::Whole;
  // No part found is not enough for Absent. A section left with nothing but a CDriver key gives a
  // count of 0 and is still a remnant, so it falls through to Partial.
  if (present == 0 && !doc.HasSection(section)) return Presence::Absent;
  return Presence::Partial;
}

// Another computer's queue: listed exactly when its definition is there.
Presence RemoteDeviceIn(const ini::Document& doc) {
  const bool listed = doc.Find("\\\\PC7", "Cutter") != nullptr;
  const bool defined = doc.Find("\\\\PC7\\Cutter", "DriverName") != nullptr;
  if (listed && defined) return Presence::Whole;
  // A section that lost its DriverName but still stands is a remnant too, so the whole section
  // must be gone.
  if (!listed && !doc.HasSection("\\\\PC7\\Cutter")) return Presence::Absent;
  return Presence::Partial;
}

class ProcessTest : public test::ManagerTest {
 protected:
  // Done before any test forks, so the child processes find the remote definition as well.
  ProcessTest() { remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kPc7); }

  // One step of the churn: the next device is added (with its settings,
  // then made the default), has its settings changed, or is deleted.
  static void Step(DeviceRegistry& r, unsigned i) {
    // The remainder chooses the device, and what the registry holds chooses the operation. The
    // results are ignored, since the tests judge a step by the file it leaves.
    const unsigned which = i % 4;
    if (which == 3) {
      // FindAndSelect also makes the device the current entry, so it has to run before
      // CurrentEntry is used. The delete gets a copy, not a reference into the registry's own
      // list.
      if (r.FindAndSelect("Cutter", nullptr) >= 0) {
        (void)manager::DeleteDevice(r, DeviceEntry(*r.CurrentEntry()), nullptr);
      } else {
        DeviceEntry e("PC7", "Cutter", false, true, "Plot");
        (void)manager::ConnectRemoteQueue(r, e);
      }
      return;
    }
    const std::string queue = kQueues[which];
    if (r.FindAndSelect(queue, nullptr) < 0) {
      DeviceEntry e = NewLocal(queue, "/q/" + queue);
      // The default is set only after a successful add, as it must name a whole device. These are
      // two operations: a kill between them leaves a device that is not yet the default, which
      // ExpectConsistent accepts. Entries.back() relies on the add putting the new entry last.
      if (manager::AddLocalDevice(r, e, SerialSettings(9600), nullptr).Ok()) {
        (void)manager::SetDefaultDevice(r, DeviceEntry(r.Entries.back()), true);
      }
    } else if ((i / 4) % 2 == 0) {
      // For a device that is present, i / 4 decides: i = 8 gives 2, even, and edits Alpha; i = 4
      // gives 1, odd, and deletes it.
      DeviceEntry device = *r.CurrentEntry();
      CommSettings* current = GetDeviceCommSettings(r, &device);
      if (current != nullptr) {
        CommSettings edited = *current;
        // Switching between two rates makes each edit a real change: 9600 becomes 19200, and the
        // next edit turns it back.
        edited.Baud = current->Baud == 9600 ? 19200 : 9600;
        (void)manager::SaveDeviceSettings(r, device, *current, edited, {});
      }
    } else {
      (void)manager::DeleteDevice(r, DeviceEntry(*r.CurrentEntry()), nullptr);
    }
  }

  // Every device whole or absent; the default names a whole device and the
  // last queue recorded with it.
  void ExpectConsistent(const std::string& what) {
    // Read once, so that the text in a failure message is the very text that was parsed.
    const std::string bytes = SpoolerText();
    const ini::Document doc = ini::Document::Parse(bytes);
    for (const char* queue : kQueues) {
      ASSERT_NE(LocalDeviceIn(doc, queue), Presence::Partial) << what << ": half of " << queue << " in\n" << bytes;
    }
    ASSERT_NE(RemoteDeviceIn(doc), Presence::Partial) << what << ": half of Cutter in\n" << bytes;
    // A file without a default is consistent as well; the last queue is then not looked at.
    if (const std::string* queue = doc.Find("Default", "Queue")) {
      ASSERT_EQ(LocalDeviceIn(doc, *queue), Presence::Whole) << what << ": the default names nothing\n" << bytes;
      const std::string* last = doc.Find("General", "LastComputerQueue");
      ASSERT_NE(last, nullptr) << what << "\n" << bytes;
      // With Queue=Beta under Default, LastComputerQueue has to be \\TESTPC\Beta.
      ASSERT_EQ(*last, "\\\\TESTPC\\" + *queue) << what << ": default and last queue apart\n" << bytes;
    }
  }
};

// A file layer that kills its process at its `n`-th replace, before the
// replace (`after` false) or just after it.
class KillingFiles final : public platform::FileSystem {
 public:
  // `n` counts from 1, so 1 means the first replace made through this layer.
  KillingFiles(platform::FileSystem& inner, int n, bool after) : counting_(inner), n_(n), after_(after) {}
  // Apart from ReplaceFile, the calls are handed on unchanged; only a replace can end the process.
  platform::FileStamp Stat(const std::string& p) override { return counting_.Stat(p); }
  bool Exists(const std::string& p) override { return counting_.Exists(p); }
  bool IsFolder(const std::string& p) override { return counting_.IsFolder(p); }
  bool CanOpenForReading(const std::string& p) override { return counting_.CanOpenForReading(p); }
  platform::FileError ReadFile(const std::string& p, std::string& b, platform::FileStamp* s) override {
    return counting_.ReadFile(p, b, s);
  }
  bool IsReadOnly(const std::string& p) override { return counting_.IsReadOnly(p); }
  bool ClearReadOnly(const std::string& p) override { return counting_.ClearReadOnly(p); }
  bool CopyFile(const std::string& f, const std::string& t, bool o) override { return counting_.CopyFile(f, t, o); }
  bool MakeFolder(const std::string& p) override { return counting_.MakeFolder(p); }
  bool RemoveEmptyFolder(const std::string& p) override { return counting_.RemoveEmptyFolder(p); }
  platform::FileError ReplaceFile(const std::string& p, const std::string& bytes) override {
    // Taken before the call, while the count covers only earlier replaces: with n = 2 it is true
    // when one has been made.
    const bool last = counting_.replaces + 1 == n_;
    // SIGKILL cannot be caught, so no destructor or exit handler runs and nothing gets a chance to
    // tidy up.
    if (last && !after_) raise(SIGKILL);
    const platform::FileError e = counting_.ReplaceFile(p, bytes);
    // Reached at the `n`-th replace only when `after_` is true, since otherwise the process has
    // already died above.
    if (last) raise(SIGKILL);
    return e;
  }
  std::unique_ptr<platform::FileLock> LockForUpdate(const std::string& p) override {
    return counting_.LockForUpdate(p);
  }
  std::string CurrentFolder() override { return counting_.CurrentFolder(); }
  bool SetCurrentFolder(const std::string& p) override { return counting_.SetCurrentFolder(p); }
  std::string TemporaryFolder() override { return counting_.TemporaryFolder(); }

 private:
  test::CountingFiles counting_;
  int n_;
  bool after_;
};

// Every step of a churn of twelve, killed at each of its replaces, before
// and after it: the file is always consistent.
TEST_F(ProcessTest, KilledAtEveryCommit) {
  WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n");
  for (unsigned step = 0; step < 12; ++step) {
    // The file as it was before this step. Each child starts from it, and so does the final run of
    // the step.
    const std::string kept = SpoolerText();
    bool ranThrough = false;
    // The number of replaces is not known beforehand. A step with two is killed at n = 1 and n =
    // 2, and at n = 3 its child exits by itself, which ends the loop.
    for (int n = 1; !ranThrough; ++n) {
      // Allows three replaces at most: with three, the child for n = 4 runs through, while a
      // fourth would lead to n = 5 and fail here.
      ASSERT_LE(n, 4) << "step " << step << " replaces the file more often than it may";
      for (bool after : {false, true}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          DeviceRegistry r(SpoolerFolder(), "Plot");
          Load(r);
          // Set up after Load, so only the step's own replaces count. The present layer is fetched
          // as the inner one before SetFiles puts this one in its place.
          KillingFiles files(platform::Files(), n, after);
          platform::SetFiles(&files);
          Step(r, step);
          // Leaves without running the fixture's teardown or the rest of the test run in the
          // child; both belong to the parent.
          _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ExpectConsistent("step " + std::to_string(step) + ", replace " + std::to_string(n) +
                         (after ? " done" : " not done"));
        // A step that ended by itself has no replace left to be killed at.
        ranThrough = ranThrough || WIFEXITED(status);
        // Put back after a child that ran through as well, or the step would be applied twice.
        WriteSpoolerFile(kept);
      }
    }
    // The step itself, done, for the next step to build on.
    DeviceRegistry r(SpoolerFolder(), "Plot");
    Load(r);
    Step(r, step);
    ExpectConsistent("step " + std::to_string(step) + " done");
  }
}

TEST_F(ProcessTest, KilledAtRandomMoments) {
  WriteSpoolerFile("; kept\r\n[Foreign]\r\nkeep=1\r\n[Computers]\r\nTESTPC=Local\r\n");
  // The fixed seed repeats the sequence of pauses, but how far a child gets in each pause still
  // varies.
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> pause(1, 25);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int rounds = 0;
  // The file is not reset between rounds, so each child carries on from whatever the killed one
  // left.
  while (std::chrono::steady_clock::now() < end) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DeviceRegistry r(SpoolerFolder(), "Plot");
      Load(r);
      // Starting at the process id varies the first operation from round to round: 1002 % 4 is 2
      // and starts with Gamma. The loop has no end of its own; the parent's kill stops it.
      for (unsigned i = static_cast<unsigned>(getpid());; ++i) Step(r, i);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ++rounds;
    // Searching backwards from position 0 can match only at the start, so the comment and the
    // foreign section must still open the file byte for byte.
    ASSERT_EQ(SpoolerText().rfind("; kept\r\n[Foreign]\r\nkeep=1\r\n", 0), 0u) << "round " << rounds;
    ExpectConsistent("round " + std::to_string(rounds));
  }
  // Guards against a pass with hardly any kills. Even at the longest pause of 25 ms, ten rounds
  // sleep only 250 of the 1500 ms.
  EXPECT_GT(rounds, 10);
}

// Two processes, released at the same moment, each running one operation on
// the same file; their exit codes are their outcomes.
std::pair<manager::Outcome, manager::Outcome> Race(const std::string& folder,
                                                   const std::function<manager::Result(DeviceRegistry&)>& first,
                                                   const std::function<manager::Result(DeviceRegistry&)>& second) {
  int gate[2];
  if (pipe(gate) != 0) return {};
  pid_t children[2];
  const std::function<manager::Result(DeviceRegistry&)>* ops[] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    if (children[i] == 0) {
      // The read below ends only when no process holds the write end any more. A child that kept
      // its own copy would wait for ever, and so would the other.
      close(gate[1]);
      DeviceRegistry r(folder, "Plot");
      Load(r);
      char c;
      // Both wait here with their lists read; the parent's close starts them.
      (void)!read(gate[0], &c, 1);
      // The exit status carries only eight bits, so the values of Outcome must stay within 0 to
      // 255.
      _exit(static_cast<int>((*ops[i])(r).outcome));
    }
  }
  close(gate[0]);
  // This is the start signal and must come after both forks. No byte is sent; the reads return at
  // end of file.
  close(gate[1]);
  manager::Outcome outcomes[2] = {};
  // Both children are waited for before returning, so the caller reads a file nobody is writing.
  // One that did not exit normally counts as WriteFailed, an outcome none of the races accepts.
  for (int i = 0; i < 2; ++i) {
    int status = 0;
    waitpid(children[i], &status, 0);
    outcomes[i] =
        WIFEXITED(status) ? static_cast<manager::Outcome>(WEXITSTATUS(status)) : manager::Outcome::WriteFailed;
  }
  return {outcomes[0], outcomes[1]};
}

// Holds all eight parts LocalDeviceIn asks for, so B starts out whole, and has no default entries.
constexpr char kWithB[] =
    "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nB=B on COM2:\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=KORVAL.EXE\r\nLine=COM2:\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\n";

// The racing child read its list before the start, while B was still in the file, so a rival's
// change since then is for the operation itself to notice.
manager::Result DeleteB(DeviceRegistry& r) {
  if (r.FindAndSelect("B", nullptr) < 0) return {manager::Outcome::NoSuchDevice, {}, {}};
  return manager::DeleteDevice(r, DeviceEntry(*r.CurrentEntry()), nullptr);
}

TEST_F(ProcessTest, TwoAddsOfOneNameOneWins) {
  using manager::Outcome;
  // Which child gets to the file first is up to the scheduler, so the race is repeated, each time
  // from a fresh file.
  for (int round = 0; round < 50; ++round) {
    WriteSpoolerFile("[Computers]\r\nTESTPC=Local\r\n");
    auto add = [](int baud) {
      // The rate is captured by value because the returned operation outlives the call of `add`.
      return [baud](DeviceRegistry& r) {
        DeviceEntry e = NewLocal("Same", "/q/Same");
        return manager::AddLocalDevice(r, e, SerialSettings(baud), nullptr);
      };
    };
    // Both lists were read without the device, so the later add can learn of the other only from
    // the file.
    const auto [a, b] = Race(SpoolerFolder(), add(9600), add(19200));
    const bool aWon = a == Outcome::Done && b == Outcome::AlreadyExists;
    const bool bWon = b == Outcome::Done && a == Outcome::AlreadyExists;
    ASSERT_TRUE(aWon || bWon) << "round " << round << ": outcomes " << int(a) << ", " << int(b);
    // The rates tell the two apart: if the first add won, the file must say 9600.
    ASSERT_EQ(ValueOf("\\\\TESTPC\\Same", "Baud"), aWon ? "9600" : "19200")
        << "round " << round << ": the loser's settings";
  }
}

TEST_F(ProcessTest, SettingsRacingDeleteBringsNothingBack) {
  using manager::Outcome;
  for (int round = 0; round < 50; ++round) {
    WriteSpoolerFile(kWithB);
    auto settings = [](DeviceRegistry& r) {
      if (r.FindAndSelect("B", nullptr) < 0) return manager::Result{Outcome::NoSuchDevice, {}, {}};
      DeviceEntry device = *r.CurrentEntry();
      CommSettings* current = GetDeviceCommSettings(r, &device);
      CommSettings edited = *current;
      edited.Baud = 19200;
      return manager::SaveDeviceSettings(r, device, *current, edited, {});
    };
    const auto [s, d] = Race(SpoolerFolder(), settings, DeleteB);
    // The delete succeeds in either order: it removes B with the old or the edited settings. A
    // settings change that comes second must report NoSuchDevice and write none of B's keys again.
    ASSERT_EQ(d, Outcome::Done) << "round " << round;
    ASSERT_TRUE(s == Outcome::Done || s == Outcome::NoSuchDevice) << "round " << round << ": " << int(s);
    const ini::Document doc = ini::Document::Parse(SpoolerText());
    ASSERT_EQ(LocalDeviceIn(doc, "B"), Presence::Absent) << "round " << round << "\n" << SpoolerText();
  }
}

TEST_F(ProcessTest, DefaultRacingDeleteLeavesNoDefaultOfNothing) {
  using manager::Outcome;
  for (int round = 0; round < 50; ++round) {
    WriteSpoolerFile(kWithB);
    auto makeDefault = [](DeviceRegistry& r) {
      if (r.FindAndSelect("B", nullptr) < 0) return manager::Result{Outcome::NoSuchDevice, {}, {}};
      return manager::SetDefaultDevice(r, DeviceEntry(*r.CurrentEntry()), true);
    };
    const auto [m, d] = Race(SpoolerFolder(), makeDefault, DeleteB);
    ASSERT_EQ(d, Outcome::Done) << "round " << round;
    ASSERT_TRUE(m == Outcome::Done || m == Outcome::NoSuchDevice) << "round " << round << ": " << int(m);
    const ini::Document doc = ini::Document::Parse(SpoolerText());
    // If the default was set first, the delete has to take it away again; if the delete came
    // first, it must not be set at all. Either way no Queue remains.
    ASSERT_EQ(doc.Find("Default", "Queue"), nullptr) << "round " << round << "\n" << SpoolerText();
    ASSERT_EQ(LocalDeviceIn(doc, "B"), Presence::Absent) << "round " << round;
  }
}

}  // namespace
}  // namespace outrig
