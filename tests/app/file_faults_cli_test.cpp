// The commands over files they cannot use: a read command fails with status 1
// and the reason (a missing file still reads as empty), a full disk is told
// as a full disk, and an import document that breaks the reader ends with
// status 1 and its reason, whatever it holds.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

namespace fs = std::filesystem;

// Every command that only reads the file.
std::vector<std::vector<std::string>> ReadCommands(const std::string& file) {
  // The first two words of each list label the failures, and the first also tells the caller where
  // to look for the reason: `check` reports it on stdout, the others on stderr. A command added
  // here has to fit one of those two ways.
  return {{"profile", "get", file, "S", "K"},
          {"profile", "keys", file, "S"},
          {"profile", "sections", file},
          {"list", "--config", file},
          {"check", "--local", "--config", file}};
}

TEST(FileFaults, EveryReadCommandFailsWithTheReasonForAFileItCannotRead) {
  // The case files live in this sandbox, so its folder is opened to mode 0755 next; without search
  // permission on the folder the other user would be stopped there and the file's own fault would
  // never be reached.
  ProfileSandbox sandbox;
  // The other user reads as far as the file.
  ASSERT_EQ(chmod(sandbox.root().path().c_str(), 0755), 0);
  // Mode bits do not stop root, so a file of mode 0 would still be readable. When the tests run as
  // root the permission case goes through RunOutrigAsOtherUser; otherwise mode 0 already shuts out
  // the owner and a plain run is enough.
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    // Builds the faulty file at the path it is given. An ASSERT in such a lambda returns from the
    // lambda only: a failed setup is recorded, but the commands still run on whatever was made.
    std::function<void(const std::string&)> make;
    const char* reason;
    bool asOtherUser;  // root reads any file: the permission keeps out another user
  };
  const Case cases[] = {
      {"a link loop",
       [](const std::string& f) {
         // The two links name each other, as case0.ini to case0.ini.b and back, so following
         // either one never reaches a file.
         ASSERT_EQ(symlink((f + ".b").c_str(), f.c_str()), 0);
         ASSERT_EQ(symlink(f.c_str(), (f + ".b").c_str()), 0);
       },
       "the symbolic links on the way form a loop", false},
      {"larger than a configuration file can be",
       [](const std::string& f) {
         WriteWholeFile(f, "[S]\r\nK=1\r\n");
         // Growing the file keeps its valid first lines and fills the rest with zero bytes, so 65
         // MiB are there without being written out here.
         fs::resize_file(f, 65 * 1024 * 1024);
       },
       "the file is too large", false},
      {"no permission to read",
       [](const std::string& f) {
         WriteWholeFile(f, "[S]\r\nK=1\r\n");
         ASSERT_EQ(chmod(f.c_str(), 0), 0);
       },
       "permission denied", root},
  };
  // Numbers the files so that no case meets the leftovers of another; writing over case0.ini, for
  // example, would run into its link loop.
  int i = 0;
  for (const Case& c : cases) {
    const std::string file = sandbox / ("case" + std::to_string(i++) + ".ini");
    c.make(file);
    for (const auto& args : ReadCommands(file)) {
      // The parentheses make the right side a std::string first; without them two character
      // pointers would be added, which does not compile.
      const std::string shown = c.what + (" / " + args[0] + " " + args[1]);
      const ProgramResult r = c.asOtherUser ? RunOutrigAsOtherUser(args) : RunOutrig(args);
      EXPECT_EQ(r.exitCode, 1) << shown << "\n" << r.out << r.err;
      // For `check` an unreadable file is a finding, so it is part of the normal output on stdout.
      if (args[0] == "check") {
        EXPECT_NE(
            r.out.find("file-unreadable: the spooler configuration file '" + file + "' cannot be read: " + c.reason),
            std::string::npos)
            << shown << "\n"
            << r.out << r.err;
      } else {
        EXPECT_NE(r.err.find("cannot read " + file + ": " + c.reason), std::string::npos) << shown << "\n" << r.err;
        // Empty stdout matters to scripts: they must not take a failed read for an answer.
        EXPECT_EQ(r.out, "") << shown;
      }
    }
  }
  // A file that is not there is no fault: it reads as empty.
  const std::string missing = sandbox / "missing.ini";
  for (const auto& args : ReadCommands(missing)) {
    const ProgramResult r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 0) << args[0] << " " << args[1] << "\n" << r.err;
  }
}

