#pragma once
// Network paths "\\SERVER\SHARE\folder\file" (Windows-1252 bytes) and the
// libsmbclient URLs "smb://SERVER/SHARE/folder/file" (UTF-8, percent-encoded)
// that reach them.

#include <optional>
#include <string>

namespace outrig::platform {

struct SmbLocation {
  std::string server;
  std::string share;  // empty for the server itself
  std::string rest;   // below the share, backslash-separated; may be empty
};

// Null when the path is not a usable network path: no server, an empty
// component, "." or "..", a control character.
std::optional<SmbLocation> ParseNetworkPath(const std::string& path);

// "smb://" alone for an empty server (the whole network).
std::string SmbUrl(const SmbLocation& where);
// A workgroup or domain: "smb://NAME".
std::string SmbWorkgroupUrl(const std::string& workgroup);

}  // namespace outrig::platform
