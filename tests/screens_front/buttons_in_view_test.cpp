// Every button a screen shows lies wholly inside the part of the design that the window
// shows, at phone, narrow, tall, wide and full-HD window sizes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/MenuItem.h"
#include "screens/front/LevelScene.h"
#include "screens/front/MenuScene.h"
#include "screens/front/ZoneScene.h"
#include "tests/screens_front/FrontFixture.h"
#include "tests/support/ButtonsInView.h"

namespace front_test {
namespace {

using pf::test::buttonsOutOfView;

struct Size {
  const char* name;
  float width, height;
};
const Size kSizes[] = {
    {"640x960", 640, 960},   {"500x1000", 500, 1000},   {"300x900", 300, 900},
    {"1200x600", 1200, 600}, {"1920x1080", 1920, 1080},
};

class ButtonsInView : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    GameEngine::getinstance()->LoadFont();
  }
  eng::Node* stage() const { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(ButtonsInView, TheMenuItsPanelsAndTheSelectionScreens) {
  FRONT_REQUIRE_DATA();
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setFrameSize(size.width, size.height);
    run(MenuScene::scene());
    MenuScene* menu = running<MenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "main menu";
    for (MenuScene::Target t : {MenuScene::kToSettings, MenuScene::kToHelp, MenuScene::kToExit}) {
      menu->SwitchLayer(t);
      frames(30);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "menu layer " << t;
    }
    eng::Director::getInstance()->replaceScene(ZoneScene::scene());
    frames(60);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "zone selection";
    eng::Director::getInstance()->replaceScene(LevelScene::scene());
    frames(90);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "level selection";
  }
}

// Each screen laid out at the design size, then the window changes to each size.
TEST_F(ButtonsInView, TheScreensFollowAResize) {
  FRONT_REQUIRE_DATA();
  auto resizeTo = [](const Size& size) {
    eng::Director::getInstance()->setFrameSize(size.width, size.height);
  };
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    eng::Director::getInstance()->reset();
    run(MenuScene::scene());
    MenuScene* menu = running<MenuScene>();
    ASSERT_NE(menu, nullptr);
    resizeTo(size);
    frames(2);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "main menu";
    for (MenuScene::Target t : {MenuScene::kToSettings, MenuScene::kToHelp, MenuScene::kToExit}) {
      resizeTo(kSizes[0]);
      frames(2);
      menu->SwitchLayer(t);
      frames(30);
      resizeTo(size);
      frames(2);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "menu layer " << t;
    }
    for (bool zones : {true, false}) {
      resizeTo(kSizes[0]);
      eng::Director::getInstance()->replaceScene(zones ? ZoneScene::scene() : LevelScene::scene());
      frames(90);
      resizeTo(size);
      frames(2);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{})
          << (zones ? "zone" : "level") << " selection";
    }
  }
}

}  // namespace
}  // namespace front_test
