#include "net/remote_computer.h"

#include <algorithm>
#include <optional>

#include "driver/comm_settings.h"
#include "net/net_api.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/network/network_cancel.h"
#include "platform/network/network_timeout.h"
#include "platform/network/smb_credentials.h"
#include "platform/machine/prompter.h"
#include "registry/device_registry.h"
#include "registry/names.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

// Tree item texts hold at most this many characters.
constexpr std::size_t kMaxItemText = 255;

ConnectOutcome OutcomeOf(platform::FileError error) {
  using platform::FileError;
  switch (error) {
    case FileError::NoSuchComputer:
      return ConnectOutcome::NoSuchComputer;
    case FileError::TimedOut:
      return ConnectOutcome::NoAnswer;
    case FileError::NotFound:
    case FileError::IsFolder:
      return ConnectOutcome::NoZeqShare;
    case FileError::AccessDenied:
      return ConnectOutcome::AccessRefused;
    case FileError::Cancelled:
      return ConnectOutcome::Stopped;
    case FileError::Unreachable:
      return ConnectOutcome::Unreachable;
    default:
      return ConnectOutcome::ReadFailed;
  }
}

std::string Seconds(std::chrono::milliseconds ms) {
  // Adding 50 rounds to the nearest tenth: 1250 ms gives 13 tenths and "1.3", while 2000 ms gives
  // 20 and plain "2".
  const long long tenths = (ms.count() + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

// The image of a queue of `type`; 0 for a type that gets no item.
int ImageOfType(const std::string& type) {
  if (type == zeq::kPlot || type == zeq::kEngrave) return 1;
  if (type == zeq::kPrint) return 2;
  return 0;
}

// Whether `entry` is a device that the computer reached as `computer`
// ("\\PC7", "\\127.0.0.1") shares itself: its DBFolderRemote names one share of
// that computer ("\\PC7\Cutter"), by the name it was reached by or by the
// name its own file gives it (`own`), and its queue name is a plain name.
// Anything else ("\\PC7\..\..\etc", a share of another computer, a queue
// named like a path) is nothing this computer offers, whatever its file
// says; the reason is given for a device that names a share at all.
std::optional<text::Phrase> NotSharedBy(const DeviceEntry& entry, const std::string& computer, const std::string& own) {
  const std::string& folder = entry.DBFolderRemote;
  const text::Phrase notItsShare{SHOWN_TEXT("Core", "its DBFolderRemote '%1' is not a share of computer %2"),
                                 {folder, computer}};
  auto shareOf = [&folder](const std::string& name) -> std::optional<std::string> {
    const std::string prefix = name + "\\";
    if (name.size() <= 2 || folder.size() <= prefix.size() || !SameShareName(folder.substr(0, prefix.size()), prefix))
      return std::nullopt;
    return folder.substr(prefix.size());
  };
  const bool ownDevice =
      own.empty() || EqualsNoCase(entry.Computer, own) || EqualsNoCase(NetworkComputerName(entry.Computer), computer);
  std::optional<std::string> share = shareOf(computer);
  if (!share && !own.empty()) share = shareOf(NetworkComputerName(own));
  if (!ownDevice || !share || !IsValidShareName(*share)) return notItsShare;
  const bool plainQueue = !entry.Queue.empty() && std::none_of(entry.Queue.begin(), entry.Queue.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || u < 0x20 || u == 0x7F;
  });
  if (!plainQueue) return text::Phrase{SHOWN_TEXT("Core", "its queue name '%1' is not a plain name"), {entry.Queue}};
  return std::nullopt;
}

// "Gerber", or "GTX 40 (driver Gerber)" when the driver is named otherwise.
text::Phrase DescriptionOf(const DeviceEntry& entry) {
  if (entry.DriverName.empty() || EqualsNoCase(entry.DriverName, entry.MachineModel))
    return {"%1", {entry.MachineModel}};
  if (entry.MachineModel.empty()) return {SHOWN_TEXT("Core", "driver %1"), {entry.DriverName}};
  return {SHOWN_TEXT("Core", "%1 (driver %2)"), {entry.MachineModel, entry.DriverName}};
}

// "COM1:", "TCP/IP 192.168.1.20:9100", "TCP/IP [fd00::7]:9100",
// "FILE: Plots on the server".
text::Phrase PortOf(const CommSettings& s) {
  const PortKind kind = PortKindOf(s.Line);
  if ((kind == PortKind::TcpIp || kind == PortKind::EthernetToParallel) && !s.TCPIPAddress.empty()) {
    const std::string address =
        s.TCPIPAddress.find(':') != std::string::npos ? "[" + s.TCPIPAddress + "]" : s.TCPIPAddress;
    if (s.TCPIPPort == 0) return {"%1 %2", {s.Line, address}};
    return {"%1 %2:%3", {s.Line, address, std::to_string(s.TCPIPPort)}};
  }
  if (kind == PortKind::File && !s.TargetDescription.empty()) return {"%1 %2", {s.Line, s.TargetDescription}};
  return {"%1", {s.Line}};
}

}  // namespace

std::string RemoteSpoolerShare(const std::string& computer) { return computer + "\\" + kSpoolerShareName; }

