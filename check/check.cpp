/*
 * Examines a spooler configuration file, with the folders, ports, shares and other computers it
 * refers to, and turns each inconsistency into a finding that may carry a repair as a list of
 * edits. RunChecks reads the file through FileChecks, gathers the outside facts from other
 * computers and Samba, and hands bytes and facts to Analyse, where a Checker walks a parsed View
 * and appends to one shared list of findings. Repairs are described here, not carried out.
 * FindAgain is the step before applying one: it takes the caller's lock, repeats the checks on the
 * file as it is then and returns the fresh finding. MakeDatedBackup stores the very bytes a report
 * was made from.
 */
#include "check/check.h"

#include "driver/comm_rules.h"
#include "driver/value_rules.h"
#include "check/spooler_view.h"
#include "check/port_health.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "config/folders.h"
#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "config/queue_folder_rule.h"
#include "net/net_api.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/ports/ports.h"
#include "text/cp1252.h"
#include "text/shown_text.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/spooler_format.h"

namespace outrig::check {
namespace {

using Op = Edit::Op;

// ---- what other computers and Samba say ------------------------------------------

struct RemoteFacts {
  bool gathered = false;
  std::vector<std::string> unreachable;                   // computer names
  std::vector<std::pair<std::string, std::string>> gone;  // computer, queue
  // computer, queue, key, value: a value of the other computer's file that
  // names a program or driver and is not a bare name.
  std::vector<std::tuple<std::string, std::string, std::string, std::string>> unsafe;
};

// When listed is false the list of shares says nothing, and Shares() then gives one note with the
// reason instead of calling each share missing.
struct ShareFacts {
  bool listed = false;
  std::string reason;  // why the shares could not be listed
  std::vector<ShareRecord> shares;
  std::vector<BrokenShare> broken;  // user shares Samba cannot read
  // Returns a pointer into shares, so it holds as long as this object is alive and its list
  // unchanged; null when no share has the name.
  const ShareRecord* Find(const std::string& name) const {
    for (const auto& s : shares) {
      if (SameShareName(s.name, name)) return &s;
    }
    return nullptr;
  }
};

// Skips computers that are named in [Computers] but have no section or no queues: there is nothing
// of theirs to compare, and asking them could cost a time-out.
bool IsRemoteComputerWithQueues(const Computer& c) { return c.hasSection && !c.local && !c.queues.empty(); }

// Asks each other computer for its own spooler file and compares it with the queues connected
// here. It runs apart from Checker because it may wait on the network, which lets FindAgain call
// it before taking the lock.
RemoteFacts GatherRemote(const View& view) {
  RemoteFacts facts;
  facts.gathered = true;
  std::vector<std::string> paths;
  for (const auto& c : view.Computers()) {
    // The name becomes part of a path, so a name that is not storable is left out here and again
    // in the loop below. The two conditions must stay alike, or a file would be opened that was
    // not fetched with the others.
    if (IsRemoteComputerWithQueues(c) && IsStorableDeviceName(c.name)) paths.push_back(zeq::RemoteSpoolerFile(c.name));
  }
  if (paths.empty()) return facts;
  // Every computer is asked at once: dead ones cost one time-out together.
  const platform::RemoteFetchScope fetched(paths);
  DeviceRegistry registry(std::string{});
  for (const auto& c : view.Computers()) {
    if (!IsRemoteComputerWithQueues(c) || !IsStorableDeviceName(c.name)) continue;
    const std::string path = zeq::RemoteSpoolerFile(c.name);
    // A computer whose file cannot be opened is recorded once and its queues are passed over.
    // Without the continue, each of them would be reported as gone although nothing is known about
    // it, and the repair for that would remove it.
    if (!platform::Files().CanOpenForReading(path)) {
      facts.unreachable.push_back(c.name);
      continue;
    }
    for (const auto& q : view.Queues()) {
      // Keys of RIP queues are skipped, so they are not looked for as devices in the other
      // computer's file.
      if (q.computer != c.name || q.isRipKey || !IsStorableQueueName(q.name)) continue;
      DeviceEntry entry(c.name, q.name, false, true, std::string());
      bool refused = false;
      // A load can fail for two reasons. If the queue was not refused it counts as gone; a refused
      // one is still there, so it goes on to the value check below, which can then name the value.
      if (!LoadRemoteDevice(registry, entry, &refused) && !refused) {
        facts.gone.emplace_back(c.name, q.name);
        continue;
      }
      // Reads the values straight from the other computer's file rather than from entry, so that a
      // value is reported as it stands there.
      const ProfileFile file(path);
      const std::string section = zeq::DeviceSection(c.name, q.name);
      for (const std::string& key : KeysNamingFiles()) {
        const std::string value = file.Read(section, key);
        if (!IsSafeValue(key, value)) facts.unsafe.emplace_back(c.name, q.name, key, value);
      }
    }
  }
  return facts;
}

// Asks Samba for both the readable and the broken shares. If the listing fails, reason is filled
// and Shares() stops before it looks at either list.
ShareFacts GatherShares(platform::CommandRunner* runner) {
  ShareFacts facts;
  CAPINetWIN_NT service(nullptr, runner);
  facts.listed = service.ListShares(facts.shares, &facts.reason);
  facts.broken = service.BrokenShares();
  return facts;
}

// ---- the checks -------------------------------------------------------------------

// Whether the device offers its queue to other computers.
bool SharedOnPurpose(const View& view, const Queue& q) {
  // Either key is enough: a device with DBFolderRemote but no Shared counts, and so does one
  // marked Shared without a remote folder, which Shares() reports as share-path-missing.
  return !view.Value(q.section, "DBFolderRemote").empty() || view.Value(q.section, "Shared") == zeq::kTrue;
}

// Gives the folder part of a path: "/spool/Zeq.ini" gives "/spool", "/Zeq.ini" gives "/" and
// "Zeq.ini" gives ".", so the result is never empty for a path that has a slash in front or none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Runs the checks over one parsed View and appends what it finds to the caller's list. It changes
// neither the view nor the disk. A null remote or shares means those facts were not asked for, and
// the checks that need them are left out.
class Checker {
 public:
  Checker(const Options& options, const View& view, const RemoteFacts* remote, const ShareFacts* shares,
          std::vector<Finding>& out)
      : options_(options), view_(view), remote_(remote), shares_(shares), out_(out) {}

  // The order here is the order of the findings in the report. Checks lean on each other: when a
  // value is missing, later ones stay silent because DevicesWhole has already reported it.
  void Run() {
    ComputersAgree();
    OneLocalComputer();
    QueuesHaveSections();
    OrphanSections();
    DevicesWhole();
    RipQueues();
    Defaults();
    LastComputerQueue();
    NamesByCase();
    QueueFolders();
    SharedQueueFolders();
    StoredValues();
    DriverFiles();
    ProgramNames();
    if (options_.ports) Ports();
    if (shares_) Shares();
    if (remote_) Remote();
  }

 private:
  // A repair makes or shares a folder only as the one queue-folder rule
  // allows (never a home folder, a folder above one or a system folder,
  // whatever the file says: an imported DBFolder=$HOME with Shared=TRUE).
  // Its question names the exact folder, so the user's own yes to it is
  // their word for that folder; a blanket --yes is not.
  QueueFolderVerdict RepairMay(const std::string& folder) const {
    const std::size_t slash = options_.spoolerFile.rfind('/');
    const std::string spoolerFolder =
        slash == std::string::npos ? std::string() : options_.spoolerFile.substr(0, slash);
    return MayMakeQueueFolder(folder, folder, spoolerFolder);
  }

