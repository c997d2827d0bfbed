// The HUD, the first-level tutorial and the power-ups' game-layer side on the real game
// layer, driven frame by frame.

#include <gtest/gtest.h>

#include "apps/plankfall/FirstLaunch.h"
#include "engine/scene/Menu.h"
#include "gameplay/GameHud.h"
#include "gameplay/HelloWorldProbe.h"
#include "tests/overlays/OverlayFixture.h"
#include "overlays/PowerUpLayer.h"

namespace ovtest {
namespace {

// The first element (index 0) is the box the tutorial demonstrates on.
fixture::LevelBuilder tutorialLevel() {
  fixture::LevelBuilder level;
  const int peg = level.rectClip(40, 20);
  const int box = level.rectClip(200, 100);
  level.box(box, -100, 120, fixture::kTarget);
  level.platform(peg, -20, 100);
  level.hint(0, -2, -180, 2, -420);
  return level;
}

GameHud* hudOf(HelloWorld* game) { return dynamic_cast<GameHud*>(game->getHud()); }

TEST_F(OverlayTest, TheHudShowsTheBudgetTheTargetAndTheButtons) {
  start(pegLevel(), 5);
  GameHud* hud = hudOf(game());
  ASSERT_NE(hud, nullptr);
  const GameHud::Nodes& n = hud->getNodes();
  int filled = 0;
  for (int i = 0; i < HudPart::kMaxCutIcons; ++i) {
    ASSERT_NE(n.cutIconsFilled[i], nullptr);
    filled += n.cutIconsFilled[i]->isVisible() ? 1 : 0;
  }
  EXPECT_EQ(filled, game()->getCutBudget());
  ASSERT_NE(n.pauseAndPowerMenu, nullptr);
  ASSERT_NE(n.pauseButton, nullptr);
  ASSERT_NE(n.powerButton, nullptr);
  for (eng::Node* button : {n.pauseButton, n.powerButton}) {
    EXPECT_GE(button->getContentSize().width, 48.0f);
    EXPECT_GE(button->getContentSize().height, 48.0f);
  }
  ASSERT_NE(n.targetMarker, nullptr);
  EXPECT_NEAR(n.targetMarker->getPositionX(),
              n.progressBarRect.getMinX() + n.barWidth * game()->getTargetPercent() * 0.01f, 0.5f);

  // A cut empties the last icon; the fill grows as the target falls.
  cutMiddle();
  EXPECT_FALSE(n.cutIconsFilled[game()->getRemainingCuts()]->isVisible());
  driver->step(240);
  EXPECT_GT(n.progressFill->getScaleX(), 1.0f);
}

TEST_F(OverlayTest, ThePauseButtonPausesAndASwipeWhilePausedCutsNothing) {
  start(pegLevel(), 5);
  driver->tap({582, 58});
  EXPECT_EQ(state(), STATE_PAUSESCENE);
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 0.0f);
  cutMiddle();
  EXPECT_EQ(game()->getRemainingCuts(), game()->getCutBudget());
  EXPECT_EQ(dynamicTargets(), 1);
  back();
  EXPECT_EQ(state(), STATE_GAMESCENE);
}

TEST_F(OverlayTest, GoingToTheBackgroundInPlayLeavesTheGamePaused) {
  start(pegLevel(), 5);
  game()->pauseForBackground();
  EXPECT_EQ(state(), STATE_PAUSESCENE);
  EXPECT_TRUE(game()->getPauseLayer()->isVisible());
  // Coming back (and going away again) keeps it paused.
  game()->pauseForBackground();
  EXPECT_EQ(state(), STATE_PAUSESCENE);
}

TEST_F(OverlayTest, ThePowerButtonOpensAClosedPanelClosesAnOpenOneAndIgnoresPressesMidSlide) {
  start(pegLevel(), 5);
  driver->tap({58, 58});
  EXPECT_EQ(state(), STATE_HINTPOPUPLAYER);
  EXPECT_TRUE(game()->isPanelOpen());
  EXPECT_FALSE(hudOf(game())->acceptsInput()) << "the menu rests while the panel slides";
  game()->PowerUpcallback(nullptr);  // mid-slide: nothing
  EXPECT_TRUE(game()->isPanelOpen());
  driver->step(40);
  EXPECT_TRUE(hudOf(game())->acceptsInput());
  driver->tap({58, 58});
  driver->step(40);
  EXPECT_FALSE(game()->isPanelOpen());
  EXPECT_EQ(state(), STATE_GAMESCENE);
}

TEST_F(OverlayTest, AnExtraCutAddsCutsAndStopsAtSix) {
  struct Case {
    int remaining;
    int want;
    bool limit;
  };
  for (const Case c : {Case{5, 6, true}, Case{3, 4, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(c.remaining);
    driver = std::make_unique<sim::GameDriver>();
    start(pegLevel(), 5);
    game()->setRemainingCuts(c.remaining);
    game()->ExtraSliceAnimCallbackSlices(nullptr);
    EXPECT_EQ(game()->getRemainingCuts(), c.want);
    EXPECT_EQ(game()->isExtraCutLimit(), c.limit);
    EXPECT_TRUE(hudOf(game())->getNodes().cutIconsFilled[c.want - 1]->isVisible());
  }
}

TEST_F(OverlayTest, AnExtraCutSoldOnTheFailedScreenResumesTheLevel) {
  start(pegLevel(), 5);
  game()->setRemainingCuts(0);
  game()->resumeLevelWithExtraSlice();
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(game()->getRemainingCuts(), 1);
  EXPECT_FALSE(game()->isLevelFailed());
  cutMiddle();
  EXPECT_EQ(game()->getRemainingCuts(), 0);
}

TEST_F(OverlayTest, TheFirstLevelTutorialRunsFromTheHandToFreePlay) {
  start(tutorialLevel(), 1);
  ASSERT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::DemonstrateSwipe));
  eng::Node* overlay = game()->getChildByTag(HelloWorld::kTagTutorialOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getChildrenCount(), 1u) << "the hand";
  driver->step(60);
  // The demonstration's strip follows the moving end marker.
  cutMiddle();
  EXPECT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::ExplainCuts));
  driver->step(70);
  overlay = game()->getChildByTag(HelloWorld::kTagTutorialOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getChildrenCount(), 3u) << "the highlight and two captions";
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 0.0f) << "the world waits";
  driver->tap({320, 480});
  EXPECT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::ExplainTarget));
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
  EXPECT_EQ(game()->getChildByTag(HelloWorld::kTagTutorialOverlay), nullptr);
}

TEST_F(OverlayTest, TheDesktopStartWritesTheFirstLaunchValuesOnce) {
  auto* store = eng::UserDefault::getInstance();
  EXPECT_TRUE(play::applyStartupSettings(*store));
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 1000);
  for (const char* key : {"HintCount", "ExtraSliceCount", "PowerCutCount", "DataBaseUpdate", "IsShowRateMe"})
    EXPECT_EQ(store->getIntegerForKey(key), 1) << key;
  for (const char* key : {"music", "sound", "IsUnlockedLevels0", "IsUnlockedLevels1", "1IsAlwaysOpen", "ISFirstLaunch"})
    EXPECT_TRUE(store->getBoolForKey(key)) << key;
  EXPECT_FALSE(store->getBoolForKey("2IsAlwaysOpen"));
  // A later start keeps the player's balance and switches.
  store->setIntegerForKey("TotalCoinsEarned", 250);
  store->setBoolForKey("music", false);
  EXPECT_FALSE(play::applyStartupSettings(*store));
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 250);
  EXPECT_FALSE(store->getBoolForKey("music"));
}

}  // namespace
}  // namespace ovtest
