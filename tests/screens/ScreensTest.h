#pragma once

// The fixture of the end-of-level screen tests: a temporary data folder holding the
// packaged screen data (result and economy assets, menus, fonts, coin pictures) and the
// test's own levels, a fresh settings store, the result screens registered as the desktop
// game registers them, and the real director and game layer driven frame by frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/ZVMenu.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "geometry/PolygonSprite.h"
#include "screens/Utils.h"
#include "services/ZVInApp.h"
#include "screens/results/LevelCompleted.h"
#include "screens/results/LevelFailed.h"
#include "screens/results/PopupMessage.h"
#include "screens/results/RateUsLayer.h"
#include "screens/results/RegisterResultScreens.h"
#include "screens/results/ResultKit.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/TempDir.h"

namespace screens_test {

using pf::test::kNeutral;
using pf::test::kRisky;
using pf::test::kTarget;

// Every level of a test shares the one clip folder, so every level declares the same clips
// in the same order and uses those it needs.
struct Clips {
  int peg, box, smallPeg, riskyBox, plank, wideBox, neutralBox;
};
inline Clips declareClips(pf::test::LevelBuilder& level) {
  Clips c;
  c.peg = level.rectClip(30, 20);
  c.box = level.rectClip(120, 60);
  c.smallPeg = level.rectClip(20, 20);
  c.riskyBox = level.rectClip(100, 40, 200, 40, 40);
  c.plank = level.rectClip(400, 20);
  c.wideBox = level.rectClip(200, 100);
  c.neutralBox = level.rectClip(80, 80);
  return c;
}

// A box on a peg that a cut down its middle tips off (won with one cut); with a risky box
// on a peg of its own at the right, which a cut down its middle drops.
inline pf::test::LevelBuilder pegLevel(bool withRiskyBox = false) {
  pf::test::LevelBuilder level;
  const Clips c = declareClips(level);
  level.platform(c.peg, -15, 300);
  level.box(c.box, -60, 320, kTarget);
  if (withRiskyBox) {
    level.platform(c.smallPeg, 210, 300);
    level.box(c.riskyBox, 170, 320, kRisky);
  }
  return level;
}

// Only a neutral box: no target area, so the level is won at once.
inline pf::test::LevelBuilder trivialLevel() {
  pf::test::LevelBuilder level;
  const Clips c = declareClips(level);
  level.platform(c.plank, -200, 100);
  level.box(c.neutralBox, -40, 120, kNeutral);
  return level;
}

// A wide box on a long plank: thin cuts leave every piece on it, so the cuts run out.
inline pf::test::LevelBuilder plankLevel() {
  pf::test::LevelBuilder level;
  const Clips c = declareClips(level);
  level.platform(c.plank, -200, 100);
  level.box(c.wideBox, -100, 120, kTarget);
  return level;
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* packaged = std::getenv("PF_DATA_DIR");
    ASSERT_NE(packaged, nullptr) << "PF_DATA_DIR names the packaged data folder";
    namespace fs = std::filesystem;
    const fs::path from(packaged);
    for (const char* part : {"Menu_HD", "Fonts"}) {
      fs::copy(from / part, data.path() / part, fs::copy_options::recursive);
    }
    for (const char* picture : {"icon_coin.png", "coinImage.png"})
      fs::copy(from / picture, data.path() / picture);
    eng::FileUtils::getInstance()->setDataRoot(data.path().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    GameEngine::init();
    ZVInApp::getinstance()->LoadUserDefaults();
    ZVInApp::getinstance()->setTotalCoinsEarned(0);
    ZVInApp::getinstance()->setTotalStarsEarned(0);
    gameLayerParts() = GameLayerParts();
    registerResultScreens();
    results::destinations() = results::Destinations();
    results::destinations().mainMenu = [this] {
      ++mainMenuOpened;
      return eng::Scene::create();
    };
    results::destinations().zoneSelection = [this] {
      ++zoneSelectionOpened;
      return eng::Scene::create();
    };
    results::destinations().levelSelection = [] { return HelloWorld::scene(); };
    driver = std::make_unique<pf::sim::GameDriver>();
    GameEngine::getinstance()->LoadFont();
  }

  void TearDown() override {
    driver.reset();
    gameLayerParts() = GameLayerParts();
    results::destinations() = results::Destinations();
    eng::UserDefault::getInstance()->close();
  }

  void write(const pf::test::LevelBuilder& level, int number) {
    std::string error;
    ASSERT_TRUE(level.write(data.path(), number, &error)) << error;
  }
  void start(int number) {
    ASSERT_TRUE(driver->start(number));
    ASSERT_NE(game(), nullptr);
  }
  HelloWorld* game() const { return driver->game(); }

  LevelCompleted* complete() const {
    return dynamic_cast<LevelCompleted*>(game()->getChildByTag(HelloWorld::kTagLevelComplete));
  }
  LevelFailed* failed() const {
    return dynamic_cast<LevelFailed*>(game()->getChildByTag(HelloWorld::kTagLevelFailed));
  }
  RateUsLayer* rateUs() const {
    for (eng::Node* child : game()->getChildren()) {
      if (auto* layer = dynamic_cast<RateUsLayer*>(child)) return layer;
    }
    return nullptr;
  }

  // Taps the middle of menu item `index` through the director, then lets the menu answer.
  void tapItem(eng::Menu* menu, int index) {
    ASSERT_NE(menu, nullptr);
    eng::Node* item = menu->getChildByTag(index);
    ASSERT_NE(item, nullptr) << "item " << index;
    const eng::Rect box = item->getBoundingBox();
    driver->tap(menu->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    driver->step(2);
  }
  void tapNode(eng::Node* item) {
    ASSERT_NE(item, nullptr);
    const eng::Rect box = item->getBoundingBox();
    driver->tap(item->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    driver->step(2);
  }

  void cutMiddle() { driver->swipe({318, 420}, {322, 250}); }
  // Plays the peg level to its win and the hand-over (a second) to the overlay.
  void winPegLevel() {
    driver->runUntilRest(driver->frames() + 600);
    cutMiddle();
    driver->runUntilRest(driver->frames() + 900);
    ASSERT_TRUE(game()->isLevelWon());
    driver->step(70);
  }
  void settle(int frames = 600) { driver->runUntilRest(driver->frames() + frames); }

  int state() const { return GameEngine::getinstance()->getCurrentScene(); }

  // The settings store as a restarted game finds it.
  eng::UserDefault* reopenedStore() {
    eng::UserDefault::getInstance()->close();
    return eng::UserDefault::getInstance();
  }
  long long storedBalance() { return reopenedStore()->getInteger64ForKey("TotalCoinsEarned"); }
  void setBalance(long long coins) {
    ZVInApp::getinstance()->setTotalCoinsEarned(coins);
    results::storeBalance(coins);
  }

  pf::test::TempDir data{"pf_screens_data"};
  pf::test::TempDir save{"pf_screens_save"};
  std::unique_ptr<pf::sim::GameDriver> driver;
  int mainMenuOpened = 0;
  int zoneSelectionOpened = 0;
};

// Four thin cuts through the plank level's box: every piece stays on it, the cuts run out,
// and the failed screen is handed over.
inline void runOutOfCuts(ScreensTest&, pf::sim::GameDriver& driver) {
  driver.runUntilRest(driver.frames() + 600);
  for (float x : {250.0f, 290.0f, 350.0f, 390.0f}) {
    driver.swipe({x - 1, 260}, {x + 1, 60});
    driver.runUntilRest(driver.frames() + 3000);
  }
  driver.step(70);
}

}  // namespace screens_test
