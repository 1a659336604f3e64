/*
 * Wraps another FileSystem by reference and forwards calls to it, raising a public counter first
 * for those it tallies. The counters start at zero and are never reset here, so a test that
 * measures one step compares values before and after or sets them back itself. A replace can also
 * be made to fail on demand, without reaching the wrapped layer.
 */
#pragma once
// A file layer that passes every call on to another one (by default this
// computer's own files) and counts the calls that cost file traffic.

#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "platform/files/local_file_system.h"

namespace outrig::test {

class CountingFiles final : public platform::FileSystem {
 public:
  // Binding to own_ relies on own_ being declared before inner_, so that it is already constructed
  // at this point.
  CountingFiles() : inner_(own_) {}
  // Only a reference is kept, so the layer passed in must outlive this object.
  explicit CountingFiles(platform::FileSystem& inner) : inner_(inner) {}

  int stats = 0;
  int probes = 0;  // Exists and IsFolder
  int reads = 0;
  int replaces = 0;
  int locks = 0;
  // Not None: every replace fails with this error, the file left as it was.
  platform::FileError refuseReplace = platform::FileError::None;

  platform::FileStamp Stat(const std::string& p) override {
    ++stats;
    return inner_.Stat(p);
  }
  bool Exists(const std::string& p) override {
    ++probes;
    return inner_.Exists(p);
  }
  bool IsFolder(const std::string& p) override {
    ++probes;
    return inner_.IsFolder(p);
  }
  // Neither this call nor CheckReadable raises a counter, so probes covers just Exists and
  // IsFolder.
  bool CanOpenForReading(const std::string& p) override { return inner_.CanOpenForReading(p); }
  platform::FileError CheckReadable(const std::string& p) override { return inner_.CheckReadable(p); }
  platform::FileError ReadFile(const std::string& p, std::string& bytes, platform::FileStamp* stamp) override {
    ++reads;
    return inner_.ReadFile(p, bytes, stamp);
  }
  bool IsReadOnly(const std::string& p) override { return inner_.IsReadOnly(p); }
  bool ClearReadOnly(const std::string& p) override { return inner_.ClearReadOnly(p); }
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
    return inner_.CopyFile(from, to, overwrite);
  }
  bool MakeFolder(const std::string& p) override { return inner_.MakeFolder(p); }
  bool RemoveEmptyFolder(const std::string& p) override { return inner_.RemoveEmptyFolder(p); }
  platform::FileError ReplaceFile(const std::string& p, const std::string& bytes) override {
    // Counted before the refusal is tested, so replaces holds attempts, not successes: one call
    // with refuseReplace set to AccessDenied leaves it at 1 while the inner layer sees nothing.
    ++replaces;
    if (refuseReplace != platform::FileError::None) return refuseReplace;
    return inner_.ReplaceFile(p, bytes);
  }
  std::unique_ptr<platform::FileLock> LockForUpdate(const std::string& p) override {
    ++locks;
    return inner_.LockForUpdate(p);
  }
  std::string CurrentFolder() override { return inner_.CurrentFolder(); }
  bool SetCurrentFolder(const std::string& p) override { return inner_.SetCurrentFolder(p); }
  std::string TemporaryFolder() override { return inner_.TemporaryFolder(); }

 private:
  platform::LocalFileSystem own_;
  platform::FileSystem& inner_;
};

}  // namespace outrig::test
