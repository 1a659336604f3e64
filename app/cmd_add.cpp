// `outrig add`, `outrig ports`, `outrig printers`: the add wizard for a
// device of this computer run from the command line. Each option does what
// the user would do on the wizard's pages, through the same page logic, and
// the sheet's Finish steps then add the device.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "config/spooler_file.h"
#include "driver/comm_settings.h"
#include "platform/file_system.h"
#include "platform/ports.h"
#include "platform/printers.h"
#include "platform/prompter.h"
#include "platform/spooler_notifier.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "wizard/comm_page_state.h"
#include "wizard/name_page_state.h"
#include "wizard/nesting_page_state.h"
#include "wizard/share_access.h"
#include "wizard/wizard_session.h"

namespace outrig::app {
namespace {

using platform::Answer;
using platform::Buttons;
using wizard::CommPageState;
using wizard::NamePageState;
using wizard::NestingPageState;

std::string Utf8(const std::string& cp1252) { return ToConsole(cp1252); }

struct ProtocolName {
  const char* word;
  int choice;
};
constexpr ProtocolName kProtocolNames[] = {{"standard", wizard::kStandard},
                                           {"gerber", wizard::kGerber},
                                           {"lectra", wizard::kLectra},
                                           {"vantjet", wizard::kVantJet},
                                           {"lan-printer", wizard::kLanPrinter}};

struct AddOptions {
  int protocol = wizard::kStandard;
  std::string port;
  std::optional<std::string> baud, parity, printer, tcpipAddress, input, output, algorithm, time, markerType;
  std::optional<int> dataBits, stopBits, tcpipPort;
  std::optional<bool> dtr, rts, ctsRts, xonXoff;
  bool nesting = false;
  std::string name;
  std::optional<std::string> queueFolder;
  bool share = false, json = false;
  PromptMode prompt = PromptMode::Ask;
};

constexpr char kAddUsage[] =
    "usage: outrig add --protocol standard|gerber|lectra|vantjet|lan-printer --port PORT\n"
    "                  [--baud N] [--parity None|Odd|Even] [--data-bits 7|8] [--stop-bits 1|2]\n"
    "                  [--dtr|--no-dtr] [--rts|--no-rts] [--cts-rts|--no-cts-rts] [--xon-xoff|--no-xon-xoff]\n"
    "                  [--printer NAME] [--tcpip-address ADDRESS --tcpip-port N]\n"
    "                  [--nesting --input DIR --output DIR --algorithm NAME --time N --marker-type PATTERN]\n"
    "                  --name NAME [--queue-folder DIR] [--share] [--yes|--no] [--json]\n"
    "\n"
    "Adds a device attached to this computer, with the checks, questions and messages of the\n"
    "add wizard. PORT is one of 'outrig ports' (or TCP/IP, Ethernet to Parallel, SCSI);\n"
    "NAME of --printer one of 'outrig printers'. Questions are asked on the terminal;\n"
    "--yes or --no answers them.\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "outrig add: %s\n\n", problem.c_str());
  std::fputs(kAddUsage, problem.empty() ? stdout : stderr);
  return problem.empty() ? kExitOk : kExitUsage;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = std::atoi(text.c_str());
  return true;
}

// Texts from the command line (UTF-8) become the files' Windows-1252.
bool ToCp1252(const std::string& option, std::string& value, std::string& problem) {
  auto converted = FromConsole(value);
  if (!converted) {
    problem = RefusedWordMessage(option, value);
    return false;
  }
  value = *converted;
  return true;
}

std::string ParseAdd(std::vector<std::string> args, AddOptions& o, bool& help) {
  bool conflict = false;
  o.prompt = TakePromptOptions(args, &conflict);
  if (conflict) return "--yes and --no exclude each other";
  using Setter = std::function<std::string(const std::string&)>;
  const std::map<std::string, Setter> valued = {
      {"--protocol", [&](const std::string& v) -> std::string {
         for (const auto& p : kProtocolNames) {
           if (v == p.word) {
             o.protocol = p.choice;
             return {};
           }
         }
         return "--protocol: unknown protocol '" + v + "'";
       }},
      {"--port", [&](const std::string& v) { o.port = v; return std::string(); }},
      {"--baud", [&](const std::string& v) { o.baud = v; return std::string(); }},
      {"--parity", [&](const std::string& v) { o.parity = v; return std::string(); }},
      {"--data-bits", [&](const std::string& v) -> std::string {
         int n = 0;
         if (!ParseInt(v, n) || (n != 7 && n != 8)) return "--data-bits: 7 or 8, not '" + v + "'";
         o.dataBits = n;
         return {};
       }},
      {"--stop-bits", [&](const std::string& v) -> std::string {
         int n = 0;
         if (!ParseInt(v, n) || (n != 1 && n != 2)) return "--stop-bits: 1 or 2, not '" + v + "'";
         o.stopBits = n;
         return {};
       }},
      {"--printer", [&](const std::string& v) { o.printer = v; return std::string(); }},
      {"--tcpip-address", [&](const std::string& v) { o.tcpipAddress = v; return std::string(); }},
      {"--tcpip-port", [&](const std::string& v) -> std::string {
         int n = 0;
         if (!ParseInt(v, n) || n < 1 || n > 65535) return "--tcpip-port: a port number 1 to 65535, not '" + v + "'";
         o.tcpipPort = n;
         return {};
       }},
      {"--input", [&](const std::string& v) { o.input = v; return std::string(); }},
      {"--output", [&](const std::string& v) { o.output = v; return std::string(); }},
      {"--algorithm", [&](const std::string& v) { o.algorithm = v; return std::string(); }},
      {"--time", [&](const std::string& v) { o.time = v; return std::string(); }},
      {"--marker-type", [&](const std::string& v) { o.markerType = v; return std::string(); }},
      {"--name", [&](const std::string& v) { o.name = v; return std::string(); }},
      {"--queue-folder", [&](const std::string& v) { o.queueFolder = v; return std::string(); }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--dtr", [&] { o.dtr = true; }},         {"--no-dtr", [&] { o.dtr = false; }},
      {"--rts", [&] { o.rts = true; }},         {"--no-rts", [&] { o.rts = false; }},
      {"--cts-rts", [&] { o.ctsRts = true; }},  {"--no-cts-rts", [&] { o.ctsRts = false; }},
      {"--xon-xoff", [&] { o.xonXoff = true; }}, {"--no-xon-xoff", [&] { o.xonXoff = false; }},
      {"--nesting", [&] { o.nesting = true; }}, {"--share", [&] { o.share = true; }},
      {"--json", [&] { o.json = true; }},
  };
  bool sawProtocol = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return {};
    }
    if (auto f = flags.find(a); f != flags.end()) {
      f->second();
      continue;
    }
    auto v = valued.find(a);
    if (v == valued.end()) return "unknown option '" + a + "'";
    if (i + 1 >= args.size()) return a + " needs a value";
    if (a == "--protocol") sawProtocol = true;
    if (std::string problem = v->second(args[++i]); !problem.empty()) return problem;
  }
  if (!sawProtocol) return "--protocol is required";
  if (o.port.empty() && !o.nesting && o.protocol != wizard::kLanPrinter) return "--port is required";
  if (o.name.empty()) return "--name is required";
  const bool nestingOption = o.input || o.output || o.algorithm || o.time || o.markerType;
  if (nestingOption && !o.nesting) return "--input, --output, --algorithm, --time and --marker-type need --nesting";
  if (o.printer && o.protocol != wizard::kLanPrinter) return "--printer needs --protocol lan-printer";
  if (o.tcpipPort.has_value() != o.tcpipAddress.has_value()) return "--tcpip-address and --tcpip-port go together";
  std::string problem;
  if (!ToCp1252("--name", o.name, problem) || !ToCp1252("--port", o.port, problem)) return problem;
  const std::pair<const char*, std::optional<std::string>*> texts[] = {
      {"--printer", &o.printer}, {"--input", &o.input}, {"--output", &o.output},
      {"--queue-folder", &o.queueFolder}, {"--tcpip-address", &o.tcpipAddress}};
  for (const auto& [option, text] : texts) {
    if (*text && !ToCp1252(option, **text, problem)) return problem;
  }
  return {};
}

