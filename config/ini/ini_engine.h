#pragma once
// The INI engine behind the profile layer: the private-profile semantics of
// Windows over one file named by its path. A null section, key or value is
// "absent" as the Windows calls take it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/file_system.h"

namespace outrig::ini {

// Reads `key` of `section` into `buffer` (always terminated when size > 0)
// and returns the number of characters copied, terminator excluded.
// - section null: the names of all sections, each ended by a NUL, the list
//   closed by one more NUL;
// - key null: the names of the keys of the section, the same way;
// - section "" and key null: the list of sections, as for a null section;
// - section or key "" (not null): "", never the default;
// - missing file, section or key: `defaultValue` (null reads as ""), its
//   trailing spaces taken off (its first character kept) and then one pair
//   of surrounding quotes; a list of a missing file or section, or of a
//   section without keys, is an empty list, never the default.
// A path of 512 characters or more is no file (the profile globals cannot
// hold it): reads give the default, writes fail.
std::size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                      const std::string& file);
// The same for a path held in a character array (null reads as no file),
// without making a string of it on every read.
std::size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer, std::size_t size,
                      const char* file);

// Every key of `section` with its value, in the file's order, each as
// GetString with a buffer of `size` reads it (a longer value cut to size - 1
// characters): a whole section for the price of one lookup. `keys` is empty
// when the file or the section is missing; its strings are reused.
void GetSection(const char* section, std::vector<std::pair<std::string, std::string>>& keys, std::size_t size,
                const char* file);
// The same keys and values handed to `take` one by one, as views of the
// engine's copy that last only for the call: a reader that keeps a few of a
// section's values makes a string of those alone. The engine is locked
// meanwhile, so `take` reads no file itself.
void VisitSection(const char* section, std::size_t size, const char* file,
                  const std::function<void(std::string_view name, std::string_view value)>& take);
// Writes `value` under `key` of `section`, creating what is missing. A null
// value deletes the key, a null key deletes the section; all three null
// drops the cached copy of `file`. Returns false, the file untouched, when
// the write fails or the text cannot be stored faithfully.
bool WriteString(const char* section, const char* key, const char* value, const std::string& file);

// Why the calling thread's last WriteString or WriteBatch::Commit failed, as
// the file layer said (the file locked, a link refused, permission denied);
// None after a success, and after a refusal of the text itself.
platform::FileError LastWriteError();

// Checks `file` against its cached copy now (reading it again only when it
// changed) and lets the reads of `file` that follow rely on this check for
// up to a second, instead of checking the file on every read. The profile
// layer calls it when it selects a file for a batch of reads. True when the
// check found something (a file, a folder) at the path: a caller about to
// make the file can then leave it, without a check of its own. A file that
// a WriteBatch of this process holds is not read again: its reads see the
// batch's copy. A cached copy whose status is unchanged but too young to be
// trusted is compared with the file's bytes at the first read that follows,
// not at the select: a batch begun meanwhile checks the file under its lock
// anyway.
bool SelectFile(const std::string& file);

// Gathers the writes of one operation on `file` into one replace of the file.
// While a batch of `file` lives, WriteString of `file` changes the batch's
// copy only, reads of `file` see that copy, and the lock of `file` is held;
// the end of the outermost batch writes the file once. A write refused inside
// the batch spoils it: nothing of it is written and every later write of it
// fails. A batch begun while one of the same file lives joins it. Batches are
// meant for one thread's operation: writes of other threads to the same file
// join the batch too.
class WriteBatch {
 public:
  explicit WriteBatch(const std::string& file);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Ends this scope now. The outermost one writes the file and tells whether
  // it held; a joined one tells whether the batch is still sound. A second
  // call returns the first one's result.
  bool Commit();
  // Ends this scope and drops the whole batch: nothing of it is written, and
  // the scopes it joined fail too. For an operation whose check under the
  // lock failed.
  void Abandon();
  // False once a write of the batch was refused or its start failed.
  bool NothingRefused() const;

 private:
  std::string file_;
  bool ended_ = false;
  bool result_ = false;
};

}  // namespace outrig::ini
