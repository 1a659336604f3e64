// The commands that open windows, as the shell sees them: their exit codes
// follow the program's table (a window closed or cancelled by the user is
// no failure; a properties sheet cancelled is), a display that cannot be
// used is said in one line, and `--version --json` is JSON.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

TEST(DialogCommands, VersionAsJson) {
  ProfileSandbox sandbox;
  const ProgramResult r = RunOutrig({"--version", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "{\"program\":\"outrig\",\"version\":\"" OUTRIG_BUILD_VERSION "\"}\n");
  EXPECT_EQ(RunOutrig({"--version", "--jsn"}).exitCode, 2);
}

// No display, or one nobody answers on: one line on stderr and status 1,
// never the toolkit's abort.
TEST(DialogCommands, ADisplayThatCannotBeUsedIsSaidInOneLine) {
  ProfileSandbox sandbox;
  ScopedEnv platform("QT_QPA_PLATFORM", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  // A display number no X server of this machine uses.
  int free = 700;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
  struct Case {
    std::optional<std::string> display;
    const char* said;
  };
  const Case cases[] = {{std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                        {":" + std::to_string(free), "does not answer"},
                        {"unix:" + std::to_string(free) + ".0", "does not answer"}};
  for (const Case& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"properties", "", "A"}}) {
      const ProgramResult r = RunOutrig(args);
      const std::string what = c.display.value_or("(unset)") + (args.empty() ? " outrig" : " outrig properties");
      EXPECT_EQ(r.exitCode, 1) << what << ": " << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << ": one line: " << r.err;
    }
  }
}

// The device manager cancelled (as Esc does) ends with 0; the properties
// sheet of a device of this computer ("" names it) cancelled ends with 1.
TEST(DialogCommands, ClosingTheManagerIsNoFailureCancellingPropertiesIs) {
#ifndef OUTRIG_HAS_MODULE
  GTEST_SKIP() << "this build has no dialogs' module: it was made with OUTRIG_BUILD_UI=OFF";
#endif
  ProfileSandbox sandbox;
  ScopedEnv platform("QT_QPA_PLATFORM", std::string("offscreen"));
  TempFolder pictures;
  ScopedEnv picture("OUTRIG_SCREENSHOT", pictures.path() + "/window.png");
  const ProgramResult added = RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "A", "--yes"});
  ASSERT_EQ(added.exitCode, 0) << added.err;

  const ProgramResult manager = RunOutrig({});
  EXPECT_EQ(manager.exitCode, 0) << manager.err;
  EXPECT_TRUE(std::filesystem::exists(pictures.path() + "/window.png")) << "the window was shown";
  std::filesystem::remove(pictures.path() + "/window.png");

  const ProgramResult cancelled = RunOutrig({"properties", "", "A"});
  EXPECT_EQ(cancelled.exitCode, 1) << cancelled.err;
  EXPECT_TRUE(std::filesystem::exists(pictures.path() + "/window.png")) << "the sheet of A opened";
  EXPECT_EQ(cancelled.err.find("no Plot device"), std::string::npos) << cancelled.err;

  const ProgramResult missing = RunOutrig({"properties", "", "B"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no Plot device 'B'"), std::string::npos) << missing.err;
}

// A LAN printer needs the print system's printers: when it does not answer,
// that is what is said, not that there is no printer.
TEST(DialogCommands, ALanPrinterWithThePrintSystemDown) {
  ProfileSandbox sandbox;
  ScopedEnv cups("CUPS_SERVER", std::string("127.0.0.1:1"));
  const ProgramResult r = RunOutrig({"add", "--protocol", "lan-printer", "--name", "Office", "--yes"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("the print system does not answer"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("127.0.0.1:1"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("no printer"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace outrig::test
