#pragma once
// Runs a program with an argument vector, never through a shell: standard
// input is empty, standard output and error are captured, and the run is
// bounded in time (the program's process group is killed when it overruns).

#include <chrono>
#include <string>
#include <vector>

namespace outrig::platform {

struct CommandResult {
  bool started = false;    // the program was found and run
  bool timedOut = false;   // it overran and was killed
  int exitCode = -1;       // its exit status; -1 when it did not exit normally
  bool truncated = false;  // it printed more than is kept (16 MiB a stream)
  std::string out;
  std::string err;
  // Whether it ran to the end with exit status 0.
  bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // argv[0] is looked up along PATH.
  virtual CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) = 0;
};

class ProcessRunner final : public CommandRunner {
 public:
  CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) override;
};

// The process's runner: real processes unless a test installed another.
CommandRunner& Runner();
// nullptr restores the real runner.
void SetRunner(CommandRunner* runner);

}  // namespace outrig::platform
