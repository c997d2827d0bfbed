#pragma once

// The packaged data, a fresh settings store, and the real director driven frame by frame with
// touches and the back key in design points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "gameplay/GameLayerParts.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

namespace front_test {

inline std::string packagedData() {
  const char* packaged = std::getenv("PF_DATA_DIR");
  return packaged != nullptr ? packaged : PF_PACKAGED_DATA;
}

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save = std::make_unique<pf::test::TempDir>("pf_front_save");
    eng::Director::getInstance()->reset();
    eng::FileUtils::getInstance()->setDataRoot(packagedData());
    eng::UserDefault::setStoreDirectory(save->path().string());
    GameEngine::init();
    GameEngine::getinstance()->setCurrentScene(STATE_NONE);
    gameLayerParts() = GameLayerParts();
  }
  void TearDown() override {
    eng::Director::getInstance()->reset();
    GameEngine::getinstance()->UnLoadAssets();
    eng::UserDefault::getInstance()->close();
    save.reset();
  }

  bool haveData() const { return eng::FileUtils::getInstance()->isFileExist(packagedData() + "/About.txt"); }

  // Runs a scene and the frames until it is on stage.
  void run(eng::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->runWithScene(scene);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(1.0f / 60.0f);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Design points (y up) to the window's pixels (y down), at whatever the frame size is.
  eng::TouchPoint at(float x, float y, int id) const {
    eng::Vec2 w = eng::Director::getInstance()->convertToUI({x, y});
    return {id, w.x, w.y};
  }
  void tap(float x, float y) {
    eng::Director* d = eng::Director::getInstance();
    d->handleTouchesBegin({at(x, y, nextId)});
    frames(1);
    d->handleTouchesEnd({at(x, y, nextId)});
    ++nextId;
    frames(1);
  }
  void back() {
    eng::Director::getInstance()->handleKeyBack();
    frames(1);
  }
  int state() const { return GameEngine::getinstance()->getCurrentScene(); }

  // The first layer of type T of the running scene (through a finished transition's scene).
  template <class T>
  T* running() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) scene = t->getInScene();
    if (scene == nullptr) return nullptr;
    for (eng::Node* child : scene->getChildren())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }

  eng::UserDefault* store() const { return eng::UserDefault::getInstance(); }

  std::unique_ptr<pf::test::TempDir> save;
  int nextId = 1;
};

}  // namespace front_test

#define FRONT_REQUIRE_DATA() PF_REQUIRE(haveData(), "the packaged data folder " + front_test::packagedData())
