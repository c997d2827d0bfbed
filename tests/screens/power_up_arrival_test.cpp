// A power-up arrives on its own level however that level is reached: by "next" on the
// level-complete screen or by a skip, not only from level selection. From a new store (the
// start-up's first-launch work: one use of each power-up), the introduction opens the panel
// on the power-up's first level, and a tap on its button uses it.

#include <filesystem>

#include "framework/ZVLabelFont.h"
#include "framework/ZVMenuItemSprite.h"
#include "overlays/PauseLayer.h"
#include "overlays/PowerUpLayer.h"
#include "overlays/RegisterOverlays.h"
#include "screens/front/LogoScene.h"
#include "services/PowerUps.h"
#include "tests/screens/ScreensTest.h"
#include "tests/support/PackagedData.h"

namespace screens_test {
namespace {

PowerUpLayer* panel() {
  return dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
}

// The peg level with its stored solution: the cut down the box's middle.
pf::test::LevelBuilder hintedPegLevel() {
  pf::test::LevelBuilder level = pegLevel(true);
  level.hint(0, -2, -60, 2, -230);
  return level;
}

class PowerUpArrivalTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    // The panel's glow, the tooltips and the instruction art beside the screens' data.
    ASSERT_TRUE(pf::test::linkPackagedAssets(data.path()));
    registerOverlays();
    LogoScene::runStartUpAtOnce();
    for (int n = 1; n <= 8; ++n) write(hintedPegLevel(), n);
  }

  // The panel's button of a power-up, tapped where the player sees it.
  void tapButton(pf::PowerUp type) {
    ASSERT_NE(panel(), nullptr);
    tapNode(panel()->getButton(type));
  }

  // The level has just opened: its power-up's introduction opens the panel, and the button uses it.
  void expectIntroductionAndUse(pf::PowerUp type) {
    EXPECT_EQ(state(), STATE_GAMESCENE);
    driver->step(120);
    ASSERT_EQ(state(), STATE_HINTPOPUPLAYER) << "the introduction opens the panel";
    EXPECT_TRUE(panel()->isIntroductionShown(type));
    ZVMenuItemSprite* button = panel()->getButton(type);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    ZVLabelFont* count = panel()->getCountLabel(type);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible()) << "the free use is shown";
    const int cuts = game()->getRemainingCuts();
    tapButton(type);
    switch (type) {
      case pf::PowerUp::Hint:
        EXPECT_EQ(state(), STATE_HINTLAYER) << "the replay runs";
        break;
      case pf::PowerUp::ExtraCut:
        EXPECT_EQ(game()->getRemainingCuts(), cuts + 1);
        break;
      case pf::PowerUp::PowerCut:
        EXPECT_TRUE(game()->isPowerCutArmed());
        break;
    }
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(pf::powerUpOf(type).countKey), 0);
  }
};

TEST_F(PowerUpArrivalTest, NextOnTheLevelCompleteScreenBringsThePowerUpOfTheNextLevel) {
  for (const pf::PowerUp type : {pf::PowerUp::Hint, pf::PowerUp::ExtraCut, pf::PowerUp::PowerCut}) {
    const int level = pf::powerUpOf(type).firstLevel;
    SCOPED_TRACE(level);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(level - 1);
    winPegLevel();
    ASSERT_TRUE(complete()->isVisible());
    driver->step(200);  // the stars land
    tapItem(complete()->getMenu(), LevelCompleted::kNext);
    ASSERT_EQ(HelloWorld::getLevel(), level);
    expectIntroductionAndUse(type);
  }
}

TEST_F(PowerUpArrivalTest, ASkipFromThePauseOverlayOrTheFailedScreenBringsThePowerUpOfTheNextLevel) {
  {
    SCOPED_TRACE("pause overlay, level 2 to 3");
    start(2);
    driver->runUntilRest(600);
    driver->pressBack();
    ASSERT_EQ(state(), STATE_PAUSESCENE);
    auto* pause = dynamic_cast<PauseLayer*>(game()->getPauseLayer());
    ASSERT_NE(pause, nullptr);
    tapItem(pause->getMenu(), PauseLayer::kSkip);
    driver->step(120);  // the coin flies to the button
    ASSERT_EQ(HelloWorld::getLevel(), 3);
    expectIntroductionAndUse(pf::PowerUp::Hint);
  }
  {
    SCOPED_TRACE("failed screen, level 6 to 7");
    driver = std::make_unique<pf::sim::GameDriver>();
    start(6);
    driver->runUntilRest(600);
    driver->swipe({538, 420}, {542, 250});  // the risky box falls
    driver->runUntilRest(driver->frames() + 900);
    driver->step(70);
    ASSERT_TRUE(failed()->isFellOffShown());
    tapItem(failed()->getFellOffMenu(), LevelFailed::kFellSkip);
    driver->step(120);
    ASSERT_EQ(HelloWorld::getLevel(), 7);
    expectIntroductionAndUse(pf::PowerUp::PowerCut);
  }
}

}  // namespace
}  // namespace screens_test
