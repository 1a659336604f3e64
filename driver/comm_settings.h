#pragma once
// A device's communication settings and their keys, as a model's driver file
// and a device section of the spooler configuration file hold them.

#include <cstdint>
#include <string>

namespace outrig {

class ProfileFile;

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
  // Every field, the nesting job's included.
  bool SameAs(const CommSettings& other) const;
};

enum class PortKind { TcpIp, EthernetToParallel, Scsi, File, Other };
PortKind PortKindOf(const std::string& line);

inline constexpr char kTcpIpPort[] = "TCP/IP";
inline constexpr char kEthernetToParallelPort[] = "Ethernet to Parallel";
inline constexpr char kScsiPort[] = "SCSI";
inline constexpr char kFilePort[] = "FILE:";

// Which keys a section holds: a model's section of a driver file holds the
// communication keys only; a device section of the spooler configuration
// file also holds the nesting job's.
enum class CommSource { DriverFile, DeviceSection };

// Reads the keys of `section` of `file`; false when the file cannot be read.
bool ReadCommSettings(CommSettings& record, const std::string& section, const std::string& file,
                      CommSource source = CommSource::DeviceSection);
// Writes the keys of `record` into `section` of `file`, within the caller's
// update. The serial line's keys are written only with `serialKeys` and a
// port that has them.
void WriteCommSettings(const ProfileFile& file, const CommSettings& record, const std::string& section,
                       bool serialKeys);
// Writes into `section` of `file` only the keys whose fields
// differ between `before` (what the section holds) and `after`, so that
// every value the user did not change stays as it is stored. A change of
// the port to one of another kind (a serial line, a network or SCSI target,
// FILE:) writes the whole set as WriteCommSettings does: the keys the new
// kind needs may be missing. Returns whether the Line changed.
bool WriteChangedCommSettings(const ProfileFile& file, const CommSettings& before, const CommSettings& after,
                              const std::string& section, bool serialKeys);

// A Line that names a port or target (COMn:, LPTn:, TCP/IP, Ethernet to
// Parallel, SCSI, FILE:) rather than a computer: a nesting job's Line is the
// name of the computer that made it.
bool IsPortLine(const std::string& line);
// A nesting job: its Line names a computer (any computer: the job may come
// from an older name of this one) and it stores the job's folders, marker
// file type, algorithm or time.
bool IsNestingJob(const CommSettings& settings);

}  // namespace outrig
