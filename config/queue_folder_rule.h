#pragma once
// Where a device's queue folder may be made. Every operation that makes one
// (the name page and `outrig add`, the repairs of `outrig check`) asks this
// one rule before it makes or shares anything:
// - where the queue folders live (the spooler folder and everything in it,
//   the queue root among them), the folder is made with its missing parents;
// - elsewhere only the folder the user named in this run and the device's
//   folder in it are made, and only when the folder above the named one
//   exists: a typing slip never grows a tree of folders;
// - a home folder, a folder above one or a system folder is never the
//   queue folder nor made, wherever it lies;
// - a path through another user's link in a folder others may write is
//   never followed.

#include <string>

#include "text/shown_text.h"

namespace outrig {

struct QueueFolderVerdict {
  bool allowed = false;
  // Allowed only because the user named the folder: a blanket yes given
  // for the user (`--yes`) does not count as their word for it.
  bool onUsersWord = false;
  // Why not, naming the folder; empty when allowed.
  text::Phrase reason;
};

// `folder`: the device's queue folder, as the spooler file spells paths.
// `named`: the folder the user named in this run (`folder` itself or the
// folder it is made in; "" when the user named none). `spoolerFolder`: the
// folder of the spooler configuration file in use.
[[nodiscard]] QueueFolderVerdict MayMakeQueueFolder(const std::string& folder, const std::string& named,
                                                    const std::string& spoolerFolder);

}  // namespace outrig
