#pragma once

// What a test does when the machine lacks something it needs (a GL context, the packaged data
// folder): it fails, so a broken set-up is not reported as a pass. A caller that knows the machine
// cannot have it sets PF_ALLOW_SKIPS=1 to skip instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace pf::test {

inline bool skipsAllowed() {
  const char* env = std::getenv("PF_ALLOW_SKIPS");
  return env != nullptr && *env != '\0' && std::strcmp(env, "0") != 0;
}

}  // namespace pf::test

// Use inside a test body or SetUp(): returns from it.
#define PF_REQUIRE(cond, what)                                                                     \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      if (::pf::test::skipsAllowed()) GTEST_SKIP() << what << " (skipped: PF_ALLOW_SKIPS is set)"; \
      FAIL() << what << " (set PF_ALLOW_SKIPS=1 to skip instead)";                                 \
    }                                                                                              \
  } while (0)
