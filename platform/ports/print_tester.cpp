/*
 * Holds one function pointer in a static local, null until SetPrintTester stores one; later calls
 * replace it.
 */
#include "platform/ports/print_test.h"

namespace outrig::platform {
namespace {
PrintTester& Installed() {
  static PrintTester tester = nullptr;
  return tester;
}
}  // namespace

void SetPrintTester(PrintTester tester) { Installed() = tester; }
PrintTester InstalledPrintTester() { return Installed(); }

}  // namespace outrig::platform
