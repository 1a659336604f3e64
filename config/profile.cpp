#include "config/profile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "config/ini/ini_engine.h"
#include "text/cp1252.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/machine/module_path.h"
#include "text/code_page.h"
#include "text/cp1252.h"
#include "vantcore/vant_profile.h"

namespace outrig {
namespace {

// Set by ReadProfilesOnly.
bool g_readOnly = false;

using Global = char[VantProfile::kPathSize];

constexpr char kSeparator = '/';
constexpr std::string_view kVantrelFolder = "/Vantrel/";

// Sets a global when `text` fits with its terminator; a longer text is
// refused and the global keeps what it had.
bool SetGlobal(Global& global, std::string_view text) {
  if (text.size() >= sizeof(Global)) return false;
  std::memcpy(global, text.data(), text.size());
  global[text.size()] = '\0';
  return true;
}

void ClearGlobal(Global& global) { global[0] = '\0'; }

// A select made before the layer was initialized takes effect here, after
// the flush of the initialization (see SelectSecondProfile).
void EnsureInitialized() {
  if (VantProfile::m_initialized) return;
  InitializeProfiles();
  ini::SelectFile(VantProfile::m_nameSecondPath);
}

// The known folder that holds the user-configuration folder, followed by
// "/Vantrel/"; empty when it cannot be found.
std::string KnownVantrelFolder(platform::KnownFolder which) {
  std::optional<std::string> folder = platform::ThisMachine().Folder(which);
  if (!folder || folder->empty()) return {};
  return *folder + std::string(kVantrelFolder);
}

platform::KnownFolder UserFolderKind() {
  return VantProfile::m_privateUsing ? platform::KnownFolder::LocalAppData : platform::KnownFolder::Public;
}

// A file as the copy step sees it: its folder (with the trailing
// separator), its name, and whether the folder is on another computer,
// asked once.
struct Place {
  std::string folder;
  std::string fileName;
  bool network = false;
};

// Splits a full path into its folder and its file name. Network paths split
// at their last backslash.
Place PlaceOf(const std::string& path) {
  Place place;
  place.network = platform::IsNetworkPath(path);
  const std::size_t cut = path.rfind(place.network ? '\\' : kSeparator);
  if (cut == std::string::npos) {
    place.fileName = path;
  } else {
    place.folder = path.substr(0, cut + 1);
    place.fileName = path.substr(cut + 1);
  }
  return place;
}

// Whether EnsureProfileCopy looks at files at all: folders on another
// computer are never created from here, nor seeded.
bool SeedsCopies(const Place& place) {
  return !g_readOnly && !VantProfile::m_oldPathUsing && place.fileName.find(kSeparator) == std::string::npos &&
         !place.network;
}

// The default copy that a change would seed `place` from while it is
// missing; "" when there is none.
std::string DefaultCopyFor(const Place& place) {
  if (VantProfile::m_oldPathUsing || place.fileName.empty() || place.fileName.find(kSeparator) != std::string::npos ||
      place.network) {
    return {};
  }
  const std::string defaults = VantProfile::m_defaultPath;
  if (defaults.empty()) return {};
  platform::FileSystem& files = platform::Files();
  const std::string source = defaults + place.fileName;
  return files.Exists(source) && !files.IsFolder(source) ? source : std::string();
}

// Read-only commands read a missing file's default copy in its place, as
// they would read the file once a change had seeded it; "" when they read
// the selected file itself.
std::string g_secondReadPath;

// EnsureProfileCopy, told whether the caller has just seen something at the
// file's path. With something there the copy is never made and the folder
// exists, so all that can change is m_retMakeDirectory, set to true when
// there is no default copy: once it is true, nothing is left to look at.
void EnsureCopy(const Place& place, bool targetSeen) {
  const std::string& folder = place.folder;
  const bool settled = targetSeen && !folder.empty() && VantProfile::m_retMakeDirectory == 1;
  if (SeedsCopies(place) && !settled) {
    platform::FileSystem& files = platform::Files();
    const std::string target = folder + place.fileName;
    const std::string source = DefaultCopyFor(place);
    // Nothing is made while a name the files need cannot be written in them.
    if (source.empty()) {
      VantProfile::m_retMakeDirectory =
          (files.Exists(folder) || !NameTheFilesCannotHold()) && MakeDirectoryPath(folder.c_str());
    } else if (!targetSeen && !files.Exists(target) && !NameTheFilesCannotHold()) {
      MakeDirectoryPath(folder.c_str());
      files.CopyFile(source, target, false);
    }
  }
  VantProfile::VantRegCopyTree();
}

// Step 2 of selecting: where `name` is. A full path (a local path with a
// folder, or a network path) stands as it is; a bare file name lies in the
// user-configuration folder. `path` is "" when the name names no file
// (nothing, no user folder, or a path the globals cannot hold); `copies`
// tells whether step 3 applies.
struct Located {
  std::string path;
  Place place;
  bool copies = false;
};

Located Locate(const std::string& name) {
  Located at;
  if (name.empty()) return at;
  if (name.find(kSeparator) != std::string::npos || platform::IsNetworkPath(name)) {
    if (name.size() >= sizeof(Global)) return at;
    at.path = name;
    at.place = PlaceOf(name);
  } else {
    const std::string use = VantProfile::m_usePath;
    if (use.empty() || use.size() + name.size() >= sizeof(Global)) return at;
    at.path = use + name;
    at.place = {use, name, platform::IsNetworkPath(use)};
  }
  at.copies = true;
  return at;
}

// Step 3: the copy of a located file. With `select`, also the engine's check
// of the file for the reads that follow (ini::SelectFile); where the copy
// step looks at files, the check comes first and what it saw at the path
// spares the copy step its own looks, so selecting an existing file costs
// one status call. Returns the default copy that reads of the file read
// instead (as DefaultCopyToRead finds it), "" for the file itself.
// With `copyLater` (a file opened for its own reads and writes), a missing
// file's copy step waits for its first write, which sets *copyLater: until
// then nothing is made and reads read the default copy, so that an
// operation refused after reading leaves no folder behind.
std::string Open(const Located& at, bool select, bool* copyLater = nullptr) {
  std::string readPath;
  if (at.copies && g_readOnly && !platform::Files().Exists(at.path)) readPath = DefaultCopyFor(at.place);
  bool seen = false;
  if (at.copies) {
    if (select && SeedsCopies(at.place)) seen = ini::SelectFile(at.path);
    if (copyLater != nullptr && select && !seen && SeedsCopies(at.place)) {
      *copyLater = true;
      return DefaultCopyFor(at.place);
    }
    EnsureCopy(at.place, seen);
  }
  // A file the copy step may just have made is checked after it.
  if (select && !seen) ini::SelectFile(at.path);
  return readPath;
}

// Steps 2 and 3 for the selected second profile.
void DeriveSecondPath(const char* name, bool select) {
  const Located at = Locate(name);
  if (at.path.empty()) {
    // Nothing selected: reads give their defaults, writes fail.
    ClearGlobal(VantProfile::m_nameSecondPath);
  } else {
    SetGlobal(VantProfile::m_nameSecondPath, at.path);
  }
  g_secondReadPath = Open(at, select);
}

const char* FileOf(int which) {
  switch (which) {
    case kFirstProfile:
      return VantProfile::m_namePath;
    case kSecondProfile:
      return VantProfile::m_nameSecondPath;
    default:
      // Windows would fall back to its own default profile; there is none.
      return "";
  }
}

}  // namespace

std::optional<bool> MachinePrivateSetting() {
  const std::optional<std::string> file = platform::ThisMachine().PrivateSettingFile();
  if (!file) return std::nullopt;
  // The first file found decides, even when it lacks the value.
  char value[512] = "";
  ini::GetString("Users Configuration", "Private", "", value, sizeof value, *file);
  std::string_view text = value;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long number = std::strtol(text.data(), &end, 10);
  if (end == text.data()) return std::nullopt;
  return number != 0;
}

void InitializeProfiles() {
  VantProfile::m_privateUsing = false;
  if (std::optional<bool> setting = MachinePrivateSetting()) VantProfile::m_privateUsing = *setting;

  if (!VantProfile::m_oldPathUsing) {
    std::string use = KnownVantrelFolder(UserFolderKind());
    if (!use.empty()) SetGlobal(VantProfile::m_usePath, use);
    std::string defaults = KnownVantrelFolder(platform::KnownFolder::ProgramData);
    if (!defaults.empty()) SetGlobal(VantProfile::m_defaultPath, defaults);
  }

  // Without a user folder the files have no place: a bare file name would
  // name one in the current folder.
  if (VantProfile::m_usePath[0] == '\0' ||
      !SetGlobal(VantProfile::m_namePath, std::string(VantProfile::m_usePath) + VantProfile::m_name)) {
    ClearGlobal(VantProfile::m_namePath);
  } else {
    EnsureProfileCopy(VantProfile::m_usePath, VantProfile::m_name);
  }

  DeriveSecondPath(VantProfile::m_nameSecond, false);

  VantProfile::m_initialized = true;
  FlushProfiles();
}

void SelectSecondProfile(const char* path) {
  if (!path || std::strlen(path) >= sizeof(Global)) {
    // A name the globals cannot hold selects nothing, so that no later
    // write lands in the previously selected file.
    ClearGlobal(VantProfile::m_nameSecond);
    ClearGlobal(VantProfile::m_nameSecondPath);
    VantProfile::VantRegCopyTree();
    return;
  }
  SetGlobal(VantProfile::m_nameSecond, path);
  // The batch of reads that follows relies on the select's one check of the
  // file. Before the layer is initialized the first read initializes it, and
  // the flush of that drops every cached copy: checking (and parsing) the
  // file now would only be done twice.
  DeriveSecondPath(path, VantProfile::m_initialized);
}

void SelectSecondProfile(const std::string& path) { SelectSecondProfile(path.c_str()); }

void ReadProfilesOnly() { g_readOnly = true; }

std::string DefaultCopyToRead(const std::string& path) {
  if (!g_readOnly || path.empty() || platform::Files().Exists(path)) return {};
  return DefaultCopyFor(PlaceOf(path));
}

void EnsureProfileCopy(const char* folder, const char* fileName) {
  const std::string in = folder ? folder : "";
  EnsureCopy({in, fileName ? fileName : "", platform::IsNetworkPath(in)}, false);
}

bool MakeDirectoryPath(const char* path) {
  if (!path) return false;
  platform::FileSystem& files = platform::Files();
  std::string whole = path;
  if (whole.empty()) return false;
  if (files.Exists(whole)) return true;
  // Folders on another computer are not ours to make.
  if (platform::IsNetworkPath(whole)) return false;
  if (whole.size() >= sizeof(Global)) return false;

  std::size_t cut = whole.rfind(kSeparator);
  if (cut == std::string::npos) return false;
  if (cut + 1 == whole.size()) {
    if (cut == 0) return false;
    cut = whole.rfind(kSeparator, cut - 1);
    if (cut == std::string::npos) return false;
  }
  // The root is the parent of a top-level folder; it always exists.
  const std::string parent = cut == 0 ? std::string(1, kSeparator) : whole.substr(0, cut);
  if (!MakeDirectoryPath(parent.c_str())) return false;
  files.MakeFolder(whole);
  // The folder must be there now; a file of that name or a refused
  // creation is a failure, not a success.
  return files.IsFolder(whole);
}

void GetUserConfigFolder(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  EnsureInitialized();
  std::string folder;
  if (VantProfile::m_oldPathUsing) {
    // The legacy layout has no Windows folder here: the folder the suite's
    // core set up stands in for it.
    folder = VantProfile::m_usePath;
  } else {
    folder = KnownVantrelFolder(UserFolderKind());
  }
  // A folder that does not fit is no folder at all: a cut path would name
  // some other place.
  if (folder.empty() || folder.size() >= static_cast<std::size_t>(size)) return;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  // Nothing is made while a name the files need cannot be written in them.
  if (!g_readOnly && !VantProfile::m_oldPathUsing && !platform::Files().Exists(folder) && !NameTheFilesCannotHold())
    VantProfile::m_retMakeDirectory = MakeDirectoryPath(buffer);
}

std::optional<text::Phrase> NameTheFilesCannotHold() {
  // Asked before anything is made, so it initialises nothing itself.
  const int codePage = text::FileCodePage();
  const bool privateUsing =
      VantProfile::m_initialized ? VantProfile::m_privateUsing : MachinePrivateSetting().value_or(false);
  const platform::KnownFolder kind = privateUsing ? platform::KnownFolder::LocalAppData : platform::KnownFolder::Public;
  if (!VantProfile::m_oldPathUsing && !platform::ThisMachine().Folder(kind)) {
    const std::string onDisk = platform::KnownFolderOnDisk(kind);
    if (!onDisk.empty() && !text::Utf8ToCp1252(onDisk)) {
      return text::Phrase{
          SHOWN_TEXT("Core",
                     "the folder %1 cannot be named in the code page of the spooler files (Windows-%2), "
                     "so nothing can be written there. Use a folder whose name it can hold: for the Public "
                     "folder, 'xdg-user-dirs-update --set PUBLICSHARE ~/Public'; or choose the code page "
                     "of the office's Windows computers with %3"),
          {onDisk, std::to_string(codePage), text::kCodePageVariable}};
    }
  }
  const std::string name = platform::ComputerNameAsSet();
  if (!name.empty() && platform::WindowsComputerName(name).empty()) {
    return text::Phrase{
        SHOWN_TEXT("Core",
                   "this computer's name %1 cannot be written in the code page of the spooler files "
                   "(Windows-%2), so nothing can be written. Give the computer a name it can hold with "
                   "OUTRIG_COMPUTER_NAME (the name Windows computers know it by), or choose the code page "
                   "of the office's Windows computers with %3"),
        {name, std::to_string(codePage), text::kCodePageVariable}};
  }
  return std::nullopt;
}

void FlushProfiles() {
  if (!VantProfile::m_initialized) return;
  for (const char* file : {VantProfile::m_namePath, VantProfile::m_nameSecondPath}) {
    if (file[0] != '\0') ini::WriteString(nullptr, nullptr, nullptr, file);
  }
}

namespace {

// The file the selection's reads of `which` go to; see ProfileFile::ReadPath.
const char* ReadFileOf(int which) {
  EnsureInitialized();
  return which == kSecondProfile && !g_secondReadPath.empty() ? g_secondReadPath.c_str() : FileOf(which);
}

// The reads and writes below, on the file named by its path: the selection's
// calls and ProfileFile's share them.
int ReadString(const char* section, const char* key, const char* defaultValue, char* buffer, int size,
               const char* file) {
  if (!buffer || size <= 0) return 0;
  return static_cast<int>(ini::GetString(section, key, defaultValue, buffer, static_cast<std::size_t>(size), file));
}

bool WriteString(const char* section, const char* key, const char* value, const char* file) {
  if (file[0] == '\0') return false;
  return ini::WriteString(section, key, value, file);
}

std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue, int size,
                     const char* file) {
  if (size <= 0) return {};
  // The usual size is read on the stack: a load reads thousands of short
  // values, and a heap buffer cleared for each would cost more than the read.
  char small[1024];
  std::string large;
  char* buffer = small;
  if (static_cast<std::size_t>(size) > sizeof small) {
    large.resize(static_cast<std::size_t>(size));
    buffer = large.data();
  }
  const int n = ReadString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, size, file);
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::vector<std::string> SplitNameList(const std::string& buffer, int count) {
  std::vector<std::string> names;
  std::size_t pos = 0;
  const std::size_t end = static_cast<std::size_t>(count);
  while (pos < end) {
    std::size_t stop = buffer.find('\0', pos);
    if (stop == std::string::npos || stop > end) stop = end;
    if (stop == pos) break;
    names.push_back(buffer.substr(pos, stop - pos));
    pos = stop + 1;
  }
  return names;
}

// The names of `section`'s keys (of the sections, for a null section).
std::vector<std::string> ReadNames(const char* section, int size, const char* file) {
  if (size <= 0) return {};
  std::string buffer(static_cast<std::size_t>(size), '\0');
  const int n = ReadString(section, nullptr, "", buffer.data(), size, file);
  return SplitNameList(buffer, n);
}

std::vector<std::string> ReadAllNames(const std::string& section, const char* file) {
  // A cut list answers size - 2, as the Windows calls do.
  for (int size = 1024;; size *= 2) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int n = ReadString(section.c_str(), nullptr, "", buffer.data(), size, file);
    if (n < size - 2 || size >= (1 << 26)) return SplitNameList(buffer, n);
  }
}

