// The main() of the test programs that drive Qt dialogs offscreen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt wants a private runtime folder; never the user's own.
  const char* tmp = ::getenv("TMPDIR");
  std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/outrig-ui-runtime-XXXXXX";
  if (::mkdtemp(runtime.data())) {
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Notices go to the tests' private bus or nowhere, never to the user's.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  QApplication app(argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return rc;
}
