#pragma once
// Comparisons of the words the spooler configuration file shares with
// Windows peers: kind words, computer names and switches.

#include <string>

namespace outrig {

// ASCII case folding only: the names are Windows-1252 bytes, and Windows
// matches the words of this file without regard to ASCII case.
bool EqualsNoCase(const std::string& a, const std::string& b);

// The folder of the driver files of `kind` (Plot and Print share one);
// "" for any other kind. Kind words match without regard to case.
std::string DriverFolderOfKind(const std::string& kind);

}  // namespace outrig
