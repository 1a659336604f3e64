#include "config/ini/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/ini/ini_text.h"
#include "text/cp1252.h"

namespace outrig::ini {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::uint16_t kNameUnknown16 = 0xFFFF;
constexpr std::uint8_t kNameUnknown8 = 0xFF;
constexpr std::uint8_t kAdded = 16;
constexpr std::uint8_t kHoldsNul = 32;

// Space and the C white-space controls (TAB, LF, VT, FF, CR): the profile
// functions trim all of them; only TAB, VT and FF can stand inside a line.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  // Most names and values have no outer blanks.
  if (s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back()))) return s;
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

std::string_view EndingText(std::uint8_t ending) {
  switch (ending) {
    case 1:
      return "\r\n";
    case 2:
      return "\n";
    case 3:
      return "\r";
    default:
      return {};
  }
}

struct Classified {
  std::uint8_t kind = 0;  // Document::Kind
  bool nul = false;       // the line holds a NUL
  std::string_view name;
  std::string_view value;
};

// A name or value ends at its first NUL: the profile functions hand on what
// is left of the line's parts as C strings.
std::string_view CutAtNul(std::string_view s) {
  const void* nul = std::memchr(s.data(), '\0', s.size());
  return nul ? s.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - s.data())) : s;
}

// What one line is. `text` holds no line break. A line holding a NUL is
// split as any other, each part cut at its first NUL after trimming (and a
// name trimmed once more). `mayHoldNul` false: the caller knows it holds
// none (a parse looks at the whole file once instead of at every line).
Classified Classify(std::string_view text, bool mayHoldNul = true) {
  Classified c;
  const bool nul = mayHoldNul && std::memchr(text.data(), '\0', text.size()) != nullptr;
  c.nul = nul;
  std::string_view s = Trim(text);
  if (s.empty() || s.front() == ';') return c;
  if (s.front() == '[') {
    // The name runs to the line's last ']': "[a]b]" is section "a]b".
    const std::size_t close = s.rfind(']');
    if (close == 0 || close == std::string_view::npos) return c;
    c.kind = 1;
    c.name = Trim(s.substr(1, close - 1));
    if (nul) c.name = Trim(CutAtNul(c.name));
    return c;
  }
  // A line without '=' is no key at all. A key may have an empty name
  // ("=v"): only a name of blanks asked for finds it.
  const void* eq = std::memchr(s.data(), '=', s.size());
  if (!eq) return c;
  const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(eq) - s.data());
  c.kind = 2;
  c.name = Trim(s.substr(0, at));
  c.value = Trim(s.substr(at + 1));
  if (nul) {
    // A name is trimmed again after the cut, as every name asked for is:
    // a name listed can always be looked up. A value keeps what the cut left.
    c.name = Trim(CutAtNul(c.name));
    c.value = CutAtNul(c.value);
  }
  if (HasOuterQuotes(c.value)) c.value = c.value.substr(1, c.value.size() - 2);
  return c;
}

// The number of LF bytes in `text`, eight bytes at a time: a byte-wise
// count of a large file cost as much as splitting it into lines.
std::size_t CountLineFeeds(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const char* p = text.data();
  std::size_t left = text.size();
  std::size_t count = 0;
  while (left >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // Each byte of `x` is zero where `word` holds an LF; the high bit of each
    // byte of `zero` is then set exactly there.
    const std::uint64_t x = word ^ (kOnes * '\n');
    const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    count += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
    p += 8;
    left -= 8;
  }
  for (; left > 0; --left, ++p) count += *p == '\n' ? 1 : 0;
  return count;
}

