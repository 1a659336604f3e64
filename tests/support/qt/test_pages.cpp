/*
 * Keeps one FinishPlan per process, so changes outlast a test.
 */
#include "tests/support/qt/test_pages.h"

namespace outrig::test {

FinishPlan& NextFinish() {
  static FinishPlan plan;
  return plan;
}

}  // namespace outrig::test
