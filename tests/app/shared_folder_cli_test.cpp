// The command line over files that another program holds or another user
// planted: it gives up within the lock wait, or at once for a refused link,
// and says which file and why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/local_file_system.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

extern char** environ;

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// The test process holds the lock itself while a child process tries to write. The wait is cut to
// 300 ms, so both commands must give up long before the limit of five seconds, exit with 1 and
// leave the file as it was.
TEST(SharedFolderCommands, HeldLockEndsTheWaitWithTheFileNamed) {
  ProfileSandbox sandbox;
  ScopedEnv wait("OUTRIG_LOCK_WAIT_MS", "300");
  const std::string file = sandbox / "Zeq.ini";
  const std::string original = "[S]\r\nK=1\r\n";
  WriteWholeFile(file, original);
  platform::LocalFileSystem files;
  // The handle stays in scope until the test ends, so the lock is held during both runs and also
  // while the file is compared.
  auto held = files.LockForUpdate(file);
  ASSERT_NE(held, nullptr);
  // One command changes a key and the other removes a section, so two different ways of writing
  // are held to the same lock and the same message.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "set", file, "S", "K", "2"}, {"profile", "delete-section", file, "S"}}) {
    SCOPED_TRACE(args[1]);
    const auto start = std::chrono::steady_clock::now();
    ProgramResult r = RunOutrig(args);
    // The bound is far above the 300 ms wait to leave room for a slow program start; it catches a
    // command that ignores the shortened wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write " + file + ": another program held the file locked"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(ReadWholeFile(file), original);
}

