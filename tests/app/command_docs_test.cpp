// The README and the program's --help against the option tables the
// commands parse with: the same commands, the same options, the same exit
// codes.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/options.h"
#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::app {
namespace {

// A command with actions is replaced by its actions, since those carry the options: "profile"
// itself is not in the result, but "profile get" is. The pointers refer to the elements Commands()
// gives, so these must outlive the call.
std::vector<const CommandSpec*> AllSpecs() {
  std::vector<const CommandSpec*> out;
  for (const CommandSpec& c : Commands()) {
    if (c.actions.empty()) out.push_back(&c);
    for (const CommandSpec& a : c.actions) out.push_back(&a);
  }
  return out;
}

// A set, so that neither the order of the options nor a repeated mention matters when they are
// compared with the documents.
std::set<std::string> OptionNames(const CommandSpec& syntax) {
  std::set<std::string> out;
  for (const Option& o : syntax.options) out.insert(o.name);
  return out;
}

// Collects the option names without their dashes: "--kind K, --timeout-ms N" gives kind and
// timeout-ms. A letter must follow the two dashes, so a plain row of dashes gives nothing.
std::set<std::string> DashedWords(const std::string& text) {
  std::set<std::string> out;
  static const std::regex option("--([a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    out.insert((*it)[1]);
  }
  return out;
}

// Sets are sorted, so equal sets give equal strings, and a failed comparison prints both lists in
// readable form.
std::string Listed(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += " " + n;
  return out;
}

// The rows of the first table after the heading `heading`: first cell
// (backticks removed) to second cell.
std::map<std::string, std::string> TableAfter(const std::string& readme, const std::string& heading) {
  std::map<std::string, std::string> rows;
  // The heading must be a whole line. When it is absent, find gives npos, which min turns into the
  // size of the text; substr then gives an empty string instead of throwing, and the caller gets
  // an empty map.
  std::istringstream in(readme.substr(std::min(readme.find("\n" + heading + "\n"), readme.size())));
  std::string line;
  bool inTable = false;
  // The text starts with the line break before the heading, so the first getline reads an empty
  // line and the second the heading itself.
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, line)) {
    // Lines before the table are skipped; once inside it, the first line without a leading bar
    // ends it.
    if (line.rfind("|", 0) != 0) {
      if (inTable) break;
      continue;
    }
    // The header row and the rule under it.
    if (!inTable || line.rfind("|---", 0) == 0) {
      inTable = true;
      continue;
    }
    // For "| `list` | `--json` |" the separator is found at 8, so the first cell is the 6
    // characters from 2, and list remains without its backticks. The closing " |" is at 19, so the
    // second cell is the 19 - 8 - 3 = 8 characters from 11.
    const std::size_t second = line.find(" | ", 1);
    if (second == std::string::npos) continue;
    std::string first = line.substr(2, second - 2);
    if (first.size() > 1 && first.front() == '`') first = first.substr(1, first.size() - 2);
    const std::size_t end = line.rfind(" |");
    // An empty second cell puts the closing bar too close to the separator; without the test the
    // unsigned subtraction could wrap round and take the rest of the line.
    rows[first] = end > second + 3 ? line.substr(second + 3, end - second - 3) : std::string();
  }
  return rows;
}

// Read from the source tree, not the build tree. A file that cannot be opened gives an empty
// string, not an exception.
std::string Readme() {
  std::ifstream in(std::string(OUTRIG_SOURCE_DIR) + "/README.md");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CommandDocs, TheReadmeListsEveryCommandWithTheOptionsItTakes) {
  const std::string readme = Readme();
  ASSERT_FALSE(readme.empty());
  std::map<std::string, std::string> options = TableAfter(readme, "### Options");
  std::map<std::string, std::string> json = TableAfter(readme, "### JSON output");
  ASSERT_FALSE(options.empty()) << "no table under ### Options";
  for (const CommandSpec* syntax : AllSpecs()) {
    auto row = options.find(syntax->name);
    if (row == options.end()) {
      ADD_FAILURE() << syntax->name << ": no row in the README's option table";
      continue;
    }
    EXPECT_EQ(Listed(DashedWords(row->second)), Listed(OptionNames(*syntax))) << syntax->name;
    // Rows that match a command are taken out, so what is left for the loop at the end is
    // documented but does not exist.
    options.erase(row);
    // The JSON table must have a row exactly when the command takes --json; only the presence of
    // the row is checked, not the schema in it.
    const bool prints = OptionNames(*syntax).count("json") > 0;
    EXPECT_EQ(json.count(syntax->name) > 0, prints)
        << syntax->name << ": a JSON schema in the README " << (prints ? "is missing" : "for a command without --json");
  }
  for (const auto& [name, cell] : options) ADD_FAILURE() << "the README lists '" << name << "', which is no command";
}

