#include "config/ini/ini_engine.h"

#include <time.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/ini/ini_document.h"
#include "platform/files/file_system.h"

// Parsed files are cached by path. A cached copy is used as it stands when the
// file's identity, size, modification time and status change time are those
// it was read with (the status change time catches a rewrite that set the old
// modification time back, as copies that keep times do) and the modification
// time was at least two seconds old when it was read: a younger time may be
// shared by a later change on file systems with coarse times. An untrusted
// copy is checked against the file's bytes on each use, which costs a read but
// no parse, and becomes trusted once its time has aged.
//
// A select (SelectFile) makes that check once for a batch: reads of the
// selected file within a second of it use the copy it checked, so reading
// every key of a file costs lookups, not one file check per key.
//
// Lists (section names, key names) are always closed by a double NUL; a list
// of a missing file or section is empty rather than the default, so that a
// caller walking it never runs past what was written.

namespace outrig::ini {
namespace {

using platform::FileError;
using platform::FileStamp;

// The profile globals hold 511 characters and a NUL.
constexpr std::size_t kMaxPathLength = 511;
constexpr std::size_t kMaxCachedFiles = 32;
constexpr std::chrono::seconds kSelectionLasts{1};

// A cached copy is always the document of the file's bytes as they are, so
// its source is what a changed file is compared with. The copy of a write of
// this process keeps the bytes it wrote and parses them when a read first
// needs them: a command that writes the file and ends never reads it again,
// and a parse costs more than the write itself.
struct Cached {
  FileStamp stamp;
  bool trusted = false;
  Document doc;
  std::optional<std::string> unparsed;
};

Document& DocumentOf(Cached& copy) {
  if (copy.unparsed) {
    copy.doc = Document::Adopt(std::move(*copy.unparsed));
    copy.unparsed.reset();
  }
  return copy.doc;
}

std::string_view SourceOf(const Cached& copy) { return copy.unparsed ? *copy.unparsed : copy.doc.Source(); }

enum class Load { Found, Missing, Failed };

std::mutex g_mutex;
// The file of the last select, when it was checked, and its cached copy
// (null when it had none).
std::string g_selected;
std::int64_t g_selectedAt = 0;

// A coarse monotonic clock in nanoseconds: the selection's second needs no
// finer one, and a read asks it every time.
std::int64_t CoarseNow() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
Cached* g_selectedEntry = nullptr;
// The select found the copy's stamp as it was read but its time too young to
// trust: the first read of the selection compares the bytes. A batch begun
// after the select makes its own check under the lock, and then none is made.
bool g_selectionUnchecked = false;

// The pending content of a file under a WriteBatch.
struct Batch {
  int depth = 0;
  bool sound = true;
  bool dirty = false;  // a write the file must get
  bool wrote = false;  // a write was asked for, whether or not it changed anything
  Document doc;
  std::unique_ptr<platform::FileLock> lock;
  FileError why = FileError::None;  // why the batch is not sound, where the file layer said
};

struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};
using CacheMap = std::unordered_map<std::string, Cached, PathHash, std::equal_to<>>;

using BatchMap = std::unordered_map<std::string, Batch, PathHash, std::equal_to<>>;

BatchMap& Batches() {
  static BatchMap batches;
  return batches;
}

// The batch that holds `file`, or null. The caller holds g_mutex.
Batch* BatchOf(std::string_view file) {
  auto& batches = Batches();
  if (batches.empty()) return nullptr;
  auto it = batches.find(file);
  return it == batches.end() ? nullptr : &it->second;
}

// True when a running batch of this process holds the update lock that a
// write of `file` would take: taking it a second time from the same process
// would wait for ourselves. The caller holds g_mutex.
bool LockHeldByBatch(std::string_view file) {
  for (const auto& [batched, batch] : Batches()) {
    if (batch.lock && batched == file) return true;
  }
  return false;
}

// The reason of the calling thread's last failed write.
thread_local FileError t_lastWriteError = FileError::None;

bool Refuse(FileError why) {
  t_lastWriteError = why;
  return false;
}

CacheMap& Cache() {
  static CacheMap cache;
  return cache;
}

// Every removal from the cache goes through here, so that the selection
// never points at a dropped copy.
void Erase(CacheMap::iterator it) {
  if (&it->second == g_selectedEntry) g_selectedEntry = nullptr;
  Cache().erase(it);
}

void Erase(std::string_view file) {
  auto it = Cache().find(file);
  if (it != Cache().end()) Erase(it);
}

CacheMap::iterator Insert(const std::string& file) {
  auto& cache = Cache();
  if (cache.size() >= kMaxCachedFiles && cache.find(file) == cache.end()) Erase(cache.begin());
  return cache.try_emplace(file).first;
}

// The current content of `file`, from the cache when it still holds; null
// when the file is missing or unreadable. `seen` (optional) gets what the
// check found at the path; `taken` (optional) is a status of the file taken
// just now. The caller holds g_mutex.
Cached* Current(const std::string& file, Load& load, FileStamp* seen = nullptr, const FileStamp* taken = nullptr) {
  auto& cache = Cache();
  auto it = cache.find(file);
  FileStamp now = taken ? *taken : platform::Files().Stat(file);
  if (seen) *seen = now;
  if (it != cache.end() && now.exists && it->second.trusted && platform::SameVersion(it->second.stamp, now)) {
    load = Load::Found;
    return &it->second;
  }
  std::string bytes;
  FileStamp read;
  FileError error = now.isFolder ? FileError::IsFolder : platform::Files().ReadFile(file, bytes, &read);
  if (error != FileError::None) {
    if (it != cache.end()) Erase(it);
    load = error == FileError::NotFound ? Load::Missing : Load::Failed;
    return nullptr;
  }
  if (!read.exists) read = now;
  load = Load::Found;
  if (it != cache.end() && SourceOf(it->second) == bytes) {
    it->second.stamp = read;
    it->second.trusted = platform::TrustedByItsTime(read);
    return &it->second;
  }
  // The copy that no longer holds goes before the parse, so that the new one
  // is built in its memory instead of beside it. Its stamp stays until the
  // new copy is in place, and is not trusted for a file that changed.
  if (it != cache.end()) {
    it->second.doc = Document();
    it->second.unparsed.reset();
  }
  Document doc = Document::Adopt(std::move(bytes));
  if (it == cache.end()) it = Insert(file);
  it->second = Cached{read, platform::TrustedByItsTime(read), std::move(doc), std::nullopt};
  return &it->second;
}

std::size_t CopyText(std::string_view text, char* buffer, std::size_t size) {
  std::size_t n = text.size() < size ? text.size() : size - 1;
  // An empty view may have no data at all; memcpy must not be given that.
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

// `names`: each name followed by a NUL. A list too long for the buffer gives
// size - 2 as the Windows calls do, but holds only the names that fit whole,
// the rest of the buffer NULs: a name cut short would read as another name.
std::size_t CopyList(std::string_view names, char* buffer, std::size_t size) {
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  if (names.size() + 1 > size) {
    std::size_t lastEnd = names.substr(0, size - 2).rfind('\0');
    std::size_t whole = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    std::memcpy(buffer, names.data(), whole);
    std::memset(buffer + whole, '\0', size - whole);
    return size - 2;
  }
  std::memcpy(buffer, names.data(), names.size());
  buffer[names.size()] = '\0';
  if (names.empty()) buffer[1] = '\0';
  return names.size();
}

bool UsablePath(std::string_view file) { return !file.empty() && file.size() <= kMaxPathLength; }

// The copy the last select checked, while it vouches for it. The caller holds g_mutex.
Cached* Selected(std::string_view file) {
  if (!g_selectedEntry || file != g_selected ||
      CoarseNow() - g_selectedAt >= std::chrono::nanoseconds(kSelectionLasts).count()) {
    return nullptr;
  }
  if (g_selectionUnchecked) {
    g_selectionUnchecked = false;
    Load load;
    g_selectedEntry = Current(g_selected, load);
  }
  return g_selectedEntry;
}

// The document reads of `file` see: the batch's pending copy, else the
// cached copy checked now or by the select; null when there is no file. The
// caller holds g_mutex.
const Document* ReadDocument(std::string_view file) {
  if (const Batch* batch = BatchOf(file)) return &batch->doc;
  if (!UsablePath(file)) return nullptr;
  Cached* current = Selected(file);
  Load load;
  if (!current) current = Current(std::string(file), load);
  return current ? &DocumentOf(*current) : nullptr;
}

// The default as the profile functions answer it: trailing spaces (not
// tabs) taken off, its first character always kept, then one pair of
// surrounding double or single quotes removed.
std::string_view DefaultAsRead(const char* defaultValue) {
  std::string_view fallback = defaultValue ? defaultValue : "";
  while (fallback.size() > 1 && fallback.back() == ' ') fallback.remove_suffix(1);
  if (fallback.size() >= 2 && (fallback.front() == '"' || fallback.front() == '\'') &&
      fallback.back() == fallback.front()) {
    fallback = fallback.substr(1, fallback.size() - 2);
  }
  return fallback;
}

std::size_t Get(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                std::string_view file) {
  if (!buffer || size == 0) return 0;
  const std::string_view fallback = DefaultAsRead(defaultValue);
  std::lock_guard<std::mutex> guard(g_mutex);
  const Document* doc = ReadDocument(file);
  // An empty section name with no key asks for the list of sections.
  if (!section || (!key && !*section)) return CopyList(doc ? doc->SectionNames() : std::string(), buffer, size);
  if (!key) {
    std::string names;
    if (doc) doc->KeyNames(section, names);
    return CopyList(names, buffer, size);
  }
  // An empty name asked for reads as "", neither a key nor the default.
  if (!*section || !*key) return CopyText({}, buffer, size);
  std::string_view value;
  if (doc && doc->FindValue(section, key, value)) return CopyText(value, buffer, size);
  return CopyText(fallback, buffer, size);
}

}  // namespace

std::size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                      const std::string& file) {
  return Get(section, key, defaultValue, buffer, size, file);
}

