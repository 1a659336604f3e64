// libFuzzer target for the INI parser and its edits. Checks, on any input:
// a parse followed by a serialisation gives back the input byte for byte;
// every name listed can be looked up; edits driven by the input keep the
// index equal to a fresh parse of the edited file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/ini/ini_document.h"

namespace {

using outrig::ini::Document;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Names as NUL-separated list items.
template <typename Visit>
void ForEachName(const std::string& list, Visit visit) {
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t end = list.find('\0', pos);
    visit(std::string_view(list).substr(pos, end - pos));
    pos = end + 1;
  }
}

void CheckSame(const Document& a, const Document& b) {
  Check(a.SectionNames() == b.SectionNames());
  ForEachName(a.SectionNames(), [&](std::string_view section) {
    std::string ka, kb;
    Check(a.KeyNames(section, ka) && b.KeyNames(section, kb) && ka == kb);
    ForEachName(ka, [&](std::string_view key) {
      const std::string* va = a.Find(section, key);
      const std::string* vb = b.Find(section, key);
      Check(va && vb && *va == *vb);
    });
  });
}

// Takes a short name from the input: what a caller could pass, filtered
// the way the engine filters it.
std::string TakeName(std::string_view& rest) {
  std::size_t n = rest.empty() ? 0 : static_cast<unsigned char>(rest.front()) % 6;
  if (!rest.empty()) rest.remove_prefix(1);
  std::string name(rest.substr(0, n));
  rest.remove_prefix(name.size());
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first half is the file, the second drives edits.
  std::string_view file = input.substr(0, size / 2);
  std::string_view script = input.substr(size / 2);

  Document doc = Document::Parse(file);
  Check(doc.Serialize() == file);
  CheckSame(doc, Document::Parse(doc.Serialize()));

  for (int step = 0; step < 8 && !script.empty(); ++step) {
    unsigned op = static_cast<unsigned char>(script.front()) % 3;
    script.remove_prefix(1);
    std::string section = TakeName(script);
    std::string key = TakeName(script);
    std::string value = TakeName(script);
    if (!outrig::ini::IsStorableSectionName(section)) continue;
    if (op == 0) {
      doc.DeleteSection(section);
    } else if (!outrig::ini::IsStorableKeyName(key)) {
      continue;
    } else if (op == 1) {
      doc.DeleteKey(section, key);
      Check(doc.Find(section, key) == nullptr || doc.HasSection(section));
    } else if (outrig::ini::IsStorableValue(value)) {
      doc.SetValue(section, key, value);
      const std::string* read = doc.Find(section, key);
      Check(read && *read == value);
    }
    Document reparsed = Document::Parse(doc.Serialize());
    CheckSame(doc, reparsed);
  }
  return 0;
}
