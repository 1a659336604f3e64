// `outrig export` and `outrig import`: the devices of a spooler
// configuration file as a JSON document, and that document taken into
// another file after every value in it was checked.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "check/transfer.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/spooler_notifier.h"
#include "registry/device_registry.h"

namespace outrig::app {
namespace {

constexpr char kExportUsage[] =
    "usage: outrig export [--kind KIND] [--config FILE] [--output FILE]\n"
    "\n"
    "Writes the devices of the spooler configuration file as a JSON document: each\n"
    "device with its section (entry, definition, communication settings), its RIP\n"
    "queue, the computers they belong to and the default devices.\n"
    "\n"
    "  --kind Plot|Print|Engrave  only the devices of that kind (all when not given)\n"
    "  --config FILE              read FILE instead of your own spooler configuration file\n"
    "  --output FILE              write the document to FILE (standard output when not given)\n";

constexpr char kImportUsage[] =
    "usage: outrig import FILE [--config FILE] [--dry-run] [--skip-existing|--replace]\n"
    "\n"
    "Adds the devices of a document made by 'outrig export' to the spooler\n"
    "configuration file. Every name and value is checked first, as adding and\n"
    "connecting a device check them; then everything is written at once, or\n"
    "nothing when something is refused. FILE '-' reads standard input.\n"
    "\n"
    "  --config FILE    write into FILE instead of your own spooler configuration file\n"
    "  --dry-run        check and say what would be imported; write nothing\n"
    "  --skip-existing  leave devices that are already in the file as they are\n"
    "  --replace        replace devices that are already in the file\n"
    "Without either, a device already in the file refuses the import.\n";

// Takes "--NAME VALUE" out of `args`; false when the value is missing.
bool TakeValue(std::vector<std::string>& args, const std::string& name, std::optional<std::string>& out,
               std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      problem = name + " needs a file name";
      return false;
    }
    out = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  const auto before = args.size();
  std::erase(args, name);
  return args.size() != before;
}

int Usage(const char* command, const std::string& problem, const char* usage) {
  std::fprintf(stderr, "outrig %s: %s\n\n%s", command, problem.c_str(), usage);
  return kExitUsage;
}

int RunExport(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  std::optional<std::string> output;
  std::string problem;
  if (!TakeValue(args, "--output", output, problem)) return Usage("export", problem, kExportUsage);
  DeviceOptions options;
  OptionSet accepted;
  accepted.json = false;
  const bool kindGiven = std::find(args.begin(), args.end(), "--kind") != args.end();
  if (!ParseDeviceOptions(args, accepted, options, problem)) return Usage("export", problem, kExportUsage);
  if (options.help) {
    std::fputs(kExportUsage, stdout);
    return kExitOk;
  }
  if (!options.words.empty()) return Usage("export", "unexpected argument '" + ToConsole(options.words[0]) + "'", kExportUsage);

  const std::string file = OpenRegistry(options)->SpoolerFile;
  const transfer::ExportResult r =
      transfer::ExportDevices(file, kindGiven ? options.kind : std::string(), platform::ThisMachine().ComputerName());
  if (!r.ok) return Fail("export", r.problem, kExitFailed);
  if (!output) {
    std::fputs(r.document.c_str(), stdout);
    return kExitOk;
  }
  if (platform::Files().ReplaceFile(*output, r.document) != platform::FileError::None) {
    return Fail("export", "cannot write " + *output, kExitFailed);
  }
  std::fprintf(stderr, "outrig export: %d device%s written to %s\n", r.devices, r.devices == 1 ? "" : "s",
               output->c_str());
  return kExitOk;
}

int RunImport(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  const bool dryRun = TakeFlag(args, "--dry-run");
  const bool skip = TakeFlag(args, "--skip-existing");
  const bool replace = TakeFlag(args, "--replace");
  DeviceOptions options;
  OptionSet accepted;
  accepted.kind = false;
  accepted.json = false;
  std::string problem;
  // The document's name is taken as typed: it is a path, not a name of the file.
  std::string documentPath;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config") {
      ++i;
    } else if (args[i] == "-" || (args[i].rfind("-", 0) != 0)) {
      documentPath = args[i];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (!ParseDeviceOptions(args, accepted, options, problem)) return Usage("import", problem, kImportUsage);
  if (options.help) {
    std::fputs(kImportUsage, stdout);
    return kExitOk;
  }
  if (skip && replace) return Usage("import", "--skip-existing and --replace cannot both be given", kImportUsage);
  if (documentPath.empty()) return Usage("import", "the document to import is missing", kImportUsage);
  if (!options.words.empty()) return Usage("import", "unexpected argument '" + ToConsole(options.words[0]) + "'", kImportUsage);

  std::string document;
  if (documentPath == "-") {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
      document.append(buffer, n);
      // One byte past the bound is enough for the refusal to name the size.
      if (document.size() > transfer::kMaxDocumentBytes) break;
    }
  } else {
    const platform::FileStamp stamp = platform::Files().Stat(documentPath);
    if (!stamp.exists || stamp.isFolder) return Fail("import", "cannot read " + documentPath, kExitFailed);
    if (static_cast<std::size_t>(stamp.size) > transfer::kMaxDocumentBytes) {
      return Fail("import", documentPath + " is " + std::to_string(stamp.size) + " bytes; at most " +
                                std::to_string(transfer::kMaxDocumentBytes) + " are read; nothing was written",
                  kExitFailed);
    }
    if (platform::Files().ReadFile(documentPath, document, nullptr) != platform::FileError::None) {
      return Fail("import", "cannot read " + documentPath, kExitFailed);
    }
  }

  transfer::ImportOptions import;
  import.spoolerFile = OpenRegistry(options)->SpoolerFile;
  import.dryRun = dryRun;
  import.existing = replace ? transfer::Existing::Replace
                            : skip ? transfer::Existing::Skip : transfer::Existing::Refuse;
  const transfer::ImportResult r = transfer::ImportDevices(document, import);
  if (r.status == transfer::ImportStatus::BadDocument) {
    return Fail("import", documentPath + " is refused: " + r.problem + "; nothing was written", kExitFailed);
  }
  if (r.status != transfer::ImportStatus::Imported) return Fail("import", r.problem, kExitFailed);
  for (const auto& d : r.imported) std::printf("%s %s\n", dryRun ? "would import" : "imported", ToConsole(d).c_str());
  for (const auto& d : r.skipped) std::printf("skipped %s (already there)\n", ToConsole(d).c_str());
  if (!dryRun && !r.imported.empty()) platform::NotifySpooler(4);
  return kExitOk;
}

const CommandRegistrar g_export({"export", "write the devices as a JSON document", &RunExport});
const CommandRegistrar g_import({"import", "add the devices of an exported document", &RunImport});

}  // namespace
}  // namespace outrig::app
