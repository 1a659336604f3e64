/*
 * Carries device entries of the spooler file into a JSON document and back. ExportDevices builds
 * the document from a view of the file; CheckDocument has a Reader turn such a document into a
 * Document, and PlanImport compares that with the file as it reads now. PlanImport writes nothing
 * itself: it returns a list of edits, whose order matters, or a conflict without edits. Names and
 * values inside a Document are bytes of the file's code page, so checking and planning must run
 * under the same one; Utf8 turns them back for messages and JSON.
 */
#include "transfer/transfer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "check/check.h"
#include "check/spooler_view.h"
#include "config/ini/ini_document.h"
#include "config/profile.h"
#include "driver/comm_rules.h"
#include "config/spooler_file.h"
#include "platform/files/file_system.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "text/cp1252.h"
#include "text/shown_text.h"

namespace outrig::transfer {
namespace {

using nlohmann::json;
using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Bounds of a document: far above any real shop, far below what would
// cost the machine.
constexpr std::size_t kMaxDepth = 8;
// Each computer is compared with those before it to find a name given twice, so this bound keeps
// that to about 8.4 million comparisons (4096 * 4095 / 2).
constexpr std::size_t kMaxComputers = 4096;
constexpr std::size_t kMaxDevices = 10000;
constexpr std::size_t kMaxKeys = 256;
// Values are read into buffers of 1024 characters: a longer one would not
// read back whole.
constexpr std::size_t kMaxValue = 1023;

std::string Utf8(const std::string& cp1252) { return text::Cp1252ToUtf8(cp1252); }

const std::pair<const char*, const char*> kDefaultSections[] = {
    {zeq::kPlot, zeq::kDefault}, {zeq::kPrint, zeq::kDefaultPrinter}, {zeq::kEngrave, zeq::kDefaultEngrave}};

// Returns the constant's spelling of a kind given in any case, so the result can be compared
// exactly later. Rip is not among the words: a device's own section with Type=Rip is refused
// through this.
std::optional<std::string> CanonicalKind(const std::string& word) {
  for (const char* kind : {zeq::kPlot, zeq::kPrint, zeq::kEngrave}) {
    if (EqualsNoCase(word, kind)) return std::string(kind);
  }
  return std::nullopt;
}

// ---- export -------------------------------------------------------------------------

json SectionJson(const check::View& view, const std::string& section) {
  // A list of pairs rather than an object, because an object of this JSON library sorts its keys
  // and the order of the section would be lost. Reader::Section expects the same form.
  json out = json::array();
  for (const auto& key : view.Keys(section)) out.push_back(json::array({Utf8(key), Utf8(view.Value(section, key))}));
  return out;
}

}  // namespace

// ---- the document as imported -------------------------------------------------------

struct Document {
  // One device with the RIP queue it may bring along. `local` is not read from the device but
  // taken from its computer's entry. hasSection tells a section that was given from a missing one,
  // which an empty `section` alone could not.
  struct Device {
    std::string computer;
    std::string queue;
    std::string listed;
    bool local = false;
    bool hasSection = false;
    KeyValues section;
    std::string ripQueue;  // with a RIP queue of its own: its name
    std::string ripListed;
    bool hasRipSection = false;
    KeyValues ripSection;

    std::string Type() const {
      for (const auto& [k, v] : section) {
        if (EqualsNoCase(k, "Type")) return v;
      }
      return listed;
    }
    // More than a label: PlanImport compares it with lastComputerQueue, so its form has to be the
    // one that value uses.
    std::string Display() const { return zeq::NetworkName(computer, queue); }
  };

