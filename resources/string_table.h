#pragma once
// The module's string table: every user-visible text that has a string id.
// Plain C++ so that the core and the command line use the same texts as the
// dialogs.

#include <array>
#include <initializer_list>
#include <string>

namespace outrig {

// The text of string `id` as the table holds it, or "" when the table has
// none: for texts that are written into files or compared with what they
// hold.
const char* LoadText(int id);

// The text of string `id` for a person to read: in the user's language when
// a translator is installed and has the text, otherwise the table's own.
// Windows-1252, as every text of the core.
std::string ShownText(int id);

// Gives the translation of a table text (Windows-1252 in and out), or the
// text itself. Installed by the module and by the command line once they know
// the user's language; nullptr removes it.
using TextTranslator = std::string (*)(const char* tableText);
void SetTextTranslator(TextTranslator translator);

// A text of a table (this one or a table of the core's own, marked as this
// one's are) for a person to read, as ShownText gives it.
std::string ShownTableText(const char* tableText);

// The shown text of string `id` with its %s placeholders filled in order.
std::string FormatText(int id, const std::string& a);
std::string FormatText(int id, const std::string& a, const std::string& b);
std::string FormatPattern(const std::string& pattern, std::initializer_list<std::string> args);

// Ids used by name in more than one place.
namespace text_id {
// The parities and baud rates a serial line offers, first the default.
inline constexpr std::array<int, 3> kParityTexts = {4, 5, 6};
inline constexpr std::array<int, 6> kBaudTexts = {7, 8, 9, 10, 11, 12};
inline constexpr int kZeqCaption = 98;
inline constexpr int kEntireNetwork = 102;
inline constexpr int kNetworkWalkFailed = 103;
inline constexpr int kNetworkError = 104;
inline constexpr int kSharingQueue = 105;
inline constexpr int kGenericDriver = 106;
inline constexpr int kError = 107;
inline constexpr int kQueueOnPort = 113;
inline constexpr int kAlreadyExists = 126;
inline constexpr int kRemoteFailed = 127;
inline constexpr int kNoSharedQueue = 116;
inline constexpr int kNoZeqShare = 117;
inline constexpr int kShareFolder = 129;
inline constexpr int kIllegalCharacter = 163;
inline constexpr int kRemoteSettingsLocked = 1243;
// Texts of our own: what happened and what to do.
inline constexpr int kTargetRefused = 2007;
inline constexpr int kTcpIpAddressName = 2008;
inline constexpr int kTcpIpPortName = 2009;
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
inline constexpr int kNotOffered = 2126;
inline constexpr int kNoPrinters = 2130;
inline constexpr int kNoPort = 2131;
inline constexpr int kNotPresentNow = 2161;
inline constexpr int kNestingComputer = 2162;
inline constexpr int kNoNestingInput = 2132;
inline constexpr int kNoNestingOutput = 2133;
inline constexpr int kNestingTimeNotNumber = 2134;
inline constexpr int kQueueFolderMade = 2135;
}  // namespace text_id

}  // namespace outrig
