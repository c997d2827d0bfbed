// The board as the player sees it: a level drawn through a real GL ES context (SDL's
// offscreen driver), before and after a cut. The frames are written beside the test
// binary for a look ("board_before_cut.png", "board_after_cut.png").

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "services/GameEngine.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class BoardRender : public ::testing::Test {
 protected:
  // The board alone: this data folder has no HUD or menu assets, which the game layer reports.
  pf::test::LogCapture noHud;
  void SetUp() override {
    // The packaged pictures the board uses, next to the test's own level.
    const char* packaged = std::getenv("PF_DATA_DIR");
    ASSERT_NE(packaged, nullptr);
    for (const char* file : {"stars.png", "streak.png", "rope.png"}) {
      if (fs::exists(fs::path(packaged) / file)) fs::copy_file(fs::path(packaged) / file, data.path() / file);
    }
    if (fs::exists(fs::path(packaged) / "Border")) {
      fs::copy(fs::path(packaged) / "Border", data.path() / "Border", fs::copy_options::recursive);
    }
    pf::test::LevelBuilder level;
    const int plank = level.rectClip(400, 24, 150, 100, 60);
    const int box = level.rectClip(120, 120, 230, 170, 70);
    level.platform(plank, -200, 200);
    level.box(box, -60, 224, pf::test::kTarget);
    ASSERT_TRUE(level.write(data.path(), 2));

    eng::HostOptions options;
    options.headless = true;
    options.dataDir = data.path().string();
    options.saveDir = save.path().string();
    options.mute = true;
    host = std::make_unique<eng::DesktopHost>(options);
    ASSERT_TRUE(host->configure());
    if (!host->openWindow("board")) GTEST_SKIP() << "no GL ES context";
    GameEngine::init();
    ZVInApp::getinstance()->LoadUserDefaults();
  }
  void TearDown() override {
    eng::Director::getInstance()->reset();
    host.reset();
    eng::UserDefault::getInstance()->close();
  }

  Rgb pixel(const std::vector<uint8_t>& frame, int x, int yFromBottom) const {
    const int w = 640, h = 960;
    const size_t i = (static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
  }
  std::vector<uint8_t> draw(const char* name) {
    host->drawFrame(true, true);
    eng::gl::saveFramebufferToPng((fs::current_path() / name).string(), 640, 960);
    return eng::gl::readPixels(0, 0, 640, 960);
  }

  pf::test::TempDir data{"pf_render_data"};
  pf::test::TempDir save{"pf_render_save"};
  std::unique_ptr<eng::DesktopHost> host;
};

TEST_F(BoardRender, BoxAndPiecesShowTheirPicture) {
  eng::Director* director = eng::Director::getInstance();
  HelloWorld::setLevel(2);
  eng::Scene* scene = HelloWorld::scene();
  ASSERT_NE(scene, nullptr);
  director->runWithScene(scene);
  for (int i = 0; i < 60; ++i) host->drawFrame(true);

  std::vector<uint8_t> before = draw("board_before_cut.png");
  ASSERT_EQ(before.size(), 640u * 960u * 4u);
  // The box (x 260..380, y 224..344) shows its orange-brown picture; beside it the empty
  // board shows no such colour.
  const Rgb inside = pixel(before, 320, 290);
  EXPECT_GT(inside.r, 150);
  EXPECT_GT(inside.r, inside.b + 60);
  const Rgb outside = pixel(before, 500, 400);
  EXPECT_LT(outside.r, 100);

  // Cut diagonally through the box; the pieces separate and keep the picture's colour.
  auto at = [director](float x, float y) {
    const eng::Vec2 w = director->convertToUI({x, y});
    return std::vector<eng::TouchPoint>{{1, w.x, w.y}};
  };
  director->handleTouchesBegin(at(230, 400));
  director->handleTouchesMove(at(330, 300));
  for (int i = 0; i < 3; ++i) host->drawFrame(true);
  // Mid-swipe: the cut strip lies along the swipe.
  std::vector<uint8_t> swiping = draw("board_swiping.png");
  director->handleTouchesMove(at(420, 170));
  director->handleTouchesEnd(at(420, 170));
  for (int i = 0; i < 20; ++i) host->drawFrame(true);
  std::vector<uint8_t> after = draw("board_after_cut.png");
  int boxPixels = 0;
  for (int y = 150; y < 500; y += 4) {
    for (int x = 150; x < 500; x += 4) {
      const Rgb p = pixel(after, x, y);
      if (p.r > 150 && p.r > p.b + 60 && p.g > 120) ++boxPixels;
    }
  }
  EXPECT_GT(boxPixels, 300);
}

}  // namespace