  std::vector<std::pair<std::string, bool>> computers;  // name, local
  std::vector<Device> devices;
  std::map<std::string, std::pair<std::string, std::string>> defaults;  // kind -> computer, queue
  std::optional<std::string> lastComputerQueue;
};

namespace {

using Device = Document::Device;

// Sets the problem of a result as its English pattern (marked SHOWN_TEXT)
// filled with the values, keeping both for a translation.
template <typename Result>
void Refuse(Result& result, const char* pattern, std::vector<std::string> values) {
  // The phrase is filled first and the English text made from it, because `values` has been moved
  // from and must not be read again. A status is not touched here, so PlanImport sets its own
  // before it calls this.
  result.phrase = {pattern, std::move(values)};
  result.problem = result.phrase.Filled();
}

// Reads the document, stopping at the first fault with a message that names
// where it is ("devices[3].queue: ...").
class Reader {
 public:
  // Cheap tests on the raw bytes come first, then the parse, then format and version, and only
  // then the contents. The last four steps run in this order because Devices looks up the
  // computers and Defaults looks up the devices read before. A failure can leave `doc` partly
  // filled, so the caller has to drop it.
  bool Read(const std::string& bytes, Document& doc) {
    if (bytes.size() > kMaxDocumentBytes) {
      return Fail(SHOWN_TEXT("Core", "the document is larger than %1"), {text::SizeText(kMaxDocumentBytes)});
    }
    if (!DepthWithin(bytes))
      return Fail(SHOWN_TEXT("Core", "the document nests deeper than %1 levels"), {std::to_string(kMaxDepth)});
    json root;
    // A key given twice in one object would leave one of the two values
    // unread, whichever the parser keeps: such a document is refused. The
    // parser's exceptions (malformed text, a number beyond any double such as
    // 1e999) stay inside this function.
    std::vector<std::set<std::string>> keys;
    // One set of keys per open object: {"a":{"x":1},"b":{"x":2}} passes, since the two x sit in
    // sets of their own, while {"a":1,"a":2} is refused. Just the first repeated key is kept for
    // the message.
    std::optional<std::string> twice;
    auto seen = [&](int, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::object_start) keys.emplace_back();
      if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
      if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
          !twice) {
        twice = parsed.get<std::string>();
      }
      return true;
    };
    try {
      root = json::parse(bytes, seen);
    } catch (const json::exception& e) {
      return Fail(SHOWN_TEXT("Core", "not a JSON document: %1"), {text::PrintableAscii(e.what())});
    }
    if (twice) return Fail(SHOWN_TEXT("Core", "the key \"%1\" is given twice in one object"), {*twice});
    if (!root.is_object()) return Fail(SHOWN_TEXT("Core", "the document is not a JSON object"), {});
    // `contains` has to come first: operator[] on a json that is not const would insert a null
    // under a missing key.
    if (!root.contains("format") || !root["format"].is_string() || root["format"] != kFormatName) {
      return Fail(SHOWN_TEXT("Core", "format: not an outrig device document (\"format\": \"%1\" is missing)"),
                  {kFormatName});
    }
    if (!root.contains("version") || !root["version"].is_number_integer()) {
      return Fail(SHOWN_TEXT("Core", "version: a whole number is needed"), {});
    }
    if (root["version"] != kFormatVersion) {
      return Fail(SHOWN_TEXT("Core", "version: format version %1 is not known (this outrig reads version %2)"),
                  {root["version"].dump(), std::to_string(kFormatVersion)});
    }
    return Computers(root, doc) && Devices(root, doc) && Defaults(root, doc) && LastQueue(root, doc);
  }

  // The first fault, UTF-8, as its pattern and values.
  const text::Phrase& Problem() const { return problem_; }

 private:
  bool Fail(const char* pattern, std::vector<std::string> values) {
    problem_ = {pattern, std::move(values)};
    return false;
  }
  static std::string TypeName(const json& j) { return j.type_name(); }

