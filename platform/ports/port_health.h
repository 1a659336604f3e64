#pragma once
// What stands between this user and a port's device node, as the system
// shows it: the node missing, its group's permission, another process that
// has it open, a service known to grab USB serial adapters running.
//
// The process table is read from /proc, or from $OUTRIG_PROC_ROOT (a test's
// own tree) when set; SetProcRoot() overrides both.

#include <string>
#include <vector>

namespace outrig::platform {

struct NodeHolder {
  int pid = 0;
  std::string program;  // the process's name (comm)
};

struct PortHealth {
  bool present = true;              // the node exists
  bool permitted = true;            // this user may open it for reading and writing
  std::string group;                // the node's group ("dialout"), when not permitted
  std::string user;                 // this user's login name
  std::vector<NodeHolder> holders;  // other processes that have it open
};

// `node` is the path to open (under the ports root of a test's tree).
PortHealth InspectPortNode(const std::string& node);

// A service that takes USB serial adapters for itself and how to keep it away
// from one: found running in the process table.
struct GrabbingService {
  std::string name;  // "ModemManager", "brltty"
  int pid = 0;
};
// The services of that kind running now; only USB adapters are concerned.
std::vector<GrabbingService> RunningGrabbingServices();

void SetProcRoot(const std::string& root);

}  // namespace outrig::platform