  // A finding whose message is `pattern` (English, marked SHOWN_TEXT) with
  // its %1 ... filled.
  Finding& Add(const char* id, Severity severity, const char* pattern, std::vector<std::string> values) {
    // The returned reference points into the vector out_, and the next Add may move its elements.
    // A caller must finish filling the finding, its fix included, before it adds another.
    Finding f;
    f.id = id;
    f.severity = severity;
    f.phrase = {pattern, std::move(values)};
    f.message = f.phrase.Filled();
    out_.push_back(std::move(f));
    return out_.back();
  }
  // Builds the text and edits of a repair but does not attach or run it. The sections its file
  // edits touch must be entered on the finding with Name, or FindAgain refuses the repair.
  static Fix Repair(const char* pattern, std::vector<std::string> values, std::vector<Edit> edits) {
    Fix fix;
    fix.phrase = {pattern, std::move(values)};
    fix.summary = fix.phrase.Filled();
    fix.edits = std::move(edits);
    return fix;
  }
  // Records the sections a repair may touch. FindAgain compares each file edit with this list and
  // answers OutsideSections for one that is not on it. Names are compared without case, so
  // "[general]" is not entered beside "[General]".
  static void Name(Finding& f, std::initializer_list<std::string> sections) {
    for (const auto& s : sections) {
      if (std::none_of(f.sections.begin(), f.sections.end(),
                       [&](const std::string& o) { return EqualsNoCase(o, s); })) {
        f.sections.push_back(s);
      }
    }
  }
  static std::string Display(const Queue& q) { return zeq::NetworkName(q.computer, q.name); }

  // The devices most checks work on: local queues whose section has a Type other than Rip. A queue
  // without Type is left out, since QueuesHaveSections reports it. The pointers lead into the view
  // and need it alive.
  std::vector<const Queue*> LocalDevices() const {
    std::vector<const Queue*> out;
    for (const auto& q : view_.Queues()) {
      if (q.local && !q.isRipKey && !q.type.empty() && !EqualsNoCase(q.type, zeq::kRip)) out.push_back(&q);
    }
    return out;
  }

  // The edits that take a listed queue out of the file the way RemoveDevice
  // does: its key, its computer when it was the last, its sections, and the
  // default section that names it.
  void RemoveQueueEdits(Finding& f, const Queue& q) {
    // f.fix must already hold a repair, because the edits are appended to it. Callers therefore
    // assign a Repair with an empty edit list first.
    const std::string computerSection = zeq::ComputerSection(q.computer);
    std::vector<Edit>& edits = f.fix->edits;
    edits.push_back({Op::DeleteKey, computerSection, q.name, "", ""});
    Name(f, {computerSection});
    // Counts the queues that would stay under the computer, RIP keys included. Names that differ
    // only in case are taken as the same key and not counted. With Q1 and Q2 listed, removing Q1
    // leaves 1 and the computer stays; with Q1 alone it leaves 0, and its section and its key in
    // [Computers] go too.
    std::size_t remaining = 0;
    for (const auto& other : view_.Queues()) {
      if (other.computer == q.computer && !EqualsNoCase(other.name, q.name)) ++remaining;
    }
    if (remaining == 0) {
      edits.push_back({Op::DeleteSection, computerSection, "", "", ""});
      edits.push_back({Op::DeleteKey, zeq::kComputers, q.computer, "", ""});
      Name(f, {zeq::kComputers});
    }
    if (q.hasSection) {
      edits.push_back({Op::DeleteSection, q.section, "", "", ""});
      Name(f, {q.section});
    }
    // A default section that names the removed queue would point at nothing afterwards, so it is
    // deleted in the same repair. Both names must match exactly.
    for (const char* def : {zeq::kDefault, zeq::kDefaultPrinter, zeq::kDefaultEngrave}) {
      if (view_.Value(def, "Computer") == q.computer && view_.Value(def, "Queue") == q.name) {
        edits.push_back({Op::DeleteSection, def, "", "", ""});
        Name(f, {def});
      }
    }
  }

  // Compares [Computers] with the computer sections in both directions. A listed computer without
  // queues is a warning, and its entry is removed. An unlisted one with queues is an error,
  // because its devices are hidden, and the repair adds it. A section that is neither listed nor
  // has queues gives no finding.
  void ComputersAgree() {
    for (const auto& c : view_.Computers()) {
      const std::string section = zeq::ComputerSection(c.name);
      if (c.listed && (!c.hasSection || c.queues.empty())) {
        Finding& f =
            Add("computer-without-queues", Severity::Warning,
                c.hasSection
                    ? SHOWN_TEXT("Core", "computer '%1' is listed in [Computers] but its section [%2] lists no queue")
                    : SHOWN_TEXT("Core", "computer '%1' is listed in [Computers] but has no section [%2]"),
                {c.name, section});
        f.section = zeq::kComputers;
        f.key = c.name;
        Name(f, {zeq::kComputers});
        f.fix = Repair(c.hasSection ? SHOWN_TEXT("Core", "remove '%1' from [Computers] and its empty section")
                                    : SHOWN_TEXT("Core", "remove '%1' from [Computers]"),
                       {c.name}, {{Op::DeleteKey, zeq::kComputers, c.name, "", ""}});
        // The section exists but lists nothing, so it is deleted together with the entry; left
        // behind, it would be a computer section that [Computers] does not name.
        if (c.hasSection) {
          f.fix->edits.push_back({Op::DeleteSection, section, "", "", ""});
          Name(f, {section});
        }
      } else if (!c.listed && !c.queues.empty()) {
        // Devices with a queue folder of their own are this computer's:
        // another computer's definitions never carry DBFolder.
        bool local = !view_.ThisComputer().empty() && EqualsNoCase(view_.ThisComputer(), c.name);
        for (const auto& q : view_.Queues()) {
          if (q.computer == c.name && q.hasSection && view_.Has(q.section, "DBFolder")) local = true;
        }
        Finding& f =
            Add("computer-not-listed", Severity::Error,
                SHOWN_TEXT("Core",
                           "section [%1] lists queues but [Computers] does not name '%2': its devices are not shown"),
                {section, c.name});
        f.section = section;
        Name(f, {zeq::kComputers});
        // The entry for another computer gets an empty value, as in "PC2=", while this one gets
        // the Local mark.
        const std::string value = local ? zeq::kLocal : "";
        f.fix = Repair(local ? SHOWN_TEXT("Core", "list '%1' in [Computers] as this computer")
                             : SHOWN_TEXT("Core", "list '%1' in [Computers] as another computer"),
                       {c.name}, {{Op::SetValue, zeq::kComputers, c.name, value, ""}});
      }
    }
  }

  // One computer is this one: a second marked Local holds this computer's
  // devices under another name, and Windows peers see two computers.
  void OneLocalComputer() {
    // Each further computer is reported against the first: with A, B and C marked Local the
    // findings are A with B and A with C. None carries a repair, since the file does not tell
    // which name is the right one.
    std::vector<std::string> local;
    for (const auto& c : view_.Computers()) {
      if (c.listed && view_.Value(zeq::kComputers, c.name) == zeq::kLocal) local.push_back(c.name);
    }
    for (std::size_t i = 1; i < local.size(); ++i) {
      Finding& f = Add(
          "second-local-computer", Severity::Warning,
          SHOWN_TEXT("Core", "computers '%1' and '%2' are both marked Local in [Computers]: one computer is this one"),
          {local[0], local[i]});
      f.section = zeq::kComputers;
      f.key = local[i];
    }
  }

  // Finds queues that are listed but not described. A local one is an error with a repair that
  // removes it. A connected one is a warning without a repair, as its definition belongs to
  // another computer. RIP keys are left to RipQueues.
  void QueuesHaveSections() {
    for (const auto& q : view_.Queues()) {
      if (q.isRipKey) continue;
      if (q.local && q.type.empty()) {
        Finding& f = Add(
            "queue-without-device", Severity::Error,
            q.hasSection
                ? SHOWN_TEXT(
                      "Core",
                      "queue '%1' of [%2] has a section [%3] without Type: it is not shown and cannot be removed")
                : SHOWN_TEXT("Core", "queue '%1' of [%2] has no section [%3]: it is not shown and cannot be removed"),
            {q.name, zeq::ComputerSection(q.computer), q.section});
        f.device = Display(q);
        f.section = zeq::ComputerSection(q.computer);
        f.key = q.name;
        // Starts with no edits; RemoveQueueEdits fills them in, and it needs the fix to be there.
        f.fix = Repair(SHOWN_TEXT("Core", "remove the queue '%1' from the file"), {q.name}, {});
        RemoveQueueEdits(f, q);
      } else if (!q.local && q.type.empty()) {
        Finding& f = Add(
            "remote-definition-missing", Severity::Warning,
            SHOWN_TEXT("Core",
                       "connected queue %1 has no definition [%2] in this file: the spooler here cannot describe it"),
            {Display(q), q.section});
        f.device = Display(q);
        f.section = zeq::ComputerSection(q.computer);
        f.key = q.name;
      }
    }
  }

