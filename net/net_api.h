#pragma once
// The share service: disk shares of this computer's folders, offered to the
// network through Samba's user shares ("net usershare"), and this computer's
// name. CNetAPIPlatform is the service's interface, CAPINetWIN_NT its one
// implementation, CAPINetworkInterface the holder that opens it and looks
// shares up.
//
// Every share made here is a safe one: no guest access ever; the share named
// ZEQ (the spooler folder, read by other computers) is read-only for
// everybody; a queue share lets authenticated users read and write as the
// folder's own Unix permissions allow, and Samba lets a user change the
// permissions only of files that user owns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace outrig {

struct DeviceEntry;
namespace platform {
class CommandRunner;
class Prompter;
}  // namespace platform

// The share name of the spooler folder.
inline constexpr char kSpoolerShareName[] = "ZEQ";
// The computer name used when this computer's own cannot be read.
inline constexpr char kFallbackMachineName[] = "MyComputer";

// "\\PC7" -> "PC7"; a name without the two leading backslashes stays as it is.
std::string PlainComputerName(const std::string& name);
// "PC7" -> "\\PC7".
std::string NetworkComputerName(const std::string& plainName);
// A computer name as the user typed it, the way it is listed and used: the
// plain form in upper case (Windows-1252 letters).
std::string TypedComputerName(const std::string& typed);

// Share names compare without regard to case (Windows-1252 letters).
bool SameShareName(const std::string& a, const std::string& b);
// Local folder paths compare exactly; a trailing "/" does not count.
bool SameFolderPath(const std::string& a, const std::string& b);
// Whether a share name may be offered: not empty, at most 80 characters, no
// control character, none of the characters Windows and Samba refuse in
// share names (which include every character of Samba's access list syntax),
// not starting with "-", not made of dots only, not one of the special
// shares (IPC$, ADMIN$, PRINT$, a drive letter and "$").
bool IsValidShareName(const std::string& name);

// One share of this computer.
// A user share that Samba cannot read (its folder removed by hand, its file
// damaged): its name and Samba's reason. It makes the listing of all shares
// fail, so the shares are then listed one by one.
struct BrokenShare {
  std::string name;    // Windows-1252
  std::string reason;  // Samba's words
};

struct ShareRecord {
  std::string name;  // Windows-1252
  std::string path;  // the local folder
  // A user share ("net usershare"), with its access list and guest setting;
  // shares of the Samba configuration carry neither.
  bool userShare = false;
  std::string acl;
  bool guestOk = false;
};

class CNetAPIPlatform {
 public:
  virtual ~CNetAPIPlatform() = default;
  // Reads this computer's name again: its length, 0 when it cannot be read
  // (the stored name then stays as it was).
  virtual int LoadMachineName() = 0;
  // Shares `folderPath` as `shareName`; false (after telling the owner why)
  // when it could not. The name ZEQ makes the read-only spooler share.
  virtual bool AddShare(const std::string& shareName, const std::string& folderPath) = 0;
  virtual bool DeleteShare(const std::string& shareName) = 0;
  // The folder of share `shareName` into `path`: the number of bytes written
  // including a terminator (path.size() + 1), 0 when there is no such share
  // (`path` is then left alone).
  virtual int GetSharePath(const std::string& shareName, std::string& path) = 0;
  // 1 the folder is shared, 0 it is not, -1 cannot tell.
  virtual int CheckShare(const std::string& localPath) = 0;
  virtual std::string GetPlatformName() const = 0;
  virtual std::string GetMachineName() const = 0;
};

// The reason why this computer cannot offer user shares, or "" when it can.
// A probe of `runner` (one "net usershare info" call).
std::string UserSharesUnavailableReason(platform::CommandRunner& runner);

class CAPINetWIN_NT : public CNetAPIPlatform {
 public:
  // Messages of AddShare and DeleteShare go to `owner`; none are shown
  // without one. `runner` null: the process's command runner.
  CAPINetWIN_NT();
  explicit CAPINetWIN_NT(platform::Prompter* owner, platform::CommandRunner* runner = nullptr);

