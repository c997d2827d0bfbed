#pragma once

// A game with the real overlays: a temporary data folder holding the test's own levels
// beside the packaged screen data (linked in from the build's data folder), a fresh
// settings store, the fonts, and the real director driven frame by frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "geometry/PolygonSprite.h"
#include "overlays/RegisterOverlays.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/PackagedData.h"
#include "tests/support/TempDir.h"

namespace ovtest {

using pf::test::packagedData;

// Where every loose body is, by the order of the world's body list.
struct Pose {
  float x, y, angle;
  bool operator==(const Pose&) const = default;
};
inline std::vector<Pose> poses(b2World* world) {
  std::vector<Pose> out;
  for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext())
    out.push_back({b->GetPosition().x, b->GetPosition().y, b->GetAngle()});
  return out;
}

class OverlayTest : public ::testing::Test {
 public:
  void back() { driver->pressBack(); }

 protected:
  void SetUp() override {
    ASSERT_FALSE(packagedData().empty()) << "PF_DATA_DIR names the packaged data folder";
    ASSERT_TRUE(pf::test::linkPackagedAssets(data.path()));
    useData(data.path());
  }

  void useData(const std::filesystem::path& root) {
    eng::FileUtils::getInstance()->setDataRoot(root.string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    GameEngine::init();
    GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
    ZVInApp::getinstance()->LoadUserDefaults();
    ZVInApp::getinstance()->setTotalCoinsEarned(0);
    gameLayerParts() = GameLayerParts();
    registerOverlays();
    driver = std::make_unique<pf::sim::GameDriver>();
    GameEngine::getinstance()->LoadFont();
  }

  void TearDown() override {
    driver.reset();
    gameLayerParts() = GameLayerParts();
    eng::UserDefault::getInstance()->close();
  }

  // A 200 x 100 target box on a 40-point peg; the hint cut (or a swipe) down its middle
  // tips both halves off.
  static pf::test::LevelBuilder pegLevel(bool hintMisses = false) {
    pf::test::LevelBuilder level;
    const int peg = level.rectClip(40, 20);
    const int box = level.rectClip(200, 100);
    level.platform(peg, -20, 100);
    level.box(box, -100, 120, pf::test::kTarget);
    if (hintMisses) {
      level.hint(0, 250, -180, 252, -420);
    } else {
      level.hint(0, -2, -180, 2, -420);
    }
    return level;
  }

  void start(const pf::test::LevelBuilder& level, int number) {
    std::string error;
    ASSERT_TRUE(level.write(data.path(), number, &error)) << error;
    ASSERT_TRUE(driver->start(number));
    ASSERT_NE(game(), nullptr);
  }

  HelloWorld* game() const { return driver->game(); }
  int state() const { return GameEngine::getinstance()->getCurrentScene(); }
  int dynamicTargets() const {
    int n = 0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto* s = reinterpret_cast<PolygonSprite*>(b->GetUserData().pointer);
      if (s != nullptr && s->getColor() == pf::test::kTarget && b->GetType() == b2_dynamicBody) ++n;
    }
    return n;
  }
  void cutMiddle() { driver->swipe({318, 300}, {322, 60}); }

  pf::test::TempDir data{"pf_ov_data"};
  pf::test::TempDir save{"pf_ov_save"};
  std::unique_ptr<pf::sim::GameDriver> driver;
};

}  // namespace ovtest
