// The device manager's commands on the command line: list, show, default,
// remove, settings and forget-unreachable. Each opens the registry the way
// the device manager does and changes the file through the same operations.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "manager/default_rule.h"
#include "manager/device_operations.h"
#include "manager/offered_choices.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "app/write_obstacle.h"
#include "config/profile.h"
#include "config/spooler_file.h"
#include "registry/device_comm.h"
#include "net/net_api.h"
#include "manager/told_operations.h"
#include "platform/ports/ports.h"
#include "platform/plugins/plugins.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"
#include "wizard/comm_page_state.h"
#include "driver/comm_rules.h"

namespace outrig::app {
namespace {

using platform::Answer;

// ---- output -----------------------------------------------------------------

struct Field {
  // The wording for the terminal. It is stored untranslated and goes through Tr only when
  // PrintFields prints it.
  const char* label;
  // The key in the JSON output. It never passes through Tr, so scripts find the same key in
  // whatever language the console speaks.
  const char* json;
  std::string value;
};

// One table serves both outputs: PrintFields shows the label with the value, DeviceJson the key
// with the value. A row added here therefore appears in 'show' and in the JSON of 'list' and
// 'show', in the order written.
std::vector<Field> DeviceFields(const DeviceEntry& d) {
  return {{CLI_TEXT("Queue"), "queue", d.Queue},
          {CLI_TEXT("Computer"), "computer", d.Computer},
          {CLI_TEXT("Type"), "type", d.Type},
          {CLI_TEXT("Driver"), "driver", d.DriverName},
          {CLI_TEXT("Model"), "model", d.MachineModel},
          {CLI_TEXT("Queue folder"), "queueFolder", d.DBFolder},
          {CLI_TEXT("Network folder"), "networkFolder", d.DBFolderRemote},
          {CLI_TEXT("Model path"), "modelPath", d.ModelPath},
          {CLI_TEXT("RIP queue"), "ripQueue", d.RipQueue}};
}

// Every field ends with a comma, which is right because the two flags always follow. They are
// written as bare JSON booleans, while the rows of DeviceFields go out as text.
std::string DeviceJson(const DeviceEntry& d) {
  std::string out = "{";
  for (const auto& f : DeviceFields(d)) out += JsonText(f.json) + ":" + JsonText(f.value) + ",";
  // The std::string around the first JsonBool makes the sum a string concatenation; two plain
  // character pointers cannot be added.
  out += "\"default\":" + std::string(JsonBool(d.IsDefault)) + ",\"remote\":" + JsonBool(d.IsRemote) + "}";
  return out;
}

// The keys from Line to TCPIPPort, apart from the labels, are the KEY names the settings command
// lists in its help, so a value read here can be passed back under the same name. Numbers and
// switches are turned into text, so the JSON holds "Baud":"9600" and not a bare number.
std::vector<Field> SettingsFields(const CommSettings& s) {
  auto onOff = [](bool on) { return std::string(on ? zeq::kTrue : zeq::kFalse); };
  return {{CLI_TEXT("Port"), "Line", s.Line},
          {CLI_TEXT("Communication driver"), "CDriver", s.CDriver},
          {CLI_TEXT("Baud rate"), "Baud", std::to_string(s.Baud)},
          {CLI_TEXT("Parity"), "Parity", s.Parity},
          {CLI_TEXT("Data bits"), "DataBits", std::to_string(s.NormalisedDataBits())},
          {CLI_TEXT("Stop bits"), "StopBits", std::to_string(s.NormalisedStopBits())},
          {CLI_TEXT("DTR signal"), "Dtr", onOff(s.Dtr)},
          {CLI_TEXT("RTS signal"), "Rts", onOff(s.Rts)},
          {CLI_TEXT("CTS/RTS"), "CtsRts", onOff(s.CtsRts)},
          {CLI_TEXT("XON/XOFF"), "XonXoff", onOff(s.XonXoff)},
          {CLI_TEXT("TCP/IP address"), "TCPIPAddress", s.TCPIPAddress},
          {CLI_TEXT("TCP/IP port"), "TCPIPPort", std::to_string(s.TCPIPPort)},
          {CLI_TEXT("SCSI auto scan"), "SCSIAutoScan", onOff(s.SCSIAutoScan)},
          {CLI_TEXT("SCSI adapter"), "SCSIAdapterNum", std::to_string(s.SCSIAdapterNum)},
          {CLI_TEXT("SCSI printer id"), "SCSIPrinterID", std::to_string(s.SCSIPrinterID)},
          {CLI_TEXT("File target"), "TargetDescription", s.TargetDescription}};
}

// Takes a pointer because GetDeviceCommSettings may give null for settings that cannot be read;
// that becomes a JSON null, and the object around it stays valid.
std::string SettingsJson(const CommSettings* s) {
  if (s == nullptr) return "null";
  std::string out = "{";
  for (const auto& f : SettingsFields(*s)) out += JsonText(f.json) + ":" + JsonText(f.value) + ",";
  // The last field left a comma, which becomes the closing brace. This relies on SettingsFields
  // giving at least one row; with none, the opening brace would be overwritten.
  out.back() = '}';
  return out;
}

// "Label:" padded to the column of the values, counted in characters (a
// translated label may hold letters of two bytes).
void PrintLabelled(const char* indent, const std::string& label, const std::string& value) {
  // The colon is part of the translated text, so the width below must be measured on the finished
  // string and not on the label alone.
  const std::string shown = Tr(CLI_TEXT("%1:"), {label});
  const std::size_t width = DisplayWidth(shown);
  // The width is unsigned, so the comparison must come before the subtraction, or a long label
  // would wrap to a huge count. "Queue:" is 6 wide and gets 16 spaces plus the one in the format,
  // so its value starts after 23 columns; a label of 22 or more gets just that one space.
  std::printf("%s%s%s %s\n", indent, shown.c_str(), std::string(width < 22 ? 22 - width : 0, ' ').c_str(),
              value.c_str());
}

// An empty field says so rather than look like a value left out.
void PrintFields(const std::vector<Field>& fields, const char* indent) {
  // Labels are translated and values converted for the console here, at the last moment, so the
  // fields themselves keep the registry's text for the JSON output.
  for (const auto& f : fields)
    PrintLabelled(indent, Tr(f.label), f.value.empty() ? Tr(CLI_TEXT("(none)")) : ToConsole(f.value));
}

// Drops repeats without regard to case, keeping the first spelling and the order: PC1, pc1, PC2
// gives PC1, PC2. Each name is compared with all those kept so far, which is fine for a short list
// of computers.
std::vector<std::string> DistinctNames(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) {
    bool seen = false;
    for (const auto& o : out) seen = seen || EqualsNoCase(o, n);
    if (!seen) out.push_back(n);
  }
  return out;
}

// ---- parsing shared by the commands -------------------------------------------

struct Parsed {
  // Filled by DeviceOptionsFrom; to be used only while exit is negative, since a failed parse may
  // have left it half filled.
  DeviceOptions options;
  int exit = -1;  // >= 0: the command is over with this code
};

// The device options of the parsed words; a word the files cannot hold ends
// the command.
Parsed Parse(const ParsedCommand& command) {
  Parsed p;
  std::string problem;
  // On failure the message is printed at once and the code kept in exit. Each command tests that
  // first and returns it before it opens the registry.
  if (!DeviceOptionsFrom(command, p.options, problem))
    p.exit = Fail(command.syntax->name.c_str(), problem, kExitFailed);
  return p;
}

// ---- list -------------------------------------------------------------------

int RunList(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;
  // Reading the list creates no folder and no file.
  ReadProfilesOnly();
  auto registry = OpenRegistry(p.options);
  // A negative result means the registry was loaded and the command goes on; zero or more is the
  // exit code, to be returned as it is. The other commands here use the same convention.
  if (int exit = LoadOrFail("list", *registry); exit >= 0) return exit;
  // The list may name a computer more than once, so the repeats are dropped once here for both the
  // JSON and the messages at the end.
  const std::vector<std::string> unreachable = DistinctNames(registry->UnreachableComputers);
  // Null when the kind has no default device; both outputs below test for it and write null or
  // (none).
  const DeviceEntry* def = registry->GetDefaultEntry();

  if (p.options.json) {
    // The whole object is built first and printed as one line. The std::string around "null" gives
    // both arms of the choice the same type.
    std::string out = "{\"kind\":" + JsonText(registry->Kind) + ",\"file\":" + JsonText(registry->SpoolerFile) +
                      ",\"default\":" + (def ? JsonText(def->DisplayName()) : std::string("null")) + ",\"devices\":[";
    for (std::size_t i = 0; i < registry->Entries.size(); ++i) {
      // The comma goes before each device but the first, so an empty registry gives an empty array
      // and no stray comma.
      if (i) out += ',';
      out += DeviceJson(registry->Entries[i]);
    }
    out += "],\"unreachable\":" + JsonList(unreachable) + ",\"notOffered\":" + WithheldJson(registry->Withheld) + "}";
    std::printf("%s\n", out.c_str());
  } else {
    // The headings are row 0 of the table, so they count towards the column widths and are printed
    // by the same loop. Each device row must have the same seven cells, since the widths are sized
    // from this row.
    std::vector<std::vector<std::string>> rows = {
        {"QUEUE", "COMPUTER", "DEFAULT", "TYPE", "DRIVER", "MODEL", "QUEUE FOLDER"}};
    for (const auto& e : registry->Entries) {
      // The last cell is the folder by which this computer reaches the queue: the network folder
      // for a remote device, the local one otherwise.
      rows.push_back({ToConsole(e.Queue), ToConsole(e.Computer), e.IsDefault ? "*" : "", ToConsole(e.Type),
                      ToConsole(e.DriverName), ToConsole(e.MachineModel),
                      ToConsole(e.IsRemote ? e.DBFolderRemote : e.DBFolder)});
    }
    // The first pass finds the widest cell of each column, the second pads to it. Widths are
    // display columns, not bytes, because a converted name may take more bytes than columns.
    std::vector<std::size_t> width(rows[0].size(), 0);
    for (const auto& row : rows) {
      for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], DisplayWidth(row[c]));
    }
    std::printf("%s devices in %s\n", registry->Kind.c_str(), ToConsole(registry->SpoolerFile).c_str());
    for (const auto& row : rows) {
      std::string line;
      for (std::size_t c = 0; c < row.size(); ++c) {
        line += row[c];
        // Two spaces stand between columns, and the last one gets no padding, so lines have no
        // trailing blanks. In a column 8 wide, PC1 gets 8 - 3 + 2 = 7 spaces. The subtraction
        // cannot wrap, because the width is the largest in that column.
        if (c + 1 < row.size()) line += std::string(width[c] - DisplayWidth(row[c]) + 2, ' ');
      }
      std::printf("%s\n", line.c_str());
    }
    std::printf("Default: %s\n", def ? ToConsole(def->DisplayName()).c_str() : "(none)");
  }
  // These messages follow either output, so with JSON the same names are both in "unreachable" and
  // in the messages. Unreachable computers do not make the command fail.
  for (const auto& name : unreachable) {
    Say("list", Tr(CLI_TEXT("the devices of computer %1 could not be read from its shared folder ZEQ; "
                            "'outrig forget-unreachable' offers to remove it"),
                   {ToConsole(name)}));
  }
  for (const auto& device : registry->Withheld) Say("list", WithheldText(device));
  return kExitOk;
}

