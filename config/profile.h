#pragma once
// Profile access: every INI value the module reads or writes, in any file,
// goes through these calls. The module's own code is handed the file it works
// on (ProfileFile, below). The calls with `which` are the selection that the
// suite's core library and the entry points share: the suite's own settings
// file (the first profile) or the file last selected with SelectSecondProfile.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/file_system.h"
#include "text/shown_text.h"

namespace outrig {

enum ProfileWhich : int { kFirstProfile = 1, kSecondProfile = 2 };

// Windows private-profile semantics; null arguments are "absent".
int ReadProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size,
                      int which);
int WriteProfileString(const char* section, const char* key, const char* value, int which);
void SelectSecondProfile(const char* path);
void GetUserConfigFolder(char* buffer, int size);
// A name the files need that their code page cannot hold: the folder the
// user-configuration folder lies in (the Public folder, or the private data
// folder) or this computer's name, as a reason that names it and says the way
// out (its values are UTF-8, as the names are on disk); null when there is
// none. While there is one, nothing is to be written:
// the folders are unknown then, and no path is ever made from the current
// folder instead.
std::optional<text::Phrase> NameTheFilesCannotHold();
bool MakeDirectoryPath(const char* path);

void InitializeProfiles();
// The machine-wide "Private" setting: true private, false public, nullopt
// when the machine has no settings file or the first one found holds no
// number for it.
std::optional<bool> MachinePrivateSetting();
void EnsureProfileCopy(const char* folder, const char* fileName);
void FlushProfiles();

// The same calls for C++ callers. Values are read into buffers of `size`
// characters, so longer values are cut as the Windows calls cut them.
std::string ReadProfileText(const std::string& section, const std::string& key, const std::string& defaultValue = "",
                            int size = 1024, int which = kSecondProfile);
std::vector<std::string> ReadProfileKeys(const std::string& section, int size = 1024, int which = kSecondProfile);
// Every key of `section`, however long the list: the buffer grows until the
// list is no longer cut. For lists whose every name matters (the computers,
// a computer's queues).
std::vector<std::string> ReadAllProfileKeys(const std::string& section, int which = kSecondProfile);
// Every key of `section` with its value in the file's order, each value as
// ReadProfileText reads it with `size`: for a caller that reads most keys of
// a section. Of duplicate names the first is the one ReadProfileText finds
// (see ProfileValue).
using ProfileKeys = std::vector<std::pair<std::string, std::string>>;
ProfileKeys ReadProfileSection(const std::string& section, int size = 1024, int which = kSecondProfile);
// The same into `keys`, whose strings are reused: for a caller reading many
// sections one after another.
void ReadProfileSection(const std::string& section, ProfileKeys& keys, int size = 1024, int which = kSecondProfile);
// The value of `key` (a name without surrounding blanks) in `keys` as
// ReadProfileText would read it from the file: names matched without regard
// to case, the first of duplicates; "" when there is none.
const std::string& ProfileValue(const ProfileKeys& keys, std::string_view key);
// Whether `section` holds `key`, matched as reads match it: one lookup,
// however many keys the section has.
bool HasProfileKey(const std::string& section, const std::string& key, int which = kSecondProfile);
// The names of all sections of the file.
std::vector<std::string> ReadProfileSections(int size = 1024, int which = kSecondProfile);
bool WriteProfileText(const std::string& section, const std::string& key, const std::string& value,
                      int which = kSecondProfile);
bool DeleteProfileKey(const std::string& section, const std::string& key, int which = kSecondProfile);
bool DeleteProfileSection(const std::string& section, int which = kSecondProfile);
void SelectSecondProfile(const std::string& path);
// From now on in this process, initialising and selecting profiles make no
// folder and place no default copy: for commands that only read, so that a
// read of a missing file creates nothing and reads as empty.
void ReadProfilesOnly();
// After ReadProfilesOnly, for a missing `path`: the default copy a change
// would seed it from, which reads of `path` then read, so that a read shows
// what the first change will find; "" otherwise.
std::string DefaultCopyToRead(const std::string& path);

