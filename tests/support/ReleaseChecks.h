#pragma once

// While alive, failed API-misuse asserts log and defend, as in a release build, instead of
// aborting: for the tests of the release defences.

#include "engine/base/Assert.h"

namespace pf::test {

class ReleaseChecks {
 public:
  ReleaseChecks() : m_previous(eng::assertAborts()) { eng::setAssertAborts(false); }
  ~ReleaseChecks() { eng::setAssertAborts(m_previous); }
  ReleaseChecks(const ReleaseChecks&) = delete;
  ReleaseChecks& operator=(const ReleaseChecks&) = delete;

 private:
  bool m_previous;
};

}  // namespace pf::test
