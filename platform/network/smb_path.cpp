#include "platform/network/smb_path.h"

#include <vector>

#include "text/cp1252.h"

namespace outrig::platform {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// One path component, converted to UTF-8 and percent-encoded so that no
// character of a name can be read as URL syntax (user@, :port, %).
std::string EncodeComponent(const std::string& component) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Each UTF-8 byte is escaped by itself: 'é' is E9 in Windows-1252, C3 A9 in UTF-8 and "%C3%A9"
  // in the URL. The unsigned type keeps c >> 4 within 0 to 15.
  for (unsigned char c : text::Cp1252ToUtf8(component)) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

bool UsableComponent(const std::string& c) {
  if (c.empty() || c == "." || c == "..") return false;
  for (unsigned char ch : c) {
    if (ch < 0x20 || ch == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::optional<SmbLocation> ParseNetworkPath(const std::string& path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return std::nullopt;
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 2; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // One trailing separator ("\\PC7\ZEQ\") names the same thing as none.
  if (!current.empty() || parts.empty()) parts.push_back(current);
  // A doubled separator leaves an empty part that fails here, so "\\PC7\\ZEQ" is refused.
  for (const auto& p : parts) {
    if (!UsableComponent(p)) return std::nullopt;
  }
  SmbLocation where;
  where.server = parts[0];
  if (parts.size() > 1) where.share = parts[1];
  // Parts are joined with backslashes even where the path used '/', because SmbUrl splits rest on
  // backslashes alone.
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (i > 2) where.rest += '\\';
    where.rest += parts[i];
  }
  return where;
}

std::string SmbUrl(const SmbLocation& where) {
  std::string url = "smb://";
  if (where.server.empty()) return url;
  url += EncodeComponent(where.server);
  if (where.share.empty()) return url;
  url += '/';
  url += EncodeComponent(where.share);
  std::string component;
  // Running one step past the end sends the last component through the same branch: "folder\file"
  // adds "/folder" and then "/file".
  for (std::size_t i = 0; i <= where.rest.size(); ++i) {
    if (i == where.rest.size() || where.rest[i] == '\\') {
      if (!component.empty()) url += '/' + EncodeComponent(component);
      component.clear();
    } else {
      component += where.rest[i];
    }
  }
  return url;
}

std::string SmbWorkgroupUrl(const std::string& workgroup) { return "smb://" + EncodeComponent(workgroup); }

}  // namespace outrig::platform
