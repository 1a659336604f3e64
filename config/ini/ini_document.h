#pragma once
// One INI file in memory: its lines as they were read, so that a rewrite
// keeps every line it does not change byte for byte, and an index of its
// sections and keys for lookups.
//
// Reading rules (those of the Windows private-profile calls):
// - lines end in CRLF, LF or a lone CR; the last line may have no ending;
// - after leading spaces and tabs, a line is blank, a comment (';'), a
//   section header ('[' up to the first ']', the name trimmed) or a key
//   (name up to the first '=', value after it, both trimmed of spaces and
//   tabs; one pair of surrounding double or single quotes is removed from
//   the value); any other line inside a section, one without '=' included,
//   is no key;
// - section and key names match without regard to case by the rules of
//   Windows-1252 (text/cp1252.h): "[CAF\xC9]" is found as "caf\xE9";
// - the first of duplicate sections and keys wins;
// - a line holding a NUL byte, a key with an empty name and a '[' without
//   ']' are kept in the file but are not part of any lookup; a section
//   with an empty name ("[]") can be read but is left out of the list of
//   section names, where it would end the list; lines before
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

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace outrig::ini {

struct CaseFoldHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const;
};
struct CaseFoldEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// What the format can hold so that it reads back exactly.
bool IsStorableSectionName(std::string_view name);
bool IsStorableKeyName(std::string_view name);
bool IsStorableValue(std::string_view value);
// The value as written after '=': quoted when reading would otherwise trim or
// unquote it.
std::string EncodeValue(std::string_view value);

class Document {
 public:
  Document() = default;
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  static Document Parse(std::string_view bytes);
  std::string Serialize() const;

  bool IsUtf16() const { return utf16_; }

  // The value of the first matching key of the first matching section; null
  // when either is missing.
  const std::string* Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Names, each followed by a NUL: every header of the file, and every key
  // line of the (first) section, as they stand, duplicates included.
  std::string SectionNames() const;
  // False when the section is missing.
  bool KeyNames(std::string_view section, std::string& names) const;

  // Edits; the caller has checked the names with IsStorable*.
  // False when the key already had this value: nothing changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  struct Line {
    std::string text;    // single-byte form, ending excluded
    std::string ending;  // "\r\n", "\n", "\r" or "" (last line only)
    std::string raw;     // UTF-16 files: the line's original bytes, ending included, until changed
  };
  struct Key {
    std::string name;
    std::string value;
    std::size_t line;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, CaseFoldHash, CaseFoldEqual>;
  struct Section {
    std::string name;
    std::size_t header;
    std::size_t end;  // one past its last line
    std::vector<Key> keys;
    NameIndex keyIndex;
  };

  void Reindex();
  // Keeps the index true after lines were inserted (count > 0) or removed
  // (count < 0) at `at`, so that an edit costs no new parse.
  void ShiftLines(std::size_t at, std::ptrdiff_t count);
  static void IndexKeys(Section& section);
  void IndexSections();
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  static const Key* FindKey(const Section& section, std::string_view name);
  Line MakeLine(std::string text) const;
  void InsertLine(std::size_t at, std::string text);

  bool utf16_ = false;
  std::string newline_ = "\r\n";
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  NameIndex sectionIndex_;
};

}  // namespace outrig::ini
