// The words of each outcome: every refusal is told, names what it is about
// and carries the file layer's reason where one is known.

#include <gtest/gtest.h>

#include <string>

#include "manager/device_operations.h"

namespace outrig {
namespace {

using manager::Outcome;

TEST(RefusalsTest, EveryOutcomeIsToldWithItsSubjectAndReason) {
  struct Case {
    Outcome outcome;
    const char* expected;  // for the subject "Cutter" and the reason "permission denied"
  } cases[] = {
      {Outcome::Done, ""},
      {Outcome::AlreadyExists, "Device Cutter already exists."},
      {Outcome::NameRefused,
       "Device Cutter cannot be added: its name holds characters that the spooler configuration file cannot keep."},
      {Outcome::RemoteUnreadable, "Failed to connect to remote server."},
      {Outcome::NotReady, "Failed to connect to remote server."},
      {Outcome::NoSuchDevice, "The device Cutter is no longer in the spooler configuration file; nothing was changed."},
      {Outcome::NotWritable, "The spooler configuration file Cutter cannot be changed: permission denied."},
      {Outcome::WriteFailed, "The spooler configuration file Cutter could not be written: permission denied."},
      {Outcome::GenericDriver, "The generic driver entry cannot be deleted or changed."},
      {Outcome::RemoteDevice,
       "This is a remote computer, you can't change communication\n setting on remote computer!"},
      {Outcome::SettingRefused, "The settings of Cutter were not saved: permission denied."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager::MessageOf({c.outcome, "Cutter", "permission denied"}), c.expected)
        << static_cast<int>(c.outcome);
  }
  // Without a reason the sentence ends as it is.
  EXPECT_EQ(manager::MessageOf({Outcome::WriteFailed, "/s/Zeq.ini", ""}),
            "The spooler configuration file /s/Zeq.ini could not be written.");
}

}  // namespace
}  // namespace outrig
