// A screen whose menu file is missing or damaged has no buttons: it says which file is missing,
// and the back key still leads out of it.

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/UserDefault.h"
#include "framework/ZVLabelFont.h"
#include "overlays/HintLayer.h"
#include "overlays/PowerUpLayer.h"
#include "overlays/RegisterOverlays.h"
#include "services/ScreenKit.h"
#include "tests/screens/ScreensTest.h"
#include "tests/support/LogCapture.h"

namespace screens_test {
namespace {

// The notice anywhere under `node`, shown with every ancestor up to it.
ZVLabelFont* shownNotice(eng::Node* node) {
  if (node == nullptr || !node->isVisible()) return nullptr;
  if (node->getTag() == kit::kMissingNoticeTag) {
    if (auto* label = dynamic_cast<ZVLabelFont*>(node)) return label;
  }
  for (eng::Node* child : node->getChildren()) {
    if (ZVLabelFont* label = shownNotice(child)) return label;
  }
  return nullptr;
}

class DamagedMenu : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    registerOverlays();
  }
};

TEST_F(DamagedMenu, TheScreenSaysWhatIsMissingAndBackLeavesIt) {
  struct Case {
    const char* screen;
    const char* menu;  // below the data folder
    bool removed;      // else damaged
    int level;
    std::function<void()> open;
    int shownState, afterBack;
    std::function<bool()> leftOpen = nullptr;  // the popup still shows after back
  };
  const Case cases[] = {
      {"pause", "Menu_HD/Menus/MainMenu/IngameMenu/ZVIngameMenu", false, 2, [this] { driver->pressBack(); },
       STATE_PAUSESCENE, STATE_GAMESCENE},
      {"shop", "Menu_HD/Menus/MainMenu/HintMenu/ZVHintMenu", true, 3,
       [] {
         eng::UserDefault::getInstance()->setIntegerForKey("HintCount", 0);
         GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
         dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel)->HintCallback(nullptr);
       },
       STATE_HINTPOPUPLAYER, STATE_GAMESCENE},
      {"level complete", "Menu_HD/Menus/Ingame/LevelComplete/ZVLevelComplete", false, 1,
       [this] {
         winPegLevel();
         driver->step(200);
       },
       STATE_LEVELOVER, STATE_LEVELSCENE},
      {"out of cuts", "Menu_HD/Menus/Ingame/LevelLoseOutCut/ZVLevelLoseOutCut", true, 6,
       [this] { runOutOfCuts(*this, *driver); }, STATE_LEVELFAILEDSCENE, STATE_LEVELSCENE},
      // Over the level-complete screen, whose own buttons stay: back closes the popup only.
      {"rate us", "Menu_HD/Menus/MainMenu/RateUS/ZVRateUS", true, 4,
       [this] {
         eng::UserDefault::getInstance()->setIntegerForKey("IsShowRateMe", 1);
         winPegLevel();
         driver->step(200);
         ASSERT_TRUE(rateUs()->isVisible());
       },
       STATE_LEVELOVER, STATE_LEVELOVER, [this] { return rateUs()->isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const std::filesystem::path file = data.path() / c.menu;
    const std::filesystem::path keep = file.string() + ".kept";
    std::filesystem::rename(file, keep);
    if (!c.removed) std::ofstream(file, std::ios::binary) << "not a menu";
    {
      pf::test::LogCapture log;
      driver = std::make_unique<pf::sim::GameDriver>();
      write(c.level == 6 ? plankLevel() : pegLevel(), c.level);  // level 6: the plank runs out of cuts
      start(c.level);
      driver->step(90);
      c.open();
      driver->step(30);
      ASSERT_EQ(state(), c.shownState);
      ZVLabelFont* notice = shownNotice(eng::Director::getInstance()->getRunningScene());
      ASSERT_NE(notice, nullptr) << "no notice on the screen";
      EXPECT_NE(notice->getString().find(c.menu), std::string::npos) << notice->getString();
      driver->pressBack();
      driver->step(30);
      EXPECT_EQ(state(), c.afterBack);
      if (c.leftOpen) {
        EXPECT_FALSE(c.leftOpen()) << "back left the popup up";
      }
    }
    std::filesystem::remove(file);
    std::filesystem::rename(keep, file);
    eng::Director::getInstance()->reset();
  }
}

}  // namespace
}  // namespace screens_test
