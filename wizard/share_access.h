#pragma once
// The share service as the name page uses it: the page's own holder (open
// while the page lives) and, for the spooler folder, a service of its own.
// NetShareAccess is the real one; tests give a fake.

#include <memory>
#include <string>

#include "net/net_api.h"

namespace outrig::platform {
class Prompter;
}

namespace outrig::wizard {

class ShareAccess {
 public:
  virtual ~ShareAccess() = default;
  virtual bool Open(platform::Prompter* owner) = 0;
  virtual bool IsOpen() const = 0;
  virtual ShareLookup FindShare(const std::string& folder, std::string& shareName) = 0;
  virtual bool AddShare(const std::string& shareName, const std::string& folder) = 0;
  virtual std::string MachineName() const = 0;
  virtual void Close() = 0;
  // Through a service of its own. A failure to share the spooler folder is
  // still told to the page's owner: left untold, peers would find no ZEQ
  // share and nobody would know why.
  virtual int CheckShareUnowned(const std::string& folder) = 0;
  virtual bool AddShareUnowned(const std::string& shareName, const std::string& folder) = 0;
  // Take back a share this page added (a device that could not be added).
  virtual bool RemoveShare(const std::string& shareName) = 0;
  virtual bool RemoveShareUnowned(const std::string& shareName) = 0;
};

class NetShareAccess : public ShareAccess {
 public:
  bool Open(platform::Prompter* owner) override {
    owner_ = owner;
    return holder_.OpenService(owner);
  }
  bool IsOpen() const override { return holder_.IsOpen(); }
  ShareLookup FindShare(const std::string& folder, std::string& shareName) override {
    return holder_.FindShare(folder, shareName);
  }
  bool AddShare(const std::string& shareName, const std::string& folder) override {
    return holder_.AddShare(shareName, folder);
  }
  std::string MachineName() const override { return holder_.GetMachineName(); }
  void Close() override { holder_.CloseService(); }
  int CheckShareUnowned(const std::string& folder) override { return CAPINetWIN_NT().CheckShare(folder); }
  bool AddShareUnowned(const std::string& shareName, const std::string& folder) override {
    return CAPINetWIN_NT(owner_).AddShare(shareName, folder);
  }
  bool RemoveShare(const std::string& shareName) override { return holder_.DeleteShare(shareName); }
  bool RemoveShareUnowned(const std::string& shareName) override {
    return CAPINetWIN_NT(owner_).DeleteShare(shareName);
  }

 private:
  CAPINetworkInterface holder_;
  platform::Prompter* owner_ = nullptr;
};

}  // namespace outrig::wizard