  int LoadMachineName() override;
  bool AddShare(const std::string& shareName, const std::string& folderPath) override;
  bool DeleteShare(const std::string& shareName) override;
  int GetSharePath(const std::string& shareName, std::string& path) override;
  int CheckShare(const std::string& localPath) override;
  std::string GetPlatformName() const override;
  std::string GetMachineName() const override;

  // Every share of this computer: user shares of all users and the shares of
  // the Samba configuration. False when they cannot be listed, with Samba's
  // reason in `reason` when given.
  bool ListShares(std::vector<ShareRecord>& out, std::string* reason = nullptr);
  // The user shares the last ListShares found broken (someone else's or one
  // of ours): reported, never a reason to refuse sharing.
  const std::vector<BrokenShare>& BrokenShares() const { return broken_; }
  // Who the service's messages go to; null: nobody.
  platform::Prompter* Owner() const { return owner_; }

 private:
  platform::CommandRunner& Runner() const;
  void Tell(const std::string& text) const;

  platform::Prompter* owner_ = nullptr;
  platform::CommandRunner* runner_ = nullptr;
  std::string machineName_;
  std::vector<BrokenShare> broken_;
};

enum ShareLookup : int {
  ShareLookupFailed = 0,
  ShareNameFree = 1,
  FolderSharedAs = 2,
  ShareNameTaken = 3,
  ShareExists = 4,
};

class CAPINetworkInterface {
 public:
  CAPINetworkInterface() = default;
  // A holder whose service runs its commands through `runner` (tests).
  explicit CAPINetworkInterface(platform::CommandRunner* runner);
  virtual ~CAPINetworkInterface();
  CAPINetworkInterface(const CAPINetworkInterface&) = delete;
  CAPINetworkInterface& operator=(const CAPINetworkInterface&) = delete;

  // Opens the service. False, with no service, when this computer's name
  // cannot be read or Samba's user shares are not available here; in the
  // latter case `owner` (when given) is told why, once per process.
  bool OpenService(platform::Prompter* owner);
  bool AddShare(const std::string& shareName, const std::string& folderPath);
  bool DeleteShare(const std::string& shareName);
  int GetSharePath(const std::string& shareName, std::string& path);
  // Whether `shareName` is broken (BrokenShares of the service's last listing).
  bool IsBrokenShare(const std::string& shareName) const;
  // This computer's name: the service's, else the machine's, else "MyComputer".
  std::string GetMachineName() const;
  // Whether `shareName` or `folderPath` is shared already, looking at every
  // share of this computer. On FolderSharedAs `shareName` becomes the name
  // the folder is shared under. When the shares cannot be listed the owner
  // is told ("EnumerateFunc returned FALSE" with Samba's reason) and the
  // result is ShareLookupFailed: a name is never taken as free on a guess.
  ShareLookup FindShare(const std::string& folderPath, std::string& shareName);
  void CloseService();

  bool IsOpen() const { return service_ != nullptr; }
  std::uint32_t PlatformKind = 0;

 private:
  platform::CommandRunner* runner_ = nullptr;
  std::unique_ptr<CAPINetWIN_NT> service_;
};

// The share name in a device's DBFolderRemote ("\\PC7\Cutter" -> "Cutter"):
// the text after its last backslash, the whole text when it has none or its
// only backslash comes first.
std::string ShareNameOfRemoteFolder(const std::string& dbFolderRemote);

// Removes the share of a deleted device when the device is this computer's
// and shared: OpenService, DeleteShare (which tells `owner` why it failed),
// CloseService. Nothing for a remote or unshared device, and nothing for a
// share of that name whose folder is not the device's queue folder (someone
// else's share, the spooler's ZEQ): Outrig removes only what it made. A
// broken share of that name goes too when the device's queue folder is gone
// (its folder removed is what broke it).
void RemoveDeviceShare(const DeviceEntry& device, platform::Prompter* owner, platform::CommandRunner* runner = nullptr);

// Forgets that the user was told why sharing is unavailable (tests).
void ResetSharingUnavailableNotice();

}  // namespace outrig
