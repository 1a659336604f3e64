#pragma once
// A small, bounded XML reader for answers that come from other computers
// (WS-Discovery datagrams, metadata answers). The text is parsed by expat
// with namespaces resolved; a document type declaration, any entity other
// than the five predefined ones, a document larger than kMaxXmlBytes, deeper
// than kMaxXmlDepth or with more than kMaxXmlElements elements is refused
// whole, so a hostile answer costs a bounded amount of time and memory.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outrig::platform {

inline constexpr std::size_t kMaxXmlBytes = 64 * 1024;
inline constexpr int kMaxXmlDepth = 24;
inline constexpr std::size_t kMaxXmlElements = 2000;

struct XmlElement {
  std::string ns;    // namespace URI, empty when none
  std::string name;  // local name
  std::string text;  // the element's own character data
  // Prefixes declared on this element: {prefix, uri}; "" is the default.
  std::vector<std::pair<std::string, std::string>> prefixes;
  std::vector<std::unique_ptr<XmlElement>> children;
  const XmlElement* parent = nullptr;

  // The first child named ns:name, or null.
  const XmlElement* Child(std::string_view ns, std::string_view name) const;
  // The first element below this one (depth first) named ns:name, or null.
  const XmlElement* Find(std::string_view ns, std::string_view name) const;
  // The URI a prefix stands for here, or null when it is not declared.
  const std::string* NamespaceOf(std::string_view prefix) const;
  // Whether a text of qualified names ("wsdp:Device pub:Computer") holds
  // ns:name, its prefix resolved where this element stands.
  bool HasQName(std::string_view ns, std::string_view name) const;
};

enum class XmlError { None, TooLarge, Malformed, DocumentType, TooDeep, TooManyElements };

[[nodiscard]] XmlError ParseXml(std::string_view bytes, XmlElement& root);
const char* XmlErrorText(XmlError error);

}  // namespace outrig::platform