  // Collects the upper-case names of the sections that some queue accounts for, then reports the
  // device sections outside that set. Other sections, such as [General], do not pass
  // IsDeviceSectionName and are left alone.
  void OrphanSections() {
    std::set<std::string> referenced;
    auto fold = [](const std::string& s) { return text::ToUpper(s); };
    for (const auto& q : view_.Queues()) {
      referenced.insert(fold(q.section));
      const std::string rip = q.hasSection ? view_.Value(q.section, "RipQueue") : std::string();
      // A section named by RipQueue counts as used even if the computer's section does not list
      // it. RipQueues repairs that by listing it, and deleting the section here would work against
      // that repair.
      if (!rip.empty()) referenced.insert(fold(zeq::DeviceSection(q.computer, rip)));
    }
    for (const auto& s : view_.Sections()) {
      if (!IsDeviceSectionName(s) || referenced.count(fold(s))) continue;
      Finding& f = Add("orphan-section", Severity::Warning,
                       SHOWN_TEXT("Core", "section [%1] belongs to no listed queue: nothing reads or removes it"), {s});
      f.section = s;
      Name(f, {s});
      f.fix = Repair(SHOWN_TEXT("Core", "delete the section [%1]"), {s}, {{Op::DeleteSection, s, "", "", ""}});
    }
  }

  // Works out which keys a device must have from its type and its port, and reports the absent
  // ones in a single finding. There is no repair, because the missing values cannot be derived
  // from the file.
  void DevicesWhole() {
    for (const Queue* q : LocalDevices()) {
      const bool print = EqualsNoCase(q->type, zeq::kPrint);
      if (!print && !EqualsNoCase(q->type, zeq::kPlot) && !EqualsNoCase(q->type, zeq::kEngrave)) {
        Finding& f =
            Add("device-type-unknown", Severity::Warning,
                SHOWN_TEXT("Core", "device %1 has Type '%2', not Plot, Print or Engrave"), {Display(*q), q->type});
        f.device = Display(*q);
        f.section = q->section;
        f.key = "Type";
        // Without a known type the needed keys cannot be told, so the device gets this one finding
        // and no list of missing keys.
        continue;
      }
      std::vector<std::string> needed = {"DBFolder", "DriverName", "MachineModel", "Server", "Line", "CDriver"};
      if (print) needed.insert(needed.end(), {"ModelPath", "RipQueue"});
      const std::string line = view_.Value(q->section, "Line");
      // If Line itself is absent it is reported as missing, and no keys of a particular port are
      // asked for on top of it.
      if (view_.Has(q->section, "Line")) {
        const PortKindWord port = PortOf(line);
        if (port == PortKindWord::Network) {
          needed.insert(needed.end(), {"TCPIPAddress", "TCPIPPort"});
        } else if (port == PortKindWord::Scsi) {
          needed.insert(needed.end(), {"SCSIAutoScan", "SCSIAdapterNum", "SCSIPrinterID"});
        } else {
          // A Plot device on "FILE:" needs TargetDescription and also the eight serial settings,
          // as this branch does not tell a file from a COM port. A Print device on "COM2:" needs
          // none of the eight.
          if (line == "FILE:") needed.push_back("TargetDescription");
          if (!print) {
            needed.insert(needed.end(), {"Baud", "Parity", "DataBits", "StopBits", "Dtr", "Rts", "CtsRts", "XonXoff"});
          }
        }
      }
      std::string missing;
      for (const auto& key : needed) {
        // Null means the key is absent, which is a fault for each needed key; an empty value is
        // one just for the keys listed below.
        const std::string* v = view_.Find(q->section, key);
        // Values that name things must not be empty; switches, the
        // communication driver and port of a LAN printer and a Print
        // device's model path (which adding leaves empty) may be.
        const bool mustHaveText =
            key == "DBFolder" || key == "DriverName" || key == "MachineModel" || key == "Server" || key == "RipQueue";
        if (v == nullptr || (mustHaveText && v->empty())) missing += (missing.empty() ? "" : ", ") + key;
      }
      if (missing.empty()) continue;
      Finding& f = Add("device-incomplete", Severity::Error, SHOWN_TEXT("Core", "%1 device %2 lacks %3 in [%4]"),
                       {q->type, Display(*q), missing, q->section});
      f.device = Display(*q);
      f.section = q->section;
      // The finding points at the first missing key: "DBFolder, Server" gives "DBFolder". Without
      // a comma, find returns npos and substr keeps the whole name.
      f.key = missing.substr(0, missing.find(','));
    }
  }

  enum class PortKindWord { Network, Scsi, Other };
  // The words are compared exactly, case included. Whatever matches none of them, such as "COM2:",
  // "LPT1:", "FILE:" or an empty line, is Other.
  static PortKindWord PortOf(const std::string& line) {
    if (line == "TCP/IP" || line == "Ethernet to Parallel") return PortKindWord::Network;
    if (line == "SCSI") return PortKindWord::Scsi;
    return PortKindWord::Other;
  }

  // A Print device needs its RIP queue in two places: a key in the computer's section and a
  // section with Type, Server and DBFolder. Each absent piece becomes one SetValue, so the repair
  // completes what is there and leaves present Server and DBFolder values as they are.
  void RipQueues() {
    for (const Queue* q : LocalDevices()) {
      if (!EqualsNoCase(q->type, zeq::kPrint)) continue;
      const std::string rip = view_.Value(q->section, "RipQueue");
      if (rip.empty() || !IsStorableQueueName(rip)) continue;  // device-incomplete says so
      const std::string computerSection = zeq::ComputerSection(q->computer);
      const std::string ripSection = zeq::DeviceSection(q->computer, rip);
      std::vector<Edit> edits;
      const bool unlisted = !view_.Has(computerSection, rip);
      bool sectionShort = false;
      if (unlisted) edits.push_back({Op::SetValue, computerSection, rip, zeq::kRip, ""});
      // When RipQueue names the device itself, the RIP section is the device's own section.
      // Writing Type there would turn the Print device into a RIP queue, so just the listing is
      // checked.
      if (!EqualsNoCase(rip, q->name)) {
        struct Want {
          const char* key;
          std::string value;
        };
        const std::vector<Want> wants = {
            {"Type", zeq::kRip}, {"Server", zeq::kRipServer}, {"DBFolder", view_.Value(q->section, "DBFolder")}};
        for (const auto& w : wants) {
          // Type is also replaced when it has another value; Server and DBFolder merely have to be
          // present. The DBFolder written is the one of the Print device.
          if (!view_.Find(ripSection, w.key) ||
              (std::string_view(w.key) == "Type" && !EqualsNoCase(view_.Value(ripSection, w.key), zeq::kRip))) {
            edits.push_back({Op::SetValue, ripSection, w.key, w.value, ""});
            sectionShort = true;
          }
        }
      }
      if (edits.empty()) continue;
      const bool hasSection = view_.HasSection(ripSection);
      // The message depends on what is wrong: the listing, the section, or both, and whether the
      // section exists at all. Listed with a section lacking Server gives "is not whole"; unlisted
      // with no section gives the last text. All four values are passed each time, and a pattern
      // uses the ones it names.
      const char* pattern =
          !sectionShort ? SHOWN_TEXT("Core", "RIP queue '%1' of Print device %2: [%3] does not list it")
          : !unlisted
              ? (hasSection ? SHOWN_TEXT("Core", "RIP queue '%1' of Print device %2: its section [%4] is not whole")
                            : SHOWN_TEXT("Core", "RIP queue '%1' of Print device %2: it has no section [%4]"))
          : hasSection
              ? SHOWN_TEXT("Core",
                           "RIP queue '%1' of Print device %2: [%3] does not list it and its section [%4] is not whole")
              : SHOWN_TEXT("Core",
                           "RIP queue '%1' of Print device %2: [%3] does not list it and it has no section [%4]");
      Finding& f = Add("rip-queue-missing", Severity::Error, pattern, {rip, Display(*q), computerSection, ripSection});
      f.device = Display(*q);
      f.section = q->section;
      f.key = "RipQueue";
      // The edits may touch the computer's section and the RIP queue's, so both are named here.
      Name(f, {computerSection, ripSection});
      f.fix = Repair(SHOWN_TEXT("Core", "write the RIP queue '%1' as adding the device does"), {rip}, std::move(edits));
    }
  }