// A file system of 64 KiB, full, in a mount namespace of the test's own.
TEST(FileFaults, AFullDiskIsToldAsAFullDisk) {
  TempFolder folder;
  // The log lies beside the mount point, not under it: it must not land on the full disk, and what
  // is mounted inside the namespace cannot be seen from here.
  const std::string mount = folder / "small", log = folder / "log";
  fs::create_directories(mount);
  // With -r an ordinary user becomes root in a user namespace and may mount; the form without it
  // serves a real root where user namespaces are not to be had. If neither works the test is
  // skipped.
  const std::string probe = "unshare -rm true 2>/dev/null || unshare -m true 2>/dev/null";
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no mount namespace for the test (unshare)";
  // $1 is the mount point and $2 the program. Asking for 1 MiB on a disk of 64 KiB makes `head`
  // stop when nothing more fits, and its complaint is dropped. Status 99 sets a failed mount apart
  // from a failure of the program.
  const std::string script =
      "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 99; head -c 1M /dev/zero >\"$1/fill\" 2>/dev/null; "
      "printf \"[S]\\r\\nK=1\\r\\n\" >\"$1/Zeq.ini\"; exec \"$2\" profile set \"$1/Zeq.ini\" S K 2";
  // The script stands between single quotes, so it must hold none itself. The word `sh` after it
  // becomes $0, which makes the mount point $1 and the program $2.
  const std::string command = "(unshare -rm sh -c '" + script + "' sh " + mount +
                              " " OUTRIG_PROGRAM " || unshare -m sh -c '" + script + "' sh " + mount +
                              " " OUTRIG_PROGRAM ") >" + log + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string said = ReadWholeFile(log);
  // WEXITSTATUS has a meaning only for a process that ended by itself, not for one killed by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  EXPECT_NE(said.find("cannot write " + mount + "/Zeq.ini: the disk is full"), std::string::npos) << said;
  // The general reason would hide from the user that freeing space helps.
  EXPECT_EQ(said.find("input/output error"), std::string::npos) << said;
}

TEST(FileFaults, ImportDocumentsThatBreakTheReaderEndWithStatusOneAndTheReason) {
  ProfileSandbox sandbox;
  const std::string spooler = sandbox / "Zeq.ini";
  const std::string base = "[Computers]\r\nTESTPC=Local\r\n";
  WriteWholeFile(spooler, base);
  // The smallest document of the right form. Cases are cut from it: without its first character it
  // can follow a new opening brace, and without its last one it can take another member before the
  // closing brace.
  const std::string empty = R"({"format":"outrig-devices","version":1,"computers":[],"devices":[]})";
  // Blanks alone, 1 MiB over the limit, so size is the reason expected and not some broken
  // content.
  const std::string nineMiB(9 * 1024 * 1024, ' ');
  struct Case {
    const char* what;
    std::string document;
    bool standardInput;
    std::string said;
  };
  // 1e999 lies far beyond the largest double, about 1.8e308. The two size cases differ in their
  // message: for a file the full size is told, for the standard input only that it passes the
  // limit.
  const Case cases[] = {
      {"a number beyond any double", R"({"x":1e999,)" + empty.substr(1), false, "number overflow parsing '1e999'"},
      {"a key given twice", empty.substr(0, empty.size() - 1) + R"(,"devices":[]})", false,
       "the key \"devices\" is given twice in one object"},
      {"9 MiB in a file", nineMiB, false, "is 9 MiB; at most 8 MiB are read"},
      {"9 MiB on the standard input", nineMiB, true, "the standard input holds more than 8 MiB"},
  };
  for (const Case& c : cases) {
    const std::string doc = sandbox / "doc.json";
    WriteWholeFile(doc, c.document);
    const ProgramResult r = c.standardInput ? RunOutrig({"import", "-", "--config", spooler}, c.document)
                                            : RunOutrig({"import", doc, "--config", spooler});
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << c.what << "\n" << r.err;
    // Comparing the whole file with what was there before backs up the claim "nothing was
    // written".
    EXPECT_EQ(ReadWholeFile(spooler), base) << c.what;
  }
}

}  // namespace
}  // namespace outrig::test