  // Scans the bytes before parsing so that no parser recursion or memory
  // goes into a document of a thousand nested brackets.
  static bool DepthWithin(const std::string& bytes) {
    // Counts open brackets outside strings. The kinds of brackets are not matched with each other,
    // as malformed text is left to the parser. Eight levels pass and the ninth opening bracket
    // fails; the deepest place the Reader looks at, a pair in a RIP section, lies on level six
    // (document, devices, device, rip, section, pair).
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (inString) {
        if (c == '\\') {
          ++i;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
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
      return Fail(SHOWN_TEXT("Core", "%1: missing"), {where + "." + field});
    }
    const json& j = parent[field];
    if (!j.is_string())
      return Fail(SHOWN_TEXT("Core", "%1: a text is needed, not %2"), {where + "." + field, TypeName(j)});
    return FileText(j.get_ref<const std::string&>(), where + "." + field, out);
  }

  // UTF-8 text of the document in the file's code page.
  bool FileText(const std::string& utf8, const std::string& where, std::string& out) {
    auto cp = text::Utf8ToCp1252(utf8);
    if (!cp) {
      return Fail(SHOWN_TEXT("Core", "%1: \"%2\" holds a character that the file's code page (%3) cannot hold"),
                  {where, utf8, text::CodePageName(text::FileCodePage())});
    }
    out = std::move(*cp);
    return true;
  }

  // A computer name refuses '/', a queue name may hold it.
  bool Name(const std::string& name, const std::string& where, bool queue = false) {
    if (!(queue ? IsStorableQueueName(name) : IsStorableDeviceName(name))) {
      return Fail(SHOWN_TEXT("Core", "%1: \"%2\" cannot be stored as a name in the spooler file"), {where, Utf8(name)});
    }
    return true;
  }

  bool Value(const std::string& value, const std::string& where) {
    // The length counts bytes of the code page, after conversion: an é takes two bytes in UTF-8
    // but one here under Windows-1252. A value of 1023 passes and one of 1024 does not.
    if (value.size() > kMaxValue || !ini::IsStorableValue(value)) {
      return value.size() > kMaxValue
                 ? Fail(SHOWN_TEXT("Core",
                                   "%1: the value cannot be stored in the spooler file (longer than %2 characters)"),
                        {where, std::to_string(kMaxValue)})
                 : Fail(SHOWN_TEXT(
                            "Core",
                            "%1: the value cannot be stored in the spooler file (a line break or a control character)"),
                        {where});
    }
    return true;
  }

  bool Computers(const json& root, Document& doc) {
    if (!root.contains("computers") || !root["computers"].is_array())
      return Fail(SHOWN_TEXT("Core", "%1: a list is needed"), {"computers"});
    const json& list = root["computers"];
    if (list.size() > kMaxComputers)
      return Fail(SHOWN_TEXT("Core", "%1: more than %2"), {"computers", std::to_string(kMaxComputers)});
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "computers[" + std::to_string(i) + "]";
      const json& c = list[i];
      if (!c.is_object()) return Fail(SHOWN_TEXT("Core", "%1: an object is needed, not %2"), {where, TypeName(c)});
      std::string name;
      if (!Text(c, "name", where, name) || !Name(name, where + ".name")) return false;
      if (!c.contains("local") || !c["local"].is_boolean())
        return Fail(SHOWN_TEXT("Core", "%1: true or false is needed"), {where + ".local"});
      // Names that differ only in case count as one computer, although Devices later looks a
      // computer up by its exact spelling.
      for (const auto& [other, local] : doc.computers) {
        if (EqualsNoCase(other, name))
          return Fail(SHOWN_TEXT("Core", "%1: \"%2\" is listed twice"), {where + ".name", Utf8(name)});
      }
      doc.computers.emplace_back(name, c["local"].get<bool>());
    }
    // One computer is this one: a second would make two computers of one.
    if (std::count_if(doc.computers.begin(), doc.computers.end(), [](const auto& c) { return c.second; }) > 1) {
      return Fail(SHOWN_TEXT("Core", "%1: more than one computer is marked local"), {"computers"});
    }
    return true;
  }

