// The level screen's buttons (pause and power-up, the pause overlay's menu, the level-complete
// screen's) stay inside what the window shows, at every window size.
#include <functional>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "gameplay/GameHud.h"
#include "screens/results/LevelCompleted.h"
#include "screens/results/RegisterResultScreens.h"
#include "overlays/HintLayer.h"
#include "overlays/PowerUpLayer.h"
#include "services/PowerUps.h"
#include "tests/overlays/OverlayFixture.h"
#include "tests/support/ButtonsInView.h"

namespace {

using ovtest::OverlayTest;
using pf::test::buttonsOutOfView;

using pf::test::kWindowSizes;
using Size = pf::test::WindowSize;

eng::Node* stage() {
  return eng::Director::getInstance()->getRunningScene();
}

PowerUpLayer* panel() {
  return dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
}

// What is wrong with the HUD's two corner panels: one leaves the visible part, or they overlap.
std::vector<std::string> hudProblems(HelloWorld* game) {
  auto* hud = dynamic_cast<GameHud*>(game->getHud());
  if (hud == nullptr) return {"no HUD"};
  eng::Rect left, right;
  if (!pf::test::shownRect(hud->leftLayer(), left) || !pf::test::shownRect(hud->rightLayer(), right))
    return {"a HUD panel shows nothing"};
  eng::Director* d = eng::Director::getInstance();
  const eng::Rect view(d->getVisibleOrigin(), d->getVisibleSize());
  std::vector<std::string> out;
  auto inView = [&](const eng::Rect& r, const char* name) {
    if (r.getMinX() < view.getMinX() - 1 || r.getMaxX() > view.getMaxX() + 1 ||
        r.getMaxY() > view.getMaxY() + 1 || r.getMinY() < view.getMinY() - 1)
      out.push_back(std::string(name) + " panel leaves the view");
  };
  inView(left, "left");
  inView(right, "right");
  if (left.getMaxX() > right.getMinX()) out.push_back("the panels overlap");
  return out;
}

// The overlay fixture with the peg board opened in a window of a given size.
class InView : public OverlayTest {
 protected:
  void openPegLevelAt(float width, float height, int level) {
    driver = std::make_unique<pf::sim::GameDriver>();
    eng::Director::getInstance()->setFrameSize(width, height);
    start(pegLevel(), level);
  }
};

TEST_F(InView, TheLevelsButtonsAndItsPauseMenuStayInViewAtEverySize) {
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    openPegLevelAt(size.width, size.height, 8);
    driver->step(90);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "in play";
    EXPECT_EQ(hudProblems(game()), std::vector<std::string>{});
    driver->pressBack();
    driver->step(30);
    ASSERT_EQ(state(), STATE_PAUSESCENE);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "paused";
  }
}

TEST_F(InView, TheResultButtonsStayInViewAtEverySize) {
  registerResultScreens();  // the fixture brings the overlays only
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    openPegLevelAt(size.width, size.height, 8);
    driver->runUntilRest(300);
    cutMiddle();
    for (int i = 0; i < 600 && state() != STATE_LEVELOVER; ++i) driver->step(1);
    ASSERT_EQ(state(), STATE_LEVELOVER);
    driver->step(400);  // the stars and then the buttons come in
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{}) << "level complete";
  }
}

// Level 3 opens the panel with the hint's bubble beside the buttons: the bubble, wider than a
// narrow window leaves it, stays in view.
TEST_F(InView, TheHintsBubbleStaysInViewAtEverySize) {
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    openPegLevelAt(size.width, size.height, 3);
    driver->runUntilRest(300);
    driver->step(90);  // the introduction opens the panel a second in
    ASSERT_TRUE(panel()->isIntroductionShown(pf::PowerUp::Hint));
    eng::Rect bubble;
    ASSERT_TRUE(fit::shownRect(panel()->getBubble(pf::PowerUp::Hint), bubble));
    const eng::Rect v = fit::visibleRect();
    EXPECT_GE(bubble.getMinX(), v.getMinX());
    EXPECT_LE(bubble.getMaxX(), v.getMaxX()) << "the bubble runs off the right edge";
  }
}

// The window changes size while a screen is up (from the design size to each size): what the
// screen shows follows the new visible part.
TEST_F(InView, AResizeMidScreenKeepsTheButtonsAndTheHudInView) {
  struct Screen {
    const char* name;
    int level;
    std::function<void(OverlayTest&)> open;
  };
  const Screen screens[] = {
      {"in play", 8, [](OverlayTest&) {}},
      {"paused", 8, [](OverlayTest& t) { t.back(); }},
      {"power-up panel", 8,
       [](OverlayTest&) {
         GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
         panel()->Show();
       }},
      {"shop", 3,
       [](OverlayTest&) {
         eng::UserDefault::getInstance()->setIntegerForKey("HintCount", 0);
         GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
         panel()->HintCallback(nullptr);
       }},
  };
  for (const Screen& screen : screens) {
    for (const Size& size : kWindowSizes) {
      SCOPED_TRACE(std::string(screen.name) + " at " + size.name);
      openPegLevelAt(640, 960, screen.level);
      driver->runUntilRest(300);
      screen.open(*this);
      driver->step(60);
      eng::Director::getInstance()->setFrameSize(size.width, size.height);
      driver->step(2);
      EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{});
      EXPECT_EQ(hudProblems(game()), std::vector<std::string>{});
    }
  }
}

