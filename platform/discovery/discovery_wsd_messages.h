#pragma once
// The WS-Discovery and metadata messages this system sends, and the reading
// of the answers: ProbeMatches and ResolveMatches (who answered, where its
// metadata service listens) and the metadata GetResponse (the computer's
// name and its workgroup or domain). Answers are untrusted: anything that is
// not what was asked for, not well-formed, or not an answer to one of our
// own messages is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outrig::platform::wsd {

inline constexpr char kMulticastV4[] = "239.255.255.250";
inline constexpr char kMulticastV6[] = "ff02::c";
inline constexpr int kPort = 3702;

// A fresh "urn:uuid:..." message id.
std::string NewMessageId();

std::string ProbeMessage(const std::string& messageId);
std::string ResolveMessage(const std::string& messageId, const std::string& endpoint);
std::string GetMessage(const std::string& messageId, const std::string& endpoint);

struct Match {
  std::string endpoint;             // the responder's endpoint address (urn:uuid:...)
  std::vector<std::string> xaddrs;  // its transport addresses, may be empty
  bool computer = false;            // its types name a computer
  bool typed = false;               // it listed its types at all
};

enum class AnswerKind { ProbeMatches, ResolveMatches };

struct Answer {
  AnswerKind kind = AnswerKind::ProbeMatches;
  std::string relatesTo;
  std::vector<Match> matches;
};

// A ProbeMatches or ResolveMatches datagram; nullopt for anything else
// (other actions, faults, malformed or oversized text).
std::optional<Answer> ParseAnswer(std::string_view datagram);

enum class GroupKind { None, Workgroup, Domain };

struct Identity {
  std::string name;  // as the computer gives it
  std::string group;
  GroupKind kind = GroupKind::None;
};

// The computer described by a metadata GetResponse that relates to
// `messageId`; nullopt when the answer is not one, or describes no computer.
std::optional<Identity> ParseMetadata(std::string_view body, const std::string& messageId);
// "NAME/Workgroup:GROUP", "NAME/Domain:DOMAIN", "NAME/NotJoined" or "NAME".
std::optional<Identity> ParseComputerText(std::string_view text);

}  // namespace outrig::platform::wsd
