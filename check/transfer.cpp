/*
 * Carries devices between a spooler file and a JSON document. ExportDevices reads the file through
 * check::View and writes the devices of one kind, or of all, with their computers and defaults.
 * ImportDevices goes the other way in strict order: Reader checks the whole document, conflicts
 * with the file are looked for, and only then are the changes written and committed as one update.
 * Text is Windows-1252 in the structures here and UTF-8 in the document and in the problem
 * messages, so it is converted at that border.
 */
#include "check/transfer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "check/check.h"
#include "check/spooler_view.h"
#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "config/spooler_file.h"
#include "platform/file_system.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "text/cp1252.h"

namespace outrig::transfer {
namespace {

using nlohmann::json;
using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Bounds of a document: far above any real shop, far below what would
// cost the machine.
constexpr std::size_t kMaxDepth = 8;
constexpr std::size_t kMaxComputers = 4096;
constexpr std::size_t kMaxDevices = 10000;
// Counted for each section list, so a device with a RIP queue may bring two lists of 256 keys.
constexpr std::size_t kMaxKeys = 256;
// Values are read into buffers of 1024 characters: a longer one would not
// read back whole.
constexpr std::size_t kMaxValue = 1023;

std::string Utf8(const std::string& cp1252) { return text::Cp1252ToUtf8(cp1252); }

// Pairs each kind with the section that holds its default device. Export and import both walk this
// table, so a new kind needs its row here as well as its word in CanonicalKind.
const std::pair<const char*, const char*> kDefaultSections[] = {
    {zeq::kPlot, zeq::kDefault}, {zeq::kPrint, zeq::kDefaultPrinter}, {zeq::kEngrave, zeq::kDefaultEngrave}};

// Matches without regard to case but returns the constant's own spelling, so that callers can
// compare the result exactly. A RIP queue's type is not a kind and gives nothing.
std::optional<std::string> CanonicalKind(const std::string& word) {
  for (const char* kind : {zeq::kPlot, zeq::kPrint, zeq::kEngrave}) {
    if (EqualsNoCase(word, kind)) return std::string(kind);
  }
  return std::nullopt;
}

// ---- export -------------------------------------------------------------------------

json SectionJson(const check::View& view, const std::string& section) {
  // A list of pairs rather than an object: a JSON object of this library sorts its keys, while the
  // list keeps the order in which the view gives them.
  json out = json::array();
  for (const auto& key : view.Keys(section)) out.push_back(json::array({Utf8(key), Utf8(view.Value(section, key))}));
  return out;
}

// ---- the document as imported -------------------------------------------------------

struct Device {
  std::string computer;
  std::string queue;
  std::string listed;
  // Copied from the document's computer entry before the sections are checked, since a device of
  // this computer must meet stricter rules.
  bool local = false;
  bool hasSection = false;
  KeyValues section;
  std::string ripQueue;  // with a RIP queue of its own: its name
  std::string ripListed;
  bool hasRipSection = false;
  KeyValues ripSection;