  // A missing list is no fault: `has` stays false and the caller decides whether the section was
  // needed.
  bool Section(const json& device, const char* field, const std::string& where, bool& has, KeyValues& out) {
    if (!device.contains(field)) return true;
    const json& list = device[field];
    if (!list.is_array())
      return Fail(SHOWN_TEXT("Core", "%1: a list of [key, value] pairs is needed"), {where + "." + field});
    if (list.size() > kMaxKeys) {
      return Fail(SHOWN_TEXT("Core", "%1: more than %2 keys"), {where + "." + field, std::to_string(kMaxKeys)});
    }
    // Set for an empty list too, which then counts as a section that was given and fails
    // SectionValues for want of a Type.
    has = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "." + field + "[" + std::to_string(i) + "]";
      const json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return Fail(SHOWN_TEXT("Core", "%1: a pair of texts [key, value] is needed"), {at});
      }
      std::string key, value;
      if (!FileText(pair[0].get_ref<const std::string&>(), at, key) ||
          !FileText(pair[1].get_ref<const std::string&>(), at, value)) {
        return false;
      }
      if (!ini::IsStorableKeyName(key) || key.size() > kMaxValue) {
        return Fail(SHOWN_TEXT("Core", "%1: \"%2\" cannot be stored as a key"), {at, Utf8(key)});
      }
      if (!Value(value, at)) return false;
      // The duplicate test of the parse compares JSON object keys; these keys are texts in a list,
      // so "Type" beside "type" has to be caught here.
      for (const auto& [k, v] : out) {
        if (EqualsNoCase(k, key)) return Fail(SHOWN_TEXT("Core", "%1: the key \"%2\" is given twice"), {at, Utf8(key)});
      }
      out.emplace_back(std::move(key), std::move(value));
    }
    return true;
  }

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
    const std::string* type = Find(keys, "Type");
    if (rip) {
      if (type == nullptr || !EqualsNoCase(*type, zeq::kRip))
        return Fail(SHOWN_TEXT("Core", "%1: a RIP section needs Type=Rip"), {where});
    } else if (type == nullptr || !CanonicalKind(*type)) {
      return Fail(SHOWN_TEXT("Core", "%1: Type must be Plot, Print or Engrave"), {where});
    }
    // Just the devices of this computer must be complete; another computer's section may lack
    // these keys, though the values it does give are still checked below.
    if (d.local) {
      for (const char* key : {"DBFolder", "DriverName", "MachineModel", "Server"}) {
        // A RIP queue has no driver or model of its own.
        if (rip && (std::string_view(key) == "DriverName" || std::string_view(key) == "MachineModel")) continue;
        const std::string* v = Find(keys, key);
        if (v == nullptr || v->empty()) return Fail(SHOWN_TEXT("Core", "%1: %2 is missing"), {where, key});
      }
      // The loop above has refused a missing or empty DBFolder, for a RIP section too, so neither
      // the dereference nor folder[0] can fail. Moving this ahead of the loop would break that.
      const std::string folder = *Find(keys, "DBFolder");
      // /srv/plots passes; C:\plots fails the first test and /srv\plots the second.
      if (folder[0] != '/' || folder.find('\\') != std::string::npos) {
        return Fail(SHOWN_TEXT("Core", "%1: DBFolder \"%2\" is not a local folder path"), {where, Utf8(folder)});
      }
    }
    for (const auto& [key, value] : keys) {
      const std::string at = where + ": " + key;
      if (!IsSafeValue(key, value)) {
        return UseOfValue(key) == ValueUse::Program
                   ? Fail(SHOWN_TEXT("Core", "%1 \"%2\" is not a bare program name"), {at, Utf8(value)})
                   : Fail(SHOWN_TEXT("Core", "%1 \"%2\" is not a bare file name"), {at, Utf8(value)});
      }
      if (EqualsNoCase(key, "RipQueue") && !value.empty() && !IsStorableQueueName(value)) {
        return Fail(SHOWN_TEXT("Core", "%1 \"%2\" cannot be stored as a queue name"), {at, Utf8(value)});
      }
      // What `outrig settings` and the pages refuse, an import refuses too.
      if (const ValueVerdict verdict = StoredValueVerdict(key, value); !verdict.accepted.empty()) {
        return Fail(SHOWN_TEXT("Core", "%1 \"%2\" is not accepted: it must be %3"),
                    {at, Utf8(value), verdict.accepted});
      }
    }
    return true;
  }

  bool Devices(const json& root, Document& doc) {
    if (!root.contains("devices") || !root["devices"].is_array())
      return Fail(SHOWN_TEXT("Core", "%1: a list is needed"), {"devices"});
    const json& list = root["devices"];
    if (list.size() > kMaxDevices)
      return Fail(SHOWN_TEXT("Core", "%1: more than %2"), {"devices", std::to_string(kMaxDevices)});
    // The queues (and RIP queues) given so far, by computer, case ignored:
    // a device whose queue or RIP queue is among them is given twice.
    std::unordered_set<std::string> given;
    // Upper-cased so that two spellings of one queue meet in the set. The line break keeps the two
    // names apart: without it computer AB with queue C and computer A with queue BC would give the
    // same key.
    const auto key = [](const std::string& computer, const std::string& queue) {
      return text::ToUpper(computer) + '\n' + text::ToUpper(queue);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "devices[" + std::to_string(i) + "]";
      const json& j = list[i];
      if (!j.is_object()) return Fail(SHOWN_TEXT("Core", "%1: an object is needed, not %2"), {where, TypeName(j)});
      Device d;
      if (!Text(j, "computer", where, d.computer) || !Name(d.computer, where + ".computer")) return false;
      if (!Text(j, "queue", where, d.queue) || !Name(d.queue, where + ".queue", true)) return false;
      if (!Text(j, "listed", where, d.listed) || !Value(d.listed, where + ".listed")) return false;
      // An exact comparison: a device has to spell its computer just as the list does, and
      // PlanImport relies on this when it matches devices with computers by ==.
      const auto computer = std::find_if(doc.computers.begin(), doc.computers.end(),
                                         [&](const auto& c) { return c.first == d.computer; });
      if (computer == doc.computers.end()) {
        return Fail(SHOWN_TEXT("Core", "%1: \"%2\" is not in the document's computers"),
                    {where + ".computer", Utf8(d.computer)});
      }
      d.local = computer->second;
      if (!Section(j, "section", where, d.hasSection, d.section)) return false;
      if (d.local && !d.hasSection)
        return Fail(SHOWN_TEXT("Core", "%1: a device of this computer needs its section"), {where + ".section"});
      if (d.hasSection && !SectionValues(d, d.section, where + ".section", false)) return false;
      if (!d.hasSection && !CanonicalKind(d.listed)) {
        return Fail(SHOWN_TEXT("Core", "%1: without a section the kind must be Plot, Print or Engrave"),
                    {where + ".listed"});
      }
      if (j.contains("rip")) {
        const json& rip = j["rip"];
        if (!rip.is_object())
          return Fail(SHOWN_TEXT("Core", "%1: an object is needed, not %2"), {where + ".rip", TypeName(rip)});
        if (!Text(rip, "queue", where + ".rip", d.ripQueue) || !Name(d.ripQueue, where + ".rip.queue", true))
          return false;
        // Both would share one section, whose Type would have to be a kind for the device and Rip
        // for the queue.
        if (EqualsNoCase(d.ripQueue, d.queue))
          return Fail(SHOWN_TEXT("Core", "%1: the device's own queue"), {where + ".rip.queue"});
        if (!Text(rip, "listed", where + ".rip", d.ripListed) || !Value(d.ripListed, where + ".rip.listed")) {
          return false;
        }
        if (!Section(rip, "section", where + ".rip", d.hasRipSection, d.ripSection)) return false;
        if (d.hasRipSection && !SectionValues(d, d.ripSection, where + ".rip.section", true)) return false;
      }
      // Tested before either name is added, or a device would collide with itself. A RIP queue
      // shared by two devices of one computer is refused as well, since PlanImport deletes and
      // writes it anew for each device.
      if (given.contains(key(d.computer, d.queue)) ||
          (!d.ripQueue.empty() && given.contains(key(d.computer, d.ripQueue)))) {
        return Fail(SHOWN_TEXT("Core", "%1: %2 is given twice"), {where, Utf8(d.Display())});
      }
      given.insert(key(d.computer, d.queue));
      if (!d.ripQueue.empty()) given.insert(key(d.computer, d.ripQueue));
      doc.devices.push_back(std::move(d));
    }
    return true;
  }

  bool Defaults(const json& root, Document& doc) {
    if (!root.contains("defaults")) return true;
    const json& defs = root["defaults"];
    if (!defs.is_object())
      return Fail(SHOWN_TEXT("Core", "%1: an object is needed, not %2"), {"defaults", TypeName(defs)});
    for (const auto& [kindWord, def] : defs.items()) {
      const std::string where = "defaults." + kindWord;
      const auto kind = CanonicalKind(kindWord);
      // The word must be spelled canonically: "plot" is refused although CanonicalKind knows it,
      // because PlanImport looks up the section by exact comparison.
      if (!kind || *kind != kindWord)
        return Fail(SHOWN_TEXT("Core", "%1: the kinds are Plot, Print and Engrave"), {where});
      if (!def.is_object()) return Fail(SHOWN_TEXT("Core", "%1: an object is needed, not %2"), {where, TypeName(def)});
      std::string computer, queue;
      if (!Text(def, "computer", where, computer) || !Text(def, "queue", where, queue)) return false;
      const bool named = std::any_of(doc.devices.begin(), doc.devices.end(), [&](const Device& d) {
        return d.computer == computer && d.queue == queue && EqualsNoCase(d.Type(), *kind);
      });
      if (!named) {
        return Fail(SHOWN_TEXT("Core", "%1: %2 is no %3 device of the document"),
                    {where, zeq::NetworkName(Utf8(computer), Utf8(queue)), *kind});
      }
      doc.defaults[*kind] = {computer, queue};
    }
    return true;
  }

  bool LastQueue(const json& root, Document& doc) {
    if (!root.contains("lastComputerQueue")) return true;
    std::string value;
    // Whether the value names a device is not tested here; PlanImport uses it only when it matches
    // one it writes.
    if (!Text(root, "lastComputerQueue", "document", value) || !Value(value, "lastComputerQueue")) return false;
    doc.lastComputerQueue = value;
    return true;
  }

  text::Phrase problem_;
};