// Splits at CRLF, LF or CR; calls add(start, size, ending) per line, ending
// as Document::Ending.
template <typename Add>
void SplitLines(std::string_view bytes, Add add) {
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t br = pos;
    while (br < n && data[br] != '\n' && data[br] != '\r') ++br;
    std::uint8_t ending = 0;
    std::size_t next = br;
    if (br < n) {
      if (data[br] == '\n') {
        ending = 2;
        next = br + 1;
      } else if (br + 1 < n && data[br + 1] == '\n') {
        ending = 1;
        next = br + 2;
      } else {
        ending = 3;
        next = br + 1;
      }
    }
    add(pos, br - pos, ending);
    pos = next;
  }
}

// The same for UTF-16LE units: add(start, sizeInBytes, ending, endingBytes).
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
      add(pos, bytes.size() - pos, std::uint8_t{0}, std::size_t{0});
      return;
    }
    std::uint8_t ending = unitAt(br) == '\n' ? 2 : 3;
    std::size_t next = br + 2;
    if (ending == 3 && next + 1 < bytes.size() && unitAt(next) == '\n') {
      ending = 1;
      next += 2;
    }
    add(pos, br - pos, ending, next - br);
    pos = next;
  }
}

}  // namespace

bool IsStorableSectionName(std::string_view name) {
  return !name.empty() && !BreaksTheLine(name) && name.find(']') == std::string_view::npos && !HasOuterBlanks(name);
}

bool IsStorableKeyName(std::string_view name) {
  return !name.empty() && !BreaksTheLine(name) && name.find('=') == std::string_view::npos && !HasOuterBlanks(name) &&
         name.front() != ';' && name.front() != '[';
}

bool IsStorableValue(std::string_view value) { return !BreaksTheLine(value); }

