/*
 * Builds the SOAP envelopes of the discovery exchange and reads the answers to them. The Probe,
 * Resolve and Get builders differ in recipient, action and body, and share one envelope writer
 * that declares the prefixes their bodies use. In the other direction the text goes through
 * ParseXml, then BodyOf checks the envelope and picks out the action and the related message id,
 * and only then is the body searched. ParseAnswer hands the related id back to its caller, while
 * ParseMetadata compares it itself. Nothing is remembered between calls, so the caller has to keep
 * the ids it sent.
 */
#include "platform/discovery/discovery_wsd_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <random>

#include "platform/discovery/discovery_xml.h"

namespace outrig::platform::wsd {
namespace {

// Namespaces and actions are matched as exact strings, so their spelling, letter case included,
// decides both what is sent and which answers are accepted.
constexpr char kSoap[] = "http://www.w3.org/2003/05/soap-envelope";
constexpr char kAddressing[] = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
constexpr char kDiscovery[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
constexpr char kDevices[] = "http://schemas.xmlsoap.org/ws/2006/02/devprof";
constexpr char kPublication[] = "http://schemas.microsoft.com/windows/pub/2005/07";
constexpr char kDiscoveryTo[] = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
constexpr char kAnonymous[] = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";
constexpr char kProbeAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
constexpr char kProbeMatchesAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches";
constexpr char kResolveAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Resolve";
constexpr char kResolveMatchesAction[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery/ResolveMatches";
constexpr char kGetAction[] = "http://schemas.xmlsoap.org/ws/2004/09/transfer/Get";
constexpr char kGetResponseAction[] = "http://schemas.xmlsoap.org/ws/2004/09/transfer/GetResponse";

// Text put between tags: the five characters XML gives a meaning.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Escapes `to` and `messageId` here, but puts `action` and `body` in as they are: a body must be
// finished XML with outside text already escaped. The prefixes are declared on the root element,
// so a body can use them in tags and in text such as wsdp:Device.
std::string Envelope(const std::string& to, const char* action, const std::string& messageId, bool replyTo,
                     const std::string& body) {
  std::string m =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap:Envelope xmlns:soap=\"" +
      std::string(kSoap) + "\" xmlns:wsa=\"" + kAddressing + "\" xmlns:wsd=\"" + kDiscovery + "\" xmlns:wsdp=\"" +
      kDevices + "\" xmlns:pub=\"" + kPublication + "\"><soap:Header><wsa:To>" + Escaped(to) + "</wsa:To><wsa:Action>" +
      action + "</wsa:Action><wsa:MessageID>" + Escaped(messageId) + "</wsa:MessageID>";
  if (replyTo) m += std::string("<wsa:ReplyTo><wsa:Address>") + kAnonymous + "</wsa:Address></wsa:ReplyTo>";
  m += "</soap:Header><soap:Body>" + body + "</soap:Body></soap:Envelope>";
  return m;
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // A first non-blank character exists here, so the search for the last one cannot fail. For "  ab
  // " they are at 2 and 3, which gives length 2.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto start = s.find_first_not_of(" \t\r\n", i);
    // Only blanks are left, so trailing space adds no empty word.
    if (start == std::string_view::npos) break;
    auto end = s.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = s.size();
    out.emplace_back(s.substr(start, end - start));
    i = end;
  }
  return out;
}

// An empty string stands for a header element that was absent or blank.
struct Header {
  std::string action;
  std::string relatesTo;
};

// The envelope's header and body, or null for anything that is no SOAP
// envelope.
const XmlElement* BodyOf(const XmlElement& root, Header& header) {
  if (root.ns != kSoap || root.name != "Envelope") return nullptr;
  const XmlElement* h = root.Child(kSoap, "Header");
  const XmlElement* body = root.Child(kSoap, "Body");
  if (!h || !body) return nullptr;
  // A missing Action or RelatesTo is no failure here: the field stays empty and the callers judge
  // it.
  if (const XmlElement* a = h->Child(kAddressing, "Action")) header.action = std::string(Trim(a->text));
  if (const XmlElement* r = h->Child(kAddressing, "RelatesTo")) header.relatesTo = std::string(Trim(r->text));
  // Points into `root`, which must outlive it.
  return body;
}

}  // namespace

std::string NewMessageId() {
  std::array<unsigned char, 16> b{};
  bool filled = false;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // A short read counts as a failure, and the fallback then replaces all 16 bytes.
    filled = ::read(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size());
    ::close(fd);
  }
  if (!filled) {
    std::random_device rd;
    for (auto& x : b) x = static_cast<unsigned char>(rd());
  }
  // Marks the id as a random (version 4) UUID: the high half of byte 6 becomes 4, so 0xAB turns
  // into 0x4B. The top two bits of byte 8 become binary 10, so 0xFF turns into 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  // The text takes 9 characters of prefix, 36 of UUID and the closing zero, 46 in all.
  char text[64];
  std::snprintf(text, sizeof text, "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// Asks for devices in general; which of them are computers is read from the types in each answer.
std::string ProbeMessage(const std::string& messageId) {
  return Envelope(kDiscoveryTo, kProbeAction, messageId, false,
                  "<wsd:Probe><wsd:Types>wsdp:Device</wsd:Types></wsd:Probe>");
}

// The endpoint comes back as text from a responder, so it is escaped before it goes between tags.
std::string ResolveMessage(const std::string& messageId, const std::string& endpoint) {
  return Envelope(kDiscoveryTo, kResolveAction, messageId, false,
                  "<wsd:Resolve><wsa:EndpointReference><wsa:Address>" + Escaped(endpoint) +
                      "</wsa:Address></wsa:EndpointReference></wsd:Resolve>");
}

// Addressed to the endpoint itself rather than to the discovery service. The body is empty because
// the action says everything, and the anonymous ReplyTo asks for the response on the same HTTP
// connection.
std::string GetMessage(const std::string& messageId, const std::string& endpoint) {
  return Envelope(endpoint, kGetAction, messageId, true, "");
}

std::optional<Answer> ParseAnswer(std::string_view datagram) {
  XmlElement root;
  if (ParseXml(datagram, root) != XmlError::None) return std::nullopt;
  Header header;
  const XmlElement* body = BodyOf(root, header);
  if (!body || header.relatesTo.empty()) return std::nullopt;
  Answer answer;
  answer.relatesTo = header.relatesTo;
  const char* list = nullptr;
  const char* item = nullptr;
  // The action fixes which list and item names are looked for, so an envelope whose action and
  // body disagree is refused below.
  if (header.action == kProbeMatchesAction) {
    answer.kind = AnswerKind::ProbeMatches;
    list = "ProbeMatches";
    item = "ProbeMatch";
  } else if (header.action == kResolveMatchesAction) {
    answer.kind = AnswerKind::ResolveMatches;
    list = "ResolveMatches";
    item = "ResolveMatch";
  } else {
    return std::nullopt;
  }
  const XmlElement* matches = body->Child(kDiscovery, list);
  if (!matches) return std::nullopt;
  // An unusable entry is skipped without spoiling its neighbours, so an accepted answer can still
  // hold no matches.
  for (const auto& m : matches->children) {
    if (m->ns != kDiscovery || m->name != item) continue;
    const XmlElement* epr = m->Child(kAddressing, "EndpointReference");
    const XmlElement* address = epr ? epr->Child(kAddressing, "Address") : nullptr;
    if (!address) continue;
    Match match;
    match.endpoint = std::string(Trim(address->text));
    if (match.endpoint.empty() || match.endpoint.size() > 256) continue;
    // Without Types both flags stay false, which lets the caller tell "did not say" from "said it
    // is something else". The name is compared by namespace, as responders choose their own
    // prefixes.
    if (const XmlElement* types = m->Child(kDiscovery, "Types")) {
      match.typed = true;
      match.computer = types->HasQName(kPublication, "Computer");
    }
    if (const XmlElement* x = m->Child(kDiscovery, "XAddrs")) match.xaddrs = Words(x->text);
    answer.matches.push_back(std::move(match));
  }
  return answer;
}

std::optional<Identity> ParseComputerText(std::string_view text) {
  text = Trim(text);
  // "PC1/Workgroup:HOME" has its slash at 3, which gives the name "PC1"; the colon at 9 of the
  // rest then parts the kind "Workgroup" from the group "HOME". Without a slash the whole text is
  // the name.
  const auto slash = text.find('/');
  Identity id;
  id.name = std::string(text.substr(0, slash));
  if (id.name.empty()) return std::nullopt;
  if (slash == std::string_view::npos) return id;
  const std::string_view rest = text.substr(slash + 1);
  const auto colon = rest.find(':');
  if (colon == std::string_view::npos) return id;  // "NotJoined" and the like: no group
  const std::string_view kind = rest.substr(0, colon);
  const std::string_view group = Trim(rest.substr(colon + 1));
  // The group and its kind are set together or not at all: an empty group or an unknown kind still
  // yields the name, with GroupKind::None.
  if (group.empty()) return id;
  if (kind == "Workgroup") {
    id.kind = GroupKind::Workgroup;
  } else if (kind == "Domain") {
    id.kind = GroupKind::Domain;
  } else {
    return id;
  }
  id.group = std::string(group);
  return id;
}

std::optional<Identity> ParseMetadata(std::string_view bodyText, const std::string& messageId) {
  XmlElement root;
  if (ParseXml(bodyText, root) != XmlError::None) return std::nullopt;
  Header header;
  const XmlElement* body = BodyOf(root, header);
  if (!body || header.action != kGetResponseAction || header.relatesTo != messageId) return std::nullopt;
  // Searched at any depth, because the element sits inside the metadata sections and not directly
  // under the body.
  const XmlElement* computer = body->Find(kPublication, "Computer");
  if (!computer) return std::nullopt;
  return ParseComputerText(computer->text);
}

}  // namespace outrig::platform::wsd
