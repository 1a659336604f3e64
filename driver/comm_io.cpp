#include <climits>
#include <string>

#include "config/profile.h"
#include "driver/comm_settings.h"
#include "platform/files/file_system.h"
#include "driver/switch_words.h"

namespace outrig {
namespace {

// A leading decimal integer: white space, a sign, digits; 0 without digits.
// Values beyond the 32-bit range are held at its ends.
std::int32_t ParseLeadingInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

bool IsSwitchOn(const std::string& text) { return text == kSwitchOn; }
const char* SwitchText(bool on) { return on ? kSwitchOn : kSwitchOff; }

// How one communication key fills its field: the value as read, or
// nothing when the key is applied only when non-empty and is empty.
enum class Apply { Always, WhenSet };

void ReadText(const std::string& section, const char* key, Apply apply, std::string& field) {
  const std::string value = ReadProfileText(section, key);
  if (apply == Apply::Always || !value.empty()) field = value;
}

void ReadInt(const std::string& section, const char* key, Apply apply, std::int32_t& field) {
  const std::string value = ReadProfileText(section, key);
  if (apply == Apply::Always || !value.empty()) field = ParseLeadingInt(value);
}

void ReadSwitch(const std::string& section, const char* key, Apply apply, bool& field) {
  const std::string value = ReadProfileText(section, key);
  if (apply == Apply::Always || !value.empty()) field = IsSwitchOn(value);
}

void WriteInt(const std::string& section, const char* key, std::int32_t value) {
  WriteProfileText(section, key, std::to_string(value));
}

}  // namespace

bool ReadCommSettings(CommSettings& record, const std::string& section, const std::string& file) {
  if (!platform::Files().CanOpenForReading(file)) return false;
  SelectSecondProfile(file);
  ReadText(section, "Line", Apply::Always, record.Line);
  ReadText(section, "CDriver", Apply::Always, record.CDriver);
  ReadText(section, "TCPIPAddress", Apply::WhenSet, record.TCPIPAddress);
  ReadInt(section, "TCPIPPort", Apply::WhenSet, record.TCPIPPort);
  ReadSwitch(section, "SCSIAutoScan", Apply::WhenSet, record.SCSIAutoScan);
  ReadInt(section, "SCSIAdapterNum", Apply::WhenSet, record.SCSIAdapterNum);
  ReadInt(section, "SCSIPrinterID", Apply::WhenSet, record.SCSIPrinterID);
  ReadText(section, "TargetDescription", Apply::WhenSet, record.TargetDescription);
  ReadText(section, "Parity", Apply::Always, record.Parity);
  ReadInt(section, "Baud", Apply::WhenSet, record.Baud);
  ReadInt(section, "DataBits", Apply::WhenSet, record.DataBits);
  ReadInt(section, "StopBits", Apply::WhenSet, record.StopBits);
  ReadSwitch(section, "Dtr", Apply::Always, record.Dtr);
  ReadSwitch(section, "Rts", Apply::Always, record.Rts);
  ReadSwitch(section, "CtsRts", Apply::Always, record.CtsRts);
  ReadSwitch(section, "XonXoff", Apply::Always, record.XonXoff);
  // A nesting job's folders, marker type, algorithm and time: every write of
  // the settings writes them back.
  ReadText(section, "OUTPUT", Apply::Always, record.OUTPUT);
  ReadText(section, "NESTINGOUTPUT", Apply::Always, record.NESTINGOUTPUT);
  ReadText(section, "EXE", Apply::Always, record.EXE);
  ReadText(section, "ALGO", Apply::Always, record.ALGO);
  ReadText(section, "TIME", Apply::Always, record.TIME);
  return true;
}

void WriteCommSettings(const CommSettings& record, const std::string& section, bool serialKeys) {
  const std::string& line = record.Line;
  for (const char* key : {"Baud", "Parity", "DataBits", "StopBits", "Dtr", "Rts", "CtsRts", "CDriver"}) {
    DeleteProfileKey(section, key);
  }
  WriteProfileText(section, "Line", line);
  WriteProfileText(section, "CDriver", record.CDriver);
  WriteProfileText(section, "OUTPUT", record.OUTPUT);
  WriteProfileText(section, "NESTINGOUTPUT", record.NESTINGOUTPUT);
  WriteProfileText(section, "EXE", record.EXE);
  WriteProfileText(section, "ALGO", record.ALGO);
  WriteProfileText(section, "TIME", record.TIME);

  switch (PortKindOf(line)) {
    case PortKind::TcpIp:
    case PortKind::EthernetToParallel:
      WriteProfileText(section, "TCPIPAddress", record.TCPIPAddress);
      WriteInt(section, "TCPIPPort", record.TCPIPPort);
      return;
    case PortKind::Scsi:
      WriteProfileText(section, "SCSIAutoScan", SwitchText(record.SCSIAutoScan));
      WriteInt(section, "SCSIAdapterNum", record.SCSIAdapterNum);
      WriteInt(section, "SCSIPrinterID", record.SCSIPrinterID);
      return;
    case PortKind::File:
      WriteProfileText(section, "TargetDescription", record.TargetDescription);
      break;
    case PortKind::Other:
      break;
  }
  if (!serialKeys) return;
  WriteInt(section, "Baud", record.Baud);
  WriteProfileText(section, "Parity", record.Parity);
  WriteInt(section, "DataBits", record.NormalisedDataBits());
  WriteInt(section, "StopBits", record.NormalisedStopBits());
  WriteProfileText(section, "Dtr", SwitchText(record.Dtr));
  WriteProfileText(section, "Rts", SwitchText(record.Rts));
  WriteProfileText(section, "CtsRts", SwitchText(record.CtsRts));
  WriteProfileText(section, "XonXoff", SwitchText(record.XonXoff));
}

}  // namespace outrig
