// The XML reader and the WS-Discovery answers: what is taken, and what a
// hostile or careless responder cannot make the reader do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/discovery/discovery_wsd_messages.h"
#include "platform/discovery/discovery_xml.h"
#include "tests/support/wsd_responder.h"

namespace outrig::platform {
namespace {

// The arguments are spliced in as raw markup with nothing escaped, so a test can pass child
// elements or an entity reference such as &e; and have it reach the reader unchanged. An empty
// relatesTo still leaves an empty RelatesTo element in the header, not a missing one.
std::string Envelope(const std::string& action, const std::string& relatesTo, const std::string& body) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope ") + test::kWsdNamespaces +
         "><soap:Header><wsa:Action>" + action + "</wsa:Action><wsa:RelatesTo>" + relatesTo +
         "</wsa:RelatesTo></soap:Header><soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The matches are inserted as they come, so joining two Match results gives one answer with two
// matches.
std::string ProbeMatches(const std::string& relatesTo, const std::string& matches) {
  return Envelope("http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches", relatesTo,
                  "<wsd:ProbeMatches>" + matches + "</wsd:ProbeMatches>");
}

// An empty types or xaddrs leaves that element out altogether, which is how the tests build a
// match that says nothing about its addresses.
std::string Match(const std::string& endpoint, const std::string& types, const std::string& xaddrs) {
  std::string m =
      "<wsd:ProbeMatch><wsa:EndpointReference><wsa:Address>" + endpoint + "</wsa:Address></wsa:EndpointReference>";
  if (!types.empty()) m += "<wsd:Types>" + types + "</wsd:Types>";
  if (!xaddrs.empty()) m += "<wsd:XAddrs>" + xaddrs + "</wsd:XAddrs>";
  return m + "<wsd:MetadataVersion>1</wsd:MetadataVersion></wsd:ProbeMatch>";
}

// The computer text goes unchanged into pub:Computer, the one element the tests vary, in forms
// such as "WINPC7/Workgroup:ZEQTEST" or a bare name.
std::string Metadata(const std::string& relatesTo, const std::string& computer) {
  return Envelope("http://schemas.xmlsoap.org/ws/2004/09/transfer/GetResponse", relatesTo,
                  "<wsx:Metadata><wsx:MetadataSection Dialect=\"http://schemas.xmlsoap.org/ws/2006/02/devprof/"
                  "Relationship\"><wsdp:Relationship><wsdp:Host><pub:Computer>" +
                      computer +
                      "</pub:Computer></wsdp:Host></wsdp:Relationship></wsx:MetadataSection>"
                      "</wsx:Metadata>");
}

// The root counts as the first level: Nested(3) gives three opening tags and then three closing
// ones. Nested(kMaxXmlDepth) is therefore the deepest document still taken, and one level more
// must give TooDeep.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<a>";
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

TEST(XmlReader, RefusesWhatCouldMakeItUnbounded) {
  // Expanded, each &c; would be 8 times 8 times 10, or 640 characters, and the four in the root
  // 2560. The expected result is DocumentType, so it is the declaration that is refused, not the
  // size of the expansion.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;&c;&c;&c;</l>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>";
  std::string many = "<r>";
  // The loop runs up to and including the limit, so r holds kMaxXmlElements + 1 children. The
  // document is over the limit whether or not the root itself is counted.
  for (std::size_t i = 0; i <= kMaxXmlElements; ++i) many += "<e/>";
  many += "</r>";
  // Each limit has its own error, so a row also shows which check stopped the document. In the
  // oversized row the text alone fills kMaxXmlBytes, and the seven characters of the two tags take
  // it over.
  const struct {
    const char* name;
    std::string text;
    XmlError want;
  } cases[] = {
      {"plain", "<a><b>text</b></a>", XmlError::None},
      {"predefined entities", "<a>&lt;&amp;&gt;&#65;</a>", XmlError::None},
      {"entity expansion", laughs, XmlError::DocumentType},
      {"external entity", external, XmlError::DocumentType},
      {"bare doctype", "<!DOCTYPE a><a/>", XmlError::DocumentType},
      {"undeclared entity", "<a>&nope;</a>", XmlError::Malformed},
      {"unclosed", "<a><b></a>", XmlError::Malformed},
      {"not xml", "GET / HTTP/1.0", XmlError::Malformed},
      {"empty", "", XmlError::Malformed},
      {"two roots", "<a/><b/>", XmlError::Malformed},
      {"deep", Nested(kMaxXmlDepth + 1), XmlError::TooDeep},
      {"deep enough", Nested(kMaxXmlDepth), XmlError::None},
      {"many elements", many, XmlError::TooManyElements},
      {"oversized", "<a>" + std::string(kMaxXmlBytes, 'x') + "</a>", XmlError::TooLarge},
  };
  for (const auto& c : cases) {
    XmlElement root;
    EXPECT_EQ(ParseXml(c.text, root), c.want) << c.name;
    if (c.want != XmlError::None) {
      // A refusal must not leave a half-built tree behind, even when the fault comes late, as with
      // the second root in "<a/><b/>".
      EXPECT_TRUE(root.name.empty() && root.children.empty()) << c.name;
    }
  }
  // The table compares only result codes, so the decoded text is checked separately: three
  // predefined entities and the character reference &#65;, which is the letter A.
  XmlElement root;
  ASSERT_EQ(ParseXml("<a>&lt;&amp;&gt;&#65;</a>", root), XmlError::None);
  EXPECT_EQ(root.text, "<&>A");
}

// Whether a match is a computer depends on the namespace behind the prefix, not on the prefix or
// the local name alone. Thus w:Computer counts when w is bound to the pub namespace on the match
// itself, while wsdp:Computer does not. A match without an endpoint is dropped, but the answer
// around it still parses.
TEST(WsdAnswers, ProbeMatchesAreReadAsTheyStand) {
  const std::string computer = "wsdp:Device pub:Computer";
  const struct {
    const char* name;
    std::string datagram;
    bool parsed;
    // This runs parallel to computers: the loop below takes its count from here and indexes both,
    // so the two lists of a row must have the same length.
    std::vector<std::string> endpoints;  // when parsed
    std::vector<bool> computers;
  } cases[] = {
      {"one computer",
       ProbeMatches("urn:uuid:p1", Match("urn:uuid:c1", computer, "http://10.0.0.2:5357/c1")),
       true,
       {"urn:uuid:c1"},
       {true}},
      {"a printer",
       ProbeMatches("urn:uuid:p1", Match("urn:uuid:c2", "wsdp:Device", "")),
       true,
       {"urn:uuid:c2"},
       {false}},
      {"types with another prefix",
       ProbeMatches("urn:uuid:p1",
                    "<wsd:ProbeMatch xmlns:w=\"http://schemas.microsoft.com/windows/pub/2005/07\">"
                    "<wsa:EndpointReference><wsa:Address>urn:uuid:c3</wsa:Address>"
                    "</wsa:EndpointReference><wsd:Types>w:Computer</wsd:Types></wsd:ProbeMatch>"),
       true,
       {"urn:uuid:c3"},
       {true}},
      {"Computer of a foreign namespace",
       ProbeMatches("urn:uuid:p1", Match("urn:uuid:c4", "wsdp:Computer", "")),
       true,
       {"urn:uuid:c4"},
       {false}},
      {"match without an endpoint",
       ProbeMatches("urn:uuid:p1", "<wsd:ProbeMatch><wsd:Types>pub:Computer</wsd:Types></wsd:ProbeMatch>"),
       true,
       {},
       {}},
      {"two matches",
       ProbeMatches("urn:uuid:p1", Match("urn:uuid:a", computer, "") + Match("urn:uuid:b", computer, "")),
       true,
       {"urn:uuid:a", "urn:uuid:b"},
       {true, true}},
      {"no relates-to", ProbeMatches("", Match("urn:uuid:c1", computer, "")), false, {}, {}},
      {"a probe, not an answer",
       Envelope("http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe", "urn:uuid:p1", "<wsd:Probe/>"),
       false,
       {},
       {}},
      {"not soap", "<Envelope><Header/><Body/></Envelope>", false, {}, {}},
      {"entity laden",
       "<!DOCTYPE x [<!ENTITY e \"e\">]>" + ProbeMatches("urn:uuid:p1", Match("&e;", computer, "")),
       false,
       {},
       {}},
      {"truncated", ProbeMatches("urn:uuid:p1", Match("urn:uuid:c1", computer, "")).substr(0, 200), false, {}, {}},
  };
  for (const auto& c : cases) {
    const auto answer = wsd::ParseAnswer(c.datagram);
    // This has to be an ASSERT, because the lines below read through the optional. Refused rows
    // end at the continue, so their empty lists are never compared.
    ASSERT_EQ(answer.has_value(), c.parsed) << c.name;
    if (!answer) continue;
    // Every row that parses must relate to urn:uuid:p1, since the expected id is fixed here and
    // not held in the table.
    EXPECT_EQ(answer->relatesTo, "urn:uuid:p1") << c.name;
    // A wrong count stops the test here, before matches[i] could index past the end.
    ASSERT_EQ(answer->matches.size(), c.endpoints.size()) << c.name;
    for (std::size_t i = 0; i < c.endpoints.size(); ++i) {
      EXPECT_EQ(answer->matches[i].endpoint, c.endpoints[i]) << c.name;
      EXPECT_EQ(answer->matches[i].computer, c.computers[i]) << c.name;
    }
  }
  // XAddrs is a list separated by blanks. The leading, doubled and trailing blanks here must yield
  // no empty entries, so exactly two addresses come out.
  const auto withAddresses =
      wsd::ParseAnswer(ProbeMatches("urn:uuid:p1", Match("urn:uuid:c1", computer, " http://a/x  http://b/y ")));
  ASSERT_TRUE(withAddresses);
  EXPECT_EQ(withAddresses->matches.at(0).xaddrs, (std::vector<std::string>{"http://a/x", "http://b/y"}));
}

// The text is read as a name, a slash, a kind, a colon and a group, with blanks around the whole
// dropped. An unknown kind such as Realm keeps the name but gives no group, whereas a missing name
// refuses the whole answer.
TEST(WsdAnswers, MetadataGivesNameAndGroup) {
  const struct {
    const char* name;
    std::string body;
    bool found;
    std::string computer, group;
    wsd::GroupKind kind;
  } cases[] = {
      {"workgroup", Metadata("urn:uuid:g", "WINPC7/Workgroup:ZEQTEST"), true, "WINPC7", "ZEQTEST",
       wsd::GroupKind::Workgroup},
      {"domain", Metadata("urn:uuid:g", " PC1/Domain:corp.example "), true, "PC1", "corp.example",
       wsd::GroupKind::Domain},
      {"not joined", Metadata("urn:uuid:g", "PC2/NotJoined"), true, "PC2", "", wsd::GroupKind::None},
      {"name alone", Metadata("urn:uuid:g", "PC3"), true, "PC3", "", wsd::GroupKind::None},
      {"unknown kind", Metadata("urn:uuid:g", "PC4/Realm:X"), true, "PC4", "", wsd::GroupKind::None},
      {"no name", Metadata("urn:uuid:g", "/Workgroup:ZEQTEST"), false, "", "", wsd::GroupKind::None},
      {"another message's answer", Metadata("urn:uuid:other", "PC5/Workgroup:W"), false, "", "", wsd::GroupKind::None},
      {"no computer element",
       Envelope("http://schemas.xmlsoap.org/ws/2004/09/transfer/GetResponse", "urn:uuid:g", "<wsx:Metadata/>"), false,
       "", "", wsd::GroupKind::None},
      {"oversized", Metadata("urn:uuid:g", "PC6/Workgroup:" + std::string(kMaxXmlBytes, 'W')), false, "", "",
       wsd::GroupKind::None},
  };
  for (const auto& c : cases) {
    // The second argument is the id of the request being answered. The row relating to
    // urn:uuid:other is otherwise well formed and is refused for its id alone.
    const auto id = wsd::ParseMetadata(c.body, "urn:uuid:g");
    ASSERT_EQ(id.has_value(), c.found) << c.name;
    if (!id) continue;
    EXPECT_EQ(id->name, c.computer) << c.name;
    EXPECT_EQ(id->group, c.group) << c.name;
    EXPECT_EQ(id->kind, c.kind) << c.name;
  }
}

TEST(WsdMessages, OurMessagesReadBackAndCarryTheirIds) {
  const std::string id = wsd::NewMessageId();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the id
  // begins with the prefix.
  EXPECT_EQ(id.rfind("urn:uuid:", 0), 0u) << id;
  // Answers are told apart by the id they relate to, so two calls must not give the same one.
  EXPECT_NE(id, wsd::NewMessageId());
  for (const std::string& m :
       {wsd::ProbeMessage(id), wsd::ResolveMessage(id, "urn:uuid:<x&y>"), wsd::GetMessage(id, "urn:uuid:e")}) {
    XmlElement root;
    // Reading our own messages back shows that they are well formed. An endpoint of
    // "urn:uuid:<x&y>" put in unescaped would break the resolve message here.
    ASSERT_EQ(ParseXml(m, root), XmlError::None) << m;
    EXPECT_NE(m.find("<wsa:MessageID>" + id + "</wsa:MessageID>"), std::string::npos) << m;
  }
  EXPECT_NE(wsd::ProbeMessage(id).find("<wsd:Types>wsdp:Device</wsd:Types>"), std::string::npos);
  // Parsing alone would not show that the endpoint survived, so its escaped form is looked for as
  // well.
  EXPECT_NE(wsd::ResolveMessage(id, "urn:uuid:<x&y>").find("urn:uuid:&lt;x&amp;y&gt;"), std::string::npos);
}

}  // namespace
}  // namespace outrig::platform
