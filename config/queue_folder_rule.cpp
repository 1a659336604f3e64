#include "config/queue_folder_rule.h"

#include <vector>

#include "config/folders.h"
#include "platform/files/file_system.h"
#include "text/cp1252.h"

namespace outrig {
namespace {

std::string ParentOf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return {};
  return cut == 0 ? std::string("/") : path.substr(0, cut);
}

bool SameOrInside(const std::string& path, const std::string& root) {
  return !root.empty() && (path == root || platform::IsInsideFolder(path, root));
}

QueueFolderVerdict Refused(const char* pattern, std::vector<std::string> values) {
  QueueFolderVerdict v;
  v.reason = {pattern, std::move(values)};
  return v;
}

}  // namespace

QueueFolderVerdict MayMakeQueueFolder(const std::string& folder, const std::string& named,
                                      const std::string& spoolerFolder) {
  const std::string target = platform::WithoutTrailingSlashes(folder);
  const std::string onDisk = text::Cp1252ToUtf8(target);
  if (target.empty() || target[0] != '/' || !platform::IsInsideFolder(onDisk, "/")) {
    return Refused(SHOWN_TEXT("Core", "the queue folder '%1' is not a full path of a folder on this computer"),
                   {target});
  }
  auto& files = platform::Files();
  if (files.CheckLinks(target) == platform::FileError::UnsafeLink) {
    // The link's reason written out, so that it is translated with the rest.
    return Refused(SHOWN_TEXT("Core",
                              "the queue folder '%1': a symbolic link on the way belongs to another user and sits in "
                              "a folder that others may write to; it was not followed"),
                   {target});
  }

  // The folders that would be made, outermost first (something in the way
  // that is not a folder is for the making to report).
  std::vector<std::string> missing;
  for (std::string at = target; !at.empty() && at != "/" && !files.Exists(at); at = ParentOf(at)) {
    missing.insert(missing.begin(), at);
  }
  if (platform::IsHomeOrSystemFolder(onDisk)) {
    return Refused(SHOWN_TEXT("Core",
                              "'%1' is a home folder, a folder above one or a system folder: it is never made a "
                              "device's queue folder"),
                   {target});
  }
  // The folder rules' own spooler folder holds the queue root, also while
  // another spooler file is in use. A spooler file kept in a home or system
  // folder itself (`--config ~/Zeq.ini`) makes no place for queue folders of
  // that whole folder.
  auto place = [](const std::string& spoolerAt) {
    const std::string path = text::Cp1252ToUtf8(platform::WithoutTrailingSlashes(spoolerAt));
    return platform::IsHomeOrSystemFolder(path) ? std::string() : path;
  };
  const std::string spooler = place(spoolerFolder), rulesSpooler = place(SpoolerFolder());
  const std::string userNamed =
      named.empty() ? std::string() : text::Cp1252ToUtf8(platform::WithoutTrailingSlashes(named));
  auto whereQueuesLive = [&](const std::string& path) {
    return SameOrInside(path, spooler) || SameOrInside(path, rulesSpooler);
  };
  QueueFolderVerdict verdict;
  if (!whereQueuesLive(onDisk)) {
    if (!SameOrInside(onDisk, userNamed)) {
      return Refused(SHOWN_TEXT("Core",
                                "the folder '%1' lies outside the spooler folder: there only a folder you name "
                                "yourself is made or shared"),
                     {target});
    }
    verdict.onUsersWord = true;
  }
  for (const std::string& m : missing) {
    const std::string path = text::Cp1252ToUtf8(m);
    if (platform::IsHomeOrSystemFolder(path)) {
      return Refused(
          SHOWN_TEXT("Core", "'%1' is a home folder, a folder above one or a system folder: it is never made"), {m});
    }
    if (!whereQueuesLive(path) && !SameOrInside(path, userNamed)) {
      return Refused(SHOWN_TEXT("Core",
                                "the folder '%1' above '%2' does not exist: outside the spooler folder only the "
                                "folder you name is made, not the folders above it; make '%1' yourself or "
                                "choose a folder that exists"),
                     {m, named});
    }
  }
  verdict.allowed = true;
  return verdict;
}

}  // namespace outrig
