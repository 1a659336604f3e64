// `outrig browse`, `outrig remote`, `outrig connect`: the network device
// page from the command line. browse walks the network as "Entire Network"
// does, remote lists the shared queues of a computer as its tree item would,
// connect finishes the wizard on one of them.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/console_language.h"
#include "manager/device_operations.h"
#include "app/console_text.h"
#include "app/device_options.h"
#include "app/terminal_prompter.h"
#include "app/write_obstacle.h"
#include "net/net_api.h"
#include "net/network_walk.h"
#include "net/remote_computer.h"
#include "net/walk_interrupt.h"
#include "manager/told_operations.h"
#include "platform/discovery/discovery_network.h"
#include "platform/network/network_enumerator.h"
#include "platform/plugins/plugins.h"
#include "registry/device_registry.h"

namespace outrig::app {
namespace {

// The device options of the parsed words; false when a word cannot be
// held by the files (the message is printed).
bool Take(const ParsedCommand& c, DeviceOptions& o, int& rc) {
  // rc is written only when this returns false, so callers may preset it or read it only in that
  // case.
  std::string problem;
  if (DeviceOptionsFrom(c, o, problem)) return true;
  rc = Fail(c.syntax->name.c_str(), problem, kExitFailed);
  return false;
}

// ---------------------------------------------------------------------------
// browse

// The servers as listed, each with what the search learned of it: its
// workgroup or domain (null when none), the sources that found it, its
// addresses.
void PrintBrowseJson(const std::vector<std::string>& servers, const std::vector<platform::DiscoveredComputer>& found,
                     bool stopped) {
  std::printf("{\"servers\": [");
  for (std::size_t i = 0; i < servers.size(); ++i) std::printf("%s%s", i ? ", " : "", JsonText(servers[i]).c_str());
  std::printf("], \"computers\": [");
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const platform::DiscoveredComputer* known = nullptr;
    for (const auto& c : found) {
      if (c.name == servers[i]) known = &c;
    }
    std::printf("%s{\"name\": %s, \"group\": %s, \"sources\": [", i ? ", " : "", JsonText(servers[i]).c_str(),
                known && !known->group.empty() ? JsonText(known->group).c_str() : "null");
    bool first = true;
    for (const auto source : {platform::DiscoverySource::SmbBrowse, platform::DiscoverySource::WsDiscovery,
                              platform::DiscoverySource::DnsSd}) {
      if (!known || !(known->sources & static_cast<unsigned>(source))) continue;
      std::printf("%s\"%s\"", first ? "" : ", ", platform::DiscoverySourceName(source));
      first = false;
    }
    std::printf("], \"addresses\": [");
    if (known) {
      for (std::size_t a = 0; a < known->addresses.size(); ++a)
        std::printf("%s%s", a ? ", " : "", JsonText(known->addresses[a]).c_str());
    }
    std::printf("]}");
  }
  std::printf("], \"stopped\": %s}\n", JsonBool(stopped));
}

// One cancel token links the parts: the walk is given it, the Ctrl-C guard is built on it, and the
// exit status is derived from it. Names arrive through the insertServer callback while
// EnumerateNetwork runs; everything after that only reports.
int RunBrowse(const ParsedCommand& c) {
  DeviceOptions o;
  if (int rc = 0; !Take(c, o, rc)) return rc;

  // Comes before platform::Network() is asked for the network that the walk will use.
  platform::InstallDiscoveryOnFirstUse();
  platform::CancelToken stop;
  TerminalPrompter prompter(o.prompt);
  NetworkWalk walk(platform::Network(), stop);
  walk.owner = &prompter;
  std::vector<std::string> servers;
  // The callback holds references to servers and o, so both must stay alive as long as the walk
  // can call it. The names are collected in text mode too, because the exit status later depends
  // on whether any were found.
  walk.insertServer = [&](const std::string& server) {
    servers.push_back(server);
    if (!o.json) {
      // Flushing after each name makes it appear at once even when stdout is a pipe, and keeps it
      // visible if the walk is stopped. With --json nothing may be printed yet, as the output has
      // to be one document.
      std::printf("%s\n", ToConsole(server).c_str());
      std::fflush(stdout);
    }
  };
  bool interrupted = false;
  bool walked = false;
  {
    // The block limits Ctrl-C handling to the walk itself. Interrupted() has to be asked inside
    // it, since the guard is gone at the closing brace.
    InterruptStopsWalk ctrlC(stop);
    walked = EnumerateNetwork(walk, nullptr);
    interrupted = ctrlC.Interrupted();
  }
  // Read after the walk, when the search has had its chance to fill in computers, notes and the
  // unreadable sources.
  const platform::DiscoveryResults search = platform::LastDiscoveryResults();
  for (const std::string& note : search.notes) Say("browse", Tr(ToConsole(note)));
  // Printed before any exit status is chosen, so an interrupted or failed walk still yields a
  // complete JSON document. It reports the token, not interrupted, so a stop from any origin
  // counts.
  if (o.json) PrintBrowseJson(servers, search.computers, stop.IsCancelled());
  // Only Ctrl-C gives kExitInterrupted. A token cancelled in another way passes the next check as
  // well and ends in kExitOk.
  if (interrupted) return Fail("browse", Tr(CLI_TEXT("stopped")), kExitInterrupted);
  // Not stopped and nothing found, with no browse list to be had either: the
  // network itself could not be read (no master browser answered in time, or
  // none was found).
  const bool noBrowseList = search.unreadable & static_cast<unsigned>(platform::DiscoverySource::SmbBrowse);
  // An empty network is not an error by itself: no servers with a readable browse list gives
  // kExitOk. No servers with the SmbBrowse bit set gives kExitFailed, while three servers with
  // that same bit set gives kExitOk, unless the walk itself returned false.
  if ((!walked || (servers.empty() && noBrowseList)) && !stop.IsCancelled()) {
    return Fail("browse", Tr(CLI_TEXT("the network could not be read")), kExitFailed);
  }
  return kExitOk;
}

// ---------------------------------------------------------------------------
// remote and connect

// The computer named on the command line, the way the page lists it.
bool ComputerArgument(const DeviceOptions& o, const char* command, std::string& name, int& rc) {
  // Needs at least one word in o.words. The checks run on the result of TypedComputerName, but the
  // message quotes the word as it was typed. A name that still holds a slash or backslash would
  // read as a path, so it is refused as a usage error, not as a failure.
  name = TypedComputerName(o.words[0]);
  if (name.empty() || name.find('\\') != std::string::npos || name.find('/') != std::string::npos) {
    rc = Fail(command, Tr(CLI_TEXT("'%1' is not a computer name"), {ToConsole(o.words[0])}), kExitUsage);
    return false;
  }
  return true;
}

int RunRemote(const ParsedCommand& c) {
  DeviceOptions o;
  int rc = kExitOk;
  if (!Take(c, o, rc)) return rc;
  std::string name;
  if (!ComputerArgument(o, "remote", name, rc)) return rc;

  platform::InstallSmbFilesOnFirstUse();
  TerminalPrompter prompter;
  std::vector<QueueItem> items;
  std::vector<WithheldDevice> notOffered;
  const bool found = ConnectToComputer(o.kind, NetworkComputerName(name), &prompter, items, &notOffered);
  if (o.json) {
    std::printf("{\"computer\": %s, \"found\": %s, \"queues\": [", JsonText(name).c_str(), JsonBool(found));
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::printf("%s{\"queue\": %s, \"image\": %d}", i ? ", " : "", JsonText(items[i].text).c_str(), items[i].image);
    }
    std::printf("], \"notOffered\": %s}\n", WithheldJson(notOffered).c_str());
  } else {
    for (const auto& item : items) std::printf("%s\n", ToConsole(item.text).c_str());
  }
  for (const auto& device : notOffered) Say("remote", WithheldText(device));
  return found ? kExitOk : kExitFailed;
}

