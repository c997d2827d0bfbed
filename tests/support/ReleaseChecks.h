#pragma once

// While alive, failed API-misuse asserts log and defend, as in a release build, instead of
// aborting: for the tests of the release defences.

#include "engine/base/Assert.h"

namespace pf::test {

class ReleaseChecks {
 public:
  ReleaseChecks() : previous_(eng::assertAborts()) { eng::setAssertAborts(false); }
  ~ReleaseChecks() { eng::setAssertAborts(previous_); }
  ReleaseChecks(const ReleaseChecks&) = delete;
  ReleaseChecks& operator=(const ReleaseChecks&) = delete;

 private:
  bool previous_;
};

}  // namespace pf::test
