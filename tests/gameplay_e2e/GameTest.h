#pragma once

// The end-to-end fixture: a temporary data folder with the test's own level beside the packaged
// menus, fonts and art, a fresh settings store, and the real director and game layer driven frame
// by frame. Nothing catches the log: a test that expects an error line holds a LogCapture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/plankfall-sim/GameDriver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/HelloWorldProbe.h"
#include "geometry/PolygonSprite.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/PackagedData.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

namespace e2e {

// The level-complete / level-failed overlay as the game layer sees it; records Show().
class RecordingOverlay : public ResultOverlay {
 public:
  static RecordingOverlay* create() {
    auto* o = new RecordingOverlay();
    return eng::autoreleased(o, o->init());
  }
  void Show(bool flag) override {
    shows.push_back(flag);
    setVisible(true);
  }
  std::vector<bool> shows;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::make_unique<pf::test::TempDir>("pf_e2e_data");
    save = std::make_unique<pf::test::TempDir>("pf_e2e_save");
    // Without the game's own art the game layer runs as on a damaged install (no HUD, no result
    // screen), which is not what these tests play.
    PF_REQUIRE(pf::test::linkPackagedAssets(data->path()), "PF_DATA_DIR names the packaged data folder");
    eng::FileUtils::getInstance()->setDataRoot(data->path().string());
    eng::UserDefault::setStoreDirectory(save->path().string());
    GameEngine::init();
    GameEngine::getinstance()->setCurrentScene(STATE_LEVELSCENE);
    ZVInApp::getinstance()->LoadUserDefaults();
    gameLayerParts() = GameLayerParts();
    driver = std::make_unique<pf::sim::GameDriver>();
    GameEngine::getinstance()->LoadFont();
  }

  void TearDown() override {
    driver.reset();
    gameLayerParts() = GameLayerParts();
    GameEngine::getinstance()->UnLoadAssets();
    eng::UserDefault::getInstance()->close();
    save.reset();
    data.reset();
  }

  // Writes the level and starts it.
  void start(const pf::test::LevelBuilder& level, int number) {
    std::string error;
    ASSERT_TRUE(level.write(data->path(), number, &error)) << error;
    ASSERT_TRUE(driver->start(number));
    ASSERT_NE(game(), nullptr);
  }

  HelloWorld* game() const { return driver->game(); }

  // Dynamic level elements and pieces of a colour on the board (retired originals aside).
  int countPieces(int colour) const {
    int n = 0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto* s = spriteOf(b);
      if (s != nullptr && s->getColor() == colour && b->GetType() == b2_dynamicBody) ++n;
    }
    return n;
  }
  int bodyCount() const { return game()->getWorld()->GetBodyCount(); }
  int jointCount() const { return game()->getWorld()->GetJointCount(); }

  std::unique_ptr<pf::test::TempDir> data;
  std::unique_ptr<pf::test::TempDir> save;
  std::unique_ptr<pf::sim::GameDriver> driver;
};

}  // namespace e2e