// ---- writing -------------------------------------------------------------------------

// The name `file` calls this computer by: its one computer marked Local,
// else `thisComputer`.
std::string LocalNameInFile(const ProfileFile& file, const std::string& thisComputer) {
  // Scans the whole list, since a second computer marked Local makes the answer ambiguous and
  // `thisComputer` is used then, as it is when none is marked.
  std::string found;
  for (const auto& name : file.AllKeys(zeq::kComputers)) {
    if (file.Read(zeq::kComputers, name) != zeq::kLocal) continue;
    if (!found.empty()) return thisComputer;
    found = name;
  }
  return found.empty() ? thisComputer : found;
}

// The document's own computer is this one: its devices, defaults and last
// queue are renamed to `local`.
void MakeDocumentsComputerThisOne(Document& doc, const std::string& local) {
  // With DESK local in the document and `local` being OFFICE, this becomes DESK and the entry is
  // renamed to OFFICE. It stays empty when the document has no local computer or already spells it
  // like `local`; then there is nothing to rename.
  std::string from;
  for (auto& [name, isLocal] : doc.computers) {
    if (!isLocal || name == local) continue;
    from = name;
    name = local;
  }
  if (from.empty()) return;
  // A computer of that name the document lists as another one is this one too.
  std::erase_if(doc.computers, [&](const auto& c) { return !c.second && EqualsNoCase(c.first, local); });
  for (Device& d : doc.devices) {
    if (d.computer == from || EqualsNoCase(d.computer, local)) {
      d.computer = local;
      d.local = true;
    }
  }
  for (auto& [kind, names] : doc.defaults) {
    if (names.first == from) names.first = local;
  }
  // The closing backslash keeps a computer DESK from matching the start of DESK2's network name.
  const std::string prefix = zeq::NetworkName(from) + "\\";
  if (doc.lastComputerQueue && doc.lastComputerQueue->starts_with(prefix)) {
    *doc.lastComputerQueue = zeq::NetworkName(local, doc.lastComputerQueue->substr(prefix.size()));
  }
}

