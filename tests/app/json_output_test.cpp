// Every command that takes --json, run for real with it: what it prints on
// stdout is one JSON document (nothing else), of the shape the README gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/command.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

using nlohmann::json;

// Three queues with a role each in the cases below: Cutter is the default at first and is shown
// and tested, Plotter2 gets new settings and becomes the default, and Old is there to be removed.
constexpr char kFile[] =
    "[Computers]\r\nTESTPC=Local\r\n"
    "[Default]\r\nComputer=TESTPC\r\nQueue=Cutter\r\n"
    "[\\\\TESTPC]\r\nCutter=Plot\r\nPlotter2=Plot\r\nOld=Plot\r\n"
    "[\\\\TESTPC\\Cutter]\r\nType=Plot\r\nDBFolder=/q/Cutter\r\nDriverName=Gerber\r\nMachineModel=Gerber\r\n"
    "Server=Ferrow.exe\r\nLine=COM2:\r\nCDriver=Gerber\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "Dtr=FALSE\r\nRts=TRUE\r\nCtsRts=TRUE\r\nXonXoff=FALSE\r\n"
    "[\\\\TESTPC\\Plotter2]\r\nType=Plot\r\nDBFolder=/q/"
    "P2\r\nDriverName=Others\r\nMachineModel=Plotters\r\nServer=Ferrow.exe\r\n"
    "Line=COM1:\r\nCDriver=HPGL-LIN\r\nBaud=9600\r\nParity=None\r\nDataBits=8\r\nStopBits=1\r\n"
    "[\\\\TESTPC\\Old]\r\nType=Plot\r\nDBFolder=/q/Old\r\nDriverName=Others\r\nMachineModel=Plotters\r\n"
    "Server=Ferrow.exe\r\nLine=COM1:\r\nCDriver=HPGL-LIN\r\n";

// One command line and what it must print. Besides the shapes named below, "none" asks for an
// empty stdout, and its keys are then left empty.
struct Case {
  std::string command;  // the name in the option tables
  std::vector<std::string> args;
  // A negative value accepts either 0 or 1, for commands whose status this test leaves open; 2,
  // bad usage, still fails.
  int exitCode;
  // The shape: "object" with these keys, or "array" with items of these keys
  // (no keys: items are texts); "lines": one object a line.
  std::string shape;
  std::vector<std::string> keys;
};

// Stops at the first key that is absent and names it in `missing`, which is left alone on success.
// Further keys in the object are accepted, so a new field in the output does not break the test.
bool HasKeys(const json& object, const std::vector<std::string>& keys, std::string& missing) {
  if (!object.is_object()) {
    missing = "(not an object)";
    return false;
  }
  for (const auto& k : keys) {
    if (!object.contains(k)) {
      missing = k;
      return false;
    }
  }
  return true;
}