// ---- show -------------------------------------------------------------------

int RunShow(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;
  // Reading the list creates no folder and no file.
  ReadProfilesOnly();
  auto registry = OpenRegistry(p.options);
  if (int exit = LoadOrFail("show", *registry); exit >= 0) return exit;
  DeviceEntry* device = FindDevice(*registry, p.options);
  // NoSuchDevice gets the same options as the search, so the message speaks of the device that was
  // looked for.
  if (device == nullptr) return Fail("show", NoSuchDevice(*registry, p.options), kExitFailed);
  // May be null when the settings cannot be read. The device is still shown then, with a note or a
  // JSON null for its settings, and the exit code stays kExitOk.
  const CommSettings* settings = GetDeviceCommSettings(*registry, device);

  if (p.options.json) {
    std::printf("{\"device\":%s,\"settings\":%s}\n", DeviceJson(*device).c_str(), SettingsJson(settings).c_str());
    return kExitOk;
  }
  PrintFields(DeviceFields(*device), "");
  // Default and Remote are flags and no rows of DeviceFields, so they are printed separately here,
  // as DeviceJson also writes them separately.
  PrintLabelled("", Tr(CLI_TEXT("Default")), device->IsDefault ? Tr(CLI_TEXT("yes")) : Tr(CLI_TEXT("no")));
  PrintLabelled("", Tr(CLI_TEXT("Remote")), device->IsRemote ? Tr(CLI_TEXT("yes")) : Tr(CLI_TEXT("no")));
  std::fputs(Tr(CLI_TEXT("Communication settings:\n")), stdout);
  if (settings == nullptr) {
    // Names the file the settings should have come from: the other computer's own spooler file for
    // a remote device, the file worked on for a local one.
    std::fputs(Tr(CLI_TEXT("  (cannot be read from %1)\n"),
                  {ToConsole(device->IsRemote ? RemoteSpoolerFilePath(*device) : registry->SpoolerFile)})
                   .c_str(),
               stdout);
  } else {
    PrintFields(SettingsFields(*settings), "  ");
  }
  return kExitOk;
}