void ReadSection(const std::string& section, ProfileKeys& keys, int size, const char* file) {
  if (size <= 0) {
    keys.clear();
    return;
  }
  ini::GetSection(section.c_str(), keys, static_cast<std::size_t>(size), file);
}

bool HasKey(const std::string& section, const std::string& key, const char* file) {
  // A read answers its default only for a missing key; no stored value is
  // both of two different one-character defaults.
  char buffer[2] = {};
  const auto answers = [&](const char* defaultValue) {
    return ReadString(section.c_str(), key.c_str(), defaultValue, buffer, 2, file) == 1 && buffer[0] == defaultValue[0];
  };
  return !answers("\x01") || !answers("\x02");
}

}  // namespace

int ReadProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size,
                      int which) {
  const char* file = ReadFileOf(which);
  return ReadString(section, key, defaultValue, buffer, size, file);
}

int WriteProfileString(const char* section, const char* key, const char* value, int which) {
  EnsureInitialized();
  return WriteString(section, key, value, FileOf(which)) ? 1 : 0;
}

std::string ReadProfileText(const std::string& section, const std::string& key, const std::string& defaultValue,
                            int size, int which) {
  if (size <= 0) return {};
  return ReadText(section, key, defaultValue, size, ReadFileOf(which));
}

std::vector<std::string> ReadProfileKeys(const std::string& section, int size, int which) {
  if (size <= 0) return {};
  return ReadNames(section.c_str(), size, ReadFileOf(which));
}

