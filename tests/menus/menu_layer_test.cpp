// ZVMenu and its items under real touches: subtree hit-testing, the selected, unselected and
// activation call-backs, toggles reporting through the menu, enabling, and the images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVMenu.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using pf::test::menus::Box;
using pf::test::menus::Stage;

// Records every call-back it is given, in order.
class Log : public eng::Ref {
 public:
  Log() = default;
  void activated(eng::Ref* sender) { events.push_back("activate " + name(sender)); }
  void menu(eng::Ref* sender) {
    auto* m = static_cast<ZVMenu*>(sender);
    events.push_back("menu " + std::to_string(m->selectedIndex) + "/" + std::to_string(m->toggleIndex));
  }
  std::string name(eng::Ref* sender) const {
    auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? std::to_string(node->getTag()) : "?";
  }
  void watch(ZVMenuItemSprite* item) {
    item->setTarget(this, &Log::activated);
    item->setSelectedCallback([this](eng::Ref* s) { events.push_back("selected " + name(s)); });
    item->setUnSelectedCallback([this](eng::Ref* s) { events.push_back("unselected " + name(s)); });
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

class MenuLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = new Log();
    menu_ = ZVMenu::create();
    menu_->setPosition(0.f, 0.f);
    menu_->setCallback(log_, &Log::menu);
    stage_.scene()->addChild(menu_);
  }
  void TearDown() override { log_->release(); }

  // An image item at (x, y) whose normal image is w x h.
  ZVMenuItemSprite* Item(int tag, float x, float y, float w = 100.f, float h = 50.f) {
    ZVMenuItemSprite* item = ZVMenuItemSprite::create(Box(w, h), Box(w, h));
    item->setPosition(x, y);
    log_->watch(item);
    menu_->addChild(item, 0, tag);
    return item;
  }

  Stage stage_;
  Log* log_ = nullptr;
  ZVMenu* menu_ = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(MenuLayer, StartsAsTheStudioMenu) {
  EXPECT_TRUE(menu_->isEnabled());
  EXPECT_EQ(menu_->getTouchPriority(), -128);
  EXPECT_TRUE(menu_->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(menu_->getContentSize(), eng::Size(640.f, 960.f));
  const int* registered = eng::Director::getInstance()->getTouchDispatcher()->findPriority(menu_);
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(*registered, -128);
  menu_->setHandlerPriority(-129);
  EXPECT_EQ(*eng::Director::getInstance()->getTouchDispatcher()->findPriority(menu_), -129);
  // A menu made by a screen from the default constructor behaves the same.
  auto* own = new ZVMenu();
  ASSERT_TRUE(own->init());
  EXPECT_EQ(own->getPosition(), eng::Vec2(320.f, 480.f));
  own->release();
}

TEST_F(MenuLayer, HitTestCoversTheWholeSubtree) {
  ZVMenuItemSprite* item = Item(0, 200.f, 200.f);  // own area 150..250 x 175..225
  // A decoration far outside the item's content size still belongs to it.
  item->getNormalImage()->addChild(Box(20.f, 20.f, 300.f, 0.f));
  Stage::Tap(460.f, 185.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "activate 0"}));
  Stage::Tap(200.f, 200.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "activate 0"}));
  // Between the two is nothing of the item.
  Stage::Tap(300.f, 200.f);
  EXPECT_TRUE(log_->take().empty());
}

TEST_F(MenuLayer, TouchOutsideIsNotClaimedAndLaterTouchesWork) {
  Item(0, 200.f, 200.f);
  // A receiver below the menu sees the unclaimed touch.
  struct Below : eng::Layer {
    int began = 0;
    bool onTouchBegan(eng::Touch*) override { return ++began, false; }
  };
  auto* below = new Below();
  below->init();
  eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(below, 0, true);
  Stage::Down(600.f, 900.f);
  EXPECT_EQ(below->began, 1);
  EXPECT_FALSE(menu_->isTrackingTouch());
  Stage::Up(600.f, 900.f);
  Stage::Tap(200.f, 200.f);
  EXPECT_EQ(below->began, 1);  // swallowed by the menu
  EXPECT_EQ(log_->take(), (Events{"selected 0", "activate 0"}));
  eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(below);
  below->release();
}

TEST_F(MenuLayer, SelectedCallBackFiresOnEveryMoveAndSlidingTracksItems) {
  Item(0, 200.f, 200.f);
  Item(1, 200.f, 400.f);
  Stage::Down(190.f, 200.f);
  Stage::Move(195.f, 205.f);
  Stage::Move(200.f, 210.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "selected 0", "selected 0"}));
  // Off the item, then onto the other one: the new item hears first, then the one left.
  Stage::Move(200.f, 300.f);
  EXPECT_EQ(log_->take(), (Events{"unselected 0"}));
  Stage::Move(200.f, 400.f);
  EXPECT_EQ(log_->take(), (Events{"selected 1"}));
  Stage::Move(200.f, 200.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "unselected 1"}));
  Stage::Up(200.f, 200.f);
  EXPECT_EQ(log_->take(), (Events{"activate 0"}));
  // Lifting the finger away from every item activates nothing.
  Stage::Down(200.f, 200.f);
  Stage::Move(600.f, 50.f);
  Stage::Up(600.f, 50.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "unselected 0"}));
}

