#pragma once
// The wizard sheet as its pages see it, without a toolkit: the kind word,
// the entry under construction, the registry, the settings record, the
// sheet's buttons and its pages. The Qt sheet implements it, and so does the
// session the command line runs the pages' logic on. A page may live without
// a sheet (null) and then skips every sheet-dependent step.
//
// Buttons follow the property-sheet requests: a page asks for a combination
// of kWizBack, kWizNext, kWizFinish and kWizDisabledFinish, and the sheet
// shows exactly that. Finish takes the place of Next. A request made through
// SetWizardButtons is posted by a windowed sheet: it takes effect after the
// current event has been handled.

#include <string>

namespace outrig {
class DeviceRegistry;
struct MadeForDevice;
struct DeviceEntry;
struct CommSettings;
namespace platform {
class Prompter;
}
}  // namespace outrig

namespace outrig::wizard {

struct QueuePlan;

// Page ids are the numbers of the page layouts; they are also the ids the
// pages have in the sheet.
enum PageId : int {
  kPageLocation = 129,
  kPageNetConnect = 131,
  kPageName = 133,
  kPageCommunicate = 134,
  kPageNesting = 165,
};

enum WizardButton : int {
  kWizNone = 0,
  kWizBack = 1,
  kWizNext = 2,
  kWizFinish = 4,
  kWizDisabledFinish = 8,
};

enum class PageMode { Add, Properties };

class SheetServices {
 public:
  virtual ~SheetServices() = default;

  virtual PageMode Mode() const = 0;
  // The registry's kind text; "" without a registry.
  virtual std::string KindWord() const = 0;
  // The kind word equals `kind` without regard to case.
  bool IsKind(const std::string& kind) const;
  virtual DeviceEntry* CurrentEntry() = 0;
  virtual DeviceRegistry* Registry() = 0;
  virtual CommSettings* Settings() = 0;
  // Refreshes the settings record from the current model's driver file.
  virtual CommSettings* ReloadModelCommSettings() = 0;
  virtual bool IsGenericDriver() const = 0;
  // A device of this computer with this name exists (case ignored); true
  // when there is no registry or no entry.
  virtual bool NameInUse(const std::string& name) const = 0;
  virtual void MarkDeviceReady() = 0;
  // Properties: OK on the sheet. Saves `edited` (null when nothing was
  // edited) as the current device's record (and its server, when the
  // record's driver changed) in one go, telling the user why it could not
  // be saved; the spooler is told unless that refused. True when an edit
  // was saved.
  virtual bool ConfirmSettings(const CommSettings* edited) = 0;
  // Properties of a nesting job: puts the nesting page's values into `copy`
  // before the communication page saves it; nothing when the sheet has no
  // nesting page or it was not opened.
  virtual void ApplyNestingEdits(CommSettings& /*copy*/) {}
  // The owner of the sheet's questions (the guard's, for example).
  virtual platform::Prompter* Prompter() = 0;
  // Where the pages record the folders and shares they made for the new
  // device; null when nothing needs recording.
  virtual MadeForDevice* Made() { return nullptr; }
  // The name page's Finish hands over what is to be made for the new
  // device; the sheet's add carries it out.
  virtual void SetQueuePlan(const QueuePlan& /*plan*/) {}

  // The sheet's buttons and pages. A sheet without a window has neither and
  // ignores these.
  virtual void SetWizardButtons(int /*flags*/) {}
  virtual void SetFinishText(const std::string& /*text*/) {}
  virtual void EnableCancel() {}
  virtual void DisableCancel() {}
  // Switches to the page at once, without running the pages in between.
  virtual void MakePageActive(int /*pageId*/) {}
  // The page that follows `pageId` in the sheet's page order; -1 after the
  // last one. A page that would "activate page X and then advance by one"
  // returns PageAfter(X) from its pageAfter().
  virtual int PageAfter(int /*pageId*/) const { return -1; }
};

// `text` begins with `prefix`, ASCII case ignored.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace outrig::wizard
