#pragma once
// The communication page's rules for each value it lets a user choose, as
// text: the one check that the command line and the settings operation make
// before a value reaches a device's record, so that neither accepts what
// the page would not offer.

#include <string>
#include <utility>
#include <vector>

namespace outrig {
struct CommSettings;
namespace platform {
struct PortList;
}
}  // namespace outrig

namespace outrig {

// What the page offers on this machine: its ports and its printers.
struct CommChoices {
  std::vector<std::string> ports;     // the machine's ports ("COM1:", "LPT1:", ...)
  std::vector<std::string> printers;  // printers a LAN printer device can print on
};
CommChoices OfferedChoices(const platform::PortList& ports, const std::vector<std::string>& printers);

// The keys, as the command line names them (compared without regard to case).
const std::vector<std::string>& SettingKeys();

// Checks `value` for setting `key` by the page's rules and, when it passes,
// puts it into `record`. "" when it was taken, else what is accepted (the
// record is then unchanged). Ports: the page's ports, its network, SCSI and
// file targets, or a serial or parallel port name (COMn:, LPTn:); drivers:
// HPGL-LIN, Gerber, Lectra, VantJet or an offered printer; baud rates: the
// page's list; TCPIPAddress: an IPv4 or IPv6 address or a host name;
// TCPIPPort: 1 to 65535.
std::string ApplySetting(CommSettings& record, const std::string& key, const std::string& value,
                         const CommChoices& choices);

// Whether baud rate, parity, data and stop bits and the handshakes mean
// something on `line`: a serial line (a COM port), or no port chosen yet.
bool IsSerialOrUnchosen(const std::string& line);

// The handshakes that choosing a protocol's driver sets, as a click on the
// protocol does: HPGL-LIN, Gerber and Lectra set their own (case ignored);
// null for any other driver, which leaves them as they are.
struct Handshakes {
  bool dtr, ctsRts, xonXoff, rts;
};
const Handshakes* HandshakesOfDriver(const std::string& driver);

// Puts `changes` (KEY, VALUE; each already passed ApplySetting's check)
// into `record` as the properties page takes them: a CDriver changed to a
// protocol's driver sets that protocol's handshakes while the device is on
// a serial line (COMn:, or no port) and is no nesting job, as clicking the
// protocol does; a handshake named among the changes then takes its value.
void ApplySettings(CommSettings& record, const std::vector<std::pair<std::string, std::string>>& changes,
                   const CommChoices& choices);

// What the rules say of a value a file stores (its own forms: TRUE and
// FALSE, decimal numbers): `accepted` empty when it passes, else what is
// accepted; `unusable` when the device cannot work with it (a baud rate of
// 0, a TCP/IP port of 0, a Line naming no port or computer, a control
// character, a nesting time that is no number), not only a value the page
// does not offer now (a baud rate of an older list). An empty value passes:
// the key is as good as missing. The import refuses what does not pass, the
// check reports it.
struct ValueVerdict {
  std::string accepted;
  bool unusable = false;
};
ValueVerdict StoredValueVerdict(const std::string& key, const std::string& value);

// Whether checking a change from `current` to `edited` needs the printers:
// the driver changed to one that is not a fixed driver.
bool ChangeNeedsPrinters(const CommSettings& current, const CommSettings& edited);

// The values of `edited` that differ from `current`, each checked by
// ApplySetting's rule for its key: "" when every one passes, else "KEY: what
// is accepted, not 'VALUE'" for the first that does not. A value left as it
// was is not checked again: a device keeps what it stores.
std::string RefusedChange(const CommSettings& current, const CommSettings& edited, const CommChoices& choices);

}  // namespace outrig