std::string EncodeValue(std::string_view value) {
  if (HasOuterBlanks(value) || HasOuterQuotes(value)) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

Document Document::Parse(std::string_view bytes) { return Adopt(std::string(bytes)); }

Document Document::Adopt(std::string bytes) {
  Document doc;
  if (StartsWithUtf16Bom(bytes)) {
    doc.raw_ = std::move(bytes);
    const std::string_view units = std::string_view(doc.raw_).substr(kUtf16Bom.size());
    std::vector<std::uint8_t> endings;
    SplitUtf16Lines(units, [&](std::size_t start, std::size_t size, std::uint8_t ending, std::size_t) {
      doc.rawTextAt_.push_back(static_cast<std::uint32_t>(doc.text_.size()));
      doc.rawAt_.push_back(static_cast<std::uint32_t>(kUtf16Bom.size() + start));
      doc.text_.append(text::Utf16LeToCp1252(units.substr(start, size)));
      doc.text_.append(EndingText(ending));
    });
    doc.rawTextAt_.push_back(static_cast<std::uint32_t>(doc.text_.size()));
    doc.rawAt_.push_back(static_cast<std::uint32_t>(doc.raw_.size()));
    doc.Build(true);
  } else {
    doc.text_ = std::move(bytes);
    doc.Build(false);
  }
  return doc;
}

// Splits text_ into lines and sections, classifies each line once and picks
// the file's line-ending style.
void Document::Build(bool utf16) {
  utf16_ = utf16;
  const std::string_view text = text_;
  // One record per line: files end their lines in LF or CRLF, so the count
  // of LFs is exact for them and the records need no move once made.
  lines_.reserve(CountLineFeeds(text) + 1);
  std::size_t counts[4] = {0, 0, 0, 0};
  const bool mayHoldNul = std::memchr(text.data(), '\0', text.size()) != nullptr;
  SplitLines(text, [&](std::size_t start, std::size_t size, std::uint8_t ending) {
    std::string_view line = text.substr(start, size);
    std::size_t skip = 0;
    if (start == 0 && !utf16 && line.substr(0, kUtf8Bom.size()) == kUtf8Bom) skip = kUtf8Bom.size();
    const Classified c = Classify(line.substr(skip), mayHoldNul);
    Line l;
    l.at = static_cast<std::uint32_t>(start);
    l.size = static_cast<std::uint32_t>(size);
    l.flags = static_cast<std::uint8_t>(c.kind | (ending << 2) | (c.nul ? kHoldsNul : 0));
    if (c.kind != kOther) {
      const std::size_t nameAt = static_cast<std::size_t>(c.name.data() - line.data());
      l.nameAt = nameAt < kNameUnknown8 ? static_cast<std::uint8_t>(nameAt) : kNameUnknown8;
      l.nameSize = c.name.size() < kNameUnknown16 ? static_cast<std::uint16_t>(c.name.size()) : kNameUnknown16;
    }
    if (c.kind == kHeader) {
      sections_.back().count = static_cast<std::uint32_t>(lines_.size() - sections_.back().first);
      Section s;
      s.first = static_cast<std::uint32_t>(lines_.size());
      sections_.push_back(std::move(s));
    }
    lines_.push_back(l);
    ++counts[ending];
  });
  sections_.back().count = static_cast<std::uint32_t>(lines_.size() - sections_.back().first);
  // Slack worth a copy: a file of lone CRs, or of few sections.
  if (lines_.capacity() - lines_.size() > lines_.size() / 4) lines_.shrink_to_fit();
  if (sections_.capacity() - sections_.size() > sections_.size() / 4 + 4) sections_.shrink_to_fit();
  // New lines follow the file's own style: the line break most of its lines
  // end in, CRLF in a file without one or on a tie.
  if (counts[kLf] > counts[kCrLf] && counts[kLf] >= counts[kCr]) {
    newline_ = kLf;
  } else if (counts[kCr] > counts[kCrLf] && counts[kCr] > counts[kLf]) {
    newline_ = kCr;
  }
  Reindex();
}

std::size_t Document::MemoryUsed() const {
  std::size_t n = sizeof(*this) + text_.capacity() + added_.capacity() + raw_.capacity() +
                  (rawTextAt_.capacity() + rawAt_.capacity()) * sizeof(std::uint32_t) + index_.Bytes() +
                  lines_.capacity() * sizeof(Line) + sections_.capacity() * sizeof(Section);
  for (const Section& s : sections_) n += s.own.capacity() * sizeof(Line) + s.keys.Bytes();
  return n;
}

std::string_view Document::WorkedOutNameOf(const Line& l) const {
  std::string_view body = TextOf(l);
  if (!IsAdded(l) && l.at == 0 && !utf16_ && body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(3);
  return Classify(body).name;
}

std::string_view Document::ValueOf(const Line& l) const {
  std::string_view text = TextOf(l);
  if (l.nameAt != kNameUnknown8 && l.nameSize != kNameUnknown16 && !(l.flags & kHoldsNul)) {
    // A key line: after its name come only blanks up to the first '='.
    std::size_t at = std::size_t{l.nameAt} + l.nameSize;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at < text.size() && text[at] == '=') {
      std::string_view value = Trim(text.substr(at + 1));
      if (HasOuterQuotes(value)) value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  if (!IsAdded(l) && l.at == 0 && !utf16_ && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(3);
  return Classify(text).value;
}

Document::Line Document::MakeLine(std::string_view text, Kind kind, std::size_t nameAt, std::size_t nameSize,
                                  Ending ending) {
  Line l;
  l.at = static_cast<std::uint32_t>(added_.size());
  l.size = static_cast<std::uint32_t>(text.size());
  l.nameAt = nameAt < kNameUnknown8 ? static_cast<std::uint8_t>(nameAt) : kNameUnknown8;
  l.nameSize = nameSize < kNameUnknown16 ? static_cast<std::uint16_t>(nameSize) : kNameUnknown16;
  l.flags = static_cast<std::uint8_t>(kind | (ending << 2) | kAdded);
  added_.append(text);
  return l;
}

std::string Document::Serialize() const {
  std::string out;
  // A line without an ending (the file's last) gets one when anything
  // follows it now.
  bool open = false;
  auto each = [&](auto write) {
    for (const Section& s : sections_) {
      if (s.dead) continue;
      const Line* lines = LinesOf(s);
      for (std::size_t i = 0, n = CountOf(s); i < n; ++i) {
        if (KindOf(lines[i]) == kDead) continue;
        write(lines[i]);
      }
    }
  };
  if (!utf16_) {
    out.reserve(text_.size() + added_.size() + 16);
    each([&](const Line& l) {
      if (open) out.append(EndingText(newline_));
      out.append(TextOf(l));
      out.append(EndingText(EndingOf(l)));
      open = EndingOf(l) == kNone;
    });
    return out;
  }
  out.reserve(raw_.size() + 2 * added_.size() + 16);
  out.append(kUtf16Bom);
  // An unchanged line goes back in its original units. Should the last one
  // end in half a character and be followed now, it is written from its
  // text instead, where that half reads as '?'.
  const Line* halfOpen = nullptr;
  std::size_t halfOpenAt = 0;
  each([&](const Line& l) {
    if (open) {
      if (halfOpen) {
        out.resize(halfOpenAt);
        out.append(text::Cp1252ToUtf16Le(TextOf(*halfOpen)));
      }
      out.append(text::Cp1252ToUtf16Le(EndingText(newline_)));
    }
    open = EndingOf(l) == kNone;
    halfOpen = nullptr;
    if (!IsAdded(l)) {
      const auto it = std::upper_bound(rawTextAt_.begin(), rawTextAt_.end(), l.at) - 1;
      const std::size_t i = static_cast<std::size_t>(it - rawTextAt_.begin());
      const std::string_view raw = std::string_view(raw_).substr(rawAt_[i], rawAt_[i + 1] - rawAt_[i]);
      if (open && raw.size() % 2 != 0) {
        halfOpen = &l;
        halfOpenAt = out.size();
      }
      out.append(raw);
      return;
    }
    out.append(text::Cp1252ToUtf16Le(TextOf(l)));
    out.append(text::Cp1252ToUtf16Le(EndingText(EndingOf(l))));
  });
  return out;
}

std::size_t Document::HashOf(std::string_view name) {
  std::size_t h = 1469598103934665603ull;
  for (char c : name) h = (h ^ text::UpperByte(static_cast<unsigned char>(c))) * 1099511628211ull;
  return h ^ (h >> 29);
}

void Document::NameTable::Reset(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  slots_.assign(size, 0);
  used_ = 0;
}

template <typename Names>
std::uint32_t Document::NameTable::Find(std::string_view name, Names nameOf) const {
  if (slots_.empty()) return 0;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t here = slots_[slot];
    if (here == 0 || text::EqualsNoCase(nameOf(here - 1), name)) return here;
  }
}

template <typename Names>
bool Document::NameTable::Add(std::uint32_t number, Names nameOf) {
  const std::string_view name = nameOf(number);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t here = slots_[slot];
    if (here == 0) {
      slots_[slot] = number + 1;
      ++used_;
      return true;
    }
    if (text::EqualsNoCase(nameOf(here - 1), name)) return false;
  }
}

template <typename Names>
void Document::NameTable::Remove(std::uint32_t number, Names nameOf) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashOf(nameOf(number)) & mask;
  while (slots_[slot] != number + 1) {
    if (slots_[slot] == 0) return;
    slot = (slot + 1) & mask;
  }
  slots_[slot] = 0;
  --used_;
  // The entries after it in its run move up to where a search finds them.
  for (std::size_t next = (slot + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    const std::uint32_t moving = slots_[next];
    slots_[next] = 0;
    --used_;
    Add(moving - 1, nameOf);
  }
}

void Document::Reindex() const {
  std::size_t live = 0;
  for (const Section& s : sections_) live += s.dead ? 0 : 1;
  index_.Reset(live);
  indexStale_ = false;
  duplicateSections_ = false;
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (!sections_[i].dead) AddToIndex(static_cast<std::uint32_t>(i));
  }
}

// Adds section `number` unless an earlier one of the same name is there.
void Document::AddToIndex(std::uint32_t number) const {
  if (!index_.HasRoom() || indexStale_) {
    Reindex();
    return;
  }
  if (!index_.Add(number, [this](std::uint32_t i) { return SectionNameOf(i); })) duplicateSections_ = true;
}

const Document::Section* Document::FindSection(std::string_view name) const {
  if (lastFound_ != 0 && name == lastAsked_) return &sections_[lastFound_ - 1];
  if (indexStale_ || index_.Empty()) Reindex();
  // A reader of many sections mostly asks for them in the file's order, so
  // the one after the last found is tried before hashing. Only while no
  // name comes twice: then a match is the first section of its name.
  if (lastFound_ != 0 && lastFound_ < sections_.size() && !duplicateSections_ && !sections_[lastFound_].dead &&
      text::EqualsNoCase(SectionNameOf(lastFound_), Trim(name))) {
    lastAsked_.assign(name);
    return &sections_[lastFound_++];
  }
  // Names asked for are trimmed as the names in the file are, so " Dev "
  // finds "[ Dev ]" and "[Dev]".
  const std::uint32_t found = index_.Find(Trim(name), [this](std::uint32_t i) { return SectionNameOf(i); });
  if (found == 0) return nullptr;
  lastAsked_.assign(name);
  lastFound_ = found;
  return &sections_[found - 1];
}

Document::Section* Document::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const Document*>(this)->FindSection(name));
}

