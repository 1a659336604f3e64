// Which credentials reach the other computer, tried against smbd (which
// refuses anonymous and guest access).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_system.h"
#include "platform/network/smb_credentials.h"
#include "platform/smb/smb_file_system.h"
#include "tests/support/smb_fixture.h"

namespace outrig::test {
namespace {

using platform::FileError;

class CredentialsSmbTest : public SmbTest {
 protected:
  void SetUp() override {
    SmbTest::SetUp();
    if (IsSkipped()) return;
    sandbox().PutZeqFile("Zeq.ini", "[Computers]\r\n");
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there may be no sandbox, hence the null
    // check.
    if (SmbSandbox::Get()) SmbSandbox::Get()->RemoveZeqFile("Zeq.ini");
    SmbTest::TearDown();
  }
  // Calls the SMB file system directly, so the result is that of the login and the read; the bytes
  // are dropped.
  FileError Read() {
    std::string bytes;
    return platform::SmbFiles().ReadFile("\\\\PC7\\ZEQ\\Zeq.ini", bytes, nullptr);
  }
  // Changes the first match only and returns the text as it was when nothing matches. A case built
  // on a missing match would then log in with the right credentials and fail its AccessDenied
  // check.
  std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};

TEST_F(CredentialsSmbTest, OnlyTheRightCredentialsFromAPrivateFileGetIn) {
  const std::string good = sandbox().CredentialsText();
  // The 9 is the length of "password=". With "password=abc" and a line end, the value starts 9
  // past the match and the line end lies 12 past it, so 12 - 9 = 3 characters are taken.
  const std::string password =
      good.substr(good.find("password=") + 9, good.find('\n', good.find("password=")) - good.find("password=") - 9);
  // An empty password would be found at position 0 of any message, so the leak check below could
  // not pass.
  ASSERT_FALSE(password.empty());
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nullopt: no file at all
    unsigned mode;
    FileError expected;
    bool problem;  // a refusal message is kept
  };
  const Case cases[] = {
      {"right credentials", good, 0600, FileError::None, false},
      {"no file: anonymous, refused by the server", std::nullopt, 0600, FileError::AccessDenied, false},
      // A wrong password must not quietly turn into an anonymous login.
      {"wrong password", Replace(good, "password=" + password, "password=wrong"), 0600, FileError::AccessDenied, false},
      {"unknown user", Replace(good, "username=zeqtest", "username=nobodyhere"), 0600, FileError::AccessDenied, false},
      {"readable by others: not used", good, 0644, FileError::AccessDenied, true},
  };
  for (const auto& c : cases) {
    if (c.text) {
      WriteCredentials(*c.text, c.mode);
    } else {
      // The case before this one left a credentials file behind, which would otherwise be used
      // here.
      std::filesystem::remove(CredentialsPath());
    }
    EXPECT_EQ(Read(), c.expected) << c.name;
    const std::string problem = platform::LastCredentialsProblem();
    EXPECT_EQ(!problem.empty(), c.problem) << c.name << ": " << problem;
    // A kept message may be shown to a user, so it must not contain the password.
    EXPECT_EQ(problem.find(password), std::string::npos) << c.name;
    if (c.problem) {
      EXPECT_NE(problem.find("chmod 600"), std::string::npos) << c.name << ": " << problem;
    }
  }
}

}  // namespace
}  // namespace outrig::test
