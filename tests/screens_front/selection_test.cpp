// Zone selection (the doors and the automatic opening) and level selection (boards, locks,
// stars, numbers, the highlight, starting a level, back), through the real director.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/ZVLabelFont.h"
#include "gameplay/HelloWorld.h"
#include "screens/front/LevelScene.h"
#include "screens/front/LogoScene.h"
#include "screens/front/MenuScene.h"
#include "screens/front/ZoneScene.h"
#include "tests/screens_front/FrontFixture.h"

namespace front_test {
namespace {

// Where slot n sits on the board (design points).
eng::Vec2 slotCentre(int n) {
  // Two boards of 15 slots, each with 3 rows of 5. Slot 17 is in column 17 % 5 = 2 and row (17 %
  // 15) / 5 = 0 of the lower board, which gives {320, 410}.
  const float xs[] = {88, 204, 320, 436, 552};
  const float top[] = {780, 680, 580};
  const float bottom[] = {410, 310, 210};
  const int row = (n % 15) / 5;
  return {xs[n % 5], n < 15 ? top[row] : bottom[row]};
}
// A point on the card behind the door of theme t.
eng::Vec2 cardOf(int theme) {
  // Themes count from 1 here, unlike the 100, 200 and 300 of LevelScene's theme data. Theme 3
  // gives {320, 300}.
  const float ys[] = {760, 530, 300};
  return {320, ys[theme - 1]};
}

class Selection : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    GameEngine::getinstance()->LoadFont();
  }
  // Sets the flags from 0 up to and including `upTo`. Levels count from 1, so unlock(1) opens just
  // the first level. The last call is made for its effect, as its result is dropped; it has to
  // come after the flags are written.
  void unlock(int upTo) {
    for (int n = 0; n <= upTo; ++n)
      store()->setBoolForKey(("IsUnlockedLevels" + std::to_string(n)).c_str(), true);
    LogoScene::getMaxUnlockedLevel();
  }
  // The theme is static data and has to be set before the scene is built.
  LevelScene* openLevels(int theme) {
    LevelScene::setThemeData(theme);
    run(LevelScene::scene());
    return running<LevelScene>();
  }
};

TEST_F(Selection, ZoneScreenOpensTheDoorOfTheHighestUnlockedLevelAndMovesOn) {
  FRONT_REQUIRE_DATA();
  struct Case {
    int highest, door, theme;
  };
  // A zone has 30 levels, so 30 still belongs to door 1 and 31 is the first of door 2.
  for (const Case& c : std::vector<Case>{{1, 1, 100}, {30, 1, 100}, {31, 2, 200}, {75, 3, 300}}) {
    SCOPED_TRACE(c.highest);
    eng::Director::getInstance()->reset();
    // Set directly, without going through the store, so that each case decides which door opens.
    LogoScene::maxPlayedLevel = c.highest;
    run(ZoneScene::scene());
    ZoneScene* zones = running<ZoneScene>();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(state(), STATE_ZONESCENE);
    EXPECT_EQ(zones->getOpenDoor(), c.door);
    // 1.9 s and then 0.2 s more put the checks on either side of the 2 s wait.
    seconds(1.9f);
    EXPECT_EQ(state(), STATE_ZONESCENE);
    seconds(0.2f);
    EXPECT_EQ(state(), STATE_LEVELSCENE);
    EXPECT_EQ(LevelScene::getThemeData(), c.theme);
    // The state changes when the fade starts, but the level screen only becomes the running scene
    // when it is over, half a second later.
    seconds(0.6f);
    EXPECT_NE(running<LevelScene>(), nullptr);
  }
}

TEST_F(Selection, TappingAnotherDoorOpensItAndRestartsTheWait) {
  FRONT_REQUIRE_DATA();
  LogoScene::maxPlayedLevel = 1;
  run(ZoneScene::scene());
  ZoneScene* zones = running<ZoneScene>();
  ASSERT_NE(zones, nullptr);
  seconds(1.0f);
  // One second of the wait has passed by now. If the tap did not restart it, the levels would open
  // 1 s later, within the 1.8 s that follow.
  tap(cardOf(3).x, cardOf(3).y);
  EXPECT_EQ(zones->getOpenDoor(), 3);
  seconds(1.8f);  // 2.8 s after arrival, 1.8 s after the tap
  EXPECT_EQ(state(), STATE_ZONESCENE);
  // 2.1 s after the tap, just past the restarted wait.
  seconds(0.3f);
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  EXPECT_EQ(LevelScene::getThemeData(), 300);
}