TEST(CommandDocs, TheReadmeAndTheHelpShowTheOneTableOfExitCodes) {
  const std::map<std::string, std::string> table = TableAfter(Readme(), "### Exit status");
  const test::ProgramResult help = test::RunOutrig({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  // The loop below finds codes that the README lacks; comparing the sizes also finds codes that
  // only the README has.
  EXPECT_EQ(table.size(), std::size(kExitCodes));
  for (const ExitCode& e : kExitCodes) {
    const std::string code = std::to_string(e.code);
    auto row = table.find(code);
    ASSERT_NE(row, table.end()) << "README has no exit status " << code;
    const std::string meaning = e.meaning;
    // The README may word the part in parentheses its own way: a meaning "a b (c)" is compared
    // only as "a b". Without a parenthesis find gives npos and the whole meaning counts.
    EXPECT_EQ(row->second.rfind(meaning.substr(0, meaning.find(" (")), 0), 0u) << code << ": " << row->second;
    std::size_t at = help.out.find("\n  " + code + " ");
    ASSERT_NE(at, std::string::npos) << code << " in\n" << help.out;
    // Skips the line break, the two spaces and the code, then the padding up to the meaning. For
    // code 2 the search starts at + 4.
    at = help.out.find_first_not_of(' ', at + 3 + code.size());
    // One character more than the meaning is compared, so that the line must end there and not go
    // on with other words.
    EXPECT_EQ(help.out.substr(at, meaning.size() + 1), meaning + "\n") << code << " in\n" << help.out;
  }
}

TEST(CommandDocs, TheProgramsHelpShowsTheTablesItParsesWith) {
  const test::ProgramResult general = test::RunOutrig({"--help"});
  ASSERT_EQ(general.exitCode, 0) << general.err;
  std::set<std::string> listed;
  // Kept in a variable of its own because the regex iterators and the suffix below point into it.
  const std::string commands = general.out.substr(general.out.find("Commands:\n"));
  // The match stops before the line break, which the next match needs as its own first character.
  static const std::regex line("\n  ([a-z-]+) +[^\n]+");
  for (auto it = std::sregex_iterator(commands.begin(), commands.end(), line); it != std::sregex_iterator(); ++it) {
    listed.insert((*it)[1]);
    // An empty line after a row ends the command list, so indented lines further down are not
    // taken for commands.
    if (it->suffix().str().rfind("\n\n", 0) == 0) break;
  }
  std::set<std::string> registered;
  for (const CommandSpec& c : Commands()) registered.insert(c.name);
  EXPECT_EQ(Listed(listed), Listed(registered));

  for (const CommandSpec* syntax : AllSpecs()) {
    std::vector<std::string> words;
    // The name of an action holds its command too: "profile get" becomes the two arguments profile
    // and get.
    std::istringstream name(syntax->name);
    for (std::string w; name >> w;) words.push_back(w);
    std::vector<std::string> asked = words;
    asked.push_back("--help");
    const test::ProgramResult help = test::RunOutrig(asked);
    EXPECT_EQ(help.exitCode, 0) << syntax->name << " --help: " << help.err;
    // HelpText runs in the test and the other text comes from the program, so this fails if the
    // two were built from different tables.
    EXPECT_EQ(help.out, HelpText(*syntax)) << syntax->name;
    std::set<std::string> shown;
    // Only an option at the start of an indented line counts, not one mentioned within a
    // description.
    static const std::regex optionLine("\n  --([a-z-]+)");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), optionLine); it != std::sregex_iterator();
         ++it) {
      shown.insert((*it)[1]);
    }
    EXPECT_EQ(Listed(shown), Listed(OptionNames(*syntax))) << syntax->name;

    // "help profile get" must print exactly what "profile get --help" prints.
    std::vector<std::string> helpOf = {"help"};
    helpOf.insert(helpOf.end(), words.begin(), words.end());
    const test::ProgramResult same = test::RunOutrig(helpOf);
    EXPECT_EQ(same.exitCode, 0) << "help " << syntax->name;
    EXPECT_EQ(same.out, help.out) << "help " << syntax->name;
  }
}