// Selects the item that equals `wanted` (case ignored) as the user would.
bool Choose(wizard::ListControl& list, const std::string& wanted) {
  for (std::size_t i = 0; i < list.Items().size(); ++i) {
    if (EqualsNoCase(list.Items()[i], wanted)) {
      list.Select(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + Utf8(i);
  return out.empty() ? "(none)" : out;
}

// The communication page: the protocol first (it sets the handshakes and,
// for VantJet, the port), then the port, the serial settings and the rest.
std::string ChoosePort(CommPageState& comm, const std::string& port) {
  auto& c = comm.controls;
  if (port.empty()) return {};
  if (!c.port.enabled) return "--port: the port cannot be chosen for this protocol";
  if (!Choose(c.port, port)) {
    return "--port: '" + Utf8(port) + "' is not a port of this computer (ports: " + Joined(c.port.Items()) + ")";
  }
  comm.ApplyPortRule();
  return {};
}

// The port list is closed once LAN Printer is chosen: its port is picked first.
std::string FillCommunicationPage(CommPageState& comm, const AddOptions& o) {
  auto& c = comm.controls;
  const bool portFirst = o.protocol == wizard::kLanPrinter;
  if (portFirst) {
    if (std::string problem = ChoosePort(comm, o.port); !problem.empty()) return problem;
  }
  comm.ProtocolClicked(o.protocol);
  if (!portFirst) {
    if (std::string problem = ChoosePort(comm, o.port); !problem.empty()) return problem;
  }
  const bool serialGiven = o.baud || o.parity || o.dataBits || o.stopBits || o.dtr || o.rts || o.ctsRts || o.xonXoff;
  if (serialGiven && !c.serialEnabled) return "the serial settings do not apply to this port and protocol";
  if (o.baud && !Choose(c.baud, *o.baud)) return "--baud: one of " + Joined(c.baud.Items());
  if (o.parity && !Choose(c.parity, *o.parity)) return "--parity: one of " + Joined(c.parity.Items());
  if (o.dataBits) c.dataBits = *o.dataBits == 8 ? 1 : 0;
  if (o.stopBits) c.stopBits = *o.stopBits == 2 ? 1 : 0;
  if (o.dtr) c.dtr = *o.dtr;
  if (o.rts) c.rts = *o.rts;
  if (o.ctsRts) c.ctsRts = *o.ctsRts;
  if (o.xonXoff) c.xonXoff = *o.xonXoff;
  if (o.printer) {
    if (!Choose(c.printer, *o.printer)) {
      return "--printer: '" + Utf8(*o.printer) + "' is not a printer of this computer (printers: " +
             Joined(c.printer.Items()) + ")";
    }
  } else if (o.protocol == wizard::kLanPrinter && c.printer.Selected() < 0) {
    return "--protocol lan-printer: this computer has no printer to print on";
  }
  if (o.nesting) {
    c.nesting = true;
    comm.ApplyNestingRule();
  }
  return {};
}

std::string FillNestingPage(NestingPageState& nest, const AddOptions& o) {
  nest.Initialise();
  if (o.input) nest.inputEdit = *o.input;
  if (o.output) nest.outputEdit = *o.output;
  if (o.time) nest.timeEdit = *o.time;
  if (o.algorithm && !Choose(nest.algorithm, *o.algorithm)) return "--algorithm: one of " + Joined(nest.algorithm.Items());
  if (o.markerType && !Choose(nest.markerType, *o.markerType)) {
    return "--marker-type: one of " + Joined(nest.markerType.Items());
  }
  return {};
}

void PrintAdded(const DeviceEntry& e, const CommSettings& s, bool shared, bool json) {
  if (json) {
    std::printf("{\"queue\": %s, \"computer\": %s, \"type\": %s, \"driver\": %s, \"model\": %s, \"line\": %s, "
                "\"cdriver\": %s, \"folder\": %s, \"shared\": %s, \"shareFolder\": %s}\n",
                JsonText(e.Queue).c_str(), JsonText(e.Computer).c_str(), JsonText(e.Type).c_str(),
                JsonText(e.DriverName).c_str(), JsonText(e.MachineModel).c_str(), JsonText(s.Line).c_str(),
                JsonText(s.CDriver).c_str(), JsonText(e.DBFolder).c_str(), shared ? "true" : "false",
                JsonText(e.DBFolderRemote).c_str());
    return;
  }
  std::printf("Added %s (%s, %s) on %s; queue folder %s\n", Utf8(e.DisplayName()).c_str(), Utf8(e.Type).c_str(),
              Utf8(e.MachineModel).c_str(), Utf8(s.Line).c_str(), Utf8(e.DBFolder).c_str());
  if (shared) std::printf("Shared as %s\n", Utf8(e.DBFolderRemote).c_str());
}

// The printers in Windows-1252, as the file names them; a printer whose name
// Windows-1252 cannot hold is not offered.
std::vector<std::string> OfferedPrinters() {
  std::vector<std::string> printers;
  for (const auto& name : platform::ListPrinters()) {
    if (auto bytes = FromConsole(name)) printers.push_back(*bytes);
  }
  return printers;
}

int RunAdd(const std::vector<std::string>& args) {
  AddOptions o;
  bool help = false;
  if (std::string problem = ParseAdd(args, o, help); !problem.empty()) return Usage(problem);
  if (help) return Usage("");

  TerminalPrompter prompter(o.prompt);
  DeviceRegistry registry("Plot");
  if (int exit = LoadOrFail("add", registry); exit >= 0) return exit;
  wizard::WizardSession session(&registry, &prompter);

  CommPageState comm(wizard::PageMode::Add, &session);
  comm.Initialise(platform::ListPorts(), OfferedPrinters(), &prompter);
  if (std::string problem = FillCommunicationPage(comm, o); !problem.empty()) return Usage(problem);
  if (comm.Next() == CommPageState::NextPage::Nesting) {
    NestingPageState nest(&session);
    if (std::string problem = FillNestingPage(nest, o); !problem.empty()) return Usage(problem);
    nest.Next();
  }
  // The targets that have no control on the page.
  if (o.tcpipAddress) {
    session.Settings()->TCPIPAddress = *o.tcpipAddress;
    session.Settings()->TCPIPPort = *o.tcpipPort;
  }

  wizard::NetShareAccess shares;
  NamePageState page(&session, shares, &prompter);
  page.Initialise();
  page.Activate();
  page.nameEdit = o.name;
  if (o.queueFolder) page.folderEdit = *o.queueFolder;
  if (o.share) {
    if (!page.shareOffered) {
      return Fail("add", "--share: this computer cannot share folders", kExitFailed);
    }
    page.sharedCheck = true;
  }
  if (!page.NameLeft(false).accepted) return kExitFailed;

  // The first Finish on a missing file creates it and stops, as the dialog
  // does; the user's second click is made here.
  const bool fileWasMissing = !platform::Files().Exists(registry.SpoolerFile);
  if (!session.GuardPasses() && !(fileWasMissing && session.GuardPasses())) {
    return Fail("add", "the spooler configuration file " + Utf8(registry.SpoolerFile) + " cannot be changed",
                kExitFailed);
  }
  if (!page.Finish().accepted) return kExitFailed;
  if (session.CompleteFinish() < 1) return kExitFailed;
  platform::NotifySpooler(registry.GetChangeLevel());
  PrintAdded(*session.CurrentEntry(), *session.Settings(), page.shared, o.json);
  return kExitOk;
}

bool WantsJson(const std::vector<std::string>& args, const char* name, bool& help, int& rc) {
  bool json = false;
  for (const auto& a : args) {
    if (a == "--json") {
      json = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
    } else {
      std::fprintf(stderr, "outrig %s: unknown option '%s'\n", name, a.c_str());
      rc = kExitUsage;
    }
  }
  return json;
}

int RunPorts(const std::vector<std::string>& args) {
  bool help = false;
  int rc = kExitOk;
  const bool json = WantsJson(args, "ports", help, rc);
  if (rc != kExitOk || help) {
    std::fputs("usage: outrig ports [--json]\n\nThe ports the communication page offers, with their devices.\n",
               help ? stdout : stderr);
    return rc;
  }
  const platform::PortList list = platform::ListPorts();
  if (!list.ok) {
    std::fprintf(stderr, "outrig ports: %s\n", list.error.c_str());
    return kExitFailed;
  }
  if (json) std::printf("[");
  for (std::size_t i = 0; i < list.ports.size(); ++i) {
    const auto& p = list.ports[i];
    if (json) {
      std::printf("%s{\"name\": %s, \"device\": %s}", i ? ", " : "", JsonText(p.name).c_str(),
                  JsonText(p.device).c_str());
    } else {
      std::printf("%-8s %s\n", p.name.c_str(), p.device.c_str());
    }
  }
  if (json) std::printf("]\n");
  return kExitOk;
}

int RunPrinters(const std::vector<std::string>& args) {
  bool help = false;
  int rc = kExitOk;
  const bool json = WantsJson(args, "printers", help, rc);
  if (rc != kExitOk || help) {
    std::fputs("usage: outrig printers [--json]\n\nThe printers a LAN printer device can print on.\n",
               help ? stdout : stderr);
    return rc;
  }
  const std::vector<std::string> names = OfferedPrinters();
  if (json) std::printf("[");
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (json) {
      std::printf("%s%s", i ? ", " : "", JsonText(names[i]).c_str());
    } else {
      std::printf("%s\n", Utf8(names[i]).c_str());
    }
  }
  if (json) std::printf("]\n");
  return kExitOk;
}

const CommandRegistrar kAdd({"add", "add a device attached to this computer", RunAdd});
const CommandRegistrar kPorts({"ports", "list the ports a device can be attached to", RunPorts});
const CommandRegistrar kPrinters({"printers", "list the printers a LAN printer can print on", RunPrinters});

}  // namespace
}  // namespace outrig::app