std::size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                      const char* file) {
  return Get(section, key, defaultValue, buffer, size, file ? std::string_view(file) : std::string_view());
}

void VisitSection(const char* section, std::size_t size, const char* file,
                  const std::function<void(std::string_view name, std::string_view value)>& take) {
  if (!section || size == 0 || !file) return;
  std::lock_guard<std::mutex> guard(g_mutex);
  const Document* doc = ReadDocument(file);
  // The list keeps its room from one call to the next: a load reads
  // thousands of sections one after another.
  thread_local std::vector<std::pair<std::string_view, std::string_view>> found;
  if (!doc || !doc->KeyValues(section, found)) return;
  for (const auto& [name, value] : found) take(name, value.substr(0, size - 1));
}

void GetSection(const char* section, std::vector<std::pair<std::string, std::string>>& keys, std::size_t size,
                const char* file) {
  // The strings of `keys` are reused as well.
  std::size_t n = 0;
  VisitSection(section, size, file, [&](std::string_view name, std::string_view value) {
    if (n == keys.size()) keys.emplace_back();
    keys[n].first.assign(name);
    keys[n].second.assign(value);
    ++n;
  });
  keys.resize(n);
}

namespace {

// Applies one write to `doc`; false when it changed nothing.
bool Apply(Document& doc, const char* section, const char* key, const char* value) {
  if (!key) return doc.DeleteSection(section);
  if (!value) return doc.DeleteKey(section, key);
  return doc.SetValue(section, key, value);
}

bool Storable(const char* section, const char* key, const char* value) {
  if (!IsStorableSectionName(section)) return false;
  if (key && !IsStorableKeyName(key)) return false;
  return !(key && value && !IsStorableValue(value));
}

// Replaces `file` with `doc` and keeps the result as the cached copy. The
// caller holds g_mutex and the file's lock.
bool Store(const std::string& file, Document doc) {
  std::string bytes = doc.Serialize();
  doc = Document();
  if (FileError e = platform::Files().ReplaceFile(file, bytes); e != FileError::None) return Refuse(e);
  FileStamp written = platform::Files().Stat(file);
  if (written.exists && !written.isFolder) {
    Cached& entry = Insert(file)->second;
    // The bytes written become the cached copy, to be parsed afresh so that
    // the cache holds the file's own bytes once and nothing of the edits.
    entry = Cached{written, false, Document(), std::move(bytes)};
    // Our own write keeps a running batch of reads of this file valid.
    if (file == g_selected) {
      g_selectedEntry = &entry;
      g_selectionUnchecked = false;
    }
  }
  return true;
}

// A write of a file under a batch. The caller holds g_mutex.
bool WriteInBatch(Batch& batch, const char* section, const char* key, const char* value) {
  if (!batch.sound) return false;
  if (!section || !Storable(section, key, value)) {
    batch.sound = false;
    return false;
  }
  batch.wrote = true;
  if (Apply(batch.doc, section, key, value)) batch.dirty = true;
  return true;
}

// Windows' profile functions open the file for writing whatever the write
// changes: a write that changes nothing still fails on a read-only file. The
// file is left as it is either way.
bool UnchangedWrite(const std::string& file) {
  if (platform::Files().Stat(file).exists && platform::Files().IsReadOnly(file)) return Refuse(FileError::AccessDenied);
  return true;
}

}  // namespace

