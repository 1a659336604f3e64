/*
 * Stands in for ShareAccess with answers taken from public fields, which a test sets before the
 * code under test runs and whose record lists it reads afterwards. Nothing links the two sides: an
 * added share is not found by a later lookup, and calls are not refused while the service is
 * closed.
 */
#pragma once
// A share service for the name page and the add that carries out its plan:
// answers as set, and records what it was asked, without Samba.

#include <string>
#include <utility>
#include <vector>

#include "net/share_access.h"

namespace outrig::test {

class FakeShares final : public ShareAccess {
 public:
  bool Open(platform::Prompter*) override {
    // With canOpen false this also closes a service that was open before.
    open = canOpen;
    return open;
  }
  bool IsOpen() const override { return open; }
  ShareLookup FindShare(const std::string& folder, std::string& shareName) override {
    // Recorded before the next line can overwrite shareName, so the list holds the name the caller
    // proposed.
    lookups.push_back({folder, shareName});
    if (lookup == FolderSharedAs) shareName = existingName;
    return lookup;
  }
  bool AddShare(const std::string& name, const std::string& folder) override {
    // Recorded even when addWorks is false, so an entry proves an attempt, not a success.
    added.push_back({name, folder});
    return addWorks;
  }
  std::string MachineName() const override { return "TESTPC"; }
  void Close() override { open = false; }
  int CheckShareUnowned(const std::string& folder) override {
    checked.push_back(folder);
    return spoolerShared;
  }
  bool AddShareUnowned(const std::string& name, const std::string& folder) override {
    // Goes into the same list as AddShare, but succeeds whatever addWorks says.
    added.push_back({name, folder});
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

  bool canOpen = true, open = false, addWorks = true;
  ShareLookup lookup = ShareNameFree;
  std::string existingName;
  int spoolerShared = 0;
  std::vector<std::pair<std::string, std::string>> lookups, added;
  std::vector<std::string> checked, removed;
};

}  // namespace outrig::test
