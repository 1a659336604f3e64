// The command line over files that another program holds or another user
// planted: it gives up within the lock wait, or at once for a refused link,
// and says which file and why.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/local_file_system.h"
#include "tests/app/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

TEST(SharedFolderCommands, HeldLockEndsTheWaitWithTheFileNamed) {
  ProfileSandbox sandbox;
  ScopedEnv wait("OUTRIG_LOCK_WAIT_MS", "300");
  const std::string file = sandbox / "Zeq.ini";
  const std::string original = "[S]\r\nK=1\r\n";
  WriteWholeFile(file, original);
  platform::LocalFileSystem files;
  auto held = files.LockForUpdate(file);
  ASSERT_NE(held, nullptr);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "set", file, "S", "K", "2"}, {"profile", "delete-section", file, "S"}}) {
    SCOPED_TRACE(args[1]);
    const auto start = std::chrono::steady_clock::now();
    ProgramResult r = RunOutrig(args);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write " + file + ": another program held the file locked"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(ReadWholeFile(file), original);
}

TEST(SharedFolderCommands, RefusedLinkIsNamedWithItsReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ProfileSandbox sandbox;
  const std::string pub = sandbox / "pub";
  fs::create_directories(pub);
  WriteWholeFile(sandbox / "victim.ini", "[Mine]\r\n");
  const std::string link = pub + "/Zeq.ini";
  ASSERT_EQ(symlink((sandbox / "victim.ini").c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(pub.c_str(), 01777), 0);
  ProgramResult r = RunOutrig({"profile", "set", link, "S", "K", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write " + link + ": a symbolic link on the way belongs to another user"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadWholeFile(sandbox / "victim.ini"), "[Mine]\r\n");
}

}  // namespace
}  // namespace outrig::test
