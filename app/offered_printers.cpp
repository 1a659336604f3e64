/*
 * Converts the system's printer names through FromConsole, keeping list order; a name that does
 * not convert is left out, or reported unchanged.
 */
#include "app/offered_printers.h"

#include "app/console_text.h"

namespace outrig::app {

std::vector<std::string> OfferedPrinters(const platform::PrinterList& all, std::vector<std::string>* left) {
  std::vector<std::string> printers;
  for (const auto& name : all.names) {
    if (auto bytes = FromConsole(name)) {
      printers.push_back(*bytes);
    } else if (left) {
      left->push_back(name);
    }
  }
  return printers;
}

}  // namespace outrig::app
