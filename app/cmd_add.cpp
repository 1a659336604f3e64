// `outrig add`: the add wizard for a device of this computer run from the
// command line. Each option does what the user would do on the wizard's
// pages, through the same page logic; the name page's options fill in the
// same plan its Finish makes, and the same add carries it out.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "app/write_obstacle.h"
#include "config/folders.h"
#include "config/spooler_file.h"
#include "manager/device_operations.h"
#include "manager/offered_choices.h"
#include "manager/queue_making.h"
#include "driver/comm_settings.h"
#include "manager/told_operations.h"
#include "platform/files/file_system.h"
#include "platform/ports/ports.h"
#include "platform/plugins/plugins.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/queue_folder.h"
#include "resources/string_table.h"
#include "wizard/comm_page_state.h"
#include "wizard/queue_plan.h"
#include "wizard/nesting_page_state.h"
#include "net/share_access.h"
#include "wizard/wizard_session.h"

namespace outrig::app {
namespace {

using platform::Answer;
using platform::Buttons;
using wizard::CommPageState;
using wizard::NestingPageState;

// Texts are held in Windows-1252 from ConvertAddTexts onwards, as the pages and the file hold
// them. They go back to the console's encoding just before they are put into a message.
std::string Utf8(const std::string& cp1252) { return ToConsole(cp1252); }

// Pairs a word of --protocol with the page's radio choice. The words must stay the same as those
// in AddOptionTable: a word listed there but missing here would leave the protocol at kStandard
// without any message.
struct ProtocolName {
  const char* word;
  int choice;
};
constexpr ProtocolName kProtocolNames[] = {{"standard", wizard::kStandard},
                                           {"gerber", wizard::kGerber},
                                           {"lectra", wizard::kLectra},
                                           {"vantjet", wizard::kVantJet},
                                           {"lan-printer", wizard::kLanPrinter}};

// The command line after parsing. An empty optional means the option was not given, so the Fill
// functions leave the page's own default in place; this is why dtr and the other switches are
// optional<bool> and not plain bool. The texts arrive as UTF-8, and ConvertAddTexts rewrites name,
// port, printer, input, output, queueFolder and tcpipAddress in place.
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

// Texts from the command line (UTF-8) become the files' code page.
bool ToCp1252(const std::string& option, std::string& value, std::string& problem) {
  auto converted = FromConsole(value);
  // On a refusal value keeps its old bytes and problem holds the finished message, so the caller
  // can return it as it is.
  if (!converted) {
    problem = RefusedWordMessage(Tr(CLI_TEXT("the %1"), {option}), value);
    return false;
  }
  value = *converted;
  return true;
}

// The options that the parser has checked, as the pages take them; what
// depends on other options is checked here.
std::string TakeAddOptions(const ParsedCommand& c, AddOptions& o) {
  o.prompt = PromptModeOf(c);
  o.json = c.Json();
  const std::string protocol = *c.Text("protocol");
  for (const auto& p : kProtocolNames) {
    if (protocol == p.word) o.protocol = p.choice;
  }
  o.port = c.Text("port").value_or("");
  o.name = c.Text("name").value_or("");
  o.baud = c.Text("baud");
  o.parity = c.Text("parity");
  o.printer = c.Text("printer");
  o.tcpipAddress = c.Text("tcpip-address");
  o.input = c.Text("input");
  o.output = c.Text("output");
  o.algorithm = c.Text("algorithm");
  o.time = c.Text("time");
  o.markerType = c.Text("marker-type");
  o.queueFolder = c.Text("queue-folder");
  if (auto n = c.Number("data-bits")) o.dataBits = static_cast<int>(*n);
  if (auto n = c.Number("stop-bits")) o.stopBits = static_cast<int>(*n);
  if (auto n = c.Number("tcpip-port")) o.tcpipPort = static_cast<int>(*n);
  const std::pair<const char*, std::optional<bool>*> switches[] = {
      {"dtr", &o.dtr}, {"rts", &o.rts}, {"cts-rts", &o.ctsRts}, {"xon-xoff", &o.xonXoff}};
  for (const auto& [name, value] : switches) {
    if (c.Has(name)) *value = true;
    if (c.Has(std::string("no-") + name)) *value = false;
  }
  o.nesting = c.Has("nesting");
  o.share = c.Has("share");

  if (o.port.empty() && !o.nesting && o.protocol != wizard::kLanPrinter)
    return Tr(CLI_TEXT("%1 is required"), {"--port"});
  if (o.name.empty()) return Tr(CLI_TEXT("%1 must not be empty"), {"--name"});
  const bool nestingOption = o.input || o.output || o.algorithm || o.time || o.markerType;
  if (nestingOption && !o.nesting)
    return Tr(CLI_TEXT("--input, --output, --algorithm, --time and --marker-type need --nesting"));
  if (o.printer && o.protocol != wizard::kLanPrinter) return Tr(CLI_TEXT("--printer needs --protocol lan-printer"));
  if (o.tcpipPort.has_value() != o.tcpipAddress.has_value())
    return Tr(CLI_TEXT("--tcpip-address and --tcpip-port go together"));
  return {};
}

// Converts the texts to the file's code page; a refusal is no usage error.
std::string ConvertAddTexts(AddOptions& o) {
  std::string problem;
  if (!ToCp1252("--name", o.name, problem) || !ToCp1252("--port", o.port, problem)) return problem;
  const std::pair<const char*, std::optional<std::string>*> texts[] = {{"--printer", &o.printer},
                                                                       {"--input", &o.input},
                                                                       {"--output", &o.output},
                                                                       {"--queue-folder", &o.queueFolder},
                                                                       {"--tcpip-address", &o.tcpipAddress}};
  for (const auto& [option, text] : texts) {
    if (*text && !ToCp1252(option, **text, problem)) return problem;
  }
  return {};
}

// Selects the item that equals `wanted` (case ignored) as the user would.
bool Choose(wizard::ListControl& list, const std::string& wanted) {
  // The first match wins. When nothing matches, the list keeps the selection it had, and the
  // caller turns false into a message that names the items.
  for (std::size_t i = 0; i < list.Items().size(); ++i) {
    if (EqualsNoCase(list.Items()[i], wanted)) {
      list.Select(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// For messages: the items A, B and C give "A, B, C". An empty list gives a visible word, so a
// sentence such as "ports: %2" does not end in nothing.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + Utf8(i);
  return out.empty() ? Tr(CLI_TEXT("(none)")) : out;
}

// The refusal of a value that is not in the page's list.
std::string OneOf(const char* option, const wizard::ListControl& list) {
  return Tr(CLI_TEXT("%1: one of %2"), {option, Joined(list.Items())});
}

// The communication page: the protocol first (it sets the handshakes and,
// for VantJet, the port), then the port, the serial settings and the rest.
std::string ChoosePort(CommPageState& comm, const std::string& port) {
  auto& c = comm.controls;
  if (port.empty()) return {};
  if (!c.port.enabled) return Tr(CLI_TEXT("--port: the port cannot be chosen for this protocol"));
  if (!Choose(c.port, port)) {
    return Tr(CLI_TEXT("--port: '%1' is not a port of this computer (ports: %2)"),
              {Utf8(port), Joined(c.port.Items())});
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
  if (serialGiven && !c.serialEnabled)
    return Tr(CLI_TEXT("the serial settings do not apply to this port and protocol"));
  if (o.baud && !Choose(c.baud, *o.baud)) return OneOf("--baud", c.baud);
  if (o.parity && !Choose(c.parity, *o.parity)) return OneOf("--parity", c.parity);
  if (o.dataBits) c.dataBits = *o.dataBits == 8 ? 1 : 0;
  if (o.stopBits) c.stopBits = *o.stopBits == 2 ? 1 : 0;
  if (o.dtr) c.dtr = *o.dtr;
  if (o.rts) c.rts = *o.rts;
  if (o.ctsRts) c.ctsRts = *o.ctsRts;
  if (o.xonXoff) c.xonXoff = *o.xonXoff;
  if (o.printer) {
    if (!Choose(c.printer, *o.printer)) {
      return Tr(CLI_TEXT("--printer: '%1' is not a printer of this computer (printers: %2)"),
                {Utf8(*o.printer), Joined(c.printer.Items())});
    }
  } else if (o.protocol == wizard::kLanPrinter && c.printer.Selected() < 0) {
    return Tr(CLI_TEXT("--protocol lan-printer: this computer has no printer to print on"));
  }
  if (o.nesting) {
    c.nesting = true;
    comm.ApplyNestingRule();
  }
  // A network target's address and port pass the page's own check.
  if (o.tcpipAddress) {
    c.tcpipAddress = *o.tcpipAddress;
    c.tcpipPort = std::to_string(*o.tcpipPort);
  }
  if (const CommPageState::TargetRefusal refused = comm.RefusedNetworkTarget(); refused.field != 0) {
    const bool address = refused.field == text_id::kTcpIpAddressName;
    return Tr(CLI_TEXT("%1: %2, not '%3'"), {address ? "--tcpip-address" : "--tcpip-port",
                                             Tr(ToConsole(refused.accepted)), ToConsole(refused.value)});
  }
  return {};
}

std::string FillNestingPage(NestingPageState& nest, const AddOptions& o) {
  nest.Initialise();
  if (o.input) nest.inputEdit = *o.input;
  if (o.output) nest.outputEdit = *o.output;
  if (o.time) nest.timeEdit = *o.time;
  if (o.algorithm && !Choose(nest.algorithm, *o.algorithm)) return OneOf("--algorithm", nest.algorithm);
  if (o.markerType && !Choose(nest.markerType, *o.markerType)) return OneOf("--marker-type", nest.markerType);
  // The page's own refusals: no folder given, a time that is no number.
  if (const NestingPageState::Refusal refused = nest.CheckNext(); refused.field != NestingPageState::Field::None) {
    const char* option = refused.field == NestingPageState::Field::Input    ? "--input"
                         : refused.field == NestingPageState::Field::Output ? "--output"
                                                                            : "--time";
    return option + std::string(": ") + ToConsole(ShownText(refused.textId));
  }
  return {};
}

void PrintAdded(const DeviceEntry& e, const CommSettings& s, bool shared, bool json, bool lanPrinter) {
  if (json) {
    std::printf(
        "{\"queue\": %s, \"computer\": %s, \"type\": %s, \"driver\": %s, \"model\": %s, \"line\": %s, "
        "\"cdriver\": %s, \"folder\": %s, \"shared\": %s, \"shareFolder\": %s}\n",
        JsonText(e.Queue).c_str(), JsonText(e.Computer).c_str(), JsonText(e.Type).c_str(),
        JsonText(e.DriverName).c_str(), JsonText(e.MachineModel).c_str(), JsonText(s.Line).c_str(),
        JsonText(s.CDriver).c_str(), JsonText(e.DBFolder).c_str(), shared ? "true" : "false",
        JsonText(e.DBFolderRemote).c_str());
    return;
  }
  // A LAN printer prints on its printer; its port, when it has one, follows.
  const std::string name = Utf8(e.DisplayName()), type = Utf8(e.Type), model = Utf8(e.MachineModel),
                    folder = Utf8(e.DBFolder);
  std::string added;
  if (lanPrinter && !s.CDriver.empty() && !s.Line.empty()) {
    added = Tr(CLI_TEXT("Added %1 (%2, %3) on the printer %4 (port %5); queue folder %6\n"),
               {name, type, model, Utf8(s.CDriver), Utf8(s.Line), folder});
  } else if (lanPrinter && !s.CDriver.empty()) {
    added = Tr(CLI_TEXT("Added %1 (%2, %3) on the printer %4; queue folder %5\n"),
               {name, type, model, Utf8(s.CDriver), folder});
  } else if (!s.Line.empty()) {
    added = Tr(CLI_TEXT("Added %1 (%2, %3) on %4; queue folder %5\n"), {name, type, model, Utf8(s.Line), folder});
  } else {
    added = Tr(CLI_TEXT("Added %1 (%2, %3); queue folder %4\n"), {name, type, model, folder});
  }
  std::fputs(added.c_str(), stdout);
  if (shared) std::fputs(Tr(CLI_TEXT("Shared as %1\n"), {Utf8(e.DBFolderRemote)}).c_str(), stdout);
}

// The values the page's lists offer, as the help shows them ("A|B|C").
std::string BaudChoices() {
  std::string out;
  for (int id : text_id::kBaudTexts) out += (out.empty() ? "" : "|") + std::string(LoadText(id));
  return out;
}
std::string AlgorithmChoices() {
  NestingPageState page(nullptr);
  page.Initialise();
  std::string out;
  for (const auto& item : page.algorithm.Items()) out += (out.empty() ? "" : "|") + item;
  return out;
}

// Without the print support there is no printer to offer; why is said once.
// `silence` is why the print system did not answer, "" when it did.
std::vector<std::string> PrintersToOffer(std::string& silence) {
  const platform::PrinterList all = platform::PrintDestinationsOnFirstUse();
  if (all.unsupported) std::fprintf(stderr, "outrig add: %s\n", all.problem.c_str());
  silence = all.unsupported ? std::string() : all.problem;
  return manager::OfferedPrinters(all);
}

// The share service, quiet about why folders cannot be shared when no share
// is wanted.
class QuietShareAccess final : public NetShareAccess {
 public:
  explicit QuietShareAccess(bool quiet) : quiet_(quiet) {}
  // Just the prompter is withheld when quiet. The result of the base class is passed on, so the
  // page still learns whether the service could be opened.
  bool Open(platform::Prompter* owner) override { return NetShareAccess::Open(quiet_ ? nullptr : owner); }

 private:
  bool quiet_;
};

std::string AbsoluteFolder(const std::string& folder) {
  // An absolute folder is returned exactly as typed, without normalising. With /home/u as the
  // current folder, "../q" becomes /home/u/../q and then /home/q.
  if (folder.empty() || folder[0] == '/') return folder;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  // When the current folder cannot be found out, the text goes on as it was given.
  // lexically_normal works on the text alone and does not follow symbolic links.
  return error ? folder : absolute.lexically_normal().string();
}

// Which character of a name the file cannot store, and why; the page
// refuses by the same rule (registry/names).
std::string NameRefusal(const std::string& name) {
  const int at = UnstorableQueueNameAt(name);
  if (at < 0 || static_cast<std::size_t>(at) >= name.size()) {
    return Tr(CLI_TEXT("--name '%1': the name holds no character a queue folder can be named with (%2 are left out)"),
              {Utf8(name), std::string(kIllegalCharacters)});
  }
  const char c = name[static_cast<std::size_t>(at)];
  const auto byte = static_cast<unsigned char>(c);
  std::string why;
  if (name == "." || name == "..") {
    why = Tr(CLI_TEXT("a name cannot be '.' or '..'"));
  } else if (c == ' ' || c == '\t') {
    why = Tr(CLI_TEXT("a name cannot begin or end with a blank"));
  } else if (at == 0 && c == ';') {
    why = Tr(CLI_TEXT("a name cannot begin with ';' (the file would read it as a comment)"));
  } else if (at == 0 && c == '[') {
    why = Tr(CLI_TEXT("a name cannot begin with '[' (the file would read it as a section)"));
  } else if (c == '\r' || c == '\n') {
    why = Tr(CLI_TEXT("a name cannot hold a line break"));
  } else if (byte < 0x20 || byte == 0x7F) {
    why = Tr(CLI_TEXT("a name cannot hold a control character"));
  } else {
    why = Tr(CLI_TEXT("'%1' cannot be in a name: the spooler configuration file cannot store \\, ] or = in one"),
             {std::string(1, c)});
  }
  return Tr(CLI_TEXT("--name '%1': %2 (character %3)"), {Utf8(name), why, at + 1});
}

// A value the pages do not take is a usage error too.
int Usage(const ParsedCommand& c, const std::string& problem) { return UsageError(*c.syntax, problem); }

int RunAdd(const ParsedCommand& c) {
  AddOptions o;
  if (std::string problem = TakeAddOptions(c, o); !problem.empty()) return Usage(c, problem);
  if (std::string problem = ConvertAddTexts(o); !problem.empty()) return Fail("add", problem, kExitFailed);

  DeviceOptions where;
  if (std::string problem; !DeviceOptionsFrom(c, where, problem)) return Fail("add", problem, kExitFailed);
  // The device is of the kind of the list it is added to, whatever its
  // protocol, as the device manager's wizard adds it to the list it was
  // opened on: a LAN printer added to the Plot list is a Plot device printed
  // through its printer, as peers read it. Without --kind the list follows
  // the protocol: a LAN printer goes to the Print list, the others to Plot.
  const bool lanPrinter = o.protocol == wizard::kLanPrinter;
  if (!c.Text("kind")) where.kind = lanPrinter ? zeq::kPrint : zeq::kPlot;
  TerminalPrompter prompter(o.prompt);
  std::unique_ptr<DeviceRegistry> opened = OpenRegistry(where);
  DeviceRegistry& registry = *opened;
  if (int exit = LoadOrFail("add", registry); exit >= 0) return exit;
  wizard::WizardSession session(&registry, &prompter);

  CommPageState comm(wizard::PageMode::Add, &session);
  // Only a LAN printer names a printer; the other protocols spare the
  // print system's question and its libraries.
  std::string silence;
  const std::vector<std::string> printers = lanPrinter ? PrintersToOffer(silence) : std::vector<std::string>{};
  // A print system that does not answer is no computer without printers.
  if (printers.empty() && !silence.empty()) {
    return Fail("add", Tr(CLI_TEXT("--protocol lan-printer: the print system does not answer: %1"), {silence}),
                kExitFailed);
  }
  comm.Initialise(platform::ListPorts(), printers, &prompter);
  if (std::string problem = FillCommunicationPage(comm, o); !problem.empty()) return Usage(c, problem);
  if (comm.Next() == CommPageState::NextPage::Nesting) {
    NestingPageState nest(&session);
    if (std::string problem = FillNestingPage(nest, o); !problem.empty()) return Usage(c, problem);
    nest.Next();
  }
  // Without --share nobody asked about sharing: why this computer cannot
  // share folders is told only to those who want a share.
  QuietShareAccess shares(!o.share);
  (void)shares.Open(&prompter);
  if (o.share && !shares.IsOpen()) {
    return Fail("add", Tr(CLI_TEXT("--share: this computer cannot share folders")), kExitFailed);
  }
  // A relative folder is taken from the current folder, as Linux tools do.
  const std::string root = o.queueFolder ? AbsoluteFolder(*o.queueFolder) : QueueRootFolder();
  const wizard::QueuePlan plan = wizard::PlanQueue(&session, shares, o.name, root, o.share);
  // The plan's checks, as the name page makes them before the Finish: each
  // refusal (a name the file cannot store or the list has, a queue folder
  // the folder rule refuses) comes before the file's guard asks anything,
  // makes a read-only file writable or makes a missing file. The guard is
  // the Finish's own, after its look at the file for a name another kind's
  // device has.
  const wizard::PlanRefusal refused = wizard::CheckQueuePlan(plan, &session);
  if (refused != wizard::PlanRefusal::None) {
    wizard::TellPlanRefusal(refused, plan, &prompter);
    const bool nameMended =
        refused == wizard::PlanRefusal::NameUnstorable || refused == wizard::PlanRefusal::NoFolderName;
    return nameMended ? Fail("add", NameRefusal(o.name), kExitFailed) : kExitFailed;
  }

  session.MarkDeviceReady();
  session.SetQueuePlan(plan);
  const manager::Told told = manager::FinishAndTell(session, &prompter);
  const manager::Result& added = told.result;
  if (added.outcome == manager::Outcome::NotWritable)
    return Fail("add", FileRefusal(registry.SpoolerFile), kExitFailed);
  if (!added.Ok()) {
    manager::Tell(added, &prompter);
    // A folder the add tried and failed to make (the page empties the
    // folder text) is named with the reason; a refused one was told why.
    if (manager::MendOf(added) == wizard::PlanMend::NewQueueFolder && !platform::Files().IsFolder(plan.folder)) {
      const std::string why = WriteObstacle(plan.folder);
      if (!why.empty()) {
        return Fail("add", Tr(CLI_TEXT("the queue folder %1 cannot be made: %2"), {Utf8(plan.folder), why}),
                    kExitFailed);
      }
    }
    return kExitFailed;
  }
  const bool shared = !session.CurrentEntry()->DBFolderRemote.empty();
  PrintAdded(*session.CurrentEntry(), *session.Settings(), shared, o.json, o.protocol == wizard::kLanPrinter);
  // The share the user asked for was refused (and said why): not a success.
  if (o.share && !shared) {
    return Fail("add", Tr(CLI_TEXT("the device was added, but its queue folder was not shared")), kExitFailed);
  }
  return kExitOk;
}

// Each switch of a serial signal has its "--no-" form; the two exclude each
// other.
std::vector<Option> AddOptionTable() {
  std::vector<Option> t = {
      ChoiceOption("protocol", {"standard", "gerber", "lectra", "vantjet", "lan-printer"},
                   CLI_TEXT("the device's protocol, as on the communication page"), true),
      TextOption("port", "PORT", CLI_TEXT("the port: one of 'outrig ports', or TCP/IP, Ethernet to Parallel, SCSI")),
      TextOption("baud", BaudChoices(), CLI_TEXT("the baud rate, one of the page's list")),
      TextOption("parity", "None|Odd|Even", CLI_TEXT("the parity")),
      NumberOption("data-bits", "7|8", 7, 8, CLI_TEXT("the data bits")),
      NumberOption("stop-bits", "1|2", 1, 2, CLI_TEXT("the stop bits")),
  };
  int group = 10;
  const struct {
    const char *name, *on, *off;
  } signals[] = {{"dtr", CLI_TEXT("the DTR signal on"), CLI_TEXT("the DTR signal off")},
                 {"rts", CLI_TEXT("the RTS signal on"), CLI_TEXT("the RTS signal off")},
                 {"cts-rts", CLI_TEXT("CTS/RTS handshake on"), CLI_TEXT("CTS/RTS handshake off")},
                 {"xon-xoff", CLI_TEXT("XON/XOFF handshake on"), CLI_TEXT("XON/XOFF handshake off")}};
  for (const auto& s : signals) {
    ++group;
    t.push_back(Switch(s.name, s.on, group));
    t.push_back(Switch(std::string("no-") + s.name, s.off, group));
  }
  for (Option o : {
           TextOption("printer", "NAME", CLI_TEXT("the printer of a LAN printer device, one of 'outrig printers'")),
           TextOption("tcpip-address", "ADDRESS", CLI_TEXT("the TCP/IP address (with --tcpip-port)")),
           NumberOption("tcpip-port", "N", 1, 65535, CLI_TEXT("the TCP/IP port (with --tcpip-address)")),
           Switch("nesting", CLI_TEXT("the device nests jobs: the nesting page's options follow")),
           TextOption("input", "DIR", CLI_TEXT("the nesting input folder")),
           TextOption("output", "DIR", CLI_TEXT("the nesting output folder")),
           TextOption("algorithm", AlgorithmChoices(), CLI_TEXT("the nesting algorithm, one of the page's list")),
           TextOption("time", "N", CLI_TEXT("the nesting time")),
           TextOption("marker-type", "PATTERN", CLI_TEXT("the nesting marker type, one of the page's list")),
           TextOption("name", "NAME", CLI_TEXT("the device's name"), true),
           TextOption("queue-folder", "DIR", CLI_TEXT("the queue folder (the folder rules choose it when not given)")),
           Switch("share", CLI_TEXT("share the queue folder with other computers")),
           ChoiceOption(
               "kind", {"Plot", "Print", "Engrave"},
               CLI_TEXT("the list the device is added to, whose kind it takes (Print for --protocol lan-printer, else "
                        "Plot, when not given)")),
           ConfigOption(),
           YesOption(),
           NoOption(),
           JsonOption(),
       }) {
    t.push_back(std::move(o));
  }
  return t;
}

const CommandRegistrar kAdd({
    .name = "add",
    .summary = CLI_TEXT("add a device attached to this computer"),
    .description = CLI_TEXT("Adds a device attached to this computer, with the checks, questions and messages of the\n"
                            "add wizard. Questions are asked on the terminal; --yes or --no answers them.\n"
                            "A missing spooler configuration file is made first, in the same run.\n"),
    .options = AddOptionTable(),
    .run = RunAdd,
});

}  // namespace
}  // namespace outrig::app
