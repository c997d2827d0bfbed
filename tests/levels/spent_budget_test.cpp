// A spent budget on a shipped board that never falls asleep still reaches its outcome:
// level 31's tin cut into strips across its jam stays welded there, awake and unmoving.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/BoardRest.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/PackagedData.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

namespace {

class SpentBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    PF_REQUIRE(!pf::test::packagedData().empty(), "the packaged data folder (PF_DATA_DIR)");
    eng::FileUtils::getInstance()->setDataRoot(pf::test::packagedData().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    GameEngine::init();
    GameEngine::getinstance()->LoadFont();
    ZVInApp::getinstance()->LoadUserDefaults();
    gameLayerParts() = GameLayerParts();
  }
  void TearDown() override {
    driver.reset();
    eng::UserDefault::getInstance()->close();
  }

  pf::test::TempDir save{"pf_spent_budget"};
  std::unique_ptr<pf::sim::GameDriver> driver;
};

TEST_F(SpentBudget, ATinWeldedToItsJamFailsOutOfCutsOnceThePatienceIsSpent) {
  driver = std::make_unique<pf::sim::GameDriver>();
  ASSERT_TRUE(driver->start(31));
  HelloWorld* game = driver->game();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->getCutBudget(), 4);
  // Four cuts across the tin, each at right angles to the slope: every strip stays stuck.
  const std::vector<pf::sim::Cut> strips = {{-57.9f, -39.0f, -2.2f, 132.1f},
                                            {-29.3f, -48.3f, 26.3f, 122.9f},
                                            {27.7f, -66.9f, 83.3f, 104.3f},
                                            {56.2f, -76.1f, 111.9f, 95.0f}};
  int lastCut = 0;
  for (const pf::sim::Cut& cut : strips) {
    driver->step(90);
    const int used = game->getCutsUsed();
    driver->performCut(cut);
    ASSERT_EQ(game->getCutsUsed(), used + 1) << "a strip cut is spent";
    lastCut = driver->frames();
  }
  ASSERT_EQ(game->getRemainingCuts(), 0);
  driver->step(60);
  ASSERT_FALSE(driver->atRest()) << "the welded strips stay awake: the board never rests by itself";
  ASSERT_FALSE(driver->decided());

  while (!driver->decided() && driver->frames() - lastCut < 3 * pf::rest::kPatienceFrames) driver->step(1);
  EXPECT_TRUE(game->isLevelFailed());
  EXPECT_TRUE(game->isOutOfCuts());
  // Once the strips stopped moving (within a second or so of the last cut), six seconds more.
  EXPECT_GE(driver->frames() - lastCut, pf::rest::kPatienceFrames);
  EXPECT_LE(driver->frames() - lastCut, pf::rest::kPatienceFrames + 120);

  // The simulator's own run of the same cuts reports the outcome, not "undecided".
  driver = std::make_unique<pf::sim::GameDriver>();
  ASSERT_TRUE(driver->start(31));
  pf::sim::playCuts(*driver, strips, 7200);
  const std::string report = pf::sim::reportJson(*driver->game(), driver->frames());
  EXPECT_NE(report.find("\"outcome\":\"failed\",\"out_of_cuts\":true"), std::string::npos) << report;
  EXPECT_LT(driver->frames(), 7200);
}

}  // namespace
