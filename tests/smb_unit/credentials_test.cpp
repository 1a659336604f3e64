/*
 * Checks how SMB credentials are found, vetted and parsed, from raw text up to the lookup that
 * callers use. The tests climb in layers: ParseCredentials on strings, LoadCredentialsFile on real
 * files in a temporary folder, CredentialsFilePath under changed environment variables, and
 * finally CurrentCredentials, which joins the three. Expected outcomes separate a file that is
 * missing, which is no problem, from one that is refused, which comes with a message for the user.
 */
#include "platform/network/smb_credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace outrig::platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using test::WriteWholeFile;

// The spaces around s3cret are deliberate: the tests expect the password without them, so this
// text also exercises trimming.
constexpr const char* kGood = "username=zeq\npassword= s3cret \ndomain=ZEQTEST\n";

// A username is what makes a text usable; password and domain may be absent and then come back
// empty. In the second row the comment line, the blank line and the CRLF endings are skipped or
// stripped, and the value splits at the first equals sign, so "password=a=b" yields "a=b".
TEST(SmbCredentials, ParsesTheLinesOfTheFile) {
  struct Case {
    const char* text;
    bool usable;
    const char* user;
    const char* password;
    const char* domain;
  };
  const Case cases[] = {
      {kGood, true, "zeq", "s3cret", "ZEQTEST"},
      {"# mine\r\n\r\n username = zeq \r\npassword=a=b\r\n", true, "zeq", "a=b", ""},
      {"username=zeq", true, "zeq", "", ""},
      {"user=zeq\npassword=x\n", false, "", "", ""},
      {"password=x\n", false, "", "", ""},
      {"", false, "", "", ""},
      {"username\npassword=x\n", false, "", "", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const auto got = ParseCredentials(c.text);
    // Both outcomes are settled here, so the dereferences below are reached just for rows that
    // parsed.
    ASSERT_EQ(got.has_value(), c.usable) << "case " << i;
    if (!got) continue;
    EXPECT_EQ(got->username, c.user) << "case " << i;
    EXPECT_EQ(got->password, c.password) << "case " << i;
    EXPECT_EQ(got->domain, c.domain) << "case " << i;
  }
}

// Any permission for group or others, read or write, leads to refusal, while the owner's own write
// bit is optional, as 0400 shows.
TEST(SmbCredentials, OnlyAPrivateFileOfTheUsersOwnIsUsed) {
  struct Case {
    const char* name;
    unsigned mode;
    CredentialsStatus status;
    const char* problemPart;  // in the message when refused
  };
  const Case cases[] = {
      {"0600", 0600, CredentialsStatus::Loaded, ""},
      {"0400", 0400, CredentialsStatus::Loaded, ""},
      {"0644", 0644, CredentialsStatus::Refused, "chmod 600"},
      {"0640", 0640, CredentialsStatus::Refused, "mode 0640"},
      {"0604", 0604, CredentialsStatus::Refused, "other users"},
      {"0620", 0620, CredentialsStatus::Refused, "other users"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder / c.name;
    WriteWholeFile(path, kGood);
    // The mode is set explicitly after writing because the umask would otherwise influence the
    // mode of a newly created file.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const CredentialsResult r = LoadCredentialsFile(path);
    EXPECT_EQ(r.status, c.status) << "mode " << c.name;
    if (c.status == CredentialsStatus::Loaded) {
      EXPECT_EQ(r.credentials.username, "zeq") << "mode " << c.name;
      EXPECT_EQ(r.credentials.password, "s3cret") << "mode " << c.name;
    } else {
      // A refusal has to name the file and the reason, yet must not leak the password into the
      // message or hand it back in the result.
      EXPECT_NE(r.problem.find(path), std::string::npos) << "mode " << c.name << ": " << r.problem;
      EXPECT_NE(r.problem.find(c.problemPart), std::string::npos) << "mode " << c.name << ": " << r.problem;
      EXPECT_EQ(r.problem.find("s3cret"), std::string::npos) << "mode " << c.name;
      EXPECT_TRUE(r.credentials.password.empty()) << "mode " << c.name;
    }
  }
}

TEST(SmbCredentials, LinksFoldersAndEmptyFilesAreRefusedAMissingFileIsNot) {
  TempFolder folder;
  const std::string real = folder / "real";
  WriteWholeFile(real, kGood);
  // The link's target is itself acceptable, so the refusal of the link can come just from its
  // being a link.
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  std::filesystem::create_symlink(real, folder / "link");
  std::filesystem::create_directory(folder / "dir");
  const std::string empty = folder / "empty";
  // Not zero bytes long: it holds a password but no username, and its 0600 mode lets it get past
  // the permission check to the parser.
  WriteWholeFile(empty, "password=only\n");
  ASSERT_EQ(::chmod(empty.c_str(), 0600), 0);

  struct Case {
    std::string path;
    CredentialsStatus status;
    const char* problemPart;
  };
  const Case cases[] = {
      {folder / "link", CredentialsStatus::Refused, "symbolic link"},
      {folder / "dir", CredentialsStatus::Refused, "not a regular file"},
      {empty, CredentialsStatus::Refused, "no username"},
      {folder / "missing", CredentialsStatus::Missing, ""},
      {folder / "missing/below", CredentialsStatus::Missing, ""},
      {"", CredentialsStatus::Missing, ""},
  };
  for (const auto& c : cases) {
    const CredentialsResult r = LoadCredentialsFile(c.path);
    EXPECT_EQ(r.status, c.status) << c.path;
    // An empty problemPart is found at position 0 of any string, so for the Missing rows the
    // status is the deciding check.
    EXPECT_NE(r.problem.find(c.problemPart), std::string::npos) << c.path << ": " << r.problem;
  }
}

// An absolute XDG_CONFIG_HOME wins over HOME. With neither set the path is empty, which
// LoadCredentialsFile reports as Missing rather than Refused.
TEST(SmbCredentials, TheFileLivesInTheUsersConfigurationFolder) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
    ScopedEnv home("HOME", "/x/home");
    EXPECT_EQ(CredentialsFilePath(), "/x/config/outrig/credentials");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", "/x/home");
    EXPECT_EQ(CredentialsFilePath(), "/x/home/.config/outrig/credentials");
  }
  {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    ScopedEnv config("XDG_CONFIG_HOME", "relative");
    ScopedEnv home("HOME", "/x/home");
    EXPECT_EQ(CredentialsFilePath(), "/x/home/.config/outrig/credentials");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(CredentialsFilePath(), "");
  }
}

// Runs one path through three states in a single process: absent, readable by others, then
// private. Each CurrentCredentials call must see the file as it is now, so a result kept from an
// earlier call would fail the later steps.
TEST(SmbCredentials, CurrentCredentialsFollowTheFileAndKeepTheProblem) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.path());
  std::filesystem::create_directory(folder / "outrig");
  const std::string path = folder / "outrig/credentials";

  EXPECT_FALSE(CurrentCredentials().has_value());
  EXPECT_EQ(LastCredentialsProblem(), "");

  WriteWholeFile(path, kGood);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_FALSE(CurrentCredentials().has_value());
  EXPECT_NE(LastCredentialsProblem().find("chmod 600 " + path), std::string::npos) << LastCredentialsProblem();

  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const auto fixed = CurrentCredentials();
  ASSERT_TRUE(fixed.has_value());
  EXPECT_EQ(fixed->username, "zeq");
  // The successful load has to clear the message left by the refusal before it.
  EXPECT_EQ(LastCredentialsProblem(), "");
}

}  // namespace
}  // namespace outrig::platform
