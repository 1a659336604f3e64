#pragma once
// Where code lives on disk, and how the machine's names are worked out from
// the files that hold them. Split out of machine.cpp so each rule is tested
// on its own.

#include <cstddef>
#include <string>

namespace outrig::platform {

// The real path of the shared object (or program) that holds `address`;
// empty when the loader does not know it.
std::string ModulePathOf(const void* address);

// `netbios name` of the [global] section of an smb.conf text; empty when it
// is not set. Names and sections match as Samba matches them: without
// regard to case or blanks.
std::string NetbiosNameFromSmbConf(const std::string& text);

// A name (UTF-8) as Windows peers see a computer name: cut at the first dot
// (a host name's first label), in the files' code page, at most 15
// characters, upper-cased as Windows does in that code page; "" when the
// code page cannot hold it.
std::string WindowsComputerName(const std::string& name);

// The PUBLICSHARE folder of a user-dirs.dirs text, with $HOME expanded;
// empty when the file does not set it.
std::string PublicShareFromUserDirs(const std::string& text, const std::string& home);

}  // namespace outrig::platform
