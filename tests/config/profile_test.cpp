/*
 * Checks the profile layer, which keeps settings in INI files, by calling it on real files in a
 * temporary sandbox and then comparing the returned text, the bytes on disk and the layer's global
 * state. Selecting a second profile settles its path in the VantProfile globals, makes missing
 * folders and may copy a default file into place; later reads and writes go to that selection. The
 * first profile needs no selection, because initialization works out its path. The globals belong
 * to the whole process, so a test that depends on one of them sets it by hand just before the call
 * it checks.
 */
#include "config/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "tests/support/counting_files.h"
#include "tests/support/installed.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"
#include "vantcore/vant_profile.h"

namespace outrig {
namespace {

namespace fs = std::filesystem;
using test::ProfileSandbox;
using test::ReadWholeFile;
using test::WriteWholeFile;

// Lists folders as well as files, by path relative to the given folder, so an empty result proves
// that nothing at all was made there. For a tree holding only A with B inside it gives "A" and
// "A/B".
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory iteration has no defined order, so the names are sorted before they are compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The first read initializes the layer, whose flush drops every cached
// copy: a select made before that must not have read the file already.
TEST(ProfileSelect, TheFirstBatchOfReadsReadsTheFileOnce) {
  for (bool selectBeforeInit : {true, false}) {
    SCOPED_TRACE(selectBeforeInit ? "selected before initialization" : "selected after initialization");
    ProfileSandbox sandbox;
    const std::string file = sandbox / "Once.ini";
    WriteWholeFile(file, "[S]\r\na=1\r\nb=2\r\n");
    test::CountingFiles files;
    // Declared after the counter it points to, so it is destroyed first at the end of the pass.
    const test::Installed<platform::SetFiles> installed(&files);
    // In the other pass initialization is left to the first read, which is the order that could
    // cost a second read of the file.
    if (!selectBeforeInit) InitializeProfiles();
    SelectSecondProfile(file);
    EXPECT_EQ(ReadProfileText("S", "a"), "1");
    EXPECT_EQ(ReadProfileText("S", "b"), "2");
    // Two keys were read, yet the file may be opened for reading only once: the second value has
    // to come from the copy cached by the first.
    EXPECT_EQ(files.reads, 1);
  }
}

// The engine's check of a selected file also tells the copy step that the
// file is there, so that nothing else is looked at once the step's result
// is settled; what the step sets, it still sets, and a changed file is seen.
TEST(ProfileSelect, AnExistingFileIsLookedAtOnce) {
  struct Case {
    const char* name;
    bool defaultCopy;
    int resultBefore;  // m_retMakeDirectory before the select
    int resultAfter;
    // False only means that the number of looks is not checked for that case, not that a certain
    // higher number is expected.
    bool lookedAtOnce;
  };
  const Case cases[] = {
      {"no default copy, the folder's result true", false, 1, 1, true},
      {"no default copy, the folder's result not yet set", false, 0, 1, false},
      {"a default copy, which sets no result", true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    if (c.defaultCopy) sandbox.WriteDefaultCopy("Zeq.ini", "[S]\r\nk=default\r\n");
    const std::string file = sandbox / "Zeq.ini";
    WriteWholeFile(file, "[S]\r\nk=1\r\n");
    // Old enough that its cached copy is trusted without reading it again.
    const struct timespec old[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
    InitializeProfiles();
    // This first select and read fill the cache before any counting starts, so the counter below
    // sees only the repeated select.
    SelectSecondProfile(file);
    EXPECT_EQ(ReadProfileText("S", "k"), "1");
    test::CountingFiles files;
    const test::Installed<platform::SetFiles> installed(&files);
    // Set after the warm-up select, which can change this global itself; the value seen by the
    // next select must be the one from the table.
    VantProfile::m_retMakeDirectory = c.resultBefore;
    SelectSecondProfile(file);
    EXPECT_EQ(ReadProfileText("S", "k"), "1");
    EXPECT_EQ(VantProfile::m_retMakeDirectory, c.resultAfter);
    if (c.lookedAtOnce) {
      // Stats and probes are added together, so the check holds whichever of the two calls the
      // layer uses to find the file.
      EXPECT_EQ(files.stats + files.probes, 1);
    }
    // The value came from the cached copy: finding the file again must not lead to reading its
    // contents again.
    EXPECT_EQ(files.reads, 0);
    // The new text is one byte longer (11 instead of 10) and gets a current modification time, so
    // it differs from the cached copy in both size and age.
    WriteWholeFile(file, "[S]\r\nk=22\r\n");
    SelectSecondProfile(file);
    EXPECT_EQ(ReadProfileText("S", "k"), "22");
    // In the case with a default copy this also shows that the select did not put the default's
    // text over the existing file.
    EXPECT_EQ(ReadWholeFile(file), "[S]\r\nk=22\r\n");
  }
}

TEST(ProfileSelect, BareNameGoesToTheUserConfigFolder) {
  for (bool selectBeforeInit : {true, false}) {
    SCOPED_TRACE(selectBeforeInit ? "selected before initialization" : "selected after initialization");
    ProfileSandbox sandbox;
    if (!selectBeforeInit) InitializeProfiles();
    SelectSecondProfile("Bare.ini");
    ASSERT_TRUE(WriteProfileText("Sec", "Key", "v"));
    // The expected folder already ends in a slash, so the bare name is appended directly.
    const std::string expected = sandbox.ExpectedUserConfigFolder() + "Bare.ini";
    // The two globals differ on purpose: one holds the full path that is read and written, the
    // other the name just as the caller gave it.
    EXPECT_STREQ(VantProfile::m_nameSecondPath, expected.c_str());
    EXPECT_STREQ(VantProfile::m_nameSecond, "Bare.ini");
    EXPECT_EQ(ReadWholeFile(expected), "[Sec]\r\nKey=v\r\n");
    EXPECT_EQ(ReadProfileText("Sec", "Key"), "v");
  }
}

TEST(ProfileSelect, FileInMissingFoldersCreatesExactlyThoseFolders) {
  ProfileSandbox sandbox;
  InitializeProfiles();
  // Only "data" exists beforehand, so the listing below shows exactly what the select added: A and
  // A/B, but not Zeq.ini, since selecting a file without a default copy does not create it.
  fs::create_directories(sandbox / "data");
  // Cleared first, so that the 1 expected below can only have been set by this select.
  VantProfile::m_retMakeDirectory = 0;
  SelectSecondProfile(sandbox / "data/A/B/Zeq.ini");
  EXPECT_EQ(VantProfile::m_retMakeDirectory, 1);
  EXPECT_EQ(Entries(sandbox / "data"), (std::vector<std::string>{"A", "A/B"}));
  EXPECT_STREQ(VantProfile::m_nameSecondPath, (sandbox / "data/A/B/Zeq.ini").c_str());
}

TEST(ProfileSelect, MissingFileIsSeededFromTheDefaultCopyButNeverOverwritten) {
  ProfileSandbox sandbox;
  sandbox.WriteDefaultCopy("Seed.ini", "[D]\r\nFrom=default\r\n");
  InitializeProfiles();

  const std::string fresh = sandbox / "a/b/Seed.ini";
  SelectSecondProfile(fresh);
  EXPECT_EQ(ReadWholeFile(fresh), "[D]\r\nFrom=default\r\n");
  EXPECT_EQ(ReadProfileText("D", "From"), "default");

  // The existing file has the same base name as the default copy, so the copy would apply to it by
  // name; only the fact that the file is already there protects its contents.
  fs::create_directories(sandbox / "own");
  const std::string existing = sandbox / "own/Seed.ini";
  WriteWholeFile(existing, "[D]\r\nFrom=mine\r\n");
  SelectSecondProfile(existing);
  EXPECT_EQ(ReadWholeFile(existing), "[D]\r\nFrom=mine\r\n");

  // A bare name is seeded into the user-configuration folder.
  SelectSecondProfile("Seed.ini");
  EXPECT_EQ(ReadWholeFile(sandbox.ExpectedUserConfigFolder() + "Seed.ini"), "[D]\r\nFrom=default\r\n");
}

TEST(ProfileSelect, NetworkPathIsTakenAsItStandsAndNothingIsCreatedLocally) {
  ProfileSandbox sandbox;
  InitializeProfiles();
  fs::create_directories(sandbox / "cwd");
  const std::string before = fs::current_path().string();
  // On a POSIX system a name with backslashes is an ordinary relative file name. If the layer
  // treated the network path as a local one, the stray file or folder would appear in the current
  // folder, so the test moves to an empty one where it would show.
  ASSERT_EQ(chdir((sandbox / "cwd").c_str()), 0);
  SelectSecondProfile("\\\\PC7\\ZEQ\\Zeq.ini");
  EXPECT_STREQ(VantProfile::m_nameSecondPath, "\\\\PC7\\ZEQ\\Zeq.ini");
  EXPECT_TRUE(Entries(sandbox / "cwd").empty());
  // No remote reader is installed here: the file reads as missing.
  EXPECT_EQ(ReadProfileText("General", "DoneLength", "none"), "none");
  // Goes back so that later tests do not run inside a sandbox folder that may be gone. The checks
  // in between use EXPECT, which does not leave the test, so a failure there still reaches this
  // line.
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(ProfileSelect, OverlongPathSelectsNothing) {
  ProfileSandbox sandbox;
  InitializeProfiles();
  const std::string previous = sandbox / "previous.ini";
  SelectSecondProfile(previous);
  // Gives the earlier selection known contents, so that a write which wrongly falls back to it
  // would be noticed at the end.
  ASSERT_TRUE(WriteProfileText("S", "K", "old"));

  for (std::size_t length : {std::size_t{512}, std::size_t{600}, std::size_t{4000}}) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::string path = sandbox.root().path() + "/";
    // The padding leaves out the folder part and the four characters of ".ini" to reach the exact
    // length: with a 21-character folder part and a length of 512 it is 487 letters. The
    // subtraction is unsigned, so the sandbox path has to stay shorter than the smallest length
    // tried.
    path += std::string(length - path.size() - 4, 'x') + ".ini";
    ASSERT_EQ(path.size(), length);
    SelectSecondProfile(path);
    EXPECT_EQ(WriteProfileString("S", "K", "new", kSecondProfile), 0);
    // The answer is the caller's default and not "old": a refused path clears the selection
    // instead of leaving the previous file in use.
    EXPECT_EQ(ReadProfileText("S", "K", "dflt"), "dflt");
    EXPECT_EQ(std::strlen(VantProfile::m_nameSecondPath), 0u);
  }
  // The earlier selection was not written through.
  EXPECT_EQ(ReadWholeFile(previous), "[S]\r\nK=old\r\n");

  // A bare name that fits alone but not after the user-configuration folder.
  SelectSecondProfile(std::string(500, 'n').c_str());
  EXPECT_EQ(WriteProfileString("S", "K", "new", kSecondProfile), 0);
}

TEST(ProfileRead, DefaultsAndKeyLists) {
  ProfileSandbox sandbox;
  char buffer[64];

  // Nothing selected yet.
  std::memset(buffer, 'x', sizeof buffer);
  // With no file selected the default is still copied out, and the result is its length without
  // the closing NUL, here 4.
  EXPECT_EQ(ReadProfileString("General", "DoneLength", "dflt", buffer, sizeof buffer, kSecondProfile), 4);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(WriteProfileString("General", "DoneLength", "1", kSecondProfile), 0);

  const std::string file = sandbox / "keys.ini";
  WriteWholeFile(file, "[Full]\r\nalpha=1\r\nBeta=2\r\n[Empty]\r\n[Other]\r\nz=9\r\n");
  SelectSecondProfile(file);

  // The key exists, but in another section, so the default has to be used.
  EXPECT_EQ(ReadProfileString("Missing", "alpha", "dd", buffer, sizeof buffer, kSecondProfile), 2);
  EXPECT_STREQ(buffer, "dd");
  EXPECT_EQ(ReadProfileString("full", "BETA", "dd", buffer, sizeof buffer, kSecondProfile), 1);
  EXPECT_STREQ(buffer, "2");

  // Filled with a visible character so that the NULs checked below must have been written by the
  // call.
  std::memset(buffer, 'x', sizeof buffer);
  // A null key asks for the section's key names instead of a value. Here that is "alpha" and its
  // NUL (6) plus "Beta" and its NUL (5), which makes 11.
  int n = ReadProfileString("Full", nullptr, "dd", buffer, sizeof buffer, kSecondProfile);
  // Each name ends in a NUL and one more closes the list; the count leaves
  // out only that last one.
  EXPECT_EQ(n, 11);
  // Both strings are built with an explicit length, because building them from a plain pointer
  // would stop at the first NUL and compare only "alpha".
  EXPECT_EQ(std::string(buffer, 12), std::string("alpha\0Beta\0\0", 12));

  std::memset(buffer, 'x', sizeof buffer);
  // A section that exists but has no keys gives an empty list, and the default "dd" is not used in
  // its place.
  EXPECT_EQ(ReadProfileString("Empty", nullptr, "dd", buffer, sizeof buffer, kSecondProfile), 0);
  EXPECT_EQ(buffer[0], '\0');

  EXPECT_EQ(ReadProfileKeys("Full"), (std::vector<std::string>{"alpha", "Beta"}));
  EXPECT_TRUE(ReadProfileKeys("Empty").empty());
  EXPECT_TRUE(ReadProfileKeys("Missing").empty());
  EXPECT_EQ(ReadProfileSections(), (std::vector<std::string>{"Full", "Empty", "Other"}));
  // A buffer too small for the list gives the names that fit whole.
  EXPECT_EQ(ReadProfileKeys("Full", 8), (std::vector<std::string>{"alpha"}));
}

// A key is there whatever its value, the defaults' own characters and an
// empty value included; names match as reads match them.
TEST(ProfileRead, HasProfileKeyTellsAKeyFromItsAbsence) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "keys.ini";
  WriteWholeFile(file,
                 "[S]\r\nPlain=v\r\nEmpty=\r\nOne=\x01\r\nTwo=\x02\r\nLong=\x01\x02 rest\r\nCaf\xC9=x\r\n;Gone=x\r\n");
  SelectSecondProfile(file);
  struct Case {
    const char* section;
    const char* key;
    bool has;
  };
  // The last letters of "Caf\xC9" and "caf\xE9" are the upper and lower case of one accented
  // letter in Latin-1, so case is ignored beyond ASCII too. "Gone" stands only in a line starting
  // with a semicolon, which is a comment and not a key.
  const Case cases[] = {
      {"S", "Plain", true},    {"s", "PLAIN", true},      {"S", "Empty", true},   {"S", "One", true},
      {"S", "Two", true},      {"S", "Long", true},       {"S", "caf\xE9", true}, {"S", "Gone", false},
      {"S", "Missing", false}, {"Other", "Plain", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasProfileKey(c.section, c.key), c.has) << c.section << "/" << c.key;
  }
}

// A section read whole gives each key's value as a read of that key gives
// it: trimmed and unquoted, cut to the buffer, the first of duplicate names,
// names matched without regard to case, pending writes of an update seen.
TEST(ProfileRead, ASectionReadWholeGivesWhatEachKeyReadGives) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "section.ini";
  // Longer than a read with the default buffer size returns, so that the cut at 1023 characters
  // can be seen.
  const std::string longValue(1500, 'x');
  WriteWholeFile(file,
                 "[Device]\r\nType=Plot\r\n  Spaced  =  a value  \r\nQuoted=\" kept \"\r\ntype=Second\r\n"
                 "Long=" +
                     longValue + "\r\nEmpty=\r\n;Comment=x\r\nno key here\r\n[Other]\r\nType=Print\r\n");
  SelectSecondProfile(file);
  const ProfileKeys keys = ReadProfileSection("DEVICE");
  ASSERT_EQ(keys.size(), 6u);
  // Spaced comes second, as in the file, so the order of the lines is kept; the blanks round both
  // the name and the value are gone.
  EXPECT_EQ(keys[1], (std::pair<std::string, std::string>{"Spaced", "a value"}));
  // Names that are absent or commented out belong in this list as well: both ways of reading must
  // agree on an empty answer for them.
  for (const char* key : {"Type", "TYPE", "Spaced", "Quoted", "Long", "Empty", "Missing", "Comment"}) {
    EXPECT_EQ(ProfileValue(keys, key), ReadProfileText("Device", key)) << key;
  }
  EXPECT_EQ(ProfileValue(keys, "Long").size(), 1023u);
  // The size counts the closing NUL, so 8 leaves room for seven characters of the value.
  EXPECT_EQ(ProfileValue(ReadProfileSection("Device", 8), "Long"), "xxxxxxx");
  EXPECT_TRUE(ReadProfileSection("Missing").empty());
  {
    // While the update is open its writes are pending, and a whole-section read has to include
    // them. Abandoning it drops them, so the key is gone again after the block.
    ProfileUpdate update;
    ASSERT_TRUE(WriteProfileText("Device", "Added", "new"));
    EXPECT_EQ(ProfileValue(ReadProfileSection("Device"), "Added"), "new");
    update.Abandon();
  }
  EXPECT_EQ(ProfileValue(ReadProfileSection("Device"), "Added"), "");
}

TEST(ProfileRead, ValuesAreCutToTheBuffer) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "cut.ini";
  WriteWholeFile(file, "[S]\r\nK=abcdef\r\n");
  SelectSecondProfile(file);
  struct Case {
    int size;
    const char* expected;
  };
  // The size includes the closing NUL. For the six letters of "abcdef", 7 is the exact fit, 6
  // loses the last letter, and 1 leaves room for the NUL alone.
  for (const Case& c : {Case{1, ""}, Case{4, "abc"}, Case{6, "abcde"}, Case{7, "abcdef"}, Case{64, "abcdef"}}) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    // One byte larger than the size passed to the call. That extra 'x' is a guard which must still
    // be there afterwards.
    std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, 'x');
    int n = ReadProfileString("S", "K", "", buffer.data(), c.size, kSecondProfile);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    EXPECT_STREQ(buffer.data(), c.expected);
    EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], 'x') << "wrote past the buffer";
    EXPECT_EQ(ReadProfileText("S", "K", "", c.size), c.expected);
  }
}

