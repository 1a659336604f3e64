/*
 * Pins down what ThisMachine() answers about its known folders, private settings file, computer
 * name and module path. The tests steer those answers through environment variables, sandbox files
 * and UseModuleFile, then ask again, so a changed setting has to show in the next call of the same
 * process. The text parsers behind the answers are also called directly, which lets their edge
 * cases run without files. The named module, the file code page and the current folder belong to
 * the whole process, so a test that changes one sets it back at its end for the tests that follow.
 */
#include "platform/machine/machine.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>

#include "outrig_install_dirs.h"
#include "platform/machine/module_path.h"
#include "text/code_page.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"
#include "vantcore/vant_profile.h"

namespace outrig::platform {
namespace {

namespace fs = std::filesystem;
using test::ProfileSandbox;
using test::ScopedEnv;
using test::WriteWholeFile;

// Resolves links and dot segments through realpath. A path that does not resolve gives "", so a
// comparison with a real path fails instead of reading an unset buffer.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

TEST(MachineFolders, LocalAppDataFollowsXdgDataHome) {
  ProfileSandbox sandbox;
  Machine& machine = ThisMachine();
  EXPECT_EQ(machine.Folder(KnownFolder::LocalAppData), sandbox.LocalAppDataFolder());
  {
    // A trailing slash is dropped: "data/" has to come back as "data", or paths built on the
    // folder would hold a doubled slash.
    ScopedEnv trailing("XDG_DATA_HOME", sandbox / "data/");
    EXPECT_EQ(machine.Folder(KnownFolder::LocalAppData), sandbox / "data");
  }
  // An empty or relative value counts as not set, as the XDG base directory rules ask, and the
  // answer falls back to .local/share below HOME.
  for (const char* ignored : {"", "relative/data"}) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=\"") + ignored + "\"");
    ScopedEnv unset("XDG_DATA_HOME", std::string(ignored));
    EXPECT_EQ(machine.Folder(KnownFolder::LocalAppData), sandbox.Home() + "/.local/share");
  }
  // With neither variable there is nothing to build the folder from, so the answer is nullopt and
  // not a path made from an empty HOME.
  ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
  ScopedEnv noHome("HOME", std::nullopt);
  EXPECT_EQ(machine.Folder(KnownFolder::LocalAppData), std::nullopt);
}

TEST(MachineFolders, PublicIsTheUserDirsPublicShare) {
  struct Case {
    const char* name;
    const char* userDirs;  // nullptr: no user-dirs.dirs
    std::string expected;  // relative to HOME
  };
  // A value of "$HOME/" names the home folder itself and means no public share, so it gives the
  // same "/Public" as a missing file. A value without quotes is not read at all.
  const Case cases[] = {
      {"no file", nullptr, "/Public"},
      {"set below HOME", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PUBLICSHARE_DIR=\"$HOME/Shared Files\"\n",
       "/Shared Files"},
      {"commented out", "# XDG_PUBLICSHARE_DIR=\"$HOME/Other\"\n", "/Public"},
      {"switched off", "XDG_PUBLICSHARE_DIR=\"$HOME/\"\n", "/Public"},
      {"not quoted", "XDG_PUBLICSHARE_DIR=$HOME/Raw\n", "/Public"},
      {"last line wins", "XDG_PUBLICSHARE_DIR=\"$HOME/A\"\nXDG_PUBLICSHARE_DIR=\"$HOME/B\"\n", "/B"},
  };
  // Each case gets a sandbox of its own, so the user-dirs.dirs of one case cannot answer for the
  // next; "no file" depends on that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    if (c.userDirs) WriteWholeFile(sandbox.Home() + "/.config/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(ThisMachine().Folder(KnownFolder::Public), sandbox.Home() + c.expected);
  }
  // An absolute folder outside HOME is taken as it stands.
  EXPECT_EQ(PublicShareFromUserDirs("XDG_PUBLICSHARE_DIR=\"/srv/public\"\n", "/home/u"), "/srv/public");
  // The carriage return of a CR LF line end must not reach the folder name, and $HOME is filled in
  // from the second argument, not from the environment.
  EXPECT_EQ(PublicShareFromUserDirs("XDG_PUBLICSHARE_DIR=\"$HOME/P\"\r\n", "/home/u"), "/home/u/P");
}

TEST(MachineFolders, ProgramDataIsOverriddenOrBesideTheModule) {
  ProfileSandbox sandbox;
  EXPECT_EQ(ThisMachine().Folder(KnownFolder::ProgramData), sandbox.ProgramDataFolder());
  // The override wins while it is set, so it has to go before the folder beside the module can be
  // seen.
  ScopedEnv unset("OUTRIG_PROGRAMDATA", std::nullopt);
  // No module named itself here: <dir>/../share of the test program.
  const fs::path program = RealPath("/proc/self/exe");
  // Two parent_path steps drop the file name and then its folder: a program at /b/bin/prog has its
  // data in /b/share.
  EXPECT_EQ(ThisMachine().Folder(KnownFolder::ProgramData), (program.parent_path().parent_path() / "share").string());
  // The program outrig names the module it loads: the folder is that module's.
  UseModuleFile("/opt/o/" + std::string(install::kLibDir) + "/liboutrig.so.0");
  EXPECT_EQ(ThisMachine().Folder(KnownFolder::ProgramData), "/opt/o/" + std::string(install::kDataDir));
  EXPECT_EQ(ThisMachine().ModuleFilePath(), "/opt/o/" + std::string(install::kLibDir) + "/liboutrig.so.0");
  // The empty name takes the naming back, and the program itself is the module again.
  // DladdrNamesTheRealSharedLibrary depends on this, as it expects that no module has been named.
  UseModuleFile("");
  EXPECT_EQ(ThisMachine().ModuleFilePath(), RealPath("/proc/self/exe"));
}

