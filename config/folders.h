#pragma once
// The fixed folder rules. Every path is recomputed on each call and returned
// without a trailing separator.

#include <string>

namespace outrig {

// The user-configuration folder, ending in a separator ("" when unknown).
std::string UserConfigFolder();
std::string SpoolerFolder();         // user-configuration folder + "Zeq"
std::string CommDriversFolder();     // spooler folder + "/CommDrivers"
std::string QueueRootFolder();       // spooler folder + "/Queue"
std::string EngraveDriversFolder();  // beside this module, or with its data when installed

}  // namespace outrig
