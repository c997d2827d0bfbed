#pragma once

// A fixture for the simulator's level tools (verifier, meter) on small levels a test writes: a
// data folder with the game's art and fonts beside those levels, a settings store of its own,
// and the game engine set up as the tools set it up.

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/GameLayerParts.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/PackagedData.h"
#include "tests/support/TempDir.h"

namespace pf::test {

// Level 2 of the level table: target 70 %, four cuts.
constexpr int kToolLevel = 2;

class SimLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(linkPackagedAssets(data.path()));
    eng::FileUtils::getInstance()->setDataRoot(data.path().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    GameEngine::init();
    GameEngine::getinstance()->LoadFont();
    ZVInApp::getinstance()->LoadUserDefaults();
    gameLayerParts() = GameLayerParts();
  }
  void TearDown() override { eng::UserDefault::getInstance()->close(); }

  // A 120 × 60 target box on a 30-point peg high up at the left: a cut down its middle tips
  // both halves off; a flat cut through its top leaves it standing. Few random lines cross it.
  static LevelBuilder pegged() {
    LevelBuilder level;
    const int peg = level.rectClip(30, 20);
    const int box = level.rectClip(120, 60);
    level.platform(peg, -235, 700);
    level.box(box, -280, 720, kTarget);
    return level;
  }
  // The cut down the pegged box's middle: (98, 810) to (102, 670) on the board.
  static void hintDownTheMiddle(LevelBuilder& level) { level.hint(0, -222, 330, -218, 190); }

  TempDir data{"pf_sim_level_data"};
  TempDir save{"pf_sim_level_save"};
};

}  // namespace pf::test
