#pragma once
// A fake installed through one of the setters that tests use to stand in for
// the machine (platform::SetFiles, SetRemoteFiles, SetNetwork, SetRunner,
// SetMachine, SetSpoolerNotifier, SetPortsRoot, SetRunningProgramPath, ...)
// for the life of the guard: the setter gets its empty value back (null, "",
// an empty function), which puts the real stand-in back, when the guard ends,
// also when an assertion leaves the test early, so that no later test runs
// against this test's fake.
//
//   test::Installed<platform::SetFiles> files(&refusing);
//   test::Installed<platform::SetPortsRoot> ports(sandbox.path());
//
// A test of the code that installs the real thing (InstallSmbFiles, ...)
// hands the guard that function as an Installer: the guard runs it, and its
// end takes out what it installed.
//
//   test::Installed<platform::SetRemoteFiles> smb(test::Installer{platform::InstallSmbFiles});
//
// A test that needs another fake in the same place for a while installs it
// with Swap(), and one that needs the real stand-in before its end calls
// Restore(); the end of the guard puts the real stand-in back in both cases.

#include <concepts>
#include <type_traits>
#include <utility>

namespace outrig::test {

struct Installer {
  void (*install)();
};

template <auto Set>
class [[nodiscard]] Installed {
 public:
  template <typename Fake>
  requires(!std::same_as<std::remove_cvref_t<Fake>, Installer>) explicit Installed(Fake&& fake) {
    Set(std::forward<Fake>(fake));
  }
  explicit Installed(Installer installer) { installer.install(); }
  ~Installed() { Set({}); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  template <typename Fake>
  void Swap(Fake&& fake) {
    Set(std::forward<Fake>(fake));
  }
  void Restore() { Set({}); }
};

}  // namespace outrig::test
