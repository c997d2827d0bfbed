// The level screen's buttons (pause and power-up, the pause overlay's menu, the level-complete
// screen's) stay inside what the window shows, at every window size.
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "overlays/PowerUpLayer.h"
#include "tests/overlays/OverlayFixture.h"
#include "tests/support/ButtonsInView.h"

namespace {

using ovtest::OverlayTest;
using pf::test::buttonsOutOfView;

struct Size {
  const char* name;
  float width, height;
};
const Size kSizes[] = {
    {"640x960", 640, 960},   {"500x1000", 500, 1000},   {"300x900", 300, 900},
    {"1200x600", 1200, 600}, {"1920x1080", 1920, 1080},
};

eng::Node* stage() {
  return eng::Director::getInstance()->getRunningScene();
}

TEST_F(OverlayTest, TheLevelsButtonsAndItsPauseMenuStayInViewAtEverySize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    driver = std::make_unique<pf::sim::GameDriver>();
    eng::Director::getInstance()->setFrameSize(size.width, size.height);
    start(pegLevel(), 8);
    driver->step(90);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "in play";
    driver->pressBack();
    driver->step(30);
    ASSERT_EQ(state(), STATE_PAUSESCENE);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "paused";
  }
}

TEST_F(OverlayTest, TheResultButtonsStayInViewAtEverySize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    driver = std::make_unique<pf::sim::GameDriver>();
    eng::Director::getInstance()->setFrameSize(size.width, size.height);
    start(pegLevel(), 8);
    driver->runUntilRest(300);
    cutMiddle();
    for (int i = 0; i < 600 && state() != STATE_LEVELOVER; ++i) driver->step(1);
    ASSERT_EQ(state(), STATE_LEVELOVER);
    driver->step(120);  // the stars and the buttons come in
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "level complete";
  }
}

}  // namespace