// ---- default ------------------------------------------------------------------

int RunDefault(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;
  // list and show call ReadProfilesOnly before this step; here it is left out, as this command is
  // there to change the file.
  auto registry = OpenRegistry(p.options);
  if (int exit = LoadOrFail("default", *registry); exit >= 0) return exit;
  DeviceEntry* device = FindDevice(*registry, p.options);
  if (device == nullptr) return Fail("default", NoSuchDevice(*registry, p.options), kExitFailed);
  // A copy, because SetDefaultDevice works on the registry that holds the entry, while the output
  // below still needs its names. The copy's IsDefault is the state before the change, so it must
  // not be reported as the new one.
  const DeviceEntry chosen = *device;
  // The default and the last used queue, in the file worked on, together.
  if (const manager::Result made = manager::SetDefaultDevice(*registry, chosen, true); !made.Ok()) {
    return Fail("default", ToConsole(manager::MessageOf(made)), kExitFailed);
  }
  // Composed from the copy for the JSON output, not read back from the file.
  const std::string lastQueue = zeq::NetworkName(chosen.Computer, chosen.Queue);

  if (p.options.json) {
    std::printf("{\"default\":%s,\"lastComputerQueue\":%s}\n", JsonText(chosen.DisplayName()).c_str(),
                JsonText(lastQueue).c_str());
  } else {
    std::fputs(Tr(CLI_TEXT("Default %1 device: %2\n"), {registry->Kind, ToConsole(chosen.DisplayName())}).c_str(),
               stdout);
  }
  return kExitOk;
}

