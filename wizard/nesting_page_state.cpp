/*
 * Moves the nesting job's folders, time, algorithm and marker file type between the edits, the
 * page values and a settings record. For a new device, CheckNext judges the edits and Next writes
 * them to the sheet's record; Next checks nothing itself, so CheckNext has to come first. For a
 * stored device, Load has to follow Initialise, which clears the lists, and CheckChanged and
 * StoreInto then compare the edits with the copy Load kept. The free functions find a folder for a
 * browser to open at.
 */
#include "wizard/nesting_page_state.h"

#include <cstdlib>

#include "driver/comm_settings.h"
#include "driver/value_rules.h"

#include "config/folders.h"
#include "platform/files/file_system.h"
#include "resources/string_table.h"

namespace outrig::wizard {
namespace {

char SeparatorOf(const std::string& path) { return platform::IsNetworkPath(path) ? '\\' : '/'; }

// The spooler's own folders where they exist, else the user's home.
std::string HomeFolder() {
  for (const std::string& folder : {QueueRootFolder(), SpoolerFolder(), UserConfigFolder()}) {
    if (platform::Files().IsFolder(folder)) return folder;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : "/";
}

}  // namespace

// Climbs by calling itself on the parent and writes `path` only on success. With only /srv
// present, "/srv/jobs/new/" loses its closing separator, then shortens to "/srv/jobs" and to
// "/srv", which is the result.
bool NearestExistingFolder(std::string& path) {
  const char sep = SeparatorOf(path);
  std::string shorter = path;
  if (shorter.size() > 1 && shorter.back() == sep) shorter.pop_back();
  if (platform::Files().IsFolder(shorter)) {
    path = shorter;
    return true;
  }
  const std::size_t cut = shorter.find_last_of(sep);
  if (cut == std::string::npos) {
    path = shorter;
    return true;
  }
  // Cutting "/name" leaves the root itself.
  std::string parent = cut == 0 ? shorter.substr(0, 1) : shorter.substr(0, cut);
  // The root is its own parent, so a root that is no folder ends the recursion here.
  if (parent == shorter) return false;
  if (!NearestExistingFolder(parent)) return false;
  path = parent;
  return true;
}

std::string BrowseFallbackFolder() { return HomeFolder(); }

std::string BrowseStartFolder(const std::string& path, const std::string& fallback) {
  std::string start = path;
  // A bare name such as "jobs" comes back as true even when no such folder exists, hence the
  // second IsFolder test.
  if (!start.empty() && NearestExistingFolder(start) && platform::Files().IsFolder(start)) return start;
  return fallback;
}

NestingPageState::NestingPageState(SheetServices* sheet) : sheet_(sheet) {}

void NestingPageState::Initialise() {
  algorithm.Clear();
  for (const char* a : kNestingAlgorithms) algorithm.Add(a);
  algorithm.Select(0);
  markerType.Clear();
  for (const char* m : kMarkerFileTypes) markerType.Add(m);
  markerType.Select(1);
  Push();
}

void NestingPageState::Push() {
  inputEdit = input;
  outputEdit = output;
  timeEdit = time;
}

void NestingPageState::Pull() {
  input = inputEdit;
  output = outputEdit;
  time = timeEdit;
}

std::string NestingPageState::BrowseStart(const std::string& value) const {
  return BrowseStartFolder(value, BrowseFallbackFolder());
}

NestingPageState::Refusal NestingPageState::CheckNext() const { return Check(true, true, true); }

NestingPageState::Refusal NestingPageState::Check(bool inputs, bool outputs, bool times) const {
  if (inputs && !IsNestingFolder(inputEdit)) return {Field::Input, text_id::kNoNestingInput};
  if (outputs && !IsNestingFolder(outputEdit)) return {Field::Output, text_id::kNoNestingOutput};
  if (times && !IsNestingTime(timeEdit)) return {Field::Time, text_id::kNestingTimeNotNumber};
  return {};
}

void NestingPageState::Load(const CommSettings& stored) {
  stored_ = stored;
  input = stored.OUTPUT;
  output = stored.NESTINGOUTPUT;
  time = stored.TIME;
  const std::pair<ListControl*, const std::string*> lists[] = {{&algorithm, &stored.ALGO}, {&markerType, &stored.EXE}};
  for (const auto& [list, value] : lists) {
    if (value->empty()) continue;
    // A stored value the list lacks is added first, so that SelectPrefix has an entry to find.
    if (!list->Offers(*value)) list->AddKept(*value, FormatText(text_id::kNotPresentNow, *value));
    list->SelectPrefix(*value);
  }
  Push();
}

NestingPageState::Refusal NestingPageState::CheckChanged() const {
  if (!stored_) return CheckNext();
  // A folder stored empty and left alone is not checked, so it does not block saving the other
  // values.
  return Check(inputEdit != stored_->OUTPUT, outputEdit != stored_->NESTINGOUTPUT, timeEdit != stored_->TIME);
}

void NestingPageState::StoreInto(CommSettings& copy) const {
  const CommSettings none;
  const CommSettings& was = stored_ ? *stored_ : none;
  auto folder = [](const std::string& edit, const std::string& stored) {
    return edit == stored ? stored : WithClosingSeparator(edit);
  };
  copy.OUTPUT = folder(inputEdit, was.OUTPUT);
  copy.NESTINGOUTPUT = folder(outputEdit, was.NESTINGOUTPUT);
  copy.TIME = timeEdit;
  // With nothing selected, the stored choice stays instead of being replaced by an empty text.
  copy.ALGO = algorithm.SelectedText().empty() ? was.ALGO : algorithm.SelectedText();
  copy.EXE = markerType.SelectedText().empty() ? was.EXE : markerType.SelectedText();
}

// `value` has to be `input` or `output`, not an edit: Push copies the page values over all three
// edits, even after a cancel, so typed text is lost unless Pull ran before.
void NestingPageState::BrowseDone(std::string& value, const std::string& picked) {
  if (!picked.empty()) value = picked;
  Push();
}

void NestingPageState::Next() {
  Pull();
  if (sheet_ == nullptr || sheet_->IsGenericDriver()) return;
  // The record as the communication page left it: a reload from the
  // model's driver file here would put the file's port in place of the
  // computer's name that makes the device a nesting job.
  CommSettings* record = sheet_->Settings();
  if (record == nullptr) return;
  CommSettings copy = *record;
  // The page values get the closing separators too; the edits show them after the next Push.
  input = WithClosingSeparator(input);
  output = WithClosingSeparator(output);
  copy.OUTPUT = input;
  copy.NESTINGOUTPUT = output;
  copy.TIME = time;
  copy.ALGO = algorithm.SelectedText();
  copy.EXE = markerType.SelectedText();
  *record = copy;
}

}  // namespace outrig::wizard
