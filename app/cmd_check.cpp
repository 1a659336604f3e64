// `outrig check`: the troubleshooter on the command line. It runs the checks
// of check/, prints what they found, and with --fix backs the file up and
// applies each repair the user agrees to, then checks again.

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "check/check.h"
#include "manager/repairs.h"
#include "platform/plugins/plugins.h"
#include "platform/machine/prompter.h"
#include "platform/bus/spooler_notifier.h"
#include "registry/device_registry.h"
#include "text/cp1252.h"

namespace outrig::app {
namespace {

using nlohmann::json;

std::string Utf8(const std::string& cp1252) { return ToConsole(cp1252); }

// What reaches the terminal: names come from files other programs and
// computers wrote, so control characters (escape sequences among them) are
// shown as '?'. JSON escapes them itself.
std::string Safe(const std::string& cp1252) {
  std::string out = cp1252;
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D become C1 controls in Unicode.
    if (b < 0x20 || b == 0x7f || b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d) c = '?';
  }
  return out;
}
// A finding's message or a fix's summary in the user's language, in the file's code page
// and safe for the terminal: the English `text` when it has no pattern.
std::string Phrased(const text::Phrase& phrase, const std::string& english) {
  if (phrase.pattern.empty()) return Safe(english);
  std::vector<std::string> values;
  for (const std::string& v : phrase.values) values.push_back(Safe(v));
  return Fill(text::Utf8ToCp1252(Tr(phrase.pattern.c_str())).value_or(phrase.pattern), values);
}

json FindingJson(const check::Finding& f) {
  json out = {{"id", f.id},
              {"severity", check::SeverityWord(f.severity)},
              {"message", Utf8(f.message)},
              {"device", Utf8(f.device)},
              {"section", Utf8(f.section)},
              {"key", Utf8(f.key)},
              {"path", f.path}};
  out["fix"] = f.fix ? json{{"summary", Utf8(f.fix->summary)}} : json(nullptr);
  out["advice"] = f.advice.pattern.empty() ? json(nullptr) : json(Utf8(f.advice.Filled()));
  return out;
}

// The id stays as it is: scripts and the README key on it.
void PrintFinding(const check::Finding& f) {
  std::printf("%s %s: %s\n", Tr(check::SeverityWord(f.severity)), f.id.c_str(),
              ToConsole(Phrased(f.phrase, f.message)).c_str());
  if (f.fix)
    std::fputs(Tr(CLI_TEXT("  fix: %1\n"), {ToConsole(Phrased(f.fix->phrase, f.fix->summary))}).c_str(), stdout);
  if (!f.advice.pattern.empty()) {
    std::fputs(Tr(CLI_TEXT("  what to do: %1\n"), {ToConsole(Phrased(f.advice, f.advice.Filled()))}).c_str(), stdout);
  }
}

void PrintSummary(const check::Report& report) {
  int problems = 0;
  int fixable = 0;
  for (const auto& f : report.findings) {
    if (f.severity == check::Severity::Note) continue;
    ++problems;
    if (f.fix) ++fixable;
  }
  std::string line;
  if (problems == 0) {
    line = Tr(CLI_TEXT("no problems found in %1\n"), {report.spoolerFile});
  } else if (fixable == 0) {
    line = Tr(problems == 1 ? CLI_TEXT("%1 problem found in %2\n") : CLI_TEXT("%1 problems found in %2\n"),
              {problems, report.spoolerFile});
  } else {
    line = Tr(problems == 1 ? CLI_TEXT("%1 problem found in %2 (%3 with a repair: outrig check --fix)\n")
                            : CLI_TEXT("%1 problems found in %2 (%3 with a repair: outrig check --fix)\n"),
              {problems, report.spoolerFile, fixable});
  }
  std::fputs(line.c_str(), stdout);
}

int SpoolerListeningProbe() { return platform::SpoolerListeningOnFirstUse(); }

int RunCheck(const ParsedCommand& c) {
  const bool fix = c.Has("fix");
  const bool localOnly = c.Has("local");
  DeviceOptions options;
  std::string problem;
  if (!DeviceOptionsFrom(c, options, problem)) return Fail("check", problem, kExitFailed);
  if (!fix && options.prompt != PromptMode::Ask) {
    std::fputs(Tr(CLI_TEXT("outrig check: --yes and --no answer the questions of --fix\n\n%1"), {UsageLines(*c.syntax)})
                   .c_str(),
               stderr);
    return kExitUsage;
  }

  check::Options checks;
  // The registry's way of naming the file: --config made absolute, else the
  // user's own spooler configuration file.
  checks.spoolerFile = OpenRegistry(options)->SpoolerFile;
  checks.remote = !localOnly;
  checks.bus = !localOnly;
  if (!localOnly) {
    platform::InstallSmbFilesOnFirstUse();
    checks.probes.spoolerListening = &SpoolerListeningProbe;
  }

  check::Report report = check::RunChecks(checks);
  json fixes = json::array();
  std::string backup;
  bool anyFixable = false;
  for (const auto& f : report.findings) anyFixable = anyFixable || f.fix.has_value();

  if (fix && anyFixable) {
    if (!options.json) {
      for (const auto& f : report.findings) PrintFinding(f);
    }
    // The backup is made at the first repair the user accepts, from the bytes
    // the check read: a run whose every repair is declined leaves nothing.
    std::string backupFailure;
    TerminalPrompter prompter(options.prompt);
    const auto accept = [&](const check::Finding& f) {
      // Nothing more is asked once no backup could be made.
      if (!backupFailure.empty()) return false;
      platform::Question q;
      // The question is in the file's code page, as the texts it holds.
      const std::string pattern = Tr(CLI_TEXT("%1\nRepair: %2?"));
      q.text = Fill(text::Utf8ToCp1252(pattern).value_or("%1\nRepair: %2?"),
                    {Phrased(f.phrase, f.message), Phrased(f.fix->phrase, f.fix->summary)});
      q.caption = "outrig check";
      q.buttons = platform::Buttons::YesNo;
      q.icon = platform::Icon::Question;
      q.defaultAnswer = platform::Answer::No;
      json done = {{"id", f.id}, {"section", Utf8(f.section)}, {"key", Utf8(f.key)}, {"path", f.path}};
      bool accepted = false;
      if (f.fix->needsOwnAnswer && options.prompt == PromptMode::AlwaysYes) {
        // --yes is no answer to making or sharing a folder the file named outside the spooler's own.
        done["result"] = "skipped";
        if (!options.json) {
          std::fputs(Tr(CLI_TEXT("%1: skipped: --yes does not make or share a folder outside the spooler folder; run "
                                 "outrig check --fix "
                                 "without --yes to answer it yourself\n"),
                        {f.id})
                         .c_str(),
                     stdout);
        }
      } else if (prompter.Ask(q) != platform::Answer::Yes) {
        done["result"] = "skipped";
      } else if (backup.empty() && backupFailure.empty()) {
        std::string reason;
        backup = check::MakeDatedBackup(report, &reason);
        if (backup.empty()) {
          backupFailure = reason.empty() ? "?" : reason;
        } else {
          Say("check", Tr(CLI_TEXT("backup written to %1"), {backup}));
          accepted = true;
        }
      } else {
        accepted = true;
      }
      fixes.push_back(std::move(done));
      return accepted;
    };
    const auto applied = [&](const check::Finding& f, check::ApplyResult r) {
      fixes.back()["result"] = r == check::ApplyResult::Applied ? "fixed" : check::ApplyResultText(r);
      if (!options.json) std::printf("%s: %s\n", f.id.c_str(), Tr(check::ApplyResultText(r)));
    };
    manager::RunRepairs(checks, report.findings, accept, applied);
    if (!backupFailure.empty()) {
      return Fail(
          "check",
          Tr(CLI_TEXT("no backup of %1 could be made (%2); nothing was changed"), {checks.spoolerFile, backupFailure}),
          kExitFailed);
    }
    report = check::RunChecks(checks);
    if (!options.json) std::fputs(Tr(CLI_TEXT("\nafter the repairs:\n")), stdout);
  }

  if (options.json) {
    json out = {{"file", checks.spoolerFile}, {"clean", report.Clean()}, {"findings", json::array()}};
    for (const auto& f : report.findings) out["findings"].push_back(FindingJson(f));
    if (fix) {
      out["backup"] = backup.empty() ? json(nullptr) : json(backup);
      out["fixes"] = fixes;
    }
    std::printf("%s\n", out.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
  } else {
    for (const auto& f : report.findings) PrintFinding(f);
    PrintSummary(report);
  }
  return report.Clean() ? kExitOk : kExitFailed;
}

const CommandRegistrar g_check({
    .name = "check",
    .summary = CLI_TEXT("check the spooler configuration and offer repairs"),
    .description = CLI_TEXT("Checks the spooler configuration file and what it names: every device whole,\n"
                            "computers and queues listed both ways, RIP queues, defaults and\n"
                            "LastComputerQueue, names that differ only in case, queue folders, shares,\n"
                            "driver files, the other computers' queues (side by side, each within the\n"
                            "network time-out) and the spooler on the session bus.\n"
                            "With --fix it backs the file up (NAME-YYYYMMDD-HHMMSS.bak beside it), offers\n"
                            "each repair, applies the accepted ones one by one and checks again.\n"
                            "Exit status 1 also when something was found (after --fix: is still found).\n"),
    .options = {TextOption("config", "FILE", CLI_TEXT("check FILE instead of your own spooler configuration file")),
                JsonOption(), Switch("local", CLI_TEXT("only the checks of this computer: no network, no bus")),
                Switch("fix", CLI_TEXT("back the file up and offer each repair")), YesOption(), NoOption()},
    .run = &RunCheck,
});

}  // namespace
}  // namespace outrig::app
