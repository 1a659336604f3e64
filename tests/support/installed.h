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
// A test that needs another fake in the same place for a while installs it
// with Swap(), and one that needs the real stand-in before its end calls
// Restore(); the end of the guard puts the real stand-in back in both cases.

#include <utility>

namespace outrig::test {

template <auto Set>
class [[nodiscard]] Installed {
 public:
  template <typename Fake>
  explicit Installed(Fake&& fake) {
    Set(std::forward<Fake>(fake));
  }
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
