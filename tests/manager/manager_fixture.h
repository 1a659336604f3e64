#pragma once
// Shared by the operation tests: the registry sandbox, a device of this
// computer as the pages fill it in, and a share service that records
// (tests/support/fake_shares.h).

#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "registry/device_registry.h"
#include "tests/support/fake_shares.h"
#include "tests/support/registry_fixture.h"
#include "net/made_for_device.h"
#include "net/share_access.h"

namespace outrig::test {

class ManagerTest : public RegistryTest {
 protected:
  static DeviceEntry NewLocal(const std::string& queue, const std::string& folder) {
    DeviceEntry e("Plot");
    e.Queue = queue;
    e.Computer = "TESTPC";
    e.DBFolder = folder;
    e.DriverName = "Others";
    e.MachineModel = "Plotters";
    return e;
  }
  std::string ValueOf(const std::string& section, const std::string& key) const {
    std::vector<char> buffer(1024);
    const std::size_t n =
        ini::GetString(section.c_str(), key.c_str(), "(none)", buffer.data(), buffer.size(), SpoolerFile());
    return std::string(buffer.data(), n);
  }
};

}  // namespace outrig::test
