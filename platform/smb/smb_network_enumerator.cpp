/*
 * Lists one level of the network per call: workgroups at the top, servers in a workgroup, or file
 * shares on a server. Open turns the container into a URL, has a child process fetch and encode
 * the listing, then decodes the bytes in the caller's process and hands the entries out as an
 * enumeration. Encode and Decode must agree on the order of fields, since the bytes carry no tags.
 * Time-out and credentials are read before the child starts and passed into it.
 */
#include "platform/smb/smb_network_enumerator.h"

#include <cerrno>
#include <optional>

#include "platform/processes/child_call.h"
#include "platform/network/network_timeout.h"
#include "platform/network/smb_path.h"
#include "platform/smb/smb_session.h"
#include "platform/smb/smb_wire.h"
#include "text/cp1252.h"

namespace outrig::platform {
namespace {

struct Listing {
  EnumStatus status = EnumStatus::Ok;
  std::vector<NetworkResource> entries;
};

// Goes through the file layer's errno table, so ENODEV (no such share) becomes NotFound, while an
// unreachable host such as ECONNREFUSED has no case here and becomes Failed.
EnumStatus StatusFromErrno(int error) {
  switch (FileErrorFromErrno(error)) {
    case FileError::NotFound:
      return EnumStatus::NotFound;
    case FileError::AccessDenied:
      return EnumStatus::AccessDenied;
    case FileError::TimedOut:
      return EnumStatus::TimedOut;
    default:
      return EnumStatus::Failed;
  }
}

// What an entry of `url`'s listing is, or null for entries a walk of disk
// resources does not show (printers, IPC$, files).
std::optional<NetworkResource> ResourceOf(const smbc_dirent& entry, const std::string& server) {
  const auto name = text::Utf8ToCp1252(entry.name);
  if (!name || name->empty()) return std::nullopt;  // a name this system cannot hold
  NetworkResource r;
  // A comment that cannot be converted is dropped and the entry kept; a name that cannot be
  // converted drops the entry, because the name is what a later Open needs.
  r.comment = entry.comment ? text::Utf8ToCp1252(entry.comment).value_or("") : "";
  switch (entry.smbc_type) {
    case SMBC_WORKGROUP:
      r.displayType = DisplayType::Domain;
      r.isContainer = true;
      r.remoteName = *name;
      return r;
    case SMBC_SERVER:
      r.displayType = DisplayType::Server;
      r.isContainer = true;
      r.remoteName = "\\\\" + *name;
      return r;
    case SMBC_FILE_SHARE:
      r.displayType = DisplayType::Share;
      r.isContainer = false;
      // The entry holds just the share's name, so the server comes from the caller: "PC7" and
      // "ZEQ" give \\PC7\ZEQ.
      r.remoteName = "\\\\" + server + "\\" + *name;
      return r;
    default:
      return std::nullopt;
  }
}

Listing FetchListing(const std::string& url, const std::string& server, SmbSession::Dialects dialects,
                     std::chrono::milliseconds timeout, const std::optional<SmbCredentials>& credentials) {
  Listing listing;
  SmbSession session(timeout, credentials, dialects);
  SMBCCTX* ctx = session.context();
  if (!ctx) {
    listing.status = EnumStatus::Failed;
    return listing;
  }
  errno = 0;
  SMBCFILE* dir = smbc_getFunctionOpendir(ctx)(ctx, url.c_str());
  if (!dir) {
    listing.status = StatusFromErrno(errno);
    return listing;
  }
  // Readdir returns null both at the end and on an error. Clearing errno first lets a non-zero
  // value after the loop mean that reading broke off.
  errno = 0;
  while (const smbc_dirent* entry = smbc_getFunctionReaddir(ctx)(ctx, dir)) {
    if (auto r = ResourceOf(*entry, server)) listing.entries.push_back(std::move(*r));
  }
  // Saved before closing the directory, which may set errno itself.
  const int readError = errno;
  const bool closed = smbc_getFunctionClosedir(ctx)(ctx, dir) == 0;
  // Entries read before the error stay in the listing, but Open returns the status and drops them,
  // so a partial listing is not taken for a full one.
  if (readError != 0 || !closed) listing.status = EnumStatus::Failed;
  return listing;
}

// Status and count come first, then four fields per entry. An entry named \\PC7 without a comment
// takes 8 + 8 + (8 + 5) + 8 = 37 bytes.
std::string Encode(const Listing& listing) {
  wire::Writer w;
  w.Number(static_cast<std::int64_t>(listing.status)).Number(static_cast<std::int64_t>(listing.entries.size()));
  for (const auto& e : listing.entries) {
    w.Number(static_cast<std::int64_t>(e.displayType)).Number(e.isContainer).Text(e.remoteName).Text(e.comment);
  }
  return w.Take();
}

std::optional<Listing> Decode(const std::string& bytes) {
  wire::Reader r(bytes);
  Listing listing;
  listing.status = static_cast<EnumStatus>(r.Number());
  const std::int64_t count = r.Number();
  // A count above the limit reads no entries; any entry bytes then stay unread and make ok() false
  // below.
  for (std::int64_t i = 0; i < count && count <= 1000000; ++i) {
    NetworkResource e;
    e.displayType = static_cast<DisplayType>(r.Number());
    e.isContainer = r.Number() != 0;
    e.remoteName = r.Text();
    e.comment = r.Text();
    // Stops at the first field that does not fit, so a large count over short input does not fill
    // the list with empty entries.
    if (r.failed()) break;
    listing.entries.push_back(std::move(e));
  }
  // Fails on bytes left over as well as on bytes missing.
  if (!r.ok()) return std::nullopt;
  return listing;
}

// The URL of a container and the server its shares belong to.
struct Target {
  std::string url;
  std::string server;
  SmbSession::Dialects dialects = SmbSession::Dialects::Configured;
};

std::optional<Target> TargetOf(const NetworkResource* container) {
  if (!container) return Target{"smb://", "", SmbSession::Dialects::BrowseLists};
  switch (container->displayType) {
    case DisplayType::Domain:
      if (container->remoteName.empty()) return std::nullopt;
      return Target{SmbWorkgroupUrl(container->remoteName), "", SmbSession::Dialects::BrowseLists};
    case DisplayType::Server: {
      const auto where = ParseNetworkPath(container->remoteName);
      // A server entry must name a server alone; \\PC7\ZEQ is refused because its share is not
      // empty.
      if (!where || !where->share.empty()) return std::nullopt;
      return Target{SmbUrl(*where), where->server, SmbSession::Dialects::Configured};
    }
    default:
      return std::nullopt;  // shares and generic entries hold nothing to list
  }
}

}  // namespace

EnumStatus SmbNetworkEnumerator::Open(const NetworkResource* container, const CancelToken& cancel,
                                      std::unique_ptr<NetworkEnumeration>& out) {
  // Cleared before anything can fail, so the caller finds null in it after every status but Ok.
  out.reset();
  if (cancel.IsCancelled()) return EnumStatus::Cancelled;
  const auto target = TargetOf(container);
  if (!target) return EnumStatus::NotFound;
  const auto timeout = NetworkTimeout();
  const auto credentials = CurrentCredentials();
  const Target t = *target;
  const ChildResult child = RunInChild(
      [&] { return Encode(FetchListing(t.url, t.server, t.dialects, timeout, credentials)); }, timeout, &cancel);
  // Two results are checked in turn: how the child ended, and, once it finished and its bytes
  // decoded, the status it recorded for the listing itself.
  switch (child.end) {
    case ChildEnd::Cancelled:
      return EnumStatus::Cancelled;
    case ChildEnd::TimedOut:
      return EnumStatus::TimedOut;
    case ChildEnd::Failed:
      return EnumStatus::Failed;
    case ChildEnd::Finished:
      break;
  }
  std::optional<Listing> listing = Decode(child.answer);
  if (!listing) return EnumStatus::Failed;
  if (listing->status != EnumStatus::Ok) return listing->status;
  out = ListedEnumeration(std::move(listing->entries));
  return EnumStatus::Ok;
}

NetworkEnumerator& SmbNetwork() {
  static SmbNetworkEnumerator network;
  return network;
}

void InstallSmbNetwork() { SetNetwork(&SmbNetwork()); }

}  // namespace outrig::platform
