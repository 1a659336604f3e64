/*
 * Replays planned edits one by one through the profile's write and delete calls; committing them
 * stays with the caller.
 */
#include "manager/file_edits.h"

#include "config/profile.h"

namespace outrig::manager {

void WriteFileEdits(const ProfileFile& file, const std::vector<check::Edit>& edits) {
  // Order matters: a section deleted after a key is set in it takes that key along.
  for (const check::Edit& e : edits) {
    switch (e.op) {
      case check::Edit::Op::SetValue:
        file.Write(e.section, e.key, e.value);
        break;
      case check::Edit::Op::DeleteKey:
        file.DeleteKey(e.section, e.key);
        break;
      case check::Edit::Op::DeleteSection:
        file.DeleteSection(e.section);
        break;
      default:
        break;
    }
  }
}

}  // namespace outrig::manager
