/*
 * Turns a command's words into checked option values and operands, and writes its usage and help
 * from the same table. RunCommand is the way in: it calls itself through tables of actions until
 * it reaches a spec without any, then gives the remaining words to ParseArguments. Values pass
 * through CheckValue before they are stored, so ParsedCommand can hand them out without checking
 * again. A problem ends in UsageError, a request for help in HelpText, and anything else in the
 * spec's run function.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "app/command.h"
#include "app/console_language.h"

namespace outrig::app {
namespace {

// Folds A to Z alone, whatever the C locale. The sizes are compared first because std::equal reads
// as many characters of b as a has.
bool SameWordNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The result points into syntax.options, so it holds while that vector is unchanged. Names match
// with their case: --JSON is not --json.
const Option* FindOption(const CommandSpec& syntax, const std::string& name) {
  for (const Option& o : syntax.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// The loop stops before the last word, which is joined by "or": Plot, Print and Engrave give
// "Plot, Print or Engrave".
std::string ChoiceList(const std::vector<std::string>& choices) {
  if (choices.empty()) return {};
  std::string out = choices[0];
  for (std::size_t i = 1; i + 1 < choices.size(); ++i) out += ", " + choices[i];
  return choices.size() == 1 ? out : Tr(CLI_TEXT("%1 or %2"), {out, choices.back()});
}

// Checks one value against its option; gives the value to store, or a
// problem.
bool CheckValue(const Option& o, const std::string& value, std::string& stored, std::string& problem) {
  const std::string what = "--" + o.name;
  switch (o.type) {
    case ValueType::None:
      problem = Tr(CLI_TEXT("%1 takes no value"), {what});
      return false;
    case ValueType::Text:
      stored = value;
      return true;
    case ValueType::Number: {
      std::int64_t n = 0;
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, n);
      // from_chars stops at the first character it cannot use, so ptr != end refuses "12x", and ec
      // refuses digits too large for 64 bits. Both limits are themselves allowed.
      if (value.empty() || ec != std::errc() || ptr != end || n < o.min || n > o.max) {
        problem = Tr(CLI_TEXT("%1: a whole number from %2 to %3, not '%4'"), {what, o.min, o.max, value});
        return false;
      }
      // Written back from the number, so "007" is stored as "7".
      stored = std::to_string(n);
      return true;
    }
    case ValueType::Choice:
      // The table's spelling is stored, not the user's: "plot" becomes "Plot", and commands can
      // compare exactly.
      for (const std::string& c : o.choices) {
        if (SameWordNoCase(c, value)) {
          stored = c;
          return true;
        }
      }
      problem = Tr(CLI_TEXT("%1: %2, not '%3'"), {what, ChoiceList(o.choices), value});
      return false;
  }
  return false;
}

bool IsOptional(const std::string& operand) { return operand.size() > 1 && operand.front() == '['; }
// Looks at the last three characters, so "[WORD...]" matches only once its closing bracket is cut
// off, as MaxOperands does.
bool IsRepeated(const std::string& operand) {
  return operand.size() > 3 && operand.compare(operand.size() - 3, 3, "...") == 0;
}

// A choice shows its words, "Plot|Print|Engrave", and not its value field. The empty text of a
// switch tells OptionForm to add nothing after the name.
std::string Placeholder(const Option& o) {
  if (o.type == ValueType::None) return {};
  if (o.type == ValueType::Choice) {
    std::string out;
    for (const std::string& c : o.choices) out += (out.empty() ? "" : "|") + c;
    return out;
  }
  return o.value;
}

std::string OptionForm(const Option& o) {
  const std::string value = Placeholder(o);
  return "--" + o.name + (value.empty() ? "" : " " + value);
}

}  // namespace

Option Switch(std::string name, std::string help, int group) {
  Option o;
  o.name = std::move(name);
  o.help = std::move(help);
  o.group = group;
  return o;
}

Option TextOption(std::string name, std::string value, std::string help, bool required) {
  Option o;
  o.name = std::move(name);
  o.value = std::move(value);
  o.help = std::move(help);
  o.type = ValueType::Text;
  o.required = required;
  return o;
}

Option NumberOption(std::string name, std::string value, std::int64_t min, std::int64_t max, std::string help) {
  Option o;
  o.name = std::move(name);
  o.value = std::move(value);
  o.help = std::move(help);
  o.type = ValueType::Number;
  o.min = min;
  o.max = max;
  return o;
}

Option ChoiceOption(std::string name, std::vector<std::string> choices, std::string help, bool required) {
  Option o;
  o.name = std::move(name);
  o.value = "WORD";
  o.help = std::move(help);
  o.type = ValueType::Choice;
  o.choices = std::move(choices);
  o.required = required;
  return o;
}

// The group of --yes and --no.
constexpr int kAnswerGroup = 1;

Option JsonOption() { return Switch("json", CLI_TEXT("print JSON (the schema is in the README)")); }
Option KindOption() {
  return ChoiceOption("kind", {"Plot", "Print", "Engrave"}, CLI_TEXT("the kind of devices (Plot when not given)"));
}
Option ConfigOption() {
  return TextOption("config", "FILE", CLI_TEXT("work on FILE instead of your own spooler configuration file"));
}
Option ComputerOption() {
  return TextOption("computer", "NAME", CLI_TEXT("the device's computer, when queues of several share the name"));
}
// Sharing a non-zero group with --no is what makes ParseArguments refuse the two together.
Option YesOption() { return Switch("yes", CLI_TEXT("answer yes to every question"), kAnswerGroup); }
Option NoOption() { return Switch("no", CLI_TEXT("answer no to every question"), kAnswerGroup); }

bool ParsedCommand::Has(const std::string& option) const {
  for (const auto& g : given_) {
    if (g.first == option) return true;
  }
  return false;
}

std::optional<std::string> ParsedCommand::Text(const std::string& option) const {
  // Leaving the loop at the first match would make the earliest value win. A switch that was given
  // yields an empty string, not nullopt.
  std::optional<std::string> out;
  for (const auto& g : given_) {
    if (g.first == option) out = g.second;
  }
  return out;
}

// The conversion result is not looked at, because CheckValue stored a number option in plain
// decimal form. Use it for options of type Number; other text would give 0 or its leading digits.
std::optional<std::int64_t> ParsedCommand::Number(const std::string& option) const {
  std::optional<std::string> text = Text(option);
  if (!text) return std::nullopt;
  std::int64_t n = 0;
  std::from_chars(text->data(), text->data() + text->size(), n);
  return n;
}

// Repeated options are appended, not replaced; Text depends on this order.
void ParsedCommand::Set(const std::string& option, std::string value) { given_.emplace_back(option, std::move(value)); }

std::size_t MinOperands(const CommandSpec& syntax) {
  std::size_t n = 0;
  for (const std::string& o : syntax.operands) n += IsOptional(o) ? 0 : 1;
  return n;
}

// One repeated operand lifts the limit for the whole command. For "[WORD...]" the second test sees
// "[WORD...", which ends in the dots.
std::size_t MaxOperands(const CommandSpec& syntax) {
  for (const std::string& o : syntax.operands) {
    if (IsRepeated(o) || IsRepeated(o.substr(0, o.size() - (IsOptional(o) ? 1 : 0)))) return SIZE_MAX;
  }
  return syntax.operands.size();
}

ParseResult ParseArguments(const CommandSpec& syntax, const std::vector<std::string>& args) {
  ParseResult r;
  // The parsed command keeps a pointer to the table, so the table must outlive it.
  r.command.syntax = &syntax;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty word count as operands. An operand such as "-5" has to follow "--",
    // or it is refused below as an unknown option.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      r.command.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // What follows --help is not looked at, as a reader of the help wants.
    if (arg == "-h" || arg == "--help") {
      // Returning here skips the checks for required options and operands, so help works on an
      // incomplete line. A bad word before --help is still reported first.
      r.command.help = true;
      return r;
    }
    if (arg.size() < 3 || arg[1] != '-') {
      r.problem = Tr(CLI_TEXT("unknown option '%1'"), {arg});
      return r;
    }
    const std::size_t eq = arg.find('=');
    // The first "=" divides the word: "--config=a=b" has eq at 8, giving the name "config" and the
    // value "a=b".
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const Option* o = FindOption(syntax, name);
    if (o == nullptr) {
      r.problem = Tr(CLI_TEXT("unknown option '%1'"), {eq == std::string::npos ? arg : arg.substr(0, eq)});
      return r;
    }
    std::string stored;
    if (o->type == ValueType::None) {
      if (eq != std::string::npos) {
        r.problem = Tr(CLI_TEXT("%1 takes no value"), {"--" + name});
        return r;
      }
    } else {
      std::string value;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next word is the value even when it starts with a dash, which lets a negative number
        // through. Advancing i keeps it from being read again as an option.
        value = args[++i];
      } else {
        r.problem = Tr(CLI_TEXT("%1 needs a value (%2)"), {"--" + name, Placeholder(*o)});
        return r;
      }
      if (!CheckValue(*o, value, stored, r.problem)) return r;
    }
    r.command.Set(name, std::move(stored));
  }

  // Options of one group exclude each other.
  for (const Option& a : syntax.options) {
    for (const Option& b : syntax.options) {
      // Comparing addresses within the one vector takes each pair once and never an option with
      // itself, so giving --yes twice is no conflict.
      if (&a < &b && a.group != 0 && a.group == b.group && r.command.Has(a.name) && r.command.Has(b.name)) {
        r.problem = Tr(CLI_TEXT("%1 and %2 cannot both be given"), {"--" + a.name, "--" + b.name});
        return r;
      }
    }
  }
  for (const Option& o : syntax.options) {
    if (o.required && !r.command.Has(o.name)) {
      r.problem = Tr(CLI_TEXT("%1 is required"), {"--" + o.name});
      return r;
    }
  }
  const std::size_t n = r.command.words.size();
  if (n < MinOperands(syntax)) {
    std::string missing;
    // Words fill the operands from the left, so the search starts at the first unfilled one: with
    // QUEUE FILE and one word given, FILE is named.
    for (std::size_t k = n; k < syntax.operands.size(); ++k) {
      if (!IsOptional(syntax.operands[k])) missing += (missing.empty() ? "" : " ") + syntax.operands[k];
    }
    r.problem = Tr(CLI_TEXT("missing %1"), {missing});
  } else if (n > MaxOperands(syntax)) {
    // Index MaxOperands is the first word too many; it exists because n is greater.
    r.problem = Tr(CLI_TEXT("unexpected argument '%1'"), {r.command.words[MaxOperands(syntax)]});
  }
  return r;
}

std::string UsageLines(const CommandSpec& syntax) {
  if (!syntax.actions.empty()) {
    std::string out;
    for (std::size_t i = 0; i < syntax.actions.size(); ++i) {
      // Each action's text starts with "usage: ", seven characters that are cut off here; later
      // lines get seven spaces instead, so the commands line up.
      out += (i == 0 ? "usage: " : "       ") + UsageLines(syntax.actions[i]).substr(7);
    }
    return out;
  }
  std::string line = "usage: outrig " + syntax.name;
  for (const Option& o : syntax.options) {
    if (o.required) line += " " + OptionForm(o);
  }
  bool optional = false;
  for (const Option& o : syntax.options) optional = optional || !o.required;
  if (optional) line += " [OPTIONS]";
  for (const std::string& operand : syntax.operands) line += " " + operand;
  return line + "\n";
}

std::string HelpText(const CommandSpec& syntax) {
  std::string out = UsageLines(syntax) + "\n";
  // The summary stands in for a missing description. Testing that it is not empty comes before its
  // first letter is made a capital.
  if (syntax.description.empty() && !syntax.summary.empty()) {
    std::string summary = Tr(syntax.summary);
    summary[0] = static_cast<char>(summary[0] >= 'a' && summary[0] <= 'z' ? summary[0] - 'a' + 'A' : summary[0]);
    out += summary + ".\n";
  }
  if (!syntax.description.empty()) out += Tr(syntax.description);
  if (!syntax.actions.empty()) {
    out += "\n";
    out += Tr(CLI_TEXT("Actions:\n"));
    for (const CommandSpec& a : syntax.actions) {
      char line[256];
      std::snprintf(line, sizeof line, "  %-16s %s\n", a.name.substr(a.name.rfind(' ') + 1).c_str(),
                    Tr(a.summary.c_str()));
      out += line;
    }
    out += "\n" + Tr(CLI_TEXT("Run 'outrig %1 ACTION --help' for the options of an action.\n"), {syntax.name});
  }
  // One option a line, the form first, so that the help can be read back by
  // the tools that document the commands.
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Option& o : syntax.options) {
    rows.emplace_back(OptionForm(o), o.type == ValueType::Number
                                         ? Tr(CLI_TEXT("%1 (%2 to %3)"), {Tr(o.help), o.min, o.max})
                                         : Tr(o.help));
  }
  rows.emplace_back("-h, --help", Tr(CLI_TEXT("show this help and exit")));
  // Long forms (a choice of many words) are not padded to.
  constexpr std::size_t kWidest = 28;
  std::size_t width = 0;
  // Forms longer than 28 characters do not widen the column; they are followed by two spaces. With
  // a width of 12, "--json" gets 12 - 6 + 2 = 8 spaces.
  for (const auto& row : rows) width = std::max(width, std::min(row.first.size(), kWidest));
  out += "\n";
  out += Tr(CLI_TEXT("Options:\n"));
  for (const auto& [form, help] : rows)
    out += "  " + form + std::string(form.size() < width ? width - form.size() + 2 : 2, ' ') + help + "\n";
  out += "\n";
  out += Tr(CLI_TEXT("Exit status:"));
  for (const ExitCode& e : kExitCodes) {
    if (e.code == kExitInterrupted && !syntax.interruptible) continue;
    out += " " + std::to_string(e.code) + " " + Tr(e.meaning) + ",";
  }
  // Turns the comma after the last status into the closing full stop.
  out.back() = '.';
  return out + "\n";
}

int UsageError(const CommandSpec& syntax, const std::string& problem) {
  std::fputs(
      Tr(CLI_TEXT("outrig %1: %2\n\n%3Run 'outrig %1 --help' for more.\n"), {syntax.name, problem, UsageLines(syntax)})
          .c_str(),
      stderr);
  return kExitUsage;
}

const CommandSpec* FindAction(const CommandSpec& syntax, const std::string& name) {
  for (const CommandSpec& a : syntax.actions) {
    // Compares the last word of the name, "get" for "profile get". Without a space rfind gives
    // npos, and adding 1 wraps to 0, so the whole name is compared.
    if (a.name.substr(a.name.rfind(' ') + 1) == name) return &a;
  }
  return nullptr;
}

int RunCommand(const CommandSpec& syntax, const std::vector<std::string>& given) {
  if (!syntax.actions.empty()) {
    // Switches of the command itself may stand before the action's name
    // ("profile --raw get ..."); they are handed on to the action.
    std::vector<std::string> args = given;
    std::size_t leading = 0;
    // The bound is tested first, since the lambda reads args[leading].
    while (leading < args.size() && std::any_of(syntax.options.begin(), syntax.options.end(), [&](const Option& o) {
             return o.type == ValueType::None && args[leading] == "--" + o.name;
           })) {
      ++leading;
    }
    // Moves the action's name to the front and keeps the switches in order: "--raw get X" becomes
    // "get --raw X". With switches alone nothing moves, and the first is treated as the action's
    // name.
    if (leading > 0 && leading < args.size())
      std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(leading),
                  args.begin() + static_cast<std::ptrdiff_t>(leading) + 1);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
      // The same help is an error on stderr when no word was given, and a normal result on stdout
      // when it was asked for.
      std::fputs(HelpText(syntax).c_str(), args.empty() ? stderr : stdout);
      return args.empty() ? kExitUsage : kExitOk;
    }
    const CommandSpec* action = FindAction(syntax, args[0]);
    if (action == nullptr) {
      std::fputs(
          Tr(CLI_TEXT("outrig %1: unknown action '%2'\n\n%3"), {syntax.name, args[0], UsageLines(syntax)}).c_str(),
          stderr);
      return kExitUsage;
    }
    return RunCommand(*action, std::vector<std::string>(args.begin() + 1, args.end()));
  }
  const std::vector<std::string>& args = given;
  ParseResult r = ParseArguments(syntax, args);
  if (!r.problem.empty()) {
    return UsageError(syntax, r.problem);
  }
  if (r.command.help) {
    std::fputs(HelpText(syntax).c_str(), stdout);
    return kExitOk;
  }
  // A spec without actions must have run set, as it is called without a test. The parsed command
  // lives until this call returns, so run must not keep its address.
  return syntax.run(r.command);
}

}  // namespace outrig::app