  // The listed device of `kind` whose names match; `exact` false ignores case.
  std::vector<const Queue*> DevicesNamed(const std::string& kind, const std::string& computer, const std::string& queue,
                                         bool exact) const {
    std::vector<const Queue*> out;
    for (const auto& q : view_.Queues()) {
      if (q.isRipKey) continue;
      // A connected queue may have no definition in this file. The kind given beside its name in
      // the computer's section then stands in for Type.
      const std::string type = q.type.empty() ? q.listed : q.type;
      if (!EqualsNoCase(type, kind)) continue;
      const bool match = exact ? q.computer == computer && q.name == queue
                               : EqualsNoCase(q.computer, computer) && EqualsNoCase(q.name, queue);
      if (match) out.push_back(&q);
    }
    return out;
  }

  // Each default section must name, letter for letter, a listed device of its kind. A section that
  // is absent is fine. If it is present and names none, the repair either corrects the spelling or
  // deletes the section.
  void Defaults() {
    const std::pair<const char*, const char*> kinds[] = {
        {zeq::kDefault, zeq::kPlot}, {zeq::kDefaultPrinter, zeq::kPrint}, {zeq::kDefaultEngrave, zeq::kEngrave}};
    for (const auto& [section, kind] : kinds) {
      if (!view_.HasSection(section)) continue;
      const std::string computer = view_.Value(section, "Computer");
      const std::string queue = view_.Value(section, "Queue");
      if (!DevicesNamed(kind, computer, queue, true).empty()) continue;
      // A second search without case tells a misspelling from a lost device. With [Default] naming
      // "queue1" and one Plot device "Queue1", the repair writes "Queue1". With both "Queue1" and
      // "QUEUE1" in the file the choice is open, so the section is deleted instead.
      const auto near = DevicesNamed(kind, computer, queue, false);
      Finding& f =
          Add("default-dangling", Severity::Warning,
              near.size() == 1
                  ? SHOWN_TEXT("Core", "[%1] names '%2', which is no %3 device of this file (%4 differs only in case)")
                  : SHOWN_TEXT("Core", "[%1] names '%2', which is no %3 device of this file"),
              {section, zeq::NetworkName(computer, queue), kind, near.size() == 1 ? Display(*near[0]) : std::string()});
      f.section = section;
      f.key = "Queue";
      Name(f, {section});
      if (near.size() == 1 && IsStorableDeviceName(computer) && IsStorableQueueName(queue)) {
        f.fix = Repair(SHOWN_TEXT("Core", "make %1 the default as spelled in the file"), {Display(*near[0])},
                       {{Op::SetValue, section, "Computer", near[0]->computer, ""},
                        {Op::SetValue, section, "Queue", near[0]->name, ""}});
      } else {
        f.fix = Repair(SHOWN_TEXT("Core", "delete [%1] (no default %2 device)"), {section, kind},
                       {{Op::DeleteSection, section, "", "", ""}});
      }
    }
  }

  // LastComputerQueue should name the default device of its kind. An absent or empty value needs
  // nothing. A value naming no device is emptied; one naming a device that is not the default is
  // set to the default, or emptied if there is none.
  void LastComputerQueue() {
    const std::string* last = view_.Find(zeq::kGeneral, "LastComputerQueue");
    if (last == nullptr || last->empty()) return;
    const std::string& value = *last;
    const Queue* named = nullptr;
    for (const auto& q : view_.Queues()) {
      if (!q.isRipKey && zeq::NetworkName(q.computer, q.name) == value) named = &q;
    }
    auto edit = [&](const std::string& to) { return Edit{Op::SetValue, zeq::kGeneral, "LastComputerQueue", to, ""}; };
    if (named == nullptr) {
      Finding& f =
          Add("last-queue-dangling", Severity::Warning,
              SHOWN_TEXT("Core", "[General] LastComputerQueue names '%1', which is no device of this file"), {value});
      f.section = zeq::kGeneral;
      f.key = "LastComputerQueue";
      Name(f, {zeq::kGeneral});
      f.fix = Repair(SHOWN_TEXT("Core", "empty LastComputerQueue"), {}, {edit("")});
      return;
    }
    const std::string type = named->type.empty() ? named->listed : named->type;
    const std::string section = zeq::DefaultSectionOf(type);
    // A kind that has no default section gives nothing to compare with.
    if (section.empty()) return;
    const std::string defComputer = view_.Value(section, "Computer");
    const std::string defQueue = view_.Value(section, "Queue");
    if (defComputer == named->computer && defQueue == named->name) return;
    // The default is used as the new value just when it names a listed device of the same kind.
    // Otherwise this repair would replace one wrong name by another that Defaults() reports as
    // dangling.
    const bool hasDefault = !DevicesNamed(type, defComputer, defQueue, true).empty();
    const std::string to = hasDefault ? zeq::NetworkName(defComputer, defQueue) : std::string();
    Finding& f = Add(
        "last-queue-not-default", Severity::Warning,
        hasDefault ? SHOWN_TEXT("Core", "[General] LastComputerQueue names '%1', but the default %2 device is '%3'")
                   : SHOWN_TEXT("Core", "[General] LastComputerQueue names '%1', but the default %2 device is none"),
        {value, type, to});
    f.section = zeq::kGeneral;
    f.key = "LastComputerQueue";
    f.device = Display(*named);
    Name(f, {zeq::kGeneral});
    f.fix = Repair(hasDefault ? SHOWN_TEXT("Core", "set LastComputerQueue to '%1'")
                              : SHOWN_TEXT("Core", "empty LastComputerQueue"),
                   {to}, {edit(to)});
  }

  // Each device whose name an earlier one has, case ignored, is told with
  // the first of them; the names seen are kept by their upper case.
  void NamesByCase() {
    std::unordered_map<std::string, const Queue*> first;
    for (const Queue* device : LocalDevices()) {
      // The first holder of a name stays in the map, so for Plot, PLOT and plot the second and the
      // third are each reported with Plot.
      const auto [seen, isNew] = first.try_emplace(text::ToUpper(device->name), device);
      if (isNew) continue;
      Finding& f =
          Add("names-differ-by-case", Severity::Warning,
              SHOWN_TEXT("Core",
                         "devices %1 and %2 differ only in case: Windows computers see one queue and one share name"),
              {Display(*seen->second), Display(*device)});
      f.device = Display(*device);
      f.section = device->section;
    }
  }

  bool SharedOnPurpose(const Queue& q) const { return check::SharedOnPurpose(view_, q); }

