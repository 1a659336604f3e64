#pragma once
// The printers a LAN printer device is offered, for `outrig add` and
// `outrig printers`.

#include <string>
#include <vector>

#include "platform/print/printers.h"

namespace outrig::app {

// The printers in Windows-1252, as the file names them; a printer whose name
// Windows-1252 cannot hold is not offered (and named in `left`).
std::vector<std::string> OfferedPrinters(const platform::PrinterList& all, std::vector<std::string>* left = nullptr);

}  // namespace outrig::app
