#pragma once
// Runs the outrig program with arguments and a given standard input, in the
// environment of the test (a sandbox sets it), and collects what it printed.

#include <string>
#include <vector>

namespace outrig::test {

struct ProgramResult {
  int exitCode = -1;  // -1: did not run or did not exit normally
  std::string out;
  std::string err;
};

ProgramResult RunOutrig(const std::vector<std::string>& args, const std::string& input = "");
// The same with another copy of the program.
ProgramResult RunProgramAt(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "");
// The same, run through `prefix` (setpriv ... --, to run it as another user).
ProgramResult RunOutrigAs(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
                          const std::string& input = "");

// The same, run as another user (uid and gid 65534, "nobody", with no
// supplementary groups): the attacker of the shared-machine tests, or a user
// whom a file's permissions keep out. Needs root; the folders the program
// reads must be open to that user. It runs a copy of the program that user
// may reach wherever the build lies (tests/support/other_user.h).
inline constexpr unsigned kOtherUser = 65534;
ProgramResult RunOutrigAsOtherUser(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace outrig::test
