#pragma once
// The name and queue page: the device's name, the folder its queue folder is
// made in, and the sharing of that folder and of the spooler folder.

#include <string>
#include <vector>

#include "wizard/sheet_services.h"

namespace outrig::platform {
class Prompter;
}

namespace outrig::wizard {

class ShareAccess;
struct MadeForDevice;

// The characters a queue folder or share name cannot hold on Windows.
inline constexpr char kIllegalCharacters[] = "\\/:*?\"<>|";

std::string StripIllegalCharacters(const std::string& text);
// Makes `fullFolder` and every missing folder above it: 1 made, -1 failed,
// -2 a missing folder's name holds an illegal character.
// `made` (optional) gets the folders this call made, outermost first.
int MakeQueueFolder(const std::string& fullFolder, std::vector<std::string>* made = nullptr);
// The spooler folder inside `queueFolder`: the path up to and including its
// first folder named ZEQ (case ignored, spelling kept); "" when it has none.
std::string SpoolerFolderIn(const std::string& queueFolder);

class NamePageState {
 public:
  enum class Focus { None, Name, QueueFolder, ShareName };
  struct Outcome {
    bool accepted = false;
    Focus focus = Focus::None;
    int buttons = -1;     // a wizard-button request for the sheet; -1 none
    int selectFrom = -1;  // the character of the name to select
  };

  // `sheet` may be null; `shares` is the page's share service; `prompter`
  // owns the page's messages.
  NamePageState(SheetServices* sheet, ShareAccess& shares, platform::Prompter* prompter);

  void Initialise();
  void Activate();
  void ReadControls();
  void ShowFields();
  // Back with Finish, or with a disabled Finish while the name is empty.
  int WizardButtons() const;
  // The name edit lost the focus; `toCancel` when the focus went to Cancel.
  Outcome NameLeft(bool toCancel);
  // The queue folder the browser starts at; "" for none.
  std::string BrowseStart() const;
  void BrowseDone(const std::string& picked);
  Outcome Finish();
  std::string FullFolder() const;
  // The device's own queue folder as the edits stand: "" while the name or
  // the queue folder is empty.
  std::string FolderToBeMade() const;
  // Whether the page can offer to share the queue folder. Asked only by
  // those who show or want the share: asking opens the share service.
  bool ShareOffered() const;

  // Texts per kind.
  std::string namePrompt, nameLabel, queueText, folderLabel, sharedCaption;
  // Fields.
  std::string name, queueFolder, shareName;
  bool shared = false;
  // Controls.
  std::string nameEdit, folderEdit, shareEdit;
  bool sharedCheck = false;

 private:
  platform::Prompter* Owner() const { return prompter_; }
  void Tell(int textId, const std::string& arg, int captionId, bool errorIcon) const;
  void TellText(const std::string& text, int captionId, bool errorIcon) const;
  void ShareSpoolerFolder();
  MadeForDevice* Made() const;
  // The folder of the spooler file the device goes into.
  std::string SpoolerFolderInUse() const;
  // root/folderName, or with "_2", "_3" ... after it while another device
  // of the registry has that queue folder.
  std::string FreeFolder(const std::string& root, const std::string& folderName) const;

  SheetServices* sheet_;
  ShareAccess& shares_;
  platform::Prompter* prompter_;
};

}  // namespace outrig::wizard
