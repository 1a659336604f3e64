/*
 * Builds the lists of computers and queues from one parsed spooler file. Index runs once, from the
 * constructor: it gathers the listed computers, adds those that exist only as a section, then
 * reads each one's queues. A computer's queues are collected in a local list first, because a RIP
 * key can be told only when the types of all its neighbours are known.
 */
#include "check/spooler_view.h"

#include <set>
#include <unordered_set>

#include "registry/names.h"
#include "registry/spooler_format.h"
#include "text/cp1252.h"

namespace outrig::check {

// Each name ends at its NUL; text after the last NUL is dropped, and an empty list gives no names.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != '\0') continue;
    out.push_back(list.substr(start, i - start));
    start = i + 1;
  }
  return out;
}

void View::Index() {
  sections_ = SplitNames(doc_.SectionNames());
  std::set<std::string, bool (*)(const std::string&, const std::string&)> seen(
      [](const std::string& a, const std::string& b) { return text::ToUpper(a) < text::ToUpper(b); });
  for (const auto& name : Keys(zeq::kComputers)) {
    Computer c;
    c.name = name;
    c.value = Value(zeq::kComputers, name);
    c.listed = true;
    seen.insert(name);
    computers_.push_back(std::move(c));
  }
  // Computer sections that Computers does not list: their devices never load.
  for (const auto& s : sections_) {
    // Only "\\NAME" is a computer section: "\\SHOP" passes, while "\\SHOP\CUTTER" has a further
    // backslash and is a device.
    if (s.size() < 3 || s[0] != '\\' || s[1] != '\\') continue;
    const std::string name = s.substr(2);
    if (name.find('\\') != std::string::npos || seen.count(name)) continue;
    Computer c;
    c.name = name;
    seen.insert(name);
    computers_.push_back(std::move(c));
  }
  for (auto& c : computers_) {
    const std::string section = zeq::ComputerSection(c.name);
    c.hasSection = IsStorableDeviceName(c.name) && doc_.HasSection(section);
    // Either sign is enough: the value in Computers, or the name of this computer when it is
    // known.
    c.local = c.value == zeq::kLocal || (!thisComputer_.empty() && EqualsNoCase(thisComputer_, c.name));
    if (!c.hasSection) continue;
    c.queues = Keys(section);
    std::vector<Queue> mine;
    for (const auto& name : c.queues) {
      Queue q;
      q.computer = c.name;
      q.name = name;
      q.listed = Value(section, name);
      q.section = zeq::DeviceSection(c.name, name);
      q.local = c.local;
      q.hasSection = IsStorableQueueName(name) && doc_.HasSection(q.section);
      q.type = q.hasSection ? Value(q.section, "Type") : std::string();
      mine.push_back(std::move(q));
    }
    // A Print device's RIP queue is listed beside it: a key, not a device.
    // The RIP queues' names are gathered by their upper case first, so that
    // each queue is looked up once.
    std::unordered_set<std::string> rips;
    for (const auto& q : mine) {
      if (!EqualsNoCase(q.type, zeq::kPrint)) continue;
      const std::string rip = Value(q.section, "RipQueue");
      if (rip.empty() || EqualsNoCase(rip, q.name)) continue;
      rips.insert(text::ToUpper(rip));
    }
    // The mark is set before the queues are moved into queues_, where ExactQueue relies on it to
    // pass over RIP keys.
    if (!rips.empty()) {
      for (auto& q : mine) {
        if (rips.contains(text::ToUpper(q.name))) q.isRipKey = true;
      }
    }
    for (auto& q : mine) queues_.push_back(std::move(q));
  }
}

}  // namespace outrig::check
