#pragma once
// The communication page's values and rules: the port, serial parameters
// and handshakes, the protocol and its effect on the device, the printer of
// a LAN printer and the nesting job switch.

#include <string>
#include <vector>

#include "wizard/list_control.h"
#include "wizard/sheet_services.h"

namespace outrig {
struct CommSettings;
struct DeviceEntry;
namespace platform {
class Prompter;
struct PortList;
}  // namespace platform
}  // namespace outrig

namespace outrig::wizard {

enum Protocol : int { kStandard = 0, kGerber = 1, kLectra = 2, kVantJet = 3, kLanPrinter = 4 };
inline constexpr int kProtocolCount = 5;

struct ProtocolRow {
  const char* clickDriver;  // the driver text a click sets; its handshakes are HandshakesOfDriver's
  const char* driverName;   // the device's DriverName, MachineModel ...
  const char* machineModel;
  const char* type;
};
const ProtocolRow& ProtocolInfo(int choice);

// The entry's four server flags from a communication driver, case ignored:
// "HPGL-LIN" clears them, "Gerber", "Lectra" and "VantJet" set their own and
// clear the others; any other driver leaves them.
void SetServerFlagsFromDriver(DeviceEntry& entry, const std::string& cdriver);

// The page values, bound to the controls by Push and Pull.
struct CommValues {
  std::string port, baud, parity, printer;
  std::string driver;  // the page's CDriver, bound to no control
  // The address and port of a TCP/IP or Ethernet to Parallel target, as typed.
  std::string tcpipAddress, tcpipPort;
  bool dtr = false, ctsRts = false, xonXoff = false, rts = false, nesting = false;
  int dataBits = -1, stopBits = -1, protocol = -1;
};

// The controls as the rules see them; the Qt page mirrors them.
struct CommControls {
  ListControl port{true}, baud, parity, printer{true};
  int dataBits = -1, stopBits = -1, protocol = -1;
  bool dtr = false, ctsRts = false, xonXoff = false, rts = false, nesting = false;
  std::string tcpipAddress, tcpipPort;
  bool networkEnabled = false;  // address and port: on for a network target
  bool serialEnabled = true;    // baud, parity, data and stop bits, four handshakes
  bool protocolEnabled = true;  // the five protocol radios
  bool pageEnabled = true;
  bool nestingEnabled = true;  // the Nesting Job switch
};

class CommPageState {
 public:
  enum class NextPage { Nesting, Name };

  // `sheet` may be null.
  CommPageState(PageMode mode, SheetServices* sheet);

  PageMode Mode() const { return mode_; }
  // No current device, or the current device is remote.
  bool RemoteLocked() const;

  void Push();
  void Pull();

  // `prompter` owns the page's own messages (the remote lock).
  void Initialise(const platform::PortList& ports, const std::vector<std::string>& printers,
                  platform::Prompter* prompter);
  // Fills the port list again; the chosen port stays chosen while it exists.
  void RefreshPorts(const platform::PortList& ports);
  // Fills the printer list again; the chosen printer stays chosen while it
  // exists, else the first one is chosen.
  void RefreshPrinters(const std::vector<std::string>& printers);
  // Serial controls on for a COM port (or none chosen yet), off for any
  // other target: a parallel port, FILE:, TCP/IP, SCSI.
  void ApplyPortRule();
  // Next with no port chosen for a device that needs one: says so through
  // `prompter` and returns true (the page stays).
  bool RefuseNextWithoutPort(platform::Prompter* prompter);
  // The address or port of a network target (TCP/IP, Ethernet to Parallel)
  // that the rules of `outrig add` and `outrig settings` refuse, the first
  // of the two; none (field 0) when both pass or the port is no network
  // target. A value the device already stores is not checked again.
  struct TargetRefusal {
    int field = 0;         // string id of the value's name
    std::string value;     // as typed
    std::string accepted;  // what the rule accepts (English, Windows-1252)
  };
  TargetRefusal RefusedNetworkTarget();
  // The printer list is empty: the page says where to add a printer.
  bool NoPrinters() const;
  void ApplyPrinterRule();
  void ApplyNestingRule();
  // The user clicked protocol radio `choice`.
  void ProtocolClicked(int choice);
  // A mouse press on the page: the remote lock's warning.
  void RemoteWarning(platform::Prompter* prompter) const;
  void ApplyProtocolToDevice();
  NextPage Next();
  // Properties mode: stores the edited settings and tells the spooler;
  // false when the sheet refused the edit (the sheet stays open).
  [[nodiscard]] bool Finish();
  // Properties mode: the settings as Finish would store them now (the
  // values shown, untouched ones with their stored bytes); false without a
  // record to edit.
  bool Edited(CommSettings& copy);

  CommValues values;
  CommControls controls;

 private:
  bool StoreEdited();
  // The machine's ports and the other targets a record can name.
  void FillPorts(const platform::PortList& ports);
  void SetHandshakes(bool dtr, bool ctsRts, bool xonXoff, bool rts);
  // The handshakes a click on `driver`'s protocol sets; none for another driver.
  void SetHandshakesOf(const std::string& driver);
  void FillRecord(CommSettings& copy, const std::string& line, const std::string& cdriver) const;
  // Properties: the stored port and printer stay in their lists, marked,
  // while the machine does not offer them.
  void KeepStored();
  // The address and port of the values put into `copy` when its line is a
  // network target; an untouched port text keeps the stored number.
  void FillNetworkTarget(CommSettings& copy, const CommSettings& stored) const;

  PageMode mode_;
  SheetServices* sheet_;
  // Properties: the values as the page opened with them. A value the user
  // left as it was keeps the stored bytes, whatever the list showed.
  CommValues opened_;
  std::string storedPort_, storedBaud_, storedParity_, storedPrinter_;
  int storedPortLabel_ = 0;  // the string that marks a stored port no list offers
};

}  // namespace outrig::wizard
