#include "registry/spooler_format.h"

#include "registry/names.h"

namespace outrig::zeq {

std::string NetworkName(const std::string& computer) { return "\\\\" + computer; }

namespace {

void NetworkNameInto(std::string& out, std::string_view computer, std::string_view item) {
  out.reserve(computer.size() + item.size() + 3);
  out.assign("\\\\").append(computer).append(1, '\\').append(item);
}

}  // namespace

std::string NetworkName(const std::string& computer, const std::string& item) {
  std::string name;
  NetworkNameInto(name, computer, item);
  return name;
}

std::string QueueListing(const std::string& queue, const std::string& line) { return queue + " on " + line; }

std::string ComputerSection(const std::string& computer) { return NetworkName(computer); }

std::string DeviceSection(const std::string& computer, const std::string& queue) {
  return NetworkName(computer, queue);
}

void DeviceSectionInto(std::string& out, std::string_view computer, std::string_view queue) {
  NetworkNameInto(out, computer, queue);
}

std::string RemoteSpoolerFile(const std::string& computer) {
  if (computer.empty()) return {};
  return ComputerSection(computer) + "\\ZEQ\\Zeq.ini";
}

std::string DefaultSectionOf(const std::string& type) {
  struct KindDefault {
    const char* kind;
    const char* section;
  };
  static constexpr KindDefault kTable[] = {{kPlot, kDefault}, {kPrint, kDefaultPrinter}, {kEngrave, kDefaultEngrave}};
  for (const auto& row : kTable) {
    if (EqualsNoCase(type, row.kind)) return row.section;
  }
  return {};
}

}  // namespace outrig::zeq
