#pragma once
// A device's communication settings: read from its model's driver file or
// from its device section, written back into the spooler configuration file.

#include <cstdint>
#include <string>

namespace outrig {

class DeviceRegistry;
struct DeviceEntry;

struct CommSettings {
  std::string Line;
  std::string CDriver;
  std::string Parity;
  std::int32_t Baud = 0;
  std::int32_t DataBits = 8;
  std::int32_t StopBits = 1;
  bool Dtr = false;
  bool Rts = false;
  bool CtsRts = false;
  bool XonXoff = false;
  bool SCSIAutoScan = false;
  std::int32_t TCPIPPort = 0;
  std::int32_t SCSIAdapterNum = 0;
  std::int32_t SCSIPrinterID = 0;
  std::string TCPIPAddress;
  std::string TargetDescription;
  std::string OUTPUT;
  std::string NESTINGOUTPUT;
  std::string TIME;
  std::string ALGO;
  std::string EXE;

  // 7 or 8 (any other stored value reads as 7).
  std::int32_t NormalisedDataBits() const;
  // 1 or 2 (any other stored value reads as 1).
  std::int32_t NormalisedStopBits() const;
  bool HasEightDataBits() const { return NormalisedDataBits() != 7; }
  bool HasTwoStopBits() const { return NormalisedStopBits() != 1; }
  // Radio choices: 0 gives 7 data bits / 1 stop bit, anything else 8 / 2.
  void SetDataBitsChoice(int choice);
  void SetStopBitsChoice(int choice);

  // The nesting fields take no part.
  bool operator==(const CommSettings& other) const;
};

enum class PortKind { TcpIp, EthernetToParallel, Scsi, File, Other };
PortKind PortKindOf(const std::string& line);

inline constexpr char kTcpIpPort[] = "TCP/IP";
inline constexpr char kEthernetToParallelPort[] = "Ethernet to Parallel";
inline constexpr char kScsiPort[] = "SCSI";
inline constexpr char kFilePort[] = "FILE:";

// The driver file of `driverName` for devices of `kind`.
std::string DriverFilePath(const std::string& kind, const std::string& driverName);

bool ReadCommSettings(CommSettings& record, const std::string& section, const std::string& file);
bool ReadModelCommSettings(CommSettings& record, const std::string& driverName,
                           const std::string& machineModel, const std::string& kind);
bool ReadDeviceCommSettings(CommSettings& record, const DeviceEntry& device, const std::string& spoolerFile);
CommSettings* GetDeviceCommSettings(DeviceRegistry& registry, const DeviceEntry* device);
// All the keys of the device's settings in one replace of the file; false,
// nothing written, when a name cannot be stored or the file cannot be written.
bool WriteDeviceCommSettings(DeviceRegistry& registry, const CommSettings& record,
                             const std::string& computer, const std::string& queue);
// The wizard's reload step: `record` refreshed from the model of `current`
// (when both exist and it names a driver and a model); returns `record`.
CommSettings* ReloadModelCommSettings(CommSettings* record, const DeviceEntry* current,
                                      const DeviceRegistry* registry);

}  // namespace outrig
