#pragma once
// A network of computers that are switched off: every file of it takes
// `delay` and then is not there, as such a computer answers after the
// network time-out.

#include <chrono>
#include <string>
#include <thread>

#include "platform/files/file_system.h"

namespace outrig::bench {

class DeadNetwork final : public platform::ReadOnlyFileSystem {
 public:
  explicit DeadNetwork(std::chrono::milliseconds delay) : delay_(delay) {}
  platform::FileStamp Stat(const std::string&) override { return Wait(), platform::FileStamp{}; }
  bool Exists(const std::string&) override { return Wait(), false; }
  bool IsFolder(const std::string&) override { return Wait(), false; }
  bool CanOpenForReading(const std::string&) override { return Wait(), false; }
  platform::FileError ReadFile(const std::string&, std::string&, platform::FileStamp*) override {
    Wait();
    return platform::FileError::TimedOut;
  }

 private:
  void Wait() const { std::this_thread::sleep_for(delay_); }
  std::chrono::milliseconds delay_;
};

}  // namespace outrig::bench
