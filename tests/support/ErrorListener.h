#pragma once

// Fails a test that logged an error line nobody expected (no log sink, such as a LogCapture, took
// it): a fallback path ran that the test did not mean to exercise. Installed by the test main.

#include <gtest/gtest.h>

namespace pf::test {

class ErrorListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override;
  void OnTestEnd(const ::testing::TestInfo& info) override;

 private:
  unsigned long long errorsAtStart_ = 0;
};

}  // namespace pf::test
