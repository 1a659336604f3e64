#pragma once
// Export and import of devices: a JSON document that carries the devices of
// a spooler configuration file to another one. Each device goes with its
// computer-section line and its whole device section (the entry, the
// definition of a connected device, the communication settings), a Print
// device with its RIP queue; the document also holds the computers and the
// default devices.
//
// An imported document is another computer's data: everything in it is
// checked before anything is written (its size and shape, every type, every
// name and value against what the file can store and what adding or
// connecting a device accepts, program and driver names only as bare file
// names). The import is planned here against the file as it reads under
// its lock, as a list of edits that manager/ writes in one replace.

#include <memory>
#include <string>
#include <vector>

#include "check/check.h"
#include "text/shown_text.h"

namespace outrig {
class ProfileFile;
}

namespace outrig::transfer {

inline constexpr char kFormatName[] = "outrig-devices";
inline constexpr int kFormatVersion = 1;
// Larger documents are refused unread.
inline constexpr std::size_t kMaxDocumentBytes = 8u << 20;

struct ExportResult {
  bool ok = false;
  std::string document;   // UTF-8 JSON, ending in a newline
  std::string problem;    // why not, when !ok
  text::Phrase phrase{};  // `problem` as its pattern and values, for a translation
  int devices = 0;
};

// The devices of `kind` ("" every kind) of `spoolerFile`. `thisComputer`
// decides, as loading does, which computers are this one.
[[nodiscard]] ExportResult ExportDevices(const std::string& spoolerFile, const std::string& kind,
                                         const std::string& thisComputer);

enum class Existing {
  Refuse,   // a device already in the file refuses the whole import
  Skip,     // devices already in the file are left as they are
  Replace,  // devices already in the file are replaced by the document's
};

struct ImportOptions {
  std::string spoolerFile;
  // This computer's name. The document's own computer (marked local) is
  // this one wherever the document was made: its devices become this
  // computer's, under the name the file already calls this computer by,
  // else this one.
  std::string thisComputer;
  Existing existing = Existing::Refuse;
  bool dryRun = false;
};

enum class [[nodiscard]] ImportStatus{
    Imported,     // written (or, dry run, would be)
    BadDocument,  // the document is refused; `problem` names the first fault
    Conflict,     // a device or computer is already in the file
    WriteFailed,  // the spooler file could not be written; it is unchanged
};

struct ImportResult {
  ImportStatus status = ImportStatus::BadDocument;
  std::string problem;                // UTF-8, for the user
  text::Phrase phrase{};              // `problem` as its pattern and values, for a translation
  std::vector<std::string> imported;  // display names, in the file's code page
  std::vector<std::string> skipped;
  // Imported: the file edits that make the import, in order (only the
  // file's own edits: values, keys, sections).
  std::vector<check::Edit> edits;
};

// A document read and checked whole, before any file is looked at.
struct Document;
struct CheckedDocument {
  std::shared_ptr<const Document> document;  // null: refused
  std::string problem;                       // why, UTF-8
  text::Phrase phrase{};

  bool Ok() const { return document != nullptr; }
};
[[nodiscard]] CheckedDocument CheckDocument(const std::string& document);

// The import of `checked` into `file`, read as it is (the caller holds the
// file's lock when the import is to be written): the devices imported and
// skipped, or the conflict, and the edits. Writes nothing.
[[nodiscard]] ImportResult PlanImport(const ProfileFile& file, const CheckedDocument& checked,
                                      const ImportOptions& options);

}  // namespace outrig::transfer
