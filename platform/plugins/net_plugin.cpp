// liboutrig-net.so: other computers' files and the network neighbourhood for
// the program, which loads it on first use (plugins.h).

#include "platform/discovery/discovery_network.h"
#include "platform/plugins/plugins.h"
#include "platform/smb/smb_file_system.h"

namespace {

using namespace outrig::platform;

// Asked once the walk is over: the search is ended first, so that no
// request of it is still under way when the program exits.
DiscoveryResults LastSearch() {
  DiscoveryNetwork& network = Discovery();
  network.EndSearch();
  return {network.Computers(), network.Notes(), network.Unreadable()};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const NetworkPlugin outrig_plugin_table{
    .header = {kPluginAbi, PluginKind::Network},
    .files = [] { return &SmbFiles(); },
    .network = []() -> NetworkEnumerator* { return &Discovery(); },
    .lastSearch = &LastSearch,
};