std::vector<std::string> ReadAllProfileKeys(const std::string& section, int which) {
  return ReadAllNames(section, ReadFileOf(which));
}

void ReadProfileSection(const std::string& section, ProfileKeys& keys, int size, int which) {
  ReadSection(section, keys, size, ReadFileOf(which));
}

ProfileKeys ReadProfileSection(const std::string& section, int size, int which) {
  ProfileKeys keys;
  ReadProfileSection(section, keys, size, which);
  return keys;
}

const std::string& ProfileValue(const ProfileKeys& keys, std::string_view key) {
  static const std::string kNone;
  for (const auto& [name, value] : keys) {
    if (text::EqualsNoCase(name, key)) return value;
  }
  return kNone;
}

bool HasProfileKey(const std::string& section, const std::string& key, int which) {
  return HasKey(section, key, ReadFileOf(which));
}

std::vector<std::string> ReadProfileSections(int size, int which) {
  if (size <= 0) return {};
  return ReadNames(nullptr, size, ReadFileOf(which));
}

bool WriteProfileText(const std::string& section, const std::string& key, const std::string& value, int which) {
  return WriteProfileString(section.c_str(), key.c_str(), value.c_str(), which) != 0;
}

bool DeleteProfileKey(const std::string& section, const std::string& key, int which) {
  return WriteProfileString(section.c_str(), key.c_str(), nullptr, which) != 0;
}