  // Checks the queue folder of each local device, from the form of the path through links and
  // existence to its permissions. The tests are one chain, so a device gets at most one finding
  // here, and a later test can count on the earlier ones having passed.
  void QueueFolders() {
    auto& files = platform::Files();
    // Folders that a shared device uses are open on purpose, also for a
    // device of the same folder that is not shared.
    std::set<std::string> sharedFolders;
    for (const Queue* q : LocalDevices()) {
      // Text in the spooler file is Cp1252, while paths for the file system are UTF-8. The set
      // holds converted paths, so it must be searched with path and not with folder.
      if (SharedOnPurpose(*q)) sharedFolders.insert(text::Cp1252ToUtf8(view_.Value(q->section, "DBFolder")));
    }
    for (const Queue* q : LocalDevices()) {
      const std::string folder = view_.Value(q->section, "DBFolder");
      if (folder.empty()) continue;  // device-incomplete says so
      const std::string path = text::Cp1252ToUtf8(folder);
      Finding* f = nullptr;
      // A local path starts with a slash and has no backslash, so "C:\spool" and "spool/q" both
      // end here.
      if (folder[0] != '/' || folder.find('\\') != std::string::npos) {
        f = &Add("queue-folder-unusable", Severity::Error,
                 SHOWN_TEXT("Core", "queue folder '%1' of %2 is not a local folder path"), {folder, Display(*q)});
      } else if (files.CheckLinks(path) == platform::FileError::UnsafeLink) {
        // The jobs would go, and a share would point, where another user chose.
        f = &Add("queue-folder-link", Severity::Error,
                 SHOWN_TEXT("Core",
                            "queue folder '%1' of %2 is reached through a symbolic link of another user in a folder "
                            "others may write: it is not followed"),
                 {folder, Display(*q)});
      } else if (!files.Exists(path)) {
        f = &Add("queue-folder-missing", Severity::Error, SHOWN_TEXT("Core", "queue folder '%1' of %2 does not exist"),
                 {folder, Display(*q)});
        if (const QueueFolderVerdict may = RepairMay(folder); may.allowed) {
          // Owner-only unless shared, as the name page makes it.
          std::vector<Edit> edits = {{Op::MakeFolder, "", "", "", path}};
          // The folder has to exist before its permissions can be narrowed, so this edit comes
          // after MakeFolder. A shared device's folder is left without it, since other users have
          // to reach it.
          if (!SharedOnPurpose(*q)) edits.push_back({Op::CloseToOthers, "", "", "", path});
          f->fix = Repair(SHOWN_TEXT("Core", "make the folder '%1'"), {folder}, std::move(edits));
          f->fix->needsOwnAnswer = may.onUsersWord;
        } else {
          // Why no repair is offered.
          f->advice = may.reason;
        }
      } else if (!files.IsFolder(path)) {
        f = &Add("queue-folder-unusable", Severity::Error,
                 SHOWN_TEXT("Core", "queue folder '%1' of %2 is not a folder"), {folder, Display(*q)});
      } else if (files.IsReadOnly(path)) {
        f = &Add("queue-folder-read-only", Severity::Error,
                 SHOWN_TEXT("Core", "queue folder '%1' of %2 cannot be written: jobs cannot be placed"),
                 {folder, Display(*q)});
        f->fix = Repair(SHOWN_TEXT("Core", "let its owner write the folder '%1'"), {folder},
                        {{Op::MakeWritable, "", "", "", path}});
      } else if (const platform::FileStamp st = files.Stat(path);
                 !SharedOnPurpose(*q) && !sharedFolders.contains(path) && path != FolderOf(options_.spoolerFile) &&
                 (st.mode & 0055) != 0) {
        // Queue folders made before they were made owner-only: another
        // account reads the jobs here, and a network user through the
        // spooler folder's share ZEQ when the folder lies in it. (The
        // spooler folder itself stays readable: peers read the file there.)
        f = &Add("queue-folder-readable", Severity::Warning,
                 SHOWN_TEXT("Core",
                            "queue folder '%1' of %2 is not shared, yet other users may read its jobs (on this "
                            "computer, and over the network where the spooler folder is shared)"),
                 {folder, Display(*q)});
        // Only the owner of a folder may change its mode, so for a folder of another account the
        // finding has no repair.
        if (st.ours) {
          f->fix = Repair(SHOWN_TEXT("Core", "let only its owner into the folder '%1'"), {folder},
                          {{Op::CloseToOthers, "", "", "", path}});
        }
      }
      // No test matched, so the folder is as it should be and there is nothing to fill in.
      if (f == nullptr) continue;
      f->device = Display(*q);
      f->section = q->section;
      f->key = "DBFolder";
      f->path = path;
    }
  }

  // The values of each device of this computer by the rules `outrig
  // settings`, the pages and the import apply: one the device cannot work
  // with is a warning, one the page does not offer now a note.
  void StoredValues() {
    for (const Queue* q : LocalDevices()) {
      for (const std::string& key : view_.Keys(q->section)) {
        const std::string value = view_.Value(q->section, key);
        const ValueVerdict verdict = StoredValueVerdict(key, value);
        // An empty accepted means the rules have nothing against the value; otherwise it is the
        // text saying what is accepted, which becomes %4 of the message.
        if (verdict.accepted.empty()) continue;
        Finding& f =
            Add(verdict.unusable ? "value-unusable" : "value-not-offered",
                verdict.unusable ? Severity::Warning : Severity::Note,
                verdict.unusable
                    ? SHOWN_TEXT("Core", "%1 of %2 is '%3': the device cannot work with it; it must be %4")
                    : SHOWN_TEXT("Core",
                                 "%1 of %2 is '%3', which the communication page does not offer now (%4); it is kept"),
                {key, Display(*q), value, verdict.accepted});
        f.device = Display(*q);
        f.section = q->section;
        f.key = key;
      }
    }
  }

  // Two devices whose jobs go into one folder would take each other's jobs.
  void SharedQueueFolders() {
    std::unordered_map<std::string, const Queue*> first;
    for (const Queue* q : LocalDevices()) {
      // Trailing slashes are cut so that "/q/a/" and "/q/a" count as one folder; a lone "/" stays
      // as it is. Letter case is kept, because it tells folders apart here.
      std::string folder = view_.Value(q->section, "DBFolder");
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      if (folder.empty()) continue;
      const auto [seen, isNew] = first.try_emplace(folder, q);
      if (isNew) continue;
      Finding& f = Add("queue-folder-shared", Severity::Warning,
                       SHOWN_TEXT("Core", "devices %1 and %2 share the queue folder '%3': their jobs would mix"),
                       {Display(*seen->second), Display(*q), folder});
      f.device = Display(*q);
      f.section = q->section;
      f.key = "DBFolder";
      f.path = text::Cp1252ToUtf8(folder);
    }
  }

  // Finds the folder by kind: Engrave drivers have one of their own, and for the others
  // "/spool/Zeq.ini" leads to "/spool/CommDrivers".
  std::string DriverFolder(const std::string& kind) const {
    if (EqualsNoCase(kind, zeq::kEngrave)) return EngraveDriversFolder();
    // The driver files live beside the spooler file they belong to.
    const std::size_t slash = options_.spoolerFile.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : options_.spoolerFile.substr(0, slash);
    return folder + "/CommDrivers";
  }

  void DriverFiles() {
    for (const Queue* q : LocalDevices()) {
      if (!EqualsNoCase(q->type, zeq::kPlot) && !EqualsNoCase(q->type, zeq::kEngrave)) continue;
      const std::string driver = view_.Value(q->section, "DriverName");
      // The name is put into a path, so one that is empty or not a bare file name is not looked up
      // at all.
      if (driver.empty() || !IsBareFileName(driver)) continue;
      const std::string path = DriverFolder(q->type) + "/" + text::Cp1252ToUtf8(driver) + ".cnf";
      if (platform::Files().CanOpenForReading(path)) continue;
      // A protocol's own driver works without a file: the add and the
      // properties then take the page's settings, not a model's defaults.
      const bool builtIn = IsBuiltInDriver(driver);
      // How serious this is depends on the driver: a built-in one works without the file and gives
      // a note, another gives a warning.
      Finding& f = Add("driver-file-missing", builtIn ? Severity::Note : Severity::Warning,
                       builtIn ? SHOWN_TEXT("Core",
                                            "driver '%1' of %2 has no driver file '%3': the device uses its "
                                            "protocol's own settings; a driver file from the device's maker "
                                            "would add its model's defaults")
                               : SHOWN_TEXT("Core", "driver '%1' of %2 has no readable driver file '%3'"),
                       {driver, Display(*q), text::Utf8ToCp1252(path).value_or(path)});
      f.device = Display(*q);
      f.section = q->section;
      f.key = "DriverName";
      f.path = path;
    }
  }

  // What stands between this user and the port of each local device.
  void Ports() {
    const platform::PortList ports = platform::ListPorts();
    // If the ports cannot be listed, nothing is said about them: the notes would have no list to
    // rest on.
    if (!ports.ok) return;
    const std::string root = platform::PortsRoot();
    for (const Queue* q : LocalDevices()) {
      const std::string line = view_.Value(q->section, "Line");
      // Needs a COM or LPT prefix, in either case, and at least one more character: "COM2:" and
      // "lpt1" pass, while "COM", "FILE:" and "TCP/IP" do not.
      const bool port = (line.size() > 3 && (text::EqualsNoCase(line.substr(0, 3), "COM") ||
                                             text::EqualsNoCase(line.substr(0, 3), "LPT")));
      if (!port) continue;
      for (const PortNote& n : InspectPort(line, ports, root).notes) {
        Finding& f = Add(n.id, n.severity, n.message.pattern.c_str(), n.message.values);
        f.advice = n.advice;
        f.device = Display(*q);
        f.section = q->section;
        f.key = "Line";
      }
    }
  }

