#pragma once
// For the file router: the files of the innermost live RemoteFetchScope.

#include <string>

#include "platform/files/file_system.h"

namespace outrig::platform {

// The scope's snapshot when `path` is one of the network files that a live
// scope fetched, else null. Only the reading calls are served from it.
FileSystem* FetchedRemoteFiles(const std::string& path);

// The key under which a network path is fetched: network names follow the
// Windows rules, so "\\PC7\ZEQ\ZEQ.ini" and "\\pc7\zeq\Zeq.ini" are one file.
std::string NetworkPathKey(const std::string& path);

}  // namespace outrig::platform
