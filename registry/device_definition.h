#pragma once
// The definition of a device of another computer: the keys of its device
// section that are copied, as text, into this computer's spooler
// configuration file so that the spooler here can describe the device.

#include <array>
#include <string>

namespace outrig {

inline constexpr std::array<const char*, 28> kDefinitionKeys = {
    "Type",        "DriverName",    "MachineModel", "Server",  "CDriver",         "TypeFile",        "Built_in_font",
    "UseFooter",   "Bite",          "BiteOffset",   "Origin",  "FormFeed",        "mustM19",         "NoDraw",
    "PlotCont",    "AutoMotionOpt", "OnePage",      "LastFA",  "WholePiecesPlot", "DefaultFontSize", "M70",
    "WholePieces", "PageX",         "PageY",        "Yoffset", "GapAfterPlot",    "WholePiecesCut",  "CRLF"};

struct DeviceDefinition {
  // One value per key of kDefinitionKeys, in that order.
  std::array<std::string, kDefinitionKeys.size()> Values;
  std::string Section;  // "\\NAME\QUEUE"
  // The section read in SourceFile: Section, or the device's section under the
  // name that file gives its own computer (one reached by its address).
  std::string SourceSection;
  std::string SourceFile;  // "\\NAME\ZEQ\Zeq.ini"
  std::string TargetFile;  // the local spooler configuration file

  // The definition of `queue` of the computer `root` ("\\NAME"), to be
  // copied into the local spooler configuration file.
  DeviceDefinition(const std::string& queue, const std::string& root);

 private:
  friend void ReadDefinition(DeviceDefinition& definition);
  std::string computer_;
  std::string queue_;
};

void ReadDefinition(DeviceDefinition& definition);
// All keys at once, or nothing when the section is not "\\NAME\QUEUE" of
// storable names or the file cannot be written.
bool WriteDefinition(const DeviceDefinition& definition);

}  // namespace outrig