  // Looks at connected queues as well as local ones, since a definition of another computer kept
  // in this file can name a program too. It reports but offers no repair, because the right name
  // cannot be derived.
  void ProgramNames() {
    for (const auto& q : view_.Queues()) {
      if (q.isRipKey || !q.hasSection) continue;
      for (const std::string& key : KeysNamingFiles()) {
        const std::string value = view_.Value(q.section, key);
        if (IsSafeValue(key, value)) continue;
        const bool program = UseOfValue(key) == ValueUse::Program;
        Finding& f = Add("unsafe-name", Severity::Error,
                         program ? SHOWN_TEXT("Core", "%1 of %2 is '%3', not a bare program name: it is never used")
                                 : SHOWN_TEXT("Core", "%1 of %2 is '%3', not a bare file name: it is never used"),
                         {key, Display(q), value});
        f.device = Display(q);
        f.section = q.section;
        f.key = key;
      }
    }
  }

  // Compares the shares Samba reports with the shared devices, then checks the share of the
  // spooler folder itself, which other computers need to read the file.
  void Shares() {
    // Without a list, each share would look missing and come with a repair that adds it, so this
    // check ends after one note.
    if (!shares_->listed) {
      // Samba is asked only when a device is shared, so the note always concerns one.
      Add("shares-unknown", Severity::Note,
          shares_->reason.empty()
              ? SHOWN_TEXT("Core",
                           "the shares of this computer could not be listed, so the shared queues were not checked")
              : SHOWN_TEXT(
                    "Core",
                    "the shares of this computer could not be listed, so the shared queues were not checked: %1"),
          {shares_->reason});
      return;
    }
    // Someone's share that Samba cannot read: named, and no reason to
    // refuse a share of ours.
    for (const BrokenShare& b : shares_->broken) {
      Add("share-broken", Severity::Note,
          SHOWN_TEXT("Core",
                     "the share '%1' of this computer cannot be read by Samba (%2); it stops no share of this "
                     "spooler, but its owner should remove or repair it (net usershare delete %1)"),
          {b.name, b.reason});
    }
    bool anyShared = false;
    for (const Queue* q : LocalDevices()) {
      const std::string remote = view_.Value(q->section, "DBFolderRemote");
      const bool markedShared = view_.Value(q->section, "Shared") == zeq::kTrue;
      if (remote.empty() && !markedShared) continue;
      // Set before the path is looked at, so a device that is marked Shared but has no
      // DBFolderRemote still leads to the check of the spooler folder's share.
      anyShared = true;
      const std::string folder = view_.Value(q->section, "DBFolder");
      if (remote.empty()) {
        Finding& f =
            Add("share-path-missing", Severity::Warning,
                SHOWN_TEXT("Core", "%1 is marked Shared but has no DBFolderRemote: other computers cannot connect it"),
                {Display(*q)});
        f.device = Display(*q);
        f.section = q->section;
        f.key = "DBFolderRemote";
        continue;
      }
      const std::string name = ShareNameOfRemoteFolder(remote);
      CheckShare(name, folder, Display(*q), q->section);
    }
    if (!anyShared) return;
    const std::size_t slash = options_.spoolerFile.rfind('/');
    const std::string spoolerFolder =
        slash == std::string::npos ? std::string() : options_.spoolerFile.substr(0, slash);
    // CheckShare takes the folder as Cp1252, like the values from the file, and turns it back into
    // UTF-8. A folder name that Cp1252 cannot hold is not checked. The empty device tells
    // CheckShare that this is the spooler folder.
    if (auto cp = text::Utf8ToCp1252(spoolerFolder)) CheckShare(kSpoolerShareName, *cp, "", "");
  }

  // Tests one share by name, existence, folder and access, in that order, and reports the first
  // thing that is wrong. An empty device stands for the spooler folder, which has ids and messages
  // of its own and leaves key empty.
  void CheckShare(const std::string& name, const std::string& folder, const std::string& device,
                  const std::string& section) {
    const bool spooler = device.empty();
    const std::string path = text::Cp1252ToUtf8(folder);
    // An invalid name is not looked up; the first branch below reports it, and share stays null.
    const ShareRecord* share = IsValidShareName(name) ? shares_->Find(name) : nullptr;
    // The spooler folder's share has no device: its messages name the folder.
    Finding* f = nullptr;
    if (!IsValidShareName(name)) {
      f = &Add("share-name-invalid", Severity::Error,
               SHOWN_TEXT("Core", "share name '%1' of %2 is not a valid share name"), {name, device});
    } else if (share == nullptr) {
      f = &Add(
          spooler ? "spooler-share-missing" : "share-missing", Severity::Error,
          spooler
              ? SHOWN_TEXT(
                    "Core",
                    "share '%1' of the spooler folder does not exist: other computers cannot read the shared queues")
              : SHOWN_TEXT("Core", "share '%1' of the queue folder of %2 does not exist"),
          {name, device});
      const QueueFolderVerdict may = RepairMay(folder);
      // Sharing is offered just for an existing folder that the queue-folder rule allows. For a
      // folder the rule forbids, its reason is given as advice; a missing folder gets neither, and
      // QueueFolders reports it where it belongs to a device.
      if (platform::Files().IsFolder(path) && may.allowed) {
        f->fix = Repair(SHOWN_TEXT("Core", "share '%1' as '%2'"), {folder, name}, {{Op::AddShare, "", name, "", path}});
        f->fix->needsOwnAnswer = may.onUsersWord;
      } else if (!may.allowed && platform::Files().IsFolder(path)) {
        f->advice = may.reason;
      }
    } else if (!SameFolderPath(share->path, path)) {
      f = &Add(spooler ? "spooler-share-elsewhere" : "share-elsewhere", Severity::Error,
               spooler ? SHOWN_TEXT("Core", "share '%1' of the spooler folder shares '%3', not '%4'")
                       : SHOWN_TEXT("Core", "share '%1' of the queue folder of %2 shares '%3', not '%4'"),
               {name, device, text::Utf8ToCp1252(share->path).value_or("?"), folder});
    } else if (share->userShare && (share->guestOk || (spooler && !ReadOnlyAcl(share->acl)))) {
      const char* pattern =
          spooler ? (share->guestOk
                         ? SHOWN_TEXT("Core",
                                      "share '%1' of the spooler folder is not in the safe form (guests allowed): "
                                      "remove it and share the folder again")
                         : SHOWN_TEXT("Core",
                                      "share '%1' of the spooler folder is not in the safe form (others may write): "
                                      "remove it and share the folder again"))
                  : (share->guestOk
                         ? SHOWN_TEXT("Core",
                                      "share '%1' of the queue folder of %2 is not in the safe form (guests allowed): "
                                      "remove it and share the folder again")
                         : SHOWN_TEXT("Core",
                                      "share '%1' of the queue folder of %2 is not in the safe form (others may "
                                      "write): remove it and share the folder again"));
      f = &Add("share-unsafe", Severity::Error, pattern, {name, device});
    }
    if (f == nullptr) return;
    f->device = device;
    f->section = section;
    f->key = spooler ? "" : "DBFolderRemote";
    f->path = path;
  }

  // Every entry of a Samba access list is read-only (":R") or denied (":D").
  static bool ReadOnlyAcl(const std::string& acl) {
    std::size_t start = 0;
    while (start < acl.size()) {
      std::size_t end = acl.find(',', start);
      if (end == std::string::npos) end = acl.size();
      const std::string entry = acl.substr(start, end - start);
      if (!entry.empty()) {
        const std::size_t colon = entry.rfind(':');
        if (colon == std::string::npos) return false;
        const std::string right = entry.substr(colon + 1);
        if (right != "R" && right != "r" && right != "D" && right != "d") return false;
      }
      start = end + 1;
    }
    return true;
  }