TEST(CommandDocs, UsageErrorsShowTheCommandsUsageAndExitTwo) {
  test::ProfileSandbox sandbox;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Most rows span the message, the empty line and the start of the usage, which fixes their
  // order. The -1 after --timeout-ms must be read as its value and refused as such, not as an
  // unknown option. An unknown action shows usage that starts with profile get.
  const Case cases[] = {
      {{"list", "--kind=Nope"}, "outrig list: --kind: Plot, Print or Engrave, not 'Nope'\n\nusage: outrig list "},
      {{"watch", "--count", "abc"},
       "outrig watch: --count: a whole number from 1 to 1000000, not 'abc'\n\nusage: outrig watch "},
      {{"watch", "--timeout-ms", "-1"}, "not '-1'\n\nusage: outrig watch "},
      {{"paths", "extra"}, "outrig paths: unexpected argument 'extra'\n\nusage: outrig paths "},
      {{"show"}, "outrig show: missing QUEUE\n\nusage: outrig show "},
      {{"profile", "nope"}, "outrig profile: unknown action 'nope'\n\nusage: outrig profile get "},
      {{"profile", "sections", "F", "--raw-nope"}, "outrig profile sections: unknown option '--raw-nope'"},
      {{"properties", "--bogus"}, "outrig properties: unknown option '--bogus'\n\nusage: outrig properties "},
      {{"nosuchcommand"}, "outrig: unknown command 'nosuchcommand'"},
      {{"help", "nosuchcommand"}, "outrig: unknown command 'nosuchcommand'"},
      {{"help", "list", "extra"}, "outrig help: no help on 'list extra'"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& a : c.args) label += " " + a;
    const test::ProgramResult r = test::RunOutrig(c.args);
    EXPECT_EQ(r.exitCode, 2) << label << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << label << "\n" << r.err;
    // Errors and the usage that goes with them belong on stderr, so a script reading stdout gets
    // nothing.
    EXPECT_EQ(r.out, "") << label;
  }
}

TEST(CommandDocs, ARefusedEnvironmentValueIsNamedWithWhatIsUsedInstead) {
  struct Case {
    std::string value;
    bool refused;
  };
  // 100 and 60000 are the ends of the range and are accepted, 99 and 100000 lie outside it. 1e3 is
  // refused although it could be read as 1000, because only plain digits count. An empty value
  // brings no message.
  const Case cases[] = {{"100000", true}, {"abc", true},    {"99", true},    {"-5", true}, {"1e3", true},
                        {"100", false},   {"60000", false}, {"3000", false}, {"", false}};
  test::ProfileSandbox sandbox;
  for (const Case& c : cases) {
    test::ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", c.value);
    const test::ProgramResult r = test::RunOutrig({"paths"});
    // A refused value is only a warning: the command still runs and succeeds.
    EXPECT_EQ(r.exitCode, 0) << c.value << "\n" << r.err;
    const std::string message = "outrig: OUTRIG_NETWORK_TIMEOUT_MS=" + c.value +
                                " is refused: it must be a whole number of milliseconds from 100 to 60000; 3000 is "
                                "used instead\n";
    // Compares the whole of stderr, so the warning must appear once and alone, and an accepted
    // value must leave stderr empty.
    EXPECT_EQ(r.err, c.refused ? message : "") << "'" << c.value << "'";
  }
}

}  // namespace
}  // namespace outrig::app
