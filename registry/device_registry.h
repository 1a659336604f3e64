#pragma once
// Device records, the device list of one kind from one spooler configuration
// file, and the operations that load it and keep it in step with the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "registry/spooler_format.h"
#include "text/shown_text.h"

namespace outrig {

namespace platform {
class Prompter;
}
struct CommSettings;
class ProfileFile;

struct DeviceEntry {
  // The server choice: set by the communication page, consumed by WriteDevice.
  std::string CustomServer;
  // The stored fields.
  std::string Type;
  std::string RipQueue;
  std::string Queue;
  std::string DBFolder;
  std::string DriverName;
  std::string MachineModel;
  std::string Computer;
  std::string DBFolderRemote;
  std::string ModelPath;
  bool IsDefault = false;
  bool IsRemote = false;
  std::int32_t UseGerberServer = 0;
  std::int32_t UseVantJetServer = 0;
  std::int32_t UseLectraServer = 0;
  std::int32_t UseRawPrintServer = 0;
  std::int32_t UseCustomServer = 0;

  explicit DeviceEntry(std::string type = {});
  DeviceEntry(std::string queue, std::string dbFolder, std::string dbFolderRemote, std::string driverName,
              std::string machineModel, std::string modelPath, bool isDefault, std::string computer, bool isRemote,
              std::string ripQueue, std::string type);
  DeviceEntry(std::string computer, std::string queue, bool isDefault, bool isRemote, std::string type);
  // Copying takes the stored fields only: the copy's server choice is empty.
  DeviceEntry(const DeviceEntry& other);
  // Assignment takes the stored fields only: the target keeps its server choice.
  DeviceEntry& operator=(const DeviceEntry& other);
  // The same as the copies, taking the texts' storage instead of copying it:
  // a list of thousands grows or is reordered without copying every text.
  DeviceEntry(DeviceEntry&& other) noexcept;
  DeviceEntry& operator=(DeviceEntry&& other) noexcept;

  // All eleven stored fields equal, texts compared exactly.
  bool operator==(const DeviceEntry& other) const;

  // Its queue, or "\\COMPUTER\QUEUE" when it has a computer.
  std::string DisplayName() const;
};

// A device that a file lists and the registry does not offer, with the
// reason: a value that would be used unsafely here, a device that its own
// computer's file no longer holds whole. Values are file bytes.
struct WithheldDevice {
  std::string Computer;
  std::string Queue;
  text::Phrase Reason;
};

// The levels of change a registry reports to the output spooler, the highest
// one made: communication settings written, devices added or removed.
inline constexpr int kCommSettingsChanged = 1;
inline constexpr int kDevicesChanged = 4;

// The generic driver's entry, the one device that stands for the file's
// [Generic Driver] section: its queue is the section's name (zeq::kGenericDriver,
// which the device manager's string table spells the same), exactly.
bool IsGenericDriverEntry(const DeviceEntry& device);

class DeviceRegistry {
 public:
  // The local registry: its file is the local spooler configuration file.
  explicit DeviceRegistry(const std::string& kind);
  // A registry for another folder (another computer's shared spooler folder):
  // its file is `folder` + separator + "Zeq.ini".
  DeviceRegistry(const std::string& folder, const std::string& kind);
  ~DeviceRegistry();
  DeviceRegistry(const DeviceRegistry&) = delete;
  DeviceRegistry& operator=(const DeviceRegistry&) = delete;

  int DeviceCount() const;
  int SetCurrentIndex(int index);
  // `computer` null: any computer.
  int FindAndSelect(const std::string& queue, const std::string* computer);
  bool Contains(const DeviceEntry& entry) const;
  bool HasLocalQueue(const std::string& name) const;
  int CopyDevices(std::vector<DeviceEntry>& out) const;
  // The entry at CurrentIndex, or null.
  DeviceEntry* CurrentEntry();

  const DeviceEntry* GetDefaultEntry() const;
  void SetDefaultEntry(const DeviceEntry& entry);
  void ClearDefaultEntry();

  void RaiseChangeLevel(int level);
  int GetChangeLevel() const;

