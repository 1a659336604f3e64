#pragma once
// The share service as the name page uses it: the page's own holder (readied
// by Open, usable while the page lives) and, for the spooler folder, a
// service of its own. NetShareAccess is the real one; tests give a fake.

#include <memory>
#include <string>

#include "net/net_api.h"

namespace outrig::platform {
class Prompter;
}

namespace outrig {

class ShareAccess {
 public:
  virtual ~ShareAccess() = default;
  // Readies the service, whose messages go to `owner`.
  virtual bool Open(platform::Prompter* owner) = 0;
  // Whether folders can be shared through it (which may open it first).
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

// Opens the service on its first use, not when the page opens it: asking
// whether this computer can share folders runs Samba's "net usershare", which
// a device added without a share has no need of. The owner, when the service
// is unavailable, is told on that first use.
class NetShareAccess : public ShareAccess {
 public:
  bool Open(platform::Prompter* owner) override {
    owner_ = owner;
    opened_ = false;
    return true;
  }
  bool IsOpen() const override { return Service() != nullptr; }
  ShareLookup FindShare(const std::string& folder, std::string& shareName) override {
    CAPINetworkInterface* service = Service();
    return service != nullptr ? service->FindShare(folder, shareName) : ShareLookupFailed;
  }
  bool AddShare(const std::string& shareName, const std::string& folder) override {
    CAPINetworkInterface* service = Service();
    return service != nullptr && service->AddShare(shareName, folder);
  }
  // Needs no open service: the holder falls back to the machine's name.
  std::string MachineName() const override { return holder_.GetMachineName(); }
  // Closed stays closed until the next Open.
  void Close() override {
    holder_.CloseService();
    opened_ = true;
  }
  int CheckShareUnowned(const std::string& folder) override { return CAPINetWIN_NT().CheckShare(folder); }
  bool AddShareUnowned(const std::string& shareName, const std::string& folder) override {
    return CAPINetWIN_NT(owner_).AddShare(shareName, folder);
  }
  bool RemoveShare(const std::string& shareName) override {
    CAPINetworkInterface* service = Service();
    return service != nullptr && service->DeleteShare(shareName);
  }
  bool RemoveShareUnowned(const std::string& shareName) override {
    return CAPINetWIN_NT(owner_).DeleteShare(shareName);
  }

 private:
  // The holder once opened, null when the service is not available here.
  // Const callers (IsOpen) open it too: opening changes what is known, not
  // what the page holds.
  CAPINetworkInterface* Service() const {
    if (!opened_) {
      opened_ = true;
      holder_.OpenService(owner_);
    }
    return holder_.IsOpen() ? &holder_ : nullptr;
  }

  mutable CAPINetworkInterface holder_;
  mutable bool opened_ = false;
  platform::Prompter* owner_ = nullptr;
};

}  // namespace outrig
