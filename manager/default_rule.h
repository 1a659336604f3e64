#pragma once
// The default rule after a delete, the same for the device manager and
// `outrig remove`: when a delete leaves the list without a default device,
// the device that takes the deleted row's selection becomes the default,
// and the user is told which one it is.

#include "manager/device_operations.h"
#include "text/shown_text.h"

namespace outrig::manager {

// The row a delete of row `deleted` leaves selected among `left` rows: the
// same index when there is a row there, else the one before; -1 for none.
int RowAfterDelete(int deleted, int left);

// The device the device manager's list (the registry's devices in order,
// then those of computers that did not answer) selects once the device of
// registry index `deleted` is gone: the row RowAfterDelete names; null when
// none is left or that row is a device that could not be read now.
const DeviceEntry* DeviceAfterDelete(const DeviceRegistry& registry, int deleted);

// What the user is told when the default rule made `device` the default,
// UTF-8 as its pattern and values: "NAME is now the default device: WHY."
text::Phrase DefaultRuleNews(const DeviceEntry& device, DefaultOccasion occasion);

}  // namespace outrig::manager
