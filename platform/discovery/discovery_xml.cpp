/*
 * Turns an XML text of limited size into a tree of XmlElement nodes with expat, and searches that
 * tree by namespace and local name. ParseXml feeds expat the whole text at once; the handlers
 * share one ParseState, whose `current` moves down at a start tag and back up at an end tag.
 * Namespace declarations are kept on the elements because prefixes also occur inside text, where
 * expat does not expand them and HasQName has to. The first error a handler raises stops the
 * parser, and a failed parse leaves the root empty.
 */
#include "platform/discovery/discovery_xml.h"

#include <expat.h>

#include <limits>

namespace outrig::platform {
namespace {

// Expat joins a namespace URI and a local name with this character, which
// no URI or name can hold.
constexpr char kSeparator = '\x01';

// What the handlers share during one parse. `current` is the innermost open element, null before
// the root opens and after it closes.
struct ParseState {
  XML_Parser parser = nullptr;
  XmlElement* root = nullptr;
  XmlElement* current = nullptr;
  int depth = 0;
  std::size_t elements = 0;
  // Expat reports an element's namespace declarations before its start tag, so they wait here for
  // OnStart to attach them.
  std::vector<std::pair<std::string, std::string>> pendingPrefixes;
  XmlError error = XmlError::None;

  // Keeps the first error. Expat may still make some calls after a stop, which is why the element
  // and text handlers test `error` first; XML_FALSE makes the stop final.
  void Fail(XmlError e) {
    if (error == XmlError::None) error = e;
    XML_StopParser(parser, XML_FALSE);
  }
};

// "urn:a", the separator and "Body" become ns "urn:a" and name "Body"; a name in no namespace has
// no separator and leaves ns empty.
void SplitName(const char* full, XmlElement& e) {
  const std::string_view n(full);
  const auto cut = n.find(kSeparator);
  if (cut == std::string_view::npos) {
    e.name = std::string(n);
  } else {
    e.ns = std::string(n.substr(0, cut));
    e.name = std::string(n.substr(cut + 1));
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char**) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.error != XmlError::None) return;
  // Counted before the comparison, so a depth of exactly kMaxXmlDepth is still accepted.
  if (++s.depth > kMaxXmlDepth) return s.Fail(XmlError::TooDeep);
  if (++s.elements > kMaxXmlElements) return s.Fail(XmlError::TooManyElements);
  XmlElement* e = nullptr;
  if (!s.current) {
    // The outermost element is the caller's own object. Its children keep its address as their
    // parent, so it must stay in place while prefixes are looked up.
    e = s.root;
  } else {
    // Each child is allocated on its own, so `current` and the parent pointers stay valid when the
    // vector grows.
    s.current->children.push_back(std::make_unique<XmlElement>());
    e = s.current->children.back().get();
    e->parent = s.current;
  }
  SplitName(name, *e);
  e->prefixes = std::move(s.pendingPrefixes);
  s.pendingPrefixes.clear();
  s.current = e;
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.error != XmlError::None || !s.current) return;
  --s.depth;
  // The parent is const for readers of the tree, but the nodes were created mutable. The root has
  // no parent, so closing it sets `current` to null.
  s.current = const_cast<XmlElement*>(s.current->parent);
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.error != XmlError::None || !s.current || length <= 0) return;
  // Expat may deliver one run of text in several calls, so it is appended. Text around a child is
  // joined: "a<x/>b" gives "ab".
  s.current->text.append(text, static_cast<std::size_t>(length));
}

void XMLCALL OnNamespace(void* data, const XML_Char* prefix, const XML_Char* uri) {
  auto& s = *static_cast<ParseState*>(data);
  // A null prefix is the default namespace and a null URI its removal; both are stored as empty
  // strings, so a removal hides an outer declaration too.
  s.pendingPrefixes.emplace_back(prefix ? prefix : "", uri ? uri : "");
}

