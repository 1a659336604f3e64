#include "config/ini/ini_document.h"

#include "config/ini/ini_text.h"
#include "text/cp1252.h"

namespace outrig::ini {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

unsigned char Fold(char c) { return text::UpperByte(static_cast<unsigned char>(c)); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One pair of double or of single quotes around a value is taken off, as the
// Windows calls do.
bool HasOuterQuotes(std::string_view s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

bool HasOuterBlanks(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

// A NUL cannot come from a C string caller, but a line holding one would not
// read back, so the document refuses it as it refuses a line break.
bool BreaksTheLine(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

enum class LineKind { Other, Section, Key };

struct Classified {
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

Classified Classify(std::string_view text) {
  Classified c;
  if (text.find('\0') != std::string_view::npos) return c;
  std::string_view s = Trim(text);
  if (s.empty() || s.front() == ';') return c;
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close == std::string_view::npos) return c;
    c.kind = LineKind::Section;
    c.name = Trim(s.substr(1, close - 1));
    return c;
  }
  // A line without '=' is no key at all.
  std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return c;
  c.name = Trim(s.substr(0, eq));
  if (c.name.empty()) return c;
  c.kind = LineKind::Key;
  c.value = Trim(s.substr(eq + 1));
  if (HasOuterQuotes(c.value)) c.value = c.value.substr(1, c.value.size() - 2);
  return c;
}

// Splits at CRLF, LF or CR; calls add(content, ending) per line.
template <typename Add>
void SplitLines(std::string_view bytes, Add add) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t br = pos;
    while (br < bytes.size() && !IsLineBreak(bytes[br])) ++br;
    std::size_t next = br;
    if (next < bytes.size()) next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
    add(bytes.substr(pos, br - pos), bytes.substr(br, next - br));
    pos = next;
  }
}

// The same for UTF-16LE units; calls add(contentBytes, endingBytes).
template <typename Add>
void SplitUtf16Lines(std::string_view bytes, Add add) {
  auto unitAt = [&](std::size_t i) -> unsigned {
    return static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t br = pos;
    while (br + 1 < bytes.size() && unitAt(br) != '\r' && unitAt(br) != '\n') br += 2;
    if (br + 1 >= bytes.size()) {
      add(bytes.substr(pos), std::string_view{});
      return;
    }
    std::size_t next = br + 2;
    if (unitAt(br) == '\r' && next + 1 < bytes.size() && unitAt(next) == '\n') next += 2;
    add(bytes.substr(pos, br - pos), bytes.substr(br, next - br));
    pos = next;
  }
}

}  // namespace

std::size_t CaseFoldHash::operator()(std::string_view s) const {
  std::size_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ Fold(c)) * 1099511628211ull;
  return h;
}

bool CaseFoldEqual::operator()(std::string_view a, std::string_view b) const { return text::EqualsNoCase(a, b); }

bool IsStorableSectionName(std::string_view name) {
  return !name.empty() && !BreaksTheLine(name) && name.find(']') == std::string_view::npos && !HasOuterBlanks(name);
}

bool IsStorableKeyName(std::string_view name) {
  return !name.empty() && !BreaksTheLine(name) && name.find('=') == std::string_view::npos &&
         !HasOuterBlanks(name) && name.front() != ';' && name.front() != '[';
}

bool IsStorableValue(std::string_view value) { return !BreaksTheLine(value); }

