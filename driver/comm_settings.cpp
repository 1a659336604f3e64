#include "driver/comm_settings.h"

#include <tuple>

namespace outrig {

std::int32_t CommSettings::NormalisedDataBits() const { return (DataBits == 7 || DataBits == 8) ? DataBits : 7; }

std::int32_t CommSettings::NormalisedStopBits() const { return (StopBits == 1 || StopBits == 2) ? StopBits : 1; }

void CommSettings::SetDataBitsChoice(int choice) { DataBits = choice == 0 ? 7 : 8; }

void CommSettings::SetStopBitsChoice(int choice) { StopBits = choice == 0 ? 1 : 2; }

bool CommSettings::operator==(const CommSettings& other) const {
  auto compared = [](const CommSettings& s) {
    return std::tie(s.Line, s.CDriver, s.Parity, s.Baud, s.DataBits, s.StopBits, s.Dtr, s.Rts, s.CtsRts, s.XonXoff,
                    s.SCSIAutoScan, s.SCSIAdapterNum, s.SCSIPrinterID, s.TCPIPPort, s.TCPIPAddress,
                    s.TargetDescription);
  };
  return compared(*this) == compared(other);
}

bool CommSettings::SameAs(const CommSettings& other) const {
  auto nesting = [](const CommSettings& s) { return std::tie(s.OUTPUT, s.NESTINGOUTPUT, s.TIME, s.ALGO, s.EXE); };
  return *this == other && nesting(*this) == nesting(other);
}

bool IsPortLine(const std::string& line) {
  if (PortKindOf(line) != PortKind::Other) return true;
  // "COM1:", "LPT2:": a Windows port name, present on this machine or not.
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (line.size() < 5 || line.back() != ':') return false;
  const std::string head = {upper(line[0]), upper(line[1]), upper(line[2])};
  if (head != "COM" && head != "LPT") return false;
  for (std::size_t i = 3; i + 1 < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  return true;
}

bool IsNestingJob(const CommSettings& s) {
  if (s.Line.empty() || IsPortLine(s.Line)) return false;
  return !(s.OUTPUT + s.NESTINGOUTPUT + s.EXE + s.ALGO + s.TIME).empty();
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
