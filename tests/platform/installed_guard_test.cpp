// The guard that tests install their fakes with: whatever way a test leaves
// the guard's scope, a fatal assertion included, the setter has its real
// stand-in back, so that the next test never runs against a fake left over.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "platform/ports/ports.h"
#include "tests/support/fake_machine.h"
#include "tests/support/installed.h"

namespace outrig::platform {
namespace {

// EXPECT_FATAL_FAILURE runs its statement where no local variable is seen:
// the fakes live for the whole program.
test::FakeMachine& FirstFake() {
  static test::FakeMachine machine;
  return machine;
}
test::FakeMachine& SecondFake() {
  static test::FakeMachine machine;
  return machine;
}

void FailWhileMachineInstalled() {
  const test::Installed<SetMachine> installed(&FirstFake());
  ASSERT_EQ(&ThisMachine(), &FirstFake());
  FAIL() << "left while the fake machine is installed";
}

void FailAfterSwap() {
  test::Installed<SetMachine> installed(&FirstFake());
  installed.Swap(&SecondFake());
  ASSERT_EQ(&ThisMachine(), &SecondFake());
  FAIL() << "left after the swap";
}

void InstallFirstFake() { SetMachine(&FirstFake()); }

void FailAfterTheInstaller() {
  const test::Installed<SetMachine> installed(test::Installer{InstallFirstFake});
  ASSERT_EQ(&ThisMachine(), &FirstFake());
  FAIL() << "left after the installer ran";
}

void FailWhilePortsRootInstalled() {
  const test::Installed<SetPortsRoot> installed("/nonexistent/fake-ports");
  ASSERT_EQ(PortsRoot(), "/nonexistent/fake-ports");
  FAIL() << "left while the fake ports tree is installed";
}

TEST(InstalledGuard, AFatalFailureInsideTheScopeStillPutsTheRealMachineBack) {
  Machine* real = &ThisMachine();
  ASSERT_NE(real, &FirstFake());
  EXPECT_FATAL_FAILURE(FailWhileMachineInstalled(), "left while the fake machine is installed");
  EXPECT_EQ(&ThisMachine(), real);
}

TEST(InstalledGuard, AFakeSwappedMidTestIsRemovedAtTheEndToo) {
  Machine* real = &ThisMachine();
  EXPECT_FATAL_FAILURE(FailAfterSwap(), "left after the swap");
  EXPECT_EQ(&ThisMachine(), real);
}

TEST(InstalledGuard, WhatAnInstallerInstalledIsTakenOut) {
  Machine* real = &ThisMachine();
  EXPECT_FATAL_FAILURE(FailAfterTheInstaller(), "left after the installer ran");
  EXPECT_EQ(&ThisMachine(), real);
}

TEST(InstalledGuard, AValueSetterGetsItsEmptyValueBack) {
  ASSERT_EQ(PortsRoot(), "");
  EXPECT_FATAL_FAILURE(FailWhilePortsRootInstalled(), "left while the fake ports tree is installed");
  EXPECT_EQ(PortsRoot(), "");
}

}  // namespace
}  // namespace outrig::platform
