#include "wizard/nesting_page_state.h"

#include "driver/comm_settings.h"
#include "platform/file_system.h"

namespace outrig::wizard {
namespace {

char SeparatorOf(const std::string& path) { return platform::IsNetworkPath(path) ? '\\' : '/'; }

}  // namespace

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
  if (parent == shorter) return false;
  if (!NearestExistingFolder(parent)) return false;
  path = parent;
  return true;
}

std::string WithClosingSeparator(const std::string& path) {
  const char sep = SeparatorOf(path);
  if (!path.empty() && path.back() == sep) return path;
  return path + sep;
}

NestingPageState::NestingPageState(SheetServices* sheet) : sheet_(sheet) {}

void NestingPageState::Initialise() {
  algorithm.Clear();
  algorithm.Add("Tessel2");
  algorithm.Add("TesselPro");
  algorithm.Select(0);
  markerType.Clear();
  markerType.Add("*.mrk");
  markerType.Add("*.dsp");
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
  if (value.empty()) return platform::Files().CurrentFolder();
  std::string start = value;
  return NearestExistingFolder(start) ? start : std::string();
}

void NestingPageState::BrowseDone(std::string& value, const std::string& picked) {
  if (!picked.empty()) value = picked;
  Push();
}

void NestingPageState::Next() {
  Pull();
  if (sheet_ == nullptr || sheet_->IsGenericDriver()) return;
  CommSettings* record = sheet_->ReloadModelCommSettings();
  if (record == nullptr) return;
  CommSettings copy = *record;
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
