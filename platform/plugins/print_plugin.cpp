// liboutrig-print.so: the print destinations for the program, which loads it
// on first use (plugins.h).

#include "platform/plugins/plugins.h"
#include "platform/print/printers.h"

extern "C" __attribute__((visibility("default"))) const outrig::platform::PrintPlugin outrig_plugin_table{
    .header = {outrig::platform::kPluginAbi, outrig::platform::PluginKind::Printing},
    .destinations = &outrig::platform::ListPrintDestinations,
    .test = &outrig::platform::TestPrintDestination,
};