  // The section's own Type wins; the value listed in the computer section stands in only when the
  // section has no Type key or there is no section.
  std::string Type() const {
    for (const auto& [k, v] : section) {
      if (EqualsNoCase(k, "Type")) return v;
    }
    return listed;
  }
  std::string Display() const { return "\\\\" + computer + "\\" + queue; }
};

struct Document {
  std::vector<std::pair<std::string, bool>> computers;  // name, local
  std::vector<Device> devices;
  // The kind is in its canonical spelling, so it can be compared with kDefaultSections exactly.
  std::map<std::string, std::pair<std::string, std::string>> defaults;  // kind -> computer, queue
  std::optional<std::string> lastComputerQueue;
};

// Reads the document, stopping at the first fault with a message that names
// where it is ("devices[3].queue: ...").
class Reader {
 public:
  // The cheap checks of size and nesting come before the parser, and format and version before any
  // content. The last four steps must keep their order: devices look up their computer in doc, and
  // defaults look up their device. After a failure doc may be partly filled and must not be used.
  bool Read(const std::string& bytes, Document& doc) {
    if (bytes.size() > kMaxDocumentBytes) {
      return Fail("the document is " + std::to_string(bytes.size()) + " bytes; at most " +
                  std::to_string(kMaxDocumentBytes) + " are read");
    }
    if (!DepthWithin(bytes)) return Fail("the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
    json root;
    // The parser's exceptions stay inside this function.
    try {
      root = json::parse(bytes);
    } catch (const json::parse_error& e) {
      return Fail(std::string("not a JSON document: ") + e.what());
    }
    if (!root.is_object()) return Fail("the document is not a JSON object");
    // Asking contains first matters: operator[] on a changeable JSON object would add a missing
    // field as null.
    if (!root.contains("format") || !root["format"].is_string() || root["format"] != kFormatName) {
      return Fail(std::string("format: not an outrig device document (\"format\": \"") + kFormatName +
                  "\" is missing)");
    }
    // Only a number written as an integer passes; 1.0 is a floating-point number to the parser and
    // is refused.
    if (!root.contains("version") || !root["version"].is_number_integer()) {
      return Fail("version: a whole number is needed");
    }
    if (root["version"] != kFormatVersion) {
      return Fail("version: format version " + root["version"].dump() + " is not known (this outrig reads version " +
                  std::to_string(kFormatVersion) + ")");
    }
    return Computers(root, doc) && Devices(root, doc) && Defaults(root, doc) && LastQueue(root, doc);
  }

  const std::string& Problem() const { return problem_; }

 private:
  // Returns false so that a check can leave with "return Fail(...)". Callers pass the false on at
  // once, which keeps the first problem from being overwritten.
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  static std::string TypeName(const json& j) { return j.type_name(); }

  // Scans the bytes before parsing so that no parser recursion or memory
  // goes into a document of a thousand nested brackets.
  static bool DepthWithin(const std::string& bytes) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (inString) {
        // The character after a backslash is skipped, so an escaped quote does not end the string
        // and brackets in the rest of the text are not counted.
        if (c == '\\') {
          ++i;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        // Eight open brackets are accepted and the ninth is refused, whether they are lists or
        // objects.
        if (++depth > kMaxDepth) return false;
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      }
    }
    return true;
  }

  bool Text(const json& parent, const char* field, const std::string& where, std::string& out, bool required = true) {
    if (!parent.contains(field)) {
      if (!required) return true;
      return Fail(where + "." + field + ": missing");
    }
    // The field is known to exist here. On a const object, operator[] with a missing key is
    // undefined behaviour, so the contains check must stay in front.
    const json& j = parent[field];
    if (!j.is_string()) return Fail(where + "." + field + ": a text is needed, not " + TypeName(j));
    return FileText(j.get_ref<const std::string&>(), where + "." + field, out);
  }

  // UTF-8 text of the document as the file's Windows-1252.
  bool FileText(const std::string& utf8, const std::string& where, std::string& out) {
    // Later length checks see the converted text, where a character is one byte: an accented
    // letter that takes two bytes in the document counts once.
    auto cp = text::Utf8ToCp1252(utf8);
    if (!cp) return Fail(where + ": \"" + utf8 + "\" holds a character that Windows-1252 cannot hold");
    out = std::move(*cp);
    return true;
  }

  // A computer name refuses '/', a queue name may hold it.
  bool Name(const std::string& name, const std::string& where, bool queue = false) {
    if (!(queue ? IsStorableQueueName(name) : IsStorableDeviceName(name))) {
      return Fail(where + ": \"" + Utf8(name) + "\" cannot be stored as a name in the spooler file");
    }
    return true;
  }

  // A value of 1023 characters passes and one of 1024 is refused. The message tells the length
  // apart from characters that cannot be stored.
  bool Value(const std::string& value, const std::string& where) {
    if (value.size() > kMaxValue || !ini::IsStorableValue(value)) {
      return Fail(where + ": the value cannot be stored in the spooler file" +
                  (value.size() > kMaxValue ? " (longer than " + std::to_string(kMaxValue) + " characters)"
                                            : std::string(" (a line break or a control character)")));
    }
    return true;
  }

