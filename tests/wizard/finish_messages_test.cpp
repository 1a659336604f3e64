// The message a finishing wizard shows for each refusal of AddDevice.

#include <gtest/gtest.h>

#include "registry/device_registry.h"
#include "resources/string_table.h"
#include "tests/support/profile_sandbox.h"
#include "wizard/finish_messages.h"

namespace outrig::test {
namespace {

// Runs each result code through AddRefusalMessage and compares the finished text, so both the
// chosen message and its argument are checked. The codes -1 and -3 share one text.
TEST(FinishMessages, EachRefusalHasItsOwnText) {
  ProfileSandbox sandbox("TESTPC");
  DeviceRegistry registry(sandbox / "spool", "Plot");
  DeviceEntry entry("Plot");
  // Queue is the argument of the -2 and kAddNameRefused texts; kAddWriteFailed takes the
  // registry's SpoolerFile path instead.
  entry.Queue = "Cutter 1";
  struct Case {
    int result;
    std::string text;
  } cases[] = {
      {-2, "Device Cutter 1 already exists."},
      {-1, "Failed to connect to remote server."},
      {-3, "Failed to connect to remote server."},
      {kAddNameRefused,
       "Device Cutter 1 cannot be added: its name holds characters that the spooler configuration file cannot "
       "keep."},
      {kAddWriteFailed, "The spooler configuration file " + registry.SpoolerFile + " could not be written."},
  };
  for (const Case& c : cases) {
    // The refusal holds a text id and one argument, which FormatText joins.
    const wizard::AddRefusal refusal = wizard::AddRefusalMessage(c.result, entry, registry);
    EXPECT_EQ(FormatText(refusal.textId, refusal.argument), c.text) << "AddDevice result " << c.result;
  }
}

}  // namespace
}  // namespace outrig::test
