#pragma once
// Samba's user-share command interface as the share service uses it: the
// argument vectors, the parsing of what the commands print, and the mapping
// of their failures onto the service's result codes.

#include <string>
#include <vector>

#include "net/net_api.h"

namespace outrig::usershare {

// Platform result codes the share service maps to its messages.
enum Code : int {
  kOk = 0,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,
  kInvalidParameter = 87,
  kInvalidName = 123,
  kInvalidLevel = 124,
  kNoSuchFolder = 2116,
  kRedirectedPath = 2117,
  kDuplicateShare = 2118,
  kShareNotFound = 2310,
  kNotShared = 2311,
  kOther = -1,  // a failure of its own; its reason is Samba's text
};

// Access list of a new share: read-only for everybody for the spooler share,
// else full share access (what a user may then do is up to the folder's
// Unix permissions).
std::string AccessListFor(const std::string& shareName);

std::vector<std::string> InfoCommand();                             // all users' shares, long form
std::vector<std::string> InfoCommand(const std::string& utf8Name);  // one share, long form
std::vector<std::string> ListCommand();                             // the names of all users' shares, one a line
std::vector<std::string> ConfigCommand();                           // the Samba configuration's shares
std::vector<std::string> AddCommand(const std::string& utf8Name, const std::string& path,
                                    const std::string& accessList);
std::vector<std::string> DeleteCommand(const std::string& utf8Name);

// "[NAME]" headers and "path=" lines of "net usershare info". Names stay UTF-8.
std::vector<ShareRecord> ParseInfo(const std::string& out);
// The share names of "net usershare list", one a line (empty lines left
// out). Names stay UTF-8.
std::vector<std::string> ParseList(const std::string& out);
// Whether "testparm -s" printed the configuration (it does so only when it
// could load it, whatever its exit status).
bool HoldsConfiguration(const std::string& out);
// "[name]" sections and "path = " lines of "testparm -s", without the
// sections that are not plain disk shares (global, homes, printers).
std::vector<ShareRecord> ParseConfig(const std::string& out);

struct Failure {
  int code = kOther;
  std::string reason;  // Samba's message without the command's prefix, Windows-1252
};
// What a failed "usershare add" or "usershare delete" printed on stderr.
Failure ClassifyAddFailure(const std::string& err);
Failure ClassifyDeleteFailure(const std::string& err);
// Samba's message lines without the "net usershare ...: " prefixes.
std::string ReasonOf(const std::string& err);

// A share file Samba could not read while it listed the shares (its folder
// removed by hand, say): it skips the file, tells it on stderr and goes on
// with the others, and its exit status tells only whether the last file it
// read was whole.
struct UnreadableShare {
  std::string name;    // the share file's name (Samba keeps it in lower case), UTF-8
  std::string reason;  // Samba's words, Windows-1252
};
// The unreadable share files that a listing's stderr tells of:
//   info_fn: file PATH is not a well formed usershare file.
//   info_fn: Error was REASON
// `onlyThose` tells whether stderr holds nothing else, so that the listing
// on stdout is whole for every other share.
std::vector<UnreadableShare> UnreadableShares(const std::string& err, bool& onlyThose);

}  // namespace outrig::usershare
