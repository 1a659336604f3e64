#pragma once
// A fake installed through one of the platform's setters (platform::SetFiles,
// SetRemoteFiles, SetNetwork, SetRunner, SetMachine, SetSpoolerNotifier, ...)
// for the life of the guard: the setter gets the real stand-in back (null)
// when the guard ends, also when an assertion leaves the test early, so that
// no later test runs against this test's fake.
//
//   test::Installed<platform::SetFiles> files(&refusing);

namespace outrig::test {

template <auto Set>
class [[nodiscard]] Installed {
 public:
  template <typename Fake>
  explicit Installed(Fake* fake) {
    Set(fake);
  }
  ~Installed() { Set(nullptr); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

}  // namespace outrig::test