std::string RemoteAccessTestFile(const std::string& computer) { return RemoteSpoolerShare(computer) + "\\ZEQ.ini"; }

bool IsOtherComputer(const std::string& computerText) {
  const std::string self = platform::ThisMachine().ComputerName();
  // When this computer's own name is unknown the answer is false for every computer, since no
  // comparison is possible.
  return !self.empty() && computerText != self;
}

// Sets just the computer, the queue and the remote flag; the entry's other fields keep what the
// caller put there.
void FinishOnRemoteQueue(DeviceEntry& entry, const std::string& computerText, const std::string& queue) {
  const std::string computer = computerText.empty() ? std::string() : NetworkComputerName(computerText);
  entry.Computer = PlainComputerName(computer);
  entry.Queue = queue;
  entry.IsRemote = true;
}

std::string ConnectOutcomeText(ConnectOutcome outcome, const std::string& computer) {
  const std::string plain = PlainComputerName(computer);
  switch (outcome) {
    case ConnectOutcome::Found:
    case ConnectOutcome::Stopped:
      return {};
    case ConnectOutcome::NoSharedQueue:
      return FormatText(text_id::kNoSharedQueue, computer) + "\n\n" + ShownText(text_id::kNoSharedQueueHint);
    case ConnectOutcome::NoSuchComputer:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" + FormatText(text_id::kNoSuchComputer, plain);
    case ConnectOutcome::NoAnswer:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" +
             FormatText(text_id::kNoAnswer, Seconds(platform::NetworkTimeout()), platform::kNetworkTimeoutVariable);
    case ConnectOutcome::NoZeqShare:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" + ShownText(text_id::kNoZeqShareHint);
    case ConnectOutcome::AccessRefused:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" +
             FormatText(text_id::kAccessRefused, platform::CredentialsFilePath());
    case ConnectOutcome::Unreachable:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" + ShownText(text_id::kUnreachable);
    case ConnectOutcome::ReadFailed:
      return FormatText(text_id::kNoZeqShare, computer) + "\n\n" + ShownText(text_id::kReadFailed);
  }
  return {};
}

void TellConnectOutcome(platform::Prompter* owner, ConnectOutcome outcome, const std::string& computer) {
  const std::string text = ConnectOutcomeText(outcome, computer);
  // An empty text is how Found and Stopped stay silent.
  if (!owner || text.empty()) return;
  platform::Question q;
  q.text = text;
  q.caption = ShownText(text_id::kSharingQueue);
  q.buttons = platform::Buttons::Ok;
  q.icon = outcome == ConnectOutcome::NoSharedQueue ? platform::Icon::Information : platform::Icon::Warning;
  owner->Ask(q);
}

bool ConnectToComputer(const std::string& kind, const std::string& computer, platform::Prompter* owner,
                       std::vector<QueueItem>& items, std::vector<WithheldDevice>* notOffered) {
  const ConnectOutcome outcome = ReadSharedQueues(kind, computer, items, notOffered);
  TellConnectOutcome(owner, outcome, computer);
  return outcome == ConnectOutcome::Found;
}

ConnectOutcome ReadSharedQueues(const std::string& kind, const std::string& computer, std::vector<QueueItem>& items,
                                std::vector<WithheldDevice>* notOffered) {
  items.clear();
  if (notOffered) notOffered->clear();
  const std::string folder = RemoteSpoolerShare(computer);
  const platform::FileError access = platform::Files().CheckReadable(RemoteAccessTestFile(computer));
  if (access != platform::FileError::None) return OutcomeOf(access);

  std::vector<DeviceEntry> entries;
  std::vector<WithheldDevice> withheld;
  std::string own;
  std::string file;
  {
    DeviceRegistry registry(folder, kind);
    Load(registry);
    registry.CopyDevices(entries);
    withheld = std::move(registry.Withheld);
    own = registry.OwnComputer;
    file = registry.SpoolerFile;
  }

  bool found = false;
  for (const auto& entry : entries) {
    // Devices of yet another computer, and those not shared, are not this
    // computer's to offer: no reason is owed for them.
    if (entry.IsRemote || entry.DBFolderRemote.empty()) continue;
    if (std::optional<text::Phrase> why = NotSharedBy(entry, computer, own)) {
      withheld.push_back({entry.Computer, entry.Queue, std::move(*why)});
      continue;
    }
    found = true;
    const int image = ImageOfType(entry.Type);
    if (image == 0) continue;
    // The device section as the file names it: the entry was read from it.
    CommSettings settings;
    const bool read = ReadCommSettings(settings, zeq::DeviceSection(entry.Computer, entry.Queue), file);
    items.push_back({entry.Queue.substr(0, kMaxItemText), image, 1, DescriptionOf(entry),
                     read ? PortOf(settings) : text::Phrase{}});
  }
  // A stop during the read leaves what was read unknown: nothing is listed.
  if (const platform::CancelToken* stop = platform::CurrentNetworkCancel(); stop && stop->IsCancelled()) {
    items.clear();
    return ConnectOutcome::Stopped;
  }
  if (notOffered) *notOffered = std::move(withheld);
  return found ? ConnectOutcome::Found : ConnectOutcome::NoSharedQueue;
}

}  // namespace outrig
