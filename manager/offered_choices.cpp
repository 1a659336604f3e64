/*
 * Filters printer names by whether they convert from UTF-8, keeping their order, then combines
 * them with the ports into the choices.
 */
#include "manager/offered_choices.h"

#include "text/cp1252.h"

namespace outrig::manager {

std::vector<std::string> OfferedPrinters(const platform::PrinterList& all, std::vector<std::string>* left) {
  std::vector<std::string> printers;
  for (const auto& name : all.names) {
    if (auto bytes = text::Utf8ToCp1252(name)) {
      printers.push_back(*bytes);
    } else if (left != nullptr) {
      // Stays in UTF-8, as no converted form exists.
      left->push_back(name);
    }
  }
  return printers;
}

CommChoices ChoicesOffered(const platform::PortList& ports, const platform::PrinterList& printers) {
  return OfferedChoices(ports, OfferedPrinters(printers));
}

}  // namespace outrig::manager
