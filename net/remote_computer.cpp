#include "net/remote_computer.h"

#include "net/net_api.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/prompter.h"
#include "registry/device_definition.h"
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
  q.caption = LoadText(text_id::kSharingQueue);
  q.buttons = platform::Buttons::Ok;
  owner->Ask(q);
}

// The image of a queue of `type`; 0 for a type that gets no item.
int ImageOfType(const std::string& type) {
  if (type == zeq::kPlot || type == zeq::kEngrave) return 1;
  if (type == zeq::kPrint) return 2;
  return 0;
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

void FinishOnRemoteQueue(DeviceEntry& entry, const std::string& computerText, const std::string& queue,
                         const std::string& targetFile) {
  const std::string computer = computerText.empty() ? std::string() : NetworkComputerName(computerText);
  entry.Computer = PlainComputerName(computer);
  entry.Queue = queue;
  entry.IsRemote = true;
  DeviceDefinition definition(queue, computer);
  if (!targetFile.empty()) definition.TargetFile = targetFile;
  ReadDefinition(definition);
  WriteDefinition(definition);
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
    if (entry.IsRemote || entry.DBFolderRemote.empty()) continue;
    found = true;
    const int image = ImageOfType(entry.Type);
    if (image == 0) continue;
    items.push_back({entry.Queue.substr(0, kMaxItemText), image, 1});
  }
  if (!found) Tell(owner, text_id::kNoSharedQueue, computer);
  return found;
}

}  // namespace outrig
