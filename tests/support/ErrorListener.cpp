/*
 * Snapshots the count of unclaimed error lines when a test starts and fails that test if the count
 * has risen by its end, so errors from earlier tests are not charged to it.
 */
#include "tests/support/ErrorListener.h"

#include "engine/platform/Log.h"

namespace pf::test {

void ErrorListener::OnTestStart(const ::testing::TestInfo&) {
  errorsAtStart_ = eng::unclaimedErrorCount();
}

void ErrorListener::OnTestEnd(const ::testing::TestInfo& info) {
  const unsigned long long unexpected = eng::unclaimedErrorCount() - errorsAtStart_;
  if (unexpected == 0 || info.result()->Skipped()) return;
  // Reported through the result of the test that just ended.
  ADD_FAILURE_AT(info.file(), info.line())
      << unexpected << " error line(s) logged that the test did not expect (see the E/ lines above); "
      << "hold a pf::test::LogCapture where errors are part of the case";
}

}  // namespace pf::test
