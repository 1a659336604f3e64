#pragma once
// The ways a test job reaches a device: a serial line opened with its
// settings, a parallel or USB printer port, a TCP connection with a time-out,
// a file target. Every wait is bounded by the caller's deadline and ends at
// once when its CancelToken is cancelled. The Linux implementation is the
// default; tests install another one (SetDeviceLinks) only where the kernel
// cannot play the device's part, such as a CTS line held off.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/network/network_enumerator.h"

namespace outrig::platform {

enum class LinkError {
  None,
  Missing,           // the device node (or the file's folder) is not there
  PermissionDenied,  // the node or folder may not be opened by this user
  Busy,              // another process holds the port for itself (EBUSY)
  NotADevice,        // the node is no terminal, or the path no file
  SettingRefused,    // the port does not take a setting (a baud rate, say)
  NotReady,          // the device holds its ready line off (CTS)
  Blocked,           // the device took nothing or not all before the deadline
  Refused,           // the computer answered: nothing listens on that port
  Unreachable,       // no route to the address, or the name does not resolve
  Silent,            // no answer at all before the deadline
  Stopped,           // the caller cancelled
  Failed,            // anything else; `detail` has the system's text
};

struct [[nodiscard]] LinkResult {
  LinkError error = LinkError::None;
  std::string detail;  // the system's text (strerror, the resolver's), or the refused value
  bool Ok() const { return error == LinkError::None; }
};

using Deadline = std::chrono::steady_clock::time_point;

// A serial line's settings as termios takes them.
struct SerialLine {
  int baud = 9600;
  char parity = 'N';  // 'N', 'O', 'E'
  int dataBits = 8;   // 7 or 8
  int stopBits = 1;   // 1 or 2
  bool dtr = false;
  bool rts = false;
  bool ctsRts = false;
  bool xonXoff = false;
};

enum class Signal { Off, On, Unknown };

// An open port or connection.
class Channel {
 public:
  virtual ~Channel() = default;
  // Writes all of `bytes` and waits until the port has passed them on (a
  // serial line's output queue drained); Blocked when the deadline comes
  // first, with how many bytes were taken in `detail`.
  virtual LinkResult Send(std::string_view bytes, Deadline deadline, const CancelToken* cancel) = 0;
  // The device's clear-to-send line; Unknown where the port has none.
  virtual Signal ClearToSend() { return Signal::Unknown; }
};

class DeviceLinks {
 public:
  virtual ~DeviceLinks() = default;
  virtual LinkResult OpenSerial(const std::string& node, const SerialLine& line, std::unique_ptr<Channel>& out) = 0;
  virtual LinkResult OpenParallel(const std::string& node, std::unique_ptr<Channel>& out) = 0;
  virtual LinkResult ConnectTcp(const std::string& host, int port, Deadline deadline, const CancelToken* cancel,
                                std::unique_ptr<Channel>& out) = 0;
};

// Whether a file could be written at `path` without writing it: an existing
// file is writable, or its folder lets this user make one (tried with a
// file that is removed at once).
LinkResult ProbeFileTarget(const std::string& path);

DeviceLinks& Links();
// Tests install a fake; null restores the system's.
void SetDeviceLinks(DeviceLinks* links);

}  // namespace outrig::platform