  bool Computers(const json& root, Document& doc) {
    if (!root.contains("computers") || !root["computers"].is_array()) return Fail("computers: a list is needed");
    const json& list = root["computers"];
    // The limit comes before the loop because each name is compared with all earlier ones: 4096
    // names already mean about 8.4 million comparisons.
    if (list.size() > kMaxComputers) return Fail("computers: more than " + std::to_string(kMaxComputers));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "computers[" + std::to_string(i) + "]";
      const json& c = list[i];
      if (!c.is_object()) return Fail(where + ": an object is needed, not " + TypeName(c));
      std::string name;
      if (!Text(c, "name", where, name) || !Name(name, where + ".name")) return false;
      if (!c.contains("local") || !c["local"].is_boolean()) return Fail(where + ".local: true or false is needed");
      // Case is ignored, so "Shop" after "SHOP" is a repeat.
      for (const auto& [other, local] : doc.computers) {
        if (EqualsNoCase(other, name)) return Fail(where + ".name: \"" + Utf8(name) + "\" is listed twice");
      }
      doc.computers.emplace_back(name, c["local"].get<bool>());
    }
    return true;
  }

  // A missing field is no error: has stays false and the caller decides whether the section was
  // needed. An empty list does set has, so the two cases stay distinct.
  bool Section(const json& device, const char* field, const std::string& where, bool& has, KeyValues& out) {
    if (!device.contains(field)) return true;
    const json& list = device[field];
    if (!list.is_array()) return Fail(where + "." + field + ": a list of [key, value] pairs is needed");
    if (list.size() > kMaxKeys) return Fail(where + "." + field + ": more than " + std::to_string(kMaxKeys) + " keys");
    has = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "." + field + "[" + std::to_string(i) + "]";
      const json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return Fail(at + ": a pair of texts [key, value] is needed");
      }
      std::string key, value;
      if (!FileText(pair[0].get_ref<const std::string&>(), at, key) ||
          !FileText(pair[1].get_ref<const std::string&>(), at, value)) {
        return false;
      }
      if (!ini::IsStorableKeyName(key) || key.size() > kMaxValue) {
        return Fail(at + ": \"" + Utf8(key) + "\" cannot be stored as a key");
      }
      if (!Value(value, at)) return false;
      // Keys that differ only in case count as the same key; otherwise the later one would
      // silently overwrite the earlier when written.
      for (const auto& [k, v] : out) {
        if (EqualsNoCase(k, key)) return Fail(at + ": the key \"" + Utf8(key) + "\" is given twice");
      }
      out.emplace_back(std::move(key), std::move(value));
    }
    return true;
  }

  // The pointer leads into the caller's list and holds only while that list is unchanged. Null
  // means the key is absent, which differs from an empty value.
  static const std::string* Find(const KeyValues& keys, std::string_view key) {
    for (const auto& [k, v] : keys) {
      if (EqualsNoCase(k, key)) return &v;
    }
    return nullptr;
  }

  // What adding and connecting accept: a kind word for Type, a queue folder
  // that is a local path, bare program and driver names, numbers and
  // switches in the forms the communication page writes.
  bool SectionValues(const Device& d, const KeyValues& keys, const std::string& where, bool rip) {
    // Expects d.local to be set already. With rip, keys is the RIP queue's section and must say so
    // in its Type; otherwise the Type must be one of the three kinds.
    const std::string* type = Find(keys, "Type");
    if (rip) {
      if (type == nullptr || !EqualsNoCase(*type, zeq::kRip)) return Fail(where + ": a RIP section needs Type=Rip");
    } else if (type == nullptr || !CanonicalKind(*type)) {
      return Fail(where + ": Type must be Plot, Print or Engrave");
    }
    // Only this computer's devices must be complete. A section for another computer's device may
    // lack these keys, but the values it does have are checked below all the same.
    if (d.local) {
      for (const char* key : {"DBFolder", "DriverName", "MachineModel", "Server"}) {
        // A RIP queue has no driver or model of its own.
        if (rip && (std::string_view(key) == "DriverName" || std::string_view(key) == "MachineModel")) continue;
        const std::string* v = Find(keys, key);
        if (v == nullptr || v->empty()) return Fail(where + ": " + key + " is missing");
      }
      // The loop above has refused a missing or empty DBFolder, for a RIP queue too, so the
      // pointer and the first character both exist. "/srv/queue" passes; "srv/queue" and
      // "C:\Queue" do not.
      const std::string folder = *Find(keys, "DBFolder");
      if (folder[0] != '/' || folder.find('\\') != std::string::npos) {
        return Fail(where + ": DBFolder \"" + Utf8(folder) + "\" is not a local folder path");
      }
    }
    // Keys without a rule here are accepted as they are, since Section has already checked that
    // they can be stored.
    for (const auto& [key, value] : keys) {
      const std::string at = where + ": " + key;
      if (EqualsNoCase(key, "Server") && !value.empty() && !IsBareProgramName(value)) {
        return Fail(at + " \"" + Utf8(value) + "\" is not a bare program name");
      }
      for (const char* named : {"CDriver", "DriverName", "MachineModel"}) {
        if (EqualsNoCase(key, named) && !value.empty() && !IsBareFileName(value)) {
          return Fail(at + " \"" + Utf8(value) + "\" is not a bare file name");
        }
      }
      for (const char* number : {"Baud", "TCPIPPort", "SCSIAdapterNum", "SCSIPrinterID"}) {
        if (!EqualsNoCase(key, number)) continue;
        // At most nine digits keeps std::stol below from overflowing: 999999999 still fits in 32
        // bits. An empty value is refused, unlike an empty Server or driver name.
        const bool digits = !value.empty() && value.size() <= 9 &&
                            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) return Fail(at + " \"" + Utf8(value) + "\" is not a number");
        if (EqualsNoCase(key, "TCPIPPort") && std::stol(value) > 65535) return Fail(at + " is above 65535");
      }
      if (EqualsNoCase(key, "DataBits") && value != "7" && value != "8") return Fail(at + " must be 7 or 8");
      if (EqualsNoCase(key, "StopBits") && value != "1" && value != "2") return Fail(at + " must be 1 or 2");
      // The key is matched without case but the value exactly: "Even" passes, "even" does not. An
      // empty value is allowed.
      if (EqualsNoCase(key, "Parity") && value != "None" && value != "Odd" && value != "Even" && !value.empty()) {
        return Fail(at + " must be None, Odd or Even");
      }
      for (const char* sw : {"Dtr", "Rts", "CtsRts", "XonXoff", "SCSIAutoScan"}) {
        if (EqualsNoCase(key, sw) && value != zeq::kTrue && value != zeq::kFalse) return Fail(at + " must be TRUE or FALSE");
      }
      if (EqualsNoCase(key, "RipQueue") && !value.empty() && !IsStorableQueueName(value)) {
        return Fail(at + " \"" + Utf8(value) + "\" cannot be stored as a queue name");
      }
    }
    return true;
  }

  bool Devices(const json& root, Document& doc) {
    if (!root.contains("devices") || !root["devices"].is_array()) return Fail("devices: a list is needed");
    const json& list = root["devices"];
    if (list.size() > kMaxDevices) return Fail("devices: more than " + std::to_string(kMaxDevices));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "devices[" + std::to_string(i) + "]";
      const json& j = list[i];
      if (!j.is_object()) return Fail(where + ": an object is needed, not " + TypeName(j));
      Device d;
      if (!Text(j, "computer", where, d.computer) || !Name(d.computer, where + ".computer")) return false;
      if (!Text(j, "queue", where, d.queue) || !Name(d.queue, where + ".queue", true)) return false;
      if (!Text(j, "listed", where, d.listed) || !Value(d.listed, where + ".listed")) return false;
      // The spelling must be exactly that of the computers list. ImportDevices relies on this when
      // it compares the two names with == to see which computers are used.
      const auto computer = std::find_if(doc.computers.begin(), doc.computers.end(),
                                         [&](const auto& c) { return c.first == d.computer; });
      if (computer == doc.computers.end()) {
        return Fail(where + ".computer: \"" + Utf8(d.computer) + "\" is not in the document's computers");
      }
      // Set before SectionValues runs, which reads it to choose the stricter rules.
      d.local = computer->second;
      if (!Section(j, "section", where, d.hasSection, d.section)) return false;
      if (d.local && !d.hasSection) return Fail(where + ".section: a device of this computer needs its section");
      if (d.hasSection && !SectionValues(d, d.section, where + ".section", false)) return false;
      // Without a section the listed value is the only source of the kind, so it must be one of
      // the three words.
      if (!d.hasSection && !CanonicalKind(d.listed)) {
        return Fail(where + ".listed: without a section the kind must be Plot, Print or Engrave");
      }
      if (j.contains("rip")) {
        const json& rip = j["rip"];
        if (!rip.is_object()) return Fail(where + ".rip: an object is needed, not " + TypeName(rip));
        if (!Text(rip, "queue", where + ".rip", d.ripQueue) || !Name(d.ripQueue, where + ".rip.queue", true)) return false;
        // A RIP queue with the device's own name would share its key and its section, and one
        // would overwrite the other.
        if (EqualsNoCase(d.ripQueue, d.queue)) return Fail(where + ".rip.queue: the device's own queue");
        if (!Text(rip, "listed", where + ".rip", d.ripListed) || !Value(d.ripListed, where + ".rip.listed")) {
          return false;
        }
        if (!Section(rip, "section", where + ".rip", d.hasRipSection, d.ripSection)) return false;
        if (d.hasRipSection && !SectionValues(d, d.ripSection, where + ".rip.section", true)) return false;
      }
      // Queue and RIP queue names share one set of names per computer, so all four pairings are
      // compared. The test for an empty RIP name is needed: two devices without one would
      // otherwise match on their empty names, and a computer could hold only one such device.
      for (const auto& other : doc.devices) {
        const bool same = EqualsNoCase(other.computer, d.computer) &&
                          (EqualsNoCase(other.queue, d.queue) || EqualsNoCase(other.ripQueue, d.queue) ||
                           (!d.ripQueue.empty() && (EqualsNoCase(other.queue, d.ripQueue) ||
                                                    EqualsNoCase(other.ripQueue, d.ripQueue))));
        if (same) return Fail(where + ": " + Utf8(d.Display()) + " is given twice");
      }
      doc.devices.push_back(std::move(d));
    }
    return true;
  }

  bool Defaults(const json& root, Document& doc) {
    if (!root.contains("defaults")) return true;
    const json& defs = root["defaults"];
    if (!defs.is_object()) return Fail("defaults: an object is needed, not " + TypeName(defs));
    for (const auto& [kindWord, def] : defs.items()) {
      const std::string where = "defaults." + kindWord;
      const auto kind = CanonicalKind(kindWord);
      // The kind must be spelled canonically here: "Plot" passes, "plot" is refused, although a
      // section's Type may use either.
      if (!kind || *kind != kindWord) return Fail(where + ": the kinds are Plot, Print and Engrave");
      if (!def.is_object()) return Fail(where + ": an object is needed, not " + TypeName(def));
      std::string computer, queue;
      if (!Text(def, "computer", where, computer) || !Text(def, "queue", where, queue)) return false;
      // Computer and queue get no name check of their own: they must equal those of a device that
      // has passed it. The device must also be of this kind, so a plotter cannot become the
      // default printer.
      const bool named = std::any_of(doc.devices.begin(), doc.devices.end(), [&](const Device& d) {
        return d.computer == computer && d.queue == queue && EqualsNoCase(d.Type(), *kind);
      });
      if (!named) return Fail(where + ": \\\\" + Utf8(computer) + "\\" + Utf8(queue) + " is no " + *kind +
                              " device of the document");
      doc.defaults[*kind] = {computer, queue};
    }
    return true;
  }

  bool LastQueue(const json& root, Document& doc) {
    if (!root.contains("lastComputerQueue")) return true;
    std::string value;
    // Only checks that the text can be stored. Whether it names a device that is written is
    // decided at the end of ImportDevices.
    if (!Text(root, "lastComputerQueue", "document", value) || !Value(value, "lastComputerQueue")) return false;
    doc.lastComputerQueue = value;
    return true;
  }

  std::string problem_;
};