TEST(ProfileWrite, ConvenienceCallsCreateChangeAndDelete) {
  ProfileSandbox sandbox;
  const std::string file = sandbox / "w/Write.ini";
  SelectSecondProfile(file);
  EXPECT_TRUE(WriteProfileText("A", "one", "1"));
  EXPECT_TRUE(WriteProfileText("A", "two", "2"));
  EXPECT_TRUE(WriteProfileText("B", "three", "3"));
  // Section B already follows in the file by now, so this key has to be inserted at the end of A,
  // ahead of the [B] line, and not appended to the file.
  EXPECT_TRUE(WriteProfileText("A", "empty", ""));
  EXPECT_EQ(ReadWholeFile(file), "[A]\r\none=1\r\ntwo=2\r\nempty=\r\n[B]\r\nthree=3\r\n");
  EXPECT_EQ(ReadProfileKeys("A"), (std::vector<std::string>{"one", "two", "empty"}));

  // Section and key are given in the other case to show that deleting matches names the way
  // reading does.
  EXPECT_TRUE(DeleteProfileKey("a", "ONE"));
  EXPECT_EQ(ReadProfileText("A", "one", "gone"), "gone");
  EXPECT_TRUE(DeleteProfileSection("B"));
  EXPECT_EQ(ReadProfileSections(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ReadWholeFile(file), "[A]\r\ntwo=2\r\nempty=\r\n");
}

TEST(ProfileInit, TheFirstMachineSettingsFileDecidesThePrivateSetting) {
  ProfileSandbox sandbox;
  auto writeAt = [&](const std::string& dir, const std::string& body) {
    fs::create_directories(sandbox / (dir + "/Vantrel"));
    WriteWholeFile(sandbox / (dir + "/Vantrel/Users Configuration.ini"), body);
  };
  writeAt("one", "[Users Configuration]\r\nPrivate=1\r\n");
  writeAt("zero", "[Users Configuration]\r\nPrivate = 0\r\n");
  writeAt("novalue", "[Users Configuration]\r\nOther=1\r\n");
  writeAt("text", "[users configuration]\r\nprivate=yes\r\n");
  writeAt("dword", "[Users Configuration]\r\nPrivate=2\r\n");
  struct Case {
    std::string dirs;
    // Three answers are possible: on, off, and nullopt when no usable setting was found, which is
    // not the same as off.
    std::optional<bool> expected;
  };
  // Missing folders and relative entries in the list are passed over, but the first settings file
  // found ends the search. So "novalue" before "one" gives no answer, although "one" holds
  // Private=1. A number other than 0, such as 2, counts as on, while the word "yes" gives no
  // answer.
  const Case cases[] = {
      {sandbox / "one", true},
      {sandbox / "zero", false},
      {sandbox / "missing" + ":" + sandbox / "one", true},
      {"relative:" + sandbox / "zero", false},
      {sandbox / "zero" + ":" + sandbox / "one", false},
      {sandbox / "novalue" + ":" + sandbox / "one", std::nullopt},
      {sandbox / "text", std::nullopt},
      {sandbox / "dword", true},
      {sandbox / "missing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_CONFIG_DIRS=" + c.dirs);
    test::ScopedEnv dirs("XDG_CONFIG_DIRS", c.dirs);
    EXPECT_EQ(MachinePrivateSetting(), c.expected);
  }
}

TEST(ProfileInit, PrivateSettingChoosesTheKnownFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> value;  // nullopt: no settings file
    bool privateUsing;
  };
  const Case cases[] = {
      {"no settings file", std::nullopt, false},
      {"Private=0", "0", false},
      {"Private=1", "1", true},
      {"Private empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileSandbox sandbox;
    if (c.value) sandbox.SetPrivate(*c.value);
    char buffer[260] = "unchanged";
    // Nothing has initialized the layer yet, so this call must do it itself: work out the folder,
    // create it and fill in the globals checked below.
    GetUserConfigFolder(buffer, sizeof buffer);
    const std::string expected = sandbox.ExpectedUserConfigFolder(c.privateUsing);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(VantProfile::m_privateUsing, c.privateUsing);
    EXPECT_TRUE(VantProfile::m_initialized);
    EXPECT_STREQ(VantProfile::m_usePath, expected.c_str());
    EXPECT_STREQ(VantProfile::m_namePath, (expected + "Vantrel.ini").c_str());
    EXPECT_STREQ(VantProfile::m_defaultPath, (sandbox.ProgramDataFolder() + "/Vantrel/").c_str());
  }
}

TEST(ProfileInit, FirstProfileIsSeededAndReadFromTheUserConfigFolder) {
  ProfileSandbox sandbox;
  sandbox.WriteDefaultCopy("Vantrel.ini", "[Exec]\r\nVantLay=/opt/v/bin/vantlay\r\n");
  // The first profile is read without any select. This read alone has to initialize the layer and
  // copy the default file into the user's folder before the value can be found.
  EXPECT_EQ(ReadProfileText("Exec", "VantLay", "", 260, kFirstProfile), "/opt/v/bin/vantlay");
  EXPECT_EQ(ReadWholeFile(sandbox.ExpectedUserConfigFolder() + "Vantrel.ini"),
            "[Exec]\r\nVantLay=/opt/v/bin/vantlay\r\n");
  EXPECT_TRUE(WriteProfileText("Plotter", "ZeqIniFile", "/x/Zeq.ini", kFirstProfile));
  EXPECT_EQ(ReadProfileText("Plotter", "ZeqIniFile", "", 260, kFirstProfile), "/x/Zeq.ini");
  // No other profile number names a file.
  EXPECT_EQ(WriteProfileString("S", "K", "v", 3), 0);
}

TEST(ProfileInit, GlobalsSetUpByTheCoreAreUsedAsTheyStand) {
  ProfileSandbox sandbox;
  const std::string first = sandbox / "core/First.ini";
  fs::create_directories(sandbox / "core");
  WriteWholeFile(first, "[Plotter]\r\nZeqIniFile=/core/Zeq.ini\r\n");
  std::strcpy(VantProfile::m_namePath, first.c_str());
  std::strcpy(VantProfile::m_usePath, (sandbox / "core/").c_str());
  // Tells the layer that the paths above are already settled. It must be set before the first
  // read, which would otherwise run the initialization.
  VantProfile::m_initialized = true;
  EXPECT_EQ(ReadProfileText("Plotter", "ZeqIniFile", "", 260, kFirstProfile), "/core/Zeq.ini");
  EXPECT_STREQ(VantProfile::m_namePath, first.c_str());
  // The folder that initialization would have made is absent, which shows that it did not run.
  EXPECT_FALSE(fs::exists(sandbox.ExpectedUserConfigFolder()));
}

TEST(ProfileInit, UnknownUserFolderLeavesTheBufferAsGiven) {
  ProfileSandbox sandbox;
  test::ScopedEnv noHome("HOME", std::nullopt);
  char buffer[260] = "as given";
  // With no home folder known there is no path to give, so the caller's text has to survive; a
  // caller can therefore put a fallback in the buffer beforehand.
  GetUserConfigFolder(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "as given");
  // A folder longer than the buffer is not cut into another path.
  char small[12] = "as given";
  GetUserConfigFolder(small, sizeof small);
  EXPECT_STREQ(small, "as given");
}

TEST(MakeDirectoryPath, Cases) {
  ProfileSandbox sandbox;
  fs::create_directories(sandbox / "have");
  WriteWholeFile(sandbox / "file", "x");
  struct Case {
    std::string path;
    bool result;
    bool folderAfter;
  };
  // The result and the folder check differ for a plain file: an existing path answers true even
  // when it is not a folder, so true alone does not prove that files can be put there. Below a
  // plain file nothing can be made, and relative or empty paths are refused.
  const Case cases[] = {
      {sandbox / "have", true, true},
      {sandbox / "file", true, false},
      {sandbox / "new/one/two", true, true},
      {sandbox / "trail/", true, true},
      {sandbox / "file/below", false, false},
      {"relative", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(MakeDirectoryPath(c.path.c_str()), c.result);
    EXPECT_EQ(!c.path.empty() && fs::is_directory(c.path), c.folderAfter);
  }
  EXPECT_FALSE(MakeDirectoryPath(nullptr));
  EXPECT_FALSE(MakeDirectoryPath("\\\\PC7\\ZEQ\\New"));
}

}  // namespace
}  // namespace outrig

