#pragma once
// The file edits of an import or a repair, written into the file they edit,
// inside the caller's update of the file.

#include <vector>

#include "check/check.h"

namespace outrig {
class ProfileFile;
}

namespace outrig::manager {

// Writes the file's own edits (values, keys, sections) of `edits` in order;
// the others are not the file's and are left to the caller. A refused write
// makes the update's commit fail.
void WriteFileEdits(const ProfileFile& file, const std::vector<check::Edit>& edits);

}  // namespace outrig::manager
