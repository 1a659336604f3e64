#pragma once
// The module's string table: every user-visible text that has a string id.
// Plain C++ so that the core and the command line use the same texts as the
// dialogs.

#include <initializer_list>
#include <string>

namespace outrig {

// The text of string `id`, or "" when the table has none.
const char* LoadText(int id);

// The text of string `id` with its %s placeholders filled in order.
std::string FormatText(int id, const std::string& a);
std::string FormatText(int id, const std::string& a, const std::string& b);
std::string FormatPattern(const std::string& pattern, std::initializer_list<std::string> args);

// Ids used by name in more than one place.
namespace text_id {
inline constexpr int kEntireNetwork = 102;
inline constexpr int kNetworkWalkFailed = 103;
inline constexpr int kNetworkError = 104;
inline constexpr int kSharingQueue = 105;
inline constexpr int kGenericDriver = 106;
inline constexpr int kError = 107;
inline constexpr int kQueueOnPort = 113;
inline constexpr int kNoSharedQueue = 116;
inline constexpr int kNoZeqShare = 117;
inline constexpr int kShareFolder = 129;
// Texts of our own: what happened and what to do.
inline constexpr int kNoSharedQueueHint = 2110;
inline constexpr int kNoSuchComputer = 2111;
inline constexpr int kNoAnswer = 2112;
inline constexpr int kNoZeqShareHint = 2113;
inline constexpr int kAccessRefused = 2114;
inline constexpr int kUnreachable = 2115;
inline constexpr int kReadFailed = 2116;
inline constexpr int kWalkBusy = 2120;
inline constexpr int kConnectBusy = 2121;
inline constexpr int kNoComputersFound = 2122;
inline constexpr int kWalkStopped = 2123;
inline constexpr int kComputersFound = 2124;
inline constexpr int kConnectStopped = 2125;
inline constexpr int kNoPrinters = 2130;
inline constexpr int kNoPort = 2131;
inline constexpr int kNoNestingInput = 2132;
inline constexpr int kNoNestingOutput = 2133;
inline constexpr int kNestingTimeNotNumber = 2134;
inline constexpr int kQueueFolderMade = 2135;
}  // namespace text_id

}  // namespace outrig
