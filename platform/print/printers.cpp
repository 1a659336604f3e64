#include "platform/print/printers.h"

#include <cups/cups.h>

#include "text/shown_text.h"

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
    const std::string why = cupsLastErrorString() ? cupsLastErrorString() : "";
    list.problem = server.empty()
                       ? text::Shown(SHOWN_TEXT("Core", "the print system (CUPS) at its default address did not answer (%1)"), {why})
                       : text::Shown(SHOWN_TEXT("Core", "the print system (CUPS) at %1 did not answer (%2)"), {server, why});
  }
  return list;
}

std::vector<std::string> ListPrinters() { return ListPrintDestinations().names; }

}  // namespace outrig::platform