// ---- remove -------------------------------------------------------------------

int RunRemove(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;
  // Carries the choice made by the yes and no options, and is handed to each step below that may
  // have to ask something.
  TerminalPrompter prompter(p.options.prompt);
  auto registry = OpenRegistry(p.options);
  if (int exit = LoadOrFail("remove", *registry); exit >= 0) return exit;
  DeviceEntry* found = FindDevice(*registry, p.options);
  if (found == nullptr) return Fail("remove", NoSuchDevice(*registry, p.options), kExitFailed);
  // The copy must be taken before the deletion: afterwards the entry is gone from the registry,
  // yet its name and whether it was the default are still reported.
  const DeviceEntry device = *found;
  // The two checks come before the question, so nobody is asked to confirm a deletion that would
  // be refused anyway: first whether this device may be deleted, then whether the file can be
  // written.
  if (const manager::Result refused = manager::CheckDeletable(*registry, device); !refused.Ok()) {
    return Fail("remove", ToConsole(manager::MessageOf(refused)), kExitFailed);
  }
  if (!manager::CheckSpoolerFileWritable(*registry, &prompter).Ok())
    return Fail("remove", FileRefusal(registry->SpoolerFile), kExitFailed);
  // Anything but Yes counts as a refusal and ends with kExitFailed, so a script can tell that the
  // device is still there.
  if (prompter.Ask(manager::DeleteQuestion(device)) != Answer::Yes) {
    return Fail("remove", Tr(CLI_TEXT("nothing was deleted")), kExitFailed);
  }
  // With no default left, the device that takes the deleted one's place in
  // the list becomes the default, as in the device manager.
  const manager::Deleted deleted = manager::DeleteAndTell(*registry, device, &prompter);
  // The result has two meanings, told apart by this flag. While nothing was deleted it says why;
  // after a deletion it says how the choice of a new default went, which is checked at the end.
  if (!deleted.deleted) {
    return Fail("remove",
                Tr(CLI_TEXT("the device was not deleted: %1"), {ToConsole(manager::MessageOf(deleted.result))}),
                kExitFailed);
  }
  const bool madeDefault = deleted.madeDefault;
  const manager::Result& made = deleted.result;
  // Asked for again after the deletion, so it is the default that holds now, or null when there is
  // none.
  const DeviceEntry* now = registry->GetDefaultEntry();
  if (p.options.json) {
    // The temporary string behind c_str() lives until the end of the whole printf statement, so
    // the pointer is still valid when it is printed.
    std::printf("{\"removed\":%s,\"wasDefault\":%s,\"default\":%s}\n", JsonText(device.DisplayName()).c_str(),
                JsonBool(device.IsDefault), now ? JsonText(now->DisplayName()).c_str() : "null");
  } else {
    std::fputs(Tr(CLI_TEXT("Deleted %1.\n"), {ToConsole(device.DisplayName())}).c_str(), stdout);
    // Text mode tells of the default only when the deletion affected it: a new one was made, or
    // the deleted device was the default and none is left. Deleting another device while the
    // default stays adds no line.
    if (madeDefault && now) {
      const text::Phrase news = manager::DefaultRuleNews(*now, manager::DefaultOccasion::NoDefaultLeft);
      std::printf("%s\n", Tr(news, news.Filled()).c_str());
    } else if (device.IsDefault && !now) {
      std::fputs(
          Tr(CLI_TEXT("There is no default %1 device now ('outrig default QUEUE' sets one).\n"), {registry->Kind})
              .c_str(),
          stdout);
    }
  }
  // Reached with the device already deleted and reported. The failure concerns the new default
  // alone, so running the command again would not find the device.
  if (!made.Ok()) {
    return Fail("remove", Tr(CLI_TEXT("no device was made the default: %1"), {ToConsole(manager::MessageOf(made))}),
                kExitFailed);
  }
  return kExitOk;
}