// ---- writing -------------------------------------------------------------------------

bool ListsQueue(const std::string& computer, const std::string& queue) {
  // The control character is the answer for a missing key, so a queue listed with an empty value
  // still counts as listed.
  return !ReadProfileText(zeq::ComputerSection(computer), queue, "\x01").starts_with('\x01');
}

// Any trace counts: a key in the computer section, a device section with keys but no listing, or
// either of these for the document's RIP queue. A new device thus cannot quietly mix with
// leftovers of an old one.
bool DeviceInFile(const Device& d) {
  if (ListsQueue(d.computer, d.queue)) return true;
  if (!ReadProfileKeys(zeq::DeviceSection(d.computer, d.queue)).empty()) return true;
  return !d.ripQueue.empty() && (ListsQueue(d.computer, d.ripQueue) ||
                                 !ReadProfileKeys(zeq::DeviceSection(d.computer, d.ripQueue)).empty());
}

void RemoveFromFile(const Device& d) {
  const std::string computerSection = zeq::ComputerSection(d.computer);
  const std::string section = zeq::DeviceSection(d.computer, d.queue);
  // The RIP queue the file's own section names goes with it.
  const std::string oldRip = ReadProfileText(section, "RipQueue");
  // The old RIP name is read before this loop, because the first round deletes the section that
  // holds it. When the document names another RIP queue than the file, both go; empty names are
  // passed over.
  for (const std::string& q : {d.queue, d.ripQueue, oldRip}) {
    if (q.empty()) continue;
    DeleteProfileKey(computerSection, q);
    DeleteProfileSection(zeq::DeviceSection(d.computer, q));
  }
}

