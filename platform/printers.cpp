#include "platform/printers.h"

#include <cups/cups.h>

namespace outrig::platform {

std::vector<std::string> ListPrinters() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    // An instance ("queue/instance") prints on its queue: the queue is listed once.
    if (dests[i].instance != nullptr) continue;
    names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return names;
}

}  // namespace outrig::platform