TEST_F(MenuLayer, DisabledItemsAreFoundButDoNotActivate) {
  ZVMenuItemSprite* item = Item(0, 200.f, 200.f);
  item->setEnabled(false);
  Stage::Tap(200.f, 200.f);
  // Found (so its pressed look starts), not activated, and told it is left again.
  EXPECT_EQ(log_->take(), (Events{"selected 0", "unselected 0"}));

  // A disabled toggle does not flip but still reports to the menu.
  ZVMenuItemSprite* on = ZVMenuItemSprite::create(Box(80.f, 40.f), nullptr);
  ZVMenuItemSprite* off = ZVMenuItemSprite::create(Box(80.f, 40.f), nullptr);
  ZVMenuItemToggle* toggle = ZVMenuItemToggle::create(on);
  toggle->addSubItem(off);
  toggle->setGroupIndex(4);
  toggle->setMenu(menu_);
  toggle->setPosition(400.f, 600.f);
  menu_->addChild(toggle, 0, 4);
  toggle->setEnabled(false);
  EXPECT_FALSE(on->isEnabled());
  Stage::Tap(400.f, 600.f);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(log_->take(), (Events{"menu 4/0"}));
  toggle->setEnabled(true);
  Stage::Tap(400.f, 600.f);
  EXPECT_EQ(log_->take(), (Events{"menu 4/1"}));
}

TEST_F(MenuLayer, ToggleCyclesAndReportsThroughItsMenu) {
  ZVMenuItemSprite* a = ZVMenuItemSprite::create(Box(80.f, 40.f), nullptr);
  ZVMenuItemSprite* b = ZVMenuItemSprite::create(Box(60.f, 30.f), nullptr);
  ZVMenuItemToggle* toggle = ZVMenuItemToggle::create(a);
  toggle->addSubItem(b);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(a->getParent(), toggle);
  toggle->setSelectedIndex(1);
  EXPECT_EQ(b->getParent(), toggle);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(toggle->getContentSize(), eng::Size(60.f, 30.f));
  EXPECT_EQ(b->getPosition(), eng::Vec2(30.f, 15.f));
  int own = 0;
  toggle->setCallback([&](eng::Ref* sender) {
    EXPECT_EQ(sender, toggle);
    ++own;
  });
  toggle->setGroupIndex(2);
  toggle->setMenu(menu_);
  toggle->setPosition(300.f, 300.f);
  menu_->addChild(toggle, 0, 2);
  Stage::Tap(300.f, 300.f);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);  // index 1 of two goes to 0
  EXPECT_EQ(own, 1);
  EXPECT_EQ(menu_->selectedIndex, 2);
  EXPECT_EQ(menu_->toggleIndex, 0);
  EXPECT_EQ(log_->take(), (Events{"menu 2/0"}));

  // A toggle without sub-items reports without flipping.
  ZVMenuItemToggle* empty = ZVMenuItemToggle::create();
  EXPECT_EQ(empty->getSelectedIndex(), ZVMenuItemToggle::kNoSelection);
  empty->setMenu(menu_);
  empty->setGroupIndex(9);
  empty->activate();
  EXPECT_EQ(log_->take(), (Events{"menu 9/-1"}));
}

TEST_F(MenuLayer, CancelAndRemovalLeaveNothingPressed) {
  ZVMenuItemSprite* item = Item(0, 200.f, 200.f);
  Stage::Down(200.f, 200.f);
  EXPECT_TRUE(item->isSelected());
  Stage::Cancel(200.f, 200.f);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(log_->take(), (Events{"selected 0", "unselected 0"}));

  Stage::Down(200.f, 200.f);
  item->retain();
  menu_->removeChild(item, false);
  EXPECT_EQ(menu_->getLastItem(), nullptr);
  Stage::Up(200.f, 200.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0"}));  // not activated once it left the menu
  item->release();
}

TEST_F(MenuLayer, HiddenOrDisabledMenusTakeNoTouches) {
  Item(0, 200.f, 200.f);
  eng::Node* holder = eng::Node::create();
  menu_->retain();
  menu_->removeFromParentAndCleanup(false);
  holder->addChild(menu_);
  menu_->release();
  stage_.scene()->addChild(holder);
  holder->setVisible(false);
  Stage::Tap(200.f, 200.f);
  holder->setVisible(true);
  menu_->setVisible(false);
  Stage::Tap(200.f, 200.f);
  menu_->setVisible(true);
  menu_->setEnabled(false);
  Stage::Tap(200.f, 200.f);
  EXPECT_TRUE(log_->take().empty());
  menu_->setEnabled(true);
  Stage::Tap(200.f, 200.f);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "activate 0"}));
}

