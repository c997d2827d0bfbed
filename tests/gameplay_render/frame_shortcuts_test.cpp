// The cheap drawing path (one texture per batched draw call, nearest sampling for art drawn texel
// for pixel, no blending for opaque art) draws the very pixels of the former one (up to sixteen
// textures a call chosen per pixel, linear sampling and blending everywhere): shipped levels with
// their HUD, mid-cut, and sprites placed on and off the pixel grid. Each world is paused and drawn
// both ways; the frames are written beside the test binary ("shortcuts_<case>_former.png",
// "shortcuts_<case>.png") for a look.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"
#include "tests/support/PackagedData.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 960;

class FrameShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    PF_REQUIRE(!pf::test::packagedData().empty(), "no packaged data folder (PF_DATA_DIR)");
    eng::HostOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = pf::test::packagedData().string();
    options.saveDir = save.path().string();
    options.mute = true;
    host = std::make_unique<eng::DesktopHost>(options);
    ASSERT_TRUE(host->configure());
    PF_REQUIRE(host->openWindow("shortcuts"), "no offscreen GL ES 2.0 context");
    GameEngine::init();
    ZVInApp::getinstance()->LoadUserDefaults();
    GameEngine::getinstance()->LoadFont();
  }
  void TearDown() override {
    eng::gl::DrawBatch::get().setTexturesPerCall(1);
    eng::gl::setPixelShortcuts(true);
    eng::Director::getInstance()->reset();
    host.reset();
    eng::UserDefault::getInstance()->close();
  }

  std::vector<uint8_t> drawWith(bool cheap, const std::string& png) {
    eng::gl::DrawBatch::get().setTexturesPerCall(cheap ? 1 : 16);
    eng::gl::setPixelShortcuts(cheap);
    host->drawFrame(true, true);
    eng::gl::saveFramebufferToPng((fs::current_path() / png).string(), kWidth, kHeight);
    return eng::gl::readPixels(0, 0, kWidth, kHeight);
  }

  // The paused scene drawn both ways: every byte the same.
  void expectSameBothWays(const std::string& name) {
    eng::Director::getInstance()->pause();
    const std::vector<uint8_t> former = drawWith(false, "shortcuts_" + name + "_former.png");
    const std::vector<uint8_t> cheap = drawWith(true, "shortcuts_" + name + ".png");
    eng::Director::getInstance()->resume();
    ASSERT_EQ(former.size(), cheap.size());
    std::size_t differing = 0;
    int largest = 0;
    int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (std::size_t i = 0; i < former.size(); ++i) {
      const int d = std::abs(former[i] - cheap[i]);
      if (d == 0) continue;
      ++differing;
      const int px = (i / 4) % kWidth, py = (i / 4) / kWidth;
      minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
      maxY = std::max(maxY, py);
      largest = std::max(largest, d);
    }
    EXPECT_EQ(differing, 0u) << name << ": " << differing << " bytes differ, by up to " << largest
                             << ", in the box (" << minX << ", " << minY << ") to (" << maxX << ", " << maxY
                             << ") from the top left";
  }

  void playLevel(int level) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    director->setFrameSize(kWidth, kHeight);
    HelloWorld::setLevel(level);
    eng::Scene* scene = HelloWorld::scene();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    for (int i = 0; i < 40; ++i) host->drawFrame(true, true);
    // A swipe across the board: cut pieces, the cut strip and the blade trail in the frame.
    const eng::Vec2 from(20.0f, 520.0f), to(620.0f, 470.0f);
    for (int f = 0; f <= 12; ++f) {
      const eng::Vec2 p = director->convertToUI(from + (to - from) * (static_cast<float>(f) / 12.0f));
      const std::vector<eng::TouchPoint> points = {{7, p.x, p.y}};
      if (f == 0)
        director->handleTouchesBegin(points);
      else if (f == 12)
        director->handleTouchesEnd(points);
      else
        director->handleTouchesMove(points);
      host->drawFrame(true, true);
    }
    for (int i = 0; i < 20; ++i) host->drawFrame(true, true);
  }

  pf::test::TempDir save{"pf_shortcuts_save"};
  std::unique_ptr<eng::DesktopHost> host;
};