  // Turns the facts from GatherRemote into findings. Only a queue that is gone gets a repair; an
  // unreachable computer may come back, and a value in another computer's file cannot be changed
  // from here.
  void Remote() {
    for (const auto& name : remote_->unreachable) {
      Finding& f = Add("computer-unreachable", Severity::Warning,
                       SHOWN_TEXT("Core",
                                  "computer '%1' did not give its spooler file '%2' within the time-out; "
                                  "'outrig forget-unreachable' offers to forget it"),
                       {name, zeq::RemoteSpoolerFile(name)});
      f.section = zeq::ComputerSection(name);
    }
    for (const auto& [computer, queue] : remote_->gone) {
      const Queue* q = view_.ExactQueue(computer, queue);
      // The facts may be older than the view: FindAgain gathers them before it takes the lock and
      // reads the file again under it. A queue removed in between has nothing left to report.
      if (q == nullptr) continue;
      Finding& f =
          Add("remote-queue-gone", Severity::Error,
              SHOWN_TEXT("Core", "computer '%1' no longer offers the connected queue '%2'"), {computer, queue});
      f.device = Display(*q);
      f.section = zeq::ComputerSection(computer);
      f.key = queue;
      f.fix = Repair(SHOWN_TEXT("Core", "remove the connected queue %1 from this file"), {Display(*q)}, {});
      RemoveQueueEdits(f, *q);
    }
    for (const auto& [computer, queue, key, value] : remote_->unsafe) {
      Finding& f =
          Add("remote-unsafe-name", Severity::Error,
              SHOWN_TEXT("Core", "%1 of '%2' in that computer's file is '%3', not a bare name: it is not used"),
              {key, zeq::NetworkName(computer, queue), value});
      f.device = zeq::NetworkName(computer, queue);
      f.section = zeq::DeviceSection(computer, queue);
      f.key = key;
    }
  }

  // Nothing here is owned. The options, the view, the facts and the list of findings must all
  // outlive the Checker, which Analyse ensures by running it in a single expression.
  const Options& options_;
  const View& view_;
  const RemoteFacts* remote_;
  const ShareFacts* shares_;
  std::vector<Finding>& out_;
};

// A computerName probe in the options takes the place of the machine's own name. The name decides
// which devices count as local, so the views in this file are all built with it.
std::string ThisComputerName(const Options& options) {
  return options.probes.computerName ? options.probes.computerName() : platform::ThisMachine().ComputerName();
}

// The file's own findings; false when the file cannot be read and the other
// checks cannot run.
bool FileChecks(const Options& options, std::vector<Finding>& out, std::string& bytes,
                platform::FileStamp* readStamp = nullptr) {
  auto& files = platform::Files();
  const platform::FileStamp stamp = files.Stat(options.spoolerFile);
  const std::string shown = text::Utf8ToCp1252(options.spoolerFile).value_or(options.spoolerFile);
  // Works like Checker::Add, with the file's name as %1, and has the same limit: the reference is
  // good until the next finding is added.
  auto add = [&](const char* id, Severity severity, const char* pattern) -> Finding& {
    Finding f;
    f.id = id;
    f.severity = severity;
    f.phrase = {pattern, {shown}};
    f.message = f.phrase.Filled();
    f.path = options.spoolerFile;
    out.push_back(std::move(f));
    return out.back();
  };
  // A file can seem absent because something on the way to it refused. CheckReadable is asked in
  // that case to tell NotFound, which is just a note, from the errors that are reported below.
  const platform::FileError unreadable =
      stamp.exists ? platform::FileError::None : files.CheckReadable(options.spoolerFile);
  if (!stamp.exists && unreadable != platform::FileError::NotFound) {
    // Not a missing file: a link loop, a refused link or a folder on the way
    // that cannot be entered.
    Finding& f = add("file-unreadable", Severity::Error,
                     SHOWN_TEXT("Core", "the spooler configuration file '%1' cannot be read: %2"));
    // add has already filled the message with one value. The text of the error is %2, so the
    // message must be filled again after it is appended.
    f.phrase.values.push_back(platform::FileErrorText(unreadable));
    f.message = f.phrase.Filled();
    return false;
  }
  if (!stamp.exists) {
    add("file-missing", Severity::Note,
        SHOWN_TEXT("Core", "there is no spooler configuration file '%1' yet: the first change makes it"));
    // A missing file ends the checks like an unreadable one: the caller leaves report.read false,
    // and there are no bytes to analyse or back up.
    return false;
  }
  if (stamp.isFolder) {
    add("file-unreadable", Severity::Error, SHOWN_TEXT("Core", "'%1' is a folder, not a spooler configuration file"));
    return false;
  }
  // The stamp comes from the read itself, not from the Stat above, so that bytes and stamp belong
  // together in the report.
  const platform::FileError error = files.ReadFile(options.spoolerFile, bytes, readStamp);
  if (error != platform::FileError::None) {
    Finding& f = add("file-unreadable", Severity::Error,
                     SHOWN_TEXT("Core", "the spooler configuration file '%1' cannot be read: %2"));
    f.phrase.values.push_back(platform::FileErrorText(error));
    f.message = f.phrase.Filled();
    return false;
  }
  // From here on the file has been read. The remaining findings concern saving changes, so they do
  // not end the checks and the function still returns true.
  if (files.IsReadOnly(options.spoolerFile)) {
    Finding& f = add("file-read-only", Severity::Warning,
                     SHOWN_TEXT("Core", "the spooler configuration file '%1' is read-only: no change can be saved"));
    f.fix = Fix{};
    f.fix->phrase = {SHOWN_TEXT("Core", "let its owner write the file"), {}};
    f.fix->summary = f.fix->phrase.Filled();
    f.fix->edits = {{Op::MakeWritable, "", "", "", options.spoolerFile}};
  }
  const std::string folder = FolderOf(options.spoolerFile);
  if (files.OthersMayWriteIn(folder)) {
    Finding& f = add("folder-others-write", Severity::Warning,
                     SHOWN_TEXT("Core",
                                "other users may write in the folder of the spooler configuration file '%1': they "
                                "can put lock files and links there that stop or misdirect its changes"));
    f.path = folder;
    // The repair changes the folder's mode, which is possible just for its owner; for a folder of
    // someone else the finding stands alone.
    if (files.Stat(folder).ours) {
      f.fix = Fix{};
      f.fix->phrase = {SHOWN_TEXT("Core", "let only its owner write in the folder"), {}};
      f.fix->summary = f.fix->phrase.Filled();
      f.fix->edits = {{Op::KeepOthersOut, "", "", "", folder}};
    }
  }
  if (files.IsReadOnly(folder)) {
    add("folder-read-only", Severity::Error,
        SHOWN_TEXT(
            "Core",
            "the folder of the spooler configuration file cannot be written: the file cannot be replaced safely"))
        .path = folder;
  }
  return true;
}

// Parses the bytes into a fresh view and runs the checks on it. RunChecks and FindAgain both come
// through here, which is what makes their findings comparable.
void Analyse(const Options& options, const std::string& bytes, const RemoteFacts* remote, const ShareFacts* shares,
             std::vector<Finding>& out) {
  const View view(ini::Document::Parse(bytes), ThisComputerName(options));
  Checker(options, view, remote, shares, out).Run();
}

// Among the findings that depend on other computers this is the one with a repair. The others
// leave FindAgain at once with NoFix, so they never need a second round of fetches.
bool IsRemoteId(const std::string& id) { return id == "remote-queue-gone"; }

// Says whether two runs found the same thing. Message, severity and edits are left out, so a
// finding still matches when its wording or its repair has changed, and FindAgain then returns the
// newer one.
bool SameFinding(const Finding& a, const Finding& b) {
  return a.id == b.id && a.section == b.section && a.key == b.key && a.path == b.path && a.device == b.device;
}

}  // namespace

// Tells edits of the spooler file's text from those that make folders, change permissions or add
// shares. The rule about named sections in FindAgain applies to the former, as the latter have no
// section.
bool IsFileEdit(const Edit& e) { return e.op == Op::SetValue || e.op == Op::DeleteKey || e.op == Op::DeleteSection; }

const char* SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::Note:
      return SHOWN_TEXT("Core", "note");
    case Severity::Warning:
      return SHOWN_TEXT("Core", "warning");
    case Severity::Error:
      return SHOWN_TEXT("Core", "error");
  }
  return "error";
}

