#pragma once
// The device test: a small job sent to a device of this computer through its
// configured port with its configured settings, and what happened, told with
// its reason and its fix.
//
// By default the job moves nothing: the protocol's reset where it has one,
// else nothing at all (the port is opened and its handshake looked at). On
// request a small test plot (a square and the device's name) for the
// protocols where one is standard, after the user confirmed it. Every job is
// at most a few hundred bytes; every wait ends at the deadline or when the
// cancel token is cancelled. Nothing of the spooler file is written.

#include <string>
#include <vector>

#include "text/shown_text.h"

namespace outrig {
struct CommSettings;
struct DeviceEntry;
namespace platform {
class CancelToken;
class Prompter;
}  // namespace platform
}  // namespace outrig

namespace outrig::manager {

enum class TestOutcome {
  Sent,               // the job reached the device (a printer: its job completed)
  Ready,              // the port is open and ready; the protocol has nothing harmless to send
  FileWritable,       // the file target could be written (it was not)
  NestingReady,       // the nesting job's folders and program are there
  PrinterReady,       // the printer is set up and takes jobs; nothing was printed
  NothingToTest,      // a file port with no file target
  Declined,           // the test plot was not confirmed; nothing was sent
  NoTestPlot,         // the protocol has no standard test plot
  RemoteDevice,       // another computer's device
  NoPort,             // the device names no port this computer knows
  PortMissing,        // the port's device is not there (adapter unplugged)
  AdapterUnplugged,   // the port's USB adapter, known by the port map, is not plugged in
  PortNotListed,      // no device of this computer answers to the port's name now
  PermissionDenied,   // the node's group may open it, this user may not
  PortHeld,           // another process has the port open for itself
  NotADevice,         // the port's node is no terminal or printer port
  SettingRefused,     // the port does not take a stored setting
  NotReady,           // CTS is off
  Blocked,            // the device stopped taking data before the deadline
  Refused,            // the address answered, nothing listens on the port
  Unreachable,        // no route, or the name does not resolve
  Silent,             // no answer before the deadline
  FileRefused,        // the file target cannot be written
  PrinterMissing,     // the print system has no such printer
  PrinterStopped,     // the printer is stopped or refuses jobs
  PrintFailed,        // the job was not printed
  PrintSystemSilent,  // the print system did not answer before the deadline
  NestingInputMissing,
  NestingOutputMissing,
  NestingFolderReadOnly,
  ProgramMissing,  // the nesting job's program cannot be found or run
  Stopped,         // the user stopped the test
  TimedOut,        // the deadline came before the print system answered
  Failed,          // anything else, with the system's text
};

// One thing the test found: what it is and what to do about it, each a
// pattern of the test's text table with its values.
struct TestNote {
  text::Phrase message;
  text::Phrase fix;  // empty pattern: nothing to do
};

struct [[nodiscard]] TestResult {
  TestOutcome outcome = TestOutcome::Sent;
  TestNote note;               // the outcome, worded
  std::vector<TestNote> also;  // what else stands in the way (a service grabbing adapters)
  std::string port;            // the port tested ("COM3:", "TCP/IP 10.0.0.5:9100")
  std::string sent;            // the bytes sent ("" when nothing was)
  int elapsedMs = 0;
  bool Ok() const {
    return outcome == TestOutcome::Sent || outcome == TestOutcome::Ready || outcome == TestOutcome::FileWritable ||
           outcome == TestOutcome::NestingReady || outcome == TestOutcome::PrinterReady ||
           outcome == TestOutcome::NothingToTest;
  }
};

struct TestOptions {
  bool plot = false;     // the test plot instead of the harmless job
  int timeoutMs = 5000;  // the whole test's bound
  const platform::CancelToken* cancel = nullptr;
  platform::Prompter* prompter = nullptr;  // asked before a plot is sent; null: nothing moves
};

// The job the test sends to a device of protocol `cdriver` (its CDriver):
// the harmless one, or with `plot` the test plot naming `name`; "" when the
// protocol has none.
std::string TestJob(const std::string& cdriver, bool plot, const std::string& name);

// Tests `device` with its communication `settings`.
TestResult TestDevice(const DeviceEntry& device, const CommSettings& settings, const TestOptions& options);

// The outcome's stable word ("sent", "port-missing"), for scripts.
const char* OutcomeId(TestOutcome outcome);

// The note, filled in English (the message, then the fix after " - ").
std::string EnglishText(const TestNote& note);

}  // namespace outrig::manager
