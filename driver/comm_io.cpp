/*
 * Moves a port's communication settings between one section of an INI file and a CommSettings
 * record. Reading goes key by key through small typed helpers, each told whether an empty value
 * overwrites the field or leaves it as it was. Writing goes two ways: a full rewrite of the
 * section's keys, or a write of just the fields that differ between two records, which falls back
 * to the full rewrite when the port changes to a kind with other keys. In both, the kind of port
 * found from the Line text decides which keys are written besides the common ones.
 */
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
  // At most one sign is taken, so "+-5" stops at the second sign and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops before further digits could overflow the 64-bit value. The limit is one above INT_MAX
    // so that "-2147483648" still comes out exact; "99999999999" stops at 9999999999 and is then
    // held at INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

// The match is exact, so an empty or missing value, or the word in another case, reads as off.
bool IsSwitchOn(const std::string& text) { return text == kSwitchOn; }
const char* SwitchText(bool on) { return on ? kSwitchOn : kSwitchOff; }

// How one communication key fills its field: the value as read, or
// nothing when the key is applied only when non-empty and is empty.
enum class Apply { Always, WhenSet };

// A missing key and an empty one look alike here, as both read as "". With Always the field is
// then cleared; with WhenSet it keeps what the caller's record held before.
void ReadText(const ProfileFile& file, const std::string& section, const char* key, Apply apply, std::string& field) {
  const std::string value = file.Read(section, key);
  if (apply == Apply::Always || !value.empty()) field = value;
}

// Only emptiness protects the field under WhenSet: a value such as "abc" is not empty and sets it
// to 0.
void ReadInt(const ProfileFile& file, const std::string& section, const char* key, Apply apply, std::int32_t& field) {
  const std::string value = file.Read(section, key);
  if (apply == Apply::Always || !value.empty()) field = ParseLeadingInt(value);
}

void ReadSwitch(const ProfileFile& file, const std::string& section, const char* key, Apply apply, bool& field) {
  const std::string value = file.Read(section, key);
  if (apply == Apply::Always || !value.empty()) field = IsSwitchOn(value);
}

void WriteInt(const ProfileFile& file, const std::string& section, const char* key, std::int32_t value) {
  file.Write(section, key, std::to_string(value));
}

}  // namespace

// Fills `record` over what it already holds, so fields read with WhenSet keep the caller's values
// as defaults. True means that there was a file to read, not that the section exists: for a
// missing section the Always fields become empty or off.
bool ReadCommSettings(CommSettings& record, const std::string& section, const std::string& path, CommSource source) {
  // Tested before any field is touched, so on false the record is unchanged. A missing file still
  // passes when its default copy is to be read in its place.
  if (!platform::Files().CanOpenForReading(path) && DefaultCopyToRead(path).empty()) return false;
  const ProfileFile file(path);
  ReadText(file, section, "Line", Apply::Always, record.Line);
  ReadText(file, section, "CDriver", Apply::Always, record.CDriver);
  ReadText(file, section, "TCPIPAddress", Apply::WhenSet, record.TCPIPAddress);
  ReadInt(file, section, "TCPIPPort", Apply::WhenSet, record.TCPIPPort);
  ReadSwitch(file, section, "SCSIAutoScan", Apply::WhenSet, record.SCSIAutoScan);
  ReadInt(file, section, "SCSIAdapterNum", Apply::WhenSet, record.SCSIAdapterNum);
  ReadInt(file, section, "SCSIPrinterID", Apply::WhenSet, record.SCSIPrinterID);
  ReadText(file, section, "TargetDescription", Apply::WhenSet, record.TargetDescription);
  ReadText(file, section, "Parity", Apply::Always, record.Parity);
  ReadInt(file, section, "Baud", Apply::WhenSet, record.Baud);
  ReadInt(file, section, "DataBits", Apply::WhenSet, record.DataBits);
  ReadInt(file, section, "StopBits", Apply::WhenSet, record.StopBits);
  ReadSwitch(file, section, "Dtr", Apply::Always, record.Dtr);
  ReadSwitch(file, section, "Rts", Apply::Always, record.Rts);
  ReadSwitch(file, section, "CtsRts", Apply::Always, record.CtsRts);
  ReadSwitch(file, section, "XonXoff", Apply::Always, record.XonXoff);
  // A driver file describes a model's line, never a nesting job: a plain
  // device takes no folders from it.
  if (source == CommSource::DriverFile) return true;
  // A nesting job's folders, marker type, algorithm and time: every write of
  // the settings writes them back.
  ReadText(file, section, "OUTPUT", Apply::Always, record.OUTPUT);
  ReadText(file, section, "NESTINGOUTPUT", Apply::Always, record.NESTINGOUTPUT);
  ReadText(file, section, "EXE", Apply::Always, record.EXE);
  ReadText(file, section, "ALGO", Apply::Always, record.ALGO);
  ReadText(file, section, "TIME", Apply::Always, record.TIME);
  return true;
}

