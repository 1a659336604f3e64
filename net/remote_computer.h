#pragma once
// The shared queues of another computer, read from the spooler configuration
// file in its ZEQ share: what the network device page lists under the
// computer's item.

#include <string>
#include <vector>

namespace outrig {

namespace platform {
class Prompter;
}

// A queue item of the tree: the queue's name, image 1 for Plot and Engrave,
// 2 for Print; its item value 1 marks it as a queue.
struct QueueItem {
  std::string text;
  int image = 1;
  int value = 1;
};

// The shared devices of kind `kind` of `computer` ("\\NAME"). True when at
// least one shared device was found (also one of a type that gets no item).
// Messages (owned by `owner`, none without one): the ZEQ share cannot be read
// ("Failed to access a shared folder ZEQ on computer ..."), or it holds no
// shared device ("No shared queue found in computer ...").
bool ConnectToComputer(const std::string& kind, const std::string& computer, platform::Prompter* owner,
                       std::vector<QueueItem>& items);

// Whether Finish may be offered on a queue listed under the computer item
// `computerText`: only for a computer other than this one, the names compared
// exactly (a name typed in another case counts as another computer).
bool IsOtherComputer(const std::string& computerText);

// The network page's Finish on queue `queue` of the computer item
// `computerText` (plain name): `entry` becomes a remote device of that
// computer. Nothing is written: connecting it is the add's work.
struct DeviceEntry;
void FinishOnRemoteQueue(DeviceEntry& entry, const std::string& computerText, const std::string& queue);

// "\\NAME\ZEQ" and "\\NAME\ZEQ\ZEQ.ini".
std::string RemoteSpoolerShare(const std::string& computer);
std::string RemoteAccessTestFile(const std::string& computer);

}  // namespace outrig