namespace outrig {
namespace {

TEST(ProfileSelect, LegacyLayoutNeitherCreatesFoldersNorSeeds) {
  test::ProfileSandbox sandbox;
  sandbox.WriteDefaultCopy("Seed.ini", "[D]\r\nFrom=default\r\n");
  InitializeProfiles();
  VantProfile::m_oldPathUsing = true;
  SelectSecondProfile(sandbox / "legacy/Seed.ini");
  // The absent folder covers both halves of the rule, since a seeded file could not exist without
  // it.
  EXPECT_FALSE(std::filesystem::exists(sandbox / "legacy"));
  // The legacy user-configuration folder is the one the core set up.
  char buffer[260] = "";
  GetUserConfigFolder(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, VantProfile::m_usePath);
}

TEST(MakeDirectoryPath, PathTooLongForTheGlobalsIsRefused) {
  test::ProfileSandbox sandbox;
  // The loop adds nine characters at a time until the path has at least 520, and the last name
  // adds four more, so the total is past the 511 characters that fit with a NUL in 512 bytes.
  std::string path = sandbox.root().path() + "/";
  // Short components: the file system would take it, the globals cannot.
  while (path.size() < 520) path += "dddddddd/";
  path += "last";
  EXPECT_FALSE(MakeDirectoryPath(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(sandbox / "dddddddd")) << "no part of it was made";
}

}  // namespace
}  // namespace outrig
