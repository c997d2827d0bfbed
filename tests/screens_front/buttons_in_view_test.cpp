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

namespace front_test {
namespace {

struct Size {
  const char* name;
  float width, height;
};
const Size kSizes[] = {
    {"640x960", 640, 960}, {"500x1000", 500, 1000}, {"300x900", 300, 900}, {"1200x600", 1200, 600}, {"1920x1080", 1920, 1080},
};

// The buttons a player can see: menu items shown with every ancestor.
void collectButtons(eng::Node* node, std::vector<eng::MenuItem*>& out) {
  if (node == nullptr || !node->isVisible()) return;
  if (auto* item = dynamic_cast<eng::MenuItem*>(node)) out.push_back(item);
  for (eng::Node* child : node->getChildren()) collectButtons(child, out);
}

// The world rectangle of a node's picture and of everything shown under it (a menu file's
// items carry their pictures as children).
bool shownRect(eng::Node* node, eng::Rect& box) {
  if (node == nullptr || !node->isVisible()) return false;
  bool any = false;
  const eng::Size s = node->getContentSize();
  if (s.width > 1.0f && s.height > 1.0f) {
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({s.width, s.height});
    box = eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    any = true;
  }
  for (eng::Node* child : node->getChildren()) {
    eng::Rect c;
    if (!shownRect(child, c)) continue;
    if (!any) {
      box = c;
      any = true;
      continue;
    }
    const float minX = std::min(box.getMinX(), c.getMinX()), minY = std::min(box.getMinY(), c.getMinY());
    const float maxX = std::max(box.getMaxX(), c.getMaxX()), maxY = std::max(box.getMaxY(), c.getMaxY());
    box = eng::Rect(minX, minY, maxX - minX, maxY - minY);
  }
  return any;
}

// The buttons whose rectangle leaves the visible part of the design.
std::vector<std::string> buttonsOutOfView(eng::Node* root) {
  eng::Director* d = eng::Director::getInstance();
  const eng::Vec2 o = d->getVisibleOrigin();
  const eng::Size v = d->getVisibleSize();
  constexpr float kSlack = 1.0f;  // rounding of the art's sizes
  std::vector<eng::MenuItem*> items;
  collectButtons(root, items);
  std::vector<std::string> out;
  int seen = 0;
  for (eng::MenuItem* item : items) {
    eng::Rect r;
    if (!shownRect(item, r)) continue;  // a stand-in with no picture
    ++seen;
    if (r.getMinX() < o.x - kSlack || r.getMaxX() > o.x + v.width + kSlack || r.getMinY() < o.y - kSlack ||
        r.getMaxY() > o.y + v.height + kSlack) {
      char text[160];
      std::snprintf(text, sizeof text, "item %d at (%.0f..%.0f, %.0f..%.0f), visible (%.0f..%.0f, %.0f..%.0f)",
                    item->getTag(), r.getMinX(), r.getMaxX(), r.getMinY(), r.getMaxY(), o.x, o.x + v.width, o.y,
                    o.y + v.height);
      out.push_back(text);
    }
  }
  if (seen == 0) out.push_back("no button on screen");
  return out;
}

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

}  // namespace
}  // namespace front_test