bool ListsQueue(const ProfileFile& file, const std::string& computer, const std::string& queue) {
  // The default "\x01" marks a missing key, so a queue listed with an empty value still counts as
  // listed.
  return !file.Read(zeq::ComputerSection(computer), queue, "\x01").starts_with('\x01');
}

// A queue counts as present when it is listed or when a section of its name still has keys, so
// leftovers of a half-removed device are noticed too. The RIP queue is tested the same way, since
// importing the device would overwrite it.
bool DeviceInFile(const ProfileFile& file, const Device& d) {
  if (ListsQueue(file, d.computer, d.queue)) return true;
  if (!file.Keys(zeq::DeviceSection(d.computer, d.queue)).empty()) return true;
  return !d.ripQueue.empty() &&
         (ListsQueue(file, d.computer, d.ripQueue) || !file.Keys(zeq::DeviceSection(d.computer, d.ripQueue)).empty());
}

// The edits that take `d`'s queues out of `file`, as it reads now.
void PlanRemoval(const ProfileFile& file, const Device& d, std::vector<check::Edit>& edits) {
  const std::string computerSection = zeq::ComputerSection(d.computer);
  const std::string section = zeq::DeviceSection(d.computer, d.queue);
  // The RIP queue the file's own section names goes with it.
  const std::string oldRip = file.Read(section, "RipQueue");
  // The RIP queue named by the document and the one named by the file may differ, and both have to
  // go. When they agree, the same deletions are listed twice. An empty name stands for no RIP
  // queue and is passed over.
  for (const std::string& q : {d.queue, d.ripQueue, oldRip}) {
    if (q.empty()) continue;
    edits.push_back({check::Edit::Op::DeleteKey, computerSection, q, "", ""});
    edits.push_back({check::Edit::Op::DeleteSection, zeq::DeviceSection(d.computer, q), "", "", ""});
  }
}

void PlanValue(std::vector<check::Edit>& edits, const std::string& section, const std::string& key,
               const std::string& value) {
  edits.push_back({check::Edit::Op::SetValue, section, key, value, ""});
}

void PlanKeys(std::vector<check::Edit>& edits, const std::string& section, const KeyValues& keys) {
  for (const auto& [k, v] : keys) PlanValue(edits, section, k, v);
}

}  // namespace

