#include "wizard/name_page_state.h"

#include <cstring>
#include <vector>

#include "config/folders.h"
#include "config/queue_folder_rule.h"
#include "platform/files/file_system.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"
#include "wizard/made_for_device.h"
#include "wizard/nesting_page_state.h"
#include "wizard/share_access.h"

namespace outrig::wizard {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

struct KindTexts {
  const char* kind;  // null: any other kind
  int prompt, label, queue, folder, shared;
};
constexpr KindTexts kKindTexts[] = {
    {"Plot", 74, 76, 78, 80, 87},
    {"Engrave", 151, 153, 155, 157, 161},
    {nullptr, 75, 77, 79, 82, 88},
};

constexpr int kNameExistsText = 13, kQueueNameCaption = 14;
constexpr int kCreateFolderText = 15, kQueueFolderCaption = 16;
constexpr int kNoQueueFolderText = 21, kNoShareNameText = 28, kAlreadySharedText = 29;
constexpr int kShareNameUsedText = 34, kCreateFailedText = 38, kFileCharactersText = 100;

// A folder name holds at most 255 bytes on Linux file systems; a longer one
// would fail deep inside the folder making with a misleading message.
constexpr std::size_t kMaxFolderName = 255;
// Longer share names cannot be reached from Windows computers.
constexpr std::size_t kMaxShareName = 80;
constexpr char kFolderNameTooLongText[] =
    "The name is too long for a queue folder: a folder name holds at most 255 characters.\n"
    "Please type a shorter name.";
constexpr char kShareNameTooLongText[] =
    "The name is too long to be shared: a share name holds at most 80 characters.\n"
    "Please type a shorter name.";

bool IsIllegal(char c) { return c != '\0' && std::strchr(kIllegalCharacters, c) != nullptr; }

// "\ / : * ? " < > |": each character followed by a blank but the last.
std::string IllegalCharacterList() {
  std::string list;
  for (const char* c = kIllegalCharacters; *c != '\0'; ++c) {
    if (!list.empty()) list += ' ';
    list += *c;
  }
  return list;
}

}  // namespace

std::string StripIllegalCharacters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!IsIllegal(c)) out += c;
  }
  return out;
}

int MakeQueueFolder(const std::string& fullFolder, std::vector<std::string>* madeFolders) {
  std::string path = fullFolder;
  std::vector<std::string> missing;
  while (!platform::Files().IsFolder(path)) {
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos || cut < 1) return -1;
    std::string component = path.substr(cut + 1);
    for (char c : component) {
      if (IsIllegal(c)) return -2;
    }
    if (!component.empty()) missing.push_back(component);
    path.erase(cut);
  }
  if (path.empty()) return -1;
  // A failure part way (no permission, a full disk) takes back the folders
  // this call made, so that no half-made queue path is left behind.
  std::vector<std::string> made;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    path += '/';
    path += *it;
    if (!platform::Files().MakeFolder(path)) {
      for (auto m = made.rbegin(); m != made.rend(); ++m) platform::Files().RemoveEmptyFolder(*m);
      return -1;
    }
    made.push_back(path);
  }
  if (madeFolders != nullptr) madeFolders->insert(madeFolders->end(), made.begin(), made.end());
  return 1;
}

std::string SpoolerFolderIn(const std::string& queueFolder) {
  std::size_t start = 0;
  while (start <= queueFolder.size()) {
    std::size_t end = queueFolder.find('/', start);
    if (end == std::string::npos) end = queueFolder.size();
    if (EqualsNoCase(queueFolder.substr(start, end - start), "ZEQ")) return queueFolder.substr(0, end);
    start = end + 1;
  }
  return {};
}

NamePageState::NamePageState(SheetServices* sheet, ShareAccess& shares, platform::Prompter* prompter)
    : sheet_(sheet), shares_(shares), prompter_(prompter) {}

MadeForDevice* NamePageState::Made() const {
  MadeForDevice* made = sheet_ != nullptr ? sheet_->Made() : nullptr;
  if (made != nullptr) made->service = &shares_;
  return made;
}

void NamePageState::Tell(int textId, const std::string& arg, int captionId, bool errorIcon) const {
  const std::string shown = ShownText(textId);
  TellText(arg.empty() && shown.find("%s") == std::string::npos ? shown : FormatText(textId, arg), captionId,
           errorIcon);
}

void NamePageState::TellText(const std::string& text, int captionId, bool errorIcon) const {
  if (Owner() == nullptr) return;
  Owner()->Ask({text, ShownText(captionId), Buttons::Ok, errorIcon ? Icon::Error : Icon::None, Answer::Ok});
}

