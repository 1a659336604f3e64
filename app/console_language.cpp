/*
 * Translates command-line texts through a message catalogue found in the install folders. The
 * first lookup turns the locale variables into a list of languages, loads the first catalogue that
 * can be read and keeps it until the process ends. The Tr overloads go through Lookup, which hands
 * back the English text when there is no translation. UseConsoleLanguage gives the same lookup to
 * the string table and the shown texts, so those follow the same language.
 */
#include "app/console_language.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "outrig_install_dirs.h"
#include "platform/machine/install_layout.h"
#include "platform/machine/program_path.h"
#include "resources/string_table.h"
#include "text/cp1252.h"

namespace outrig::app {
namespace {

constexpr std::size_t kMaxCatalogueBytes = 4 << 20;

// A GNU message catalogue (.mo) held in memory. Its keys are
// "context\4text"; the command line looks texts up by the text alone (the
// contexts are where lupdate found them, and one English text has one
// translation here).
class Catalogue {
 public:
  // `path` is a name on disk (UTF-8), not the code-page form paths take
  // inside the program.
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The header of a .mo file is seven 32-bit words, 28 bytes; a shorter file cannot be read as
    // one.
    if (bytes_.size() < 28 || bytes_.size() > kMaxCatalogueBytes) return Clear();
    // This word is read unswapped and shows the byte order: the second value below means that
    // every later Word has to be turned round.
    const std::uint32_t magic = Word(0);
    if (magic == 0x950412de) swapped_ = false;
    else if (magic == 0xde120495) swapped_ = true;
    else return Clear();
    count_ = Word(8);
    originals_ = Word(12);
    translations_ = Word(16);
    // Each text takes 8 bytes in both tables, so a file of 1600 bytes can hold at most 100. The
    // 64-bit products keep a huge count from wrapping past the check.
    if (count_ > bytes_.size() / 16 || !Fits(originals_, count_ * 8ull) || !Fits(translations_, count_ * 8ull))
      return Clear();
    for (std::uint32_t i = 0; i < count_; ++i) {
      const std::optional<std::string_view> original = Entry(originals_, i);
      const std::optional<std::string_view> translation = Entry(translations_, i);
      // The entry with an empty original is the catalogue's own header, and an empty translation
      // is an unfinished one. Neither is stored, so such texts stay English.
      if (!original || !translation || original->empty() || translation->empty()) continue;
      // "Menu\4Open" is stored under "Open". emplace keeps the first entry when several contexts
      // share a text.
      const std::size_t cut = original->rfind('\4');
      byText_.emplace(cut == std::string_view::npos ? *original : original->substr(cut + 1), translation->data());
    }
    return true;
  }

  // The translation of `text`, or null.
  const char* Find(std::string_view text) const {
    const auto it = byText_.find(text);
    return it == byText_.end() ? nullptr : it->second;
  }