TEST(MachinePrivateSetting, TheFirstSettingsFileAlongTheConfigDirsIsTheOne) {
  ProfileSandbox sandbox;
  auto fileIn = [&](const std::string& dir) { return sandbox / (dir + "/Vantrel/Users Configuration.ini"); };
  for (const char* dir : {"one", "zero"}) {
    fs::create_directories(sandbox / (std::string(dir) + "/Vantrel"));
    WriteWholeFile(fileIn(dir), "[Users Configuration]\r\nPrivate=1\r\n");
  }
  struct Case {
    std::string dirs;
    std::optional<std::string> expected;
  };
  // Here / binds tighter than +, so each entry is a full path before the colons join them. Both
  // "one" and "zero" hold the file, so the order of the list decides: zero::one gives zero's file.
  // A missing folder or a relative entry is passed over, and a list without the file gives
  // nullopt.
  const Case cases[] = {
      {sandbox / "one", fileIn("one")},
      {sandbox / "one/", fileIn("one")},
      {sandbox / "missing" + ":" + sandbox / "one", fileIn("one")},
      {"relative:" + sandbox / "zero", fileIn("zero")},
      {sandbox / "zero" + "::" + sandbox / "one", fileIn("zero")},
      {sandbox / "missing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_CONFIG_DIRS=" + c.dirs);
    ScopedEnv dirs("XDG_CONFIG_DIRS", c.dirs);
    EXPECT_EQ(ThisMachine().PrivateSettingFile(), c.expected);
  }
}

TEST(MachineComputerName, NetbiosNameFromSmbConf) {
  struct Case {
    const char* name;
    const char* conf;
    const char* expected;
  };
  // Section and key names match without regard to case or blanks, so NetBIOSName under [ Global ]
  // counts. A backslash at a line's end joins the next line before the key is read. The last value
  // wins even across two [global] sections, and a value with a % substitution gives "" because it
  // is not a literal name.
  const Case cases[] = {
      {"plain", "[global]\n   netbios name = Plotroom\n", "Plotroom"},
      {"case and blanks", "[ Global ]\nNetBIOSName=PR2\n", "PR2"},
      {"other section", "[global]\nworkgroup = W\n[share]\nnetbios name = NOT\n", ""},
      {"comments", "[global]\n# netbios name = A\n; netbios name = B\n", ""},
      {"continued line", "[global]\nnetbios \\\nname = JOINED\r\n", "JOINED"},
      {"last wins", "[global]\nnetbios name = FIRST\n[printers]\n[global]\nnetbios name = SECOND\n", "SECOND"},
      {"none", "", ""},
      {"before any section", "netbios name = TOP\n", ""},
      {"substitution", "[global]\nnetbios name = %h\n", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NetbiosNameFromSmbConf(c.conf), c.expected) << c.name;
  }
}

TEST(MachineComputerName, WindowsFormOfAName) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The name is cut at its first dot, then to the 15 characters a NetBIOS name can have, then
  // upper-cased: "a-very-long-host-name-here" ends after "HOS", while a name of exactly 15 keeps
  // its last letter.
  for (const Case& c : {Case{"plotroom", "PLOTROOM"}, Case{"host.example.org", "HOST"},
                        Case{"a-very-long-host-name-here", "A-VERY-LONG-HOS"}, Case{"", ""},
                        Case{"exactly15charsx", "EXACTLY15CHARSX"}}) {
    EXPECT_EQ(WindowsComputerName(c.in), c.out) << c.in;
  }
}

// In the files' code page, upper-cased as Windows does for it; a name the
// code page cannot hold has no Windows form.
TEST(MachineComputerName, WindowsFormInTheFilesCodePage) {
  struct Case {
    int codePage;
    const char* in;
    const char* out;
  };
  // The two bytes C3 BC of a UTF-8 ü become the single byte DC in 1252. The accented Greek iota
  // keeps its accent in upper case, as BA in 1253. Bytes that are not UTF-8, such as FF FE, give
  // "" like a name from another script.
  const Case cases[] = {
      {1252, "büro-pc", "B\xDCRO-PC"},
      {1252, "b\xC3\xBCro-pc.example.org", "B\xDCRO-PC"},
      {1250, "účtárna-počítač",
       "\xDA\xC8T\xC1RNA-PO\xC8\xCD"
       "TA\xC8"},
      {1251, "бюро-пк", "\xC1\xDE\xD0\xCE-\xCF\xCA"},
      {1253, "γραφείο", "\xC3\xD1\xC1\xD6\xC5\xBA\xCF"},
      {1252, "бюро-пк", ""},
      {1251, "büro-pc", ""},
      {1252, "\xFF\xFE", ""},
  };
  for (const Case& c : cases) {
    // The code page is process-wide and decides the expected bytes, so a page that cannot be set
    // ends the test.
    ASSERT_TRUE(text::UseFileCodePage(c.codePage));
    EXPECT_EQ(WindowsComputerName(c.in), c.out) << c.codePage << " " << c.in;
  }
  text::UseCodePageOfEnvironment();
}

