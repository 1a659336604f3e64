// Export and import of devices: the round trip into an empty configuration,
// hostile and damaged documents refused with nothing written, and the ways
// of meeting devices that are already there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "manager/import_operation.h"
#include "transfer/transfer.h"
#include "config/profile.h"
#include "config/spooler_file.h"
#include "platform/bus/spooler_notifier.h"
#include "tests/support/installed.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/registry_fixture.h"

namespace outrig {
namespace {

using test::ReadWholeFile;
using test::RunOutrig;
using test::WriteWholeFile;
using transfer::Existing;
using transfer::ImportStatus;

// Every kind of device: a serial Plot device (the default), a TCP/IP
// Engrave device, a Print device with its RIP queue, a nesting job device
// and a queue connected from another computer with its definition (its
// name holds '/', as Windows computers write it).
constexpr char kShop[] =
    "[General]\r\nDoneLength=10\r\nLastComputerQueue=\\\\TESTPC\\Cutter\r\n"
    "[Computers]\r\nTESTPC=Local\r\nPC9=\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n"
    "[Default Printer]\r\nComputer=TESTPC\r\nQueue=Laser\r\n"
    "[\\\\TESTPC]\r\nCutter=Cutter on COM2:\r\nEngraver=Engrave\r\nLaser=Print\r\nLaser_Rip=Rip\r\nNester=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=COM2:\r\nCDriver=Gerber\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=FALSE\r\nOUTPUT=\r\nNESTINGOUTPUT=\r\nEXE=\r\nALGO=\r\nTIME=\r\n"
    "[\\\\TESTPC\\Engraver]\r\nType=Engrave\r\nDBFolder=/q/Engraver\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=KORVAL.EXE\r\nLine=TCP/IP\r\nCDriver=HPGL-LIN\r\nTCPIPAddress=10.0.0.7\r\nTCPIPPort=9100\r\n"
    "[\\\\TESTPC\\Laser]\r\nType=Print\r\nDBFolder=/q/Laser\r\nDBFolderRemote=\\\\TESTPC\\Laser\r\n"
    "DriverName=LAN Printer\r\nMachineModel=LAN Printer\r\nServer=Brisk.exe\r\nModelPath=/m/laser\r\n"
    "RipQueue=Laser_Rip\r\nShared=TRUE\r\nLine=\r\nCDriver=Office Laser\r\n"
    "[\\\\TESTPC\\Laser_Rip]\r\nType=Rip\r\nServer=Pellam.EXE\r\nDBFolder=/q/Laser\r\n"
    "[\\\\TESTPC\\Nester]\r\nType=Plot\r\nDBFolder=/q/Nester\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=KORVAL.EXE\r\nLine=TESTPC\r\nCDriver=HPGL-LIN\r\nOUTPUT=/m/in/\r\nNESTINGOUTPUT=/m/out/\r\nEXE=*.mrk\r\n"
    "ALGO=Tessel2\r\nTIME=30\r\nBaud=9600\r\nParity=None\r\nDataBits=7\r\nStopBits=1\r\nDtr=FALSE\r\nRts=FALSE\r\n"
    "CtsRts=FALSE\r\nXonXoff=FALSE\r\n"
    "[\\\\PC9]\r\nBay/9=Plot\r\n"
    "[\\\\PC9\\Bay/"
    "9]\r\nType=Plot\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\nCDriver=Gerber\r\n"
    "TypeFile=\r\nBite=12\r\n";

// Fixture for the tests below. It adds to the registry sandbox a short network timeout and a name
// lookup that finds no other computer, so that listing the connected queue on PC9 neither waits
// long nor depends on the network.
class TransferTest : public test::RegistryTest {
 protected:
  TransferTest() : timeout_("OUTRIG_NETWORK_TIMEOUT_MS", "200") {
    // Other computers are resolved from the (empty) lmhosts file only, so
    // the connected computer fails at once in both files alike.
    std::filesystem::create_directories(sandbox_.Home() + "/.smb");
    // Samba reads a user's own settings from .smb/smb.conf in the home folder, which here is the
    // sandbox's.
    WriteWholeFile(sandbox_.Home() + "/.smb/smb.conf", "[global]\n\tname resolve order = lmhosts\n");
  }
  // Only a path: nothing is created here, so a test can tell from its absence that an import wrote
  // nothing.
  std::string Target() const { return SpoolerFolder() + "/new/Zeq.ini"; }

