#pragma once
// The rules a value of a device's communication settings must pass before it
// is stored: one set, which the communication and nesting pages, `outrig
// add`, `outrig settings`, the import and the check all apply, so that none
// accepts what another refuses.

#include <string>

namespace outrig {

// A nesting time: a whole number of seconds from 1 to 9999, digits only.
bool IsNestingTime(const std::string& text);
// A nesting job's folder: not blank (a blank one would make the job read or
// write the root folder).
bool IsNestingFolder(const std::string& text);

// A driver of the communication page's protocols (its DriverName): such a
// device runs on the protocol's own settings; a driver file from the
// device's maker only adds its model's defaults.
bool IsBuiltInDriver(const std::string& driverName);

}  // namespace outrig