// ---- settings -----------------------------------------------------------------

// What the communication page would offer this device: the machine's ports
// and, when a driver is to be chosen, its printers.
CommChoices SettingChoices(bool withPrinters) {
  // Stays empty unless a driver is to be chosen, so a change of, say, Baud alone does not start
  // the search for printers.
  platform::PrinterList printers;
  if (withPrinters) {
    printers = platform::PrintDestinationsOnFirstUse();
    // Only a warning: the choices are still built from the ports and whatever printers the list
    // holds.
    if (printers.unsupported) std::fprintf(stderr, "outrig settings: %s\n", printers.problem.c_str());
  }
  return manager::ChoicesOffered(platform::ListPorts(), printers);
}

// Works in three stages: sort the words into known keys and values, try each value on a throwaway
// record, then open the registry and change the device's settings. Errors in the words themselves
// end with kExitUsage before the registry is opened, later ones with kExitFailed.
int RunSettings(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;

  // The assignments are checked by the communication page's rules before
  // anything is read or written.
  std::vector<std::pair<std::string, std::string>> changes;
  // Set when CDriver is among the changes; it decides whether SettingChoices must look for
  // printers.
  bool driverChosen = false;
  // Word 0 is the queue, so the assignments begin at 1.
  for (std::size_t i = 1; i < p.options.words.size(); ++i) {
    const std::string& word = p.options.words[i];
    // Splits at the first equals sign, so a value may contain others. "Line=" is accepted here
    // with an empty value, which is left for ApplySetting to judge.
    const std::size_t eq = word.find('=');
    const std::string* key = nullptr;
    if (eq != std::string::npos) {
      for (const auto& k : SettingKeys()) {
        // Points at the listed spelling, not the typed one, so cdriver=Gerber is kept as CDriver
        // with the value Gerber and the exact comparison with "CDriver" below works. The pointer
        // is used after this loop, so the list of SettingKeys() must outlive it.
        if (EqualsNoCase(word.substr(0, eq), k)) key = &k;
      }
    }
    if (key == nullptr) {
      std::fputs(Tr(CLI_TEXT("outrig settings: '%1' is not KEY=VALUE with a known KEY\n\n%2"),
                    {ToConsole(word), UsageLines(*command.syntax)})
                     .c_str(),
                 stderr);
      return kExitUsage;
    }
    changes.emplace_back(*key, word.substr(eq + 1));
    driverChosen = driverChosen || *key == "CDriver";
  }
  const CommChoices choices = SettingChoices(driverChosen);
  for (const auto& [key, value] : changes) {
    // A fresh record for every change, so each value is judged alone and the order of the words
    // cannot matter. The record is dropped afterwards; the real change is made by ApplySettings
    // further down.
    CommSettings probe;
    // An empty string means the value was taken; otherwise it is the wording of what would be
    // accepted, which goes into the message.
    if (std::string accepted = ApplySetting(probe, key, value, choices); !accepted.empty()) {
      return Fail("settings", Tr(CLI_TEXT("%1: %2, not '%3'"), {key, Tr(ToConsole(accepted)), ToConsole(value)}),
                  kExitUsage);
    }
  }

  TerminalPrompter prompter(p.options.prompt);
  auto registry = OpenRegistry(p.options);
  if (int exit = LoadOrFail("settings", *registry); exit >= 0) return exit;
  DeviceEntry* found = FindDevice(*registry, p.options);
  if (found == nullptr) return Fail("settings", NoSuchDevice(*registry, p.options), kExitFailed);
  DeviceEntry device = *found;
  // Some devices may not have their settings changed at all; that is settled before the settings
  // are looked up.
  if (const manager::Result refused = manager::CheckSettingsChangeable(device); !refused.Ok()) {
    return Fail("settings", ToConsole(manager::MessageOf(refused)), kExitFailed);
  }
  CommSettings* record = GetDeviceCommSettings(*registry, &device);
  if (record == nullptr) {
    return Fail("settings",
                Tr(CLI_TEXT("the settings of %1 cannot be read from %2"),
                   {ToConsole(device.DisplayName()), ToConsole(registry->SpoolerFile)}),
                kExitFailed);
  }

  // Edited as a copy, so record still holds the old settings when both are handed to
  // ConfirmProperties.
  CommSettings edited = *record;
  // As the properties page takes them: a protocol's driver brings its handshakes.
  ApplySettings(edited, changes, choices);
  // The order of the values matters here: the settings before the change come first, then the
  // edited ones.
  const manager::SettingsEdit edit{*registry, device, *record, edited, choices};
  const manager::PropertiesConfirmed confirmed = manager::ConfirmProperties(&edit, &prompter);
  // Picked out from the other failures because FileRefusal has a message of its own about the
  // spooler file.
  if (confirmed.result.outcome == manager::Outcome::NotWritable) {
    return Fail("settings", FileRefusal(registry->SpoolerFile), kExitFailed);
  }
  if (!confirmed.result.Ok()) {
    return Fail("settings",
                Tr(CLI_TEXT("the settings of %1 were not saved: %2"),
                   {ToConsole(device.DisplayName()), ToConsole(manager::MessageOf(confirmed.result))}),
                kExitFailed);
  }
  // Success without a change is possible, for instance when nothing had to be saved; it is
  // reported as such and still ends with kExitOk.
  const bool changed = confirmed.changed;

  if (p.options.json) {
    // Both outputs print record and not edited, so they show what ConfirmProperties left in the
    // record.
    std::printf("{\"device\":%s,\"changed\":%s,\"settings\":%s}\n", JsonText(device.DisplayName()).c_str(),
                JsonBool(changed), SettingsJson(record).c_str());
  } else {
    std::fputs(Tr(changed ? CLI_TEXT("Changed the settings of %1.\n") : CLI_TEXT("No change to the settings of %1.\n"),
                  {ToConsole(device.DisplayName())})
                   .c_str(),
               stdout);
    PrintFields(SettingsFields(*record), "  ");
  }
  return kExitOk;
}

