// `outrig export` and `outrig import`: the devices of a spooler
// configuration file as a JSON document, and that document taken into
// another file after every value in it was checked.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "app/write_obstacle.h"
#include "text/shown_text.h"
#include "transfer/transfer.h"
#include "manager/import_operation.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "registry/device_registry.h"

namespace outrig::app {
namespace {

// Failure and success messages both go to stderr through Fail and Say, so without --output the
// standard output holds the document and nothing else and can be piped straight into import.
int RunExport(const ParsedCommand& c) {
  DeviceOptions options;
  std::string problem;
  if (!DeviceOptionsFrom(c, options, problem)) return Fail("export", problem, kExitFailed);
  const bool kindGiven = c.Has("kind");
  const std::optional<std::string> output = c.Text("output");
  // A missing --output and an empty one differ: the first sends the document to standard output,
  // the second ends as bad usage (exit 2) before the spooler file is opened.
  if (output && output->empty()) return Fail("export", Tr(CLI_TEXT("%1 needs a file name"), {"--output"}), kExitUsage);

  // The registry is opened just to learn which file --config, or its absence, points at. The path
  // is copied out because the temporary registry is gone at the end of this statement.
  const std::string file = OpenRegistry(options)->SpoolerFile;
  // An empty kind asks for the devices of all kinds. options.kind cannot be passed as it is:
  // without --kind it keeps its starting value, so kindGiven decides.
  const transfer::ExportResult r =
      transfer::ExportDevices(file, kindGiven ? options.kind : std::string(), platform::ThisMachine().ComputerName());
  if (!r.ok) return Fail("export", Tr(r.phrase, r.problem), kExitFailed);
  if (!output) {
    std::fputs(r.document.c_str(), stdout);
    return kExitOk;
  }
  // The output is replaced after the export has succeeded, so a failed export leaves an earlier
  // document in place.
  if (const platform::FileError e = platform::Files().ReplaceFile(*output, r.document);
      e != platform::FileError::None) {
    // WriteObstacle may know a more exact reason; when it gives an empty text, the general wording
    // for the error code is used.
    const std::string why = WriteObstacle(*output);
    return Fail("export",
                Tr(CLI_TEXT("cannot write %1: %2"), {*output, why.empty() ? Tr(platform::FileErrorText(e)) : why}),
                kExitFailed);
  }
  // Singular and plural are two whole patterns, so each gets its own translation. 1 takes the
  // first, 0 and 2 the second.
  Say("export", Tr(r.devices == 1 ? CLI_TEXT("%1 device written to %2") : CLI_TEXT("%1 devices written to %2"),
                   {r.devices, *output}));
  return kExitOk;
}

int RunImport(const ParsedCommand& c) {
  const bool dryRun = c.Has("dry-run");
  const bool skip = c.Has("skip-existing");
  const bool replace = c.Has("replace");
  DeviceOptions options;
  std::string problem;
  // The document's name is taken as typed: it is a path, not a name of the file.
  const std::string documentPath = c.words[0];
  // DeviceOptionsFrom refuses any word that the file's code page cannot hold. Handing it a copy
  // without words lets the document have such a name, while --config is still checked.
  ParsedCommand rest = c;
  rest.words.clear();
  if (!DeviceOptionsFrom(rest, options, problem)) return Fail("import", problem, kExitFailed);
  if (documentPath.empty()) return Fail("import", Tr(CLI_TEXT("the document to import is missing")), kExitUsage);

  std::string document;
  // A single dash selects standard input; a file of that name can still be given as ./-.
  if (documentPath == "-") {
    char buffer[65536];
    std::size_t n = 0;
    // Each piece is appended with its real length, so short reads and NUL bytes are kept. The
    // document passes the bound by at most one buffer, 65536 bytes, before the loop gives up.
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
      document.append(buffer, n);
      // Reading stops past the bound: how much more would come is not known.
      if (document.size() > transfer::kMaxDocumentBytes) {
        return Fail("import",
                    Tr(CLI_TEXT("the standard input holds more than %1, the most that is read; nothing was written"),
                       {text::SizeText(transfer::kMaxDocumentBytes)}),
                    kExitFailed);
      }
    }
  } else {
    // Asking for the stamp first separates a folder from a missing file in the message, and lets
    // the size be checked before anything is loaded.
    const platform::FileStamp stamp = platform::Files().Stat(documentPath);
    if (!stamp.exists || stamp.isFolder) {
      return Fail(
          "import",
          Tr(CLI_TEXT("cannot read %1: %2"),
             {documentPath, stamp.exists ? Tr(CLI_TEXT("it is a folder")) : Tr(CLI_TEXT("there is no such file"))}),
          kExitFailed);
    }
    // A document of exactly kMaxDocumentBytes is accepted, as from standard input. Here the whole
    // size is known, so the message can name it.
    if (static_cast<std::size_t>(stamp.size) > transfer::kMaxDocumentBytes) {
      return Fail("import",
                  Tr(CLI_TEXT("%1 is %2; at most %3 are read; nothing was written"),
                     {documentPath, text::SizeText(static_cast<std::uint64_t>(stamp.size)),
                      text::SizeText(transfer::kMaxDocumentBytes)}),
                  kExitFailed);
    }
    if (const platform::FileError e = platform::Files().ReadFile(documentPath, document, nullptr);
        e != platform::FileError::None) {
      return Fail("import", Tr(CLI_TEXT("cannot read %1: %2"), {documentPath, Tr(platform::FileErrorText(e))}),
                  kExitFailed);
    }
  }