std::string EncodeValue(std::string_view value) {
  if (HasOuterBlanks(value) || HasOuterQuotes(value)) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

Document Document::Parse(std::string_view bytes) {
  Document doc;
  if (StartsWithUtf16Bom(bytes)) {
    doc.utf16_ = true;
    SplitUtf16Lines(bytes.substr(kUtf16Bom.size()), [&](std::string_view content, std::string_view ending) {
      std::string raw;
      raw.reserve(content.size() + ending.size());
      raw.append(content).append(ending);
      doc.lines_.push_back({text::Utf16LeToCp1252(content), text::Utf16LeToCp1252(ending), std::move(raw)});
    });
  } else {
    SplitLines(bytes, [&](std::string_view content, std::string_view ending) {
      doc.lines_.push_back({std::string(content), std::string(ending), {}});
    });
  }
  // New lines follow the file's own style: the line break most of its lines
  // end in, CRLF in a file without one or on a tie.
  std::size_t crlf = 0, lf = 0, cr = 0;
  for (const Line& line : doc.lines_) {
    if (line.ending == "\r\n") ++crlf;
    else if (line.ending == "\n") ++lf;
    else if (line.ending == "\r") ++cr;
  }
  if (lf > crlf && lf >= cr) doc.newline_ = "\n";
  else if (cr > crlf && cr > lf) doc.newline_ = "\r";
  doc.Reindex();
  return doc;
}

std::string Document::Serialize() const {
  std::string out;
  if (utf16_) {
    out.append(kUtf16Bom);
    for (const Line& line : lines_) {
      if (!line.raw.empty()) {
        out.append(line.raw);
      } else {
        out.append(text::Cp1252ToUtf16Le(line.text)).append(text::Cp1252ToUtf16Le(line.ending));
      }
    }
    return out;
  }
  std::size_t total = 0;
  for (const Line& line : lines_) total += line.text.size() + line.ending.size();
  out.reserve(total);
  for (const Line& line : lines_) out.append(line.text).append(line.ending);
  return out;
}

void Document::Reindex() {
  sections_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view text = lines_[i].text;
    if (i == 0 && !utf16_ && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    Classified c = Classify(text);
    if (c.kind == LineKind::Section) {
      if (!sections_.empty()) sections_.back().end = i;
      sections_.push_back({std::string(c.name), i, lines_.size(), {}, {}});
    } else if (c.kind == LineKind::Key && !sections_.empty()) {
      sections_.back().keys.push_back({std::string(c.name), std::string(c.value), i});
    }
  }
  for (Section& section : sections_) IndexKeys(section);
  IndexSections();
}

void Document::IndexKeys(Section& section) {
  section.keyIndex.clear();
  section.keyIndex.reserve(section.keys.size());
  for (std::size_t k = 0; k < section.keys.size(); ++k) section.keyIndex.emplace(section.keys[k].name, k);
}

void Document::IndexSections() {
  sectionIndex_.clear();
  sectionIndex_.reserve(sections_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(sections_[i].name, i);
}

void Document::ShiftLines(std::size_t at, std::ptrdiff_t count) {
  auto shift = [&](std::size_t& line) {
    if (count > 0 ? line >= at : line > at) line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + count);
  };
  for (Section& section : sections_) {
    if (section.end < at) continue;
    shift(section.header);
    shift(section.end);
    for (Key& key : section.keys) shift(key.line);
  }
}

// Names asked for are trimmed as the names in the file are, so " Dev " finds
// "[ Dev ]" and "[Dev]".
Document::Section* Document::FindSection(std::string_view name) {
  auto it = sectionIndex_.find(Trim(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const Document::Section* Document::FindSection(std::string_view name) const {
  auto it = sectionIndex_.find(Trim(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const Document::Key* Document::FindKey(const Section& section, std::string_view name) {
  auto it = section.keyIndex.find(Trim(name));
  return it == section.keyIndex.end() ? nullptr : &section.keys[it->second];
}

const std::string* Document::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const Key* k = FindKey(*s, key);
  return k ? &k->value : nullptr;
}

bool Document::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::string Document::SectionNames() const {
  std::string names;
  for (const Section& section : sections_) {
    // An empty name would end the list early for callers walking it.
    if (section.name.empty()) continue;
    names.append(section.name).push_back('\0');
  }
  return names;
}

bool Document::KeyNames(std::string_view section, std::string& names) const {
  names.clear();
  const Section* s = FindSection(section);
  if (!s) return false;
  for (const Key& key : s->keys) names.append(key.name).push_back('\0');
  return true;
}

Document::Line Document::MakeLine(std::string text) const { return {std::move(text), newline_, {}}; }

void Document::InsertLine(std::size_t at, std::string text) {
  // Only the last line can lack an ending; give it one before anything follows it.
  if (at > 0 && lines_[at - 1].ending.empty()) {
    Line& before = lines_[at - 1];
    before.ending = newline_;
    // A UTF-16 line of odd length ends in half a character: it is written
    // from its text then, where that half reads as '?'.
    if (before.raw.size() % 2 != 0) before.raw.clear();
    if (!before.raw.empty()) before.raw.append(text::Cp1252ToUtf16Le(newline_));
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(std::move(text)));
  ShiftLines(at, 1);
}

bool Document::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  std::string encoded = EncodeValue(value);
  std::size_t index = 0;
  if (Section* s = FindSection(section)) {
    index = static_cast<std::size_t>(s - sections_.data());
  } else {
    std::size_t header = lines_.size();
    InsertLine(header, "[" + std::string(section) + "]");
    if (!sections_.empty()) sections_.back().end = header;
    sections_.push_back({std::string(section), header, lines_.size(), {}, {}});
    sectionIndex_.emplace(sections_.back().name, sections_.size() - 1);
    index = sections_.size() - 1;
  }
  Section& s = sections_[index];
  auto found = s.keyIndex.find(key);
  if (found != s.keyIndex.end()) {
    Key& k = s.keys[found->second];
    if (k.value == value) return false;
    Line& line = lines_[k.line];
    line.text = k.name + "=" + encoded;
    line.raw.clear();
    k.value = value;
    return true;
  }
  std::size_t at = s.keys.empty() ? s.header + 1 : s.keys.back().line + 1;
  InsertLine(at, std::string(key) + "=" + encoded);
  // InsertLine shifted the index; `s` is still the same section.
  s.keys.push_back({std::string(key), std::string(value), at});
  s.keyIndex.emplace(s.keys.back().name, s.keys.size() - 1);
  return true;
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return false;
  auto found = s->keyIndex.find(key);
  if (found == s->keyIndex.end()) return false;
  std::size_t line = s->keys[found->second].line;
  s->keys.erase(s->keys.begin() + static_cast<std::ptrdiff_t>(found->second));
  IndexKeys(*s);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  ShiftLines(line, -1);
  return true;
}

bool Document::DeleteSection(std::string_view section) {
  Section* s = FindSection(section);
  if (!s) return false;
  std::size_t header = s->header;
  std::size_t end = s->end;
  sections_.erase(sections_.begin() + (s - sections_.data()));
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header), lines_.begin() + static_cast<std::ptrdiff_t>(end));
  // Lines from `end` on move up by the section's length.
  for (Section& other : sections_) {
    if (other.header < end) continue;
    other.header -= end - header;
    other.end -= end - header;
    for (Key& k : other.keys) k.line -= end - header;
  }
  IndexSections();
  return true;
}

}  // namespace outrig::ini