void NamePageState::Initialise() {
  shares_.Open(Owner());
  if (sheet_ != nullptr) {
    const std::string kind = sheet_->KindWord();
    for (const KindTexts& row : kKindTexts) {
      if (row.kind != nullptr && !EqualsNoCase(kind, row.kind)) continue;
      namePrompt = ShownText(row.prompt);
      nameLabel = ShownText(row.label);
      queueText = ShownText(row.queue);
      folderLabel = ShownText(row.folder);
      sharedCaption = ShownText(row.shared);
      break;
    }
    if (DeviceEntry* entry = sheet_->CurrentEntry()) name = entry->MachineModel;
    queueFolder = QueueRootFolder();
  }
  shareName = name;
  ShowFields();
}

bool NamePageState::ShareOffered() const { return shares_.IsOpen(); }

void NamePageState::Activate() {
  ReadControls();
  shareName = name;
  if (sheet_ != nullptr) {
    if (DeviceEntry* entry = sheet_->CurrentEntry()) name = entry->MachineModel;
  }
  ShowFields();
}

void NamePageState::ReadControls() {
  name = nameEdit;
  queueFolder = folderEdit;
  shareName = shareEdit;
  shared = sharedCheck;
}

void NamePageState::ShowFields() {
  nameEdit = name;
  folderEdit = queueFolder;
  shareEdit = shareName;
  sharedCheck = shared;
}

int NamePageState::WizardButtons() const { return kWizBack | (nameEdit.empty() ? kWizDisabledFinish : kWizFinish); }

NamePageState::Outcome NamePageState::NameLeft(bool toCancel) {
  Outcome out;
  ReadControls();
  if (name.empty()) {
    ShowFields();
    out.accepted = true;
    return out;
  }
  const int bad = UnstorableQueueNameAt(name);
  if (bad >= 0) {
    if (toCancel) return out;
    Tell(text_id::kIllegalCharacter, "", text_id::kError, true);
    out.focus = Focus::Name;
    out.selectFrom = bad;
    return out;
  }
  shareName = StripIllegalCharacters(name);
  ShowFields();
  out.accepted = true;
  return out;
}

std::string NamePageState::BrowseStart() const { return BrowseStartFolder(queueFolder, BrowseFallbackFolder()); }

void NamePageState::BrowseDone(const std::string& picked) {
  if (picked.empty()) return;
  queueFolder = picked;
  ShowFields();
}

std::string NamePageState::FolderToBeMade() const {
  const std::string folderName = StripIllegalCharacters(nameEdit);
  if (folderEdit.empty() || folderName.empty()) return {};
  return FreeFolder(folderEdit, folderName);
}

std::string NamePageState::SpoolerFolderInUse() const {
  const DeviceRegistry* registry = sheet_ != nullptr ? sheet_->Registry() : nullptr;
  if (registry == nullptr || registry->SpoolerFile.empty()) return SpoolerFolder();
  const std::size_t slash = registry->SpoolerFile.rfind('/');
  return slash == std::string::npos ? SpoolerFolder() : registry->SpoolerFile.substr(0, slash);
}

std::string NamePageState::FullFolder() const { return FreeFolder(queueFolder, StripIllegalCharacters(name)); }

std::string NamePageState::FreeFolder(const std::string& root, const std::string& folderName) const {
  std::string base = root;
  if (base.empty() || base.back() != '/') base += '/';
  base += folderName;
  DeviceRegistry* registry = sheet_ != nullptr ? sheet_->Registry() : nullptr;
  if (registry == nullptr) return base;
  // Names that differ only in characters a folder cannot hold ("A/B" and
  // "AB") would put two devices' jobs into one folder: the later one gets
  // a folder of its own.
  auto used = [registry](const std::string& folder) {
    for (const DeviceEntry& e : registry->Entries) {
      std::string own = e.DBFolder;
      while (own.size() > 1 && own.back() == '/') own.pop_back();
      if (!e.IsRemote && own == folder) return true;
    }
    return false;
  };
  if (!used(base)) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string other = base + "_" + std::to_string(n);
    if (!used(other)) return other;
  }
  return base;
}

