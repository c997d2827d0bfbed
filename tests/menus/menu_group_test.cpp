// zvh menus: loading menu files with the assets they name, and the state machine of zvhMenuGroup
// (appear, idle, pressed, released, toggles) played frame by frame through the director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ZVMenuItemSprite.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuFrame.h"
#include "tests/menus/MenuRig.h"
#include "tests/support/LogCapture.h"

namespace {

using pf::test::menus::kIdle;
using pf::test::menus::kPressed;
using pf::test::menus::kReleased;
using pf::test::menus::MenuRig;
using pf::test::menus::Stage;

// Joins a loaded menu group with a running scene. The helpers below look items up by their record
// number in the menu file and do not check the result, so a test must load a menu successfully
// before it calls them.
class MenuGroup : public ::testing::Test {
 protected:
  // The sprite item of one record. The second half of a toggle pair has one too, although it is
  // never a direct child of the menu.
  ZVMenuItemSprite* Image(int item) const { return rig_.group()->getMenuAnim(item)->getMenuItemSprite(); }
  // For the first record of a pair only: the pair is addressed by that record's number.
  ZVMenuItemToggle* Toggle(int item) const { return rig_.group()->getMenuAnim(item)->getMenuItemToggle(); }
  // The node that holds a state's visual. An item shows a state by having this container as its
  // image, so comparing containers tells which state is in use.
  eng::Node* Container(int item, int state) const {
    return rig_.group()->getMenuAnim(item)->getMenuFrame(state)->getContainer();
  }
  // Returns the live list, so a test sees calls added by later touches without fetching it again.
  std::vector<int>& Calls() { return rig_.screen()->calls; }