// Builds a link in a world-writable folder with the sticky bit, as /tmp is, owned by another user
// and leading to a file of the caller. The command must refuse to write through it.
TEST(SharedFolderCommands, RefusedLinkIsNamedWithItsReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ProfileSandbox sandbox;
  const std::string pub = sandbox / "pub";
  fs::create_directories(pub);
  WriteWholeFile(sandbox / "victim.ini", "[Mine]\r\n");
  const std::string link = pub + "/Zeq.ini";
  ASSERT_EQ(symlink((sandbox / "victim.ini").c_str(), link.c_str()), 0);
  // lchown changes the owner of the link itself; chown would follow it and give victim.ini away
  // instead.
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  // chmod sets the exact mode, whereas the mode given by create_directories depends on the umask.
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
  ProgramResult r = RunOutrig({"profile", "set", link, "S", "K", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write " + link + ": a symbolic link on the way belongs to another user"),
            std::string::npos)
      << r.err;
  // The target must be untouched: an error message alone would not show that the refusal came
  // before the write.
  EXPECT_EQ(ReadWholeFile(sandbox / "victim.ini"), "[Mine]\r\n");
}

// A lock file that another user planted (and may hold for ever) in a
// spooler folder that others may write: root is refused at once, not after
// the whole wait, with the lock file, its owner and what to do; check names
// the folder and offers to close it, since root owns it.
TEST(SharedFolderCommands, PlantedLockFileIsNamedWithItsOwnerAndTheFolderIsReported) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a lock file to another user";
  ProfileSandbox sandbox;
  ScopedEnv wait("OUTRIG_LOCK_WAIT_MS", "5000");
  const std::string pub = sandbox / "pub";
  fs::create_directories(pub);
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
  const std::string file = pub + "/Zeq.ini", lock = pub + "/.Zeq.ini.lock";
  WriteWholeFile(file, "[S]\r\nK=1\r\n");
  WriteWholeFile(lock, "");
  ASSERT_EQ(chmod(lock.c_str(), 0600), 0);
  ASSERT_EQ(lchown(lock.c_str(), 65534, 65534), 0);
  const struct passwd* other = getpwuid(65534);
  const std::string owner = other ? other->pw_name : "user 65534";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "set", file, "S", "K", "2"},
        {"add", "--protocol", "standard", "--port", "FILE:", "--name", "P1", "--config", file, "--yes"}}) {
    SCOPED_TRACE(args[0]);
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult r = RunOutrig(args);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "refused, not waited for";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("its lock file " + lock + " belongs to the user '" + owner + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'" + owner + "' or the owner of the folder can delete " + lock), std::string::npos) << r.err;
  }
  {
    // The add's refusal names the lock file and its owner in German too.
    ScopedEnv lang("LANG", "de_DE.UTF-8"), language("LANGUAGE", std::nullopt), all("LC_ALL", std::nullopt),
        messages("LC_MESSAGES", std::nullopt);
    const ProgramResult r =
        RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "P1", "--config", file, "--yes"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ihre Sperrdatei " + lock + " gehört dem Benutzer '" + owner + "'"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(ReadWholeFile(file), "[S]\r\nK=1\r\n");

  fs::remove(lock);
  ProgramResult r = RunOutrig({"check", "--local", "--config", file});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(
      r.out.find("warning folder-others-write: other users may write in the folder of the spooler configuration file"),
      std::string::npos)
      << r.out;
  r = RunOutrig({"check", "--local", "--fix", "--yes", "--config", file});
  EXPECT_NE(r.out.find("folder-others-write: fixed"), std::string::npos) << r.out << r.err;
  struct stat st {};
  ASSERT_EQ(stat(pub.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);
}

// The jobs of a device that is not shared are its user's alone: its new
// queue folder is closed to every other account, so that neither a local
// user nor a network user reading the spooler's ZEQ share reads them.
TEST(SharedFolderCommands, AnUnsharedDevicesNewQueueFolderIsClosedToOtherAccounts) {
  ProfileSandbox sandbox;
  const ProgramResult r =
      RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "Private Plotter", "--yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string queue = sandbox.PublicFolder() + "/Vantrel/Zeq/Queue/Private Plotter";
  struct stat st {};
  ASSERT_EQ(stat(queue.c_str(), &st), 0) << queue;
  EXPECT_EQ(st.st_mode & 0077, 0u) << std::oct << (st.st_mode & 0777);
  // The spooler file itself stays readable for the peers that read it through ZEQ.
  ASSERT_EQ(stat((sandbox.PublicFolder() + "/Vantrel/Zeq/Zeq.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0044, 0044u) << std::oct << (st.st_mode & 0777);
}

// Runs outrig in a network namespace of its own (no interface up), where
// Samba's client warns about the missing interfaces.
ProgramResult RunWithoutNetwork(const std::vector<std::string>& args) {
  // unshare -n makes the new network namespace and then executes the program in its own place, so
  // the exit code collected below is that of outrig. The list is also the argument vector, hence
  // "unshare" as its first word.
  std::vector<std::string> words = {"unshare", "-n", OUTRIG_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  TempFolder io;
  const std::string out = io / "out", err = io / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ProgramResult result;
  pid_t pid = 0;
  // posix_spawnp looks for unshare along PATH, which plain posix_spawn would not do.
  const int spawned = posix_spawnp(&pid, "unshare", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadWholeFile(out);
  result.err = ReadWholeFile(err);
  return result;
}

// Standard output carries the command's own output only: what Samba's client
// says about the network goes elsewhere, so that the JSON parses.
TEST(QuietLibraries, StandardOutputHoldsOnlyTheCommandsOutput) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
  ProfileSandbox sandbox;
  ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", "300");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"remote", "NOPC", "--json"},
       "{\"computer\": \"NOPC\", \"found\": false, \"queues\": [], \"notOffered\": []}\n"},
      {{"browse", "--json"}, "{\"servers\": [], \"computers\": [], \"stopped\": false}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ProgramResult r = RunWithoutNetwork(c.args);
    ASSERT_NE(r.exitCode, -1) << r.err;
    EXPECT_EQ(r.out, c.out) << r.err;
  }
}

}  // namespace
}  // namespace outrig::test