  // `outrig list --json` without the file's own name.
  nlohmann::json List(const std::string& file, const std::string& kind) {
    // Runs the program itself, so the comparison covers what a user would see and not just the
    // stored keys.
    const auto r = RunOutrig({"list", "--json", "--kind", kind, "--config", file});
    // The last argument turns exceptions off: output that is not JSON gives a discarded value, and
    // the next line reports it together with what the program printed.
    auto doc = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.out << r.err;
    // The "file" entry differs between the two files compared and would make equal devices look
    // different. Erasing by key throws on anything but an object, hence the test of the type.
    if (doc.is_object()) doc.erase("file");
    return doc;
  }

  // Keeps the variable set while the fixture lives, including for the programs a test starts.
  test::ScopedEnv timeout_;
};

// Compares the two files in three ways: by what the program lists, by the stored sections, and by
// exporting the copy again. A key lost on the way may not show in the list but does in the
// sections.
TEST_F(TransferTest, ExportThenImportIntoAnEmptyConfigurationGivesTheSameDevices) {
  WriteSpoolerFile(kShop);
  std::filesystem::create_directories(SpoolerFolder() + "/new");
  const std::string doc = SpoolerFolder() + "/devices.json";
  // Both steps go through the command line, with the document passing between them as a file.
  auto r = RunOutrig({"export", "--config", SpoolerFile(), "--output", doc});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunOutrig({"import", doc, "--config", Target()});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // RIP queues are not a kind of their own here; the section comparison below covers Laser_Rip.
  for (const char* kind : {"Plot", "Print", "Engrave"}) {
    const auto before = List(SpoolerFile(), kind);
    EXPECT_EQ(List(Target(), kind), before) << kind;
    // Two empty lists would also be equal, so the source must really have a device of each kind.
    EXPECT_FALSE(before["devices"].empty()) << kind;
  }
  // rfind with position 0 tests for a prefix. This takes the computers' queue lists, the device
  // sections and both default sections; Computers and General are checked separately below.
  for (const auto& section : test::SectionNames(SpoolerFile())) {
    if (section.rfind("\\\\", 0) != 0 && section.rfind("Default", 0) != 0) continue;
    EXPECT_EQ(test::SectionOf(Target(), section), test::SectionOf(SpoolerFile(), section)) << section;
  }
  EXPECT_EQ(test::SectionOf(Target(), "Computers"), test::SectionOf(SpoolerFile(), "Computers"));
  // General is not copied whole: DoneLength=10 stays behind and only the last queue used comes
  // along.
  EXPECT_EQ(test::SectionOf(Target(), "General"), (test::KeyValues{{"LastComputerQueue", "\\\\TESTPC\\Cutter"}}));
  // And what comes out again is the document that went in.
  r = RunOutrig({"export", "--config", Target()});
  // Without --output the document goes to standard output. Equality of the text also pins the
  // order of devices and keys, which a comparison of parsed JSON objects would not.
  EXPECT_EQ(r.out, ReadWholeFile(doc));
}

// Exports the Print devices of the shop, which has one, Laser. Its RIP queue travels inside the
// device, under "rip", and so does not count as a second entry in the list.
TEST_F(TransferTest, ExportOfOneKindCarriesOnlyItsDevicesAndDefault) {
  WriteSpoolerFile(kShop);
  const auto r = transfer::ExportDevices(SpoolerFile(), "Print", "TESTPC");
  ASSERT_TRUE(r.ok) << r.problem;
  const auto doc = nlohmann::json::parse(r.document);
  ASSERT_EQ(doc["devices"].size(), 1u);
  EXPECT_EQ(doc["devices"][0]["queue"], "Laser");
  EXPECT_EQ(doc["devices"][0]["rip"]["queue"], "Laser_Rip");
  // The file's [Default Printer] appears under the name of the kind, Print. The default of the
  // Plot devices, Cutter, is left out with them.
  EXPECT_EQ(doc["defaults"], (nlohmann::json{{"Print", {{"computer", "TESTPC"}, {"queue", "Laser"}}}}));
  // PC9 has only a Plot queue, so it is not among the computers of this document.
  EXPECT_EQ(doc["computers"], (nlohmann::json::array({{{"local", true}, {"name", "TESTPC"}}})));
  EXPECT_EQ(doc["version"], transfer::kFormatVersion);
}

// A good document of one device, for the hostile variants.
nlohmann::json GoodDocument() {
  // The variants below reach the pairs of "section" by position: 1 is DBFolder, 2 DriverName, 3
  // MachineModel, 4 Server, 7 Baud and 8 DataBits. A pair inserted before these would shift them
  // and make those cases change the wrong key.
  return nlohmann::json::parse(R"({
    "format": "outrig-devices", "version": 1,
    "computers": [{"name": "TESTPC", "local": true}],
    "devices": [{"computer": "TESTPC", "queue": "Cutter", "listed": "Plot",
                 "section": [["Type", "Plot"], ["DBFolder", "/q/Cutter"], ["DriverName", "Gerber"],
                             ["MachineModel", "Gerber"], ["Server", "Ferrow.exe"], ["Line", "COM2:"],
                             ["CDriver", "Gerber"], ["Baud", "9600"], ["DataBits", "8"]]}],
    "defaults": {"Plot": {"computer": "TESTPC", "queue": "Cutter"}}
  })");
}

// Imports each bad document twice, once where no file exists and once over the full shop file, and
// expects the same refusal with no change on disk. At the end the unchanged document is imported,
// to show that the refusals came from the changes made to it.
TEST_F(TransferTest, HostileAndDamagedDocumentsAreRefusedWithTheFirstProblemAndNothingWritten) {
  using J = nlohmann::json;
  // Starts from a fresh copy each time, so each case differs from the good document only by its
  // own change.
  auto with = [](auto change) {
    J doc = GoodDocument();
    change(doc);
    return doc.dump();
  };
  // Replaces the value of pair i; index 1 within a pair is the value, index 0 the key.
  auto key = [](J& doc, std::size_t i, const std::string& value) { doc["devices"][0]["section"][i][1] = value; };
  // Kept as text for the cases a parsed object cannot express: a key given twice and a number too
  // large for a double. They cut off one brace, at the front or the end, and splice their part in
  // there.
  const std::string good = GoodDocument().dump();
  struct Case {
    const char* name;
    std::string document;
    // Only a part, but mostly with the path of the faulty entry, so that a refusal for some other
    // reason does not pass.
    const char* problem;  // part of the message
  };
  // Limits are tried just past their edge where that is cheap: a value of 1024 characters against
  // a limit of 1023, nine data bits against 7 or 8.
  const std::vector<Case> cases = {
      {"not JSON", "{\"format\": ", "not a JSON document"},
      {"a list", "[1, 2]", "not a JSON object"},
      {"another format", with([](J& d) { d["format"] = "zip"; }), "format: not an outrig device document"},
      {"unknown version", with([](J& d) { d["version"] = 2; }), "format version 2 is not known"},
      {"version as text", with([](J& d) { d["version"] = "1"; }), "version: a whole number is needed"},
      {"computers not a list", with([](J& d) { d["computers"] = "TESTPC"; }), "computers: a list is needed"},
      {"computer name a number", with([](J& d) { d["computers"][0]["name"] = 7; }),
       "computers[0].name: a text is needed, not number"},
      {"local as text", with([](J& d) { d["computers"][0]["local"] = "yes"; }), "computers[0].local: true or false"},
      {"queue with a bracket", with([](J& d) { d["devices"][0]["queue"] = "Cut]ter"; }),
       "devices[0].queue: \"Cut]ter\" cannot be stored"},
      {"queue with a backslash", with([](J& d) { d["devices"][0]["queue"] = "..\\..\\x"; }),
       "devices[0].queue: \"..\\..\\x\" cannot be stored"},
      {"queue the code page cannot hold", with([](J& d) { d["devices"][0]["queue"] = "\xe4\xb8\xad"; }),
       "devices[0].queue: \"\xe4\xb8\xad\" holds a character that the file's code page (CP1252) cannot hold"},
      {"value with a line break", with([&](J& d) { key(d, 3, "Gerber\r\n[Default]"); }),
       "devices[0].section[3]: the value cannot be stored"},
      {"value too long", with([&](J& d) { key(d, 3, std::string(1024, 'x')); }), "longer than 1023 characters"},
      {"key with an equals sign", with([](J& d) { d["devices"][0]["section"][3][0] = "Machine=Model"; }),
       "cannot be stored as a key"},
      {"key given twice", with([](J& d) {
         // Written "type" beside the existing "Type": keys that differ only in case count as the
         // same key.
         d["devices"][0]["section"].push_back({"type", "Plot"});
       }),
       "the key \"type\" is given twice"},
      {"pair of three", with([](J& d) {
         // A list of three texts, where each entry must be a key and a value.
         d["devices"][0]["section"][0] = {"Type", "Plot", "x"};
       }),
       "devices[0].section[0]: a pair of texts"},
      {"server with a folder and arguments", with([&](J& d) { key(d, 4, "/usr/bin/evil --flag"); }),
       "Server \"/usr/bin/evil --flag\" is not a bare program name"},
      {"driver name out of its folder", with([&](J& d) { key(d, 2, "../../../../etc/passwd"); }),
       "DriverName \"../../../../etc/passwd\" is not a bare file name"},
      {"baud rate not a number", with([&](J& d) { key(d, 7, "fast"); }),
       "Baud \"fast\" is not accepted: it must be 9600, "},
      {"nine data bits", with([&](J& d) { key(d, 8, "9"); }), "DataBits \"9\" is not accepted: it must be 7 or 8"},
      {"relative queue folder", with([&](J& d) { key(d, 1, "Queue/Cutter"); }), "is not a local folder path"},
      {"device without its model", with([&](J& d) { key(d, 3, ""); }), "devices[0].section: MachineModel is missing"},
      {"a RIP type for a device", with([&](J& d) { key(d, 0, "Rip"); }), "Type must be Plot, Print or Engrave"},
      {"computer not in the document", with([](J& d) { d["devices"][0]["computer"] = "PC2"; }),
       "\"PC2\" is not in the document's computers"},
      {"a device twice", with([](J& d) {
         d["devices"].push_back(d["devices"][0]);
         // Queue names are compared without regard to case, so CUTTER is the same device as
         // Cutter.
         d["devices"][1]["queue"] = "CUTTER";
       }),
       "devices[1]: \\\\TESTPC\\CUTTER is given twice"},
      {"a device whose RIP queue is another's queue", with([](J& d) {
         d["devices"].push_back(d["devices"][0]);
         d["devices"][1]["queue"] = "Other";
         // Queues and RIP queues of a computer share one set of names. The clash is between
         // "cutter" and the first device's Cutter, yet the message names the device that brings
         // it, Other.
         d["devices"][1]["rip"] = {{"queue", "cutter"}, {"listed", "Rip"}};
       }),
       "devices[1]: \\\\TESTPC\\Other is given twice"},
      {"a device whose queue is another's RIP queue", with([](J& d) {
         // The RIP queue is added before the device is copied, so the copy has it too. It is
         // erased from the copy again, which leaves the copy's own queue name as the only clash
         // with Cutter_Rip.
         d["devices"][0]["rip"] = {{"queue", "Cutter_Rip"}, {"listed", "Rip"}};
         d["devices"].push_back(d["devices"][0]);
         d["devices"][1]["queue"] = "CUTTER_rip";
         d["devices"][1].erase("rip");
       }),
       "devices[1]: \\\\TESTPC\\CUTTER_rip is given twice"},
      {"default naming no device", with([](J& d) { d["defaults"]["Plot"]["queue"] = "Other"; }),
       "defaults.Plot: \\\\TESTPC\\Other is no Plot device"},
      {"default of an unknown kind", with([](J& d) { d["defaults"]["Cutters"] = d["defaults"]["Plot"]; }),
       "defaults.Cutters: the kinds are Plot, Print and Engrave"},
      {"too many keys", with([](J& d) {
         // With the 9 pairs already there this makes 309, over the limit of 256.
         for (int i = 0; i < 300; ++i) d["devices"][0]["section"].push_back({"K" + std::to_string(i), ""});
       }),
       "more than 256 keys"},
      {"nested a thousand deep", std::string(1000, '[') + std::string(1000, ']'), "nests deeper than"},
      {"huge", "{\"format\":\"outrig-devices\",\"pad\":\"" + std::string(transfer::kMaxDocumentBytes, 'x') + "\"}",
       "the document is larger than 8 MiB"},
      {"a number beyond any double", "{\"pad\":1e999," + good.substr(1), "number overflow parsing '1e999'"},
      // The parser would keep the last list, which is empty: nothing imported, nothing said.
      {"the devices given twice", good.substr(0, good.size() - 1) + ",\"devices\":[]}",
       "the key \"devices\" is given twice in one object"},
  };
  WriteSpoolerFile(kShop);
  for (const auto& c : cases) {
    transfer::ImportOptions options;
    options.spoolerFile = Target();
    // No prompter is passed: a bad document has to be refused without a question.
    const auto r = manager::ImportDevices(c.document, options, nullptr).import;
    EXPECT_EQ(r.status, ImportStatus::BadDocument) << c.name;
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.name << ": " << r.problem;
    EXPECT_FALSE(std::filesystem::exists(Target())) << c.name;
    // Into a file that exists, too: not a byte of it changes.
    options.spoolerFile = SpoolerFile();
    // Replace is the setting that may overwrite devices, and the shop already has a Cutter, so a
    // document let through by mistake would change the file.
    options.existing = Existing::Replace;
    EXPECT_EQ(manager::ImportDevices(c.document, options, nullptr).import.status, ImportStatus::BadDocument) << c.name;
    // Compares the whole text, so even a rewritten line or a changed order would show.
    EXPECT_EQ(SpoolerText(), kShop) << c.name;
  }
  // The good document itself goes in.
  transfer::ImportOptions options;
  options.spoolerFile = Target();
  // If this document were refused as well, the cases above would prove nothing about their
  // changes.
  EXPECT_EQ(manager::ImportDevices(GoodDocument().dump(), options, nullptr).import.status, ImportStatus::Imported);
}

// The import as an operation: the guard asks about a read-only file before
// anything is read or written, and the spooler is told only of devices that
// came in.
TEST_F(TransferTest, TheImportAsksAboutAReadOnlyFileFirstAndTellsTheSpoolerWhatCameIn) {
  // Records what the spooler is told in place of posting it. It is declared before the object that
  // installs it, and so is destroyed after it.
  class Counting final : public platform::SpoolerNotifier {
   public:
    bool Post(int message, int first, int) override {
      // Any other message is kept as -1, so that it breaks the comparison of the list below and
      // does not go unnoticed.
      levels.push_back(message == platform::kSpoolerChangedMessage ? first : -1);
      return true;
    }
    std::vector<int> levels;
  } notifier;
  test::Installed<platform::SetSpoolerNotifier> installed(&notifier);
  // Holds no devices, so the good document meets no conflict and only the write permission decides
  // the outcome.
  const std::string start = "[Computers]\r\nTESTPC=Local\r\n";
  // The text is written first, while the file can still be written, and the permission is taken
  // away after that.
  const auto readOnly = [&] {
    WriteSpoolerFile(start);
    std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  };
  transfer::ImportOptions options;
  options.spoolerFile = SpoolerFile();
  // "imported" is what the outcome reports, not whether the file changed: the dry run counts as
  // imported although nothing is written.
  struct Case {
    const char* name;
    bool readOnly;
    std::vector<platform::Answer> answers;  // empty: no prompter
    bool dryRun;
    bool imported;
    int notices;
  } cases[] = {
      {"read-only, declined", true, {platform::Answer::No}, false, false, 0},
      {"read-only, no one to ask", true, {}, false, false, 0},
      {"read-only, made writable", true, {platform::Answer::Yes}, false, true, 1},
      {"read-only, dry run asks nothing", true, {}, true, true, 0},
      {"writable", false, {}, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.readOnly) {
      readOnly();
    } else {
      WriteSpoolerFile(start);
    }
    // The notifier serves all the cases, so the levels of the previous one have to go.
    notifier.levels.clear();
    test::ScriptedPrompter prompter;
    for (platform::Answer a : c.answers) prompter.Then(a);
    options.dryRun = c.dryRun;
    // A case without answers passes a null prompter, which stands for having no one to ask. On a
    // read-only file the guard then fails just as it does after a no.
    const manager::ImportOutcome r =
        manager::ImportDevices(GoodDocument().dump(), options, c.answers.empty() ? nullptr : &prompter);
    EXPECT_EQ(prompter.asked().size(), c.answers.size());
    EXPECT_EQ(r.Imported(), c.imported);
    // The dry run passes the guard on a read-only file, because it has no need to write.
    EXPECT_EQ(r.guard.Ok(), c.imported || c.dryRun);
    if (!r.guard.Ok()) {
      EXPECT_EQ(r.guard.outcome, manager::Outcome::NotWritable);
      EXPECT_EQ(r.guard.subject, SpoolerFile());
    }
    // Separates a reported import from a real one. For the dry run Imported() is true and this is
    // false, so the text must be unchanged, the notice 0 and the list of levels empty.
    const bool written = c.imported && !c.dryRun;
    EXPECT_EQ(SpoolerText() != start, written);
    EXPECT_EQ(r.notice, written ? kDevicesChanged : 0);
    EXPECT_EQ(notifier.levels, written ? std::vector<int>{kDevicesChanged} : std::vector<int>{});
    // Gives the permission back, as the next case writes the same file again.
    std::filesystem::permissions(SpoolerFile(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
}

// An import that the document or the file refuses, or that has nothing to
// write, ends before a read-only file is asked about: a yes would make the
// file writable for an import that writes nothing.
TEST_F(TransferTest, ARefusedImportIsRefusedBeforeAReadOnlyFileIsAskedAbout) {
  namespace fs = std::filesystem;
  const std::string plain = "[Computers]\r\nTESTPC=Local\r\n";
  // The same file with a Cutter whose folder, /old, differs from the document's /q/Cutter, so that
  // a replacement would show in the text.
  const std::string withCutter = plain +
                                 "[\\\\TESTPC]\r\nCutter=Plot\r\n[\\\\TESTPC\\Cutter]\r\nType=Plot\r\n"
                                 "DBFolder=/old\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\nServer=Ferrow.exe\r\n";
  struct Case {
    const char* name;
    std::string document;
    std::string file;
    Existing existing;
    ImportStatus status;
  };
  // The last case reports Imported although its only device is skipped. Success with nothing to
  // write must not lead to the question either.
  const Case cases[] = {
      {"a broken document", "{\"format\": 1", plain, Existing::Refuse, ImportStatus::BadDocument},
      {"a device the file already has", GoodDocument().dump(), withCutter, Existing::Refuse, ImportStatus::Conflict},
      {"nothing left to write: the device is skipped", GoodDocument().dump(), withCutter, Existing::Skip,
       ImportStatus::Imported},
  };
  transfer::ImportOptions options;
  options.spoolerFile = SpoolerFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.existing = c.existing;
    WriteSpoolerFile(c.file);
    fs::permissions(SpoolerFile(), fs::perms::owner_write, fs::perm_options::remove);
    test::ScriptedPrompter prompter;
    // The answer is ready, so a question asked by mistake would be granted and the file made
    // writable, which the checks below would see.
    prompter.Then(platform::Answer::Yes);
    const manager::ImportOutcome r = manager::ImportDevices(c.document, options, &prompter);
    EXPECT_EQ(r.import.status, c.status);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(fs::status(SpoolerFile()).permissions() & fs::perms::owner_write, fs::perms::none) << "still read-only";
    EXPECT_EQ(SpoolerText(), c.file);
    // The next case has to write this file again.
    fs::permissions(SpoolerFile(), fs::perms::owner_write, fs::perm_options::add);
  }
}

// On a machine without a spooler file yet, an import that writes nothing
// makes no file: neither the spooler's first settings nor their folder.
TEST_F(TransferTest, AnImportThatWritesNothingMakesNoFileOnAFreshMachine) {
  namespace fs = std::filesystem;
  const std::string file = LocalSpoolerFilePath();
  const fs::path folder = fs::path(file).parent_path();
  // Stops the test unless the path lies in the sandbox's home: the last case creates the file for
  // real, and elsewhere that could be the user's own.
  ASSERT_EQ(file.rfind(sandbox_.Home(), 0), 0u) << file;
  // The folder has to be missing at the start, or its absence afterwards would say nothing about
  // the import.
  ASSERT_FALSE(fs::exists(folder)) << folder;
  nlohmann::json empty = GoodDocument();
  empty["devices"] = nlohmann::json::array();
  // The default names Cutter. With the devices gone it would name no device and the document would
  // be refused, not accepted as empty.
  empty.erase("defaults");
  struct Case {
    const char* name;
    std::string document;
    ImportStatus status;
    bool written;  // the file is made, with the device
  };
  const Case cases[] = {
      {"a broken document", "{\"format\": 1", ImportStatus::BadDocument, false},
      {"a document without devices", empty.dump(), ImportStatus::Imported, false},
      // Last: the file it makes stays.
      {"a device to write", GoodDocument().dump(), ImportStatus::Imported, true},
  };
  transfer::ImportOptions options;
  options.spoolerFile = file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedPrompter prompter;
    // The prompter has no answers: a file that does not exist yet is not read-only, so nothing
    // should be asked.
    const manager::ImportOutcome r = manager::ImportDevices(c.document, options, &prompter);
    EXPECT_EQ(r.import.status, c.status) << r.import.problem;
    EXPECT_EQ(r.import.imported.size(), c.written ? 1u : 0u);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(fs::exists(file), c.written);
    // The folder is checked as well as the file, since creating it alone would already be a trace
    // of an import that wrote nothing.
    EXPECT_EQ(fs::exists(folder), c.written);
    EXPECT_EQ(r.notice, c.written ? kDevicesChanged : 0);
  }
}

// Imports two devices, Cutter, which the file has, and Second, which it lacks, once for each way
// of treating existing devices. Refuse is all or nothing: the conflict over Cutter keeps Second
// out too.
TEST_F(TransferTest, DevicesAlreadyThereRefuseTheImportOrAreSkippedOrReplaced) {
  // The file already has Cutter, with a key the document does not carry.
  const std::string existing =
      "[Computers]\r\nTESTPC=Local\r\n[\\\\TESTPC]\r\nCutter=Plot\r\n"
      "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/old\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
      "Server=Ferrow.exe\r\nOldKey=1\r\n";
  nlohmann::json doc = GoodDocument();
  // Second is a copy of Cutter under another name, so both carry the same section.
  doc["devices"].push_back(doc["devices"][0]);
  doc["devices"][1]["queue"] = "Second";
  struct Case {
    const char* name;
    Existing existing;
    bool dryRun;
    ImportStatus status;
    std::vector<std::string> imported;
    std::vector<std::string> skipped;
    // "/old" means that Cutter was left alone, "/q/Cutter" that the document's device took its
    // place.
    std::string cutterFolder;  // DBFolder of Cutter afterwards
    bool secondThere;
  };
  // The dry run reports the same lists as the real replacement, but the file afterwards is as
  // after a refusal.
  const Case cases[] = {
      {"refuse", Existing::Refuse, false, ImportStatus::Conflict, {}, {}, "/old", false},
      {"skip",
       Existing::Skip,
       false,
       ImportStatus::Imported,
       {"\\\\TESTPC\\Second"},
       {"\\\\TESTPC\\Cutter"},
       "/old",
       true},
      {"replace",
       Existing::Replace,
       false,
       ImportStatus::Imported,
       {"\\\\TESTPC\\Cutter", "\\\\TESTPC\\Second"},
       {},
       "/q/Cutter",
       true},
      {"replace, dry run",
       Existing::Replace,
       true,
       ImportStatus::Imported,
       {"\\\\TESTPC\\Cutter", "\\\\TESTPC\\Second"},
       {},
       "/old",
       false},
  };
  for (const auto& c : cases) {
    // Each case starts from the original text, since the one before may have changed it.
    WriteSpoolerFile(existing);
    transfer::ImportOptions options;
    options.spoolerFile = SpoolerFile();
    options.existing = c.existing;
    options.dryRun = c.dryRun;
    const auto r = manager::ImportDevices(doc.dump(), options, nullptr).import;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.problem;
    EXPECT_EQ(r.imported, c.imported) << c.name;
    EXPECT_EQ(r.skipped, c.skipped) << c.name;
    // ReadProfileText is given a section and a key but no file, so the file to read has to be
    // selected first.
    SelectSecondProfile(SpoolerFile());
    EXPECT_EQ(ReadProfileText("\\\\TESTPC\\Cutter", "DBFolder"), c.cutterFolder) << c.name;
    // A replaced device is the document's whole: its old keys are gone.
    EXPECT_EQ(ReadProfileText("\\\\TESTPC\\Cutter", "OldKey"), c.cutterFolder == "/old" ? "1" : "") << c.name;
    EXPECT_EQ(test::HasSection(SpoolerFile(), "\\\\TESTPC\\Second"), c.secondThere) << c.name;
    // Covers the two cases that must not write: after a refusal and after a dry run the text is
    // the same to the byte.
    if (c.status != ImportStatus::Imported || c.dryRun) {
      EXPECT_EQ(SpoolerText(), existing) << c.name;
    }
  }
}

// Pins the two exit codes: 1 when the command is well formed but the document is refused, 2 when
// the arguments themselves are wrong.
TEST_F(TransferTest, ImportCommandSaysWhatItRefusesAndExitsOne) {
  WriteSpoolerFile(kShop);
  const std::string doc = SpoolerFolder() + "/bad.json";
  // The version alone is enough for the refusal; the document has no devices or computers at all.
  WriteWholeFile(doc, "{\"format\": \"outrig-devices\", \"version\": 9}");
  auto r = RunOutrig({"import", doc, "--config", SpoolerFile()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("format version 9 is not known"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
  EXPECT_EQ(SpoolerText(), kShop);

  // In turn: no document named, two settings that exclude each other, an unknown kind, an argument
  // too many and an unknown option.
  for (const auto& args : std::vector<std::vector<std::string>>{{"import"},
                                                                {"import", doc, "--skip-existing", "--replace"},
                                                                {"export", "--kind", "Cutters"},
                                                                {"export", "extra"},
                                                                {"import", doc, "--bogus"}}) {
    r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 2) << args.back() << "\n" << r.err;
  }
}

}  // namespace
}  // namespace outrig

namespace outrig {
namespace {

// Devices exported on another computer become this computer's on import:
// its devices, default and last queue move to this computer's name, and
// the file never holds a second computer marked Local. A document marking
// two computers local is refused.
TEST_F(TransferTest, TheExportingComputersDevicesBecomeThisComputers) {
  // The same shop as if made on OLDPC, while the computer running the test is TESTPC.
  std::string shop = kShop;
  // Replaces each occurrence, 6 being the length of TESTPC. The loop ends because OLDPC does not
  // contain the text searched for.
  for (std::size_t at; (at = shop.find("TESTPC")) != std::string::npos;) shop.replace(at, 6, "OLDPC");
  WriteSpoolerFile(shop);
  std::filesystem::create_directories(SpoolerFolder() + "/new");
  const std::string doc = SpoolerFolder() + "/devices.json";
  auto r = RunOutrig({"export", "--config", SpoolerFile(), "--output", doc});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunOutrig({"import", doc, "--config", Target()});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Only the local computer changes its name. PC9 is another computer to both and keeps its entry.
  EXPECT_EQ(test::SectionOf(Target(), "Computers"), (test::KeyValues{{"TESTPC", "Local"}, {"PC9", ""}}));
  EXPECT_EQ(test::SectionOf(Target(), "Default"), (test::KeyValues{{"Computer", "TESTPC"}, {"Queue", "Cutter"}}));
  EXPECT_EQ(test::SectionOf(Target(), "General"), (test::KeyValues{{"LastComputerQueue", "\\\\TESTPC\\Cutter"}}));
  // The section names hold the computer's name too, so a queue list or device left under the old
  // name would show here.
  for (const auto& section : test::SectionNames(Target())) {
    EXPECT_EQ(section.find("OLDPC"), std::string::npos) << section;
  }
  // The values are carried as they are: the nesting job still names the
  // computer that made it.
  EXPECT_EQ(test::SectionOf(Target(), "\\\\TESTPC\\Cutter"), test::SectionOf(SpoolerFile(), "\\\\OLDPC\\Cutter"));
  const auto listed = List(Target(), "Plot");
  // Has to stop the test when the list is empty, because the next line reads its first entry.
  ASSERT_FALSE(listed["devices"].empty()) << listed.dump();
  EXPECT_EQ(listed["devices"][0]["computer"], "TESTPC") << listed.dump();

  auto two = nlohmann::json::parse(ReadWholeFile(doc));
  // Marks PC9 local besides OLDPC, which is all that makes this exported document unacceptable.
  for (auto& c : two["computers"]) c["local"] = true;
  WriteWholeFile(doc, two.dump());
  // Removes the result of the first import, so that a file found at the end could only come from
  // the refused one.
  std::filesystem::remove(Target());
  r = RunOutrig({"import", doc, "--config", Target()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("computers: more than one computer is marked local"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

}  // namespace
}  // namespace outrig
