#pragma once
// The command line of every outrig command, declared as one table per
// command: its operands, its options with their values and ranges, and its
// texts. The same table parses the words, writes the command's --help and
// feeds whatever documents the commands, so they cannot drift apart.
//
// Accepted forms, as in most Linux tools: `--opt value` and `--opt=value`,
// `-h`/`--help` anywhere, `--` ending the options. An unknown option, a
// missing or malformed value, a number out of its range, a switch given a
// value, two options that exclude each other, a missing required option or
// the wrong number of operands is a usage error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outrig::app {

enum class ValueType {
  None,    // a switch: present or not
  Text,    // any word
  Number,  // a whole decimal number within [min, max]
  Choice,  // one of `choices`, matched without regard to case
};

struct Option {
  std::string name;   // without the leading "--"
  std::string value;  // the value's placeholder in the help ("FILE"); empty for a switch
  std::string help;   // one line
  ValueType type = ValueType::None;
  std::int64_t min = 0, max = 0;     // a number's range
  std::vector<std::string> choices;  // a choice's words, as they are stored
  int group = 0;                     // options of the same non-zero group exclude each other
  bool required = false;
};

Option Switch(std::string name, std::string help, int group = 0);
Option TextOption(std::string name, std::string value, std::string help, bool required = false);
Option NumberOption(std::string name, std::string value, std::int64_t min, std::int64_t max, std::string help);
Option ChoiceOption(std::string name, std::vector<std::string> choices, std::string help, bool required = false);

// The options several commands share, so that they read the same everywhere.
Option JsonOption();
Option KindOption();
Option ConfigOption();
Option ComputerOption();
Option YesOption();
Option NoOption();

class ParsedCommand;
using RunFn = int (*)(const ParsedCommand& command);

struct CommandSpec {
  std::string name{};     // as typed: "list", or "profile get" for an action
  std::string summary{};  // one line, for the command list
  // Operands in order: "QUEUE"; "[DEFAULT]" may be left out; "KEY=VALUE..."
  // takes any number from one on, "[WORD...]" any number at all.
  std::vector<std::string> operands{};
  std::string description{};  // paragraphs for --help, each line ending in '\n'
  std::vector<Option> options{};
  bool interruptible = false;  // Ctrl-C ends it with status 130
  RunFn run = nullptr;
  std::vector<CommandSpec> actions{};  // a command of actions ("profile get", ...)
};

// What the parser made of the words.
class ParsedCommand {
 public:
  const CommandSpec* syntax = nullptr;
  std::vector<std::string> words;  // the operands, as typed
  bool help = false;

  bool Has(const std::string& option) const;
  // The value of an option given with one (a choice as spelled in its table);
  // the last one counts when it is given twice.
  std::optional<std::string> Text(const std::string& option) const;
  std::optional<std::int64_t> Number(const std::string& option) const;
  bool Json() const { return Has("json"); }

  void Set(const std::string& option, std::string value);

 private:
  std::vector<std::pair<std::string, std::string>> given_;
};

struct ParseResult {
  ParsedCommand command;
  std::string problem;  // empty when the words are a valid use of the command
};

// Parses the words after the command's name (after the action's name for an
// action).
ParseResult ParseArguments(const CommandSpec& syntax, const std::vector<std::string>& args);

// The usage line(s) and the whole --help text of a command.
std::string UsageLines(const CommandSpec& syntax);
std::string HelpText(const CommandSpec& syntax);

// The operand counts the syntax allows; max is SIZE_MAX when unbounded.
std::size_t MinOperands(const CommandSpec& syntax);
std::size_t MaxOperands(const CommandSpec& syntax);

// Parses and runs a command: a usage error prints the problem and the usage
// on stderr and gives 2, --help prints the help on stdout and gives 0. A
// command of actions picks the action by the first word.
int RunCommand(const CommandSpec& syntax, const std::vector<std::string>& args);

// Prints "outrig COMMAND: PROBLEM", the usage and where the help is on
// stderr; gives the exit status of bad usage.
int UsageError(const CommandSpec& syntax, const std::string& problem);

// The action of `syntax` named `name`, or null.
const CommandSpec* FindAction(const CommandSpec& syntax, const std::string& name);

}  // namespace outrig::app