bool DeleteProfileSection(const std::string& section, int which) {
  return WriteProfileString(section.c_str(), nullptr, nullptr, which) != 0;
}

ProfileFile::ProfileFile(const std::string& name) {
  EnsureInitialized();
  const Located at = Locate(name);
  path_ = at.path;
  readPath_ = Open(at, true, &copyPending_);
}

void ProfileFile::PrepareWrite() const {
  if (!copyPending_) return;
  copyPending_ = false;
  EnsureCopy(PlaceOf(path_), false);
  readPath_.clear();
  // The file the copy step may just have made is checked after it.
  ini::SelectFile(path_);
}

std::string ProfileFile::Read(const std::string& section, const std::string& key, const std::string& defaultValue,
                              int size) const {
  return ReadText(section, key, defaultValue, size, ReadPath());
}

std::vector<std::string> ProfileFile::Keys(const std::string& section, int size) const {
  return ReadNames(section.c_str(), size, ReadPath());
}

std::vector<std::string> ProfileFile::AllKeys(const std::string& section) const {
  return ReadAllNames(section, ReadPath());
}

ProfileKeys ProfileFile::Section(const std::string& section, int size) const {
  ProfileKeys keys;
  ReadSection(section, keys, size, ReadPath());
  return keys;
}

void ProfileFile::Section(const std::string& section, ProfileKeys& keys, int size) const {
  ReadSection(section, keys, size, ReadPath());
}

