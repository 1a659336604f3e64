#pragma once
// Why a local file cannot be made or changed, in words a person can act on,
// for messages that would otherwise only say that a write failed.

#include <string>

#include "platform/files/file_system.h"

namespace outrig::app {

// "its folder /a/b does not exist", "/a is a file, not a folder", "you may
// not write in /a/b (Permission denied)", "it is read-only"; empty when
// nothing in the way can be seen from here.
std::string WriteObstacle(const std::string& path);

// What a file error of `file` means, in the user's language; a lock file of
// another user is named with its owner.
std::string FileErrorWords(const std::string& file, platform::FileError error);

// The refusal of every command whose spooler configuration file `file` stays
// read-only or cannot be made: the device manager's words, with what stands
// in the way when it can be seen.
std::string FileRefusal(const std::string& file);

}  // namespace outrig::app
