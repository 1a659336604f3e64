#include "registry/names.h"

#include "config/folders.h"
#include "config/ini/ini_document.h"
#include "registry/spooler_format.h"

namespace outrig {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first byte of a name that the file cannot store, -1 for none; a
// computer name also refuses '/', which would cut the path of its file.
int FirstUnstorable(const std::string& name, bool slashAllowed) {
  if (name.empty()) return -1;
  // These refusals give position 0, even for "..", where no single byte is at fault.
  if (name == "." || name == ".." || name.front() == ';' || name.front() == '[' || IsBlank(name.front())) return 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Where char is signed, a Windows-1252 letter such as 0xE9 is negative and would pass for a
    // control byte without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == ']' || c == '=' || (c == '/' && !slashAllowed)) {
      return static_cast<int>(i);
    }
  }
  // For "ab" and two blanks, last stops at 2, the first trailing blank; blanks inside the name are
  // accepted.
  std::size_t last = name.size();
  while (last > 0 && IsBlank(name[last - 1])) --last;
  if (last < name.size()) return static_cast<int>(last);
  // Whatever else the file's key rule refuses, the name as a whole.
  return ini::IsStorableKeyName(name) ? -1 : 0;
}

}  // namespace

bool IsStorableDeviceName(const std::string& name) { return !name.empty() && FirstUnstorable(name, false) < 0; }

bool IsStorableQueueName(const std::string& name) { return !name.empty() && FirstUnstorable(name, true) < 0; }

int UnstorableQueueNameAt(const std::string& name) { return FirstUnstorable(name, true); }

bool IsBareFileName(const std::string& value) {
  if (value.empty() || value == "." || value == ".." || value[0] == '-') return false;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool IsBareProgramName(const std::string& value) {
  if (value.empty()) return true;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"' || c == '\'') return false;
    // A word after a blank that reads as an option ("x.exe --evil").
    if (c == ' ' && i + 1 < value.size() && value[i + 1] == '-') return false;
  }
  return IsBareFileName(value);
}

namespace {

struct ValueRule {
  const char* key;
  ValueUse use;
};
constexpr ValueRule kValueRules[] = {{"DriverName", ValueUse::FileName}, {"Server", ValueUse::Program}};

}  // namespace

ValueUse UseOfValue(const std::string& key) {
  for (const ValueRule& rule : kValueRules) {
    if (EqualsNoCase(key, rule.key)) return rule.use;
  }
  return ValueUse::Text;
}

bool IsSafeValue(const std::string& key, const std::string& value) {
  if (value.empty()) return true;
  switch (UseOfValue(key)) {
    case ValueUse::FileName:
      return IsBareFileName(value);
    case ValueUse::Program:
      return IsBareProgramName(value);
    case ValueUse::Text:
      return true;
  }
  return false;
}

const std::vector<std::string>& KeysNamingFiles() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const ValueRule& rule : kValueRules) out.emplace_back(rule.key);
    return out;
  }();
  return keys;
}

bool IsDeviceSectionName(const std::string& section) {
  if (section.size() < 2 || section[0] != '\\' || section[1] != '\\') return false;
  // The search skips the leading pair: in "\\PC\Q1" the cut is at 4, which gives "PC" and "Q1".
  const std::size_t cut = section.find('\\', 2);
  if (cut == std::string::npos) return false;
  return IsStorableDeviceName(section.substr(2, cut - 2)) && IsStorableQueueName(section.substr(cut + 1));
}

std::string DriverFolderOfKind(const std::string& kind) {
  if (EqualsNoCase(kind, zeq::kPlot) || EqualsNoCase(kind, zeq::kPrint)) return CommDriversFolder();
  if (EqualsNoCase(kind, zeq::kEngrave)) return EngraveDriversFolder();
  return {};
}

}  // namespace outrig
