/*
 * Gives the settings record its rules for data and stop bits, its comparison, and the mapping from
 * a Line text to a port kind. Out-of-range bit counts stay in the fields and are corrected only
 * when asked for.
 */
#include "driver/comm_settings.h"

#include <tuple>

namespace outrig {

std::int32_t CommSettings::NormalisedDataBits() const { return (DataBits == 7 || DataBits == 8) ? DataBits : 7; }

std::int32_t CommSettings::NormalisedStopBits() const { return (StopBits == 1 || StopBits == 2) ? StopBits : 1; }

void CommSettings::SetDataBitsChoice(int choice) { DataBits = choice == 0 ? 7 : 8; }

void CommSettings::SetStopBitsChoice(int choice) { StopBits = choice == 0 ? 1 : 2; }

bool CommSettings::operator==(const CommSettings& other) const {
  auto compared = [](const CommSettings& s) {
    // Raw fields are compared, so DataBits 5 and 7 differ although both normalise to 7.
    return std::tie(s.Line, s.CDriver, s.Parity, s.Baud, s.DataBits, s.StopBits, s.Dtr, s.Rts, s.CtsRts,
                    s.XonXoff, s.SCSIAutoScan, s.SCSIAdapterNum, s.SCSIPrinterID, s.TCPIPPort, s.TCPIPAddress,
                    s.TargetDescription);
  };
  return compared(*this) == compared(other);
}

PortKind PortKindOf(const std::string& line) {
  struct Row {
    const char* line;
    PortKind kind;
  };
  static constexpr Row kTable[] = {{kTcpIpPort, PortKind::TcpIp},
                                   {kEthernetToParallelPort, PortKind::EthernetToParallel},
                                   {kScsiPort, PortKind::Scsi},
                                   {kFilePort, PortKind::File}};
  for (const auto& row : kTable) {
    // Case and spacing must match exactly: "tcp/ip" falls through to Other.
    if (line == row.line) return row.kind;
  }
  return PortKind::Other;
}

}  // namespace outrig
