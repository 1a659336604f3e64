/*
 * Holds the logic of a device's communication page without any widgets. `controls` is what the
 * page shows and `values` is the working copy; Push() carries values to the controls and Pull()
 * brings the user's input back. Initialise() fills both from defaults or from the stored record,
 * and the rule methods then switch groups of controls on and off as port, protocol and nesting
 * change. Next() writes into the sheet's record directly, while Finish() builds an edited copy and
 * hands it to the sheet to confirm.
 */
#include "wizard/comm_page_state.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <tuple>
#include <cstdlib>

#include "config/spooler_file.h"
#include "driver/comm_settings.h"
#include "platform/machine/machine.h"
#include "platform/ports/ports.h"
#include "platform/machine/program_path.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "resources/string_table.h"
#include "driver/comm_rules.h"

namespace outrig::wizard {
namespace {

// Indexed by the protocol choice, so the rows must stand in the order of the protocol constants.
constexpr ProtocolRow kProtocols[kProtocolCount] = {
    {"HPGL-LIN", "Others", "Plotters", "Plot"},
    {"Gerber", "Gerber", "Gerber", "Plot"},
    {"Lectra", "Lectra", "Lectra", "Plot"},
    {"VantJet", "VantJet", "VantJet", "Plot"},
    {"LAN Printer", "LAN Printer", "LAN Printer", "Print"},
};

constexpr int kRemoteWarningText = 1241;

// Decimal text read as far as it parses, as C's atoi reads it (what Windows peers' values assume).
std::int32_t LeadingInt(const std::string& text) {
  errno = 0;
  // Text without a leading number gives 0 and "9600 x" gives 9600. strtoll stops at its own limits
  // on longer digits, so the two checks below clamp any size: "3000000000" becomes INT_MAX.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(v);
}

std::string FileNameOf(const std::string& path) {
  // "/usr/bin/outrig" gives "outrig"; a name without a slash is returned whole.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An address and a port mean something only for a target on the network.
bool IsNetworkTarget(const std::string& port) {
  const PortKind kind = PortKindOf(port);
  return kind == PortKind::TcpIp || kind == PortKind::EthernetToParallel;
}

// A stored port number as the field shows it: none stored, nothing shown.
std::string PortText(std::int32_t port) { return port == 0 ? std::string() : std::to_string(port); }

// The line of a nesting job device: its computer's name, as far as the line
// can hold it.
std::string NestingLine() { return platform::ThisMachine().ComputerName().substr(0, 15); }

}  // namespace

// The index is not checked: `choice` must be from 0 to kProtocolCount - 1.
const ProtocolRow& ProtocolInfo(int choice) { return kProtocols[choice]; }

// The first rule whose name matches, ignoring case, decides. A driver that no rule names, such as
// a printer's name, leaves the entry's flags as they were.
void SetServerFlagsFromDriver(DeviceEntry& entry, const std::string& cdriver) {
  struct Rule {
    const char* driver;
    std::int32_t DeviceEntry::*flag;  // null: clear all four
  };
  static constexpr Rule kRules[] = {{"HPGL-LIN", nullptr},
                                    {"Gerber", &DeviceEntry::UseGerberServer},
                                    {"Lectra", &DeviceEntry::UseLectraServer},
                                    {"VantJet", &DeviceEntry::UseVantJetServer}};
  for (const Rule& rule : kRules) {
    if (!EqualsNoCase(cdriver, rule.driver)) continue;
    // All four are cleared before one is set, so at most one server flag is on afterwards.
    entry.UseGerberServer = entry.UseVantJetServer = entry.UseLectraServer = entry.UseRawPrintServer = 0;
    if (rule.flag != nullptr) entry.*rule.flag = 1;
    return;
  }
}

CommPageState::CommPageState(PageMode mode, SheetServices* sheet) : mode_(mode), sheet_(sheet) {}

// No sheet or no current entry counts as locked too, so callers need not tell those cases apart.
bool CommPageState::RemoteLocked() const {
  DeviceEntry* entry = sheet_ != nullptr ? sheet_->CurrentEntry() : nullptr;
  return entry == nullptr || entry->IsRemote;
}

// The lists are selected by prefix, so a stored "COM1" can land on the entry "COM1:". A Pull()
// after this may therefore bring back a longer text than was put in.
void CommPageState::Push() {
  controls.port.SelectPrefix(values.port);
  controls.baud.SelectPrefix(values.baud);
  controls.parity.SelectPrefix(values.parity);
  controls.printer.SelectPrefix(values.printer);
  controls.dataBits = values.dataBits;
  controls.stopBits = values.stopBits;
  controls.protocol = values.protocol;
  controls.dtr = values.dtr;
  controls.ctsRts = values.ctsRts;
  controls.xonXoff = values.xonXoff;
  controls.rts = values.rts;
  controls.nesting = values.nesting;
  controls.tcpipAddress = values.tcpipAddress;
  controls.tcpipPort = values.tcpipPort;
}

// Overwrites every value that has a control, so values set in code must be pushed before anything
// that pulls. `values.driver` has no control and survives.
void CommPageState::Pull() {
  values.port = controls.port.SelectedText();
  values.baud = controls.baud.SelectedText();
  values.parity = controls.parity.SelectedText();
  values.printer = controls.printer.SelectedText();
  values.dataBits = controls.dataBits;
  values.stopBits = controls.stopBits;
  values.protocol = controls.protocol;
  values.dtr = controls.dtr;
  values.ctsRts = controls.ctsRts;
  values.xonXoff = controls.xonXoff;
  values.rts = controls.rts;
  values.nesting = controls.nesting;
  values.tcpipAddress = controls.tcpipAddress;
  values.tcpipPort = controls.tcpipPort;
}

// Changes `values` only; the controls follow at the next Push().
void CommPageState::SetHandshakes(bool dtr, bool ctsRts, bool xonXoff, bool rts) {
  values.dtr = dtr;
  values.ctsRts = ctsRts;
  values.xonXoff = xonXoff;
  values.rts = rts;
}

// A driver without a handshake set of its own leaves the current switches alone.
void CommPageState::SetHandshakesOf(const std::string& driver) {
  if (const Handshakes* set = HandshakesOfDriver(driver)) SetHandshakes(set->dtr, set->ctsRts, set->xonXoff, set->rts);
}

// The order matters: the port, parity and baud lists are filled first so that values can be
// selected in them, then come the defaults or the stored record, then the enabling rules, and the
// printer list last. A locked page is still filled, so it shows the device's settings.
void CommPageState::Initialise(const platform::PortList& ports, const std::vector<std::string>& printers,
                               platform::Prompter* prompter) {
  if (RemoteLocked()) {
    controls.pageEnabled = false;
    if (prompter != nullptr) {
      prompter->Ask({ShownText(text_id::kRemoteSettingsLocked), ShownText(text_id::kZeqCaption), platform::Buttons::Ok,
                     platform::Icon::Stop, platform::Answer::Ok});
    }
  }
  if (mode_ == PageMode::Add) values.protocol = kStandard;

  if (!ports.ok && prompter != nullptr) {
    prompter->Ask(
        {ports.error, "GetLastError", platform::Buttons::Ok, platform::Icon::Information, platform::Answer::Ok});
  }
  FillPorts(ports);
  // A starting choice only; for a stored device the record's own line replaces it below.
  controls.port.SelectPrefixOrClear("COM2:");
  // A new device without COM2: starts on the machine's first port, never on
  // no port at all while there are ports.
  if (mode_ == PageMode::Add && controls.port.Selected() < 0 && ports.ok && !ports.ports.empty())
    controls.port.SelectPrefix(ports.ports.front().name);

  controls.parity.Clear();
  for (int id : text_id::kParityTexts) controls.parity.Add(LoadText(id));
  controls.parity.SelectPrefix(LoadText(text_id::kParityTexts[0]));
  controls.baud.Clear();
  for (int id : text_id::kBaudTexts) controls.baud.Add(LoadText(id));
  controls.baud.SelectPrefix(LoadText(text_id::kBaudTexts[0]));

  if (mode_ == PageMode::Add) {
    values.parity = "NON";
    values.baud = "9600";
    values.driver = "HPGL-LIN";
    // Choice 1 means eight data bits, and stop bits choice 0 means not two, the same mapping the
    // stored record gets below.
    values.dataBits = 1;
    values.stopBits = 0;
    SetHandshakesOf(values.driver);
    values.protocol = kStandard;
    Push();
  } else if (CommSettings* record = sheet_ != nullptr ? sheet_->Settings() : nullptr) {
    // Whether the device is a nesting job is what it stores, not a choice
    // of this page; its Line names a computer, which no port list holds.
    values.nesting = IsNestingJob(*record) || (!IsPortLine(record->Line) && EqualsNoCase(record->Line, NestingLine()));
    // A value the lists do not offer is shown as it is stored; a nesting
    // job's Line names the computer that made it.
    storedPort_ = record->Line;
    storedPortLabel_ = values.nesting ? text_id::kNestingComputer : text_id::kNotPresentNow;
    // A stored 0 is no rate to keep in the list; the first entry is selected for it further down.
    if (record->Baud != 0) storedBaud_ = std::to_string(record->Baud);
    storedParity_ = record->Parity;
    // Has to come before the Push() below, or a stored value that the lists do not offer would
    // have no entry to select.
    KeepStored();
    values.port = record->Line;
    values.baud = std::to_string(record->Baud);
    values.parity = record->Parity;
    values.driver = record->CDriver;
    values.dataBits = record->HasEightDataBits() ? 1 : 0;
    values.stopBits = record->HasTwoStopBits() ? 1 : 0;
    SetHandshakes(record->Dtr, record->CtsRts, record->XonXoff, record->Rts);
    values.tcpipAddress = record->TCPIPAddress;
    values.tcpipPort = PortText(record->TCPIPPort);
    Push();
    // Without this an empty stored line could leave the COM2: chosen above looking like the
    // device's port.
    if (controls.port.Items().empty() || values.port.empty()) controls.port.ClearSelection();
    if (record->Baud == 0) controls.baud.Select(0);
    if (values.parity.empty()) controls.parity.Select(0);
    // Serial controls only for a serial line (or no port yet).
    ApplyPortRule();

    static constexpr int kFixedDrivers[] = {kStandard, kGerber, kLectra, kVantJet};
    // A driver name that matches none of the four fixed ones is taken for a printer's name: a
    // CDriver of "Office" gives kLanPrinter.
    int choice = kLanPrinter;
    for (int fixed : kFixedDrivers) {
      if (EqualsNoCase(values.driver, kProtocols[fixed].clickDriver)) choice = fixed;
    }
    if (choice == kVantJet) ApplyPortRule();
    // Set only now because ApplyPortRule() pulls, which would replace it with the protocol still
    // in the controls.
    values.protocol = choice;
    if (choice == kLanPrinter) {
      values.printer = record->CDriver;
      ApplyPrinterRule();
    }
    if (choice == kLanPrinter) storedPrinter_ = record->CDriver;
    controls.nestingEnabled = false;
    if (values.nesting) {
      // ApplyNestingRule() starts with a Pull(), so the protocol just found must be in the
      // controls first.
      Push();
      ApplyNestingRule();
    }
  }
  // ApplyPrinterRule() has run above only for a LAN printer, so for the other protocols the list
  // is switched off here.
  if (values.protocol != kLanPrinter) controls.printer.enabled = false;

  controls.printer.Clear();
  for (const auto& name : printers) controls.printer.Add(name);
  if (mode_ == PageMode::Add) controls.printer.Select(0);
  // Needed a second time: the printer list was just refilled, and `storedPrinter_` was not yet
  // known at the earlier calls.
  KeepStored();
  Push();
  if (mode_ == PageMode::Properties) {
    // Reads the values back as the lists show them. A stored "COM1" shown as "COM1:" is remembered
    // as "COM1:", so Edited() sees an untouched port as unchanged.
    Pull();
    opened_ = values;
  }
}

// Adds each stored value its list does not offer, under a label that says so. An empty stored text
// means there is nothing to keep. Must run again after a list has been cleared and refilled.
void CommPageState::KeepStored() {
  const std::tuple<ListControl*, const std::string*, int> lists[] = {
      {&controls.port, &storedPort_, storedPortLabel_},
      {&controls.baud, &storedBaud_, text_id::kNotPresentNow},
      {&controls.parity, &storedParity_, text_id::kNotPresentNow},
      {&controls.printer, &storedPrinter_, text_id::kNotPresentNow}};
  for (const auto& [list, stored, label] : lists) {
    if (!stored->empty() && !list->Offers(*stored)) list->AddKept(*stored, FormatText(label, *stored));
  }
}

// When the ports could not be read, the fixed targets are still offered. The callers select an
// entry again afterwards.
void CommPageState::FillPorts(const platform::PortList& ports) {
  controls.port.Clear();
  if (ports.ok) {
    for (const auto& port : ports.ports) controls.port.Add(port.name);
  }
  // The targets a device's record can name besides the machine's ports.
  for (const char* target : {kTcpIpPort, kEthernetToParallelPort, kScsiPort}) controls.port.Add(target);
  KeepStored();
}

void CommPageState::RefreshPorts(const platform::PortList& ports) {
  // Remembered before the list is rebuilt. A port that has gone leaves nothing chosen, rather than
  // moving the device to another port unasked; the device's stored port stays on offer through
  // KeepStored().
  const std::string chosen = controls.port.SelectedText();
  FillPorts(ports);
  if (!controls.port.SelectPrefix(chosen)) controls.port.ClearSelection();
  ApplyPortRule();
}

void CommPageState::RefreshPrinters(const std::vector<std::string>& printers) {
  const std::string chosen = controls.printer.SelectedText();
  controls.printer.Clear();
  for (const auto& name : printers) controls.printer.Add(name);
  KeepStored();
  // Unlike the ports, a printer that has gone is replaced by the first one; -1 selects nothing in
  // an empty list.
  if (!controls.printer.SelectPrefix(chosen)) controls.printer.Select(controls.printer.Items().empty() ? -1 : 0);
}

// Pulls first to see the port just chosen, and pushes last. Values that are not yet in the
// controls are lost here, so set or push them accordingly.
void CommPageState::ApplyPortRule() {
  Pull();
  controls.serialEnabled = IsSerialOrUnchosen(values.port);
  controls.networkEnabled = IsNetworkTarget(values.port);
  Push();
}

// True means Next has to stay on the page. The answer is the same without a prompter; only the
// message is left out.
bool CommPageState::RefuseNextWithoutPort(platform::Prompter* prompter) {
  Pull();
  // A nesting job names no port, a LAN printer names its printer.
  if (values.nesting || values.protocol == kLanPrinter || !values.port.empty()) return false;
  if (prompter != nullptr) {
    prompter->Ask({ShownText(text_id::kNoPort), "Communication Setting", platform::Buttons::Ok, platform::Icon::Warning,
                   platform::Answer::Ok});
  }
  return true;
}

// Gives the first address or port field that the settings rules refuse, with its text and the
// reason; an empty result means nothing is refused. The address is checked before the port.
CommPageState::TargetRefusal CommPageState::RefusedNetworkTarget() {
  Pull();
  if (values.nesting || values.protocol == kLanPrinter || !IsNetworkTarget(values.port)) return {};
  const CommSettings* stored = mode_ == PageMode::Properties && sheet_ != nullptr ? sheet_->Settings() : nullptr;
  // Properties keeps what the device stores, even a value the rule would
  // refuse now; a new device has nothing stored.
  const bool storedHere = stored != nullptr && IsNetworkTarget(stored->Line);
  struct Field {
    int id;
    const char* key;
    const std::string& value;
    std::string stored;
  };
  const Field fields[] = {
      {text_id::kTcpIpAddressName, "TCPIPAddress", values.tcpipAddress, storedHere ? stored->TCPIPAddress : ""},
      {text_id::kTcpIpPortName, "TCPIPPort", values.tcpipPort, storedHere ? PortText(stored->TCPIPPort) : ""}};
  for (const Field& f : fields) {
    // Compared as shown text: a stored port 0 shows as "", so a field left empty on such a device
    // is not checked again.
    if (storedHere && f.value == f.stored) continue;
    // The value is tried on a throwaway record, so the rules are those of ApplySetting() and the
    // device is not touched. The returned text is empty when the value was taken; otherwise it is
    // the reason for refusing.
    CommSettings probe;
    if (std::string accepted = ApplySetting(probe, f.key, f.value, {}); !accepted.empty())
      return {f.id, f.value, accepted};
  }
  return {};
}

bool CommPageState::NoPrinters() const { return controls.printer.Items().empty(); }

// A LAN printer leaves only the printer list on; any other protocol turns the port list on and
// lets the port decide about the serial controls. It neither pulls nor pushes, so the caller's
// unpushed values survive.
void CommPageState::ApplyPrinterRule() {
  const bool lan = values.protocol == kLanPrinter;
  controls.printer.enabled = lan;
  controls.serialEnabled = !lan && IsSerialOrUnchosen(controls.port.SelectedText());
  controls.port.enabled = !lan;
}

// Follows the nesting switch: while it is on, protocol, port and serial controls are off, because
// the job's line is then the computer's name and not a port.
void CommPageState::ApplyNestingRule() {
  Pull();
  const bool on = !values.nesting;
  controls.protocolEnabled = on;
  if (on) {
    // Back to what the protocol and the port allow: a LAN printer keeps its
    // port and serial controls off.
    ApplyPrinterRule();
  } else {
    controls.serialEnabled = false;
    controls.port.enabled = false;
  }
  Push();
}

void CommPageState::ProtocolClicked(int choice) {
  // Goes into the controls first, because the Pull() that collects the user's other input would
  // otherwise bring back the old protocol.
  controls.protocol = choice;
  Pull();
  switch (values.protocol) {
    case kStandard:
    case kGerber:
    case kLectra: {
      values.driver = kProtocols[values.protocol].clickDriver;
      SetHandshakesOf(values.driver);
      ApplyPrinterRule();
      break;
    }
    case kVantJet: {
      // On a machine without LPT1: no port is left chosen, and RefuseNextWithoutPort() can then
      // stop Next. The port is set in the controls because ApplyPortRule() reads it from there.
      controls.port.SelectPrefixOrClear("LPT1:");
      ApplyPortRule();
      values.driver = kProtocols[kVantJet].clickDriver;
      break;
    }
    case kLanPrinter:
      values.driver = kProtocols[kLanPrinter].clickDriver;
      ApplyPrinterRule();
      break;
    default:
      break;
  }
  // Brings the handshakes set for the driver above into the controls.
  Push();
}

// Says nothing for a device that may be edited here.
void CommPageState::RemoteWarning(platform::Prompter* prompter) const {
  if (!RemoteLocked() || prompter == nullptr) return;
  prompter->Ask({ShownText(kRemoteWarningText), ShownText(text_id::kZeqCaption), platform::Buttons::Ok,
                 platform::Icon::None, platform::Answer::Ok});
}

// Writes straight into the current entry, not into a copy. Next() calls it before it asks the
// sheet for the record.
void CommPageState::ApplyProtocolToDevice() {
  DeviceEntry* entry = sheet_ != nullptr ? sheet_->CurrentEntry() : nullptr;
  // The range check guards the table index below; a page with no protocol chosen changes nothing.
  if (entry == nullptr || values.protocol < 0 || values.protocol >= kProtocolCount) return;
  const ProtocolRow& row = kProtocols[values.protocol];
  entry->DriverName = row.driverName;
  entry->MachineModel = row.machineModel;
  entry->Type = row.type;
  // Each flag is a comparison with the one protocol, so at most one is set; kStandard clears all
  // four.
  entry->UseGerberServer = values.protocol == kGerber;
  entry->UseLectraServer = values.protocol == kLectra;
  entry->UseVantJetServer = values.protocol == kVantJet;
  entry->UseRawPrintServer = values.protocol == kLanPrinter;
  // A LAN printer is stored under its printer's name, which is how Initialise() recognises one
  // again.
  values.driver = values.protocol == kLanPrinter ? values.printer : row.clickDriver;
  if (values.protocol == kLectra) SetHandshakesOf(row.clickDriver);
}

// The caller passes line and driver because Next() and Edited() choose them differently. Address
// and TCP port are left to FillNetworkTarget().
void CommPageState::FillRecord(CommSettings& copy, const std::string& line, const std::string& cdriver) const {
  copy.Line = line;
  copy.Baud = LeadingInt(values.baud);
  copy.Parity = values.parity;
  copy.CDriver = cdriver;
  copy.SetDataBitsChoice(values.dataBits);
  copy.SetStopBitsChoice(values.stopBits);
  copy.Dtr = values.dtr;
  copy.CtsRts = values.ctsRts;
  copy.XonXoff = values.xonXoff;
  copy.Rts = values.rts;
}

// Looks at `copy.Line`, so FillRecord() must have run on the copy before. For any other kind of
// line the copy keeps the address and port it had.
void CommPageState::FillNetworkTarget(CommSettings& copy, const CommSettings& stored) const {
  if (!IsNetworkTarget(copy.Line)) return;
  copy.TCPIPAddress = values.tcpipAddress;
  // "9100" is stored as 9100; an emptied field is stored as 0, which PortText() shows as empty
  // again.
  copy.TCPIPPort = values.tcpipPort == PortText(stored.TCPIPPort) ? stored.TCPIPPort : LeadingInt(values.tcpipPort);
}

// Stores the page in the entry and the record and tells which page follows: the nesting page for a
// nesting job, the name page otherwise. The early returns give the same page but store less.
CommPageState::NextPage CommPageState::Next() {
  Pull();
  ApplyProtocolToDevice();
  if (sheet_ != nullptr) {
    if (CommSettings* record = sheet_->ReloadModelCommSettings()) record->Line = values.port;
  }
  const NextPage next = values.nesting ? NextPage::Nesting : NextPage::Name;
  // With a generic driver, the line written above is all that this page puts into the record.
  if (sheet_ == nullptr || sheet_->IsGenericDriver()) return next;
  CommSettings* record = sheet_->ReloadModelCommSettings();
  if (record == nullptr) return next;

  // Filled as a copy so that the record is assigned only when something differs.
  CommSettings copy = *record;
  std::string line = values.port;
  if (values.nesting) {
    // At most 15 bytes of the name fit: "DRAWING-OFFICE-PC7" is stored as "DRAWING-OFFICE-".
    // Initialise() compares with the same shortened name.
    line = NestingLine();
    if (DeviceEntry* entry = sheet_->CurrentEntry()) {
      entry->UseCustomServer = 1;
      // The entry gets the running program's file name without its folder.
      entry->CustomServer = FileNameOf(platform::RunningProgramPath());
    }
  }
  FillRecord(copy, line, values.driver);
  FillNetworkTarget(copy, *record);
  if (!(copy == *record)) *record = copy;
  return next;
}

bool CommPageState::Finish() {
  Pull();
  return StoreEdited();
}

// Does not pull, so `values` must be up to date, as Finish() sees to. Without a sheet there is
// nothing to store and the result is true.
bool CommPageState::StoreEdited() {
  if (sheet_ == nullptr) return true;
  CommSettings copy;
  // Edited() is true only when the sheet has a record, so Settings() is dereferenced only after
  // that check.
  const bool edited = Edited(copy) && !copy.SameAs(*sheet_->Settings());
  // The sheet is asked even without an edit, with null for the copy.
  const bool saved = sheet_->ConfirmSettings(edited ? &copy : nullptr);
  // False only when there was an edit and the sheet did not save it.
  return !edited || saved;
}

// True means that `copy` was filled, not that anything changed; StoreEdited() makes that
// comparison. The steps go from coarse to fine: page values first, then stored values put back
// where a control was off or untouched, then the nesting edits.
bool CommPageState::Edited(CommSettings& copy) {
  if (sheet_ == nullptr || sheet_->IsGenericDriver()) return false;
  CommSettings* record = sheet_->Settings();
  if (record == nullptr) return false;

  // Starts from the whole record, so fields this page does not show keep their stored values.
  copy = *record;
  // A nesting job's line names its computer, which no port list holds.
  FillRecord(copy, values.nesting ? record->Line : values.port,
             values.protocol == kLanPrinter ? values.printer : values.driver);
  if (!values.nesting && values.protocol != kLanPrinter) FillNetworkTarget(copy, *record);
  // Serial controls that are off (no serial line, a LAN printer, a nesting
  // job) show defaults, not the device: what it stores is kept.
  if (!controls.serialEnabled) {
    copy.Baud = record->Baud;
    copy.Parity = record->Parity;
    copy.DataBits = record->DataBits;
    copy.StopBits = record->StopBits;
    copy.Dtr = record->Dtr;
    copy.CtsRts = record->CtsRts;
    copy.XonXoff = record->XonXoff;
    copy.Rts = record->Rts;
  }
  // Every value the user left as the page opened with it keeps its stored
  // bytes: the list may have shown it by a longer name ("COM1" as "COM1:"),
  // or the radio may have shown a stored 0 data bits as 7.
  const CommValues& was = opened_;
  if (values.port == was.port) copy.Line = record->Line;
  if (values.baud == was.baud) copy.Baud = record->Baud;
  if (values.parity == was.parity) copy.Parity = record->Parity;
  // The three are compared together because the protocol decides whether the name comes from the
  // printer or the driver: picking another printer under the same protocol must still be stored.
  if (values.protocol == was.protocol && values.driver == was.driver && values.printer == was.printer)
    copy.CDriver = record->CDriver;
  if (values.dataBits == was.dataBits) copy.DataBits = record->DataBits;
  if (values.stopBits == was.stopBits) copy.StopBits = record->StopBits;
  if (values.dtr == was.dtr) copy.Dtr = record->Dtr;
  if (values.ctsRts == was.ctsRts) copy.CtsRts = record->CtsRts;
  if (values.xonXoff == was.xonXoff) copy.XonXoff = record->XonXoff;
  if (values.rts == was.rts) copy.Rts = record->Rts;
  // Comes last, so that putting back stored values above cannot undo the nesting edits.
  if (values.nesting) sheet_->ApplyNestingEdits(copy);
  return true;
}

}  // namespace outrig::wizard
