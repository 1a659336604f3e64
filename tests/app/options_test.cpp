/*
 * Holds the argument parser and the help text against the option tables. The tests walk the
 * commands and actions that Commands() gives, build good and bad argument lists from each table
 * entry and look at what ParseArguments returns. AllSpecs flattens the tables, Needed supplies the
 * other words a command cannot do without, and FormsOf turns one option into its forms, so a new
 * option is tested as soon as it is in a table. Finer rules run on a small table made for the
 * purpose. No program is started: the functions are called directly.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command.h"

namespace outrig::app {
namespace {

// Puts each word in brackets so that a failure message shows where words begin and end, even an
// empty one or one with a blank in it.
std::string Joined(const std::string& name, const std::vector<std::string>& args) {
  std::string s = name;
  for (const auto& a : args) s += " [" + a + "]";
  return s;
}

// Every command, and every action of a command of actions.
std::vector<const CommandSpec*> AllSpecs() {
  // The pointers lead into what Commands() returns, which therefore has to outlive this call. A
  // command that has actions is left out itself, as its actions are what can be parsed.
  std::vector<const CommandSpec*> out;
  for (const CommandSpec& c : Commands()) {
    if (c.actions.empty()) out.push_back(&c);
    for (const CommandSpec& a : c.actions) out.push_back(&a);
  }
  return out;
}

// A value the option takes, as typed and as the parser stores it.
std::pair<std::string, std::string> GoodValue(const Option& o) {
  switch (o.type) {
    case ValueType::Number:
      // The lower bound is always in range, and it is printed without sign or padding changes, so
      // typed and stored text are the same.
      return {std::to_string(o.min), std::to_string(o.min)};
    case ValueType::Choice:
      // Relies on a choice option having at least one choice.
      return {o.choices.front(), o.choices.front()};
    default:
      return {"some value", "some value"};
  }
}

// The words a command needs besides the option under test: its required
// options and as many operands as it must have.
std::vector<std::string> Needed(const CommandSpec& syntax, const std::string& except) {
  std::vector<std::string> out;
  for (const Option& o : syntax.options) {
    // Written as one word with "=", so the value cannot be mistaken for an operand. GoodValue
    // gives a value in any case, so a required option must be one that takes a value.
    if (o.required && o.name != except) out.push_back("--" + o.name + "=" + GoodValue(o).first);
  }
  // The operands come last; the test for missing operands depends on this when it drops the final
  // word.
  for (std::size_t i = 0; i < MinOperands(syntax); ++i) out.push_back("operand" + std::to_string(i));
  return out;
}

struct Form {
  std::string label;
  std::vector<std::string> words;  // the option's words, placed before the needed ones
  std::string stored;              // the value stored (a switch: empty)
};

struct BadForm {
  std::string label;
  std::vector<std::string> words;
  std::string problem;  // part of the message
};

// The good and bad forms of one option, from its table entry.
void FormsOf(const Option& o, std::vector<Form>& good, std::vector<BadForm>& bad) {
  const std::string opt = "--" + o.name;
  // A switch has one good form and one bad one. Its stored text is not compared, only that it is
  // present.
  if (o.type == ValueType::None) {
    good.push_back({"switch", {opt}, ""});
    bad.push_back({"switch with a value", {opt + "=1"}, opt + " takes no value"});
    return;
  }
  // Works because the caller puts the words of a bad form at the very end: with a word behind it,
  // the option would take that as its value.
  bad.push_back({"value missing", {opt}, opt + " needs a value"});
  std::vector<std::pair<std::string, std::string>> values;
  switch (o.type) {
    case ValueType::Number:
      // Both bounds belong to the range. For 1 to 5 the good values are 1 and 5, and the bad ones
      // 0, 6, abc, 1x, nothing at all and a 1 after a blank. The last three are there because
      // lenient number readers often let them pass.
      values = {{std::to_string(o.min), std::to_string(o.min)}, {std::to_string(o.max), std::to_string(o.max)}};
      for (const std::string& v : {std::to_string(o.min - 1), std::to_string(o.max + 1), std::string("abc"),
                                   std::to_string(o.min) + "x", std::string(""), std::string(" 1")}) {
        bad.push_back({"number '" + v + "'", {opt + "=" + v}, opt + ": a whole number from"});
      }
      bad.push_back({"number out of range, separate word", {opt, std::to_string(o.max + 1)}, "not '"});
      break;
    case ValueType::Choice:
      for (const std::string& c : o.choices) {
        std::string upper = c;
        // Changes a to z by arithmetic, so the locale has no say. The parser must accept the
        // upper-case word but store the spelling of the table.
        for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        values.push_back({c, c});
        values.push_back({upper, c});
      }
      bad.push_back({"unknown choice", {opt + "=no-such-choice"}, "not 'no-such-choice'"});
      break;
    default:
      // Text is taken as it comes: it may be empty, hold a further "=" after the one that ends the
      // name, or start with a dash.
      values = {{"v", "v"}, {"", ""}, {"a=b", "a=b"}, {"-dash", "-dash"}};
      break;
  }
  // Each value is tried as the next word and after "=", so a number option gets four good forms
  // from its two bounds.
  for (const auto& [typed, stored] : values) {
    good.push_back({"'" + typed + "' as next word", {opt, typed}, stored});
    good.push_back({"'" + typed + "' after =", {opt + "=" + typed}, stored});
  }
}

TEST(OptionParser, TakesEveryOptionOfEveryCommandInBothFormsAndRefusesItsBadForms) {
  // With an empty table the loops below would pass without testing anything.
  ASSERT_FALSE(Commands().empty());
  for (const CommandSpec* syntax : AllSpecs()) {
    for (const Option& o : syntax->options) {
      std::vector<Form> good;
      std::vector<BadForm> bad;
      FormsOf(o, good, bad);
      for (const Form& f : good) {
        std::vector<std::string> args = f.words;
        // Here the needed words follow the option, so a parser that takes one word too many, or
        // leaves the value among the operands, is caught by the count of operands below.
        for (const auto& n : Needed(*syntax, o.name)) args.push_back(n);
        const std::string label = Joined(syntax->name, args) + " (" + f.label + ")";
        ParseResult r = ParseArguments(*syntax, args);
        EXPECT_EQ(r.problem, "") << label;
        EXPECT_TRUE(r.command.Has(o.name)) << label;
        if (o.type != ValueType::None) {
          EXPECT_EQ(r.command.Text(o.name).value_or("<none>"), f.stored) << label;
        }
        EXPECT_EQ(r.command.words.size(), MinOperands(*syntax)) << label;
      }
      for (const BadForm& f : bad) {
        // The other way round from the good forms: the option ends the line, so a missing value is
        // really missing.
        std::vector<std::string> args = Needed(*syntax, o.name);
        for (const auto& w : f.words) args.push_back(w);
        const std::string label = Joined(syntax->name, args) + " (" + f.label + ")";
        ParseResult r = ParseArguments(*syntax, args);
        EXPECT_NE(r.problem.find(f.problem), std::string::npos) << label << ": " << r.problem;
      }
    }
  }
}

TEST(OptionParser, RefusesWhatNoCommandTakes) {
  for (const CommandSpec* syntax : AllSpecs()) {
    // No option has an empty name, so nothing is left out and the list is complete.
    const std::vector<std::string> needed = Needed(*syntax, "");
    struct Case {
      std::string label;
      std::vector<std::string> args;
      std::string problem;
    };
    std::vector<Case> cases = {
        {"unknown long option", {"--no-such-option"}, "unknown option '--no-such-option'"},
        {"unknown long option with a value", {"--no-such-option=1"}, "unknown option '--no-such-option'"},
        {"unknown short option", {"-x"}, "unknown option '-x'"},
        {"a bare double dash word", {"---"}, "unknown option '---'"},
    };
    // SIZE_MAX means that there is no upper limit, so no operand can be one too many. Otherwise
    // the free places are filled first: with a minimum of 1 and a maximum of 2, one "optional" is
    // added and "extra" is the third and refused.
    if (MaxOperands(*syntax) != SIZE_MAX) {
      std::vector<std::string> more(MaxOperands(*syntax) - MinOperands(*syntax), "optional");
      more.push_back("extra");
      cases.push_back({"one operand too many", more, "unexpected argument 'extra'"});
    }
    for (const Case& c : cases) {
      std::vector<std::string> args = needed;
      args.insert(args.end(), c.args.begin(), c.args.end());
      ParseResult r = ParseArguments(*syntax, args);
      EXPECT_NE(r.problem.find(c.problem), std::string::npos)
          << Joined(syntax->name, args) << " (" << c.label << "): " << r.problem;
    }
    // Without its operands or a required option.
    if (MinOperands(*syntax) > 0) {
      std::vector<std::string> args = needed;
      // Takes off the last operand, as Needed puts the operands after the options; the required
      // options stay, so the complaint must be about the operand.
      args.pop_back();
      ParseResult r = ParseArguments(*syntax, args);
      EXPECT_EQ(r.problem.rfind("missing ", 0), 0u) << Joined(syntax->name, args) << ": " << r.problem;
    }
    for (const Option& o : syntax->options) {
      if (!o.required) continue;
      // Leaves out just this option, so the whole message can be compared.
      ParseResult r = ParseArguments(*syntax, Needed(*syntax, o.name));
      EXPECT_EQ(r.problem, "--" + o.name + " is required") << syntax->name;
    }
    // Options of one group exclude each other.
    for (const Option& a : syntax->options) {
      for (const Option& b : syntax->options) {
        // Group 0 means no group. The same option twice is skipped because repeating is allowed.
        // Each pair is met in both orders, and the names are given bare, which fits switches.
        if (&a == &b || a.group == 0 || a.group != b.group) continue;
        std::vector<std::string> args = needed;
        args.push_back("--" + a.name);
        args.push_back("--" + b.name);
        ParseResult r = ParseArguments(*syntax, args);
        EXPECT_NE(r.problem.find("cannot both be given"), std::string::npos) << Joined(syntax->name, args);
      }
    }
    // Help is help, whatever else is there or missing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--help", "--no-such-option"}, {"extra", "-h", "extra"}}) {
      // Looks at the help flag and not at the problem: asking for help must work even when an
      // unknown option or a surplus operand is there, or a required word is not.
      ParseResult r = ParseArguments(*syntax, args);
      EXPECT_TRUE(r.command.help) << Joined(syntax->name, args);
    }
  }
}

// The rules of the form, on a small table of its own.
TEST(OptionParser, FollowsTheUsualRulesOfTheForm) {
  // NAME is required and MORE may repeat without limit; yes and no share group 1. The tables of
  // the real commands may change, but these rules are tested on fixed names.
  CommandSpec syntax{.name = "demo",
                     .operands = {"NAME", "[MORE...]"},
                     .options = {Switch("json", "j"), NumberOption("count", "N", 1, 5, "c"),
                                 TextOption("config", "FILE", "f"), Switch("yes", "y", 1), Switch("no", "n", 1)}};
  struct Case {
    std::string label;
    std::vector<std::string> args;
    std::string problem;             // empty: accepted
    std::vector<std::string> words;  // the operands then
    // The default means that --config was not given; just the cases about it name another value.
    std::string config = "<none>";   // --config's value then
  };
  const Case cases[] = {
      {"operands around options", {"a", "--json", "b"}, "", {"a", "b"}},
      {"double dash ends the options", {"a", "--", "--json", "-x"}, "", {"a", "--json", "-x"}},
      {"a single dash is an operand", {"-"}, "", {"-"}},
      {"the last of a repeated option counts", {"a", "--config", "one", "--config=two"}, "", {"a"}, "two"},
      {"a value may begin with a dash", {"a", "--config", "--json"}, "", {"a"}, "--json"},
      {"a negative number is refused, not taken for an option",
       {"a", "--count", "-1"},
       "--count: a whole number from 1 to 5, not '-1'",
       {}},
      {"a number with a sign is refused", {"a", "--count=+2"}, "--count: a whole number from 1 to 5, not '+2'", {}},
      {"a huge number is refused",
       {"a", "--count=99999999999999999999"},
       "--count: a whole number from 1 to 5, not '99999999999999999999'",
       {}},
      {"an option's name must match whole", {"a", "--jso"}, "unknown option '--jso'", {}},
      {"options match with case", {"a", "--JSON"}, "unknown option '--JSON'", {}},
      {"yes and no exclude each other", {"a", "--yes", "--no"}, "--yes and --no cannot both be given", {}},
      {"the same switch twice is fine", {"a", "--yes", "--yes"}, "", {"a"}},
      {"nothing at all misses NAME", {}, "missing NAME", {}},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseArguments(syntax, c.args);
    EXPECT_EQ(r.problem, c.problem) << c.label;
    // For refused arguments the message is the result; operands and values are not compared then.
    if (!c.problem.empty()) continue;
    EXPECT_EQ(r.command.words, c.words) << c.label;
    EXPECT_EQ(r.command.Text("config").value_or("<none>"), c.config) << c.label;
  }
  ParseResult counted = ParseArguments(syntax, {"a", "--count=5"});
  // The fallback 0 lies outside 1 to 5, so a missing value cannot pass for the expected one.
  EXPECT_EQ(counted.command.Number("count").value_or(0), 5);
}

TEST(OptionParser, HelpListsEveryOptionOnALineOfItsOwn) {
  for (const CommandSpec* syntax : AllSpecs()) {
    const std::string help = HelpText(*syntax);
    EXPECT_EQ(help.rfind("usage: outrig " + syntax->name, 0), 0u) << syntax->name;
    for (const Option& o : syntax->options) {
      // The line break and indent ask for the start of a line. What follows the name is checked
      // too: a switch has the gap of at least two blanks before its description, other options one
      // before the value's name. The blank also keeps a longer name from matching a shorter one.
      EXPECT_NE(help.find("\n  --" + o.name + (o.type == ValueType::None ? "  " : " ")), std::string::npos)
          << syntax->name << " --" << o.name << "\n"
          << help;
    }
    EXPECT_NE(help.find("\n  -h, --help  "), std::string::npos) << syntax->name;
    EXPECT_NE(help.find("Exit status: 0 done, 1 failed or refused, 2 bad usage"), std::string::npos) << syntax->name;
    // 130 is the usual status after an interrupt from the keyboard, 128 plus signal 2. The help
    // must name it for interruptible commands and leave it out for the rest.
    EXPECT_EQ(help.find("130") != std::string::npos, syntax->interruptible) << syntax->name;
  }
}

}  // namespace
}  // namespace outrig::app
