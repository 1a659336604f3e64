#pragma once
// The nesting job page's values: the folders of the marker files and of the
// nested results, the algorithm, the time and the marker file type.

#include <optional>
#include <string>

#include "driver/comm_settings.h"
#include "driver/value_rules.h"
#include "wizard/list_control.h"
#include "wizard/sheet_services.h"

namespace outrig::wizard {

// Shortens `path` in place to the deepest folder of it that exists and
// returns whether it names something to start a folder browser at. A path
// with no separator left is returned unchanged as usable.
bool NearestExistingFolder(std::string& path);

// Where a folder browser for `path` opens: its nearest existing folder, or
// `fallback` (a folder that exists) when `path` is empty or has none that
// exists, so a browser never opens in the program's working folder by
// accident.
std::string BrowseStartFolder(const std::string& path, const std::string& fallback);
// The fallback the pages use: the queue root, the spooler folder or the
// user-configuration folder, whichever exists first, else the home folder.
std::string BrowseFallbackFolder();

class NestingPageState {
 public:
  explicit NestingPageState(SheetServices* sheet);

  void Initialise();
  void Push();
  void Pull();
  // Where a folder browser for `value` starts; "" for no start folder.
  std::string BrowseStart(const std::string& value) const;
  // The browser's result: `picked` empty when it was cancelled.
  void BrowseDone(std::string& value, const std::string& picked);
  // What Next refuses, checked on the edits: a folder left empty (the job
  // would read or write the root folder), or a nesting time that is not a
  // whole number from 1 to 9999.
  enum class Field { None, Input, Output, Time };
  struct Refusal {
    Field field = Field::None;
    int textId = 0;
  };
  Refusal CheckNext() const;
  void Next();

  // Properties of a nesting job: the page shows what `stored` holds (an
  // algorithm or marker file type no list offers is kept, marked).
  void Load(const CommSettings& stored);
  // What the properties save refuses: CheckNext's rules, for the values the
  // user changed only (a stored value stays as it is).
  Refusal CheckChanged() const;
  // Puts the page's values into `copy`: each value the user left as loaded
  // keeps its stored bytes; a changed folder gets its closing separator.
  void StoreInto(CommSettings& copy) const;

  // Page values.
  std::string input, output, time = "5";

  // Controls.
  std::string inputEdit, outputEdit, timeEdit;
  ListControl algorithm{true}, markerType{true};

 private:
  // The refusal of the first of the edits looked at: the input folder, the
  // output folder, the time.
  Refusal Check(bool inputs, bool outputs, bool times) const;

  SheetServices* sheet_;
  std::optional<CommSettings> stored_;  // properties: what the device stores
};

}  // namespace outrig::wizard
