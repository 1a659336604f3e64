#pragma once
// The troubleshooter: checks of one spooler configuration file and of what
// it names (queue folders, shares, driver files, other computers, the
// spooler on the bus), each finding with a stable id, a severity, where it
// was found and, where a safe repair exists, the fix.
//
// A fix is a list of edits. Its file edits touch only the sections that its
// finding names, and all of them are written in one replace of the file, so
// a fix is applied whole or not at all (manager/repairs.h applies it). Before
// it is written, FindAgain checks the file again under the file's lock: the
// fix is applied only when the same finding is still there, so that a file
// changed meanwhile is never "repaired" from an old reading.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "text/shown_text.h"

namespace outrig::platform {
class CommandRunner;
}

namespace outrig::check {

enum class Severity { Note, Warning, Error };
// "note", "warning", "error".
const char* SeverityWord(Severity severity);

struct Edit {
  enum class Op {
    SetValue,       // section, key, value
    DeleteKey,      // section, key
    DeleteSection,  // section
    MakeFolder,     // path: a local folder, made with its missing parents
    MakeWritable,   // path: a file of which the owner gets the write bit
    AddShare,       // key: the share name, path: the local folder
    KeepOthersOut,  // path: a folder of the user's from which group and others lose the write bit
    CloseToOthers,  // path: a folder of the user's from which group and others lose every access
  };
  Op op = Op::SetValue;
  std::string section;  // in the file's code page, as in the file
  std::string key;
  std::string value;
  std::string path;  // a local path as the file system names it (UTF-8)

  bool operator==(const Edit&) const = default;
};
// Whether `edit` changes the file itself (a value, a key, a section).
bool IsFileEdit(const Edit& edit);

struct Fix {
  std::string summary;  // what the fix does, one line, in the file's code page
  std::vector<Edit> edits;
  text::Phrase phrase{};  // the summary as its pattern and values, for a translation
  // It shares a folder outside the spooler folder and the queue root: only
  // the user's own answer to this very question applies it, never a blanket
  // yes (the folder came from the file, perhaps from an imported document).
  bool needsOwnAnswer = false;
};

struct Finding {
  std::string id;  // stable: scripts and the tests key on it
  Severity severity = Severity::Warning;
  std::string message;  // in the file's code page: names come from the file
  std::string device;   // the device's display name, when a device is concerned
  std::string section;  // the section where it was found
  std::string key;
  std::string path;  // a local path concerned (UTF-8)
  // Every section the fix may change; a fix edit outside them is refused.
  std::vector<std::string> sections;
  std::optional<Fix> fix;
  // The message as its pattern (marked SHOWN_TEXT) and values, for a reader
  // in another language; `message` is it filled in English.
  text::Phrase phrase{};
  // What to do, where it is nothing the fix can do (a group to join, a
  // program to stop); empty pattern: nothing.
  text::Phrase advice{};
};

// Answers the checks need from outside the file. Each one left empty skips
// the checks that need it.
struct Probes {
  // This computer's name as the registry sees it; null: the machine's.
  std::function<std::string()> computerName;
  // Whether an output spooler owns its bus name: 1 yes, 0 no, -1 cannot tell.
  std::function<int()> spoolerListening;
  // The runner of Samba's share commands; null: the process's.
  platform::CommandRunner* runner = nullptr;
};

struct Options {
  std::string spoolerFile;  // a local path
  bool shares = true;       // the share checks (Samba's share list)
  bool remote = true;       // other computers' files, side by side
  bool bus = true;          // the spooler on the bus (needs Probes::spoolerListening)
  bool ports = true;        // the serial and parallel ports local devices are on (port_health.h)
  Probes probes;
};

struct Report {
  std::string spoolerFile;
  std::vector<Finding> findings;
  // The spooler file as the checks read it (nothing when it was not read),
  // its permissions among its stamp: what a backup of the checked file holds.
  bool read = false;
  std::string checkedBytes;
  platform::FileStamp checkedStamp;
  // Findings that make the check fail: every warning and error.
  bool Clean() const;
};

[[nodiscard]] Report RunChecks(const Options& options);

enum class [[nodiscard]] ApplyResult{
    Applied,
    NoLongerFound,    // the file changed meanwhile: the finding is gone; nothing written
    NoFix,            // the finding has no fix
    OutsideSections,  // an edit would touch a section the finding does not name
    WriteFailed,      // the spooler file could not be written; nothing changed
    FolderFailed,     // the folder could not be made; the file was not touched
    ShareFailed,      // the share could not be made; the file was not touched
    PermissionFailed,
};
// A line for the user, such as "the spooler file could not be written".
const char* ApplyResultText(ApplyResult result);

// Looks for `finding` (found by a check with `options`) again, so that its
// fix can be applied: other computers are asked first, then `lock` takes
// the file's lock (false: WriteFailed), then the file is read again and the
// same finding (matched by id, section, key and path), with the fix
// computed now, is put in `current`. Applied when it was found and its file
// edits stay in its sections; NoFix, NoLongerFound or OutsideSections
// otherwise. Writes nothing.
ApplyResult FindAgain(const Options& options, const Finding& finding, const std::function<bool()>& lock,
                      Finding& current);

// Writes the spooler file as `checked` read it to "<name>-YYYYMMDD-HHMMSS.bak"
// beside it (a number is added when that name is taken): a new file, never
// one already there nor one reached through a link, with the checked file's
// permissions or tighter (never executable, never more than the original). The
// bytes are the ones checked, not what the path names now: a file swapped
// for a link to someone else's file after the check puts nothing of that file
// into the backup. The path made, or "" when no backup was made; `reason`
// says why then.
std::string MakeDatedBackup(const Report& checked, std::string* reason = nullptr);

}  // namespace outrig::check
