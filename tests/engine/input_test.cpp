/*
 * Sends made-up fingers and back keys through the director and checks which layers and menus hear
 * of them, and in what order. Recorders write their calls to one shared log, so comparing the
 * whole log proves both the order and the absence of extra calls. One-by-one delegates are asked
 * first, lowest priority number first, and a touch that none of them swallows goes on to the
 * standard delegates as a set. The menu tests build on the same fixture and put a recorder beside
 * the menu to show which of them took the touch.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace eng;

// A layer that logs every touch and key it gets; it claims touches when `claims` is set.
struct Recorder : Layer {
  // The recorder is autoreleased, so it needs a parent or another owner before the next director
  // step drains the pool. The log is borrowed and must outlive it.
  static Recorder* make(std::vector<std::string>* log, std::string name, bool claims = true) {
    auto* r = new Recorder;
    r->init();
    r->log = log;
    r->name = std::move(name);
    r->claims = claims;
    r->autorelease();
    return r;
  }
  // With a touch the line ends in its id, as in "hud.began:1". The set callbacks pass null and put
  // the number of touches in the name instead, so "game.set-began1" means one touch, not touch 1.
  void note(const std::string& what, const Touch* t) {
    log->push_back(name + "." + what + (t ? ":" + std::to_string(t->getID()) : ""));
  }
  bool onTouchBegan(Touch* t) override {
    note("began", t);
    touches.push_back(t);
    // The hook runs inside the dispatch, before the claim is returned, which lets a test change
    // the delegates halfway through.
    if (onBegan) onBegan();
    return claims;
  }
  void onTouchMoved(Touch* t) override { note("moved", t); }
  void onTouchEnded(Touch* t) override {
    note("ended", t);
    touches.push_back(t);
  }
  void onTouchCancelled(Touch* t) override { note("cancelled", t); }
  void onTouchesBegan(const TouchList& l) override { note("set-began" + std::to_string(l.size()), nullptr); }
  void onTouchesMoved(const TouchList& l) override { note("set-moved" + std::to_string(l.size()), nullptr); }
  void onTouchesEnded(const TouchList& l) override { note("set-ended" + std::to_string(l.size()), nullptr); }
  void keyBackClicked() override {
    note("back", nullptr);
    if (onBack) onBack();
  }
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool claims = true;
  // Filled on began and ended only. The pointers are not owned and serve to compare identity.
  std::vector<Touch*> touches;
  std::function<void()> onBegan;
  std::function<void()> onBack;
};

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
  }
  Recorder* targeted(const std::string& name, int priority, bool claims = true) {
    Recorder* r = Recorder::make(&log, name, claims);
    // Mode and priority are set before the layer joins the scene, because entering the stage is
    // what registers it. The order of calls to this helper is therefore the order of registration,
    // which decides ties.
    r->setTouchMode(TouchMode::OneByOne);
    r->setTouchPriority(priority);
    r->setTouchEnabled(true);
    scene->addChild(r);
    return r;
  }
  Recorder* standard(const std::string& name) {
    // The touch mode is left at its default, which delivers touches as sets.
    Recorder* r = Recorder::make(&log, name);
    r->setTouchEnabled(true);
    scene->addChild(r);
    return r;
  }
  // Window pixels of a 640 x 960 window: design y is flipped.
  static void down(int id, float x, float y) { director()->handleTouchesBegin({{id, x, 960.f - y}}); }
  // Design y 380 goes out as window y 960 - 380 = 580.
  static void move(int id, float x, float y) { director()->handleTouchesMove({{id, x, 960.f - y}}); }
  static void up(int id, float x, float y) { director()->handleTouchesEnd({{id, x, 960.f - y}}); }

  Scene* scene = nullptr;
  std::vector<std::string> log;
};

TEST_F(InputTest, TargetedByPriorityNewestFirstAmongTiesThenStandard) {
  // Registered before all the others and still called last: standard delegates wait until the
  // targeted ones have been asked.
  standard("game");
  targeted("hud", -128, false);  // registered at level start, passes the touch on
  targeted("menu", -129, false);
  targeted("overlay", -128, false);  // registered later: goes before the HUD
  targeted("screen", 0, false);
  down(1, 10, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"menu.began:1", "overlay.began:1", "hud.began:1", "screen.began:1",
                                           "game.set-began1"}));
}

TEST_F(InputTest, SwallowingClaimerAloneGetsTheRestOfTheTouch) {
  standard("game");
  targeted("hud", -128);
  Recorder* overlay = targeted("overlay", -128);  // newest: claims and swallows
  down(1, 10, 10);
  move(1, 20, 20);
  up(1, 30, 30);
  // Neither "hud", with the same priority, nor "game" appears, not even for the moved and ended
  // phases.
  EXPECT_EQ(log, (std::vector<std::string>{"overlay.began:1", "overlay.moved:1", "overlay.ended:1"}));
  // Same Touch object from began to ended, in design points.
  ASSERT_EQ(overlay->touches.size(), 2u);
  EXPECT_EQ(overlay->touches[0], overlay->touches[1]);
  EXPECT_EQ(director()->getActiveTouchCount(), 0u);
}

TEST_F(InputTest, UnclaimedTouchesReachStandardDelegatesOfEveryPhase) {
  standard("game");
  standard("trail");
  targeted("menu", -129, false);
  down(1, 10, 10);
  // A second finger while the first is still down. Each set holds only the finger that changed, so
  // its size stays 1.
  director()->handleTouchesBegin({{2, 50, 50}});
  move(1, 11, 11);
  up(1, 12, 12);
  // The menu refused both touches at began and so hears nothing of the move or the lift. Among
  // standard delegates, too, the newest goes first: "trail" before "game".
  EXPECT_EQ(log,
            (std::vector<std::string>{"menu.began:1", "trail.set-began1", "game.set-began1", "menu.began:2",
                                      "trail.set-began1", "game.set-began1", "trail.set-moved1",
                                      "game.set-moved1", "trail.set-ended1", "game.set-ended1"}));
}

TEST_F(InputTest, ChangesDuringDispatchWaitUntilItEnds) {
  Recorder* first = targeted("first", -130, false);
  Recorder* doomed = targeted("doomed", -120, false);
  Recorder* added = nullptr;
  first->onBegan = [&] {
    // The hook fires again for touch 2, when the changes have already been made.
    if (added) return;
    doomed->setTouchEnabled(false);         // removed: no more calls in this dispatch
    added = Recorder::make(&log, "added");  // added: only from the next dispatch
    // Priority -200 would put it ahead of "first", but this dispatch is already under way. The
    // last argument turns swallowing off, so "first" still hears touch 2 although "added" claims
    // it.
    director()->getTouchDispatcher()->addTargetedDelegate(added, -200, false);
    // The answers reflect both changes at once, even though delivery to the new delegate waits.
    EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(doomed));
    EXPECT_TRUE(director()->getTouchDispatcher()->isRegistered(added));
  };
  down(1, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"first.began:1"});
  up(1, 0, 0);
  log.clear();
  down(2, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"added.began:2", "first.began:2"}));
  // It was registered by hand and never joined the scene, so no exit from the stage will
  // unregister it.
  director()->getTouchDispatcher()->removeDelegate(added);
}

TEST_F(InputTest, CancelGoesToTheClaimer) {
  targeted("claimer", -128);
  down(1, 0, 0);
  // Window y 960 is design y 0, the point where the finger went down.
  director()->handleTouchesCancel({{1, 0, 960}});
  EXPECT_EQ(log, (std::vector<std::string>{"claimer.began:1", "claimer.cancelled:1"}));
  // Fingers the director never saw go down are ignored.
  director()->handleTouchesEnd({{9, 0, 0}});
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, RegistrationFollowsTheStage) {
  Recorder* r = Recorder::make(&log, "r");
  r->setTouchMode(TouchMode::OneByOne);
  r->setTouchEnabled(true);
  r->setKeypadEnabled(true);
  // Off stage the enable calls only store the wish; registration comes with addChild().
  EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(r));
  scene->addChild(r);
  EXPECT_TRUE(director()->getTouchDispatcher()->isRegistered(r));
  EXPECT_TRUE(director()->getKeypadDispatcher()->isRegistered(r));
  // Changing the priority on stage must also update the live registration, which the lookup below
  // reads back.
  r->setTouchPriority(-5);
  // An assertion that stops the test, as the next line dereferences the result.
  ASSERT_NE(director()->getTouchDispatcher()->findPriority(r), nullptr);
  EXPECT_EQ(*director()->getTouchDispatcher()->findPriority(r), -5);
  r->removeFromParent();
  EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(r));
  EXPECT_FALSE(director()->getKeypadDispatcher()->isRegistered(r));
}

TEST_F(InputTest, BackKeyReachesEveryEnabledLayer) {
  Recorder* game = Recorder::make(&log, "game");
  Recorder* hint = Recorder::make(&log, "hint");
  Recorder* pause = Recorder::make(&log, "pause");
  // The control case: it is on stage but never enables its keypad, so it must stay out of the log.
  Recorder* quiet = Recorder::make(&log, "quiet");
  for (Recorder* r : {game, hint, pause, quiet}) scene->addChild(r);
  game->setKeypadEnabled(true);
  hint->setKeypadEnabled(true);
  pause->setKeypadEnabled(true);
  director()->handleKeyBack();
  EXPECT_EQ(log, (std::vector<std::string>{"game.back", "hint.back", "pause.back"}));

  // The game layer closes the pause overlay while the key is delivered: it gets no call.
  log.clear();
  // "game" is called first, so "pause" goes while its own call is still due.
  game->onBack = [&] { pause->removeFromParent(); };
  director()->handleKeyBack();
  EXPECT_EQ(log, (std::vector<std::string>{"game.back", "hint.back"}));
}

class MenuTest : public InputTest {
 protected:
  MenuItemSprite* item(const std::string& name, const Vec2& at) {
    Sprite* normal = Sprite::create();
    // Without a texture the sprite gets its size from this rect, which gives the item an area to
    // hit. Items are 50 high, so two placed 100 apart cannot overlap.
    normal->setTextureRect({0, 0, 100, 50});
    MenuItemSprite* i = MenuItemSprite::create(normal, nullptr);
    // The name is captured by copy because the callback outlives this call.
    i->setCallback([this, name](Ref*) { log.push_back(name + ".activate"); });
    i->setPosition(at);
    return i;
  }
};

TEST_F(MenuTest, ItemUnderTheFingerIsSelectedAndActivatedOnLift) {
  // Items are placed around the screen centre (320, 480).
  MenuItemSprite* play = item("play", {0, 0});
  MenuItemSprite* quit = item("quit", {0, -100});
  Menu* menu = Menu::create({play, quit});
  scene->addChild(menu);
  // Claims whatever the menu lets through, so a "under" line in the log means that the menu
  // declined.
  Recorder* under = targeted("under", 0);

  down(1, 320, 480);
  EXPECT_TRUE(play->isSelected());
  move(1, 320, 380);  // slides onto the other item
  EXPECT_FALSE(play->isSelected());
  EXPECT_TRUE(quit->isSelected());
  up(1, 320, 380);
  // Lifting activates the item under the finger then, not the one first pressed. "under" is absent
  // because the menu kept the touch.
  EXPECT_EQ(log, std::vector<std::string>{"quit.activate"});

  // Off every item the menu lets the touch through.
  log.clear();
  down(2, 20, 20);
  EXPECT_EQ(log, std::vector<std::string>{"under.began:2"});
  up(2, 20, 20);

  // Disabled items, a disabled menu and a hidden ancestor all let it through.
  log.clear();
  // Each case undoes its change before the next one, so only one cause is active at a time, and a
  // new finger id shows which case wrote which line.
  play->setEnabled(false);
  down(3, 320, 480);
  up(3, 320, 480);
  play->setEnabled(true);
  menu->setEnabled(false);
  down(4, 320, 480);
  up(4, 320, 480);
  menu->setEnabled(true);
  // "under" is in the hidden scene as well and still gets the touch: the menu checks visibility
  // for itself, the dispatcher does not.
  scene->setVisible(false);
  down(5, 320, 480);
  up(5, 320, 480);
  EXPECT_EQ(log, (std::vector<std::string>{"under.began:3", "under.ended:3", "under.began:4", "under.ended:4",
                                           "under.began:5", "under.ended:5"}));
  EXPECT_EQ(under->name, "under");
}

TEST_F(MenuTest, CallbackMayRemoveItsMenuAndPriorityCanChange) {
  MenuItemSprite* close = item("close", {0, 0});
  Menu* menu = Menu::create({close});
  scene->addChild(menu);
  // Replaces the logging callback set by item(). It removes the menu while that menu is still
  // handling the lift, so the menu has to survive its own callback.
  close->setCallback([&](Ref*) {
    log.push_back("close");
    menu->removeFromParent();
  });
  // Hears the touch first but refuses it, so it logs began and nothing more.
  Recorder* above = targeted("above", -200, false);
  down(1, 320, 480);
  up(1, 320, 480);
  EXPECT_EQ(log, (std::vector<std::string>{"above.began:1", "close"}));
  EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(menu));

  Menu* again = Menu::create({item("again", {0, 0})});
  scene->addChild(again);
  again->setHandlerPriority(-300);  // now ahead of `above`
  log.clear();
  down(2, 320, 480);
  up(2, 320, 480);
  // The menu now claims the touch before "above" is asked, so "above" logs nothing.
  EXPECT_EQ(log, std::vector<std::string>{"again.activate"});
  EXPECT_EQ(above->getTouchPriority(), -200);
}

TEST_F(MenuTest, ItemsRemovedWhileAFingerIsDownAreNotTouchedAgain) {
  // Both ways of removing the item must make the menu forget its selection.
  for (bool removeAll : {false, true}) {
    log.clear();
    Menu* menu = Menu::create({item("old", {0, 0})});
    scene->addChild(menu);
    down(1, 320, 480);
    ASSERT_NE(menu->getSelectedItem(), nullptr);
    // The menu is rebuilt under the finger (a timer refreshing a page, say).
    if (removeAll)
      menu->removeAllChildren();
    else
      menu->removeChild(menu->getSelectedItem(), true);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    // Placed at y 680, well away from the finger, so the new item cannot be hit by accident.
    menu->addChild(item("new", {0, 200}));
    // The step drains the pool, so a pointer still kept to the old item would dangle during the
    // move and lift below.
    director()->step();  // the old item is gone for good
    // 20 points above the old item's centre and still within its 50-point height, so a remembered
    // item would be activated.
    move(1, 320, 500);
    up(1, 320, 500);
    EXPECT_EQ(log, std::vector<std::string>{});
    // Taken away so that it cannot claim the touch of the next round.
    menu->removeFromParent();
  }
}

TEST_F(MenuTest, ToggleCyclesItsItems) {
  MenuItem* on = item("on", {0, 0});
  MenuItem* off = item("off", {0, 0});
  MenuItemToggle* toggle = MenuItemToggle::createWithItems({on, off});
  toggle->setCallback([&](Ref* sender) {
    log.push_back("toggled" + std::to_string(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()));
  });
  scene->addChild(Menu::create({toggle}));
  // The item on show is the child with this tag, and the tag passes to the other item on a toggle.
  // The value does not fit a signed int, hence the cast.
  EXPECT_EQ(toggle->getChildByTag(static_cast<int>(0xc0c05001u)), on);
  down(1, 320, 480);
  up(1, 320, 480);
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
  EXPECT_EQ(toggle->getChildByTag(static_cast<int>(0xc0c05001u)), off);
  // The index changes before the callback runs, so it reports 1. The callbacks of the inner items
  // do not fire.
  EXPECT_EQ(log, std::vector<std::string>{"toggled1"});
}

}  // namespace
