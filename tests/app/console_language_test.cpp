/*
 * Checks which message languages the console takes from the locale variables, and that the
 * language changes what the program says but not what it stores. The first test feeds rows of
 * variable values straight to ConsoleLanguages. The second runs the outrig program through one
 * ordered list of commands twice, first in a German session and then in an English one, each in a
 * fresh sandbox. Later commands rely on devices that earlier ones added or removed, so the order
 * of the rows is part of the test. Both sessions end by reading the spooler file, and the two
 * copies must match byte for byte.
 */
#include "app/console_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"
#include "tests/support/temp_folder.h"

namespace outrig::test {
namespace {

using app::ConsoleLanguages;
using Languages = std::vector<std::string>;

// The first variable set among LC_ALL, LC_MESSAGES and LANG gives the locale; LANGUAGE replaces
// its list only when that locale is a real one, not C or POSIX. With LC_MESSAGES=de_AT.UTF-8 and
// LANG=fr_FR.UTF-8 the first wins, the code set is cut off, and the territory form comes before
// the plain language: de_AT, then de.
TEST(ConsoleLanguage, TheLocaleChoosesAsGettextDoes) {
  struct Case {
    const char* name;
    // Same order as the parameters of ConsoleLanguages; nullptr stands for a variable that is not
    // set.
    const char *language, *lcAll, *lcMessages, *lang;
    // Languages in order of preference; an empty list leaves the program's English texts in place.
    Languages expected;
  };
  // English needs no translation, so it ends the list: LANGUAGE=en:de expects nothing rather than
  // de, which would otherwise show German to someone who prefers English.
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, {}},
      {"LANG", nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
      {"LC_MESSAGES over LANG", nullptr, nullptr, "de_AT.UTF-8", "fr_FR.UTF-8", {"de_AT", "de"}},
      {"LC_ALL over both", nullptr, "de_CH", "fr_FR", "it_IT", {"de_CH", "de"}},
      {"modifier", nullptr, nullptr, nullptr, "de_DE@euro", {"de_DE", "de"}},
      {"LANGUAGE list", "fr:de", nullptr, nullptr, "de_DE.UTF-8", {"fr", "de"}},
      {"LANGUAGE ignored in the C locale", "de", nullptr, nullptr, "C", {}},
      {"LANGUAGE ignored in C.UTF-8", "de", "C.UTF-8", nullptr, nullptr, {}},
      {"LANGUAGE ignored without a locale", "de", nullptr, nullptr, nullptr, {}},
      {"English", nullptr, nullptr, nullptr, "en_GB.UTF-8", {}},
      {"English first ends the list", "en:de", nullptr, nullptr, "de_DE.UTF-8", {}},
      {"POSIX", nullptr, "POSIX", nullptr, "de_DE", {}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name
  // tells which one failed.
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
}

// The two variables that differ between the sessions; nullopt means the variable is unset while
// the session runs.
struct Session {
  std::optional<std::string> lang, language;
};

// The command line's own texts and the string table's, in German when the
// locale is German; the spooler file the same bytes whatever the language.
// The commands run in order on one sandbox per session: each case names
// what a German reader sees and what an English one sees instead.
TEST(ConsoleLanguage, AGermanCommandLineSpeaksGermanAndWritesTheSameFile) {
#ifndef OUTRIG_HAS_TRANSLATIONS
  // GTEST_SKIP returns from the test here, since without a catalogue no German text could be
  // found.
  GTEST_SKIP() << "this build has no message catalogue: it was made without the dialogs (OUTRIG_BUILD_UI=OFF)";
#endif
  struct Case {
    const char* name;
    // The argument @spooler is a placeholder for the path of the session's spooler file, which is
    // known only once the sandbox exists.
    std::vector<std::string> args;
    int exitCode;
    // A piece of text that must occur somewhere in the output, not the whole of it, so paths that
    // change from run to run can be left out.
    const char* german;
    // Must occur in the English session and must be absent from the German one, unless both texts
    // are the same.
    const char* english;
    // Standard input for the German session: a question there is answered with ja, where the
    // English session answers yes.
    const char* germanInput = "";
    const char* englishInput = "";
    bool withoutPlugins = false;   // OUTRIG_PLUGIN_DIR names an empty folder
    bool printServerAway = false;  // CUPS_SERVER names a loopback port nobody listens on
    bool openCredentials = false;  // a credentials file other users can read, for this case only
  };
  // Add new rows with care for the state they leave. Plotter must exist for the refused second
  // add, for default and for show; the remove answered no must leave it there for the remove that
  // follows, and the row after that needs it gone. Cutter 2 is never removed, because the end of
  // the session looks for it in the spooler file.
  const Case cases[] = {
      {"help", {"list", "--help"}, 0, "die Art der Geräte (ohne Angabe Plot)", "the kind of devices (Plot when"},
      {"help's option range",
       {"watch", "--help"},
       0,
       "nach N Meldungen enden (1 bis 1000000)",
       "end after N notices (1 to 1000000)"},
      {"add: a question of the string table and the result",
       {"add", "--protocol", "gerber", "--port", "FILE:", "--name", "Cutter 2", "--yes"},
       0,
       "Der Ordner ist nicht vorhanden. Möchten Sie ihn anlegen?\n  -> ja (--yes)",
       "Folder doesn't exist. Do you want to create it?\n  -> yes (--yes)"},
      {"add's result",
       {"add", "--protocol", "gerber", "--port", "FILE:", "--name", "Plotter", "--yes"},
       0,
       "\\\\TESTPC\\Plotter hinzugefügt (Plot, Gerber) an FILE:; Warteschlangenordner ",
       "Added \\\\TESTPC\\Plotter (Plot, Gerber) on FILE:; queue folder "},
      {"a refused add",
       {"add", "--protocol", "gerber", "--port", "FILE:", "--name", "a=b", "--yes"},
       1,
       "outrig add: --name 'a=b': '=' kann nicht in einem Namen stehen",
       "outrig add: --name 'a=b': '=' cannot be in a name"},
      {"an add the queue-folder rule refuses",
       {"add", "--protocol", "gerber", "--port", "FILE:", "--name", "usr", "--queue-folder", "/", "--yes"},
       1,
       "Warteschlangenordner: '/usr' ist ein Home-Ordner, ein Ordner darüber oder ein Systemordner",
       "Queue Folder: '/usr' is a home folder, a folder above one or a system folder"},
      {"an add of a name taken",
       {"add", "--protocol", "gerber", "--port", "FILE:", "--name", "Plotter", "--yes"},
       1,
       "Ein Gerät namens Plotter ist bereits vorhanden.",
       "Device named Plotter already exists."},
      {"an add without a protocol value",
       {"add", "--protocol"},
       2,
       "outrig add: --protocol braucht einen Wert",
       "outrig add: --protocol needs a value"},
      {"settings with a bad value",
       {"settings", "Cutter 2", "Baud=12345"},
       2,
       "115200, nicht '12345'",
       "115200, not '12345'"},
      {"settings with a value the rules explain",
       {"settings", "Cutter 2", "DataBits=9"},
       2,
       "outrig settings: DataBits: 7 oder 8, nicht '9'",
       "outrig settings: DataBits: 7 or 8, not '9'"},
      {"settings with an unknown key",
       {"settings", "Cutter 2", "Speed=1"},
       2,
       "'Speed=1' ist nicht KEY=VALUE mit einem bekannten KEY",
       "'Speed=1' is not KEY=VALUE with a known KEY"},
      {"default",
       {"default", "Plotter"},
       0,
       "Standardgerät der Art Plot: \\\\TESTPC\\Plotter",
       "Default Plot device: \\\\TESTPC\\Plotter"},
      {"show", {"show", "Plotter"}, 0, "Warteschlangenordner:  ", "Queue folder:          "},
      {"remove answered no",
       {"remove", "Plotter", "--no"},
       1,
       "  -> nein (--no)\noutrig remove: nichts wurde gelöscht",
       "  -> no (--no)\noutrig remove: nothing was deleted"},
      {"remove answered in the language",
       {"remove", "Plotter"},
       0,
       "Sie löschen das Standardgerät. Sind Sie sicher?\n  [j/N] ",
       "You are deleting default computer, are you sure?\n  [y/N] ",
       "ja\n",
       "yes\n"},
      {"a device not there",
       {"remove", "Plotter", "--yes"},
       1,
       "kein Gerät der Art Plot namens 'Plotter' in ",
       "no Plot device 'Plotter' in "},
      // The remove emptied the last queue that named the device; a hand-made
      // one naming nothing gives the check a finding with a repair.
      {"a last queue set by hand",
       {"profile", "set", "@spooler", "General", "LastComputerQueue", "\\\\TESTPC\\Plotter"},
       0,
       "",
       ""},
      {"check: a finding, its repair and the summary",
       {"check", "--local"},
       1,
       "Warnung last-queue-dangling: [General] LastComputerQueue nennt '\\\\TESTPC\\Plotter', das kein Gerät dieser "
       "Datei ist\n  Reparatur: LastComputerQueue leeren\n",
       "warning last-queue-dangling: [General] LastComputerQueue names '\\\\TESTPC\\Plotter', which is no device of "
       "this "
       "file\n  fix: empty LastComputerQueue\n"},
      {"check's JSON stays English",
       {"check", "--local", "--json"},
       1,
       "which is no device of this file\",\"path\":\"\",\"section\":\"General\",\"severity\":\"warning\"",
       "which is no device of this file\",\"path\":\"\",\"section\":\"General\",\"severity\":\"warning\""},
      {"import of a refused document",
       {"import", "-"},
       1,
       "outrig import: - wird abgelehnt: das Dokument ist kein JSON-Objekt; nichts wurde geschrieben",
       "outrig import: - is refused: the document is not a JSON object; nothing was written",
       "[1]",
       "[1]"},
      {"a parser error",
       {"list", "--kind", "Bogus"},
       2,
       "outrig list: --kind: Plot, Print oder Engrave, nicht 'Bogus'\n\nusage: outrig list [OPTIONS]\n"
       "'outrig list --help' zeigt mehr.",
       "outrig list: --kind: Plot, Print or Engrave, not 'Bogus'\n\nusage: outrig list [OPTIONS]\n"
       "Run 'outrig list --help' for more."},
      {"connect to a computer that does not answer",
       {"connect", "NOSUCHPC", "Q", "--yes"},
       1,
       "outrig connect: der Computer NOSUCHPC gibt keine Warteschlange der Art Plot namens 'Q' frei",
       "outrig connect: computer NOSUCHPC shares no Plot queue 'Q'"},
      {
          "profile with a bad argument",
          {"profile", "set", "f.ini", "", "K", "V"},
          1,
          "kann nicht geschrieben werden: ein Abschnittsname darf nicht leer sein",
          "cannot write",
      },
      {"profile with a word the file's code page cannot hold",
       {"profile", "set", "f.ini", "S", "K", "\xD0\x96"},
       1,
       "der Wert \"\xD0\x96\" enthält ein Zeichen, das die Codepage der Datei (CP1252) nicht darstellen kann",
       "the value \"\xD0\x96\" holds a character that the file's code page (CP1252) cannot hold"},
      {"a file system's reason",
       {"list", "--config", "/"},
       1,
       "outrig list: / kann nicht gelesen werden: es ist ein Ordner, keine Datei",
       "outrig list: cannot read /: it is a folder, not a file"},
      {"printers without the print plugin",
       {"printers"},
       1,
       "outrig printers: das Drucksystem kann nicht befragt werden: ",
       "outrig printers: the print system cannot be asked: cannot load ",
       "",
       "",
       true},
      {"watch without the bus plugin",
       {"watch", "--timeout-ms", "100"},
       1,
       "liboutrig-bus.so kann nicht geladen werden: ",
       "outrig watch: cannot load ",
       "",
       "",
       true},
      {"a credentials file other users can read",
       {"connect", "NOSUCHPC", "Q", "--yes"},
       1,
       "wird nicht verwendet: andere Benutzer können sie lesen oder ändern (Modus 0644). Führen Sie aus: chmod 600 ",
       "outrig: Not using the credentials file ",
       "",
       "",
       false,
       false,
       true},
      {"printers when the print server does not answer",
       {"printers"},
       1,
       "outrig printers: das Drucksystem (CUPS) unter 127.0.0.1:9 hat nicht geantwortet (",
       "outrig printers: the print system (CUPS) at 127.0.0.1:9 did not answer (",
       "",
       "",
       false,
       true},
      {"an unknown command",
       {"frobnicate"},
       2,
       "outrig: unbekannter Befehl 'frobnicate'",
       "outrig: unknown command 'frobnicate'"},
  };
  std::string files[2];
  // The second session also sets LANGUAGE=de, which the C locale must override, so it checks the
  // rule of the first test through the whole program.
  const Session sessions[] = {{"de_DE.UTF-8", std::nullopt}, {"C", std::string("de")}};
  for (int i = 0; i < 2; ++i) {
    const bool german = i == 0;
    SCOPED_TRACE(german ? "German" : "English (LANGUAGE=de in the C locale)");
    // Built anew for each session: in a shared one the second add of Cutter 2 would meet the
    // device of the first session and be refused as a name taken.
    ProfileSandbox sandbox;
    // Both outrank LANG, so a value inherited from the developer's shell would decide the language
    // instead of the session.
    ScopedEnv lcAll("LC_ALL", std::nullopt), lcMessages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", sessions[i].lang), language("LANGUAGE", sessions[i].language);
    // Kept short because some cases address a computer or a print server that does not answer.
    ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", std::string("300"));
    // The folder's path already ends in a slash, so names are appended without one.
    const std::string noPlugins = sandbox.ExpectedUserConfigFolder() + "no-plugins";
    std::filesystem::create_directories(noPlugins);
    for (const Case& c : cases) {
      // Declared inside the loop so that the override ends with this case and the next one finds
      // the plugins again.
      std::optional<ScopedEnv> pluginDir;
      if (c.withoutPlugins) pluginDir.emplace("OUTRIG_PLUGIN_DIR", noPlugins);
      std::optional<ScopedEnv> printServer;
      if (c.printServerAway) printServer.emplace("CUPS_SERVER", std::string("127.0.0.1:9"));
      const std::string credentials = sandbox.Home() + "/.config/outrig/credentials";
      if (c.openCredentials) {
        std::filesystem::create_directories(sandbox.Home() + "/.config/outrig");
        WriteWholeFile(credentials, "username=someone\n");
        // The mode is set explicitly because the umask would otherwise decide it; the German text
        // of this case quotes 0644.
        std::filesystem::permissions(credentials, std::filesystem::perms(0644));
      }
      // A copy, since the table is const and the second session needs the placeholder again.
      std::vector<std::string> args = c.args;
      for (auto& a : args) {
        if (a == "@spooler") a = sandbox.ExpectedUserConfigFolder() + "Zeq/Zeq.ini";
      }
      const ProgramResult r = RunOutrig(args, german ? c.germanInput : c.englishInput);
      // Removed before any check, or the following cases would also meet the readable file and
      // complain about it.
      if (c.openCredentials) std::filesystem::remove(credentials);
      // Results go to one stream and complaints to the other; joining them lets a row name its
      // text without saying which.
      const std::string shown = r.out + r.err;
      EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << shown;
      EXPECT_NE(shown.find(german ? c.german : c.english), std::string::npos) << c.name << "\n" << shown;
      // The string_view makes this compare characters, not the addresses of two literals. Rows
      // with one text for both languages, such as the JSON output, are left out: the text cannot
      // be both required and forbidden.
      if (german && std::string_view(c.german) != c.english) {
        EXPECT_EQ(shown.find(c.english), std::string::npos) << c.name << ": English left\n" << shown;
      }
    }
    // Whatever the language, the usage line is the command's syntax.
    EXPECT_EQ(RunOutrig({"list", "--help"}).out.find("usage: outrig list"), 0u);
    const ProgramResult paths = RunOutrig({"paths"});
    // The first line of paths is the user's configuration folder, with its closing slash, so it
    // can serve as a prefix below.
    const std::string userFolder = paths.out.substr(0, paths.out.find('\n'));
    files[i] = ReadWholeFile(userFolder + "Zeq/Zeq.ini");
    // Each session has a sandbox of its own: its folder is the one difference.
    for (std::size_t at; (at = files[i].find(userFolder)) != std::string::npos;)
      files[i].replace(at, userFolder.size(), "USER-CONFIGURATION/");
    // Without this, two files that both lack the device would still be equal and the comparison
    // below would pass.
    EXPECT_NE(files[i].find("Cutter 2=Cutter 2 on FILE:\r\n"), std::string::npos) << files[i];
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace outrig::test
