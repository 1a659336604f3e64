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
}  // namespace text_id

}  // namespace outrig