TEST(JsonOutput, EveryCommandThatTakesJsonPrintsOneDocumentOfItsShape) {
  ProfileSandbox sandbox;
  // These settings cut the commands off from the real machine: a short network timeout, an empty
  // tree of ports, and sockets that do not exist for the print server and the session bus. The
  // cases for `printers`, `test` and `watch` expect status 1 because of them.
  ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "100");
  ScopedEnv ports("OUTRIG_PORTS_ROOT", sandbox / "sys");
  ScopedEnv noCups("CUPS_SERVER", sandbox / "no-cups.sock");
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + sandbox / "no-bus");
  std::filesystem::create_directories(sandbox / "sys/class/tty");
  std::filesystem::create_directories(sandbox / "spool");
  std::filesystem::create_directories(sandbox.Home() + "/.smb");
  // Samba's client library reads this file from the home folder. With lmhosts as the only way to
  // resolve names, it sends no broadcast and asks no DNS server for a computer such as PC9.
  WriteWholeFile(sandbox.Home() + "/.smb/smb.conf", "[global]\n\tname resolve order = lmhosts\n");
  const std::string file = sandbox / "spool/Zeq.ini";
  WriteWholeFile(file, kFile);
  // The byte E4 is the letter ä in Windows-1252 and would not be valid UTF-8 here; the check near
  // the end relies on it. The escape ends before the "r", which is no hexadecimal digit.
  WriteWholeFile(sandbox / "settings.ini", "[General]\r\nName=v\xE4rde\r\nOther=1\r\n");
  // Exported before the cases run, while all three queues are still in the file; the `import` case
  // reads it later.
  const std::string exported = sandbox / "export.json";
  {
    ProgramResult r = RunOutrig({"export", "--config", file, "--output", exported});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // The import gets a file of its own, so that it cannot change the number of devices counted in
  // the first file at the end.
  const std::string target = sandbox / "target/Zeq.ini";
  std::filesystem::create_directories(sandbox / "target");

  // The keys of one device in the list, checked after the loop because the table looks only at the
  // outer object.
  const std::vector<std::string> device = {"queue",         "computer",  "type",     "driver",  "model", "queueFolder",
                                           "networkFolder", "modelPath", "ripQueue", "default", "remote"};
  // The order counts, since the cases share one file and some change it: `remove` takes Old away
  // and `default` moves to Plotter2, and the checks after the loop expect both. `add` names no
  // --config, so NewPlot is not among the devices counted there.
  const Case cases[] = {
      {"list",
       {"list", "--config", file, "--json"},
       0,
       "object",
       {"kind", "file", "default", "devices", "unreachable"}},
      {"show", {"show", "Cutter", "--config", file, "--json"}, 0, "object", {"device", "settings"}},
      {"settings",
       {"settings", "Plotter2", "Baud=19200", "--config", file, "--yes", "--json"},
       0,
       "object",
       {"device", "changed", "settings"}},
      {"default", {"default", "Plotter2", "--config", file, "--json"}, 0, "object", {"default", "lastComputerQueue"}},
      {"remove",
       {"remove", "Old", "--config", file, "--yes", "--json"},
       0,
       "object",
       {"removed", "wasDefault", "default"}},
      {"forget-unreachable",
       {"forget-unreachable", "--config", file, "--yes", "--json"},
       0,
       "object",
       {"unreachable", "removed"}},
      {"add",
       {"add", "--protocol", "standard", "--port", "FILE:", "--name", "NewPlot", "--yes", "--json"},
       0,
       "object",
       {"queue", "computer", "type", "driver", "model", "line", "cdriver", "folder", "shared", "shareFolder"}},
      {"ports", {"ports", "--json"}, 0, "array", {"name", "device", "description"}},
      // COM2: is not in the sandbox's port tree: the test's document says so, with status 1.
      {"test",
       {"test", "Cutter", "--config", file, "--json"},
       1,
       "object",
       {"device", "port", "outcome", "ok", "message", "fix", "also", "sent", "bytes", "elapsedMs"}},
      // Without a print server: no JSON (the JSON list: tests/app/printers_output_test.cpp).
      {"printers", {"printers", "--json"}, 1, "none", {}},
      {"paths",
       {"paths", "--json"},
       0,
       "object",
       {"userConfigFolder", "spoolerFolder", "spoolerFile", "driverFolder", "engraveDriverFolder"}},
      {"profile get",
       {"profile", "get", sandbox / "settings.ini", "General", "Name", "--json"},
       0,
       "object",
       {"file", "section", "key", "value"}},
      {"profile keys",
       {"profile", "keys", sandbox / "settings.ini", "General", "--json"},
       0,
       "object",
       {"file", "section", "keys"}},
      {"profile sections",
       {"profile", "sections", sandbox / "settings.ini", "--json"},
       0,
       "object",
       {"file", "sections"}},
      {"check", {"check", "--config", file, "--local", "--json"}, -1, "object", {"file", "clean", "findings"}},
      {"import", {"import", exported, "--config", target, "--json"}, 0, "object", {"dryRun", "imported", "skipped"}},
      {"browse", {"browse", "--no", "--json"}, -1, "object", {"servers", "stopped"}},
      {"remote", {"remote", "PC9", "--json"}, 1, "object", {"computer", "found", "queues"}},
      // No session bus here; its JSON lines on a private bus: tests/ui/notifier_test.cpp.
      {"watch", {"watch", "--timeout-ms", "100", "--json"}, 1, "none", {}},
      // Refused (this computer); a connect that succeeds needs a peer: tests/net_smb/cli_smb_test.cpp.
      {"connect", {"connect", "TESTPC", "Cutter", "--config", file, "--json"}, 1, "none", {}},
  };
  // The names of the commands that had a case, held against the option tables at the end of the
  // test.
  std::set<std::string> covered;
  for (const Case& c : cases) {
    std::string label = c.command + ":";
    for (const auto& a : c.args) label += " " + a;
    covered.insert(c.command);
    const ProgramResult r = RunOutrig(c.args);
    if (c.exitCode >= 0) {
      EXPECT_EQ(r.exitCode, c.exitCode) << label << "\n" << r.err;
    } else {
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << label << ": " << r.exitCode << "\n" << r.err;
    }
    // A command that fails prints no JSON: nothing at all on stdout.
    if (c.shape == "none") {
      EXPECT_EQ(r.out, "") << label;
      continue;
    }
    // With exceptions off, bad input gives a discarded value instead of a throw. The parser must
    // reach the end of the text, so a second document or a stray line after the first one fails as
    // well.
    const json doc = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << label << ": not one JSON document:\n" << r.out << "\n" << r.err;
    std::string missing;
    if (c.shape == "array") {
      ASSERT_TRUE(doc.is_array()) << label << "\n" << r.out;
      // The keys are asked of the items that are there; an array without items has the right shape
      // too.
      for (const json& item : doc) {
        if (c.keys.empty()) {
          EXPECT_TRUE(item.is_string()) << label << "\n" << r.out;
        } else {
          EXPECT_TRUE(HasKeys(item, c.keys, missing)) << label << ": an item lacks " << missing << "\n" << r.out;
        }
      }
    } else {
      // Anything but an object is caught here too: HasKeys then puts "(not an object)" in the
      // message.
      EXPECT_TRUE(HasKeys(doc, c.keys, missing)) << label << ": lacks " << missing << "\n" << r.out;
    }
  }
  // The values, where the sandbox fixes them.
  const json list = json::parse(RunOutrig({"list", "--config", file, "--json"}).out, nullptr, false);
  ASSERT_TRUE(list.is_object());
  // Three queues less Old leaves Cutter and Plotter2. This is an ASSERT because the first device
  // is read next.
  ASSERT_EQ(list["devices"].size(), 2u) << list.dump();
  std::string missing;
  EXPECT_TRUE(HasKeys(list["devices"][0], device, missing)) << missing;
  // Each backslash is doubled in the literal: the value is two backslashes, TESTPC, one backslash
  // and Plotter2.
  EXPECT_EQ(list["default"], "\\\\TESTPC\\Plotter2");
  const json value = json::parse(
      RunOutrig({"profile", "get", sandbox / "settings.ini", "General", "Name", "--json"}).out, nullptr, false);
  // The single byte E4 of the file must come out as the two bytes C3 A4.
  EXPECT_EQ(value["value"], "v\xC3\xA4rde") << "Windows-1252 in the file, UTF-8 in the JSON";

  // Guards the table above: a command that gains --json without a case fails here. A command made
  // of actions is looked at through its actions, whose names, such as "profile get", are the ones
  // the cases use.
  for (const app::CommandSpec& c : app::Commands()) {
    std::vector<const app::CommandSpec*> syntaxes;
    if (c.actions.empty()) syntaxes.push_back(&c);
    for (const auto& a : c.actions) syntaxes.push_back(&a);
    for (const app::CommandSpec* syntax : syntaxes) {
      bool takesJson = false;
      for (const auto& o : syntax->options) takesJson = takesJson || o.name == "json";
      if (takesJson) {
        EXPECT_TRUE(covered.count(syntax->name)) << syntax->name << " takes --json but has no case here";
      }
    }
  }
}

}  // namespace
}  // namespace outrig::test
