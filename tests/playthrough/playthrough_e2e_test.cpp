// Levels 1 to 90 in a row as a player goes through them: logo, main menu, zone and level
// selection, each level won by its own hint cuts, "next" on the level-complete screen (and the
// zone and level selection it leads to after a theme's last level), the game-complete popup on
// the main menu at the end. The real director, the real screens, fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall/PlayFlow.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "framework/ZVMenu.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/Tutorial.h"
#include "screens/front/LevelScene.h"
#include "screens/front/MenuScene.h"
#include "screens/results/LevelCompleted.h"
#include "screens/results/LevelFailed.h"
#include "screens/results/RateUsLayer.h"
#include "services/GameEngine.h"
#include "services/PowerUps.h"
#include "tests/support/PackagedData.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kLastLevel = 90;
// Generous bounds, in frames, for the waits; each ends as soon as its condition holds.
constexpr int kScreenWait = 15 * 60;
constexpr int kLevelFrames = 200 * 60;  // some boards rock for nearly two minutes (level 42)

class PlayThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped levels themselves, read-only; the progress goes to a scratch store.
    ASSERT_FALSE(pf::test::packagedData().empty()) << "PF_DATA_DIR names the packaged data folder";
    eng::FileUtils::getInstance()->setDataRoot(pf::test::packagedData().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    gameLayerParts() = GameLayerParts();
    driver = std::make_unique<pf::sim::GameDriver>();
    app = std::make_unique<pf::play::PlayApp>(pf::play::PlayOptions{});
    ASSERT_TRUE(app->applicationDidFinishLaunching());
  }
  void TearDown() override {
    driver.reset();
    app.reset();
    gameLayerParts() = GameLayerParts();
    eng::UserDefault::getInstance()->close();
  }

  int state() const { return GameEngine::getinstance()->getCurrentScene(); }

  // The first layer of type T of the running scene, once no transition is running.
  template <class T>
  T* settled() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<eng::TransitionScene*>(scene) != nullptr) return nullptr;
    for (eng::Node* child : scene->getChildren())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }
  template <class T>
  T* waitFor() {
    for (int i = 0; i < kScreenWait; ++i) {
      if (T* layer = settled<T>()) return layer;
      driver->step(1);
    }
    return nullptr;
  }
  bool waitForState(int code) {
    for (int i = 0; i < kScreenWait && state() != code; ++i) driver->step(1);
    return state() == code;
  }

  // A tap on the middle of a menu item or button, as the player's finger.
  void tapNode(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    const eng::Rect box = node->getBoundingBox();
    driver->tap(node->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    driver->step(2);
  }
  void tapItem(eng::Menu* menu, int tag) {
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildByTag(tag));
  }

  // From level selection (or zone selection, which moves on to it), into level n.
  void chooseLevel(int n) {
    LevelScene* levels = waitFor<LevelScene>();
    ASSERT_NE(levels, nullptr) << "level " << n << ": no level selection screen (state " << state() << ")";
    driver->step(30);  // the boards' arrival
    tapNode(levels->getButton((n - 1) % LevelScene::kSlots));
  }

  // Each cut once the board has come to rest, or 6 s after the last as a player would not wait
  // for a board that keeps rolling (the hint replay's rule); the first level's tutorial pause
  // tapped through. Then on until the outcome is decided.
  void play(const std::vector<pf::sim::Cut>& cuts, int limit) {
    auto stepOne = [&] {
      driver->step(1);
      const HelloWorld* g = driver->game();
      if (g != nullptr && g->getTutorialStep() == static_cast<int>(pf::TutorialStep::ExplainCuts) &&
          HelloWorld::getTimeStamp() == 0.0f)
        driver->tap({320.0f, 120.0f});
    };
    auto waitForRest = [&] {
      const int since = driver->frames();
      if (driver->frames() < limit && !driver->decided()) stepOne();
      while (driver->frames() < limit && !driver->decided() && !driver->atRest() &&
             driver->frames() - since < pf::rest::kPatienceFrames)
        stepOne();
    };
    for (const pf::sim::Cut& cut : cuts) {
      waitForRest();
      if (driver->decided() || driver->frames() >= limit) return;
      driver->performCut(cut);
    }
    while (driver->frames() < limit && !driver->decided()) stepOne();
  }

  // Plays level n by its hint cuts; the failure names the level and what happened.
  void win(int n) {
    // The level in play: "next" restarts the game layer in place with the next level, and
    // level selection opens a new one.
    HelloWorld* game = nullptr;
    for (int i = 0; i < kScreenWait; ++i) {
      game = settled<HelloWorld>();
      if (game != nullptr && state() == STATE_GAMESCENE && !game->isLevelWon() && !game->isLevelFailed())
        break;
      game = nullptr;
      driver->step(1);
    }
    ASSERT_NE(game, nullptr) << "level " << n << ": the level screen never came (state " << state() << ")";
    ASSERT_EQ(HelloWorld::getLevel(), n);
    ASSERT_EQ(state(), STATE_GAMESCENE) << "level " << n;
    ASSERT_EQ(game->getCutsUsed(), 0) << "level " << n;
    // On a power-up's first level its introduction opens the panel; the player closes it with
    // the power button and plays on.
    for (const pf::PowerUpInfo& p : pf::kPowerUps) {
      if (p.firstLevel != n) continue;
      for (int i = 0; i < kScreenWait && state() != STATE_HINTPOPUPLAYER; ++i) driver->step(1);
      ASSERT_EQ(state(), STATE_HINTPOPUPLAYER) << "level " << n << ": no introduction of its power-up";
      driver->step(40);  // the panel slides out
      driver->tap({58.0f, 58.0f});
      for (int i = 0; i < kScreenWait && state() != STATE_GAMESCENE; ++i) driver->step(1);
      ASSERT_EQ(state(), STATE_GAMESCENE) << "level " << n << ": the panel does not close";
    }
    const std::vector<pf::sim::Cut> cuts = pf::sim::hintCutsOf(*game);
    ASSERT_FALSE(cuts.empty()) << "level " << n << ": no hint cuts";
    play(cuts, driver->frames() + kLevelFrames);
    ASSERT_TRUE(game->isLevelWon()) << "level " << n << " is not won by its " << cuts.size()
                                    << " hint cuts: " << pf::sim::reportJson(*game, driver->frames());
    driver->step(70);  // the second's hand-over to the level-complete screen
    auto* complete = dynamic_cast<LevelCompleted*>(game->getChildByTag(HelloWorld::kTagLevelComplete));
    ASSERT_NE(complete, nullptr) << "level " << n;
    for (int i = 0; i < kScreenWait && !complete->isVisible(); ++i) driver->step(1);
    ASSERT_TRUE(complete->isVisible()) << "level " << n << ": no level-complete screen";
    EXPECT_EQ(state(), STATE_LEVELOVER) << "level " << n;
    driver->step(200);  // the stars and coins count up
    // The rate-us question over some levels: "later", as most players answer.
    for (eng::Node* child : game->getChildren()) {
      auto* rate = dynamic_cast<RateUsLayer*>(child);
      if (rate != nullptr && rate->isVisible()) tapItem(rate->getMenu(), RateUsLayer::kLater);
    }
    tapItem(complete->getMenu(), LevelCompleted::kNext);
  }

  pf::test::TempDir save{"pf_playthrough_save"};
  std::unique_ptr<pf::sim::GameDriver> driver;
  std::unique_ptr<pf::play::PlayApp> app;
};

