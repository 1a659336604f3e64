/*
 * Starts a child program with posix_spawn, waits for it and returns its exit code with what it
 * wrote to standard output and standard error. The Run functions differ in the list of words they
 * build, the program or its prefix first; Spawned does the rest and passes the process id to
 * Finished. The three standard streams are files in a TempFolder, not pipes, so neither side can
 * block on a full pipe however much is written.
 */
#include "tests/support/run_program.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace outrig::test {
namespace {

// Waits for `pid` (-1: it did not start) and collects what it printed.
ProgramResult Finished(pid_t pid, const std::string& out, const std::string& err) {
  ProgramResult result;
  if (pid <= 0) return result;
  int status = 0;
  pid_t waited;
  // A signal that interrupts the wait leaves the child running, so waitpid is called again.
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadWholeFile(out);
  result.err = ReadWholeFile(err);
  return result;
}

// Runs `words` (the program first), with `input` on its standard input.
ProgramResult Spawned(std::vector<std::string> words, const std::string& input) {
  TempFolder io;
  const std::string in = io / "in", out = io / "out", err = io / "err";
  WriteWholeFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // argv points into the strings of `words`, which must not change or move until the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first word must be a path. The child gets the
  // environment as it is now, including what a live ScopedEnv has set.
  int spawned = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Finished reads the output files before `io` goes out of scope and removes them.
  return Finished(spawned == 0 ? pid : -1, out, err);
}

}  // namespace

ProgramResult RunOutrig(const std::vector<std::string>& args, const std::string& input) {
  return RunProgramAt(OUTRIG_PROGRAM, args, input);
}

ProgramResult RunProgramAt(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  return Spawned(words, input);
}

ProgramResult RunOutrigAs(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
                          const std::string& input) {
  std::vector<std::string> words = prefix;
  words.push_back(OUTRIG_PROGRAM);
  words.insert(words.end(), args.begin(), args.end());
  return Spawned(words, input);
}

ProgramResult RunOutrigAsOtherUser(const std::vector<std::string>& args, const std::string& input) {
  // Through setpriv, the files of the standard streams opened before: the
  // other user needs no access to them.
  std::vector<std::string> words = AsNobody(OUTRIG_PROGRAM);
  words.insert(words.end(), args.begin(), args.end());
  return Spawned(words, input);
}

}  // namespace outrig::test
