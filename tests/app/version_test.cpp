/*
 * Runs outrig with --version and --help in a sandboxed profile and checks the exit status, the
 * exact version line and that no user configuration appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

TEST(VersionOption, PrintsTheBuildsVersionAndTouchesNothing) {
  ProfileSandbox sandbox;
  const ProgramResult r = RunOutrig({"--version"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "outrig " OUTRIG_BUILD_VERSION "\n");
  EXPECT_EQ(r.err, "");
  const ProgramResult help = RunOutrig({"--help"});
  EXPECT_NE(help.out.find("outrig --version"), std::string::npos) << help.out;
  // Checked last, so it covers the --help run as well.
  EXPECT_FALSE(std::filesystem::exists(sandbox.ExpectedUserConfigFolder()));
}

}  // namespace
}  // namespace outrig::test