TEST_F(Selection, TappingTheOpenDoorAgainOpensItsLevelsAtOnce) {
  FRONT_REQUIRE_DATA();
  LogoScene::maxPlayedLevel = 1;
  run(ZoneScene::scene());
  tap(cardOf(3).x, cardOf(3).y);
  seconds(0.9f);  // the door has slid away
  tap(cardOf(3).x, cardOf(3).y);
  // Checked with no time in between. Only about 0.9 s have passed since the first tap, so the
  // automatic opening cannot be what changed the state.
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  EXPECT_EQ(LevelScene::getThemeData(), 300);
}

TEST_F(Selection, BackWithinTheWaitReturnsToTheMenuAndNoLevelsOpenLater) {
  FRONT_REQUIRE_DATA();
  LogoScene::maxPlayedLevel = 1;
  run(ZoneScene::scene());
  seconds(0.8f);
  back();
  // 3.8 s after arrival in all, well past the 2 s wait, so an opening that was still pending after
  // leaving the screen would have shown itself.
  seconds(3.0f);
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

TEST_F(Selection, BoardsShowLocksNumbersStarsAndPanels) {
  FRONT_REQUIRE_DATA();
  struct Case {
    const char* name;
    int highest, theme;
    bool topPanel, bottomPanel;
    int unlockedSlots;
  };
  // With level 16 reached, the first slot of the lower board is open, so its panel goes. Level 20
  // is short of theme two, which begins at 31, so both panels show and no slot is open. Level 31
  // is that theme's first slot.
  for (const Case& c : std::vector<Case>{{"fresh install", 1, 100, false, true, 1},
                                         {"level 16 reached", 16, 100, false, false, 16},
                                         {"theme two while at level 20", 20, 200, true, true, 0},
                                         {"level 31 reached", 31, 200, false, true, 1}}) {
    SCOPED_TRACE(c.name);
    eng::Director::getInstance()->reset();
    // Every case gets an empty store in a folder of its own. Otherwise the flags of the second
    // case, up to level 16, would still be set in the later ones. The old store is closed before
    // its folder is replaced.
    store()->close();
    save = std::make_unique<pf::test::TempDir>("pf_front_save");
    eng::UserDefault::setStoreDirectory(save->path().string());
    unlock(c.highest);
    LevelScene* levels = openLevels(c.theme);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(state(), STATE_LEVELSCENE);
    EXPECT_EQ(levels->isTopPanelShown(), c.topPanel);
    EXPECT_EQ(levels->isBottomPanelShown(), c.bottomPanel);
    for (int n = 0; n < LevelScene::kSlots; ++n) {
      SCOPED_TRACE(n);
      // The open slots run from 0 without gaps, so their count alone tells which ones must show a
      // number and which a lock.
      const bool unlocked = n < c.unlockedSlots;
      ASSERT_NE(levels->getLock(n), nullptr);
      EXPECT_EQ(levels->getLock(n)->isVisible(), !unlocked);
      eng::Node* number =
          levels->getChildByTag(LevelScene::kLevelLayer)->getChildByTag(LevelScene::kNumberTag + n);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->isVisible(), unlocked);
      // The levels are unlocked but none has been won, so no slot shows stars.
      EXPECT_EQ(levels->getStarsShown(n), 0);
    }
  }
}

// Nodes in the order a frame draws them: by z (children below zero first, then the node itself),
// equal z in the order they were added.
void drawOrder(eng::Node* node, std::vector<eng::Node*>& out) {
  // A copy, so that sorting leaves the scene's own list of children alone.
  std::vector<eng::Node*> children = node->getChildren();
  // The sort has to be stable, because children with equal z are drawn in the order they were
  // added.
  std::stable_sort(children.begin(), children.end(),
                   [](eng::Node* a, eng::Node* b) { return a->getZOrder() < b->getZOrder(); });
  // Children with z -1, 0 and 2 come out as -1, the node itself, 0, 2, each followed through its
  // whole subtree.
  auto it = children.begin();
  for (; it != children.end() && (*it)->getZOrder() < 0; ++it) drawOrder(*it, out);
  out.push_back(node);
  for (; it != children.end(); ++it) drawOrder(*it, out);
}

