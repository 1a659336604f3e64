// The program maps the toolkit, Samba's client and the print system only
// when a command needs them (platform/plugins/plugins.h), and says clearly what is
// missing when a plugin cannot be loaded. What the process mapped is read
// from the dynamic loader's own account (LD_DEBUG=files).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/profile_sandbox.h"

namespace outrig::test {
namespace {

// The file names of the objects the loader mapped, from its trace.
std::set<std::string> MappedObjects(const std::string& trace) {
  std::set<std::string> out;
  std::istringstream lines(trace);
  std::string line;
  const std::string marker = "file=";
  while (std::getline(lines, line)) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos || line.find("generating link map") == std::string::npos) continue;
    std::string path = line.substr(at + marker.size());
    path = path.substr(0, path.find_first_of(" \t"));
    out.insert(path.substr(path.rfind('/') + 1));
  }
  return out;
}

// The objects of `mapped` whose name starts with one of the heavy families:
// the large libraries and the plugins that bring them (liboutrig-platform,
// the state every command has, brings none).
std::vector<std::string> Heavy(const std::set<std::string>& mapped) {
  static const char* const kFamilies[] = {"libQt6",   "libsmbclient",  "libcups",         "libavahi",     "libcurl",
                                          "libexpat", "liboutrig-net", "liboutrig-print", "liboutrig-bus"};
  std::vector<std::string> out;
  for (const std::string& name : mapped) {
    for (const char* family : kFamilies) {
      if (name.rfind(family, 0) == 0) out.push_back(name);
    }
  }
  return out;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

TEST(PluginLoading, CommandsOfLocalFilesMapNoToolkitSambaOrPrintLibrary) {
  ProfileSandbox sandbox;
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const std::string ini = sandbox / "plain.ini";
  WriteWholeFile(ini, "[S]\r\nK=v\r\n");
  ASSERT_EQ(RunOutrig({"add", "--protocol", "standard", "--port", "FILE:", "--name", "Plotter A3", "--yes"}).exitCode,
            0);
  const std::vector<std::vector<std::string>> commands = {
      {"--version"},
      {"profile", "get", ini, "S", "K"},
      {"profile", "set", ini, "S", "K", "w"},
      {"paths"},
      {"list"},
      {"show", "Plotter A3"},
      {"add", "--protocol", "standard", "--port", "FILE:", "--name", "Cutter 1600", "--yes"},
  };
  ScopedEnv trace("LD_DEBUG", std::string("files"));
  for (const auto& args : commands) {
    const std::string name = Joined(args);
    const ProgramResult r = RunOutrig(args);
    EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    const std::set<std::string> mapped = MappedObjects(r.err);
    EXPECT_FALSE(mapped.empty()) << name << ": no trace of the loader";
    EXPECT_EQ(Joined(Heavy(mapped)), "") << name << " mapped these";
  }
}

// Nobody asked about sharing: an add without --share starts none of the share
// service's programs. Stand-ins for them, first on PATH, write down every
// start; the add with --share shows that they would be seen.
TEST(PluginLoading, AnAddWithoutAShareStartsNoShareProgram) {
  ProfileSandbox sandbox;
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const std::string bin = sandbox / "bin";
  const std::string record = sandbox / "started.txt";
  std::filesystem::create_directories(bin);
  for (const char* program : {"net", "testparm"}) {
    const std::string path = bin + "/" + program;
    WriteWholeFile(path, "#!/bin/sh\necho \"$0 $*\" >> '" + record + "'\nexit 1\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  const char* path = std::getenv("PATH");
  ScopedEnv searched("PATH", bin + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  struct Case {
    std::vector<std::string> args;
    bool asksTheShareService;
  };
  const Case cases[] = {
      {{"add", "--protocol", "standard", "--port", "FILE:", "--name", "Plain", "--yes"}, false},
      {{"add", "--protocol", "gerber", "--port", "FILE:", "--name", "Gerber", "--kind", "Engrave", "--yes"}, false},
      {{"add", "--protocol", "standard", "--port", "FILE:", "--name", "Shared", "--share", "--yes"}, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(record);
    const ProgramResult r = RunOutrig(c.args);
    const std::string name = Joined(c.args);
    const std::string started = std::filesystem::exists(record) ? ReadWholeFile(record) : "";
    if (c.asksTheShareService) {
      EXPECT_NE(started.find("net usershare info"), std::string::npos) << name << " started: " << started;
    } else {
      EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.err;
      EXPECT_EQ(started, "") << name;
    }
  }
}

TEST(PluginLoading, ACommandThatNeedsAPluginLoadsItOnFirstUse) {
  ProfileSandbox sandbox;
  ScopedEnv server("CUPS_SERVER", std::string("127.0.0.1:1"));
  ScopedEnv trace("LD_DEBUG", std::string("files"));
  const ProgramResult r = RunOutrig({"printers"});
  const std::set<std::string> mapped = MappedObjects(r.err);
  EXPECT_EQ(mapped.count("liboutrig-print.so"), 1u) << Joined(Heavy(mapped));
  EXPECT_EQ(mapped.count("libcups.so.2"), 1u) << Joined(Heavy(mapped));
  EXPECT_EQ(mapped.count("libsmbclient.so.0"), 0u) << Joined(Heavy(mapped));
}

// A plugin calls the platform layer in liboutrig-platform, as the program
// does, so that the state the program keeps (here the thread's network stop)
// is the one the plugin reads; the loader's account of its bindings shows
// where each went.
TEST(PluginLoading, APluginUsesTheProgramsPlatformState) {
  ProfileSandbox sandbox;
  ScopedEnv timeout("OUTRIG_NETWORK_TIMEOUT_MS", std::string("100"));
  ScopedEnv trace("LD_DEBUG", std::string("bindings"));
  const ProgramResult r = RunOutrig({"remote", "NOPC"});
  // Every call of the program and of the plugin reaches the one copy, in
  // liboutrig-platform.
  const std::string symbol = "`_ZN6outrig8platform20CurrentNetworkCancelEv'";
  const std::string state = std::string(" to ") + OUTRIG_PLATFORM_LIBRARY + " [0]";
  std::string plugin;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(symbol) == std::string::npos || line.find("binding file ") == std::string::npos) continue;
    EXPECT_NE(line.find(state), std::string::npos) << line;
    if (line.find("/liboutrig-net.so [0] to ") != std::string::npos) plugin = line;
  }
  ASSERT_NE(plugin, "") << "liboutrig-net.so did not bind CurrentNetworkCancel";
}

TEST(PluginLoading, AMissingPluginIsAClearFailureNotACrash) {
  ProfileSandbox sandbox;
  const std::string empty = sandbox / "no-plugins";
  std::filesystem::create_directories(empty);
  ScopedEnv folder("OUTRIG_PLUGIN_DIR", empty);
  struct Case {
    std::vector<std::string> args;
    std::string plugin;
    std::string said;  // what the failure must also say
  };
  const Case cases[] = {
      {{"printers"}, "liboutrig-print.so", "the print system cannot be asked"},
      {{"watch", "--timeout-ms", "200"}, "liboutrig-bus.so", "outrig watch: cannot load"},
      {{"browse"}, "liboutrig-net.so", "the network could not be read"},
      {{"remote", "PC7"}, "liboutrig-net.so", "other computers cannot be reached"},
  };
  for (const Case& c : cases) {
    const std::string name = Joined(c.args);
    const ProgramResult r = RunOutrig(c.args);
    EXPECT_EQ(r.exitCode, 1) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(empty + "/" + c.plugin), std::string::npos) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << name << "\n" << r.err;
  }
}

// A copy of the program in a folder that others may change takes its
// plugins from the folder above it: they are not loaded (the loader's
// account shows no init of them), and the refusal names the folder. The
// same copy in a folder only its owner may change loads them.
TEST(PluginLoading, PluginsAreNotLoadedFromAFolderOthersMayChange) {
  ProfileSandbox sandbox;
  ScopedEnv server("CUPS_SERVER", std::string("127.0.0.1:1"));
  ScopedEnv trace("LD_DEBUG", std::string("libs"));
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    mode_t treeMode;     // the copy's tree
    mode_t pluginsMode;  // its plugins folder
    mode_t pluginMode;   // the plugin file
    bool otherOwner;     // the plugins folder is another user's (root only)
    bool loaded;
  };
  const Case cases[] = {
      {"a tree only its owner may change", 0755, 0755, 0755, false, true},
      {"a tree anyone may write", 0777, 0755, 0755, false, false},
      {"a plugins folder the group may write", 0755, 0775, 0755, false, false},
      {"a plugin anyone may write", 0755, 0755, 0666, false, false},
      {"a plugins folder of another user", 0755, 0755, 0755, true, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    if (c.otherOwner && !root) continue;
    const std::string tree = sandbox / ("tree" + std::to_string(i++));
    fs::create_directories(tree + "/app");
    fs::create_directories(tree + "/plugins");
    fs::copy_file(OUTRIG_PROGRAM, tree + "/app/outrig");
    const std::string plugin = tree + "/plugins/liboutrig-print.so";
    fs::copy_file(fs::path(OUTRIG_PROGRAM).parent_path().parent_path() / "plugins/liboutrig-print.so", plugin);
    ASSERT_EQ(chmod(plugin.c_str(), c.pluginMode), 0);
    ASSERT_EQ(chmod((tree + "/plugins").c_str(), c.pluginsMode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(chown((tree + "/plugins").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(tree.c_str(), c.treeMode), 0);
    const ProgramResult r = RunProgramAt(tree + "/app/outrig", {"printers"});
    const bool initialised = r.err.find("calling init: " + plugin) != std::string::npos;
    EXPECT_EQ(initialised, c.loaded) << c.what;
    if (!c.loaded) {
      EXPECT_NE(r.err.find(plugin + " is not loaded: users other than its owner may change"), std::string::npos)
          << c.what << "\n"
          << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    }
  }
}

}  // namespace
}  // namespace outrig::test