// ---- forget-unreachable ---------------------------------------------------------

int RunForgetUnreachable(const ParsedCommand& command) {
  Parsed p = Parse(command);
  if (p.exit >= 0) return p.exit;
  TerminalPrompter prompter(p.options.prompt);
  auto registry = OpenRegistry(p.options);
  if (int exit = LoadOrFail("forget-unreachable", *registry); exit >= 0) return exit;
  // Copied before the offer, because the removal works on the registry; the report below needs the
  // list as it was when the file was loaded.
  const std::vector<std::string> unreachable = DistinctNames(registry->UnreachableComputers);
  std::vector<std::string> removed;
  // Fills removed with the computers taken out. A failure is only remembered here, so that the
  // report still comes first and the error after it.
  const bool written = manager::OfferUnreachableRemoval(*registry, &prompter, &removed).Ok();
  if (p.options.json) {
    std::printf("{\"unreachable\":%s,\"removed\":%s}\n", JsonList(unreachable).c_str(), JsonList(removed).c_str());
  } else if (unreachable.empty()) {
    std::fputs(Tr(CLI_TEXT("Every computer answered; nothing to remove.\n")), stdout);
  } else {
    // Each computer that did not answer gets one line, removed or kept; declining a removal is no
    // error.
    for (const auto& name : unreachable) {
      bool gone = false;
      for (const auto& r : removed) gone = gone || r == name;
      std::fputs(Tr(gone ? CLI_TEXT("%1: removed\n") : CLI_TEXT("%1: kept\n"), {ToConsole(name)}).c_str(), stdout);
    }
  }
  if (!written) {
    return Fail("forget-unreachable",
                Tr(CLI_TEXT("a removal could not be written to %1%2"),
                   {ToConsole(registry->SpoolerFile), WhyNotWritten(registry->SpoolerFile)}),
                kExitFailed);
  }
  return kExitOk;
}