void Document::IndexKeys(const Section& s) const {
  const Line* lines = LinesOf(s);
  const std::size_t n = CountOf(s);
  s.keys.Reset(n);
  s.duplicateKeys = false;
  for (std::size_t i = 1; i < n; ++i) {
    if (KindOf(lines[i]) == kKey) AddKeyToIndex(s, static_cast<std::uint32_t>(i));
  }
}

// Adds the key line at `at` of `s` unless an earlier key of its name is there.
void Document::AddKeyToIndex(const Section& s, std::uint32_t at) const {
  if (!s.keys.HasRoom()) {
    // Grown: made again, with this line among the others.
    IndexKeys(s);
    return;
  }
  const Line* lines = LinesOf(s);
  if (!s.keys.Add(at, [&](std::uint32_t i) { return NameOf(lines[i]); })) s.duplicateKeys = true;
}

const Document::Line* Document::FindKey(const Section& s, std::string_view name) const {
  name = Trim(name);
  const Line* lines = LinesOf(s);
  const std::size_t n = CountOf(s);
  if (n > kIndexedLines) {
    if (s.keys.Empty()) IndexKeys(s);
    const std::uint32_t found = s.keys.Find(name, [&](std::uint32_t i) { return NameOf(lines[i]); });
    return found == 0 ? nullptr : &lines[found - 1];
  }
  for (std::size_t i = 1; i < n; ++i) {
    const Line& l = lines[i];
    if (KindOf(l) != kKey) continue;
    if (l.nameSize != kNameUnknown16 && l.nameSize != name.size()) continue;
    if (text::EqualsNoCase(NameOf(l), name)) return &l;
  }
  return nullptr;
}