  // Declared before stage_ and so destroyed after it: the director is reset and lets go of the
  // scene while the rig still holds the menu, the group and the asset whose nodes were in that
  // scene.
  MenuRig rig_;
  Stage stage_;
};

// ---- loading -----------------------------------------------------------------------------------

TEST_F(MenuGroup, LoadsStatesFromTheCachedAsset) {
  zvhMenuGroup* group = rig_.Load(pf::test::menus::AnimatedItem(0, 120.5f, -30.f) +
                                  pf::test::menus::StaticItem(4, 5, 10.f, 20.f, true) +
                                  pf::test::menus::StaticItem(6, 7, 0.f, 0.f));
  ASSERT_NE(group, nullptr);
  // Records are counted, not menu children: the toggle pair is two of the three, even though it
  // becomes one child when the menu runs.
  ASSERT_EQ(group->getItemCount(), 3u);
  zvhMenuAnim* animated = group->getMenuAnim(0);
  ASSERT_EQ(animated->getStateCount(), 4);
  zvhMenuFrame* idle = animated->getMenuFrame(kIdle);
  EXPECT_EQ(idle->kind, zvhMenuFrame::kAnim);
  // Button 0's idle is animation 4 * 0 + 1 = 1. The pointers must be those of the rig's asset,
  // which shows that the loader used the cached one instead of reading a second copy.
  EXPECT_EQ(idle->anim, rig_.asset()->getZVHAnim(1));
  EXPECT_EQ(idle->asset, rig_.asset());
  // The position went to the file as 1205 tenths and comes back as 120.5 points.
  EXPECT_FLOAT_EQ(idle->x, 120.5f);
  EXPECT_FLOAT_EQ(idle->y, -30.f);
  // A static state holds its frame's node, an animated one the animation's display node.
  zvhMenuFrame* still = group->getMenuAnim(1)->getMenuFrame(kIdle);
  EXPECT_EQ(still->frame, rig_.asset()->getZVHFrame(4));
  EXPECT_EQ(rig_.Frame(4)->getParent(), still->getContainer());
  EXPECT_EQ(rig_.Frame(4)->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(idle->getContainer()->getChildByTag(0), rig_.asset()->getZVHAnim(1)->getNode());
  EXPECT_EQ(group->getMenuAnim(1)->getMenuFrame(0)->kind, zvhMenuFrame::kNone);
  EXPECT_TRUE(group->getMenuAnim(1)->toggle);
  // A number out of range gives null, for items and for states alike. The valid numbers here are 0
  // to 2 and 0 to 3.
  EXPECT_EQ(group->getMenuAnim(3), nullptr);
  EXPECT_EQ(animated->getMenuFrame(4), nullptr);
  EXPECT_EQ(animated->getMenuFrame(-1), nullptr);
}

TEST_F(MenuGroup, RefusesMenusWhoseVisualsCannotBeFound) {
  struct Case {
    const char* name;
    std::string items;
    const char* message;  // nullptr: refused without a line
  };
  // The limits are tested right at the edge. The asset has frames 0 to 7, so 8 is the first bad
  // one, and 3 buttons of 4 animations make 12 the first bad animation.
  const Case cases[] = {
      {"unknown asset", "  item {\n    appear frame 0 asset=\"Nope\" folder=\"Nope\"\n  }\n",
       "asset /Sprites/Nope/Nope/ZVNope cannot be loaded"},
      {"frame beyond the asset", "  item {\n" + pf::test::menus::State("appear", "frame", 8, 0, 0) + "  }\n",
       "asset /Sprites/Btn/Btn/ZVBtn has no frame 8"},
      {"animation beyond the asset",
       "  item {\n" + pf::test::menus::State("appear", "anim", 12, 0, 0) + "  }\n", "has no animation 12"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of exactly one line cannot include the errors of
    // an earlier case.
    pf::test::LogCapture errors;
    EXPECT_EQ(rig_.Load(c.items), nullptr) << c.name;
    ASSERT_EQ(errors.errors().size(), 1u) << c.name;
    EXPECT_NE(errors.errors()[0].find(c.message), std::string::npos) << errors.errors()[0];
    // The line also names the menu file, since the asset's name alone would not tell which menu
    // refers to it.
    EXPECT_NE(errors.errors()[0].find("Menus/Test/ZVTest"), std::string::npos) << errors.errors()[0];
  }
  {
    // A damaged file: one line; a missing one: none.
    pf::test::LogCapture errors;
    // Six bytes: release flag 0, one item, toggle 1, and then nothing where the state count
    // belongs. The file is written directly because the rig's Load goes through the writer and
    // would produce a complete one.
    rig_.data().Bytes("Menu_HD/Menus/Bad/ZVBad", {0, 0, 0, 1, 0, 1});
    EXPECT_EQ(zvhResourceManager::getInstance()->LoadZVHMenu(pf::test::menus::kGroup, "/Menus/Bad/ZVBad"),
              nullptr);
    EXPECT_EQ(zvhResourceManager::getInstance()->LoadZVHMenu(pf::test::menus::kGroup, "/Menus/None/ZVNone"),
              nullptr);
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].find("zvh menu Menu_HD/Menus/Bad/ZVBad rejected"), std::string::npos);
  }
}

TEST_F(MenuGroup, LoadsAnUncachedAssetForItself) {
  rig_.data().Asset(pf::test::menus::kGroup, "/Sprites/Own/Own/ZVOwn",
                    "frame size=10,10 {\n}\nframe size=20,20 {\n}\n");
  zvhMenuGroup* group = rig_.Load(
      "  item {\n    appear frame 1 asset=\"Own\" folder=\"Own\"\n    idle frame 0 asset=\"Own\" "
      "folder=\"Own\"\n  }\n");
  ASSERT_NE(group, nullptr);
  // Both states name the same asset but different frames, so the loader meets the name twice
  // within one item.
  zvhAsset* own = group->getMenuAnim(0)->getMenuFrame(0)->asset;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(group->getMenuAnim(0)->getMenuFrame(1)->asset, own);  // loaded once
  // The group owns it; nothing else can find it and outlive it.
  EXPECT_EQ(zvhResourceManager::getInstance()->getCachedAsset("/Sprites/Own/Own/ZVOwn"), nullptr);
  EXPECT_EQ(zvhResourceManager::getInstance()->getCachedAsset(pf::test::menus::kAssetPath), rig_.asset());
}

// ---- states ------------------------------------------------------------------------------------

TEST_F(MenuGroup, StaticAppearGoesStraightToIdle) {
  ASSERT_NE(rig_.Load(pf::test::menus::StaticItem(0, 1, 200.f, 700.f) +
                      pf::test::menus::StaticItem(2, 3, 200.f, 500.f)),
            nullptr);
  ZVMenu* menu = rig_.Run(stage_.scene());
  // No frame has been stepped yet. With nothing to play for appear, runMenu itself must already
  // have brought both items to idle.
  ASSERT_EQ(menu->getChildrenCount(), 2u);
  for (int i = 0; i < 2; ++i) {
    ZVMenuItemSprite* item = Image(i);
    EXPECT_EQ(menu->getChildByTag(i), item);
    EXPECT_EQ(item->getNormalImage(), Container(i, kIdle));
    EXPECT_EQ(item->getSelectedImage(), Container(i, kPressed));
    // Item i uses frame 2i for idle and 2i + 1 for pressed, so item 1 shows frame 2 and hides
    // frame 3.
    EXPECT_TRUE(MenuRig::Shows(item, rig_.Frame(2 * i)));
    EXPECT_FALSE(MenuRig::Shows(item, rig_.Frame(2 * i + 1)));
  }
  EXPECT_EQ(Image(0)->getPosition(), eng::Vec2(200.f, 700.f));
  // Pressing swaps the item's own images; lifting calls the screen at once (nothing to play).
  Stage::Down(200.f, 700.f);
  EXPECT_TRUE(MenuRig::Shows(Image(0), rig_.Frame(1)));
  EXPECT_FALSE(MenuRig::Shows(Image(0), rig_.Frame(0)));
  Stage::Up(200.f, 700.f);
  // Checked without a step in between: with no released visual the call must happen during the
  // touch event itself.
  EXPECT_EQ(Calls(), (std::vector<int>{0}));
  EXPECT_TRUE(MenuRig::Shows(Image(0), rig_.Frame(0)));  // back to idle
  EXPECT_TRUE(MenuRig::Shows(Image(1), rig_.Frame(2)));
  Stage::Tap(200.f, 500.f);
  EXPECT_EQ(Calls(), (std::vector<int>{0, 1}));
}

TEST_F(MenuGroup, ReleasedAnimationPlaysForTheActivatedItemOnly) {
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f) +
                      pf::test::menus::AnimatedItem(2, 200.f, 600.f) +
                      pf::test::menus::AnimatedItem(1, 200.f, 400.f)),
            nullptr);
  rig_.Run(stage_.scene());
  // The longest appear here is button 1's: 30 ticks at 30 per second, or 60 steps of 1/60 s. 70
  // steps leave a margin.
  Stage::Frames(70);  // every appear (at most 1 s) is over
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig_.group()->getShownState(i), kIdle) << i;
  Stage::Tap(200.f, 400.f);  // item 2 of 3
  Stage::Frames(1);
  EXPECT_EQ(rig_.group()->getShownState(2), kReleased);
  // The third item is built from button 1, so its released animation is 4 * 1 + 3 = 7. Item number
  // and button number differ on purpose in this menu.
  EXPECT_TRUE(MenuRig::Shows(Image(2), rig_.AnimFrame(4 * 1 + 3)));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Image(i)->getChildrenCount(), 0u) << i;
    EXPECT_EQ(Image(i)->numberOfRunningActions(), 0u) << i;  // hidden items stay hidden
  }
  // 31 steps after the tap, about 0.52 s, the released animation of 0.8 s is still playing and the
  // screen must not have been called.
  Stage::Frames(30);
  EXPECT_EQ(Image(0)->getChildrenCount(), 0u);
  EXPECT_TRUE(Calls().empty());
  // Now 56 steps, about 0.93 s, have passed and the 48 steps of the animation are over.
  Stage::Frames(25);  // 24 ticks = 0.8 s in all
  EXPECT_EQ(Calls(), (std::vector<int>{2}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig_.group()->getShownState(i), kIdle) << i;
  EXPECT_EQ(rig_.group()->getLastIndex(), 2);
}

