// The machine a fuzz target's process works on: a temporary folder of its
// own (below TMPDIR) holding the home and XDG folders, the machine-wide
// settings and a spooler folder, with the environment pointed into it and
// the folder removed when the process ends. This computer is FUZZPC.

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace outrig::fuzz {

inline std::string& SandboxRoot() {
  static std::string root;
  return root;
}

inline std::string MakeSandboxFolder(const std::string& path) {
  if (std::system(("mkdir -p '" + path + "'").c_str()) != 0) {
    std::fprintf(stderr, "fuzz: cannot make the sandbox folder %s\n", path.c_str());
    std::abort();
  }
  return path;
}

// A file's whole bytes ("" when it cannot be read), and a file written whole.
inline std::string ReadSandboxFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

inline void WriteSandboxFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Makes the sandbox for the target `name` and returns its spooler folder.
inline std::string MakeSandbox(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/outrig-" + name + "-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "fuzz: cannot make the sandbox in %s\n", pattern.c_str());
    std::abort();
  }
  std::string& root = SandboxRoot();
  root = pattern;
  const std::string home = MakeSandboxFolder(root + "/home");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", MakeSandboxFolder(home + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", MakeSandboxFolder(home + "/.config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", MakeSandboxFolder(root + "/etc/xdg").c_str(), 1);
  setenv("XDG_DATA_DIRS", MakeSandboxFolder(root + "/usr/share").c_str(), 1);
  setenv("OUTRIG_PROGRAMDATA", MakeSandboxFolder(root + "/programdata").c_str(), 1);
  setenv("OUTRIG_SMB_CONF", (root + "/smb.conf").c_str(), 1);
  setenv("OUTRIG_COMPUTER_NAME", "FUZZPC", 1);
  std::atexit([] { std::system(("rm -rf '" + SandboxRoot() + "'").c_str()); });
  return MakeSandboxFolder(root + "/spool");
}

}  // namespace outrig::fuzz
