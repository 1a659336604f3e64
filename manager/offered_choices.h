#pragma once
// What the communication page offers a device, the same for the dialogs and
// the commands: the machine's ports and the printers whose names the file
// can hold. The callers ask the platform for the lists; the choice is made
// here once.

#include <string>
#include <vector>

#include "driver/comm_rules.h"
#include "platform/ports/ports.h"
#include "platform/print/printers.h"

namespace outrig::manager {

// The printers of `all` in the file's Windows-1252; one whose name
// Windows-1252 cannot hold is not offered, and is named (as the print system
// names it) in `left`.
std::vector<std::string> OfferedPrinters(const platform::PrinterList& all, std::vector<std::string>* left = nullptr);

// The ports of `ports` and the offered printers of `printers`.
CommChoices ChoicesOffered(const platform::PortList& ports, const platform::PrinterList& printers);

}  // namespace outrig::manager