bool Report::Clean() const {
  // Notes do not count against the file: a report that holds nothing but file-missing is clean,
  // while a single warning is enough to make it not so.
  return std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity != Severity::Note; });
}

// Reads the file once and bases all further checks on those bytes, so the findings agree with each
// other even if the file changes meanwhile. The outside facts are collected first and passed to
// Analyse as null where they were not asked for.
Report RunChecks(const Options& options) {
  Report report;
  report.spoolerFile = options.spoolerFile;
  std::string bytes;
  platform::FileStamp readStamp;
  // The findings made so far explain why; read stays false, and MakeDatedBackup refuses such a
  // report.
  if (!FileChecks(options, report.findings, bytes, &readStamp)) return report;
  report.read = true;
  // Kept so that a backup can store what was checked, with the permissions it had, even after the
  // file has been changed.
  report.checkedBytes = bytes;
  report.checkedStamp = readStamp;

  RemoteFacts remote;
  ShareFacts shares;
  bool askShares = false;
  {
    const View view(ini::Document::Parse(bytes), ThisComputerName(options));
    if (options.remote) remote = GatherRemote(view);
    // Samba is asked only when this computer shares a queue.
    for (const auto& q : view.Queues()) {
      // One shared local device is enough. Without any, Samba is not asked and Checker gets a
      // null, so no finding about shares can appear.
      askShares = askShares || (q.local && q.hasSection && SharedOnPurpose(view, q));
    }
    askShares = askShares && options.shares;
  }
  if (askShares) shares = GatherShares(options.probes.runner);
  Analyse(options, bytes, options.remote ? &remote : nullptr, askShares ? &shares : nullptr, report.findings);

  if (options.bus && options.probes.spoolerListening) {
    // The probe answers with a number: 0 means the bus works but no spooler listens, a negative
    // one that the bus could not be reached, and a positive one that a spooler is there and
    // nothing needs saying.
    const int listening = options.probes.spoolerListening();
    Finding f;
    if (listening == 0) {
      f.id = "spooler-not-listening";
      f.severity = Severity::Warning;
      f.phrase = {
          SHOWN_TEXT("Core", "no output spooler is listening on the session bus: changes are seen when it starts"), {}};
      f.message = f.phrase.Filled();
      report.findings.push_back(std::move(f));
    } else if (listening < 0) {
      f.id = "bus-unavailable";
      f.severity = Severity::Note;
      f.phrase = {SHOWN_TEXT("Core", "the session bus cannot be reached, so whether the spooler listens is not known"),
                  {}};
      f.message = f.phrase.Filled();
      report.findings.push_back(std::move(f));
    }
  }
  return report;
}

const char* ApplyResultText(ApplyResult result) {
  switch (result) {
    case ApplyResult::Applied:
      return SHOWN_TEXT("Core", "fixed");
    case ApplyResult::NoLongerFound:
      return SHOWN_TEXT("Core", "no longer found (the file changed meanwhile); nothing written");
    case ApplyResult::NoFix:
      return SHOWN_TEXT("Core", "no safe repair exists");
    case ApplyResult::OutsideSections:
      return SHOWN_TEXT("Core", "refused: the repair would touch a section the check did not name");
    case ApplyResult::WriteFailed:
      return SHOWN_TEXT("Core", "the spooler configuration file could not be written; it is unchanged");
    case ApplyResult::FolderFailed:
      return SHOWN_TEXT("Core", "the folder could not be made; the file is unchanged");
    case ApplyResult::ShareFailed:
      return SHOWN_TEXT("Core", "the share could not be made; the file is unchanged");
    case ApplyResult::PermissionFailed:
      return SHOWN_TEXT("Core", "the permission could not be changed");
  }
  return SHOWN_TEXT("Core", "failed");
}

// Confirms that a finding still holds and fetches its present repair. Applied means here that
// current may now be applied; nothing has been written yet. Once lock has succeeded, the later
// error returns also leave the lock to the caller.
ApplyResult FindAgain(const Options& options, const Finding& finding, const std::function<bool()>& lock,
                      Finding& current) {
  if (!finding.fix) return ApplyResult::NoFix;
  Options local = options;
  local.remote = false;
  local.bus = false;
  std::vector<Finding> now;
  std::string bytes;
  // Other computers are asked before the lock is taken, so that the lock is
  // never held over a network time-out.
  RemoteFacts remote;
  if (IsRemoteId(finding.id)) {
    if (!FileChecks(local, now, bytes)) return ApplyResult::NoLongerFound;
    remote = GatherRemote(View(ini::Document::Parse(bytes), ThisComputerName(options)));
    // These findings came from the read before the lock. The file is checked again below, so
    // keeping them could give an outdated match.
    now.clear();
  }
  // From here to the return the caller's lock covers the reading, the analysis and the choice of
  // the edits, so the edits fit the file they are meant for.
  if (!lock()) return ApplyResult::WriteFailed;
  // Under the lock the file on disk is the one the caller's update changes.
  if (!FileChecks(local, now, bytes)) return ApplyResult::NoLongerFound;
  ShareFacts shares;
  // The ids of findings about shares contain "share", such as share-missing or
  // spooler-share-missing. Samba is asked again for these alone; for others the null below
  // switches the share checks off.
  const bool needsShares = finding.id.find("share") != std::string::npos;
  if (needsShares) shares = GatherShares(options.probes.runner);
  Analyse(local, bytes, IsRemoteId(finding.id) ? &remote : nullptr, needsShares ? &shares : nullptr, now);

  const auto match = std::find_if(now.begin(), now.end(), [&](const Finding& f) { return SameFinding(f, finding); });
  // The same trouble may still be there but without a repair, for example because the folder is no
  // longer one the rule allows. That too is answered as no longer found.
  if (match == now.end() || !match->fix) return ApplyResult::NoLongerFound;
  // A last guard on the edits: each change to the file must lie in a section the finding has
  // named, compared without case. One edit outside them refuses the whole repair, so it is never
  // applied in part.
  for (const auto& e : match->fix->edits) {
    if (!IsFileEdit(e)) continue;
    const bool named = std::any_of(match->sections.begin(), match->sections.end(),
                                   [&](const std::string& s) { return EqualsNoCase(s, e.section); });
    if (!named) return ApplyResult::OutsideSections;
  }
  current = *match;
  return ApplyResult::Applied;
}

// Writes the checked bytes, not the file as it is now, next to the spooler file and returns the
// path of the copy. On failure it returns an empty string and fills reason if the caller passed
// one.
std::string MakeDatedBackup(const Report& checked, std::string* reason) {
  if (!checked.read) {
    if (reason) *reason = "the file was not read";
    return {};
  }
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  std::string base = checked.spoolerFile;
  const std::size_t dot = base.rfind('.');
  const std::size_t slash = base.rfind('/');
  // Cuts the extension: "/spool/Zeq.ini" becomes "/spool/Zeq". A dot in a folder's name, as in
  // "/a.b/Zeq", lies before the slash and is kept, and so is the leading dot of "/spool/.ini".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.resize(dot);
  // Where the permissions are unknown, only the owner reads the backup.
  const unsigned mode = checked.checkedStamp.mode != 0 ? (checked.checkedStamp.mode & 0666) : 0600;
  auto& files = platform::Files();
  // CreateNewFile reports a name that is taken, and the next number is tried: first Zeq-STAMP.bak,
  // then Zeq-STAMP-2.bak, up to 99. Another error ends the search at once, since a new number
  // would not help.
  for (int n = 1; n < 100; ++n) {
    const std::string path = base + "-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".bak";
    const platform::FileError e = files.CreateNewFile(path, checked.checkedBytes, mode);
    if (e == platform::FileError::None) return path;
    if (e == platform::FileError::AlreadyThere) continue;
    if (reason) *reason = "cannot write '" + path + "': " + platform::FileErrorText(e);
    return {};
  }
  if (reason) *reason = "too many backups of this second";
  return {};
}

}  // namespace outrig::check