int RunConnect(const ParsedCommand& c) {
  DeviceOptions o;
  int rc = kExitOk;
  if (!Take(c, o, rc)) return rc;
  std::string name;
  if (!ComputerArgument(o, "connect", name, rc)) return rc;
  const std::string& queue = o.words[1];
  if (!IsOtherComputer(name)) {
    return Fail("connect",
                Tr(CLI_TEXT("%1 is this computer: a device of this computer is added with 'outrig add'"), {name}),
                kExitFailed);
  }

  platform::InstallSmbFilesOnFirstUse();
  TerminalPrompter prompter(o.prompt);
  // Finish is only offered on a queue the computer's item lists.
  std::vector<QueueItem> items;
  std::vector<WithheldDevice> notOffered;
  ConnectToComputer(o.kind, NetworkComputerName(name), &prompter, items, &notOffered);
  bool listed = false;
  for (const auto& item : items) listed = listed || item.text == queue;
  if (!listed) {
    for (const auto& device : notOffered) {
      if (device.Queue == queue) return Fail("connect", WithheldText(device), kExitFailed);
    }
    return Fail("connect",
                Tr(CLI_TEXT("computer %1 shares no %2 queue '%3' ('outrig remote %1' lists its queues)"),
                   {ToConsole(name), o.kind, ToConsole(queue)}),
                kExitFailed);
  }

  std::unique_ptr<DeviceRegistry> registry = OpenRegistry(o);
  if (int exit = LoadOrFail("connect", *registry); exit >= 0) return exit;
  const manager::Connected connected = manager::ConnectQueue(*registry, name, queue, &prompter);
  if (connected.result.outcome == manager::Outcome::NotWritable)
    return Fail("connect", FileRefusal(registry->SpoolerFile), kExitFailed);
  if (!connected.result.Ok()) {
    manager::Tell(connected.result, &prompter);
    return kExitFailed;
  }

  const DeviceEntry& added = connected.device;
  if (o.json) {
    std::printf("{\"computer\": %s, \"queue\": %s, \"type\": %s, \"file\": %s}\n", JsonText(added.Computer).c_str(),
                JsonText(added.Queue).c_str(), JsonText(added.Type).c_str(), JsonText(registry->SpoolerFile).c_str());
  } else {
    std::fputs(Tr(CLI_TEXT("connected %1\n"), {ToConsole(added.DisplayName())}).c_str(), stdout);
  }
  return kExitOk;
}