  std::int32_t RipLayout = 0;
  std::string Kind;
  std::string SpoolerFile;
  std::string DriverFolder;
  std::string QueueRoot;
  std::string PrintFolder;
  std::unique_ptr<DeviceEntry> DefaultEntry;
  std::vector<DeviceEntry> Entries;
  std::unique_ptr<CommSettings> Settings;  // the properties' record, made on first use
  std::int32_t ChangeLevel = 0;
  std::vector<std::string> UnreachableComputers;
  // Devices listed and not offered, each with its reason; a computer that
  // could not be read at all is in UnreachableComputers instead.
  std::vector<WithheldDevice> Withheld;
  // Of a registry of another computer's folder: the computer its file names
  // as its own (the Computers key whose value is "Local"), however that
  // computer was reached (a name, an address, a DNS name).
  std::string OwnComputer;
  std::int32_t CurrentIndex = -1;
  // Set by Load when the file exists but cannot be read (a folder, a pipe,
  // no permission, a refused link); the registry then stays empty, so that
  // nothing is shown or written as if the file were empty.
  platform::FileError FileProblem = platform::FileError::None;
};

// Loading.
int Load(DeviceRegistry& registry);
// Fails also when a value of the device would be used unsafely here (see
// IsSafeValue; `refusedForNames` then true). `why`, when given, receives the
// reason of any failure of a computer that answered.
[[nodiscard]] bool LoadRemoteDevice(DeviceRegistry& registry, DeviceEntry& entry, bool* refusedForNames = nullptr,
                                    text::Phrase* why = nullptr);
bool AddGenericDriverEntry(DeviceRegistry& registry);
std::string RemoteSpoolerFilePath(const DeviceEntry& entry);
// The device section of `queue` in `file`, the file of the computer reached
// as `computer`: "\\COMPUTER\QUEUE" when the file holds it, else the one
// under the name the file gives its own computer, so that a computer reached
// by its address or DNS name is read as its own file names it.
std::string PeerDeviceSection(const ProfileFile& file, const std::string& computer, const std::string& queue);
// The name `file` gives its own computer; "" for none.
std::string OwnComputerOf(const ProfileFile& file);

// Saving, defaults and removal. Each operation writes the file once, all of
// its keys together or none of them (a killed process leaves no half device):
// `file`, the registry's own file as the caller opened it, inside the
// caller's update when there is one.

// AddDevice's refusals beside -1 (the remote device could not be read),
// -2 (it is listed already) and -3 (the registry has no kind):
// a queue, computer or RIP queue name the file cannot hold faithfully
// (see IsStorableDeviceName); nothing was written.
inline constexpr int kAddNameRefused = -4;
// The spooler configuration file could not be written; nothing changed.
inline constexpr int kAddWriteFailed = -5;
// RemoveDevice: the file could not be written; file and list unchanged.
inline constexpr int kRemoveFailed = -1;
// SetDefault: the file could not be written; file and list unchanged.
inline constexpr int kSetDefaultFailed = -2;
// OfferComputerRemoval: the removal of a computer could not be written.
inline constexpr int kRemovalFailed = -1;

// The device count after the add, or a refusal (negative, the list unchanged).
[[nodiscard]] int AddDevice(DeviceRegistry& registry, DeviceEntry& entry);
// False when a name cannot be stored or the file cannot be written; then
// nothing of the device was written.
[[nodiscard]] bool WriteDevice(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& entry);
// The server choice that writes `server` again: a loaded entry carries no
// choice, and one written without it would get the standard server.
void TakeStoredServer(DeviceEntry& entry, const std::string& server);
// The device count after the removal, or kRemoveFailed.
[[nodiscard]] int RemoveDevice(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& entry);
// The index of the device that was the default before (-1: none), the
// device's own index when it was the default already, or kSetDefaultFailed.
[[nodiscard]] int SetDefault(const ProfileFile& file, DeviceRegistry& registry, const DeviceEntry& entry);
// `owner` asks the questions; null asks nothing and removes nothing.
// 0: no computer was unreachable; 1: asked; kRemovalFailed: a removal the
// user chose could not be written (that computer stays whole). `removed`,
// when given, gets the computers whose removal was written.
[[nodiscard]] int OfferComputerRemoval(DeviceRegistry& registry, platform::Prompter* owner,
                                       std::vector<std::string>* removed = nullptr);
[[nodiscard]] bool MarkShared(DeviceRegistry& registry, const std::string& section);

// The writability guard for the registry's own file.
[[nodiscard]] bool CheckSpoolerFileWritable(const DeviceRegistry& registry, platform::Prompter* owner);

// Copies the definition keys of `queue` from the computer `root` ("\\NAME")
// into the local spooler configuration file; false when nothing was written
// (a name the file cannot hold, or the file could not be written).
[[nodiscard]] bool CopyDeviceDefinition(const std::string& queue, const std::string& root);

}  // namespace outrig