 private:
  bool Clear() {
    bytes_.clear();
    count_ = 0;
    return false;
  }
  bool Fits(std::uint64_t offset, std::uint64_t size) const {
    // Subtracting avoids an overflow in offset + size: of 100 bytes, offset 96 with size 4 fits,
    // offset 97 does not.
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  std::uint32_t Word(std::size_t at) const {
    if (!Fits(at, 4)) return 0;
    std::uint32_t w;
    // memcpy is used because the offset need not be aligned.
    std::memcpy(&w, bytes_.data() + at, 4);
    return swapped_ ? __builtin_bswap32(w) : w;
  }
  // Entry i of a table of (length, offset) pairs; the string must end in NUL.
  std::optional<std::string_view> Entry(std::uint32_t table, std::size_t i) const {
    const std::uint32_t length = Word(table + i * 8), offset = Word(table + i * 8 + 4);
    // The length is widened before the 1 for the NUL is added, so 0xFFFFFFFF does not wrap to 0.
    // The NUL is what lets Find return a plain C string.
    if (!Fits(offset, std::uint64_t{length} + 1) || bytes_[offset + length] != '\0') return std::nullopt;
    return std::string_view(bytes_.data() + offset, length);
  }

  std::string bytes_;
  // Keys and values point into bytes_, which must not change after Load. A copied Catalogue would
  // still point into its source; TheCatalogue passes it on by move.
  std::unordered_map<std::string_view, const char*> byText_;
  bool swapped_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The catalogue of the first language that has one, loaded once.
const Catalogue* TheCatalogue() {
  // The environment is read once: changing a variable later has no effect.
  static const std::optional<Catalogue> catalogue = []() -> std::optional<Catalogue> {
    const std::vector<std::string> languages =
        ConsoleLanguages(Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"));
    if (languages.empty()) return std::nullopt;
    const std::string folder =
        text::Cp1252ToUtf8(platform::LocaleFolderOf(platform::RunningProgramPath(), install::kBinDir));
    if (folder.empty()) return std::nullopt;
    for (const std::string& language : languages) {
      Catalogue c;
      if (c.Load(folder + "/" + language + "/LC_MESSAGES/outrig.mo")) return c;
    }
    return std::nullopt;
  }();
  return catalogue ? &*catalogue : nullptr;
}

const char* Lookup(const char* text) {
  const Catalogue* c = TheCatalogue();
  // Without a translation the caller's own pointer comes back, which TranslateTable relies on.
  if (!c || !text || !*text) return text;
  const char* found = c->Find(text);
  return found ? found : text;
}

// The core's table texts are in the file's code page; the catalogue is UTF-8.
std::string TranslateTable(const char* tableText) {
  const std::string utf8 = text::Cp1252ToUtf8(tableText);
  const char* shown = Lookup(utf8.c_str());
  // The pointers are compared, not the texts: the same pointer means no translation, and the
  // original bytes go back without a round trip through UTF-8. A translation the code page cannot
  // hold falls back to them too.
  if (shown == utf8.c_str()) return tableText;
  return text::Utf8ToCp1252(shown).value_or(tableText);
}

}  // namespace

std::vector<std::string> ConsoleLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang) {
  const char* locale = lcAll && *lcAll ? lcAll : lcMessages && *lcMessages ? lcMessages : lang;
  if (!locale || !*locale) return {};
  const std::string_view l(locale);
  if (l == "C" || l == "POSIX" || l.substr(0, 2) == "C.") return {};
  std::vector<std::string> out;
  bool english = false;  // the texts are English already: no later choice counts
  auto add = [&](std::string_view name) {
    // "de_DE.UTF-8" is cut to "de_DE" and then adds "de_DE" and "de". A plain "de" yields the same
    // candidate twice, which the seen check drops.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return;
    if (name.substr(0, name.find('_')) == "en") {
      english = true;
      return;
    }
    for (std::string_view candidate : {name, name.substr(0, name.find('_'))}) {
      bool seen = false;
      for (const std::string& o : out) seen = seen || o == candidate;
      if (!seen) out.emplace_back(candidate);
    }
  };
  std::string_view list(language && *language ? language : locale);
  // LANGUAGE "de:en:fr" gives just "de": English ends the list, since the texts need no catalogue
  // from there on.
  while (!list.empty() && !english) {
    const std::size_t colon = list.find(':');
    add(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return out;
}

const char* Tr(const char* text) { return Lookup(text); }
std::string Tr(const std::string& text) { return Lookup(text.c_str()); }

// The bare pattern is looked up before filling, so one catalogue entry serves whatever the values
// are.
std::string Tr(const char* pattern, std::initializer_list<TextArg> values) { return Fill(Lookup(pattern), values); }
std::string Tr(const text::Phrase& phrase, const std::string& english) {
  return phrase.pattern.empty() ? english : Fill(Lookup(phrase.pattern.c_str()), phrase.values);
}

void UseConsoleLanguage() {
  SetTextTranslator(&TranslateTable);
  text::SetShownLookup(&Lookup);
}

}  // namespace outrig::app