bool Document::FindValue(std::string_view section, std::string_view key, std::string_view& value) const {
  const Section* s = FindSection(section);
  if (!s) return false;
  const Line* k = FindKey(*s, key);
  if (!k) return false;
  value = ValueOf(*k);
  return true;
}

const std::string* Document::Find(std::string_view section, std::string_view key) const {
  std::string_view value;
  if (!FindValue(section, key, value)) return nullptr;
  return &found_.emplace_back(value);
}

bool Document::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::string Document::SectionNames() const {
  std::string names;
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sections_[i].dead) continue;
    const std::string_view name = NameOf(LinesOf(sections_[i])[0]);
    // An empty name would end the list early for callers walking it.
    if (name.empty()) continue;
    names.append(name).push_back('\0');
  }
  return names;
}

bool Document::KeyNames(std::string_view section, std::string& names) const {
  names.clear();
  const Section* s = FindSection(section);
  if (!s) return false;
  const Line* lines = LinesOf(*s);
  // An empty name would end the list early, as in the list of sections.
  for (std::size_t i = 1, n = CountOf(*s); i < n; ++i) {
    if (KindOf(lines[i]) == kKey && !NameOf(lines[i]).empty()) names.append(NameOf(lines[i])).push_back('\0');
  }
  return true;
}

