#include "registry/device_registry.h"
#include "registry/spooler_format.h"

#include <tuple>
#include <utility>

namespace outrig {
namespace {

// The eleven stored fields, as references; `E` is const or not.
template <typename E>
auto StoredFields(E& e) {
  return std::tie(e.Type, e.RipQueue, e.Queue, e.DBFolder, e.DriverName, e.MachineModel, e.Computer, e.DBFolderRemote,
                  e.ModelPath, e.IsDefault, e.IsRemote);
}

// The same fields as rvalues, for an assignment that moves them.
auto MovedStoredFields(DeviceEntry& e) {
  return std::apply([](auto&... field) { return std::forward_as_tuple(std::move(field)...); }, StoredFields(e));
}

}  // namespace

DeviceEntry::DeviceEntry(std::string type) : Type(std::move(type)) {}

DeviceEntry::DeviceEntry(std::string queue, std::string dbFolder, std::string dbFolderRemote, std::string driverName,
                         std::string machineModel, std::string modelPath, bool isDefault, std::string computer,
                         bool isRemote, std::string ripQueue, std::string type)
    : Type(std::move(type)),
      RipQueue(std::move(ripQueue)),
      Queue(std::move(queue)),
      DBFolder(std::move(dbFolder)),
      DriverName(std::move(driverName)),
      MachineModel(std::move(machineModel)),
      Computer(std::move(computer)),
      DBFolderRemote(std::move(dbFolderRemote)),
      ModelPath(std::move(modelPath)),
      IsDefault(isDefault),
      IsRemote(isRemote) {}

DeviceEntry::DeviceEntry(std::string computer, std::string queue, bool isDefault, bool isRemote, std::string type)
    : Type(std::move(type)),
      Queue(std::move(queue)),
      Computer(std::move(computer)),
      IsDefault(isDefault),
      IsRemote(isRemote) {}

// Declaring this copy leaves the type without a move, so std::move on an entry, or a growing
// vector, copies by these rules too.
DeviceEntry::DeviceEntry(const DeviceEntry& other) { StoredFields(*this) = StoredFields(other); }

DeviceEntry& DeviceEntry::operator=(const DeviceEntry& other) {
  if (this != &other) StoredFields(*this) = StoredFields(other);
  return *this;
}

DeviceEntry::DeviceEntry(DeviceEntry&& other) noexcept { StoredFields(*this) = MovedStoredFields(other); }

DeviceEntry& DeviceEntry::operator=(DeviceEntry&& other) noexcept {
  if (this != &other) StoredFields(*this) = MovedStoredFields(other);
  return *this;
}

bool DeviceEntry::operator==(const DeviceEntry& other) const { return StoredFields(*this) == StoredFields(other); }

std::string DeviceEntry::DisplayName() const {
  if (Computer.empty()) return Queue;
  return zeq::NetworkName(Computer, Queue);
}

bool IsGenericDriverEntry(const DeviceEntry& device) { return device.Queue == zeq::kGenericDriver; }

}  // namespace outrig