void ProfileFile::VisitSection(const std::string& section,
                               const std::function<void(std::string_view, std::string_view)>& take, int size) const {
  if (size <= 0) return;
  ini::VisitSection(section.c_str(), static_cast<std::size_t>(size), ReadPath(), take);
}

bool ProfileFile::Has(const std::string& section, const std::string& key) const {
  return HasKey(section, key, ReadPath());
}

std::vector<std::string> ProfileFile::Sections(int size) const { return ReadNames(nullptr, size, ReadPath()); }

bool ProfileFile::Write(const std::string& section, const std::string& key, const std::string& value) const {
  PrepareWrite();
  return WriteString(section.c_str(), key.c_str(), value.c_str(), path_.c_str());
}

bool ProfileFile::DeleteKey(const std::string& section, const std::string& key) const {
  PrepareWrite();
  return WriteString(section.c_str(), key.c_str(), nullptr, path_.c_str());
}

bool ProfileFile::DeleteSection(const std::string& section) const {
  PrepareWrite();
  return WriteString(section.c_str(), nullptr, nullptr, path_.c_str());
}

void ProfileFile::Recheck() const { ini::SelectFile(path_); }

ProfileUpdate::ProfileUpdate(const ProfileFile& file) {
  file.PrepareWrite();
  // No file: there is nothing to gather, and every write fails alike.
  if (!file.Path().empty()) batch_ = std::make_unique<ini::WriteBatch>(file.Path());
}

ProfileUpdate::ProfileUpdate(int which) {
  EnsureInitialized();
  const char* file = FileOf(which);
  // No file selected: there is nothing to gather, and every write fails alike.
  if (file[0] != '\0') batch_ = std::make_unique<ini::WriteBatch>(file);
}

ProfileUpdate::~ProfileUpdate() = default;

bool ProfileUpdate::Commit() {
  if (!batch_) {
    error_ = platform::FileError::NotFound;
    return false;
  }
  const bool written = batch_->Commit();
  if (!written && error_ == platform::FileError::None) error_ = ini::LastWriteError();
  return written;
}

bool ProfileUpdate::NothingRefused() const { return batch_ && batch_->NothingRefused(); }

void ProfileUpdate::Abandon() {
  if (batch_) batch_->Abandon();
}

}  // namespace outrig