NamePageState::Outcome NamePageState::Finish() {
  Outcome out;
  ReadControls();

  // A name the file cannot store would come back as another device.
  const int bad = UnstorableQueueNameAt(name);
  if (bad >= 0) {
    Tell(text_id::kIllegalCharacter, "", text_id::kError, true);
    out.focus = Focus::Name;
    out.selectFrom = bad;
    return out;
  }
  // The share name edit is never shown: the share name is the name's, also
  // when Finish is pressed without the name edit losing the focus first.
  shareName = StripIllegalCharacters(name);
  if (!name.empty() && sheet_ != nullptr && sheet_->NameInUse(name)) {
    Tell(kNameExistsText, name, kQueueNameCaption, false);
    out.buttons = kWizBack | kWizDisabledFinish;
    out.focus = Focus::Name;
    return out;
  }
  if (queueFolder.empty()) {
    Tell(kNoQueueFolderText, "", kQueueFolderCaption, false);
    out.focus = Focus::QueueFolder;
    return out;
  }

  // Checked before anything is made: a name that strips to nothing would
  // make the queue root itself the device's queue folder, and a name too
  // long for a folder or a share would fail half way.
  if (shareName.empty()) {
    if (shared) {
      Tell(kNoShareNameText, "", text_id::kShareFolder, false);
      out.focus = Focus::ShareName;
    } else {
      Tell(text_id::kIllegalCharacter, "", text_id::kError, true);
      out.focus = Focus::Name;
      out.selectFrom = 0;
    }
    return out;
  }
  if (shareName.size() > kMaxFolderName || (shared && shareName.size() > kMaxShareName)) {
    TellText(shareName.size() > kMaxFolderName ? kFolderNameTooLongText : kShareNameTooLongText, kQueueNameCaption,
             true);
    out.focus = Focus::Name;
    return out;
  }

  const std::string full = FullFolder();
  // Refused before anything is asked or made: the folder the user named
  // here is the only one made outside the spooler folder.
  if (const QueueFolderVerdict where = MayMakeQueueFolder(full, queueFolder, SpoolerFolderInUse()); !where.allowed) {
    TellText(where.reason.Filled(), kQueueFolderCaption, true);
    out.focus = Focus::QueueFolder;
    return out;
  }
  if (!platform::Files().IsFolder(full)) {
    if (!platform::Files().IsFolder(queueFolder) && Owner() != nullptr) {
      // Named by the folder that will be made, not by its missing parent.
      const Answer answer = Owner()->Ask({FormatText(kCreateFolderText, full), ShownText(kQueueFolderCaption),
                                          Buttons::YesNo, Icon::Question, Answer::Yes});
      if (answer != Answer::Yes) {
        queueFolder.clear();
        ShowFields();
        out.focus = Focus::QueueFolder;
        return out;
      }
    }
    const int made = MakeQueueFolder(full, Made() != nullptr ? &Made()->folders : nullptr);
    if (made == -2) {
      Tell(kFileCharactersText, IllegalCharacterList(), kQueueFolderCaption, true);
      out.focus = Focus::QueueFolder;
      return out;
    }
    if (made != 1) {
      queueFolder.clear();
      ShowFields();
      Tell(kCreateFailedText, full, kQueueFolderCaption, false);
      out.focus = Focus::QueueFolder;
      return out;
    }
    // The jobs of a device that is not shared are its user's alone: no
    // other account reads them here, nor through the spooler's ZEQ share.
    // A shared device's folder is opened when its share is made.
    platform::Files().SetFolderOpen(full, false);
  }

  if (shared) {
    switch (shares_.FindShare(full, shareName)) {
      case ShareNameFree:
        if (!shares_.AddShare(shareName, full)) {
          shared = false;
        } else if (MadeForDevice* made = Made()) {
          // Marked in the device's own commit, so that a refused device
          // leaves no mark.
          made->shares.push_back(shareName);
          made->sharedSection = zeq::NetworkName(shares_.MachineName(), shareName);
        }
        break;
      case FolderSharedAs:
        Tell(kAlreadySharedText, shareName, text_id::kShareFolder, false);
        break;
      case ShareNameTaken:
        Tell(kShareNameUsedText, shareName, text_id::kShareFolder, false);
        shareName.clear();
        ShowFields();
        out.focus = Focus::Name;
        if (sheet_ != nullptr) out.buttons = kWizBack | kWizDisabledFinish;
        return out;
      case ShareExists:
        break;
      case ShareLookupFailed:
      default:
        return out;
    }
  }

  const std::string machine = shares_.MachineName();
  if (sheet_ != nullptr) {
    sheet_->MarkDeviceReady();
    if (DeviceEntry* entry = sheet_->CurrentEntry()) {
      entry->Queue = name;
      entry->DBFolder = full;
      entry->Computer = PlainComputerName(machine);
      if (shared) entry->DBFolderRemote = zeq::NetworkName(machine, shareName);
    }
  }
  if (shared) ShareSpoolerFolder();
  ShowFields();
  out.accepted = true;
  return out;
}

void NamePageState::ShareSpoolerFolder() {
  const std::string folder = SpoolerFolderIn(queueFolder);
  if (folder.empty()) return;
  // A folder named ZEQ elsewhere holds no spooler file of this computer's:
  // sharing it would open a folder nobody named.
  if (!MayMakeQueueFolder(folder, "", SpoolerFolderInUse()).allowed) return;
  if (shares_.CheckShareUnowned(folder) == 1) return;
  if (shares_.AddShareUnowned(kSpoolerShareName, folder)) {
    if (MadeForDevice* made = Made()) made->unownedShares.push_back(kSpoolerShareName);
  }
}

}  // namespace outrig::wizard