TEST_F(Selection, ALockedBoardsVeilLeavesItsZoneRibbonWhole) {
  FRONT_REQUIRE_DATA();
  struct Case {
    const char* name;
    int highest, theme, board;
  };
  for (const Case& c :
       std::vector<Case>{{"zone 2 locked", 1, 100, 1}, {"theme two at level 20", 20, 200, 0}}) {
    SCOPED_TRACE(c.name);
    eng::Director::getInstance()->reset();
    // The store is not emptied between the cases. That works because they go upwards, from level 1
    // to level 20.
    unlock(c.highest);
    LevelScene* levels = openLevels(c.theme);
    ASSERT_NE(levels, nullptr);
    eng::Node* veil = levels->getLockPanel(c.board);
    eng::Node* ribbon = levels->getRibbon(c.board);
    ASSERT_NE(veil, nullptr);
    ASSERT_NE(ribbon, nullptr);
    // The drawing order only matters when the veil is on screen, which takes a visible parent as
    // well.
    ASSERT_TRUE(veil->isVisible() && veil->getParent()->isVisible());
    std::vector<eng::Node*> order;
    drawOrder(levels, order);
    // The position in the drawing order; the higher one is painted later and so lies on top.
    const auto at = [&](eng::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_GT(at(ribbon), at(veil)) << "the ribbon is drawn under the veil";
  }
}

TEST_F(Selection, AWonLevelShowsItsBestStars) {
  FRONT_REQUIRE_DATA();
  unlock(4);
  // The key is made of the theme and the level within it, so Stars101 belongs to slot 0 and
  // Stars104 to slot 3.
  store()->setIntegerForKey("Stars101", 3);
  store()->setIntegerForKey("Stars102", 2);
  store()->setIntegerForKey("Stars103", 1);
  store()->setIntegerForKey("Stars104", 7);  // not a star count: shown as none
  LevelScene* levels = openLevels(100);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->getStarsShown(0), 3);
  EXPECT_EQ(levels->getStarsShown(1), 2);
  EXPECT_EQ(levels->getStarsShown(2), 1);
  EXPECT_EQ(levels->getStarsShown(3), 0);
  EXPECT_EQ(LevelScene::starsFrameFor(2), 27);
  EXPECT_EQ(LevelScene::starsFrameFor(0), 29);
}

TEST_F(Selection, ALockedLevelNeitherHighlightsNorStarts) {
  FRONT_REQUIRE_DATA();
  unlock(1);
  LevelScene* levels = openLevels(100);
  ASSERT_NE(levels, nullptr);
  // Slot 1 is level 2, the first one that unlock(1) leaves locked.
  const eng::Vec2 locked = slotCentre(1);
  eng::Director* d = eng::Director::getInstance();
  d->handleTouchesBegin({at(locked.x, locked.y, 50)});
  frames(1);
  // Looked at while the finger is still down, as a highlight would be gone after the release
  // anyway.
  EXPECT_FALSE(levels->getHighlight(1)->isVisible());
  d->handleTouchesEnd({at(locked.x, locked.y, 50)});
  // Longer than the 0.7 s in which an unlocked level gets on stage, so a level that had started
  // would be seen. The same scene object has to be running still.
  seconds(1.0f);
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  EXPECT_EQ(running<LevelScene>(), levels);
}

TEST_F(Selection, AnUnlockedLevelHighlightsWhilePressedAndStarts) {
  FRONT_REQUIRE_DATA();
  unlock(1);
  LevelScene* levels = openLevels(100);
  ASSERT_NE(levels, nullptr);
  const eng::Vec2 first = slotCentre(0);
  eng::Director* d = eng::Director::getInstance();
  d->handleTouchesBegin({at(first.x, first.y, 60)});
  frames(1);
  EXPECT_TRUE(levels->getHighlight(0)->isVisible());
  d->handleTouchesEnd({at(first.x, first.y, 60)});
  frames(1);
  // The highlight has to go with the release and not stay on through the fade into the level.
  EXPECT_FALSE(levels->getHighlight(0)->isVisible());
  seconds(0.7f);
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(HelloWorld::getLevel(), 1);
  EXPECT_EQ(HelloWorld::getThemeData(), 100);
  EXPECT_NE(running<HelloWorld>(), nullptr);
}

TEST_F(Selection, LockedThemeCannotBeEnteredAndBackGoesToTheZones) {
  FRONT_REQUIRE_DATA();
  // Level 20 is in the first theme, so the second one, from level 31 on, is locked down to its
  // first slot.
  unlock(20);
  LevelScene* levels = openLevels(200);
  ASSERT_NE(levels, nullptr);
  tap(slotCentre(0).x, slotCentre(0).y);
  seconds(1.0f);
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  back();
  EXPECT_EQ(state(), STATE_ZONESCENE);
  seconds(0.7f);
  EXPECT_NE(running<ZoneScene>(), nullptr);
}

TEST_F(Selection, GlobalLevelNumbersOfTheSlots) {
  struct Case {
    int theme, slot, level;
  };
  // Thirty levels per theme, with slots counted from 0: slot 15 of theme 200 is 30 + 15 + 1 = 46,
  // and slot 29 of theme 300 is 60 + 29 + 1 = 90. No scene is opened, so the test needs no
  // packaged data.
  for (const Case& c :
       std::vector<Case>{{100, 0, 1}, {100, 29, 30}, {200, 0, 31}, {200, 15, 46}, {300, 29, 90}}) {
    LevelScene::setThemeData(c.theme);
    EXPECT_EQ(LevelScene::getLevelNumberOfCurrentTheme(c.slot), c.level) << c.theme << "/" << c.slot;
  }
}

}  // namespace
}  // namespace front_test
