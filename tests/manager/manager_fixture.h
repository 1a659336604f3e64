#pragma once
// Shared by the operation tests: the registry sandbox, a device of this
// computer as the pages fill it in, and a share service that records.

#include <string>
#include <vector>

#include "config/ini/ini_engine.h"
#include "registry/device_registry.h"
#include "tests/support/registry_fixture.h"
#include "net/made_for_device.h"
#include "net/share_access.h"

namespace outrig::test {

// Shares as the name page's service makes and removes them, without Samba.
class RecordingShares final : public ShareAccess {
 public:
  bool Open(platform::Prompter*) override { return open = true; }
  bool IsOpen() const override { return open; }
  ShareLookup FindShare(const std::string&, std::string&) override { return ShareNameFree; }
  bool AddShare(const std::string& name, const std::string&) override {
    added.push_back(name);
    return true;
  }
  std::string MachineName() const override { return "TESTPC"; }
  void Close() override { open = false; }
  int CheckShareUnowned(const std::string&) override { return 0; }
  bool AddShareUnowned(const std::string& name, const std::string&) override {
    added.push_back(name);
    return true;
  }
  bool RemoveShare(const std::string& name) override {
    removed.push_back(name);
    return true;
  }
  bool RemoveShareUnowned(const std::string& name) override {
    removed.push_back(name);
    return true;
  }

  bool open = false;
  std::vector<std::string> added, removed;
};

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
