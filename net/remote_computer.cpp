#include "net/remote_computer.h"

#include <algorithm>

#include "net/net_api.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/prompter.h"
#include "registry/device_registry.h"
#include "registry/spooler_format.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

// Tree item texts hold at most this many characters.
constexpr std::size_t kMaxItemText = 255;

void Tell(platform::Prompter* owner, int textId, const std::string& computer) {
  if (!owner) return;
  platform::Question q;
  q.text = FormatText(textId, computer);
  q.caption = ShownText(text_id::kSharingQueue);
  q.buttons = platform::Buttons::Ok;
  owner->Ask(q);
}

// The image of a queue of `type`; 0 for a type that gets no item.
int ImageOfType(const std::string& type) {
  if (type == zeq::kPlot || type == zeq::kEngrave) return 1;
  if (type == zeq::kPrint) return 2;
  return 0;
}

// Whether `entry` is a device that `computer` ("\\PC7") shares itself: its
// DBFolderRemote names one share of that computer ("\\PC7\Cutter"), and
// its queue name is a plain name. Anything else ("\\PC7\..\..\etc", a share
// of another computer, a queue named like a path) is nothing this computer
// offers, whatever its file says.
bool SharedBy(const DeviceEntry& entry, const std::string& computer) {
  const std::string prefix = computer + "\\";
  const std::string& folder = entry.DBFolderRemote;
  if (folder.size() <= prefix.size() || !SameShareName(folder.substr(0, prefix.size()), prefix)) return false;
  if (!IsValidShareName(folder.substr(prefix.size()))) return false;
  return !entry.Queue.empty() && std::none_of(entry.Queue.begin(), entry.Queue.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || u < 0x20 || u == 0x7F;
  });
}

}  // namespace

std::string RemoteSpoolerShare(const std::string& computer) {
  return computer + "\\" + kSpoolerShareName;
}

std::string RemoteAccessTestFile(const std::string& computer) { return RemoteSpoolerShare(computer) + "\\ZEQ.ini"; }

bool IsOtherComputer(const std::string& computerText) {
  const std::string self = platform::ThisMachine().ComputerName();
  return !self.empty() && computerText != self;
}

void FinishOnRemoteQueue(DeviceEntry& entry, const std::string& computerText, const std::string& queue) {
  const std::string computer = computerText.empty() ? std::string() : NetworkComputerName(computerText);
  entry.Computer = PlainComputerName(computer);
  entry.Queue = queue;
  entry.IsRemote = true;
}

bool ConnectToComputer(const std::string& kind, const std::string& computer, platform::Prompter* owner,
                       std::vector<QueueItem>& items) {
  items.clear();
  const std::string folder = RemoteSpoolerShare(computer);
  if (!platform::Files().CanOpenForReading(RemoteAccessTestFile(computer))) {
    Tell(owner, text_id::kNoZeqShare, computer);
    return false;
  }

  std::vector<DeviceEntry> entries;
  {
    DeviceRegistry registry(folder, kind);
    Load(registry);
    registry.CopyDevices(entries);
  }

  bool found = false;
  for (const auto& entry : entries) {
    if (entry.IsRemote || !SharedBy(entry, computer)) continue;
    found = true;
    const int image = ImageOfType(entry.Type);
    if (image == 0) continue;
    items.push_back({entry.Queue.substr(0, kMaxItemText), image, 1});
  }
  if (!found) Tell(owner, text_id::kNoSharedQueue, computer);
  return found;
}

}  // namespace outrig