bool Document::KeyValues(std::string_view section,
                         std::vector<std::pair<std::string_view, std::string_view>>& keys) const {
  keys.clear();
  const Section* s = FindSection(section);
  if (!s) return false;
  const Line* lines = LinesOf(*s);
  for (std::size_t i = 1, n = CountOf(*s); i < n; ++i) {
    if (KindOf(lines[i]) == kKey && !NameOf(lines[i]).empty()) keys.emplace_back(NameOf(lines[i]), ValueOf(lines[i]));
  }
  return true;
}

bool Document::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  lastFound_ = 0;
  const std::string encoded = EncodeValue(value);
  Section* s = FindSection(section);
  if (!s) {
    Section added;
    added.moved = true;
    const std::string header = "[" + std::string(section) + "]";
    added.own.push_back(MakeLine(header, kHeader, 1, section.size(), newline_));
    sections_.push_back(std::move(added));
    AddToIndex(static_cast<std::uint32_t>(sections_.size() - 1));
    s = &sections_.back();
  }
  if (const Line* found = FindKey(*s, key)) {
    if (ValueOf(*found) == value) return false;
    Line& line = *const_cast<Line*>(found);
    const std::string name(NameOf(line));
    line = MakeLine(name + "=" + encoded, kKey, 0, name.size(), EndingOf(line));
    return true;
  }
  // A new key goes after the section's last key, before its trailing blank
  // lines and comments; the section's lines move out of the shared vector.
  if (!s->moved) {
    s->own.assign(lines_.begin() + s->first, lines_.begin() + s->first + s->count);
    s->moved = true;
  }
  // Only lines that are no keys follow it, so the key index stays valid.
  std::size_t at = s->own.size();
  while (at > 1 && KindOf(s->own[at - 1]) != kKey) --at;
  s->own.insert(s->own.begin() + static_cast<std::ptrdiff_t>(at),
                MakeLine(std::string(key) + "=" + encoded, kKey, 0, key.size(), newline_));
  if (!s->keys.Empty()) AddKeyToIndex(*s, static_cast<std::uint32_t>(at));
  return true;
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return false;
  const Line* found = FindKey(*s, key);
  if (!found) return false;
  Line& line = *const_cast<Line*>(found);
  if (!s->keys.Empty()) {
    // A later key of the same name becomes the one found: the index is made
    // again on the next search.
    if (s->duplicateKeys) {
      s->keys.Clear();
    } else {
      const Line* lines = LinesOf(*s);
      s->keys.Remove(static_cast<std::uint32_t>(&line - lines), [&](std::uint32_t i) { return NameOf(lines[i]); });
    }
  }
  line.flags = static_cast<std::uint8_t>((line.flags & ~3u) | kDead);
  return true;
}

bool Document::DeleteSection(std::string_view section) {
  lastFound_ = 0;
  Section* s = FindSection(section);
  if (!s) return false;
  lastFound_ = 0;
  s->dead = true;
  // The next of the same name, if any, becomes the one found.
  if (duplicateSections_) {
    indexStale_ = true;
    return true;
  }
  index_.Remove(static_cast<std::uint32_t>(s - sections_.data()), [this](std::uint32_t i) { return SectionNameOf(i); });
  return true;
}

}  // namespace outrig::ini
