#pragma once
// The program this process runs (what Windows gives for the module handle
// of the process itself), as opposed to the library that holds the code.

#include <string>

namespace outrig::platform {

// Full path of the running program; "" when it cannot be read.
std::string RunningProgramPath();
// Tests stand in for another host program; "" restores the real one.
void SetRunningProgramPath(const std::string& path);

// The module the running program `outrig` loads: $OUTRIG_MODULE when it is
// set, else the module of the program's own layout (ModuleFileForProgram).
std::string ModuleOfRunningProgram();

}  // namespace outrig::platform