TEST_F(FrameShortcuts, ShippedLevelsMidCutDrawTheSamePixels) {
  for (int level : {1, 43, 78}) {
    SCOPED_TRACE("level " + std::to_string(level));
    playLevel(level);
    expectSameBothWays("level" + std::to_string(level));
  }
}

// A picture with a sharp grain, so that a texel off its pixel shows: on the grid, half and a
// quarter pixel off it, scaled, mirrored, turned, faded, and batched.
TEST_F(FrameShortcuts, SpritesOnAndOffThePixelGridDrawTheSamePixels) {
  std::vector<uint8_t> pixels(48 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 48 + x) * 4];
      p[0] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
      p[1] = static_cast<uint8_t>((x % 2) * 200 + 20);
      p[2] = static_cast<uint8_t>((y % 3) * 100);
      p[3] = 255;
    }
  eng::RefPtr<eng::Texture2D> texture(new eng::Texture2D());
  texture->release();  // the RefPtr holds the one reference
  ASSERT_TRUE(texture->initWithRgba(48, 32, pixels, true));
  ASSERT_TRUE(texture->isOpaque());

  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setFrameSize(kWidth, kHeight);
  eng::Scene* scene = eng::Scene::create();
  struct Placement {
    float x, y, scaleX, scaleY, rotation;
    uint8_t opacity;
    bool batched;
  };
  const Placement placements[] = {
      {100, 100, 1, 1, 0, 255, false},       {200, 100, 1, 1, 0, 255, true},
      {300.5f, 100, 1, 1, 0, 255, false},    {400.25f, 100.5f, 1, 1, 0, 255, true},
      {100, 250, 2, 2, 0, 255, false},       {260, 250, 0.5f, 0.5f, 0, 255, true},
      {400, 250, -1, 1, 0, 255, false},      {500, 250, 1, -1, 0, 255, true},
      {100, 400, 1, 1, 90, 255, false},      {250, 400, 1, 1, 30, 255, true},
      {400, 400, 1, 1, 0, 128, false},       {500, 400, 1, 1, 0, 128, true},
      {100.5f, 550, 1.5f, 1, 0, 255, false}, {300, 550, 1, 1.25f, 0, 200, true},
  };
  for (const Placement& at : placements) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture.get());
    sprite->setPosition(at.x, at.y);
    sprite->setScaleX(at.scaleX);
    sprite->setScaleY(at.scaleY);
    sprite->setRotation(at.rotation);
    sprite->setOpacity(at.opacity);
    sprite->setBatched(at.batched);
    scene->addChild(sprite);
  }
  director->runWithScene(scene);
  host->drawFrame(true, true);
  expectSameBothWays("sprites");

  // The shortcut is really taken for a sprite on the grid, and undone for the one drawn after it off it.
  director->pause();
  // Read behind the state cache's back (its binding would set the filter), then tell it.
  auto filterNow = [&] {
    GLint filter = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    eng::gl::invalidateStateCache();
    return filter;
  };
  GLint filter = filterNow();
  EXPECT_EQ(filter, GL_LINEAR)
      << "the last sprite drawn sits off the grid: its texture samples as its own setting says";
  scene->removeAllChildren();
  eng::Sprite* onGrid = eng::Sprite::createWithTexture(texture.get());
  onGrid->setPosition(100, 100);
  scene->addChild(onGrid);
  host->drawFrame(true, true);
  filter = filterNow();
  EXPECT_EQ(filter, GL_NEAREST) << "drawn texel for pixel, the texture sampled nearest";
  director->resume();
}

}  // namespace
