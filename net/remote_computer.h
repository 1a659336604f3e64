#pragma once
// The shared queues of another computer, read from the spooler configuration
// file in its ZEQ share: what the network device page lists under the
// computer's item.

#include <string>
#include <vector>

#include "registry/device_registry.h"

namespace outrig {

namespace platform {
class Prompter;
}

// A queue item of the tree: the queue's name, image 1 for Plot and Engrave,
// 2 for Print; its item value 1 marks it as a queue. What the page shows of
// the chosen queue comes from the same file: its model (and driver, where
// that says more) and the port its computer drives it on, with the address
// of a network target. Values are the file's bytes.
struct QueueItem {
  std::string text;
  int image = 1;
  int value = 1;
  text::Phrase description;
  text::Phrase port;
};

// What reading another computer's shared queues came to.
enum class ConnectOutcome {
  Found,           // at least one shared device (also one of a type that gets no item)
  NoSharedQueue,   // the file was read and shares no device
  NoSuchComputer,  // no computer answers to the name
  NoAnswer,        // the computer did not answer within the time-out
  NoZeqShare,      // the computer answered; it has no ZEQ share or no ZEQ.ini in it
  AccessRefused,   // the ZEQ share refused this user
  Unreachable,     // refused or unroutable connection
  ReadFailed,      // any other failure (a damaged or oversized file, a broken connection)
  Stopped,         // the thread's NetworkCancelScope was cancelled
};

// The shared devices of kind `kind` of `computer` ("\\NAME"), without any
// message: safe to run on a worker thread that no other thread's profile
// use interleaves with. Its network calls end at once when the thread's
// NetworkCancelScope is cancelled; the result is then Stopped and `items`
// is empty.
// `notOffered`, when given, receives every shared device of the computer
// that is not listed, each with its reason (a value that would be used
// unsafely here, a share that is not the computer's own).
[[nodiscard]] ConnectOutcome ReadSharedQueues(const std::string& kind, const std::string& computer,
                                              std::vector<QueueItem>& items,
                                              std::vector<WithheldDevice>* notOffered = nullptr);

// The message for an outcome other than Found and Stopped, owned by
// `owner` (none without one): "Failed to access a shared folder ZEQ on
// computer ..." or "No shared queue found in computer ...", each followed by
// what happened and what to do about it.
void TellConnectOutcome(platform::Prompter* owner, ConnectOutcome outcome, const std::string& computer);
// The text of that message.
std::string ConnectOutcomeText(ConnectOutcome outcome, const std::string& computer);

// ReadSharedQueues, then TellConnectOutcome; true when Found.
bool ConnectToComputer(const std::string& kind, const std::string& computer, platform::Prompter* owner,
                       std::vector<QueueItem>& items, std::vector<WithheldDevice>* notOffered = nullptr);

// Whether Finish may be offered on a queue listed under the computer item
// `computerText`: only for a computer other than this one, the names compared
// exactly (a name typed in another case counts as another computer).
bool IsOtherComputer(const std::string& computerText);

// The network page's Finish on queue `queue` of the computer item
// `computerText` (plain name): `entry` becomes a remote device of that
// computer. Nothing is written: connecting it is the add's work.
void FinishOnRemoteQueue(DeviceEntry& entry, const std::string& computerText, const std::string& queue);

// "\\NAME\ZEQ" and "\\NAME\ZEQ\ZEQ.ini".
std::string RemoteSpoolerShare(const std::string& computer);
std::string RemoteAccessTestFile(const std::string& computer);

}  // namespace outrig