bool WriteString(const char* section, const char* key, const char* value, const std::string& file) {
  t_lastWriteError = FileError::None;
  if (!section && !key && !value) {
    std::lock_guard<std::mutex> guard(g_mutex);
    Erase(file);
    return true;
  }
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (Batch* batch = BatchOf(file)) return WriteInBatch(*batch, section, key, value);
  }
  if (!section || !UsablePath(file)) return false;
  if (!Storable(section, key, value)) return false;

  // Other processes that use this engine wait here, so none of them loses
  // the change of another between its read and its replace.
  bool held = false;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    held = LockHeldByBatch(file);
  }
  std::unique_ptr<platform::FileLock> lock;
  if (!held) {
    FileError why = FileError::None;
    lock = platform::Files().TakeUpdateLock(file, why);
    if (!lock) return Refuse(why);
  }
  std::lock_guard<std::mutex> guard(g_mutex);
  Load load;
  Cached* current = Current(file, load);
  if (load == Load::Failed) return Refuse(platform::Files().CheckReadable(file));
  Document doc = current ? std::move(DocumentOf(*current)) : Document();

  // A write that changes nothing leaves the file, and its times, alone: the
  // spooler watches it. Deleting from a missing file leaves it missing.
  if (!Apply(doc, section, key, value)) {
    if (current) current->doc = std::move(doc);
    return UnchangedWrite(file);
  }
  Erase(file);
  return Store(file, std::move(doc));
}

