/*
 * Loads the optional plugin libraries at first need and lets the rest of the program use them
 * through ordinary interfaces. The Install functions register small forwarding objects without
 * loading anything; the first real use leads to LoadPlugin, which runs Load once per kind and
 * keeps the table or the reason for failure in that kind's slot. A missing plugin turns into a
 * normal failure value for the caller. Net() and Bus() also print the reason once, while the
 * functions that return a problem text leave the telling to their caller.
 */
#include "platform/plugins/plugins.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/files/file_system.h"
#include "platform/machine/install_layout.h"
#include "platform/network/network_enumerator.h"
#include "platform/machine/program_path.h"
#include "text/cp1252.h"
#include "text/shown_text.h"

namespace outrig::platform {
namespace {

// table and problem are written only inside the call_once, so they are read without a lock
// afterwards; said changes later and is guarded by SayMutex.
struct Loaded {
  std::once_flag once;
  const void* table = nullptr;
  std::string problem;
  bool said = false;  // the problem went to the standard error stream
};

// PluginKind values must run from 1 to 3 for this index to hold; a fourth kind needs a larger
// array.
Loaded& Slot(PluginKind kind) {
  static Loaded slots[3];
  return slots[static_cast<int>(kind) - 1];
}

std::mutex& SayMutex() {
  static std::mutex m;
  return m;
}

// The folder the plugins are taken from, as a name on disk.
std::string PluginFolder() {
  // The variable is already a name on disk and is taken as it is; the program's path is held in
  // Windows-1252 and must go back to UTF-8 for dlopen.
  if (const char* own = std::getenv(kPluginDirVariable); own && *own) return own;
  return text::Cp1252ToUtf8(PluginFolderForProgram(RunningProgramPath()));
}

void Load(PluginKind kind, Loaded& slot) {
  const std::string folder = PluginFolder();
  if (folder.empty()) {
    slot.problem =
        text::Shown(SHOWN_TEXT("Core", "cannot find %1: the program's own path is unknown"), {PluginFileName(kind)});
    return;
  }
  const std::string path = folder + "/" + PluginFileName(kind);
  // Code runs as soon as it is loaded, before any check of its own: a
  // plugin is loaded only from a folder no other user can change (a copy of
  // the program in a folder others may write would take theirs).
  std::string trusted, blocker;
  if (!TrustedToLoad(path, trusted, blocker) && !blocker.empty()) {
    slot.problem = text::Shown(
        SHOWN_TEXT("Core",
                   "%1 is not loaded: users other than its owner may change %2 (or it belongs to another user)"),
        {path, blocker});
    return;
  }
  // Kept for the life of the process: Qt and libsmbclient leave threads and
  // handlers behind that must not outlive their code.
  void* handle = ::dlopen(trusted.empty() ? path.c_str() : trusted.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of at a later call into
  // the plugin.
  if (!handle) {
    const char* error = ::dlerror();
    std::string why = error ? error : text::Shown(SHOWN_TEXT("Core", "unknown reason"), {});
    // The loader's reason names the file itself first when that is missing.
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    slot.problem = text::Shown(SHOWN_TEXT("Core", "cannot load %1: %2"), {path, why});
    return;
  }
  const auto* header = static_cast<const PluginHeader*>(::dlsym(handle, kPluginTableSymbol));
  // The header is read before anything else in the table, because the layout of the rest can be
  // relied on only when the abi agrees. The kind check catches a library stored under another
  // plugin's file name.
  if (!header || header->abi != kPluginAbi || header->kind != kind) {
    slot.problem =
        text::Shown(SHOWN_TEXT("Core", "%1 belongs to another build of outrig (reinstall the package)"), {path});
    return;
  }
  slot.table = header;
}

// Says a plugin's problem once, with what the program cannot do without it.
void SayOnce(PluginKind kind, const char* consequence) {
  Loaded& slot = Slot(kind);
  const std::lock_guard<std::mutex> lock(SayMutex());
  if (slot.said) return;
  slot.said = true;
  std::fprintf(stderr, "outrig: %s; %s\n", slot.problem.c_str(), text::Shown(consequence, {}).c_str());
}

const NetworkPlugin* Net() {
  const NetworkPlugin* net = LoadPluginTable<NetworkPlugin>(PluginKind::Network);
  if (!net) SayOnce(PluginKind::Network, SHOWN_TEXT("Core", "other computers cannot be reached"));
  return net;
}

const BusPlugin* Bus() {
  const BusPlugin* bus = LoadPluginTable<BusPlugin>(PluginKind::Bus);
  if (!bus) SayOnce(PluginKind::Bus, SHOWN_TEXT("Core", "the output spooler cannot be told of changes"));
  return bus;
}

// Other computers' files through the network plugin.
class SmbFilesOnFirstUse final : public ReadOnlyFileSystem {
 public:
  // Without the plugin each call of this class answers as for a file out of reach: a default
  // stamp, false or FileError::Unavailable.
  FileStamp Stat(const std::string& path) override {
    FileSystem* smb = Smb();
    return smb ? smb->Stat(path) : FileStamp{};
  }
  bool Exists(const std::string& path) override {
    FileSystem* smb = Smb();
    return smb && smb->Exists(path);
  }
  bool IsFolder(const std::string& path) override {
    FileSystem* smb = Smb();
    return smb && smb->IsFolder(path);
  }
  bool CanOpenForReading(const std::string& path) override {
    FileSystem* smb = Smb();
    return smb && smb->CanOpenForReading(path);
  }
  FileError CheckReadable(const std::string& path) override {
    FileSystem* smb = Smb();
    return smb ? smb->CheckReadable(path) : FileError::Unavailable;
  }
  FileError ReadFile(const std::string& path, std::string& bytes, FileStamp* stamp) override {
    FileSystem* smb = Smb();
    if (!smb) return FileError::Unavailable;
    return smb->ReadFile(path, bytes, stamp);
  }
  std::vector<FetchedFile> ReadFilesTogether(const std::vector<std::string>& paths) override {
    FileSystem* smb = Smb();
    if (smb) return smb->ReadFilesTogether(paths);
    // One entry per requested path, so the result has the same length as paths even when nothing
    // could be fetched.
    std::vector<FetchedFile> out(paths.size());
    for (FetchedFile& f : out) f.error = FileError::Unavailable;
    return out;
  }

 private:
  static FileSystem* Smb() {
    const NetworkPlugin* net = Net();
    return net ? net->files() : nullptr;
  }
};

class DiscoveryOnFirstUse final : public NetworkEnumerator {
 public:
  EnumStatus Open(const NetworkResource* container, const CancelToken& cancel,
                  std::unique_ptr<NetworkEnumeration>& out) override {
    out.reset();
    const NetworkPlugin* net = Net();
    return net ? net->network()->Open(container, cancel, out) : EnumStatus::Failed;
  }
  // Uses the table directly instead of Net(), so a missing plugin draws no message at the end of a
  // walk.
  void EndSearch() override {
    // Without the plugin no search was started.
    if (const auto* net = LoadPluginTable<NetworkPlugin>(PluginKind::Network)) net->network()->EndSearch();
  }
};

class SpoolerNotifierOnFirstUse final : public SpoolerNotifier {
 public:
  bool Post(int message, int first, int second) override {
    // Without a session bus there is nobody to tell.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Tested before Bus(), so a session without a bus neither loads the plugin nor prints a
    // complaint about it.
    if (!bus || !*bus) return false;
    const BusPlugin* plugin = Bus();
    return plugin && plugin->notifier()->Post(message, first, second);
  }
};

}  // namespace

const char* PluginFileName(PluginKind kind) {
  switch (kind) {
    case PluginKind::Network:
      return "liboutrig-net.so";
    case PluginKind::Printing:
      return "liboutrig-print.so";
    case PluginKind::Bus:
      return "liboutrig-bus.so";
  }
  return "";
}

const void* LoadPlugin(PluginKind kind, std::string* problem) {
  Loaded& slot = Slot(kind);
  // Concurrent first callers wait until Load has finished. A failure is remembered too: Load
  // returns normally, so a plugin put in place later is found only by a new process.
  std::call_once(slot.once, [&] { Load(kind, slot); });
  if (!slot.table && problem) *problem = slot.problem;
  return slot.table;
}

void InstallSmbFilesOnFirstUse() {
  static SmbFilesOnFirstUse files;
  SetRemoteFiles(&files);
}

// The object is static because SetNetwork keeps only its address.
void InstallDiscoveryOnFirstUse() {
  static DiscoveryOnFirstUse network;
  SetNetwork(&network);
}

DiscoveryResults LastDiscoveryResults() {
  // A plugin that cannot be loaded let no source search.
  std::string problem;
  const auto* net = LoadPluginTable<NetworkPlugin>(PluginKind::Network, &problem);
  if (net) return net->lastSearch();
  DiscoveryResults none;
  // Flags the three sources as unreadable, so that the empty result is not taken for a network
  // without computers.
  none.unreadable = static_cast<unsigned>(DiscoverySource::SmbBrowse) |
                    static_cast<unsigned>(DiscoverySource::WsDiscovery) | static_cast<unsigned>(DiscoverySource::DnsSd);
  return none;
}

PrinterList PrintDestinationsOnFirstUse() {
  std::string problem;
  const auto* print = LoadPluginTable<PrintPlugin>(PluginKind::Printing, &problem);
  if (print) return print->destinations();
  PrinterList none;
  none.problem = text::Shown(SHOWN_TEXT("Core", "the print system cannot be asked: %1"), {problem});
  // Lets the caller tell a print system that could not be asked from an empty printer list.
  none.unsupported = true;
  return none;
}

PrintTest TestPrinterOnFirstUse(const std::string& destination, const std::string& page, Deadline deadline,
                                const CancelToken* cancel) {
  std::string problem;
  const auto* print = LoadPluginTable<PrintPlugin>(PluginKind::Printing, &problem);
  if (print) return print->test(destination, page, deadline, cancel);
  PrintTest none;
  none.state = PrintTest::State::Unsupported;
  none.detail = problem;
  return none;
}

void InstallSpoolerNotifierOnFirstUse() {
  static SpoolerNotifierOnFirstUse notifier;
  SetSpoolerNotifier(&notifier);
}

int SpoolerListeningOnFirstUse() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Here -1 stands for both cases in which the spooler cannot be asked: no session bus address and
  // no plugin.
  if (!address || !*address) return -1;
  const BusPlugin* bus = Bus();
  return bus ? bus->spoolerListening(kSpoolerAnswerTimeoutMs) : -1;
}

WatchOutcome WatchSpoolerOnFirstUse(const SpoolerWatch& watch) {
  std::string problem;
  const auto* bus = LoadPluginTable<BusPlugin>(PluginKind::Bus, &problem);
  // The reason travels in the outcome, so nothing is printed here.
  if (!bus) return {WatchEnd::Failed, problem, 0, {}};
  return bus->watch(watch);
}

}  // namespace outrig::platform