TEST(MachineComputerName, OverrideThenSambaThenHostName) {
  ProfileSandbox sandbox(std::nullopt);
  char host[HOST_NAME_MAX + 1] = "";
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  // The expected label is worked out apart from the code under test. A host name without a dot
  // makes find return npos, and substr then keeps the whole name.
  std::string label = std::string(host).substr(0, std::string(host).find('.')).substr(0, 15);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(ThisMachine().ComputerName(), label);

  WriteWholeFile(sandbox.SmbConfPath(), "[global]\nnetbios name = spoolhost-of-the-lab\n");
  EXPECT_EQ(ThisMachine().ComputerName(), "SPOOLHOST-OF-TH");

  // The Samba file is still in place here, so "PC7" shows that the override outranks it and not
  // merely that it is read.
  ScopedEnv name("OUTRIG_COMPUTER_NAME", "pc7");
  EXPECT_EQ(ThisMachine().ComputerName(), "PC7");
}

// The name read from Samba's configuration is kept while the file's status
// says it is the same file, old enough to be told by its status; a changed
// file, or one too young to tell, is read again.
TEST(MachineComputerName, SambasFileIsReadAgainOnlyWhenItMayHaveChanged) {
  ProfileSandbox sandbox(std::nullopt);
  const ScopedEnv noOverride("OUTRIG_COMPUTER_NAME", std::nullopt);
  test::CountingFiles files;
  // Declared after the counter it points to, so it is destroyed first.
  const test::Installed<SetFiles> installed(&files);
  // Writes the file and then sets its times back, so its status gives the wanted age without the
  // test having to wait.
  auto writeAged = [&](const std::string& text, int secondsAgo) {
    WriteWholeFile(sandbox.SmbConfPath(), text);
    const auto then = std::chrono::system_clock::now() - std::chrono::seconds(secondsAgo);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(then.time_since_epoch()).count();
    struct timespec times[2];
    // Nanoseconds are split into whole seconds and a rest, as timespec wants: 1,500,000,000
    // becomes 1 s and 500,000,000 ns.
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(ns % 1'000'000'000);
    ASSERT_EQ(utimensat(AT_FDCWD, sandbox.SmbConfPath().c_str(), times, 0), 0);
  };

  writeAged("[global]\nnetbios name = plotroom\n", 60);
  EXPECT_EQ(ThisMachine().ComputerName(), "PLOTROOM");
  EXPECT_EQ(ThisMachine().ComputerName(), "PLOTROOM");
  EXPECT_EQ(ThisMachine().ComputerName(), "PLOTROOM");
  EXPECT_EQ(files.reads, 1) << "an old, unchanged file is read once";

  writeAged("[global]\nnetbios name = cutters\n", 60);
  EXPECT_EQ(ThisMachine().ComputerName(), "CUTTERS") << "a changed file is read again";
  EXPECT_EQ(files.reads, 2);

  // With an age of 0 both of the next calls read the file, which takes the count from 2 to 4.
  writeAged("[global]\nnetbios name = engraver\n", 0);
  EXPECT_EQ(ThisMachine().ComputerName(), "ENGRAVER");
  EXPECT_EQ(ThisMachine().ComputerName(), "ENGRAVER");
  EXPECT_EQ(files.reads, 4) << "a file too young to tell a change by its status is read each time";
}

TEST(MachineModulePath, DladdrNamesTheRealSharedLibrary) {
  const std::string core = ModulePathOf(reinterpret_cast<const void*>(&VantProfile::VantRegCopyTree));
  ASSERT_FALSE(core.empty());
  EXPECT_EQ(core.front(), '/');
  // The real file, not one of the links to it: libvantcore.so.VERSION.
  EXPECT_EQ(fs::path(core).filename().string().rfind("libvantcore.so.", 0), 0u) << core;
  // A path that resolves to itself has no link left in it.
  EXPECT_EQ(core, RealPath(core));
  EXPECT_TRUE(fs::is_regular_file(core));

  // No module named itself in this program, so its module is the program,
  // resolved when it was loaded: changing folder changes nothing.
  test::TempFolder elsewhere;
  const std::string before = fs::current_path().string();
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  EXPECT_EQ(ThisMachine().ModuleFilePath(), RealPath("/proc/self/exe"));
  // Goes back before the temporary folder is destroyed, and so that later tests start where this
  // one did.
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(ModulePathOf(nullptr), "");
}

}  // namespace
}  // namespace outrig::platform
