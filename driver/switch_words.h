#pragma once
// The words of a switch, in driver files and in the spooler configuration
// file alike.

namespace outrig {

inline constexpr char kSwitchOn[] = "TRUE";
inline constexpr char kSwitchOff[] = "FALSE";

}  // namespace outrig
