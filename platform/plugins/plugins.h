#pragma once
// The stand-ins that need large libraries, as shared objects the program
// loads on first use: most commands read and write local files only, and a
// process that maps libsmbclient, libcups or Qt starts several times slower
// than one that does not.
//
//   liboutrig-net.so    other computers' files and the network neighbourhood
//                       (libsmbclient, libcurl, expat, Avahi's client)
//   liboutrig-print.so  the print destinations (libcups)
//   liboutrig-bus.so    the spooler's change notice on D-Bus (Qt Core, Qt D-Bus)
//
// They lie in <libdir>/outrig/ of an installation and in plugins/ of the build
// tree (install_layout.h); OUTRIG_PLUGIN_DIR names another folder. Each
// exports one table, kPluginTableSymbol, whose first member is a
// PluginHeader. A plugin links liboutrig-platform, as the program does, and
// so works on the program's state: a setting made in the program holds in
// the plugin too. The module and the tests link the same stand-ins directly
// and never load these.

#include <functional>
#include <string>
#include <vector>

#include "platform/discovery/discovery_network.h"
#include "platform/ports/print_test.h"
#include "platform/print/printers.h"
#include "platform/bus/spooler_notifier.h"

namespace outrig::platform {

class FileSystem;
class NetworkEnumerator;

enum class PluginKind : int { Network = 1, Printing = 2, Bus = 3 };

// Raised whenever a table, or a class whose objects a table hands out,
// changes; a plugin of another build is refused.
inline constexpr int kPluginAbi = 4;
inline constexpr char kPluginTableSymbol[] = "outrig_plugin_table";
inline constexpr char kPluginDirVariable[] = "OUTRIG_PLUGIN_DIR";

struct PluginHeader {
  int abi = kPluginAbi;
  PluginKind kind = PluginKind::Network;
};

struct NetworkPlugin {
  PluginHeader header{kPluginAbi, PluginKind::Network};
  FileSystem* (*files)();            // other computers' files
  NetworkEnumerator* (*network)();   // SMB browse lists, WS-Discovery, DNS-SD
  DiscoveryResults (*lastSearch)();  // what the last search of network() found, once it ended
};

struct PrintPlugin {
  PluginHeader header{kPluginAbi, PluginKind::Printing};
  PrinterList (*destinations)();
  PrintTester test;  // print_test.h
};

struct BusPlugin {
  PluginHeader header{kPluginAbi, PluginKind::Bus};
  SpoolerNotifier* (*notifier)();
  int (*spoolerListening)(int timeoutMs);
  WatchOutcome (*watch)(const SpoolerWatch& watch);
};

// The file name of a plugin ("liboutrig-net.so").
const char* PluginFileName(PluginKind kind);

// The table of `kind`, loaded on the first call; null when it cannot be
// loaded, with the reason in `problem` (the file is missing, a library it
// needs is not installed, it comes from another build). The first answer
// stands for the whole process. Safe to call from several threads.
const void* LoadPlugin(PluginKind kind, std::string* problem = nullptr);

template <typename Table>
const Table* LoadPluginTable(PluginKind kind, std::string* problem = nullptr) {
  return static_cast<const Table*>(LoadPlugin(kind, problem));
}

// The program's stand-ins, each loading its plugin on its first real use.
// A plugin that cannot be loaded is said once on the standard error stream
// and reads as the stand-in's own failure: network paths are unreadable
// (FileError::Unavailable), the network cannot be opened, the print system
// did not answer, no notice is sent.
void InstallSmbFilesOnFirstUse();
void InstallDiscoveryOnFirstUse();
// The last search of the network installed by InstallDiscoveryOnFirstUse(),
// ended first (its sources stop at once) so that nothing of it still runs.
DiscoveryResults LastDiscoveryResults();
PrinterList PrintDestinationsOnFirstUse();
// The print test of the plugin, installed with SetPrintTester by the commands
// that test a device.
PrintTest TestPrinterOnFirstUse(const std::string& destination, const std::string& page, Deadline deadline,
                                const CancelToken* cancel);
// Also loads nothing while no session bus is named (DBUS_SESSION_BUS_ADDRESS).
void InstallSpoolerNotifierOnFirstUse();
// 1 a spooler owns its bus name, 0 none does, -1 cannot tell.
int SpoolerListeningOnFirstUse();
WatchOutcome WatchSpoolerOnFirstUse(const SpoolerWatch& watch);

}  // namespace outrig::platform