// Returns no result of its own; a caller that must know whether a write was refused can hold a
// ProfileUpdate on the same file around the call and look at its Commit.
void WriteCommSettings(const ProfileFile& file, const CommSettings& record, const std::string& section,
                       bool serialKeys) {
  const std::string& line = record.Line;
  // Removed first because not every path below writes them again: after a change from a serial
  // line to TCP/IP, an old Baud or Parity would otherwise stay in the section.
  for (const char* key : {"Baud", "Parity", "DataBits", "StopBits", "Dtr", "Rts", "CtsRts", "CDriver"}) {
    file.DeleteKey(section, key);
  }
  file.Write(section, "Line", line);
  file.Write(section, "CDriver", record.CDriver);
  file.Write(section, "OUTPUT", record.OUTPUT);
  file.Write(section, "NESTINGOUTPUT", record.NESTINGOUTPUT);
  file.Write(section, "EXE", record.EXE);
  file.Write(section, "ALGO", record.ALGO);
  file.Write(section, "TIME", record.TIME);

  switch (PortKindOf(line)) {
    case PortKind::TcpIp:
    case PortKind::EthernetToParallel:
      file.Write(section, "TCPIPAddress", record.TCPIPAddress);
      WriteInt(file, section, "TCPIPPort", record.TCPIPPort);
      // Network and SCSI ports end here, so `serialKeys` has no effect on them; a file port goes
      // on and gets the serial keys too when asked for.
      return;
    case PortKind::Scsi:
      file.Write(section, "SCSIAutoScan", SwitchText(record.SCSIAutoScan));
      WriteInt(file, section, "SCSIAdapterNum", record.SCSIAdapterNum);
      WriteInt(file, section, "SCSIPrinterID", record.SCSIPrinterID);
      return;
    case PortKind::File:
      file.Write(section, "TargetDescription", record.TargetDescription);
      break;
    case PortKind::Other:
      break;
  }
  if (!serialKeys) return;
  WriteInt(file, section, "Baud", record.Baud);
  file.Write(section, "Parity", record.Parity);
  WriteInt(file, section, "DataBits", record.NormalisedDataBits());
  WriteInt(file, section, "StopBits", record.NormalisedStopBits());
  file.Write(section, "Dtr", SwitchText(record.Dtr));
  file.Write(section, "Rts", SwitchText(record.Rts));
  file.Write(section, "CtsRts", SwitchText(record.CtsRts));
  file.Write(section, "XonXoff", SwitchText(record.XonXoff));
}

namespace {

// The keys a port of each kind carries besides Line, CDriver and the
// nesting job's.
enum class KeySet { Network, Scsi, File, Line };

// Must group the kinds as the switch in WriteCommSettings does, since WriteChangedCommSettings
// relies on it to tell whether the section already has the right keys.
KeySet KeySetOf(const std::string& line) {
  switch (PortKindOf(line)) {
    case PortKind::TcpIp:
    case PortKind::EthernetToParallel:
      return KeySet::Network;
    case PortKind::Scsi:
      return KeySet::Scsi;
    case PortKind::File:
      return KeySet::File;
    case PortKind::Other:
      break;
  }
  return KeySet::Line;
}

}  // namespace

// `before` should be what the section holds now, as a field equal in both records is not written.
// The result is true when the Line text changed, not when anything was written: a new Baud alone
// is written and gives false.
bool WriteChangedCommSettings(const ProfileFile& file, const CommSettings& before, const CommSettings& after,
                              const std::string& section, bool serialKeys) {
  const KeySet keys = KeySetOf(after.Line);
  // Comparing fields is not enough across kinds: with Baud 9600 in both records, a change from
  // TCP/IP to a serial line would write no Baud, though the section may have none. TCP/IP and
  // Ethernet-to-parallel share one set, so a change between them is written field by field.
  if (keys != KeySetOf(before.Line)) {
    WriteCommSettings(file, after, section, serialKeys);
    return true;
  }
  auto text = [&](const char* key, std::string CommSettings::*field) {
    if (before.*field != after.*field) file.Write(section, key, after.*field);
  };
  auto number = [&](const char* key, std::int32_t CommSettings::*field) {
    if (before.*field != after.*field) WriteInt(file, section, key, after.*field);
  };
  auto onOff = [&](const char* key, bool CommSettings::*field) {
    if (before.*field != after.*field) file.Write(section, key, SwitchText(after.*field));
  };
  text("Line", &CommSettings::Line);
  text("CDriver", &CommSettings::CDriver);
  text("OUTPUT", &CommSettings::OUTPUT);
  text("NESTINGOUTPUT", &CommSettings::NESTINGOUTPUT);
  text("EXE", &CommSettings::EXE);
  text("ALGO", &CommSettings::ALGO);
  text("TIME", &CommSettings::TIME);
  switch (keys) {
    case KeySet::Network:
      text("TCPIPAddress", &CommSettings::TCPIPAddress);
      number("TCPIPPort", &CommSettings::TCPIPPort);
      return before.Line != after.Line;
    case KeySet::Scsi:
      onOff("SCSIAutoScan", &CommSettings::SCSIAutoScan);
      number("SCSIAdapterNum", &CommSettings::SCSIAdapterNum);
      number("SCSIPrinterID", &CommSettings::SCSIPrinterID);
      return before.Line != after.Line;
    case KeySet::File:
      text("TargetDescription", &CommSettings::TargetDescription);
      break;
    case KeySet::Line:
      break;
  }
  if (serialKeys) {
    number("Baud", &CommSettings::Baud);
    text("Parity", &CommSettings::Parity);
    // The raw values are compared but the normalised one is written, as in the full rewrite.
    if (before.DataBits != after.DataBits) WriteInt(file, section, "DataBits", after.NormalisedDataBits());
    if (before.StopBits != after.StopBits) WriteInt(file, section, "StopBits", after.NormalisedStopBits());
    onOff("Dtr", &CommSettings::Dtr);
    onOff("Rts", &CommSettings::Rts);
    onOff("CtsRts", &CommSettings::CtsRts);
    onOff("XonXoff", &CommSettings::XonXoff);
  }
  return before.Line != after.Line;
}

}  // namespace outrig
