#include "registry/names.h"

#include "config/folders.h"
#include "registry/spooler_format.h"

namespace outrig {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string DriverFolderOfKind(const std::string& kind) {
  if (EqualsNoCase(kind, zeq::kPlot) || EqualsNoCase(kind, zeq::kPrint)) return CommDriversFolder();
  if (EqualsNoCase(kind, zeq::kEngrave)) return EngraveDriversFolder();
  return {};
}

}  // namespace outrig
