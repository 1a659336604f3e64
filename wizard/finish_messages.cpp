/*
 * Picks the text and its one argument for a failed add: the queue name, the spooler file, or
 * nothing for codes without a case of their own.
 */
#include "wizard/finish_messages.h"

#include "registry/device_registry.h"
#include "resources/string_table.h"

namespace outrig::wizard {

AddRefusal AddRefusalMessage(int n, const DeviceEntry& entry, const DeviceRegistry& registry) {
  switch (n) {
    case -2:
      return {text_id::kAlreadyExists, entry.Queue};
    case kAddNameRefused:
      return {text_id::kNameRefused, entry.Queue};
    case kAddWriteFailed:
      return {text_id::kNotWritten, registry.SpoolerFile};
    default:
      return {text_id::kRemoteFailed, {}};
  }
}

}  // namespace outrig::wizard
