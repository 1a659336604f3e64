#pragma once
// The names given to USB adapters, kept so that a port keeps its COM or LPT
// name across unplug, replug and reboot: each line of the user's own file
// $XDG_CONFIG_HOME/outrig/ports (~/.config/outrig/ports) holds a name, the
// adapter's identity (its serial number, else its place on the bus) and the
// maker's name of it, separated by tabs. The spooler file keeps the names
// only, as its peers know them; a name once given stays reserved for its
// adapter, so a new adapter never takes an unplugged one's name.

#include <string>
#include <vector>

namespace outrig::platform {

struct MappedPort {
  std::string name;      // "COM3:"
  std::string identity;  // PortAdapter::Identity()
  std::string product;   // "FT232R USB UART"; may be empty
};

class PortMap {
 public:
  // The file's entries; a missing file is an empty map, a line that does not
  // read is left out (and kept out of the next save).
  static PortMap Load(const std::string& path);
  // Replaces the file whole (a file beside it, renamed over it); "" or the
  // system's reason.
  std::string Save(const std::string& path) const;

  const MappedPort* ByIdentity(const std::string& identity) const;
  const MappedPort* ByName(const std::string& name) const;
  void Add(MappedPort port) { entries_.push_back(std::move(port)); }
  const std::vector<MappedPort>& Entries() const { return entries_; }

 private:
  std::vector<MappedPort> entries_;
};

// The map's file for this user; "" when neither XDG_CONFIG_HOME nor HOME says
// where the configuration folder is.
std::string PortMapPath();

}  // namespace outrig::platform