TEST_F(InView, AResizeOnTheLevelCompleteScreenKeepsItsButtonsInView) {
  registerResultScreens();  // the fixture brings the overlays only
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    openPegLevelAt(640, 960, 8);
    driver->runUntilRest(300);
    cutMiddle();
    for (int i = 0; i < 600 && state() != STATE_LEVELOVER; ++i) driver->step(1);
    ASSERT_EQ(state(), STATE_LEVELOVER);
    driver->step(400);  // the buttons are in
    eng::Director::getInstance()->setFrameSize(size.width, size.height);
    driver->step(2);
    EXPECT_EQ(buttonsOutOfView(stage()), std::vector<std::string>{});
  }
}

// Each card shows whole, and its pack's name, size and price stay inside it, at every window size.
TEST_F(InView, TheShopsTextsStayInsideTheirCards) {
  for (const Size& size : kWindowSizes) {
    SCOPED_TRACE(size.name);
    openPegLevelAt(size.width, size.height, 3);
    driver->runUntilRest(300);
    eng::UserDefault::getInstance()->setIntegerForKey("HintCount", 0);
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    panel()->HintCallback(nullptr);
    HintLayer* shop = panel()->getShop();
    ASSERT_TRUE(shop->isVisible());
    driver->step(60);  // the cards have come in
    eng::Director* d = eng::Director::getInstance();
    const eng::Rect view(d->getVisibleOrigin(), d->getVisibleSize());
    for (const pf::PowerUpInfo& p : pf::kPowerUps) {
      SCOPED_TRACE(p.shopName);
      eng::Rect card;
      ASSERT_TRUE(pf::test::shownRect(shop->getMenu()->getChildByTag(p.shopItem), card));
      EXPECT_TRUE(card.getMinX() >= view.getMinX() - 1 && card.getMaxX() <= view.getMaxX() + 1)
          << "card at (" << card.getMinX() << ".." << card.getMaxX() << "), visible (" << view.getMinX()
          << ".." << view.getMaxX() << ")";
      for (ZVLabelFont* label : HintLayer::labels[p.shopItem]) {
        ASSERT_NE(label, nullptr);
        eng::Rect text;
        ASSERT_TRUE(pf::test::shownRect(label, text));
        // Clear of the card's drawn side edges; a label's box is a whole line high (the glyphs
        // stand inside it), so above and below it need only stay on the card.
        constexpr float kRim = 6.0f;
        EXPECT_TRUE(text.getMinX() >= card.getMinX() + kRim && text.getMaxX() <= card.getMaxX() - kRim &&
                    text.getMinY() >= card.getMinY() && text.getMaxY() <= card.getMaxY())
            << label->getString() << " at (" << text.getMinX() << ".." << text.getMaxX() << ", "
            << text.getMinY() << ".." << text.getMaxY() << ") on a card at (" << card.getMinX() << ".."
            << card.getMaxX() << ", " << card.getMinY() << ".." << card.getMaxY() << ")";
      }
    }
  }
}

// The level-complete screen's panel with its menu shows whole, at every size and after a resize.
TEST_F(InView, TheLevelCompletePanelShowsWholeAtEverySize) {
  registerResultScreens();  // the fixture brings the overlays only
  for (bool resized : {false, true}) {
    for (const Size& size : kWindowSizes) {
      SCOPED_TRACE(std::string(size.name) + (resized ? " after a resize" : ""));
      openPegLevelAt(resized ? 640 : size.width, resized ? 960 : size.height, 8);
      driver->runUntilRest(300);
      cutMiddle();
      for (int i = 0; i < 600 && state() != STATE_LEVELOVER; ++i) driver->step(1);
      ASSERT_EQ(state(), STATE_LEVELOVER);
      driver->step(400);
      if (resized) {
        eng::Director::getInstance()->setFrameSize(size.width, size.height);
        driver->step(2);
      }
      auto* complete = dynamic_cast<LevelCompleted*>(game()->getLevelCompleteLayer());
      ASSERT_NE(complete, nullptr);
      eng::Rect menu;
      ASSERT_TRUE(pf::test::shownRect(complete->getMenu(), menu));
      eng::Director* d = eng::Director::getInstance();
      const eng::Rect view(d->getVisibleOrigin(), d->getVisibleSize());
      EXPECT_TRUE(menu.getMinX() >= view.getMinX() - 1 && menu.getMaxX() <= view.getMaxX() + 1)
          << "menu (" << menu.getMinX() << ".." << menu.getMaxX() << "), visible (" << view.getMinX() << ".."
          << view.getMaxX() << ")";
    }
  }
}

}  // namespace
