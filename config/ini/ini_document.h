#pragma once
// One INI file in memory: its bytes as they were read, so that a rewrite
// keeps every line it does not change byte for byte, and a compact index of
// its lines, sections and keys for lookups.
//
// Reading rules (those of the Windows private-profile calls):
// - lines end in CRLF, LF or a lone CR; the last line may have no ending;
// - after leading blanks (space, TAB, VT, FF), a line is blank, a comment
//   (';'), a section header ('[' up to the line's last ']', the name
//   trimmed) or a key (name up to the first '=', value after it, both
//   trimmed of blanks; one pair of surrounding double or single quotes is
//   removed from the value); any other line inside a section, one without
//   '=' included, is no key;
// - a line holding a NUL byte is read as any other, each name and value cut
//   at its first NUL once trimmed; a key may have an empty name ("=v"), found
//   only by a name of blanks (an empty name asked for reads as "", see
//   ini_engine.h); lists leave out empty names, where they would end the
//   list, as they leave out a section "[]";
// - section and key names match without regard to case by the rules of
//   Windows-1252 (text/cp1252.h): "[CAF\xC9]" is found as "caf\xE9"; names
//   asked for are trimmed as the names in the file are;
// - the first of duplicate sections and keys wins;
// - a '[' without ']' is kept in the file but is no header; lines before
//   the first section header belong to no section;
// - a UTF-8 byte order mark at the start of the file is kept but skipped
//   when the first line is read, so a file saved by a Linux editor keeps its
//   first section; the bytes after it are taken as they stand;
// - a file starting with the UTF-16LE byte order mark is converted to
//   Windows-1252 for lookups (see text/cp1252.h) and written back in UTF-16LE;
//   its unchanged lines are written back in their original units.
//
// Writing keeps the file's own line-ending style for new lines (the break
// most of its lines end in; CRLF for a file without one and on a tie) and
// keeps a changed line's own ending.
//
// Memory: the file's bytes once, twelve bytes per line and a little per
// section; a section of many keys gets an index of its keys when it is first
// searched (eight bytes or less per key). Edits never move the lines of other
// sections, so a batch of many edits costs each edit its own section, not the
// whole file, and adding a key to a large section costs no scan of it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outrig::ini {

// What the format can hold so that it reads back exactly.
bool IsStorableSectionName(std::string_view name);
bool IsStorableKeyName(std::string_view name);
bool IsStorableValue(std::string_view value);
// The value as written after '=': quoted when reading would otherwise trim or
// unquote it.
std::string EncodeValue(std::string_view value);

class Document {
 public:
  // An empty file: the lines before any header, none yet.
  Document() { sections_.emplace_back(); }
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  static Document Parse(std::string_view bytes);
  // The same, keeping `bytes` as the document's own copy.
  static Document Adopt(std::string bytes);
  std::string Serialize() const;
  // The bytes the document was parsed from.
  std::string_view Source() const { return utf16_ ? std::string_view(raw_) : std::string_view(text_); }
  // Bytes held for the document, buffers and index included.
  std::size_t MemoryUsed() const;

  bool IsUtf16() const { return utf16_; }

  // The value of the first matching key of the first matching section; null
  // when either is missing. The value is kept for as long as the document
  // lives, so each call costs a copy: lookups in bulk use FindValue.
  const std::string* Find(std::string_view section, std::string_view key) const;
  // The same without a copy: `value` views the document until its next edit.
  bool FindValue(std::string_view section, std::string_view key, std::string_view& value) const;
  bool HasSection(std::string_view section) const;
  // Names, each followed by a NUL: every header of the file, and every key
  // line of the (first) section, as they stand, duplicates included.
  std::string SectionNames() const;
  // False when the section is missing.
  bool KeyNames(std::string_view section, std::string& names) const;
  // The key lines of the (first) section in the file's order, each name with
  // its value as FindValue gives it; of duplicate names the first is the one
  // a lookup finds. Views of the document until its next edit; false when the
  // section is missing.
  bool KeyValues(std::string_view section, std::vector<std::pair<std::string_view, std::string_view>>& keys) const;