TEST_F(MenuGroup, ReleaseAllPlaysEveryReleasedStateAndTellsOnce) {
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f) +
                          pf::test::menus::AnimatedItem(2, 200.f, 600.f),
                      true),
            nullptr);
  rig_.Run(stage_.scene());
  // Buttons 0 and 2 both appear for 15 ticks, which is 30 steps, so 40 are enough to reach idle.
  Stage::Frames(40);
  Stage::Tap(200.f, 600.f);
  Stage::Frames(1);
  EXPECT_EQ(rig_.group()->getShownState(0), kReleased);
  EXPECT_EQ(rig_.group()->getShownState(1), kReleased);
  Stage::Frames(60);
  // Two released animations have ended, but there is one call, and it carries the tapped item's
  // number.
  EXPECT_EQ(Calls(), (std::vector<int>{1}));
}

TEST_F(MenuGroup, PressingOneItemLeavesTheOthersIdle) {
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f) +
                      pf::test::menus::AnimatedItem(2, 200.f, 600.f)),
            nullptr);
  rig_.Run(stage_.scene());
  Stage::Frames(40);
  Stage::Down(200.f, 800.f);
  Stage::Frames(1);
  EXPECT_EQ(rig_.group()->getShownState(0), kPressed);
  EXPECT_EQ(rig_.group()->getShownState(1), kIdle);
  EXPECT_TRUE(MenuRig::Shows(Image(0), rig_.AnimFrame(2)));
  // Animation 9 is button 2's idle, 4 * 2 + 1. It alternates between two key frames, so either may
  // be the visible one at this moment.
  EXPECT_TRUE(MenuRig::Shows(Image(1), rig_.AnimFrame(9)) || MenuRig::Shows(Image(1), rig_.AnimFrame(9, 1)));
  EXPECT_EQ(Image(1)->numberOfRunningActions(), 1u);
  // Moving inside the item keeps the pressed animation going rather than starting it again.
  const size_t before = Image(0)->numberOfRunningActions();
  for (int i = 0; i < 5; ++i) {
    Stage::Move(200.f + i, 800.f);
    Stage::Frames(1);
  }
  EXPECT_EQ(Image(0)->numberOfRunningActions(), before);
  EXPECT_EQ(rig_.group()->getShownState(0), kPressed);
  // Sliding straight onto the other item moves the pressed state with the finger.
  Stage::Move(200.f, 600.f);
  Stage::Frames(1);
  EXPECT_EQ(rig_.group()->getShownState(0), kIdle);
  EXPECT_EQ(rig_.group()->getShownState(1), kPressed);
  // A cancelled touch goes back to idle at once, with no step needed, and must not count as an
  // activation.
  Stage::Cancel(200.f, 600.f);
  EXPECT_EQ(rig_.group()->getShownState(1), kIdle);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuGroup, AShortAppearDoesNotCutALongerOneShort) {
  // Button 0 appears for 0.5 s, button 1 for 1 s.
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f) +
                      pf::test::menus::AnimatedItem(1, 200.f, 600.f)),
            nullptr);
  rig_.Run(stage_.scene());
  Stage::Frames(1);
  EXPECT_TRUE(MenuRig::Shows(Image(0), rig_.AnimFrame(0)));
  EXPECT_TRUE(MenuRig::Shows(Image(1), rig_.AnimFrame(4)));
  // 41 steps, about 0.68 s, lie between the two lengths. Button 0 is done after 30 steps, button 1
  // only after 60, so each item must end its appear by itself.
  Stage::Frames(40);
  EXPECT_EQ(rig_.group()->getShownState(0), kIdle);
  EXPECT_EQ(rig_.group()->getShownState(1), 0);
  EXPECT_TRUE(MenuRig::Shows(Image(1), rig_.AnimFrame(4)));
  Stage::Frames(25);
  EXPECT_EQ(rig_.group()->getShownState(1), kIdle);
}

