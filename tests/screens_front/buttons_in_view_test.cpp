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
#include "screens/FitToView.h"

namespace front_test {
namespace {

using pf::test::buttonsOutOfView;

using pf::test::kWindowSizes;
using Size = pf::test::WindowSize;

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
  for (const Size& size : kWindowSizes) {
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
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    eng::Director::getInstance()->reset();
    run(MenuScene::scene());
    MenuScene* menu = running<MenuScene>();
    ASSERT_NE(menu, nullptr);
    resizeTo(size);
    frames(2);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "main menu";
    for (MenuScene::Target t : {MenuScene::kToSettings, MenuScene::kToHelp, MenuScene::kToExit}) {
      resizeTo(kWindowSizes[0]);
      frames(2);
      menu->SwitchLayer(t);
      frames(30);
      resizeTo(size);
      frames(2);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "menu layer " << t;
    }
    for (bool zones : {true, false}) {
      resizeTo(kWindowSizes[0]);
      eng::Director::getInstance()->replaceScene(zones ? ZoneScene::scene() : LevelScene::scene());
      frames(90);
      resizeTo(size);
      frames(2);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{})
          << (zones ? "zone" : "level") << " selection";
    }
  }
}

// What the selection screens are for (the doors, the level buttons: the art around them is
// drawn in full-design pictures) and the credits' lines
// show whole across the window, laid out at each size and after a resize to it.
TEST_F(ButtonsInView, TheDoorsTheLevelButtonsTheCreditsAndTheHelpTitleShowWhole) {
  FRONT_REQUIRE_DATA();
  auto across = [](eng::Node* node, const char* what) -> std::string {
    eng::Rect r;
    if (!fit::shownRect(node, r)) return std::string(what) + " shows nothing";
    const eng::Rect v = fit::visibleRect();
    if (r.getMinX() >= v.getMinX() - 1 && r.getMaxX() <= v.getMaxX() + 1) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.0f..%.0f), visible (%.0f..%.0f)", what, r.getMinX(),
                  r.getMaxX(), v.getMinX(), v.getMaxX());
    return text;
  };
  for (bool resized : {false, true}) {
    for (const Size& size : kWindowSizes) {
      SCOPED_TRACE(std::string(size.name) + (resized ? " after a resize" : ""));
      auto open = [&](eng::Scene* (*make)(), int settle) {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(resized ? 640 : size.width, resized ? 960 : size.height);
        run(make());
        frames(settle);
        if (resized) {
          eng::Director::getInstance()->setFrameSize(size.width, size.height);
          frames(2);
        }
      };
      std::vector<std::string> problems;
      auto note = [&](const std::string& p) {
        if (!p.empty()) problems.push_back(p);
      };
      open(&ZoneScene::scene, 10);  // before a door opens
      ZoneScene* zones = running<ZoneScene>();
      ASSERT_NE(zones, nullptr);
      eng::Node* doors = zones->getChildByTag(ZoneScene::kZoneLayer);
      ASSERT_NE(doors, nullptr);
      // Theme 1's door slides aside as the screen opens; the closed ones show where they stand.
      for (int theme : {2, 3}) note(across(doors->getChildByTag(theme), "a door"));
      open(&LevelScene::scene, 30);
      LevelScene* levels = running<LevelScene>();
      ASSERT_NE(levels, nullptr);
      for (int slot : {0, 4, 25, 29}) note(across(levels->getButton(slot), "a level button"));
      open(&MenuScene::scene, 2);
      MenuScene* menu = running<MenuScene>();
      ASSERT_NE(menu, nullptr);
      menu->SwitchLayer(MenuScene::kToHelp);
      frames(30);
      note(across(menu->getCredits(), "the credits"));
      note(across(menu->getHelpTitle(), "the help title"));
      EXPECT_EQ(problems, std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace front_test