// Registered by its constructor when the program starts; nothing else refers to the object. It has
// no yes and no options, since RunList asks nothing.
const CommandRegistrar kList({
    .name = "list",
    .summary = CLI_TEXT("list the devices of a kind"),
    .description = CLI_TEXT("Lists the devices of a kind as the device manager shows them. Computers whose\n"
                            "devices could not be read are named on stderr.\n"),
    .options = {KindOption(), ConfigOption(), JsonOption()},
    .run = RunList,
});

const CommandRegistrar kShow({
    .name = "show",
    .summary = CLI_TEXT("show one device and its communication settings"),
    .operands = {"QUEUE"},
    .description = CLI_TEXT("Shows one device: its record and its communication settings.\n"),
    .options = {ComputerOption(), KindOption(), ConfigOption(), JsonOption()},
    .run = RunShow,
});

// Takes no yes and no options: RunDefault makes the change without a question.
const CommandRegistrar kDefault({
    .name = "default",
    .summary = CLI_TEXT("make a device the default of its kind"),
    .operands = {"QUEUE"},
    .description = CLI_TEXT("Makes a device the default of its kind and records it as the last used queue.\n"),
    .options = {ComputerOption(), KindOption(), ConfigOption(), JsonOption()},
    .run = RunDefault,
});

