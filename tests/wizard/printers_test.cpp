/*
 * Checks ListPrinters both with no CUPS server to reach and with a private one that holds two
 * queues.
 */
#include "platform/print/printers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/private_cupsd.h"

namespace outrig::test {
namespace {

TEST(Printers, NoPrintServerGivesAnEmptyList) {
  TempFolder home;
  ScopedEnv homeEnv("HOME", home.path());
  ScopedEnv server("CUPS_SERVER", std::string("127.0.0.1:1"));
  // Null clears the server name libcups holds, so the next lookup takes CUPS_SERVER from above.
  cupsSetServer(nullptr);
  EXPECT_TRUE(platform::ListPrinters().empty());
  cupsSetServer(nullptr);
}

TEST(Printers, ListsTheQueuesOfThePrintServer) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Start());
  ASSERT_TRUE(cupsd.AddQueue("Atelier"));
  ASSERT_TRUE(cupsd.AddQueue("office_laser"));
  std::vector<std::string> names = platform::ListPrinters();
  // The listing's order is not part of the check.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Atelier", "office_laser"}));
}

}  // namespace
}  // namespace outrig::test
