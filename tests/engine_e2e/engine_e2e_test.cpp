// Ten seconds of a level screen, driven headless frame by frame on a 1080 x 1920 window: touches
// through the HUD, a pause overlay opened and closed from menu call-backs while a touch is being
// dispatched, the back key, and a fade over to the menu screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

namespace {

using namespace eng;

std::vector<std::string> g_log;

int frameNow() {
  return static_cast<int>(Director::getInstance()->getTotalFrames()) + 1;
}

void note(const std::string& what) {
  g_log.push_back(what + "@" + std::to_string(frameNow()));
}

std::string at(const Vec2& p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

MenuItemSprite* button(const std::string& name, const Vec2& designCentre, std::function<void()> action) {
  Sprite* face = Sprite::create();
  face->setTextureRect({0, 0, 80, 80});
  MenuItemSprite* item = MenuItemSprite::create(face, nullptr);
  item->setPosition(designCentre - Vec2{320, 480});  // menus sit at the screen centre
  item->setCallback([name, action](Ref*) {
    note(name);
    action();
  });
  return item;
}

struct MenuScreen : Layer {
  bool init() override {
    if (!Layer::init()) return false;
    Node* glow = Node::create();
    glow->setTag(1);
    addChild(glow);
    glow->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(1.f, {60, 0}), MoveBy::create(1.f, {-60, 0})})));
    return true;
  }
  void onEnter() override {
    Layer::onEnter();
    note("menu.enter");
  }
  void onEnterTransitionDidFinish() override {
    Layer::onEnterTransitionDidFinish();
    note("menu.ready");
    setKeypadEnabled(true);
  }
  void keyBackClicked() override { note("menu.back"); }
};

struct PauseOverlay : Layer {
  bool init() override {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuHandlerPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    Menu* menu = Menu::create({button("resume", {320, 480}, [this] { removeFromParent(); })});
    menu->setHandlerPriority(kMenuHandlerPriority - 1);
    addChild(menu);
    return true;
  }
  bool onTouchBegan(Touch* t) override {
    note("overlay.began" + at(t->getLocation()));
    return true;  // nothing under the overlay can be touched
  }
  void keyBackClicked() override { note("overlay.back"); }
};

struct GameLayer : Layer {
  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);  // standard: all touches at once
    marker = Sprite::create();
    marker->setTextureRect({0, 0, 10, 10});
    addChild(marker, 2);
    marker->runAction(
        Sequence::create({MoveTo::create(0.5f, {300, 100}), CallFuncN::create(this, &GameLayer::arrived),
                          DelayTime::create(0.5f), MoveBy::create(1.f, {0, 200})}));
    schedule(&GameLayer::tick, 1.f);
    hud = Menu::create({button("pause", {600, 900}, [this] { openPause(); })});
    addChild(hud, 10);
    return true;
  }
  void onEnterTransitionDidFinish() override {
    Layer::onEnterTransitionDidFinish();
    note("game.ready");
    setKeypadEnabled(true);  // after the entry transition
  }
  void onExit() override {
    note("game.exit");
    Layer::onExit();
  }
  void cleanup() override {
    note("game.cleanup");
    Layer::cleanup();
  }
  void arrived(Node* n) { note("marker.arrived" + at(n->getPosition())); }
  void tick(float) { note("tick"); }
  void openPause() {
    auto* overlay = new PauseOverlay;
    overlay->init();
    getParent()->addChild(overlay, 20);
    overlay->release();
  }
  void onTouchesBegan(const TouchList& touches) override { noteTouches("began", touches); }
  void onTouchesMoved(const TouchList& touches) override { noteTouches("moved", touches); }
  void onTouchesEnded(const TouchList& touches) override { noteTouches("ended", touches); }
  void noteTouches(const char* phase, const TouchList& touches) {
    std::string s = std::string("game.") + phase;
    for (Touch* t : touches) s += "#" + std::to_string(t->getID()) + at(t->getLocation());
    note(s);
  }
  void keyBackClicked() override {
    note("game.back");
    if (++backs == 2) {
      Scene* menu = Scene::create();
      auto* screen = new MenuScreen;
      screen->init();
      menu->addChild(screen);
      screen->release();
      Director::getInstance()->replaceScene(TransitionFade::create(0.5f, menu));
    }
  }
  Sprite* marker = nullptr;
  Menu* hud = nullptr;
  int backs = 0;
};

class EngineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    d()->reset();
    d()->setFrameSize(1080, 1920);
    d()->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
  }
  void TearDown() override { d()->reset(); }
  static Director* d() { return Director::getInstance(); }

  // Steps until `frame` frames are done.
  static void runTo(int frame) {
    while (static_cast<int>(d()->getTotalFrames()) < frame) d()->step();
  }
  // Finger positions are given in design points and sent as window pixels.
  static TouchPoint finger(int id, const Vec2& design) {
    Vec2 w = d()->convertToUI(design);
    return {id, w.x, w.y};
  }
  static void tap(int id, const Vec2& design) {
    d()->handleTouchesBegin({finger(id, design)});
    d()->handleTouchesEnd({finger(id, design)});
  }
};

TEST_F(EngineEndToEnd, SixHundredFramesOfALevelScreen) {
  Scene* level = Scene::create();
  auto* game = new GameLayer;
  game->init();
  level->addChild(game);
  game->release();
  RefPtr<Sprite> marker(game->marker);
  d()->runWithScene(level);

  runTo(15);
  EXPECT_TRUE(marker->getPosition().fuzzyEquals({150, 50}, 1e-3f));
  runTo(30);
  EXPECT_EQ(marker->getPosition(), Vec2(300, 100));

  runTo(39);  // a swipe on the board, across three frames
  d()->handleTouchesBegin({finger(0, {100, 100})});
  runTo(40);
  d()->handleTouchesMove({finger(0, {150, 100})});
  runTo(41);
  d()->handleTouchesEnd({finger(0, {200, 110})});

  runTo(99);
  tap(1, {600, 900});  // the HUD's pause button opens the overlay from inside the dispatch
  runTo(109);
  tap(2, {100, 100});  // swallowed by the overlay
  runTo(119);
  d()->handleKeyBack();  // every enabled layer hears it
  runTo(120);
  EXPECT_EQ(marker->getPosition(), Vec2(300, 300));
  runTo(129);
  tap(3, {320, 480});  // resume: the overlay removes itself while the touch is dispatched
  runTo(139);
  tap(4, {100, 100});  // the board gets touches again

  runTo(149);  // two fingers: one on the pause button is claimed by the HUD, one reaches the board
  d()->handleTouchesBegin({finger(5, {600, 900}), finger(6, {50, 60})});
  d()->handleTouchesEnd({finger(6, {50, 60})});
  d()->handleTouchesCancel({finger(5, {600, 900})});

  runTo(299);
  d()->handleKeyBack();  // the second back: fade to the menu screen
  runTo(309);
  tap(7, {100, 100});  // during the fade: nobody gets it
  runTo(399);
  d()->handleKeyBack();
  runTo(600);

  Scene* menu = d()->getRunningScene();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu, level);
  Node* glow = menu->getChildren().at(0)->getChildByTag(1);
  // On stage since frame 300: 301 frames of a 2 s back-and-forth of 60 points.
  EXPECT_NEAR(glow->getPositionX(), 59.f, 0.05f);

  const std::vector<std::string> expected = {
      "game.ready@1",
      "marker.arrived(300,100)@30",
      "game.began#0(100,100)@40",
      "game.moved#0(150,100)@41",
      "game.ended#0(200,110)@42",
      "tick@60",
      "pause@100",
      "overlay.began(100,100)@110",
      "game.back@120",
      "overlay.back@120",
      "tick@120",
      "resume@130",
      "game.began#4(100,100)@140",
      "game.ended#4(100,100)@140",
      "game.began#6(50,60)@150",
      "game.ended#6(50,60)@150",
      "tick@180",
      "tick@240",
      "game.back@300",
      "menu.enter@300",
      "tick@300",
      "game.exit@330",
      "menu.ready@330",
      "game.cleanup@330",
      "menu.back@400",
  };
  EXPECT_EQ(g_log, expected);
}

}  // namespace