  // Edits; the caller has checked the names with IsStorable*.
  // False when the key already had this value: nothing changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  enum Kind : std::uint8_t { kOther = 0, kHeader = 1, kKey = 2, kDead = 3 };
  enum Ending : std::uint8_t { kNone = 0, kCrLf = 1, kLf = 2, kCr = 3 };
  // One line: where its text is (in text_, or in added_ once made or
  // changed), its kind and ending, and where its name is within it.
  struct Line {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    std::uint16_t nameSize = 0;  // kNameUnknown: worked out from the text
    std::uint8_t nameAt = 0;     // kNameUnknown: worked out from the text
    std::uint8_t flags = 0;      // kind (2 bits), ending (2 bits), added (1 bit), holds a NUL (1 bit)
  };
  // Open addressing over numbers (kept as number + 1, 0 empty) found by
  // names that match without regard to case; `nameOf(number)` gives the name
  // of an entry. Holds the first entry of each name only.
  class NameTable {
   public:
    bool Empty() const { return slots_.empty(); }
    std::size_t Bytes() const { return slots_.capacity() * sizeof(std::uint32_t); }
    void Clear() {
      slots_ = {};
      used_ = 0;
    }
    // Room for `count` entries, all dropped.
    void Reset(std::size_t count);
    // Whether one more entry fits without a Reset.
    bool HasRoom() const { return (used_ + 1) * 2 <= slots_.size(); }
    // number + 1 of the entry of `name`, 0 when none.
    template <typename Names>
    std::uint32_t Find(std::string_view name, Names nameOf) const;
    // False, nothing added, when an entry of the same name is there. Needs room.
    template <typename Names>
    bool Add(std::uint32_t number, Names nameOf);
    template <typename Names>
    void Remove(std::uint32_t number, Names nameOf);

   private:
    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
  };

  // The lines of a section, header first; the first section holds the lines
  // before any header. Its lines stay in lines_ until an insertion moves
  // them into a vector of their own. A section of more than kIndexedLines
  // lines gets an index of its keys by their position among its lines.
  struct Section {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::vector<Line> own;
    mutable NameTable keys;
    bool moved = false;
    bool dead = false;
    mutable bool duplicateKeys = false;  // a key name of the index comes again later
  };
  static constexpr std::size_t kIndexedLines = 24;

  static Kind KindOf(const Line& l) { return static_cast<Kind>(l.flags & 3); }
  static Ending EndingOf(const Line& l) { return static_cast<Ending>((l.flags >> 2) & 3); }
  static bool IsAdded(const Line& l) { return (l.flags & 16) != 0; }

  void Build(bool utf16);
  std::string_view TextOf(const Line& l) const {
    return std::string_view((l.flags & 16) ? added_ : text_).substr(l.at, l.size);
  }
  std::string_view NameOf(const Line& l) const {
    if (l.nameAt != 0xFF && l.nameSize != 0xFFFF) return TextOf(l).substr(l.nameAt, l.nameSize);
    return WorkedOutNameOf(l);
  }
  std::string_view WorkedOutNameOf(const Line& l) const;
  std::string_view ValueOf(const Line& l) const;
  const Line* LinesOf(const Section& s) const { return s.moved ? s.own.data() : lines_.data() + s.first; }
  Line* LinesOf(Section& s) { return s.moved ? s.own.data() : lines_.data() + s.first; }
  std::size_t CountOf(const Section& s) const { return s.moved ? s.own.size() : s.count; }
  Line MakeLine(std::string_view text, Kind kind, std::size_t nameAt, std::size_t nameSize, Ending ending);

  static std::size_t HashOf(std::string_view name);
  std::string_view SectionNameOf(std::uint32_t section) const { return NameOf(LinesOf(sections_[section])[0]); }
  // Section index: the sections by name.
  void Reindex() const;
  void AddToIndex(std::uint32_t section) const;
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  // Key index of a section: its key lines by name, made on the first search.
  void IndexKeys(const Section& s) const;
  void AddKeyToIndex(const Section& s, std::uint32_t at) const;
  const Line* FindKey(const Section& s, std::string_view name) const;

  bool utf16_ = false;
  Ending newline_ = kCrLf;
  std::string text_;   // single-byte text as read (UTF-16 files: converted)
  std::string added_;  // text of lines made or changed since
  std::string raw_;    // UTF-16 files: the bytes as read
  // UTF-16 files: for each original line, where it starts in text_ and in raw_.
  std::vector<std::uint32_t> rawTextAt_, rawAt_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  mutable NameTable index_;
  mutable bool indexStale_ = false;
  mutable bool duplicateSections_ = false;
  // The last section looked up, as it was asked for: reads of one section's
  // keys one after another find it without hashing. Edits forget it.
  mutable std::string lastAsked_;
  mutable std::deque<std::string> found_;  // the values Find handed out
  mutable std::uint32_t lastFound_ = 0;    // section number + 1; 0 none
};

}  // namespace outrig::ini
