#pragma once
// A print destination asked whether it is there and takes jobs, and on
// request given a test page whose job is followed to its end. The print
// system's own code (libcups) sits in printers.cpp, which the module links and
// the program loads as a plugin; each installs it here once.

#include <string>

#include "platform/ports/device_links.h"

namespace outrig::platform {

struct PrintTest {
  enum class State {
    Ready,        // the destination is there and accepts jobs (nothing printed)
    Printed,      // the test page's job completed
    Missing,      // no destination of that name
    Stopped,      // the destination is stopped or refuses jobs
    JobFailed,    // the job was stopped, cancelled or aborted
    NoAnswer,     // the print system could not be asked (the system's text says why)
    Silent,       // the print system did not answer before the deadline
    TimedOut,     // the job had not ended by the deadline
    Cancelled,    // the caller cancelled (the job is cancelled too)
    Unsupported,  // this program has no print support
  };
  State state = State::NoAnswer;
  int job = 0;         // the job's number, once there is one
  std::string detail;  // the printer's state reasons, the job's state or the system's text
};

using PrintTester = PrintTest (*)(const std::string& destination, const std::string& page, Deadline deadline,
                                  const CancelToken* cancel);

// `page`: the test page's text; "" asks only whether the destination is ready.
PrintTest TestPrintDestination(const std::string& destination, const std::string& page, Deadline deadline,
                               const CancelToken* cancel);

void SetPrintTester(PrintTester tester);
// The installed tester; null when none is.
PrintTester InstalledPrintTester();

}  // namespace outrig::platform
