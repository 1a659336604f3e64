#pragma once
// The print destinations of this machine (local and connected), by name.

#include <string>
#include <vector>

namespace outrig::platform {

// The destinations the print system knows, named in UTF-8 as it names them;
// empty when it cannot be asked.
std::vector<std::string> ListPrinters();

}  // namespace outrig::platform