TEST_F(PlayThrough, FromTheLogoThroughAllNinetyLevelsToTheGameCompletePopup) {
  MenuScene* menu = waitFor<MenuScene>();
  ASSERT_NE(menu, nullptr) << "the logo never handed over to the main menu";
  ASSERT_TRUE(waitForState(STATE_MENUSCENE));
  driver->step(30);
  tapItem(menu->getMainMenu(), MenuScene::kPlay);
  ASSERT_TRUE(waitForState(STATE_LEVELSCENE)) << "play leads through zone selection to level selection";

  for (int n = 1; n <= kLastLevel; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // After the first level and a theme's last, the game leads through the selection screens.
    if (n == 1 || state() == STATE_ZONESCENE || state() == STATE_LEVELSCENE) {
      ASSERT_TRUE(n == 1 || n == 31 || n == 61)
          << "level " << n << ": next led to selection (state " << state() << ")";
      ASSERT_NO_FATAL_FAILURE(chooseLevel(n));
    }
    ASSERT_NO_FATAL_FAILURE(win(n));
    if (n < kLastLevel) {
      EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(
          ("IsUnlockedLevels" + std::to_string(n + 1)).c_str()))
          << "level " << n + 1 << " unlocked";
    }
  }

  MenuScene* end = waitFor<MenuScene>();
  ASSERT_NE(end, nullptr) << "next after level 90 leads to the main menu (state " << state() << ")";
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_TRUE(end->isGameCompleted());
  EXPECT_TRUE(end->isPopupShowing());
  EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("ISGameCompleted"));
}

}  // namespace
