#pragma once
// The spooler configuration file: where it is, how a missing one is created,
// and the writability guard run before changing commands.

#include <string>

namespace outrig {
namespace platform {
class Prompter;
}

inline constexpr char kSpoolerFileName[] = "Zeq.ini";

// The local spooler configuration file: the spooler folder + "/Zeq.ini".
std::string LocalSpoolerFilePath();

// The user's own spooler configuration file, made in the folder the suite's
// sibling products name (else the folder rules') with the spooler's first
// settings, and recorded as the suite's spooler file. 1 when the file was
// initialized, 0 when its first write failed.
[[nodiscard]] int InitializeSpoolerFile();
// The same first settings into `file` (another file than the user's own).
[[nodiscard]] int InitializeSpoolerFile(const std::string& file);

// True when `spoolerFile` exists and is writable, after asking through
// `owner` whether a read-only file may be made writable; a missing file is
// created with the spooler's first settings and passes (told through
// `owner` when it cannot be made). A null owner (no parent window) or an
// empty path answers false.
[[nodiscard]] bool CheckSpoolerFileWritable(const std::string& spoolerFile, platform::Prompter* owner);

// `Plotter`/`ZeqIniFile` of the first profile ("" when unset).
std::string ReadSpoolerFileLocation();
void WriteLastComputerQueue(const std::string& path, const std::string& value);

}  // namespace outrig