TEST_F(MenuLayer, SecondFingerIsNotClaimedWhileOneIsTracked) {
  Item(0, 200.f, 200.f);
  Item(1, 200.f, 400.f);
  Stage::Down(200.f, 200.f, 1);
  Stage::Down(200.f, 400.f, 2);
  Stage::Up(200.f, 400.f, 2);
  Stage::Up(200.f, 200.f, 1);
  EXPECT_EQ(log_->take(), (Events{"selected 0", "activate 0"}));
}

TEST(MenuItemImages, MovedInDetachedAndKeptApart) {
  Stage stage;
  eng::Node* elsewhere = eng::Node::create();
  eng::Node* normal = Box(40.f, 30.f);
  eng::Node* selected = Box(40.f, 30.f);
  eng::Node* disabled = Box(40.f, 30.f);
  elsewhere->addChild(normal);
  elsewhere->addChild(selected);
  ZVMenuItemSprite* item = ZVMenuItemSprite::create(normal, selected, disabled);
  EXPECT_EQ(normal->getParent(), item);
  EXPECT_EQ(selected->getParent(), item);
  EXPECT_EQ(item->getChildByTag(1), normal);
  EXPECT_EQ(item->getChildByTag(2), selected);
  EXPECT_EQ(item->getChildByTag(3), disabled);
  EXPECT_EQ(item->getContentSize(), eng::Size(40.f, 30.f));
  EXPECT_EQ(selected->getAnchorPoint(), eng::Vec2(0.f, 0.f));
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  EXPECT_FALSE(disabled->isVisible());

  // The normal image cannot also become the selected or disabled image.
  item->setSelectedImage(normal);
  item->setDisabledImage(normal);
  EXPECT_EQ(item->getSelectedImage(), selected);
  EXPECT_EQ(item->getDisabledImage(), disabled);
  EXPECT_EQ(normal->getParent(), item);

  item->selected();
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(selected->isVisible());
  item->unselected();
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  item->setEnabled(false);
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(disabled->isVisible());
  item->setEnabled(true);

  // Replacing an image removes the old one; null only clears.
  eng::Node* other = Box(70.f, 10.f);
  item->setNormalImage(other);
  EXPECT_EQ(normal->getParent(), nullptr);
  EXPECT_EQ(item->getContentSize(), eng::Size(70.f, 10.f));
  item->setSelectedImage(nullptr);
  EXPECT_EQ(selected->getParent(), nullptr);
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  // A cleared item put together again takes its image back.
  item->removeAllChildrenWithCleanup(false);
  item->setNormalImage(other);
  EXPECT_EQ(other->getParent(), item);

  // Colour goes to every image that takes colour; the item reads it from the normal image.
  eng::Sprite* tinted = eng::Sprite::create();
  item->setNormalImage(tinted);
  item->setColor({10, 20, 30});
  item->setOpacity(99);
  EXPECT_EQ(tinted->getColor(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(item->getColor(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(item->getOpacity(), 99);
  item->ShowallImages();
  EXPECT_TRUE(disabled->isVisible());
}

TEST(MenuAlignment, ColumnsAndRowsAroundTheCentre) {
  Stage stage;
  ZVMenu* menu = ZVMenu::create({ZVMenuItemSprite::create(Box(100.f, 40.f), nullptr),
                                 ZVMenuItemSprite::create(Box(50.f, 20.f), nullptr), nullptr,
                                 ZVMenuItemSprite::create(Box(10.f, 10.f), nullptr)});
  ASSERT_EQ(menu->getChildrenCount(), 2u);  // the list stops at the first null item
  menu->alignItemsVerticallyWithPadding(10.f);
  // Total height 40 + 10 + 20 = 70: from 35 down.
  EXPECT_EQ(menu->getChildren()[0]->getPosition(), eng::Vec2(0.f, 15.f));
  EXPECT_EQ(menu->getChildren()[1]->getPosition(), eng::Vec2(0.f, -25.f));
  menu->getChildren()[1]->setScale(2.f);
  menu->alignItemsHorizontally();
  // Total width 100 + 5 + 100 = 205: from -102.5.
  EXPECT_EQ(menu->getChildren()[0]->getPosition(), eng::Vec2(-52.5f, 0.f));
  EXPECT_EQ(menu->getChildren()[1]->getPosition(), eng::Vec2(52.5f, 0.f));
}

}  // namespace
