#pragma once
// The rules a value of a device's communication settings must pass before it
// is stored: one set, which the communication and nesting pages, `outrig
// add`, `outrig settings`, the import and the check all apply, so that none
// accepts what another refuses.

#include <array>
#include <string>

namespace outrig {

// The nesting page's lists: algorithms and marker file types.
inline constexpr std::array<const char*, 2> kNestingAlgorithms = {"Tessel2", "TesselPro"};
inline constexpr std::array<const char*, 2> kMarkerFileTypes = {"*.mrk", "*.dsp"};

// A nesting time: a whole number of seconds from 1 to 9999, digits only.
bool IsNestingTime(const std::string& text);
// A nesting job's folder: not blank (a blank one would make the job read or
// write the root folder).
bool IsNestingFolder(const std::string& text);
// `path` with a closing separator: "/" for a local path, "\" for a network
// path. An empty path becomes the bare separator.
std::string WithClosingSeparator(const std::string& path);
// A name a computer can have (what a nesting job's Line holds): 1 to 15
// characters, none of them blank, a control character or one of \/:*?"<>|.
bool IsComputerNameLine(const std::string& text);
// Holds a control character (below 32, or 127), which no value of the file
// carries faithfully to a terminal or a Windows peer.
bool HasControlCharacter(const std::string& text);

// A driver of the communication page's protocols (its DriverName): such a
// device runs on the protocol's own settings; a driver file from the
// device's maker only adds its model's defaults.
bool IsBuiltInDriver(const std::string& driverName);

}  // namespace outrig
