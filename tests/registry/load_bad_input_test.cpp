// Load over spooler files and remote files that are empty, cut short,
// binary, huge or full of odd names: it loads what it can, writes nothing,
// and never crashes or hangs.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

// Lists two devices of this computer and names one of PC7, whose details come from PC7's own file.
// B's section comes after A's, so a cut there harms B and everything behind it but leaves A whole.
constexpr char kGoodHead[] =
    "[Computers]\r\nTESTPC=Local\r\nPC7=\r\n"
    "[\\\\TESTPC]\r\nA=Plot\r\nB=Plot\r\n"
    "[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/q/A\r\n"
    "[\\\\TESTPC\\B]\r\nType=Plot\r\nDBFolder=/q/B\r\n"
    "[\\\\PC7]\r\nR=Plot\r\n";

constexpr char kGoodRemote[] =
    "[\\\\PC7\\R]\r\nType=Plot\r\nDBFolderRemote=\\\\PC7\\R\r\nDriverName=Others\r\nMachineModel=Plotters\r\n";

// The standard fixes the output of mt19937 for a given seed, so a failing case can be repeated
// with the same bytes.
std::string Binary(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The order of a directory listing is unspecified, so a comparison with more than one expected
// name would need sorting first.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

std::vector<std::string> Names(const DeviceRegistry& r) {
  std::vector<std::string> names;
  for (const auto& e : r.Entries) names.push_back(e.DisplayName());
  return names;
}

class LoadBadInputTest : public test::RegistryTest {
 protected:
  // Loads every kind; the file must keep its bytes. Returns the Plot list.
  std::vector<std::string> LoadAll(const std::string& what) {
    // Taken before the first load and compared after the last, so a write by any of the four kinds
    // is caught.
    const std::string before = SpoolerText();
    std::vector<std::string> plot;
    for (const char* kind : {"Plot", "Print", "Engrave", ""}) {
      DeviceRegistry r(SpoolerFolder(), kind);
      const int count = Load(r);
      EXPECT_EQ(count, r.DeviceCount()) << what << " / " << kind;
      if (std::string(kind) == "Plot") plot = Names(r);
    }
    EXPECT_EQ(SpoolerText(), before) << what << ": Load wrote the file";
    // Also catches a temporary or backup file left beside the spooler file, which comparing its
    // text would miss.
    EXPECT_EQ(FolderNames(SpoolerFolder()), std::vector<std::string>{"Zeq.ini"}) << what;
    return plot;
  }
};

TEST_F(LoadBadInputTest, DamagedLocalFiles) {
  // The remote file is whole in every case, so when PC7's device is absent the damage to the local
  // file is the cause.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", kGoodRemote);
  using List = std::vector<std::string>;
  struct Case {
    const char* name;
    // A std::string and not a C string, because some cases hold NUL bytes, at which a C string
    // would end.
    std::string bytes;
    List expected;
  };
  const std::string head = kGoodHead;
  // The first cut ends B's section at "DBFol": Type=Plot is already there, so B still loads. The
  // second ends at "[\\TES", which leaves B without a section, and B is dropped. Both cuts lose
  // the [\\PC7] list, so R goes as well. Removing the last two bytes takes only the line break,
  // and R=Plot still counts.
  const Case cases[] = {
      {"empty", "", {}},
      {"whole", head, {"\\\\TESTPC\\A", "\\\\TESTPC\\B", "\\\\PC7\\R"}},
      {"cut inside a key", head.substr(0, head.find("DBFolder=/q/B") + 5), {"\\\\TESTPC\\A", "\\\\TESTPC\\B"}},
      {"cut inside a section line", head.substr(0, head.find("[\\\\TESTPC\\B]") + 6), {"\\\\TESTPC\\A"}},
      {"no final line break", head.substr(0, head.size() - 2), {"\\\\TESTPC\\A", "\\\\TESTPC\\B", "\\\\PC7\\R"}},
      {"binary after the devices", head + Binary(4096, 1), {"\\\\TESTPC\\A", "\\\\TESTPC\\B", "\\\\PC7\\R"}},
      {"binary only", Binary(65536, 2), {}},
      {"NUL bytes in lines",
       "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nA=Pl" + std::string("\0", 1) +
           "ot\r\nB=Plot\r\n[\\\\TESTPC\\B]\r\nType=Plot\r\n",
       {"\\\\TESTPC\\B"}},
      {"odd names",
       "[Computers]\r\nTESTPC=Local\r\n..=\r\nPC]8=\r\n[\\\\TESTPC]\r\nQ]x=Plot\r\n..\\..\\etc=Plot\r\n"
       "Tab\tQ=Plot\r\n\xE9t\xE9=Plot\r\n[\\\\TESTPC\\Q]x]\r\nType=Plot\r\n[\\\\TESTPC\\..\\..\\etc]\r\nType=Plot\r\n"
       "[\\\\TESTPC\\Tab\tQ]\r\nType=Plot\r\n[\\\\TESTPC\\\xE9t\xE9]\r\nType=Plot\r\n[\\\\..]\r\nA=Plot\r\n",
       // A section name runs to its header's last ']': "Q]x" has its section.
       {"\\\\TESTPC\\Q]x", "\\\\TESTPC\\..\\..\\etc", "\\\\TESTPC\\Tab\tQ", "\\\\TESTPC\\\xE9t\xE9"}},
      {"sections without end", "[Computers\r\nTESTPC=Local\r\n[\\\\TESTPC\r\nA=Plot\r\n", {}},
      {"CR only and LF only lines",
       "[Computers]\rTESTPC=Local\n[\\\\TESTPC]\rA=Plot\n[\\\\TESTPC\\A]\rType=Plot\r",
       {"\\\\TESTPC\\A"}},
  };
  for (const auto& c : cases) {
    WriteSpoolerFile(c.bytes);
    EXPECT_EQ(LoadAll(c.name), c.expected) << c.name;
  }
}

// A file of tens of megabytes: a foreign section of long lines and one line
// of several megabytes around the devices. It loads, once, in bounded time
// (the suite's time-out) and leaves the file as it was.
TEST_F(LoadBadInputTest, AHugeFileLoadsWhatItHolds) {
  std::string filler = "[Foreign]\r\n";
  // The size so far goes into each key, so no two keys are alike. Lines of a little over 200
  // characters make roughly 94,000 of them before the limit is reached.
  const std::string line(200, 'x');
  while (filler.size() < 20'000'000) filler += "k" + std::to_string(filler.size()) + "=" + line + "\r\n";
  const std::string longLine = "[Long]\r\nv=" + std::string(4'000'000, 'y') + "\r\n";
  WriteSpoolerFile(filler + kGoodHead + longLine);
  // The order is reversed from the local file: here the long line comes before the device section
  // and the filler after it.
  remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", longLine + kGoodRemote + filler);
  DeviceRegistry r(SpoolerFolder(), "Plot");
  EXPECT_EQ(Load(r), 3);
  EXPECT_EQ(Names(r), (std::vector<std::string>{"\\\\TESTPC\\A", "\\\\TESTPC\\B", "\\\\PC7\\R"}));
  EXPECT_EQ(remote_.Calls("\\\\PC7\\ZEQ\\Zeq.ini"), 1) << "the remote file is fetched once";
}

// Another computer's file is untrusted: whatever it holds, Load reads only
// its device sections and writes nothing here.
TEST_F(LoadBadInputTest, HostileRemoteFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    // Whether PC7's device R joins the list. The two local devices are expected in every case.
    bool loaded;
  };
  // The cut at 40 characters ends inside DBFolderRemote, after "\\P", so Type is present but the
  // driver and model are not, and R is left out. Odd values in an otherwise whole section do not
  // keep R out. In the last case 1001 bytes follow the two-byte UTF-16 mark, so the final unit is
  // only half there.
  const Case cases[] = {
      {"empty", "", false},
      {"binary", Binary(8192, 3), false},
      {"cut short", std::string(kGoodRemote).substr(0, 40), false},
      {"claims local sections",
       std::string("[Computers]\r\nTESTPC=\r\nEVIL=Local\r\n[\\\\TESTPC\\A]\r\nType=Plot\r\nDBFolder=/etc\r\n") +
           kGoodRemote,
       true},
      {"odd values",
       "[\\\\PC7\\R]\r\nType=Plot\r\nDBFolderRemote=..\\..\\..\\etc\r\nDriverName=\"]\r\n"
       "MachineModel=a=b\r\n",
       true},
      {"UTF-16 with odd bytes", std::string("\xFF\xFE", 2) + Binary(1001, 4), false},
  };
  WriteSpoolerFile(kGoodHead);
  // Read once, ahead of all cases, so a change made by any load would also show in the cases after
  // it.
  const std::string local = SpoolerText();
  for (const auto& c : cases) {
    remote_.Put("\\\\PC7\\ZEQ\\Zeq.ini", c.bytes);
    DeviceRegistry r(SpoolerFolder(), "Plot");
    Load(r);
    std::vector<std::string> expected{"\\\\TESTPC\\A", "\\\\TESTPC\\B"};
    if (c.loaded) expected.push_back("\\\\PC7\\R");
    EXPECT_EQ(Names(r), expected) << c.name;
    EXPECT_EQ(r.Entries[0].DBFolder, "/q/A") << c.name << ": a remote file changed a local device";
    EXPECT_EQ(SpoolerText(), local) << c.name;
    EXPECT_EQ(FolderNames(SpoolerFolder()), std::vector<std::string>{"Zeq.ini"}) << c.name;
  }
}

}  // namespace
}  // namespace outrig
