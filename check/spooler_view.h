#pragma once
// One reading of a spooler configuration file with the lists the
// troubleshooter and the export walk: its computers (listed in Computers or
// only present as a section) and their queues, each with its device section.

#include <string>
#include <string_view>
#include <vector>

#include "config/ini/ini_document.h"

namespace outrig::check {

// "a\0b\0" -> {"a", "b"}
std::vector<std::string> SplitNames(const std::string& list);

struct Queue {
  std::string computer;  // as the Computers key (or the section) spells it
  std::string name;      // as the computer section's key spells it
  std::string listed;    // its value in the computer section
  std::string section;   // "\\COMPUTER\QUEUE"
  bool local = false;
  bool hasSection = false;
  std::string type;       // Type of its section in this file
  bool isRipKey = false;  // the RIP queue key of a Print device
};

struct Computer {
  std::string name;
  std::string value;  // in Computers; empty for a computer not listed there
  bool listed = false;
  bool hasSection = false;
  bool local = false;
  std::vector<std::string> queues;  // key names of its section
};

// One reading of the spooler file, with the lists the checks walk.
class View {
 public:
  View(ini::Document doc, std::string thisComputer) : doc_(std::move(doc)), thisComputer_(std::move(thisComputer)) {
    Index();
  }

  const std::string* Find(std::string_view section, std::string_view key) const { return doc_.Find(section, key); }
  std::string Value(std::string_view section, std::string_view key) const {
    const std::string* v = doc_.Find(section, key);
    return v ? *v : std::string();
  }
  bool Has(std::string_view section, std::string_view key) const { return doc_.Find(section, key) != nullptr; }
  bool HasSection(std::string_view section) const { return doc_.HasSection(section); }
  std::vector<std::string> Keys(std::string_view section) const {
    std::string names;
    doc_.KeyNames(section, names);
    return SplitNames(names);
  }
  const std::vector<std::string>& Sections() const { return sections_; }
  const std::vector<Computer>& Computers() const { return computers_; }
  const std::vector<Queue>& Queues() const { return queues_; }
  const std::string& ThisComputer() const { return thisComputer_; }

  // The queue `name` of `computer` as listed, both matched exactly; null when none.
  const Queue* ExactQueue(const std::string& computer, const std::string& name) const {
    for (const auto& q : queues_) {
      if (q.computer == computer && q.name == name && !q.isRipKey) return &q;
    }
    return nullptr;
  }

 private:
  void Index();

  ini::Document doc_;
  std::string thisComputer_;
  std::vector<std::string> sections_;
  std::vector<Computer> computers_;
  std::vector<Queue> queues_;
};

}  // namespace outrig::check