// Stops at the start of a document type, before entities declared in it could be expanded.
void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<ParseState*>(data)->Fail(XmlError::DocumentType);
}

void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
  static_cast<ParseState*>(data)->Fail(XmlError::DocumentType);
}

// Owns the expat handle, hence no copies, which would free it twice. The handle is null if expat
// could not create it.
class Parser {
 public:
  Parser() : p_(XML_ParserCreateNS("UTF-8", kSeparator)) {}
  ~Parser() {
    if (p_) XML_ParserFree(p_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  XML_Parser get() const { return p_; }

 private:
  XML_Parser p_;
};

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view wantNs, std::string_view wantName) const {
  for (const auto& c : children) {
    if (c->ns == wantNs && c->name == wantName) return c.get();
  }
  return nullptr;
}

// Depth first in document order, without testing this element itself: a match deep inside an
// earlier child wins over a later direct child.
const XmlElement* XmlElement::Find(std::string_view wantNs, std::string_view wantName) const {
  for (const auto& c : children) {
    if (c->ns == wantNs && c->name == wantName) return c.get();
    if (const XmlElement* below = c->Find(wantNs, wantName)) return below;
  }
  return nullptr;
}

const std::string* XmlElement::NamespaceOf(std::string_view prefix) const {
  // Goes from the element outwards, so the nearest declaration of a prefix wins.
  for (const XmlElement* e = this; e; e = e->parent) {
    for (const auto& [p, uri] : e->prefixes) {
      if (p == prefix) return &uri;
    }
  }
  return nullptr;
}

// Reads the text as a blank-separated list of names. In "wsdp:Device pub:Computer" the second
// token splits into "pub" and "Computer", and "pub" is looked up from this element outwards. An
// undeclared prefix never matches.
bool XmlElement::HasQName(std::string_view wantNs, std::string_view wantName) const {
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto start = rest.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t\r\n");
    const std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    const auto colon = token.find(':');
    // A token without a colon gets the empty prefix, under which the default namespace is stored.
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : token.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? token : token.substr(colon + 1);
    if (local != wantName) continue;
    const std::string* uri = NamespaceOf(prefix);
    if (uri && *uri == wantNs) return true;
  }
  return false;
}

XmlError ParseXml(std::string_view bytes, XmlElement& root) {
  // Clears whatever an earlier parse left, also for the early returns.
  root = XmlElement();
  if (bytes.size() > kMaxXmlBytes) return XmlError::TooLarge;
  if (Trim(bytes).empty()) return XmlError::Malformed;
  Parser parser;
  if (!parser.get()) return XmlError::Malformed;
  ParseState state;
  state.parser = parser.get();
  state.root = &root;
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartNamespaceDeclHandler(parser.get(), OnNamespace);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDecl);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  // Expat takes the length as an int, so the size limit must fit one for the cast below.
  static_assert(kMaxXmlBytes < static_cast<std::size_t>(std::numeric_limits<int>::max()));
  // XML_TRUE marks this as the last piece, so an element left open is an error.
  const auto status = XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  // Tested before the status, because a stopped parser also reports failure and the actual reason
  // would be lost as Malformed.
  if (state.error != XmlError::None) {
    root = XmlElement();
    return state.error;
  }
  if (status != XML_STATUS_OK || state.elements == 0) {
    root = XmlElement();
    return XmlError::Malformed;
  }
  return XmlError::None;
}

const char* XmlErrorText(XmlError error) {
  switch (error) {
    case XmlError::None:
      return "no error";
    case XmlError::TooLarge:
      return "the document is too large";
    case XmlError::Malformed:
      return "the document is not well-formed XML";
    case XmlError::DocumentType:
      return "the document declares a document type or entities";
    case XmlError::TooDeep:
      return "the document nests too deeply";
    case XmlError::TooManyElements:
      return "the document has too many elements";
  }
  // Reached only by a value outside the enumerators above.
  return "unknown error";
}

}  // namespace outrig::platform