const CommandRegistrar kRemove({
    .name = "remove",
    .summary = CLI_TEXT("delete a device (and its share)"),
    .operands = {"QUEUE"},
    .description = CLI_TEXT("Deletes a device as the device manager does: after the confirmation, its network\n"
                            "share (for a shared device of this computer) and its entries in the spooler\n"
                            "configuration file. Its queue folder stays. The question's default answer is No.\n"
                            "When no default device is left, the device that takes its place in the list\n"
                            "becomes the default, as in the device manager.\n"),
    .options = {ComputerOption(), KindOption(), ConfigOption(), YesOption(), NoOption(), JsonOption()},
    .run = RunRemove,
});

// The keys and values in this text are for the reader only. SettingKeys and ApplySetting decide
// what is accepted, so a change there must be repeated here.
const CommandRegistrar kSettings({
    .name = "settings",
    .summary = CLI_TEXT("change a device's communication settings"),
    .operands = {"QUEUE", "KEY=VALUE..."},
    .description = CLI_TEXT(
        "Changes the communication settings of a device of this computer, as its properties\n"
        "page does, by the page's rules. KEY is one of:\n"
        "  Line=PORT  CDriver=DRIVER  Baud=9600|14400|19200|38400|57600|115200\n"
        "  Parity=None|Odd|Even  DataBits=7|8  StopBits=1|2\n"
        "  Dtr=on|off  Rts=on|off  CtsRts=on|off  XonXoff=on|off\n"
        "  TCPIPAddress=ADDRESS  TCPIPPort=1..65535\n"
        "  OUTPUT=FOLDER  NESTINGOUTPUT=FOLDER  TIME=1..9999  ALGO=Tessel2|TesselPro  EXE=*.mrk|*.dsp\n"
        "PORT: one of 'outrig ports', COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE:.\n"
        "DRIVER: HPGL-LIN, Gerber, Lectra, VantJet or one of 'outrig printers'.\n"
        "A changed CDriver also changes the device's server program.\n"),
    .options = {ComputerOption(), KindOption(), ConfigOption(), YesOption(), NoOption(), JsonOption()},
    .run = RunSettings,
});

// Takes no operand: the computers come from the registry's own list of those that did not answer,
// and the prompter settles which of them go.
const CommandRegistrar kForget({
    .name = "forget-unreachable",
    .summary = CLI_TEXT("offer to remove computers that did not answer"),
    .description = CLI_TEXT("Offers to remove each computer whose devices could not be read, as the device manager\n"
                            "does when it opens. The file is backed up to Zeq.bak first.\n"),
    .options = {KindOption(), ConfigOption(), YesOption(), NoOption(), JsonOption()},
    .run = RunForgetUnreachable,
});

}  // namespace
}  // namespace outrig::app