WriteBatch::WriteBatch(const std::string& file) : file_(file) {
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (Batch* joined = BatchOf(file_)) {
      ++joined->depth;
      return;
    }
  }
  // The lock is taken before the read, as a single write takes it, so the
  // batch starts from the current file and no other writer slips in.
  Batch batch;
  batch.depth = 1;
  bool held = false;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    held = LockHeldByBatch(file_);
  }
  FileError why = FileError::None;
  if (UsablePath(file_) && !held) batch.lock = platform::Files().TakeUpdateLock(file_, why);
  std::lock_guard<std::mutex> guard(g_mutex);
  batch.sound = UsablePath(file_) && (held || batch.lock != nullptr);
  if (!batch.sound) batch.why = why;
  if (batch.sound) {
    Load load;
    Cached* current = Current(file_, load);
    if (load == Load::Failed) {
      batch.sound = false;
      batch.why = platform::Files().CheckReadable(file_);
    }
    // The batch takes the parsed copy; the file is read again should the
    // batch be abandoned.
    if (current) {
      batch.doc = std::move(DocumentOf(*current));
      Erase(file_);
    }
  }
  Batches().emplace(file_, std::move(batch));
}

WriteBatch::~WriteBatch() { Commit(); }

bool WriteBatch::Commit() {
  if (ended_) return result_;
  ended_ = true;
  t_lastWriteError = FileError::None;
  std::unique_ptr<platform::FileLock> lock;
  std::lock_guard<std::mutex> guard(g_mutex);
  auto it = Batches().find(file_);
  if (it == Batches().end()) return result_ = false;
  Batch& batch = it->second;
  if (--batch.depth > 0) return result_ = batch.sound;
  Batch ended = std::move(batch);
  Batches().erase(it);
  lock = std::move(ended.lock);
  if (!ended.sound) {
    t_lastWriteError = ended.why;
    return result_ = false;
  }
  if (!ended.dirty) return result_ = !ended.wrote || UnchangedWrite(file_);
  Erase(file_);
  result_ = Store(file_, std::move(ended.doc));
  return result_;
}

void WriteBatch::Abandon() {
  if (ended_) return;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (Batch* batch = BatchOf(file_)) batch->sound = false;
  }
  Commit();
}

bool WriteBatch::NothingRefused() const {
  std::lock_guard<std::mutex> guard(g_mutex);
  const Batch* batch = BatchOf(file_);
  if (!batch) return ended_ && result_;
  return batch->sound;
}

FileError LastWriteError() { return t_lastWriteError; }

bool SelectFile(const std::string& file) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_selected.clear();
  g_selectedEntry = nullptr;
  g_selectionUnchecked = false;
  if (!UsablePath(file)) return false;
  // Reads of a file that a batch of this process holds see the batch's copy,
  // which the batch checked under the lock: the file on disk is not theirs
  // to check, and reading it again would only cost a read and a parse.
  if (BatchOf(file)) {
    g_selected = file;
    g_selectedAt = CoarseNow();
    return platform::Files().Stat(file).exists;
  }
  g_selected = file;
  g_selectedAt = CoarseNow();
  const FileStamp seen = platform::Files().Stat(file);
  auto it = Cache().find(file);
  if (it != Cache().end() && seen.exists && !it->second.trusted && platform::SameVersion(it->second.stamp, seen)) {
    g_selectedEntry = &it->second;
    g_selectionUnchecked = true;
    return true;
  }
  Load load;
  g_selectedEntry = Current(file, load, nullptr, &seen);
  return seen.exists;
}

}  // namespace outrig::ini