void WriteKeys(const std::string& section, const KeyValues& keys) {
  for (const auto& [k, v] : keys) WriteProfileText(section, k, v);
}

}  // namespace

ExportResult ExportDevices(const std::string& spoolerFile, const std::string& kind, const std::string& thisComputer) {
  ExportResult result;
  std::string bytes;
  const platform::FileError error = platform::Files().ReadFile(spoolerFile, bytes, nullptr);
  // A missing file is treated as an empty one and gives a valid document without devices; other
  // read errors end the export.
  if (error == platform::FileError::NotFound) {
    bytes.clear();
  } else if (error != platform::FileError::None) {
    result.problem = "cannot read " + spoolerFile;
    return result;
  }
  const check::View view(ini::Document::Parse(bytes), thisComputer);
  auto wanted = [&](const std::string& type) { return kind.empty() || EqualsNoCase(type, kind); };

  json devices = json::array();
  std::vector<std::string> computersUsed;
  for (const auto& q : view.Queues()) {
    if (q.isRipKey || !IsStorableQueueName(q.name)) continue;
    // What loading shows: a device of this computer with a Type; another
    // computer's queue with its kind in the computer section.
    const std::string type = q.type.empty() ? q.listed : q.type;
    // The test depends on where the queue is. A local queue listed as Plot but without a Type is
    // left out; the same queue on another computer is exported, since its listed value is enough
    // there. A local RIP queue is left out as a device of its own.
    if (q.local ? q.type.empty() || EqualsNoCase(q.type, zeq::kRip) : !CanonicalKind(type)) continue;
    if (!wanted(type)) continue;
    json d = {{"computer", Utf8(q.computer)}, {"queue", Utf8(q.name)}, {"listed", Utf8(q.listed)}};
    if (q.hasSection) d["section"] = SectionJson(view, q.section);
    const std::string rip = q.hasSection ? view.Value(q.section, "RipQueue") : std::string();
    // The same conditions that the import sets: the RIP queue's name must be storable and differ
    // from the device's queue. Otherwise the device goes out without its "rip" part.
    if (!rip.empty() && !EqualsNoCase(rip, q.name) && IsStorableQueueName(rip)) {
      const std::string computerSection = zeq::ComputerSection(q.computer);
      const std::string ripSection = zeq::DeviceSection(q.computer, rip);
      json r = {{"queue", Utf8(rip)}, {"listed", Utf8(view.Value(computerSection, rip))}};
      if (view.HasSection(ripSection)) r["section"] = SectionJson(view, ripSection);
      d["rip"] = std::move(r);
    }
    devices.push_back(std::move(d));
    if (std::find(computersUsed.begin(), computersUsed.end(), q.computer) == computersUsed.end()) {
      computersUsed.push_back(q.computer);
    }
  }
  json computers = json::array();
  for (const auto& c : view.Computers()) {
    // Only computers with an exported device are named, in the order of the view.
    if (std::find(computersUsed.begin(), computersUsed.end(), c.name) == computersUsed.end()) continue;
    computers.push_back({{"name", Utf8(c.name)}, {"local", c.local}});
  }
  json defaults = json::object();
  for (const auto& [k, section] : kDefaultSections) {
    if (!wanted(k) || !view.HasSection(section)) continue;
    const std::string computer = view.Value(section, "Computer");
    const std::string queue = view.Value(section, "Queue");
    // The lookup is exact and passes over RIP keys, so a default that names a queue no longer
    // listed is left out. So is one whose queue is now of another kind.
    const check::Queue* q = view.ExactQueue(computer, queue);
    if (q == nullptr || !EqualsNoCase(q->type.empty() ? q->listed : q->type, k)) continue;
    defaults[k] = {{"computer", Utf8(computer)}, {"queue", Utf8(queue)}};
  }
  // "kind" records the filter, null for all kinds; Reader does not look at it.
  json doc = {{"format", kFormatName},
              {"version", kFormatVersion},
              {"kind", kind.empty() ? json(nullptr) : json(kind)},
              {"computers", computers},
              {"devices", devices},
              {"defaults", defaults}};
  const std::string* last = view.Find(zeq::kGeneral, "LastComputerQueue");
  if (last && !last->empty()) doc["lastComputerQueue"] = Utf8(*last);
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character
  // instead of making dump throw.
  result.document = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  result.devices = static_cast<int>(devices.size());
  result.ok = true;
  return result;
}

