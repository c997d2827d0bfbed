// The main of every test executable: headless SDL unless the runner says otherwise, API-misuse
// asserts that abort (death tests check them), and the listener for unexpected error lines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Assert.h"
#include "tests/support/ErrorListener.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::setAssertAborts(true);
  // Death tests re-run the binary up to the statement: safe with the threads SDL and the audio
  // backend start. Set before the command line is read, so --gtest_death_test_style still wins.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new pf::test::ErrorListener);
  return RUN_ALL_TESTS();
}
