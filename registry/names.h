#pragma once
// Comparisons of the words the spooler configuration file shares with
// Windows peers: kind words, computer names and switches.

#include <string>
#include <vector>

#include "text/cp1252.h"

namespace outrig {

// The names are Windows-1252 bytes, matched by Windows' case rules.
using text::EqualsNoCase;

// A queue or computer name that the spooler configuration file holds
// faithfully wherever it goes: as a key of Computers or of its computer's
// section, as a part of the section "\\NAME\QUEUE" and of the path
// "\\NAME\ZEQ\Zeq.ini". Refused: an empty name, control bytes (line
// breaks, NUL), a separator ('\\' or '/'), ']' or '=', leading or trailing
// blanks, a first ';' or '[', and the folder names "." and "..".
bool IsStorableDeviceName(const std::string& name);
// A queue name: as IsStorableDeviceName, but '/' is allowed, as Windows
// computers write it (a queue folder or share made from the name drops it).
// This is the one rule for a new device's name: the name page, `outrig add`
// and the registry's add all use it.
bool IsStorableQueueName(const std::string& name);
// The first byte of `name` that keeps it from being a storable queue name,
// so that a caller can show the user where the name goes wrong; 0 for "."
// and ".."; -1 when there is none (an empty name has none, and is still not
// storable).
int UnstorableQueueNameAt(const std::string& name);

// A bare file name: not empty, no folder (no '/', '\\' or ':'), not "." or
// "..", no control character, no leading '-' (it would read as an option).
bool IsBareFileName(const std::string& value);
// A bare file name that also holds no quote and no blank followed by '-'
// (an option); other blanks are allowed, as in "Vant Plot.exe". Empty is no
// program at all, which is fine.
bool IsBareProgramName(const std::string& value);

// How this computer uses a value of a device section, and so what another
// computer's value must be before it is taken. Only a value that names a file
// or a program here is held to a rule: DriverName names the driver file
// <driver folder>/<DriverName>.cnf, Server the program the spooler runs.
// Every other value (a model "GTX 40/48 Cutter", a communication driver, a
// printer connection "\\PRINTSRV\Laser 2") is carried as text.
enum class ValueUse { Text, FileName, Program };
ValueUse UseOfValue(const std::string& key);
// Whether `value` of `key` may be used as this computer uses it; an empty
// value always may (it names nothing).
bool IsSafeValue(const std::string& key, const std::string& value);
// The keys whose use is not Text, in the order the checks name them.
const std::vector<std::string>& KeysNamingFiles();

// "\\NAME\QUEUE" with a storable name on each side.
bool IsDeviceSectionName(const std::string& section);

// The folder of the driver files of `kind` (Plot and Print share one);
// "" for any other kind. Kind words match without regard to case.
std::string DriverFolderOfKind(const std::string& kind);

}  // namespace outrig
