// A screen's animated menu end to end, headless: menu and asset files on disk, the real director
// stepped frame by frame, fingers injected as the platform reports them.
//
// The menu has three children: two animated buttons and an on/off toggle made of a pair of items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "framework/ZVMenu.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"
#include "tests/menus/MenuRig.h"

namespace {

using pf::test::menus::MenuRig;
using pf::test::menus::Stage;

constexpr float kPlay[2] = {200.f, 800.f};
constexpr float kHelp[2] = {200.f, 600.f};
constexpr float kSound[2] = {200.f, 400.f};

// What a screen does with a menu group: its own ZVMenu at priority -129, the group run with
// return-to-idle 1, and a call-back that reads the selected index.
class SampleScreen : public eng::Layer {
 public:
  explicit SampleScreen(zvhMenuGroup* group) : group_(group) {
    init();
    menu_ = new ZVMenu();
    menu_->init();
    menu_->setTouchPriority(-129);
    menu_->setPosition(0.f, 0.f);
    menu_->setCallback(this, &SampleScreen::MenuCallback);
    addChild(menu_, 1);
    // The sound setting is off: the toggle starts on its second item.
    group_->getMenuAnim(2)->getMenuItemToggle()->initialIndex = 1;
    group_->runMenu(menu_, 1);
  }
  ~SampleScreen() override { menu_->release(); }

  void MenuCallback(eng::Ref* sender) {
    auto* menu = static_cast<ZVMenu*>(sender);
    calls.push_back({menu->selectedIndex, menu->toggleIndex});
  }

  struct Call {
    int index;
    int toggle;
  };
  std::vector<Call> calls;
  ZVMenu* menu_ = nullptr;

 private:
  zvhMenuGroup* group_;
};

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    group_ = rig_.Load(pf::test::menus::AnimatedItem(0, kPlay[0], kPlay[1]) +
                       pf::test::menus::AnimatedItem(2, kHelp[0], kHelp[1]) +
                       pf::test::menus::StaticItem(0, 1, kSound[0], kSound[1], true) +
                       pf::test::menus::StaticItem(2, 3, kSound[0], kSound[1]));
    ASSERT_NE(group_, nullptr);
    screen_ = new SampleScreen(group_);
    stage_.scene()->addChild(screen_);
  }
  void TearDown() override {
    if (screen_) {
      screen_->removeFromParentAndCleanup(true);
      screen_->release();
    }
  }
  ZVMenuItemSprite* Button(int i) const { return group_->getMenuAnim(i)->getMenuItemSprite(); }
  ZVMenuItemToggle* Toggle() const { return group_->getMenuAnim(2)->getMenuItemToggle(); }
  static void Frame() { eng::Director::getInstance()->step(); }

  MenuRig rig_;
  Stage stage_;
  zvhMenuGroup* group_ = nullptr;
  SampleScreen* screen_ = nullptr;
};

TEST_F(MenuFlow, ButtonGoesThroughItsStatesBeforeTheScreenIsTold) {
  // Appear, then idle.
  Frame();
  EXPECT_TRUE(MenuRig::Shows(Button(0), rig_.AnimFrame(0)));
  EXPECT_TRUE(MenuRig::Shows(Button(1), rig_.AnimFrame(8)));
  EXPECT_EQ(Toggle()->getSelectedItem(), nullptr);  // without an appear visual, it comes with idle
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(group_->getShownState(0), pf::test::menus::kIdle);
  EXPECT_EQ(group_->getShownState(1), pf::test::menus::kIdle);
  EXPECT_EQ(Toggle()->getSelectedItem(), Button(3));  // initial index 1
  EXPECT_TRUE(MenuRig::Shows(Toggle(), rig_.Frame(2)));

  // Switching the sound toggle tells the screen at once, with the sub-item now shown.
  Stage::Tap(kSound[0], kSound[1]);
  ASSERT_EQ(screen_->calls.size(), 1u);
  EXPECT_EQ(screen_->calls[0].index, 2);
  EXPECT_EQ(screen_->calls[0].toggle, 1);
  EXPECT_EQ(Toggle()->getSelectedItem(), Button(2));
  Frame();

  // Finger down on "help", off it, back on, up.
  Stage::Down(kHelp[0], kHelp[1]);
  Frame();
  EXPECT_TRUE(MenuRig::Shows(Button(1), rig_.AnimFrame(10)));  // pressed
  EXPECT_EQ(group_->getShownState(0), pf::test::menus::kIdle);
  Stage::Move(kHelp[0] + 30.f, kHelp[1] + 100.f);
  Frame();
  EXPECT_EQ(group_->getShownState(1), pf::test::menus::kIdle);
  EXPECT_FALSE(MenuRig::Shows(Button(1), rig_.AnimFrame(10)));
  Stage::Move(kHelp[0] + 10.f, kHelp[1] - 5.f);
  Frame();
  EXPECT_TRUE(MenuRig::Shows(Button(1), rig_.AnimFrame(10)));
  Stage::Up(kHelp[0] + 10.f, kHelp[1] - 5.f);

  // The released animation (0.8 s) plays with the other children hidden; only then is the
  // screen told, once.
  for (int i = 0; i < 47; ++i) {
    Frame();
    ASSERT_EQ(screen_->calls.size(), 1u) << "told during the released animation, frame " << i;
    EXPECT_TRUE(MenuRig::Shows(Button(1), rig_.AnimFrame(11))) << i;
    EXPECT_EQ(Button(0)->getChildrenCount(), 0u) << i;
    EXPECT_EQ(Toggle()->getSelectedItem()->getChildrenCount(), 0u) << i;
  }
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(screen_->calls.size(), 2u);
  EXPECT_EQ(screen_->calls[1].index, 1);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(screen_->calls.size(), 2u);

  // Back to idle; the toggle still shows the sub-item it was switched to.
  EXPECT_EQ(group_->getShownState(0), pf::test::menus::kIdle);
  EXPECT_EQ(group_->getShownState(1), pf::test::menus::kIdle);
  EXPECT_EQ(Toggle()->getSelectedIndex(), 1u);
  EXPECT_EQ(Toggle()->getSelectedItem(), Button(2));
  EXPECT_TRUE(MenuRig::Shows(Toggle(), rig_.Frame(0)));

  // And the menu works again.
  Stage::Tap(kPlay[0], kPlay[1]);
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_EQ(screen_->calls.size(), 3u);
  EXPECT_EQ(screen_->calls[2].index, 0);
}

TEST_F(MenuFlow, AnotherFingerDuringTheReleasedAnimationDoesNotChangeTheAnswer) {
  for (int i = 0; i < 40; ++i) Frame();
  Stage::Tap(kHelp[0], kHelp[1]);
  for (int i = 0; i < 10; ++i) Frame();
  // A touch on empty space while "help" plays its released state.
  Stage::Tap(600.f, 100.f);
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_EQ(screen_->calls.size(), 1u);
  EXPECT_EQ(screen_->calls[0].index, 1);
}

}  // namespace
