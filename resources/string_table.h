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
inline constexpr int kNoSharedQueueHint = 2010;
inline constexpr int kNoSuchComputer = 2011;
inline constexpr int kNoAnswer = 2012;
inline constexpr int kNoZeqShareHint = 2013;
inline constexpr int kAccessRefused = 2014;
inline constexpr int kUnreachable = 2015;
inline constexpr int kReadFailed = 2016;
inline constexpr int kWalkBusy = 2020;
inline constexpr int kConnectBusy = 2021;
inline constexpr int kNoComputersFound = 2022;
inline constexpr int kWalkStopped = 2023;
inline constexpr int kComputersFound = 2024;
inline constexpr int kConnectStopped = 2025;
inline constexpr int kNoPrinters = 2030;
inline constexpr int kNoPort = 2031;
inline constexpr int kNoNestingInput = 2032;
inline constexpr int kNoNestingOutput = 2033;
inline constexpr int kNestingTimeNotNumber = 2034;
inline constexpr int kQueueFolderMade = 2035;
}  // namespace text_id

}  // namespace outrig