const CommandRegistrar kBrowse({
    .name = "browse",
    .summary = CLI_TEXT("list the servers of the network"),
    .description = CLI_TEXT("Walks the network and prints every computer it finds, one a line, as it finds it:\n"
                            "those of the SMB browse lists, of WS-Discovery and of DNS-SD (_smb._tcp), each once.\n"
                            "--json also gives each computer's workgroup or domain, the sources that found it\n"
                            "and its addresses.\n"
                            "Ctrl-C stops the walk; the servers found so far stay printed.\n"
                            "A branch that cannot be read asks whether to go on (--yes: go on, --no: stop).\n"
                            "Exit status 1 when the network itself cannot be read, 130 after Ctrl-C.\n"),
    .options = {YesOption(), NoOption(), JsonOption()},
    .interruptible = true,
    .run = RunBrowse,
});

const CommandRegistrar kRemote({
    .name = "remote",
    .summary = CLI_TEXT("list the shared queues of another computer"),
    .operands = {"NAME"},
    .description = CLI_TEXT("Lists the shared queues of the computer NAME (read from its ZEQ share) that the\n"
                            "network page would offer for the kind.\n"),
    .options = {KindOption(), JsonOption()},
    .run = RunRemote,
});

const CommandRegistrar kConnect({
    .name = "connect",
    .summary = CLI_TEXT("add a shared queue of another computer as a device"),
    .operands = {"NAME", "QUEUE"},
    .description = CLI_TEXT("Adds the shared queue QUEUE of the computer NAME as a remote device of this\n"
                            "computer, with its definition copied from NAME's spooler configuration file.\n"
                            "A missing spooler configuration file is made first, in the same run.\n"),
    .options = {KindOption(), ConfigOption(), YesOption(), NoOption(), JsonOption()},
    .run = RunConnect,
});

}  // namespace
}  // namespace outrig::app