  // Replace is tested before skip, so it would win if both were set; with neither, a device that
  // is already there refuses the import.
  transfer::ImportOptions import;
  import.spoolerFile = OpenRegistry(options)->SpoolerFile;
  import.dryRun = dryRun;
  import.thisComputer = platform::ThisMachine().ComputerName();
  import.existing = replace ? transfer::Existing::Replace
                    : skip  ? transfer::Existing::Skip
                            : transfer::Existing::Refuse;
  TerminalPrompter prompter;
  const manager::ImportOutcome outcome = manager::ImportDevices(document, import, &prompter);
  // The guard comes first: when it is not Ok, the refusal concerns the spooler file, and the
  // import result is not consulted.
  if (!outcome.guard.Ok()) return Fail("import", FileRefusal(import.spoolerFile), kExitFailed);
  const transfer::ImportResult& r = outcome.import;
  // A bad document gets a sentence of its own that names it; for standard input the name shown is
  // the dash. Other failures already carry a complete phrase.
  if (r.status == transfer::ImportStatus::BadDocument) {
    return Fail("import",
                Tr(CLI_TEXT("%1 is refused: %2; nothing was written"), {documentPath, Tr(r.phrase, r.problem)}),
                kExitFailed);
  }
  if (r.status != transfer::ImportStatus::Imported) return Fail("import", Tr(r.phrase, r.problem), kExitFailed);
  // Refusals have returned by now with their text on stderr, so a --json reader finds on standard
  // output either this one object or nothing.
  if (c.Json()) {
    std::printf("{\"dryRun\":%s,\"imported\":%s,\"skipped\":%s}\n", JsonBool(dryRun), JsonList(r.imported).c_str(),
                JsonList(r.skipped).c_str());
  } else {
    // A dry run walks the same lists and changes just the wording. ToConsole is needed because the
    // names are in the file's code page. Two empty lists print nothing and still exit with 0.
    for (const auto& d : r.imported) {
      std::fputs(Tr(dryRun ? CLI_TEXT("would import %1\n") : CLI_TEXT("imported %1\n"), {ToConsole(d)}).c_str(),
                 stdout);
    }
    for (const auto& d : r.skipped)
      std::fputs(Tr(CLI_TEXT("skipped %1 (already there)\n"), {ToConsole(d)}).c_str(), stdout);
  }
  return kExitOk;
}

// Constructing this object during static initialization enters the command in the table; nothing
// else has to name RunExport.
const CommandRegistrar g_export({
    .name = "export",
    .summary = CLI_TEXT("write the devices as a JSON document"),
    .description = CLI_TEXT("Writes the devices of the spooler configuration file as a JSON document: each\n"
                            "device with its section (entry, definition, communication settings), its RIP\n"
                            "queue, the computers they belong to and the default devices.\n"),
    .options = {ChoiceOption("kind", {"Plot", "Print", "Engrave"},
                             CLI_TEXT("only the devices of that kind (all when not given)")),
                TextOption("config", "FILE", CLI_TEXT("read FILE instead of your own spooler configuration file")),
                TextOption("output", "FILE", CLI_TEXT("write the document to FILE (standard output when not given)"))},
    .run = &RunExport,
});

// FILE is the operand that RunImport reads as words[0]. Here --config names the file that is
// written, whereas for export it names the one that is read.
const CommandRegistrar g_import({
    .name = "import",
    .summary = CLI_TEXT("add the devices of an exported document"),
    .operands = {"FILE"},
    .description = CLI_TEXT("Adds the devices of a document made by 'outrig export' to the spooler\n"
                            "configuration file. Every name and value is checked first, as adding and\n"
                            "connecting a device check them; then everything is written at once, or\n"
                            "nothing when something is refused. FILE '-' reads standard input.\n"
                            "Without --skip-existing or --replace, a device already in the file refuses the import.\n"),
    .options = {TextOption("config", "FILE",
                           CLI_TEXT("write into FILE instead of your own spooler configuration file")),
                Switch("dry-run", CLI_TEXT("check and say what would be imported; write nothing")),
                Switch("skip-existing", CLI_TEXT("leave devices that are already in the file as they are"), 2),
                Switch("replace", CLI_TEXT("replace devices that are already in the file"), 2), JsonOption()},
    .run = &RunImport,
});

}  // namespace
}  // namespace outrig::app