// Works in phases: read the document, open the update, sort the devices by what the file already
// has, look for computers that disagree, then write. Both kinds of conflict return before the
// first profile write, which is what lets their messages say that nothing was written.
ImportResult ImportDevices(const std::string& document, const ImportOptions& options) {
  ImportResult result;
  Document doc;
  Reader reader;
  if (!reader.Read(document, doc)) {
    result.problem = reader.Problem();
    return result;
  }
  auto& files = platform::Files();
  const bool existed = files.Stat(options.spoolerFile).exists;
  // Only this computer's own spooler file gets first settings, and never in a dry run. Another
  // path that does not exist is left to the update to create.
  if (!existed && !options.dryRun && options.spoolerFile == LocalSpoolerFilePath()) {
    // A fresh machine: the file starts with the spooler's first settings.
    if (InitializeSpoolerFile() == 0) {
      result.status = ImportStatus::WriteFailed;
      result.problem = "cannot create " + options.spoolerFile;
      return result;
    }
  }

  // The profile calls below name no file, so the file must be selected before the first of them.
  SelectSecondProfile(options.spoolerFile);
  // The file is read again under the lock: what another writer changed
  // meanwhile counts.
  std::optional<ProfileUpdate> update;
  // A dry run opens no update, so update stays empty and the function must return before Commit is
  // reached.
  if (!options.dryRun) {
    update.emplace();
    if (!update->Sound()) {
      result.status = ImportStatus::WriteFailed;
      result.problem = "cannot write " + options.spoolerFile;
      return result;
    }
  }
  // The pointers lead into doc.devices, which must not grow or be reordered from here on.
  std::vector<const Device*> toWrite;
  for (const auto& d : doc.devices) {
    // A device that is not in the file is taken whatever the option says; Skip, Refuse and Replace
    // matter only for those already there.
    if (!DeviceInFile(d)) {
      toWrite.push_back(&d);
      continue;
    }
    if (options.existing == Existing::Skip) {
      result.skipped.push_back(d.Display());
      continue;
    }
    if (options.existing == Existing::Refuse) {
      result.status = ImportStatus::Conflict;
      result.problem = "device " + Utf8(d.Display()) + " is already in " + options.spoolerFile +
                       " (--skip-existing leaves such devices, --replace replaces them); nothing was written";
      return result;
    }
    toWrite.push_back(&d);
  }
  for (const auto& [name, local] : doc.computers) {
    const std::string value = ReadProfileText(zeq::kComputers, name, "\x01");
    // Passes over computers the file does not list, those on which both sides agree, and all of
    // them under Replace. If the file marks SHOP as local and the document says local is false,
    // true == false fails and the check goes on.
    if (value == "\x01" || (value == zeq::kLocal) == local || options.existing == Existing::Replace) continue;
    // A disagreement over a computer whose devices are all skipped does no harm, as its entry will
    // not be written.
    const bool used = std::any_of(toWrite.begin(), toWrite.end(), [&](const Device* d) { return d->computer == name; });
    if (!used) continue;
    result.status = ImportStatus::Conflict;
    result.problem = "computer " + Utf8(name) + " is " + (local ? "another computer" : "this computer") + " in " +
                     options.spoolerFile + " but " + (local ? "this computer" : "another computer") +
                     " in the document (--replace takes the document's); nothing was written";
    return result;
  }

  // Filled before writing so that a dry run reports the same names; a failed commit clears the
  // list again.
  for (const Device* d : toWrite) result.imported.push_back(d->Display());
  result.status = ImportStatus::Imported;
  if (options.dryRun) return result;

  for (const auto& [name, local] : doc.computers) {
    const bool used = std::any_of(toWrite.begin(), toWrite.end(), [&](const Device* d) { return d->computer == name; });
    if (!used) continue;
    const std::string value = ReadProfileText(zeq::kComputers, name, "\x01");
    // An entry already in the file is kept unless Replace was chosen. Without Replace it agrees
    // with the document anyway, as the check above has returned otherwise.
    if (value == "\x01" || options.existing == Existing::Replace) WriteProfileText(zeq::kComputers, name, local ? zeq::kLocal : "");
  }
  for (const Device* d : toWrite) {
    // Removing first keeps old keys that the document does not have from surviving beside the new
    // ones.
    RemoveFromFile(*d);
    const std::string computerSection = zeq::ComputerSection(d->computer);
    WriteProfileText(computerSection, d->queue, d->listed);
    if (!d->ripQueue.empty()) WriteProfileText(computerSection, d->ripQueue, d->ripListed);
    if (d->hasSection) WriteKeys(zeq::DeviceSection(d->computer, d->queue), d->section);
    if (d->hasRipSection) WriteKeys(zeq::DeviceSection(d->computer, d->ripQueue), d->ripSection);
  }
  const bool replace = options.existing == Existing::Replace;
  // Defaults may point only to devices written in this run, so one that was skipped does not
  // become the default.
  auto written = [&](const std::string& computer, const std::string& queue) {
    return std::any_of(toWrite.begin(), toWrite.end(),
                       [&](const Device* d) { return d->computer == computer && d->queue == queue; });
  };
  for (const auto& [kind, names] : doc.defaults) {
    std::string section;
    for (const auto& [k, s] : kDefaultSections) {
      if (kind == k) section = s;
    }
    if (!written(names.first, names.second)) continue;
    // A default already set in the file stays unless Replace was chosen; any key in its section
    // counts as set.
    if (!replace && !ReadProfileKeys(section).empty()) continue;
    WriteProfileText(section, "Computer", names.first);
    WriteProfileText(section, "Queue", names.second);
  }
  if (doc.lastComputerQueue) {
    const std::string current = ReadProfileText(zeq::kGeneral, "LastComputerQueue");
    bool names = false;
    // Compares the full "\\COMPUTER\QUEUE" text exactly, so the last queue is taken over only when
    // its device was written.
    for (const Device* d : toWrite) names = names || d->Display() == *doc.lastComputerQueue;
    if (names && (current.empty() || replace)) WriteProfileText(zeq::kGeneral, "LastComputerQueue", *doc.lastComputerQueue);
  }
  // Reached only in a real run, with update set. If the commit fails nothing was imported, so the
  // list is emptied, while the skipped names stay.
  if (!update->Commit()) {
    result.status = ImportStatus::WriteFailed;
    result.problem = "cannot write " + options.spoolerFile + "; it is unchanged";
    result.imported.clear();
  }
  return result;
}

}  // namespace outrig::transfer
