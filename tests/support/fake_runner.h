#pragma once
// A command runner that answers Samba's commands with recorded outputs and
// keeps every argument vector it was given.

#include <map>
#include <string>
#include <vector>

#include "platform/processes/command_runner.h"

namespace outrig::test {

class FakeRunner final : public platform::CommandRunner {
 public:
  // The answer to every command whose argument vector starts with `prefix`;
  // the longest matching prefix wins. A command nobody answers was "not found".
  void Answer(std::vector<std::string> prefix, int exitCode, std::string out = {}, std::string err = {}) {
    platform::CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.out = std::move(out);
    r.err = std::move(err);
    answers_[std::move(prefix)] = r;
  }
  void TimeOut(std::vector<std::string> prefix) {
    platform::CommandResult r;
    r.started = true;
    r.timedOut = true;
    answers_[std::move(prefix)] = r;
  }

  // The usual machine: these user shares, these configured shares, and add
  // and delete that succeed.
  void Shares(const std::string& infoOut, const std::string& testparmOut = "[global]\n\tworkgroup = WG\n") {
    Answer({"net", "usershare", "info", "--long"}, 0, infoOut);
    Answer({"testparm"}, 0, testparmOut, "Load smb config files from /etc/samba/smb.conf\n");
    Answer({"net", "usershare", "add"}, 0);
    Answer({"net", "usershare", "delete"}, 0);
  }

  platform::CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds) override {
    calls.push_back(argv);
    const platform::CommandResult* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, result] : answers_) {
      if (prefix.size() > argv.size() || prefix.size() < bestLength) continue;
      if (std::equal(prefix.begin(), prefix.end(), argv.begin())) {
        best = &result;
        bestLength = prefix.size();
      }
    }
    return best ? *best : platform::CommandResult{};
  }

  // The calls whose second and third words are "usershare" and `verb`.
  std::vector<std::vector<std::string>> CallsOf(const std::string& verb) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : calls) {
      if (c.size() >= 3 && c[0] == "net" && c[1] == "usershare" && c[2] == verb) out.push_back(c);
    }
    return out;
  }

  std::vector<std::vector<std::string>> calls;

 private:
  std::map<std::vector<std::string>, platform::CommandResult> answers_;
};

}  // namespace outrig::test