TEST_F(MenuGroup, ADisabledAnimatedItemGoesBackToIdle) {
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f)), nullptr);
  rig_.Run(stage_.scene());
  Stage::Frames(40);
  // Disabled only once idle is reached. The item still shows its pressed state when touched; what
  // it must not do is call the screen.
  Image(0)->setEnabled(false);
  Stage::Down(200.f, 800.f);
  EXPECT_EQ(rig_.group()->getShownState(0), kPressed);
  Stage::Up(200.f, 800.f);
  // Longer than the 0.8 s of a released animation, so a call that came late would also be seen.
  Stage::Frames(60);
  EXPECT_EQ(rig_.group()->getShownState(0), kIdle);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuGroup, TogglePairsShowTheirInitialItemAndKeepTheirState) {
  ASSERT_NE(rig_.Load(pf::test::menus::StaticItem(0, 1, 200.f, 700.f, true) +
                      pf::test::menus::StaticItem(2, 3, 200.f, 700.f) +
                      pf::test::menus::StaticItem(4, 5, 200.f, 400.f)),
            nullptr);
  // Must be set before Run, because the pair's order and first visual are settled when the menu is
  // built.
  Toggle(0)->initialIndex = 1;
  ZVMenu* menu = rig_.Run(stage_.scene());
  // The pair is one menu child with the first item's tag; the second item has none.
  EXPECT_EQ(menu->getChildByTag(0), Toggle(0));
  EXPECT_EQ(menu->getChildByTag(1), nullptr);
  EXPECT_EQ(menu->getChildByTag(2), Image(2));
  EXPECT_EQ(Toggle(0)->getGroupIndex(), 0);
  EXPECT_EQ(Toggle(0)->getPosition(), eng::Vec2(200.f, 700.f));
  // Initial index 1: the second item's idle visual first.
  EXPECT_EQ(Toggle(0)->getSelectedItem(), Image(1));
  EXPECT_TRUE(MenuRig::Shows(Toggle(0), rig_.Frame(2)));
  EXPECT_FALSE(MenuRig::Shows(Toggle(0), rig_.Frame(0)));

  // A toggle reports straight to the screen, with the sub-item it now shows.
  Stage::Tap(200.f, 700.f);
  EXPECT_EQ(Calls(), (std::vector<int>{0}));
  // The index counts positions within the pair as it was built. Starting with the second record
  // put that one at 0, so index 1 goes with the first record and its frame 0.
  EXPECT_EQ(rig_.screen()->toggles.back(), 1);
  EXPECT_TRUE(MenuRig::Shows(Toggle(0), rig_.Frame(0)));

  // Another item's activation rebuilds idle; the toggle keeps the sub-item it showed.
  Stage::Tap(200.f, 400.f);
  EXPECT_EQ(Calls(), (std::vector<int>{0, 2}));
  // The choice is saved when the other item is activated and put back after the rebuild. Without
  // it the pair would show its initial sub-item again.
  EXPECT_EQ(rig_.group()->getSavedToggleIndex(0), 1);
  EXPECT_EQ(Toggle(0)->getSelectedIndex(), 1u);
  EXPECT_TRUE(MenuRig::Shows(Toggle(0), rig_.Frame(0)));
  // The rebuild must not add the two sub-items a second time.
  EXPECT_EQ(Toggle(0)->getSubItems().size(), 2u);
}

