// How each outcome of an operation is told: one table, the outcome, its
// text and what fills it. The texts that the device manager's own string
// table gives (an existing device, a failed connection, a remote device's
// settings) are taken from it by id, as the dialogs show them; the rest are
// the core's own, here. They are marked for translation in the string
// table's context, so that they read the same wherever they are shown.

#include "manager/device_operations.h"
#include "registry/queue_folder.h"
#include "resources/string_table.h"
#include "text/shown_text.h"

#define OUTRIG_TEXT(context, text) text

namespace outrig::manager {
namespace {

constexpr int kShareNameUsedText = 34, kCreateFailedText = 38, kFileCharactersText = 100;

enum class Fill {
  Nothing,         // the text alone
  Subject,         // %s: the subject
  SubjectReason,   // %s, %s: the subject and the reason
  SubjectThenWhy,  // %s: the subject, and ": REASON." after the sentence when a reason is known
  Reason,          // the reason alone, a whole sentence naming its subject
  Characters,      // %s: the characters a folder name cannot hold
};

struct Refusal {
  Outcome outcome;
  int id;            // a text of the string table; 0: `text`
  const char* text;  // the core's own text
  Fill fill;
};

constexpr Refusal kRefusals[] = {
    {Outcome::AlreadyExists, text_id::kAlreadyExists, nullptr, Fill::Subject},
    {Outcome::NameRefused, 0,
     OUTRIG_TEXT("StringTable",
                 "Device %s cannot be added: its name holds characters that the spooler configuration file cannot "
                 "keep."),
     Fill::Subject},
    {Outcome::RemoteUnreadable, text_id::kRemoteFailed, nullptr, Fill::Nothing},
    {Outcome::NotReady, text_id::kRemoteFailed, nullptr, Fill::Nothing},
    {Outcome::NoSuchDevice, 0,
     OUTRIG_TEXT("StringTable", "The device %s is no longer in the spooler configuration file; nothing was changed."),
     Fill::Subject},
    {Outcome::NotWritable, 0, OUTRIG_TEXT("StringTable", "The spooler configuration file %s cannot be changed."),
     Fill::SubjectThenWhy},
    {Outcome::WriteFailed, 0, OUTRIG_TEXT("StringTable", "The spooler configuration file %s could not be written."),
     Fill::SubjectThenWhy},
    {Outcome::GenericDriver, 0, OUTRIG_TEXT("StringTable", "The generic driver entry cannot be deleted or changed."),
     Fill::Nothing},
    {Outcome::RemoteDevice, text_id::kRemoteSettingsLocked, nullptr, Fill::Nothing},
    {Outcome::SettingRefused, 0, OUTRIG_TEXT("StringTable", "The settings of %s were not saved: %s."),
     Fill::SubjectReason},
    // The name page's plan; the page's own texts. A declined question, and
    // a share service that said why, are told nothing more.
    {Outcome::QueueFolderRefused, 0, nullptr, Fill::Reason},
    {Outcome::QueueFolderIllegal, kFileCharactersText, nullptr, Fill::Characters},
    {Outcome::QueueFolderNotMade, kCreateFailedText, nullptr, Fill::Subject},
    {Outcome::QueueFolderInUse, 0,
     OUTRIG_TEXT("StringTable", "The queue folder %s is already the queue folder of the device %s; nothing was added."),
     Fill::SubjectReason},
    {Outcome::ShareNameTaken, kShareNameUsedText, nullptr, Fill::Subject},
};

// "\ / : * ? " < > |": each character followed by a blank but the last.
std::string IllegalCharacterList() {
  std::string list;
  for (const char* c = kIllegalCharacters; *c != '\0'; ++c) {
    if (!list.empty()) list += ' ';
    list += *c;
  }
  return list;
}

// "TEXT: REASON." for a sentence "TEXT." and a reason that is known.
std::string WithReason(std::string text, const std::string& reason) {
  if (reason.empty()) return text;
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + ": " + reason + ".";
}

}  // namespace

std::string MessageOf(const Result& result) {
  const Refusal* refusal = nullptr;
  for (const Refusal& r : kRefusals) {
    if (r.outcome == result.outcome) refusal = &r;
  }
  if (refusal == nullptr) return {};
  if (refusal->fill == Fill::Reason) return result.reason;
  const std::string pattern = refusal->id != 0 ? ShownText(refusal->id) : ShownTableText(refusal->text);
  switch (refusal->fill) {
    case Fill::Nothing:
      return pattern;
    case Fill::Subject:
      return FormatPattern(pattern, {result.subject});
    case Fill::SubjectReason:
      return FormatPattern(pattern, {result.subject, result.reason});
    case Fill::SubjectThenWhy:
      // The file layer's reason is one of the core's texts, in the user's language.
      return WithReason(FormatPattern(pattern, {result.subject}), text::ShownInCp1252({result.reason, {}}));
    case Fill::Characters:
      return FormatPattern(pattern, {IllegalCharacterList()});
    case Fill::Reason:
      return result.reason;
  }
  return pattern;
}

}  // namespace outrig::manager
