#include "net/usershare.h"

#include <string_view>

#include "text/cp1252.h"

namespace outrig::usershare {
namespace {

// The entries name the group by its SID, so no account name has to be looked up. The letter after
// the colon is the right granted.
constexpr char kEveryoneReadOnly[] = "S-1-1-0:R";
constexpr char kEveryoneFull[] = "S-1-1-0:F";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The views point into the given text, which must outlive them. A final newline adds no empty
// line, but blank lines inside stay: "a\n\nb\n" gives "a", "" and "b". A carriage return stays on
// its line until Trim takes it off.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A "[NAME]" line, or nothing.
bool SectionHeader(std::string_view line, std::string& name) {
  line = Trim(line);
  // The size test keeps a lone "[" from passing as both brackets. "[]" passes and gives an empty
  // name; on false the caller's name is left as it was.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = std::string(line.substr(1, line.size() - 2));
  return true;
}

// The second argument must already be lower case, since only the first is folded. Folding covers A
// to Z alone, so bytes of UTF-8 names compare unchanged.
bool LowerEquals(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

struct Pattern {
  std::string_view text;
  int code;
};

// The first pattern found wins, so the order of a table is part of its meaning: an add error
// holding both "cannot stat path" and "Permission denied" becomes kNoSuchFolder. The search is
// case-sensitive and runs over the raw text. Without a match the code stays kOther, and the reason
// is filled either way.
Failure Classify(const std::string& err, std::initializer_list<Pattern> table) {
  Failure failure;
  failure.reason = ReasonOf(err);
  for (const auto& p : table) {
    if (Contains(err, p.text)) {
      failure.code = p.code;
      break;
    }
  }
  return failure;
}

}  // namespace

std::string AccessListFor(const std::string& shareName) {
  return SameShareName(shareName, kSpoolerShareName) ? kEveryoneReadOnly : kEveryoneFull;
}

std::vector<std::string> InfoCommand() { return {"net", "usershare", "info", "--long"}; }

std::vector<std::string> InfoCommand(const std::string& utf8Name) {
  return {"net", "usershare", "info", "--long", utf8Name};
}

std::vector<std::string> ListCommand() { return {"net", "usershare", "list", "--long"}; }

std::vector<std::string> ConfigCommand() { return {"testparm", "--suppress-prompt"}; }

std::vector<std::string> AddCommand(const std::string& utf8Name, const std::string& path,
                                    const std::string& accessList) {
  // The arguments are positional: the comment's place between path and access list must stay
  // occupied, or the access list would be read as the comment.
  return {"net", "usershare", "add", utf8Name, path, "", accessList, "guest_ok=n"};
}

std::vector<std::string> DeleteCommand(const std::string& utf8Name) { return {"net", "usershare", "delete", utf8Name}; }

std::vector<ShareRecord> ParseInfo(const std::string& out) {
  std::vector<ShareRecord> shares;
  bool inShare = false;
  for (std::string_view line : Lines(out)) {
    std::string name;
    if (SectionHeader(line, name)) {
      ShareRecord share;
      share.name = name;
      share.userShare = true;
      shares.push_back(std::move(share));
      inShare = true;
      continue;
    }
    line = Trim(line);
    if (!inShare) continue;
    // The keys must match exactly, with no blanks around "=". Taking substr from position 0 is
    // valid on shorter lines too, which then simply fail to match. A repeated key overwrites the
    // earlier value.
    if (line.substr(0, 5) == "path=") shares.back().path = std::string(line.substr(5));
    if (line.substr(0, 14) == "usershare_acl=") shares.back().acl = std::string(line.substr(14));
    if (line.substr(0, 9) == "guest_ok=") shares.back().guestOk = line.substr(9) == "y" || line.substr(9) == "Y";
  }
  return shares;
}

std::vector<std::string> ParseList(const std::string& out) {
  std::vector<std::string> names;
  for (std::string_view line : Lines(out)) {
    if (!line.empty()) names.emplace_back(line);
  }
  return names;
}

bool HoldsConfiguration(const std::string& out) {
  for (std::string_view line : Lines(out)) {
    std::string name;
    if (SectionHeader(line, name) && LowerEquals(name, "global")) return true;
  }
  return false;
}

std::vector<ShareRecord> ParseConfig(const std::string& out) {
  std::vector<ShareRecord> shares;
  bool inShare = false;
  for (std::string_view line : Lines(out)) {
    std::string name;
    if (SectionHeader(line, name)) {
      // Clearing the flag for the special sections matters as much as skipping them: otherwise the
      // path line of "[printers]" would overwrite the path of the share before it.
      inShare = !LowerEquals(name, "global") && !LowerEquals(name, "homes") && !LowerEquals(name, "printers");
      if (inShare) {
        ShareRecord share;
        share.name = name;
        shares.push_back(std::move(share));
      }
      continue;
    }
    if (!inShare) continue;
    line = Trim(line);
    // Only the first "=" separates key and value, so "path = /srv/a=b" gives "/srv/a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !LowerEquals(Trim(line.substr(0, eq)), "path")) continue;
    shares.back().path = std::string(Trim(line.substr(eq + 1)));
  }
  // A section without a path serves no folder of its own.
  std::erase_if(shares, [](const ShareRecord& s) { return s.path.empty(); });
  return shares;
}

std::string ReasonOf(const std::string& err) {
  std::string reason;
  for (std::string_view line : Lines(err)) {
    line = Trim(line);
    // The prefix ends at the first colon followed by a blank: "net usershare add: cannot stat
    // path" becomes "cannot stat path". A line without that mark is kept whole.
    if (line.substr(0, 4) == "net ") {
      const std::size_t colon = line.find(": ");
      if (colon != std::string_view::npos) line = Trim(line.substr(colon + 2));
    }
    if (line.empty()) continue;
    if (!reason.empty()) reason += '\n';
    reason += line;
  }
  // Samba speaks UTF-8; the messages of this system are Windows-1252.
  if (auto text = text::Utf8ToCp1252(reason)) return *text;
  std::string ascii;
  for (char c : reason) ascii += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
  return ascii;
}

Failure ClassifyAddFailure(const std::string& err) {
  return Classify(err, {
                           {"cannot stat path", kNoSuchFolder},
                           {"is not a directory", kNoSuchFolder},
                           {"is not an absolute path", kInvalidParameter},
                           {"contains invalid characters", kInvalidName},
                           {"restricted to only sharing directories we own", kAccessDenied},
                           {"Permission denied", kAccessDenied},
                           {"Operation not permitted", kAccessDenied},
                       });
}

Failure ClassifyDeleteFailure(const std::string& err) {
  return Classify(err, {
                           {"No such file or directory", kShareNotFound},
                           {"Operation not permitted", kAccessDenied},
                           {"Permission denied", kAccessDenied},
                           {"contains invalid characters", kInvalidParameter},
                       });
}

std::vector<UnreadableShare> UnreadableShares(const std::string& err, bool& onlyThose) {
  constexpr std::string_view kFile = "info_fn: file ", kNotWhole = " is not a well formed usershare file.",
                             kReason = "info_fn: Error was ";
  std::vector<UnreadableShare> out;
  onlyThose = true;
  for (std::string_view line : Lines(err)) {
    line = Trim(line);
    if (line.empty()) continue;
    if (line.substr(0, kFile.size()) == kFile && line.size() > kFile.size() + kNotWhole.size() &&
        line.substr(line.size() - kNotWhole.size()) == kNotWhole) {
      std::string_view path = line.substr(kFile.size(), line.size() - kFile.size() - kNotWhole.size());
      const std::size_t slash = path.rfind('/');
      if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
      out.push_back({std::string(path), {}});
    } else if (line.substr(0, kReason.size()) == kReason && !out.empty() && out.back().reason.empty()) {
      std::string_view why = line.substr(kReason.size());
      if (!why.empty() && why.back() == '.') why.remove_suffix(1);
      out.back().reason = ReasonOf(std::string(why));
    } else {
      onlyThose = false;
    }
  }
  for (UnreadableShare& u : out) {
    if (u.reason.empty()) u.reason = "not a well formed usershare file";
  }
  return out;
}

}  // namespace outrig::usershare