TEST_F(MenuGroup, OpenPointsDoNothing) {
  // An unknown kind (7) and missing states show nothing; animated records of a toggle pair are
  // shown like static ones.
  const std::string items =
      "  item {\n    appear kind 7\n    idle kind 7 pos=100,100\n  }\n"
      "  item {\n    appear none\n" +
      pf::test::menus::State("idle", "frame", 0, 200.f, 300.f) +
      "  }\n"
      "  item toggle {\n" +
      pf::test::menus::State("appear", "anim", 0, 400.f, 500.f) +
      pf::test::menus::State("idle", "anim", 1, 400.f, 500.f) +
      pf::test::menus::State("pressed", "anim", 2, 400.f, 500.f) +
      pf::test::menus::State("released", "anim", 3, 400.f, 500.f) +
      "  }\n"
      "  item {\n    appear none\n" +
      pf::test::menus::State("idle", "anim", 5, 400.f, 500.f) + "  }\n";
  ASSERT_NE(rig_.Load(items), nullptr);
  rig_.Run(stage_.scene());
  Stage::Frames(2);
  EXPECT_EQ(Image(0)->getChildrenCount(), 0u);
  EXPECT_TRUE(MenuRig::Shows(Image(1), rig_.Frame(0)));
  // The pair has an animated appear, yet neither the toggle nor its first sub-item runs an action.
  // The idle visual is there from the start.
  EXPECT_EQ(Toggle(2)->numberOfRunningActions(), 0u);
  EXPECT_EQ(Image(2)->numberOfRunningActions(), 0u);
  EXPECT_TRUE(MenuRig::Shows(Toggle(2), rig_.asset()->getZVHAnim(1)->getNode()));
  // An item without a released record tells the screen at once.
  Stage::Tap(200.f, 300.f);
  EXPECT_EQ(Calls(), (std::vector<int>{1}));
  Stage::Tap(400.f, 500.f);
  EXPECT_EQ(Calls(), (std::vector<int>{1, 2}));
  // The tap switches to the partner record, whose idle is animation 5. The call before it still
  // reports 2, the number of the pair's first record.
  EXPECT_TRUE(MenuRig::Shows(Toggle(2), rig_.asset()->getZVHAnim(5)->getNode()));
}

TEST_F(MenuGroup, RunningAgainRebuildsTheMenu) {
  ASSERT_NE(rig_.Load(pf::test::menus::AnimatedItem(0, 200.f, 800.f) +
                      pf::test::menus::StaticItem(0, 1, 200.f, 600.f)),
            nullptr);
  ZVMenu* first = rig_.Run(stage_.scene());
  Stage::Frames(5);
  // Made here and not through Run, because the rig keeps and releases one menu. This one is held
  // by the scene.
  auto* second = ZVMenu::create();
  stage_.scene()->addChild(second);
  rig_.group()->runMenu(second, 1);
  // A node has one parent at a time, so the items must leave the first menu before the second can
  // take them.
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_EQ(second->getChildByTag(0), Image(0));
  EXPECT_EQ(rig_.group()->getMenu(), second);
  EXPECT_EQ(rig_.group()->getShownState(0), 0);  // its appear plays again
  // The first run was stopped 5 steps into its appear. A single action shows that the old one did
  // not stay beside the new one.
  EXPECT_EQ(Image(0)->numberOfRunningActions(), 1u);
  rig_.group()->getPreparedMenu(first);
  EXPECT_EQ(first->getChildByTag(1), Image(1));
  // Preparing a menu places the items with their tags but shows no state. This static item would
  // have its idle visual at once if the menu were run.
  EXPECT_EQ(Image(1)->getChildrenCount(), 0u);
}

}  // namespace
