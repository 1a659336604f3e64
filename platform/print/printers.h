#pragma once
// The print destinations of this machine (local and connected), by name.

#include <string>
#include <vector>

namespace outrig::platform {

struct PrinterList {
  std::vector<std::string> names;  // UTF-8, as the print system names them
  std::string problem;             // why the print system could not be asked; empty when it answered
  bool unsupported = false;        // the program's print support itself is missing (plugins.h)
};

PrinterList ListPrintDestinations();

// The names alone; empty also when the print system cannot be asked.
std::vector<std::string> ListPrinters();

}  // namespace outrig::platform