ExportResult ExportDevices(const std::string& spoolerFile, const std::string& kind, const std::string& thisComputer) {
  ExportResult result;
  std::string bytes;
  const platform::FileError error = platform::Files().ReadFile(spoolerFile, bytes, nullptr);
  // A spooler file that does not exist is exported like an empty one: the result is a document
  // with no devices, not an error.
  if (error == platform::FileError::NotFound) {
    bytes.clear();
  } else if (error != platform::FileError::None) {
    Refuse(result, SHOWN_TEXT("Core", "cannot read %1"), {spoolerFile});
    return result;
  }
  const check::View view(ini::Document::Parse(bytes), thisComputer);
  auto wanted = [&](const std::string& type) { return kind.empty() || EqualsNoCase(type, kind); };

  json devices = json::array();
  std::vector<std::string> computersUsed;
  for (const auto& q : view.Queues()) {
    // RIP queues are written inside the device that names them, not as devices. A name that cannot
    // be stored is left out because the Reader would refuse the whole document for it.
    if (q.isRipKey || !IsStorableQueueName(q.name)) continue;
    // What loading shows: a device of this computer with a Type; another
    // computer's queue with its kind in the computer section.
    const std::string type = q.type.empty() ? q.listed : q.type;
    // A local queue listed as Plot but without a Type is left out, as import demands a Type from
    // it; the same entry on another computer stays, because `listed` gives its kind.
    if (q.local ? q.type.empty() || EqualsNoCase(q.type, zeq::kRip) : !CanonicalKind(type)) continue;
    if (!wanted(type)) continue;
    json d = {{"computer", Utf8(q.computer)}, {"queue", Utf8(q.name)}, {"listed", Utf8(q.listed)}};
    if (q.hasSection) d["section"] = SectionJson(view, q.section);
    const std::string rip = q.hasSection ? view.Value(q.section, "RipQueue") : std::string();
    if (!rip.empty() && !EqualsNoCase(rip, q.name) && IsStorableQueueName(rip)) {
      const std::string computerSection = zeq::ComputerSection(q.computer);
      const std::string ripSection = zeq::DeviceSection(q.computer, rip);
      json r = {{"queue", Utf8(rip)}, {"listed", Utf8(view.Value(computerSection, rip))}};
      // A RIP queue without a section gets no "section" field at all; an empty list would fail on
      // import for want of a Type.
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
    if (std::find(computersUsed.begin(), computersUsed.end(), c.name) == computersUsed.end()) continue;
    computers.push_back({{"name", Utf8(c.name)}, {"local", c.local}});
  }
  json defaults = json::object();
  for (const auto& [k, section] : kDefaultSections) {
    if (!wanted(k) || !view.HasSection(section)) continue;
    const std::string computer = view.Value(section, "Computer");
    const std::string queue = view.Value(section, "Queue");
    // The exact spelling is asked for because Defaults compares names exactly and refuses the
    // document when no device matches.
    const check::Queue* q = view.ExactQueue(computer, queue);
    if (q == nullptr || !EqualsNoCase(q->type.empty() ? q->listed : q->type, k)) continue;
    defaults[k] = {{"computer", Utf8(computer)}, {"queue", Utf8(queue)}};
  }
  // "kind" records the filter, null for none; the Reader does not read it.
  json doc = {
      {"format", kFormatName},  {"version", kFormatVersion}, {"kind", kind.empty() ? json(nullptr) : json(kind)},
      {"computers", computers}, {"devices", devices},        {"defaults", defaults}};
  const std::string* last = view.Find(zeq::kGeneral, "LastComputerQueue");
  // Copied without asking whether its device was exported, as PlanImport passes over a value that
  // names no device it writes.
  if (last && !last->empty()) doc["lastComputerQueue"] = Utf8(*last);
  // With `replace`, bytes that are not valid UTF-8 become U+FFFD instead of making dump throw;
  // `false` leaves letters beyond ASCII unescaped.
  result.document = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  result.devices = static_cast<int>(devices.size());
  result.ok = true;
  return result;
}

CheckedDocument CheckDocument(const std::string& document) {
  CheckedDocument checked;
  auto doc = std::make_shared<Document>();
  Reader reader;
  // A document with a fault is dropped whole, together with what was read of it, so a result
  // carries either a complete Document or a problem.
  if (!reader.Read(document, *doc)) {
    Refuse(checked, reader.Problem().pattern.c_str(), reader.Problem().values);
    return checked;
  }
  checked.document = std::move(doc);
  return checked;
}

ImportResult PlanImport(const ProfileFile& file, const CheckedDocument& checked, const ImportOptions& options) {
  ImportResult result;
  if (!checked.Ok()) {
    result.problem = checked.problem;
    result.phrase = checked.phrase;
    return result;
  }
  // A copy, because the renaming below must not reach the checked document, which a caller may
  // plan again with other options.
  Document doc = *checked.document;
  if (!options.thisComputer.empty()) MakeDocumentsComputerThisOne(doc, LocalNameInFile(file, options.thisComputer));
  // These pointers lead into doc.devices, so that list must not grow or shrink from here on. The
  // renaming comes before, since the file is searched under the new names.
  std::vector<const Device*> toWrite;
  for (const auto& d : doc.devices) {
    if (!DeviceInFile(file, d)) {
      toWrite.push_back(&d);
      continue;
    }
    if (options.existing == Existing::Skip) {
      result.skipped.push_back(d.Display());
      continue;
    }
    // One such device ends the import before an edit is planned, so a refused import leaves
    // nothing half done.
    if (options.existing == Existing::Refuse) {
      result.status = ImportStatus::Conflict;
      Refuse(result,
             SHOWN_TEXT("Core",
                        "device %1 is already in %2 (--skip-existing leaves such devices, --replace replaces them); "
                        "nothing was written"),
             {Utf8(d.Display()), options.spoolerFile});
      return result;
    }
    toWrite.push_back(&d);
  }
  for (const auto& [computerName, local] : doc.computers) {
    // A named copy: the lambdas below capture it (clang before 16 captures no structured binding).
    const std::string& name = computerName;
    const std::string value = file.Read(zeq::kComputers, name, "\x01");
    // Passed over: a computer new to the file, one whose role is the same in both, and any under
    // Replace. OFFICE marked Local in the file but not local in the document goes on to the test
    // of use, as a conflict matters only when one of its devices is to be written.
    if (value == "\x01" || (value == zeq::kLocal) == local || options.existing == Existing::Replace) continue;
    const bool used = std::any_of(toWrite.begin(), toWrite.end(), [&](const Device* d) { return d->computer == name; });
    if (!used) continue;
    result.status = ImportStatus::Conflict;
    Refuse(
        result,
        local
            ? SHOWN_TEXT("Core",
                         "computer %1 is another computer in %2 but this computer in the document (--replace takes the "
                         "document's); nothing was written")
            : SHOWN_TEXT("Core",
                         "computer %1 is this computer in %2 but another computer in the document (--replace takes the "
                         "document's); nothing was written"),
        {Utf8(name), options.spoolerFile});
    return result;
  }

  // No conflict can arise from here on. When the devices were all skipped the status is still
  // Imported, with `edits` empty.
  for (const Device* d : toWrite) result.imported.push_back(d->Display());
  result.status = ImportStatus::Imported;

  std::vector<check::Edit>& edits = result.edits;
  for (const auto& [computerName, local] : doc.computers) {
    const std::string& name = computerName;
    const bool used = std::any_of(toWrite.begin(), toWrite.end(), [&](const Device* d) { return d->computer == name; });
    if (!used) continue;
    const std::string value = file.Read(zeq::kComputers, name, "\x01");
    // Another computer is stored with an empty value. An entry already there is touched only under
    // Replace.
    if (value == "\x01" || options.existing == Existing::Replace)
      PlanValue(edits, zeq::kComputers, name, local ? zeq::kLocal : "");
  }
  for (const Device* d : toWrite) {
    // The edits count on being applied in order. Without the deletion, keys of the old section
    // that the document lacks would live on beside the new ones; with the deletion placed after
    // them, the new values would be taken away.
    PlanRemoval(file, *d, edits);
    const std::string computerSection = zeq::ComputerSection(d->computer);
    PlanValue(edits, computerSection, d->queue, d->listed);
    if (!d->ripQueue.empty()) PlanValue(edits, computerSection, d->ripQueue, d->ripListed);
    if (d->hasSection) PlanKeys(edits, zeq::DeviceSection(d->computer, d->queue), d->section);
    if (d->hasRipSection) PlanKeys(edits, zeq::DeviceSection(d->computer, d->ripQueue), d->ripSection);
  }
  const bool replace = options.existing == Existing::Replace;
  auto written = [&](const std::string& computer, const std::string& queue) {
    return std::any_of(toWrite.begin(), toWrite.end(),
                       [&](const Device* d) { return d->computer == computer && d->queue == queue; });
  };
  for (const auto& [kind, names] : doc.defaults) {
    std::string section;
    for (const auto& [k, s] : kDefaultSections) {
      if (kind == k) section = s;
    }
    // A default for a skipped device is left out, so the file's default changes only towards a
    // device this import brings.
    if (!written(names.first, names.second)) continue;
    // One key in the section is enough for the file to have a default of its own, which stands
    // unless Replace was chosen.
    if (!replace && !file.Keys(section).empty()) continue;
    PlanValue(edits, section, "Computer", names.first);
    PlanValue(edits, section, "Queue", names.second);
  }
  if (doc.lastComputerQueue) {
    const std::string current = file.Read(zeq::kGeneral, "LastComputerQueue");
    bool names = false;
    // Both sides went through the same renaming, so a last queue on the document's own computer
    // still matches after its name changed.
    for (const Device* d : toWrite) names = names || d->Display() == *doc.lastComputerQueue;
    if (names && (current.empty() || replace))
      PlanValue(edits, zeq::kGeneral, "LastComputerQueue", *doc.lastComputerQueue);
  }
  return result;
}

}  // namespace outrig::transfer