// One INI file bound to its path, handed to the code that reads and writes
// it, so that reading another computer's file in between changes nothing of
// where this one's reads and writes go. Opening it does what selecting the
// same name does (a bare file name lies in the user-configuration folder,
// a missing local file is seeded from its default copy, after
// ReadProfilesOnly a missing file reads as that copy), without touching the
// selection that the suite's core library and the entry points share; but a
// missing file's folder is made and its copy seeded only at its first write
// (or update): until then it reads as its default copy, and an operation
// refused after reading has made nothing.
// Reads and writes have the Windows private-profile semantics of the calls
// above; a path the engine cannot hold is no file (reads give their
// defaults, writes fail). Cheap to copy: it holds two paths.
class ProfileFile {
 public:
  explicit ProfileFile(const std::string& name);

  // The full path of the file; "" when the name named none.
  const std::string& Path() const { return path_; }

  std::string Read(const std::string& section, const std::string& key, const std::string& defaultValue = "",
                   int size = 1024) const;
  std::vector<std::string> Keys(const std::string& section, int size = 1024) const;
  // Every key of `section`, however long the list (see ReadAllProfileKeys).
  std::vector<std::string> AllKeys(const std::string& section) const;
  ProfileKeys Section(const std::string& section, int size = 1024) const;
  void Section(const std::string& section, ProfileKeys& keys, int size = 1024) const;
  // The same keys and values handed to `take` as views that last only for
  // the call (see ini::VisitSection): `take` reads no file itself.
  void VisitSection(const std::string& section, const std::function<void(std::string_view, std::string_view)>& take,
                    int size = 1024) const;
  bool Has(const std::string& section, const std::string& key) const;
  std::vector<std::string> Sections(int size = 1024) const;

  bool Write(const std::string& section, const std::string& key, const std::string& value) const;
  bool DeleteKey(const std::string& section, const std::string& key) const;
  bool DeleteSection(const std::string& section) const;

  // Checks the file once for a batch of reads that follows (see
  // ini::SelectFile): for a reader coming back to this file after reading
  // another one.
  void Recheck() const;

 private:
  // The file reads go to: the default copy read in place of a missing file
  // after ReadProfilesOnly, else the file itself.
  const char* ReadPath() const { return (readPath_.empty() ? path_ : readPath_).c_str(); }
  // Before the first write of a file that was missing when it was opened:
  // its folder is made and its default copy seeded only now.
  void PrepareWrite() const;
  friend class ProfileUpdate;

  std::string path_;
  mutable std::string readPath_;
  mutable bool copyPending_ = false;
};

namespace ini {
class WriteBatch;
}

// One operation's writes to a file, gathered into one atomic replace of the
// file (see ini::WriteBatch): reads see the pending writes, a refused write
// spoils the whole update, and the end of the outermost update of the file
// writes it once. Updates of the same file nest.
class ProfileUpdate {
 public:
  explicit ProfileUpdate(const ProfileFile& file);
  // The file `which` names now.
  explicit ProfileUpdate(int which = kSecondProfile);
  ~ProfileUpdate();
  ProfileUpdate(const ProfileUpdate&) = delete;
  ProfileUpdate& operator=(const ProfileUpdate&) = delete;

  // Ends the update now: true when all of it was (or, nested, can still be)
  // written; false when a write was refused or the file could not be written.
  bool Commit();
  // Drops the whole update (see ini::WriteBatch::Abandon).
  void Abandon();
  // False once a write of the update was refused (see
  // ini::WriteBatch::NothingRefused).
  bool NothingRefused() const;
  // After a failed Commit, the file layer's reason (see ini::LastWriteError);
  // None when a write was refused or the update abandoned.
  platform::FileError Error() const { return error_; }

 private:
  std::unique_ptr<ini::WriteBatch> batch_;
  platform::FileError error_ = platform::FileError::None;
};

}  // namespace outrig

#include "config/folders.h"
#include "config/spooler_file.h"
