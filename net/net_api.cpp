#include "net/net_api.h"

#include <algorithm>
#include <chrono>

#include "net/usershare.h"
#include "platform/files/file_system.h"
#include "platform/processes/command_runner.h"
#include "platform/machine/machine.h"
#include "platform/machine/prompter.h"
#include "text/cp1252.h"
#include "registry/device_registry.h"
#include "resources/string_table.h"

namespace outrig {
namespace {

// A Samba command answers in well under a second; this bounds a hung one.
constexpr std::chrono::milliseconds kCommandTimeout{10000};
// Windows limits share names to 80 characters; longer ones cannot be reached
// by its computers.
constexpr std::size_t kMaxShareName = 80;

constexpr char kPlatformName[] = "WINDOWS NT";
constexpr char kAccessText[] = "You don't have access to the requested information.";
constexpr char kInvalidParameterText[] = "The specified parameter is invalid.";

// Set once the user was told that sharing is unavailable. It is shared by the whole process
// because service objects are short-lived (RemoveDeviceShare makes one per call), so a member
// could not keep the notice from coming up again.
bool g_toldUnavailable = false;

// Text made of blanks alone becomes "", which OpenService and FindShare take as having no machine
// name.
std::string WithoutLeadingBlanks(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20; the cast
    // keeps an accented Windows-1252 letter such as 0xE9 from counting as a control character.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// The message of a result code, "" for a code the service shows nothing for.
struct CodeText {
  int code;
  const char* text;
};

// kOther is left out on purpose of lookup: TextOf then falls back to the reason, which carries
// what Samba or the runner reported.
constexpr CodeText kAddTexts[] = {
    {usershare::kAccessDenied, kAccessText},
    {usershare::kInvalidLevel, kAccessText},
    {usershare::kInvalidParameter, kInvalidParameterText},
    {usershare::kInvalidName, "The character or file system name is invalid."},
    {usershare::kNoSuchFolder, "The device or directory does not exist."},
    {usershare::kRedirectedPath,
     "The operation is invalid for a redirected resource. The specified device name is assigned to a shared "
     "resource."},
    {usershare::kDuplicateShare, "The sharename is already in use on this server."},
};

constexpr CodeText kDeleteTexts[] = {
    {usershare::kAccessDenied, kAccessText},
    {usershare::kNotEnoughMemory, kAccessText},
    {usershare::kShareNotFound, kAccessText},
    {usershare::kInvalidParameter, kInvalidParameterText},
};

// Returns the table's fixed text for a known code, even when a reason was found; the reason counts
// only for codes the table lacks. If that reason is empty too, Tell shows nothing.
template <std::size_t N>
std::string TextOf(const CodeText (&table)[N], int code, const std::string& reason) {
  for (const auto& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return reason;  // a failure the table does not name still reaches the user
}

std::string CommandFailureReason(const platform::CommandResult& r, const char* program) {
  if (!r.started) return std::string("The Samba program \"") + program + "\" was not found.";
  if (r.timedOut) return std::string("The Samba program \"") + program + "\" did not answer in time.";
  if (r.truncated) return std::string("The Samba program \"") + program + "\" printed more than can be read.";
  std::string reason = usershare::ReasonOf(r.err);
  if (reason.empty())
    reason = std::string("\"") + program + "\" failed with exit status " + std::to_string(r.exitCode) + ".";
  return reason;
}

}  // namespace

// Only a leading pair of backslashes is removed: \\PC1 becomes PC1, while \PC1 and PC1 come back
// unchanged.
std::string PlainComputerName(const std::string& name) {
  return name.size() >= 2 && name[0] == '\\' && name[1] == '\\' ? name.substr(2) : name;
}

std::string NetworkComputerName(const std::string& plainName) { return "\\\\" + plainName; }

std::string TypedComputerName(const std::string& typed) { return text::ToUpper(PlainComputerName(typed)); }

bool SameShareName(const std::string& a, const std::string& b) { return text::EqualsNoCase(a, b); }

bool SameFolderPath(const std::string& a, const std::string& b) {
  return platform::WithoutTrailingSlashes(a) == platform::WithoutTrailingSlashes(b);
}

// The shares Windows and Samba keep for themselves (interprocess, remote
// administration, printer drivers, whole drives): never a queue's.
bool IsSpecialShareName(const std::string& name) {
  const std::string upper = text::ToUpper(name);
  if (upper == "IPC$" || upper == "ADMIN$" || upper == "PRINT$") return true;
  // Drive shares are one letter and a dollar sign: "c$" is raised to "C$" and matches, "CD$" does
  // not.
  return upper.size() == 2 && upper[0] >= 'A' && upper[0] <= 'Z' && upper[1] == '$';
}

// AddShare, DeleteShare and GetSharePath of the service all pass names through here before running
// a command. A leading '-' is refused because a command-line program could read the name as an
// option. The size counts characters, since Windows-1252 uses one byte for each.
bool IsValidShareName(const std::string& name) {
  static constexpr std::string_view kRefused = "%<>*?|/\\+=;:\",[]";
  if (name.empty() || name.size() > kMaxShareName || name.front() == '-') return false;
  if (IsSpecialShareName(name)) return false;
  if (HasControlCharacter(name)) return false;
  // "." and ".." would name the usershare folder itself or its parent.
  if (name.find_first_not_of('.') == std::string::npos) return false;
  return name.find_first_of(kRefused) == std::string::npos;
}

// "net usershare info" of every share that can be read; `broken` gets the
// share files Samba could not read. When the listing fails for another
// reason, each listed share is read alone. Failed only when the shares
// cannot be listed at all.
static platform::CommandResult ReadableUserShares(platform::CommandRunner& runner, std::vector<BrokenShare>* broken) {
  if (broken) broken->clear();
  platform::CommandResult all = runner.Run(usershare::InfoCommand(), kCommandTimeout);
  if (!all.started || all.timedOut || all.truncated) return all;
  // Samba passes over a share file it cannot read and lists the others;
  // its exit status then depends on which file it read last.
  bool onlyThose = false;
  const std::vector<usershare::UnreadableShare> unreadable = usershare::UnreadableShares(all.err, onlyThose);
  if (all.Succeeded() || (onlyThose && !unreadable.empty())) {
    if (broken) {
      for (const auto& u : unreadable) broken->push_back({text::Utf8ToCp1252(u.name).value_or(u.name), u.reason});
    }
    all.exitCode = 0;
    return all;
  }
  const platform::CommandResult names = runner.Run(usershare::ListCommand(), kCommandTimeout);
  bool namesWhole = false;
  usershare::UnreadableShares(names.err, namesWhole);
  if (!names.started || names.timedOut || names.truncated || (names.exitCode != 0 && !namesWhole)) return all;
  platform::CommandResult joined = names;
  joined.exitCode = 0;
  joined.out.clear();
  for (const std::string& name : usershare::ParseList(names.out)) {
    const platform::CommandResult one = runner.Run(usershare::InfoCommand(name), kCommandTimeout);
    if (one.Succeeded() && !one.truncated) {
      joined.out += one.out;
      if (!one.out.empty() && one.out.back() != '\n') joined.out += '\n';
    } else if (broken) {
      const std::string why = usershare::ReasonOf(one.err);
      broken->push_back(
          {text::Utf8ToCp1252(name).value_or(name), why.empty() ? CommandFailureReason(one, "net") : why});
    }
  }
  return joined;
}

std::string UserSharesUnavailableReason(platform::CommandRunner& runner) {
  const platform::CommandResult r = ReadableUserShares(runner, nullptr);
  if (r.Succeeded()) return "";
  return CommandFailureReason(r, "net");
}

// ---------------------------------------------------------------------------

CAPINetWIN_NT::CAPINetWIN_NT() : CAPINetWIN_NT(nullptr, nullptr) {}

CAPINetWIN_NT::CAPINetWIN_NT(platform::Prompter* owner, platform::CommandRunner* runner)
    : owner_(owner), runner_(runner) {
  LoadMachineName();
}

// Without a runner given at construction, the process-wide one is used.
platform::CommandRunner& CAPINetWIN_NT::Runner() const { return runner_ ? *runner_ : platform::Runner(); }

// Without an owner, failures stay silent and the caller has only the return value.
void CAPINetWIN_NT::Tell(const std::string& text) const {
  if (!owner_ || text.empty()) return;
  platform::Question q;
  q.text = text;
  q.caption = ShownText(text_id::kShareFolder);
  q.buttons = platform::Buttons::Ok;
  q.icon = platform::Icon::None;
  q.defaultAnswer = platform::Answer::Ok;
  owner_->Ask(q);
}

// Returns the length of the name, or 0 when there is none; machineName_ then stays empty, which
// OpenService treats as a failure.
int CAPINetWIN_NT::LoadMachineName() {
  std::string name = WithoutLeadingBlanks(platform::ThisMachine().ComputerName());
  if (name.empty()) return 0;
  machineName_ = name;
  return static_cast<int>(machineName_.size());
}

bool CAPINetWIN_NT::ListShares(std::vector<ShareRecord>& out, std::string* reason) {
  const platform::CommandResult users = ReadableUserShares(Runner(), &broken_);
  // A listing cut short would hide shares: no answer is better than a wrong one.
  if (!users.Succeeded() || users.truncated) {
    if (reason) *reason = CommandFailureReason(users, "net");
    return false;
  }
  const platform::CommandResult config = Runner().Run(usershare::ConfigCommand(), kCommandTimeout);
  // testparm also fails on mere warnings about the configuration; what it
  // then prints is still the configuration Samba serves.
  const bool configRead = config.started && !config.timedOut && !config.truncated &&
                          (config.exitCode == 0 || usershare::HoldsConfiguration(config.out));
  if (!configRead) {
    if (reason) *reason = CommandFailureReason(config, "testparm");
    return false;
  }

  std::vector<ShareRecord> all = usershare::ParseInfo(users.out);
  std::vector<ShareRecord> fromConfig = usershare::ParseConfig(config.out);
  all.insert(all.end(), fromConfig.begin(), fromConfig.end());
  out.clear();
  for (auto& share : all) {
    // A name Windows-1252 cannot hold is nobody's name here; keep it visible
    // as it stands so that it still occupies its path.
    if (auto name = text::Utf8ToCp1252(share.name)) share.name = *name;
    // Samba reports folders as they are named on disk, in UTF-8.
    if (auto path = text::Utf8ToCp1252(share.path)) share.path = *path;
    out.push_back(std::move(share));
  }
  return true;
}

bool CAPINetWIN_NT::AddShare(const std::string& shareName, const std::string& folderPath) {
  if (shareName.empty() || folderPath.empty()) return false;
  // Cheapest checks first; what Samba would refuse anyway is refused before
  // any command runs, so that nothing typed can reach its argument syntax.
  int code = usershare::kOk;
  std::string reason;
  if (!IsValidShareName(shareName)) {
    code = usershare::kInvalidName;
  } else if (folderPath.front() != '/' || HasControlCharacter(folderPath)) {
    code = usershare::kInvalidParameter;
  } else if (platform::IsHomeOrSystemFolder(text::Cp1252ToUtf8(folderPath))) {
    // Sharing a home folder, a folder above one or a system folder would
    // give the network far more than a queue.
    code = usershare::kOther;
    reason = platform::kHomeOrSystemFolderText;
  } else if (const platform::FileError e = platform::Files().CheckLinks(folderPath);
             e == platform::FileError::UnsafeLink) {
    // Samba would share what the link names: a folder another user chose.
    code = usershare::kOther;
    reason = platform::FileErrorText(e);
  } else {
    // "usershare add" silently replaces a share of the same name, and a
    // user share named like a configured share would never be served.
    std::vector<ShareRecord> shares;
    if (!ListShares(shares, &reason)) {
      code = usershare::kOther;
    } else if (std::any_of(shares.begin(), shares.end(),
                           [&](const ShareRecord& s) { return SameShareName(s.name, shareName); })) {
      code = usershare::kDuplicateShare;
    } else {
      const platform::CommandResult r =
          Runner().Run(usershare::AddCommand(text::Cp1252ToUtf8(shareName), text::Cp1252ToUtf8(folderPath),
                                             usershare::AccessListFor(shareName)),
                       kCommandTimeout);
      if (r.Succeeded()) {
        // Shared on purpose: the share's users read the folder (its owner
        // only decides; a folder of someone else stays as it is).
        if (!SameShareName(shareName, kSpoolerShareName)) platform::Files().SetFolderOpen(folderPath, true);
        return true;
      }
      if (r.started && !r.timedOut) {
        const usershare::Failure f = usershare::ClassifyAddFailure(r.err);
        code = f.code;
        reason = f.reason;
      } else {
        code = usershare::kOther;
      }
      if (reason.empty()) reason = CommandFailureReason(r, "net");
    }
  }
  Tell(TextOf(kAddTexts, code, reason));
  return false;
}

bool CAPINetWIN_NT::DeleteShare(const std::string& shareName) {
  if (shareName.empty()) return false;
  int code = usershare::kOk;
  std::string reason;
  if (!IsValidShareName(shareName)) {
    // kInvalidName has no entry in kDeleteTexts and the reason is still empty here, so that code
    // would leave the user without a message; kInvalidParameter has a text.
    code = usershare::kInvalidParameter;
  } else {
    const platform::CommandResult r =
        Runner().Run(usershare::DeleteCommand(text::Cp1252ToUtf8(shareName)), kCommandTimeout);
    if (r.Succeeded()) return true;
    if (r.started && !r.timedOut) {
      const usershare::Failure f = usershare::ClassifyDeleteFailure(r.err);
      code = f.code;
      reason = f.reason;
    } else {
      code = usershare::kOther;
    }
    if (reason.empty()) reason = CommandFailureReason(r, "net");
  }
  Tell(TextOf(kDeleteTexts, code, reason));
  return false;
}

// Returns the length of the path plus one, so "/srv/q" gives 7 and a share with an empty path
// still gives 1. 0 means not found or not listed, and `path` is then unchanged.
int CAPINetWIN_NT::GetSharePath(const std::string& shareName, std::string& path) {
  if (shareName.empty() || !IsValidShareName(shareName)) return 0;
  std::vector<ShareRecord> shares;
  if (!ListShares(shares)) return 0;
  for (const auto& s : shares) {
    if (SameShareName(s.name, shareName)) {
      path = s.path;
      return static_cast<int>(path.size()) + 1;
    }
  }
  return 0;
}

// Returns 1 when some share serves the folder, 0 when none does and -1 when that could not be
// found out. Test for 1 explicitly, as -1 is also true in a condition.
int CAPINetWIN_NT::CheckShare(const std::string& localPath) {
  if (localPath.empty()) return -1;
  std::vector<ShareRecord> shares;
  if (!ListShares(shares)) return -1;
  return std::any_of(shares.begin(), shares.end(),
                     [&](const ShareRecord& s) { return SameFolderPath(s.path, localPath); })
             ? 1
             : 0;
}

std::string CAPINetWIN_NT::GetPlatformName() const { return kPlatformName; }

std::string CAPINetWIN_NT::GetMachineName() const { return machineName_; }

// ---------------------------------------------------------------------------

CAPINetworkInterface::CAPINetworkInterface(platform::CommandRunner* runner) : runner_(runner) {}

CAPINetworkInterface::~CAPINetworkInterface() { CloseService(); }

bool CAPINetworkInterface::OpenService(platform::Prompter* owner) {
  PlatformKind = 1;
  service_ = std::make_unique<CAPINetWIN_NT>(owner, runner_);
  if (service_->GetMachineName().empty()) {
    service_.reset();
    return false;
  }
  const std::string reason = UserSharesUnavailableReason(runner_ ? *runner_ : platform::Runner());
  if (!reason.empty()) {
    service_.reset();
    if (owner && !g_toldUnavailable) {
      g_toldUnavailable = true;
      platform::Question q;
      q.text = "Folders cannot be shared from this computer:\n" + reason;
      if (reason.find("administrator") == std::string::npos)
        q.text += "\nPlease ask your system administrator to enable Samba user shares.";
      q.caption = ShownText(text_id::kShareFolder);
      q.buttons = platform::Buttons::Ok;
      q.icon = platform::Icon::Information;
      owner->Ask(q);
    }
    return false;
  }
  return true;
}

bool CAPINetworkInterface::AddShare(const std::string& shareName, const std::string& folderPath) {
  if (shareName.empty() || folderPath.empty() || !service_) return false;
  return service_->AddShare(shareName, folderPath);
}

bool CAPINetworkInterface::DeleteShare(const std::string& shareName) {
  if (shareName.empty() || !service_) return false;
  return service_->DeleteShare(shareName);
}

int CAPINetworkInterface::GetSharePath(const std::string& shareName, std::string& path) {
  if (shareName.empty() || !service_) return 0;
  return service_->GetSharePath(shareName, path);
}

// Later sources win: the fallback name, then the machine's own, then the one the open service
// loaded.
std::string CAPINetworkInterface::GetMachineName() const {
  std::string name = kFallbackMachineName;
  const std::string machine = platform::ThisMachine().ComputerName();
  if (!machine.empty()) name = machine;
  if (service_) name = service_->GetMachineName();
  return WithoutLeadingBlanks(name);
}

// Tells how the wanted name and folder stand against the existing shares. `shareName` is changed
// only for FolderSharedAs, where it becomes the name the folder already has.
ShareLookup CAPINetworkInterface::FindShare(const std::string& folderPath, std::string& shareName) {
  if (GetMachineName().empty() || !service_) return ShareLookupFailed;
  std::vector<ShareRecord> shares;
  std::string reason;
  // A listing that cannot be had is a failed lookup, never a free name:
  // adding on a guess would replace somebody's share.
  if (!service_->ListShares(shares, &reason)) {
    if (platform::Prompter* owner = service_->Owner()) {
      platform::Question q;
      q.text = "EnumerateFunc returned FALSE\n" + reason;
      q.caption = "ERROR";
      q.buttons = platform::Buttons::Ok;
      owner->Ask(q);
    }
    return ShareLookupFailed;
  }

  // The listing comes in no particular order; rank the answers instead, so
  // that the result does not depend on it.
  const ShareRecord* sameFolder = nullptr;
  bool nameTaken = false;
  for (const auto& s : shares) {
    const bool sameName = SameShareName(s.name, shareName);
    const bool samePath = SameFolderPath(s.path, folderPath);
    // Nothing outranks an exact match, so the search can stop; the weaker answers need the whole
    // listing.
    if (sameName && samePath) return ShareExists;
    if (sameName) nameTaken = true;
    // Among several shares of the folder the smallest name wins, whatever their order. The pointer
    // stays valid because `shares` is not changed after the listing.
    if (samePath && (!sameFolder || s.name < sameFolder->name)) sameFolder = &s;
  }
  // An existing share of the folder outranks a taken name. Asked for "Q1" on /srv/q1 with Q1 on
  // /srv/old and B and A on /srv/q1, the answer is FolderSharedAs with "A", not ShareNameTaken.
  if (sameFolder) {
    shareName = sameFolder->name;
    return FolderSharedAs;
  }
  return nameTaken ? ShareNameTaken : ShareNameFree;
}

void CAPINetworkInterface::CloseService() { service_.reset(); }

// Takes what follows the last backslash: \\PC1\Plots gives "Plots". Text without a backslash, or
// with its only one at the start, comes back whole.
std::string ShareNameOfRemoteFolder(const std::string& dbFolderRemote) {
  const std::size_t last = dbFolderRemote.rfind('\\');
  if (last == std::string::npos || last == 0) return dbFolderRemote;
  return dbFolderRemote.substr(last + 1);
}

bool CAPINetworkInterface::IsBrokenShare(const std::string& shareName) const {
  if (!service_) return false;
  const auto& broken = service_->BrokenShares();
  return std::any_of(broken.begin(), broken.end(),
                     [&](const BrokenShare& b) { return SameShareName(b.name, shareName); });
}

void RemoveDeviceShare(const DeviceEntry& device, platform::Prompter* owner, platform::CommandRunner* runner) {
  if (device.IsRemote || device.DBFolderRemote.empty() || device.DBFolder.empty()) return;
  CAPINetworkInterface shares(runner);
  if (!shares.OpenService(owner)) return;
  const std::string name = ShareNameOfRemoteFolder(device.DBFolderRemote);
  std::string path;
  const bool own = shares.GetSharePath(name, path) > 0
                       ? SameFolderPath(path, device.DBFolder)
                       : shares.IsBrokenShare(name) && !platform::Files().Exists(device.DBFolder);
  if (own) shares.DeleteShare(name);
  shares.CloseService();
}

// Lets the next failed OpenService that has an owner show its notice again.
void ResetSharingUnavailableNotice() { g_toldUnavailable = false; }

}  // namespace outrig
