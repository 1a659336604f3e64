#pragma once
// Names of the spooler configuration file's sections, keys and fixed values.

#include <string>
#include <string_view>

#include "driver/switch_words.h"

namespace outrig::zeq {

inline constexpr char kPlot[] = "Plot";
inline constexpr char kPrint[] = "Print";
inline constexpr char kEngrave[] = "Engrave";
inline constexpr char kRip[] = "Rip";

inline constexpr char kGeneral[] = "General";
inline constexpr char kManagement[] = "Management";
inline constexpr char kComputers[] = "Computers";
inline constexpr char kDefault[] = "Default";
inline constexpr char kDefaultPrinter[] = "Default Printer";
inline constexpr char kDefaultEngrave[] = "Default Engrave";
inline constexpr char kGenericDriver[] = "Generic Driver";

inline constexpr char kLocal[] = "Local";
inline constexpr const auto& kTrue = kSwitchOn;
inline constexpr const auto& kFalse = kSwitchOff;

inline constexpr char kPrintDriversDir[] = "PrintDriversDir";
inline constexpr char kPrintDir[] = "PrintDir";

// Servers of the queues.
inline constexpr char kGerberServer[] = "Ferrow.exe";
inline constexpr char kVantJetServer[] = "Quell.exe";
inline constexpr char kLectraServer[] = "Tamsin.exe";
inline constexpr char kRawPrintServer[] = "Brisk.exe";
inline constexpr char kRipServer[] = "Pellam.EXE";
inline constexpr char kStandardServer[] = "KORVAL.EXE";

// A computer's network name "\\NAME", and that of a queue or a share on it
// "\\NAME\ITEM", as the file and the network write them: the sections of
// computers and devices, a device's shown name, LastComputerQueue, a share's
// path.
std::string NetworkName(const std::string& computer);
std::string NetworkName(const std::string& computer, const std::string& item);

// "QUEUE on LINE": how a computer's section lists a device of this computer
// (the device manager's string table spells the same pattern).
std::string QueueListing(const std::string& queue, const std::string& line);

// "\\NAME"
std::string ComputerSection(const std::string& computer);
// "\\NAME\QUEUE"
std::string DeviceSection(const std::string& computer, const std::string& queue);
// The same into `out`, whose room is kept: for a reader of thousands of
// devices one after another.
void DeviceSectionInto(std::string& out, std::string_view computer, std::string_view queue);
// "\\NAME\ZEQ\Zeq.ini", or "" when `computer` is empty.
std::string RemoteSpoolerFile(const std::string& computer);
// The default-device section of a device type: "Default", "Default Printer",
// "Default Engrave"; "" for another type.
std::string DefaultSectionOf(const std::string& type);

}  // namespace outrig::zeq
