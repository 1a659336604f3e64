#include "platform/printers.h"

#include <cups/cups.h>

namespace outrig::platform {

PrinterList ListPrintDestinations() {
  PrinterList list;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    // An instance ("queue/instance") prints on its queue: the queue is listed once.
    if (dests[i].instance != nullptr) continue;
    list.names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  // No destination and a server error: the server did not answer. A server
  // that knows no printer answers "not found".
  if (count == 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) {
    std::string server = cupsServer() ? cupsServer() : "";
    if (!server.empty() && server[0] != '/') server += ":" + std::to_string(ippPort());
    list.problem = "the print system (CUPS) at " + (server.empty() ? std::string("its default address") : server) +
                   " did not answer (" + cupsLastErrorString() + ")";
  }
  return list;
}

std::vector<std::string> ListPrinters() { return ListPrintDestinations().names; }

}  // namespace outrig::platform
